#include "CNodeExplorer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "IControllerPlugin.h"
#include "IProt.h"
#include "ISys.h"
#include "NodeNumber.h"
#include "PortHub.h"
#include "StringTable.h"

namespace {

constexpr int kTextDriveNodeNumberRefused = 16700;
constexpr int kTextDriveWithoutNodeNumber = 16701;
constexpr int kTextDriveNameRepeated = 18000;

}  // namespace

CNodeExplorer::CNodeExplorer() : CNodeNetwork("NodeExplorer") {}

CNodeExplorer::~CNodeExplorer()
{
  StopRequested = true;
  try {
    WaitForRefresh();
  } catch (...) {
    // a refresh that failed while we close has nothing left to tell
  }
  Guard.Kill();
  DevicePlugins.clear();
  if (PortManager) {
    // The drives go first: their ports' protocol objects die with the port manager.
    DeleteChildren();
    ksDestroyPortman();
  }
}

CNode* CNodeExplorer::CreateNode(const std::string& name) { return new CNodePort(name); }

void CNodeExplorer::Assign(const CNode*)
{
  if (CDevice* active = GetActiveDevice())
    if (IPort* port = active->GetPort(); port && port->GetProtocol())
      port->GetProtocol()->CloseCom();
}

std::vector<CDevice*> CNodeExplorer::GetDevices() const
{
  size_t count = 0;
  for (CNode* port : Children)
    count += port->GetChildCount();
  std::vector<CDevice*> devices;
  devices.reserve(count);
  for (CNode* port : Children)
    for (CNode* child : port->GetChildren())
      if (auto* d = dynamic_cast<CDevice*>(child))
        devices.push_back(d);
  return devices;
}

std::vector<CNodePort*> CNodeExplorer::GetPorts() const
{
  std::vector<CNodePort*> ports;
  ports.reserve(Children.size());
  for (CNode* child : Children)
    if (auto* p = dynamic_cast<CNodePort*>(child))
      ports.push_back(p);
  return ports;
}

bool CNodeExplorer::HasDevice(const protocol::SNode& node) const
{
  for (CDevice* d : GetDevices())
    if (d->GetSerialNumber() == node.serialNumber)
      return true;
  return false;
}

CDevice* CNodeExplorer::GetActiveDevice() const
{
  for (CDevice* d : GetDevices())
    if (d->IsActive())
      return d;
  return nullptr;
}

IDevicePlugin* CNodeExplorer::GetDevicePlugin(CDevice* device) const
{
  auto it = DevicePlugins.find(device);
  return it == DevicePlugins.end() ? nullptr : it->second.get();
}

CDevice* CNodeExplorer::FindLiveDevice(const CDevice* device, uint64_t uid) const
{
  for (CDevice* d : GetDevices())
    if (d == device && d->GetUid() == uid)
      return d;
  return nullptr;
}

void CNodeExplorer::SetActiveDevice(CDevice* device)
{
  if (IDevicePlugin* plugin = GetDevicePlugin(GetActiveDevice()))
    plugin->Activate(false);
  if (!device)
    return;
  device->SetActive(true);
  device->Reconnect();
  if (IDevicePlugin* plugin = GetDevicePlugin(device))
    plugin->Activate(true);
}

void CNodeExplorer::SetActiveDeviceByInterface(IDevice* device)
{
  for (CDevice* d : GetDevices())
    if (static_cast<IDevice*>(d) == device) {
      SetActiveDevice(d);
      return;
    }
}

CDevice* CNodeExplorer::AddDevice(CNodePort* port, protocol::SNode& node)
{
  CDevice* existing = nullptr;
  for (CNodePort* p : GetPorts()) {
    existing = dynamic_cast<CDevice*>(p->FindChild(node.deviceName, static_cast<int>(node.serialNumber)));
    if (existing)
      break;
  }
  auto* target = dynamic_cast<CNodePort*>(FindChild(port->GetName(), 0));
  std::unique_ptr<CNodePort> newPort;
  if (target) {
    if (target->GetBaudrate() != port->GetBaudrate())
      target->SetBaudrate(port->GetBaudrate());
  } else {
    newPort = std::make_unique<CNodePort>(*port);
  }
  if (existing) {
    existing->SetNode(node);
    return existing;
  }
  if (newPort) {
    target = newPort.release();
    AddChild(target);
  }
  auto* device = new CDevice(node);
  target->AddChild(device);
  if (device->GetDriveName().empty())
    SetUniqueDriveName(device);
  return device;
}

void CNodeExplorer::RefuseWhileWaiting()
{
  // The operation that waits may use any drive's plug-ins: none goes before it has ended.
  if (GetSys().IsWaiting())
    throw std::runtime_error(LoadText(15200));
}

