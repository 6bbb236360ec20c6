#include "DriveRows.h"

#include "CDevice.h"
#include "ISys.h"

std::string JoinStrings(const std::vector<std::string>& parts, char separator)
{
  std::string text;
  for (const std::string& part : parts)
    text += part + separator;
  if (!text.empty() && text.back() == separator)
    text.pop_back();
  return text;
}

std::string DriveDeviceNameText(const std::string& dispName, bool virtualPort, int32_t deviceMode)
{
  std::vector<std::string> remarks;
  if (virtualPort)
    remarks.push_back(LoadText(1074));
  if (deviceMode == 2)
    remarks.push_back(LoadText(1037));
  else if (deviceMode == 1)
    remarks.push_back(LoadText(1036));
  if (remarks.empty())
    return dispName;
  return dispName + " (" + JoinStrings(remarks, ',') + ")";
}

std::string DriveNodeText(int32_t nodeNumber) { return LoadText(1502) + " " + std::to_string(nodeNumber); }

int32_t DrivePictureIndex(int32_t catalogueImage) { return catalogueImage < 0 ? 0 : catalogueImage; }

std::vector<SRowButton> GetRowButtons(const SDriveRowState& s)
{
  std::vector<SRowButton> buttons;
  if (s.Compact)
    return buttons;
  if (s.Online) {
    buttons.push_back({eRowButton::Power, s.PowerStageOn ? 0 : 1, 1049});
    if (s.ProgramState != 0)
      buttons.push_back({eRowButton::ProgSeq, s.ProgramState == 1 ? 2 : 3, 1050});
    if (s.Fault)
      buttons.push_back({eRowButton::Error, 4, 1051});
  } else {
    buttons.push_back({eRowButton::Offline, 5, 1054});
  }
  if (s.Modified || (s.Online && s.Hot))
    buttons.push_back({eRowButton::Save, s.Modified ? 6 : 8, 1052});
  if (s.Hot)
    buttons.push_back({eRowButton::More, 7, 1053});
  return buttons;
}

SDriveRowState GetDriveRowState(CDevice& device, bool hot, bool compact)
{
  SDriveRowState s;
  s.Online = device.IsOnline();
  s.PowerStageOn = device.GetStateFlag();
  s.ProgramState = device.GetStateValue();
  s.Fault = device.GetFlag();
  s.Modified = device.IsModified();
  s.Hot = hot;
  s.Compact = compact;
  return s;
}
