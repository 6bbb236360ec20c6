#include "DriveGroups.h"

#include "CDevice.h"
#include "CNodePort.h"

SDriveGroupKey GetDriveGroupKey(CDevice* device)
{
  SDriveGroupKey key;
  CNodePort* port = device ? device->GetPortNode() : nullptr;
  if (!port)
    return key;
  key.Port = port;
  key.IsPort = port->GetProtocolDesc().HasNetworkSupport();
  key.Node = key.IsPort ? static_cast<CNode*>(port) : static_cast<CNode*>(&port->GetInterface());
  return key;
}

bool IsSameDriveGroup(const SDriveGroupKey& a, const SDriveGroupKey& b)
{
  if (!a.Node || !b.Node)
    return false;
  return a.Node->GetName() == b.Node->GetName() && a.Node->GetKind() == b.Node->GetKind();
}

std::vector<SDriveGroup> GroupDrives(const std::vector<CDevice*>& devices)
{
  std::vector<SDriveGroup> groups;
  for (CDevice* device : devices) {
    const SDriveGroupKey key = GetDriveGroupKey(device);
    if (!key.Node)
      continue;
    SDriveGroup* group = nullptr;
    for (SDriveGroup& g : groups)
      if (IsSameDriveGroup(g.Key, key)) {
        group = &g;
        break;
      }
    if (!group)
      group = &groups.emplace_back(SDriveGroup{key, {}});
    group->Devices.push_back(device);
  }
  return groups;
}