CDevice* CNodeExplorer::UpdateDevice(CDevice* device, CNodePort* port, protocol::SNode& node)
{
  RefuseWhileWaiting();
  Notify(eNotifyTreeCleared);
  CNodePort* oldPort = device->GetPortNode();
  CNodePort* target = nullptr;
  if (oldPort && *oldPort == *port) {
    if (IProt* prot = port->GetProtocol())
      oldPort->SetBaudrate(prot->GetBaudrate());
    target = oldPort;
  } else {
    UnloadDevicePlugins(device);
    device->Detach();
    if (oldPort && oldPort->GetChildCount() == 0)
      delete oldPort;
    for (CNodePort* p : GetPorts())
      if (*p == *port) {
        target = p;
        break;
      }
    if (!target) {
      target = new CNodePort(*port);
      target->Open();
      AddChild(target);
    }
  }
  device->SetActive(false);
  if (device->GetSerialNumber() != node.serialNumber) {
    auto* replacement = new CDevice(node);
    replacement->SetDriveName(device->GetDriveName());
    RemoveDevice(device);
    device = replacement;
  }
  if (!target->FindChild(device->GetName(), device->GetKind()))
    target->AddChild(device);
  if (device->GetNodeNumber() != node.nodeId)
    device->SetNodeNumber(node.nodeId);
  return device;
}

void CNodeExplorer::DropDevice(CDevice* device)
{
  CNodePort* port = device->GetPortNode();
  IProt* prot = port ? port->GetProtocol() : nullptr;
  try {
    if (prot)
      prot->DisableEvents(true);
    UnloadDevicePlugins(device);
    if (prot)
      prot->DisableEvents(false);
  } catch (...) {
    // the drive goes anyway
  }
  delete device;
}

void CNodeExplorer::RemoveDevice(CDevice* device)
{
  if (!device)
    return;
  RefuseWhileWaiting();
  DropDevice(device);
  for (CNodePort* p : GetPorts())
    if (p->GetChildCount() == 0)
      p->Close();
}

void CNodeExplorer::Clear()
{
  RefuseWhileWaiting();
  Notify(eNotifyTreeCleared);
  // The last drive first, each found anew (an unloaded plug-in may take others with it), so
  // that a project of many drives goes in time linear in their number.
  for (unsigned p = GetChildCount(); p-- > 0;) {
    for (CNode* port = GetChild(p); port && port->GetChildCount() > 0; port = GetChild(p)) {
      auto* device = dynamic_cast<CDevice*>(port->GetChild(port->GetChildCount() - 1));
      if (!device)
        break;
      DropDevice(device);
    }
    p = std::min(p, GetChildCount());
  }
  for (CNodePort* p : GetPorts())
    p->Close();
  DeleteChildren();
  ClearProjectPath();
}

std::vector<std::string> CNodeExplorer::LeaveOutUnusableDrives()
{
  std::vector<std::string> left;
  std::vector<CDevice*> unusable;
  for (CDevice* device : GetDevices())
    if (!device->HasUsableNodeNumber())
      unusable.push_back(device);
  for (CDevice* device : unusable) {
    const std::string& text = device->GetRefusedNodeNumber();
    const std::string name = device->GetDriveName().empty() ? device->GetName() : device->GetDriveName();
    left.push_back(text.empty() ? platform::LoadString(kTextDriveWithoutNodeNumber, {name})
                                : platform::LoadString(kTextDriveNodeNumberRefused, {name, text}));
    CNodePort* port = device->GetPortNode();
    DropDevice(device);
    // A port that only such drives had is no port of the project either.
    if (port && port->GetChildCount() == 0)
      delete port;
  }
  return left;
}

bool CNodeExplorer::ReleasePortForSearch(const CNodePort& search)
{
  const int32_t rate = search.GetBaudrate();
  bool closed = false;
  for (CNodePort* port : GetPorts()) {
    IProt* prot = port->GetProtocol();
    if (*port == search && prot && prot->IsOpen() && rate != 0 && rate != prot->GetBaudrate()) {
      port->Close();
      closed = true;
    }
  }
  return closed;
}

void CNodeExplorer::RefreshAllDevices() { RefreshDevicesAsync(GetDevices()); }

void CNodeExplorer::WaitForRefresh()
{
  if (RefreshTasks.empty())
    return;
  std::future<void> task = std::move(RefreshTasks.front());
  RefreshTasks.clear();
  task.get();
}

void CNodeExplorer::RefreshDevicesAsync(const std::vector<CDevice*>& devices)
{
  WaitForRefresh();
  std::vector<SProbe> probes;
  probes.reserve(devices.size());
  for (CDevice* d : devices) {
    CNodePort* port = d->GetPortNode();
    auto disconnects = port ? port->GetDisconnects() : nullptr;
    const uint64_t atStart = disconnects ? disconnects->load() : 0;
    probes.push_back({d, d->GetUid(), port ? port->GetProtocol() : nullptr, d->GetNodeNumber(), d->GetSerialNumber(),
                      std::move(disconnects), atStart});
  }
  RefreshTasks.push_back(std::async(std::launch::async, [this, probes = std::move(probes)] { RefreshDevices(probes); }));
}

