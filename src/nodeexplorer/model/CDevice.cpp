#include "CDevice.h"

#include "CNodeLibrary.h"
#include "CNodePort.h"
#include "CTableController.h"
#include "ConvertToNumber.h"
#include "FileNames.h"
#include "IProt.h"
#include "NodeNumber.h"
#include "ProjectPaths.h"
#include "StrEquals.h"

namespace {

std::atomic<uint64_t> g_nextUid{1};

}  // namespace

CDevice::CDevice(const std::string& deviceName, uint32_t serialNumber)
  : CNodeNetwork(deviceName), SerialNumber(serialNumber), Uid(g_nextUid++)
{
  ProductState = LookUpProduct(deviceName, ProductRow);
}

CDevice::CDevice(const protocol::SNode& node) : CDevice(node.deviceName, node.serialNumber)
{
  NodeNumber = node.nodeId;
  Firmware = node.softwareVersion;
  HardwareId = node.hardwareVersion;
  DeviceMode = node.deviceMode;
}

CDevice::~CDevice() = default;

CNodePort* CDevice::GetPortNode() const { return dynamic_cast<CNodePort*>(GetParent()); }

void CDevice::Detach()
{
  if (Parent)
    Parent->RemoveChild(this);
  Parent = nullptr;
}

IPort* CDevice::GetPort() { return GetPortNode(); }

void CDevice::SetProductRow(const SProductRow& row) { ProductRow = row; }

void CDevice::SetName(const std::string& name) { SetNodeName(name); }

void CDevice::SetSerialNumber(uint32_t serial)
{
  SerialNumber = serial;
  KindChanged();  // the serial number is the kind its port finds it by
}

namespace {

bool IsUsableNodeNumber(int32_t node, CNodePort* port)
{
  if (protocol::IsValidNodeNumber(node))
    return true;
  return node == protocol::kNodeUnconfigured && port && port->GetType() == portmanager::eIntfCAN;
}

}  // namespace

bool CDevice::HasUsableNodeNumber() const { return IsUsableNodeNumber(NodeNumber, GetPortNode()); }

void CDevice::SetNode(const protocol::SNode& node)
{
  SetNodeName(node.deviceName);
  NodeNumber = node.nodeId;
  if (node.deviceMode == 0 && node.softwareVersion != Firmware)
    FirmwareChanged = true;
  Firmware = node.softwareVersion;
  HardwareId = node.hardwareVersion;
  DeviceMode = node.deviceMode;
  ProductState = LookUpProduct(Name, ProductRow);
}

bool CDevice::ProbePresence(IProt* prot, int32_t nodeNumber, uint32_t serial, protocol::SNode& found)
{
  if (!prot)
    return false;
  if (!prot->IsOpen())
    prot->OpenCom();
  if (!prot->IsOpen())
    return false;
  found = protocol::SNode{};
  return prot->ScanNode(nodeNumber, found) && found.serialNumber == serial;
}

bool CDevice::CheckPresence()
{
  CNodePort* port = GetPortNode();
  if (!port || !port->Open())
    return false;
  protocol::SNode found;
  if (!ProbePresence(port->GetProtocol(), NodeNumber, SerialNumber, found))
    return false;
  SetNode(found);
  return true;
}

void CDevice::Reconnect() { SetOnline(CheckPresence()); }

void CDevice::SetOnline(bool online)
{
  CNodeNetwork::SetOnline(online);
  if (!online) {
    // The last drive that leaves takes the port's connection with it.
    if (CNodePort* port = GetPortNode(); port && !port->IsConnected(-1, false))
      port->CloseConnection();
  }
}

void CDevice::SetNodeNumber(int32_t node)
{
  NodeNumber = node;
  if (CNode* parent = GetParent())
    parent->Sort();
  if (node == 255)
    SetOnline(false);
}

int32_t CDevice::GetConnectionKind()
{
  CNodePort* port = GetPortNode();
  if (port && port->GetType() == portmanager::eIntfCAN)
    return 0;
  return ProductState == 1 ? 1 : 2;
}

void CDevice::SetStateValue(int32_t value)
{
  if (value == StateValue)
    return;
  StateValue = value;
  Notify(eNotifyStateValue);
}

