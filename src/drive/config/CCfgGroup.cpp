#include "CCfgGroup.h"

#include <stdexcept>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CObjDictn.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "ICfgDeviceAccess.h"
#include "IDevice.h"
#include "ISys.h"
#include "HexText.h"

CCfgGroup::CCfgGroup(IVX* device, ICfgDeviceAccess* access)
  : m_device(device), m_access(access), m_binder(access ? access->GetObjDictn() : nullptr)
{
  if (m_device)
    m_device->Register(&CCfgGroup::OnDeviceEvent, this);
  m_binder.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgGroup::~CCfgGroup()
{
  if (m_device)
    m_device->Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_binder.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

void CCfgGroup::OnDeviceEvent(void* context, eNotify event)
{
  auto* group = static_cast<CCfgGroup*>(context);
  if (event == eNotifyRefresh) {
    group->Notify(eNotifyRefresh);
  } else if (event == eNotifySettingsChanged) {
    if (group->m_device) {
      group->m_device->SetConfigModified(true);
      // What the user changes in an open group is unsaved work, applied or not: the close
      // question and the save button see it, and the drive's save applies it first. The
      // group's own reading of the drive before it opens is no change.
      if (group->m_editing)
        if (IDevice* device = group->m_device->GetDevice())
          device->SetModified(true);
    }
    group->Notify(eNotifyConfigChanged);
  }
  group->OnDataChanged(event);
}

void CCfgGroup::Open()
{
  BeginEdit();
  if (m_device)
    m_device->SetConfigModified(false);
  Notify(eNotifyConfigChanged);
  m_binder.SetActive(false);
  m_binder.UpdateControls(true);
  m_binder.SetActive(true);
}

void CCfgGroup::Close()
{
  m_binder.ClearBindings();
}

void CCfgGroup::SwitchPowerStageOff() const
{
  if (m_device && m_device->IsPowerStageEnabled() && !m_device->DisablePowerStage())
    throw std::runtime_error(LoadText(kTextPowerStageStillOn));
}

bool CCfgGroup::Apply()
{
  m_written.clear();
  // Input that a control still holds refused (the apply came by a shortcut before the focus
  // left it) ends the apply before the group switches or writes anything.
  std::string message = m_binder.GetInputRefusal();
  if (message.empty()) {
    m_recordWrites = true;
    try {
      // Switching the power stage off may fail too: that ends the apply like a failed write, and
      // EndApply still runs.
      BeginApply();
      WriteToDevice();
      m_binder.ReadControls();
      m_binder.DownloadObjects();
    } catch (const EObjError& e) {
      IObjDictn* dictn = GetObjectDictionary();
      message = dictn ? dictn->GetErrorText(e) : std::string(e.what());
      // A text is what tells the overview that the apply failed.
      if (message.empty())
        message = LoadText(2008);
    } catch (const std::runtime_error& e) {
      message = e.what();
      if (message.empty())
        message = LoadText(2008);
    } catch (...) {
      message = LoadText(2008);
    }
    m_recordWrites = false;
    EndApply();
  }
  if (!message.empty() && !m_written.empty()) {
    std::string list;
    for (const std::string& object : m_written)
      list += (list.empty() ? "" : ", ") + object;
    message += "\n" + LoadText(2090) + " " + list;
  }
  if (m_device)
    m_device->SetConfigModified(!message.empty());
  m_error = {message, true};
  Notify(eNotifyErrorChanged);
  return message.empty();
}

bool CCfgGroup::Reload()
{
  try {
    UpdateFromDevice();
  } catch (const EObjError&) {
    return false;
  }
  return true;
}

IObjDictn* CCfgGroup::GetObjectDictionary() const
{
  return m_access ? m_access->GetObjDictn() : nullptr;
}

CDeviceSettings* CCfgGroup::GetDeviceSettings() const
{
  return m_access ? m_access->GetDeviceSettings() : nullptr;
}

bool CCfgGroup::IsOnline() const
{
  IDevice* device = m_access ? m_access->GetDevice() : nullptr;
  return device && device->IsOnline();
}

SObjEntry* CCfgGroup::GetObject(const SObjRef& ref) const
{
  return GetObjectDictionary()->GetOrAddObject(ref);
}

CObjDictn* CCfgGroup::KnownValues() const
{
  ICANopen* canopen = m_access ? m_access->GetCANopen() : nullptr;
  CObjDictn* held = canopen ? canopen->GetCObjDictn() : nullptr;
  // Only the drive's own dictionary: a group given another one reads that as it stands.
  return held != nullptr && static_cast<IObjDictn*>(held) == GetObjectDictionary() ? held : nullptr;
}

int64_t CCfgGroup::ReadObjectValue(const SObjRef& ref) const
{
  IObjDictn* dictn = GetObjectDictionary();
  if (IsOnline())
    return dictn->GetObjectByRef(ref);
  // Offline the value the dictionary holds, which a worker's transfer may be writing.
  if (CObjDictn* known = KnownValues())
    return known->GetKnownValueByRef(ref);
  return dictn->GetOrAddObject(ref)->Value;
}

std::string CCfgGroup::ReadObjectText(const SObjRef& ref) const
{
  IObjDictn* dictn = GetObjectDictionary();
  if (IsOnline())
    return dictn->GetObjectTextByRef(ref);
  if (CObjDictn* known = KnownValues())
    return known->GetKnownTextByRef(ref);
  return dictn->GetOrAddObject(ref)->ValueText;
}

void CCfgGroup::WriteObjectValue(const SObjRef& ref, int64_t value) const
{
  GetObjectDictionary()->SetObjectByRef(ref, value);
  RecordWrite(ref);
}

void CCfgGroup::WriteObjectText(const SObjRef& ref, const std::string& text) const
{
  GetObjectDictionary()->SetObjectTextByRef(ref, text);
  RecordWrite(ref);
}

void CCfgGroup::RecordWrite(const SObjRef& ref) const
{
  if (m_recordWrites)
    m_written.push_back("0x" + ToHexStr(ref.Index, 4) + "." + ToHexStr(ref.SubIndex, 2));
}

SObjEntry* CCfgGroup::GetParameterObject(int parameter) const
{
  return m_access ? m_access->GetParameterObject(parameter) : nullptr;
}

SDriveParameterInfo CCfgGroup::GetParameterInfo(int parameter) const
{
  SDriveParameterInfo info;
  if (m_access)
    m_access->GetParameterLimits(parameter, info);
  return info;
}

bool CCfgGroup::IsDriveSystemSet() const
{
  CDeviceSettings* settings = GetDeviceSettings();
  return settings && !settings->GetDriveData()->GetMotor().Name.empty();
}

void CCfgGroup::SetError(const SCfgError& error)
{
  m_error.Text = error.Text;
  m_error.ApplyAllowed = error.ApplyAllowed;
  Notify(eNotifyErrorChanged);
}

void CCfgGroup::ClearError()
{
  if (m_error.Text.empty())
    return;
  m_error.Text.clear();
  m_error.ApplyAllowed = true;
  Notify(eNotifyErrorChanged);
}

std::string GetConnectorName(const SConnector& connector, int function, IVX* device)
{
  if (!device)
    return {};
  for (const SConnector& c : device->GetConnectors(function))
    if (c == connector)
      return c.name;
  return {};
}