void CNodeExplorer::RefreshDevices(const std::vector<SProbe>& probes)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const CLifeToken token = Guard.Token();
  for (const SProbe& p : probes) {
    protocol::SNode found;
    // A port the user closed after the refresh began is not opened again behind his back.
    const bool present = !DisconnectedSince(p) && CDevice::ProbePresence(p.Prot, p.NodeNumber, p.SerialNumber, found);
    GetSys().Queue(token, [this, p, present, found] { ApplyPresence(p, present, found); });
  }
  // Queued behind the results, so it sees the firmware they brought. A drive's plug-ins
  // reloaded for new firmware would go from under an operation that waits for the drive: the
  // check comes after that wait.
  GetSys().Queue(token, [this, token] {
    GetSys().AfterWaits([this, token] {
      token.Run([this] {
        if (!StopRequested)
          CheckDeviceFirmware();
      });
    });
  });
}

bool CNodeExplorer::DisconnectedSince(const SProbe& probe)
{
  return probe.Disconnects && probe.Disconnects->load() != probe.DisconnectsAtStart;
}

void CNodeExplorer::ApplyPresence(const SProbe& probe, bool present, const protocol::SNode& found)
{
  CDevice* live = FindLiveDevice(probe.Device, probe.Uid);
  if (!live)
    return;  // removed meanwhile
  CNodePort* port = live->GetPortNode();
  if (port && (port->GetDisconnects() != probe.Disconnects || DisconnectedSince(probe))) {
    // Closed by the user (or the drive moved) since the probe began: its answer is no news,
    // and a connection the probe opened just behind the close is closed again.
    if (IProt* prot = port->GetProtocol(); !port->IsOnline() && prot && prot->IsOpen())
      port->CloseConnection();
    return;
  }
  if (present) {
    live->SetNode(found);
    if (CNodePort* port = live->GetPortNode())
      port->Open();  // the worker may have opened it; the port's flag follows here
  }
  live->SetOnline(present);
}

bool CNodeExplorer::HasUnsavedChanges() const
{
  for (CDevice* d : GetDevices())
    if (d->IsModified() && d->IsOnline())
      return true;
  return false;
}

void CNodeExplorer::SaveModifiedDevices()
{
  for (auto& [device, plugin] : DevicePlugins)
    if (device->IsModified())
      plugin->Save();
}

void CNodeExplorer::SaveDevice(uint32_t serialNumber)
{
  for (auto& [device, plugin] : DevicePlugins)
    if (device->GetSerialNumber() == serialNumber) {
      plugin->Save();
      return;
    }
}

void CNodeExplorer::DisableEvents(bool disable)
{
  for (auto& entry : DevicePlugins)
    entry.second->DisableEvents(disable);
}

void CNodeExplorer::UnloadDevicePlugins(CDevice* device) { DevicePlugins.erase(device); }

void CNodeExplorer::SetUniqueDriveName(CDevice* device)
{
  std::vector<std::string> names = DriveFolderNames();
  for (CDevice* d : GetDevices())
    if (d != device)
      names.push_back(d->GetDriveName());
  device->SetDriveName(MakeUniqueName(names, LoadText(1508) + " "));
}

std::vector<std::string> CNodeExplorer::GiveRepeatedNamesTheirOwn()
{
  std::vector<std::string> lines;
  std::vector<std::string> seen;
  for (CDevice* device : GetDevices()) {
    const std::string name = device->GetDriveName();
    if (name.empty() || std::find(seen.begin(), seen.end(), name) == seen.end()) {
      seen.push_back(name);
      continue;
    }
    SetUniqueDriveName(device);
    lines.push_back(platform::LoadString(kTextDriveNameRepeated, {name, device->GetDriveName()}));
  }
  return lines;
}

bool CNodeExplorer::TransferProjectSettings(CDevice* device, int32_t oldNodeNumber, int32_t* result)
{
  *result = 0;
  IDevicePlugin* plugin = GetDevicePlugin(device);
  auto* page = plugin ? static_cast<IControllerPlugin*>(plugin->GetControllerComponent()) : nullptr;
  if (!page)
    return false;
  if (!page->ApplyDriveConfiguration()) {
    *result = 1;
    return false;
  }
  const std::string folder = device->GetDriveFolder();
  if (folder.empty() || !page->ImportDriveSettings(folder)) {
    *result = 2;
    return false;
  }
  // The replacement takes the project drive's place on the bus: only a number a drive can have
  // (from a project file, 255 would leave it unconfigured and gone from the bus).
  if (device->GetNodeNumber() != oldNodeNumber &&
      !(protocol::IsValidNodeNumber(oldNodeNumber) && page->ChangeNodeNumber(oldNodeNumber)))
    *result = 3;
  return true;
}