void CDevice::SetStateFlag(bool state)
{
  StateFlag = state;
  Notify(state ? eNotifyStateOn : eNotifyStateOff);
}

void CDevice::SetModified(bool modified)
{
  if (modified == Modified || ModifiedLocked)
    return;
  Modified = modified;
  Notify(modified ? eNotifyModified : eNotifyUnmodified);
}

std::vector<int32_t> CDevice::GetCanBaudrates() { return CNodeProtocol(ProductRow.CanProtocol).GetBaudrates(); }

std::vector<int32_t> CDevice::GetSerialBaudrates()
{
  return CNodeProtocol(ProductRow.SerialProtocol).GetBaudrates();
}

void CDevice::SetProjectFolder(const std::string& folder)
{
  // Without a project folder the drive has no folder: never one relative to wherever the
  // program was started, nor one at the file system's root.
  ProjectFolder = folder.empty() || folder == "/" ? std::string() : folder;
  DrivesFolder = ProjectFolder.empty() ? std::string() : folder + "Drives/";
  UpdateDriveFolder();
}

std::string CDevice::GetDriveFolder()
{
  if (DriveFolder.empty() || !LiesInProject(ProjectFolder, DriveFolder))
    return {};
  return DriveFolder;
}

void CDevice::SetDriveName(const std::string& name)
{
  DriveName = name;
  UpdateDriveFolder();
}

void CDevice::UpdateDriveFolder()
{
  // The name comes from a project file: only a plain name may become a folder, so that
  // "../x" never leads out of the project and an empty name never means "Drives/" itself.
  DriveFolder = !DrivesFolder.empty() && IsPortableFileName(DriveName) ? DrivesFolder + DriveName + "/" : std::string();
}

bool CDevice::TestFirmwareChanged(bool test)
{
  if (test)
    return FirmwareChanged;
  FirmwareChanged = false;
  return false;
}

void CDevice::AddSubclassProperties()
{
  CNodeNetwork::AddSubclassProperties();
  AddIntProperty("NodeNumber", NodeNumber);
  AddUIntProperty("SerialNumber", SerialNumber);
  AddProperty("DriveName", DriveName);
  AddProperty("Firmware", Firmware);
  AddProperty("HardwareId", HardwareId);
  AddIntProperty("DeviceMode", DeviceMode);
}

void CDevice::SetSubclassProperty(const std::string& name, const std::string& value)
{
  CNodeNetwork::SetSubclassProperty(name, value);
  try {
    if (StrEquals(name, "NodeNumber", false)) {
      // Anyone can edit the file: a number no drive can have would reach the bus cut to its
      // low bits or on another service's identifier. Such a drive is left out when the
      // project opens; it keeps the number it had.
      RefusedNodeNumber = value;
      if (const int32_t node = ConvertToNumber(value); IsUsableNodeNumber(node, GetPortNode())) {
        RefusedNodeNumber.clear();
        SetNodeNumber(node);
      }
    } else if (StrEquals(name, "SerialNumber", false))
      SetSerialNumber(ConvertToUnsigned(value));
    else if (StrEquals(name, "DriveName", false))
      SetDriveName(value);
    else if (StrEquals(name, "Firmware", false))
      Firmware = value;
    else if (StrEquals(name, "HardwareId", false))
      HardwareId = value;
    else if (StrEquals(name, "DeviceMode", false))
      DeviceMode = ConvertToNumber(value);
  } catch (...) {
    // a damaged value is skipped; the rest of the project is read
  }
}

void CDevice::Assign(const CNode* other)
{
  CNodeNetwork::Assign(other);
  auto* o = dynamic_cast<const CDevice*>(other);
  if (!o)
    return;
  SetSerialNumber(o->SerialNumber.load());
  NodeNumber = o->NodeNumber.load();
  ProductRow = o->ProductRow;
  Firmware = o->Firmware;
  HardwareId = o->HardwareId;
  DeviceMode = o->DeviceMode;
  ProductState = o->ProductState;
  ProjectFolder = o->ProjectFolder;
  DriveFolder = o->DriveFolder;
  StateFlag = o->StateFlag;
  StateValue = o->StateValue;
}
