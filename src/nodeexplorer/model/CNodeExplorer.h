#pragma once
// The root of a project's node tree: ports, and below them the drives. It decides what
// happens to ports, drives and their plug-ins when a drive is added, updated, removed or made
// active, and checks the drives' presence in the background.
//
// Main thread, except the refresh worker. The worker works on a snapshot (protocol object,
// node number and serial number per drive) and touches no node of the tree; each result is
// queued to the main thread and applied there only when its drive (by pointer and uid) is
// still in the tree. So drives can be removed at any time, and no observer is ever called
// from the worker.

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CDevice.h"
#include "IDevicePlugin.h"
#include "CLifeGuard.h"
#include "CNodePort.h"
#include "StrEquals.h"

class IPortManager;

class CNodeExplorer : public CNodeNetwork
{
public:
  CNodeExplorer();
  ~CNodeExplorer() override;

  CNode* CreateNode(const std::string& name) override;
  void Assign(const CNode* other) override;

  virtual void LoadDevicePlugins(CDevice* device) = 0;
  // After a refresh has applied its results (main thread).
  virtual void CheckDeviceFirmware() = 0;
  virtual void ClearProjectPath() {}
  // The names of the folders in the open project's "Drives" folder: a new drive's name takes
  // none of them, or its files would mix with those a former drive left.
  virtual std::vector<std::string> DriveFolderNames() const { return {}; }
  virtual CDevice* AddDevice(CNodePort* port, protocol::SNode& node);
  virtual CDevice* UpdateDevice(CDevice* device, CNodePort* port, protocol::SNode& node);

  std::vector<CDevice*> GetDevices() const;
  std::vector<CNodePort*> GetPorts() const;
  bool HasDevice(const protocol::SNode& node) const;
  CDevice* GetActiveDevice() const;
  void SetActiveDevice(CDevice* device);
  void SetActiveDeviceByInterface(IDevice* device);
  // Not virtual: Clear and UpdateDevice remove drives this way, leaving their folders alone.
  // These three refuse (std::runtime_error, text 15200) while a wait for a drive runs
  // (ISys::IsWaiting): the waiting operation may use what they would remove.
  void RemoveDevice(CDevice* device);
  void Clear();
  // After a project file was read: the drives whose node number no drive can have on their
  // port (HasUsableNodeNumber) go again, with a port that is left without drives. One line
  // for the user per drive, naming it and the number the file gave.
  std::vector<std::string> LeaveOutUnusableDrives();
  // After a project file was read: a drive whose name an earlier drive of the file has (anyone
  // can edit the file) gets a name of its own, so that the two never share one folder and a
  // removal of one never takes the other's files. One line for the user per renamed drive.
  std::vector<std::string> GiveRepeatedNamesTheirOwn();
  void RefreshAllDevices();
  // Before a drive search of one of the project's ports at another bit rate: the search's copy
  // shares the port's connection and switches its rate, so the port node takes its drives
  // offline first (their pages stop what they run) and closes it. True when it did.
  bool ReleasePortForSearch(const CNodePort& search);
  void RefreshDevicesAsync(const std::vector<CDevice*>& devices);
  // Waits for a running refresh; its exception reaches the caller.
  void WaitForRefresh();
  bool HasUnsavedChanges() const;
  void SaveModifiedDevices();
  void SaveDevice(uint32_t serialNumber);
  void DisableEvents(bool disable);
  void UnloadDevicePlugins(CDevice* device);
  void SetUniqueDriveName(CDevice* device);
  // After a drive was replaced: the project's configuration, drive settings and old node
  // number into the new drive. result: 1 configuration, 2 settings or programs, 3 node number.
  bool TransferProjectSettings(CDevice* device, int32_t oldNodeNumber, int32_t* result);
  IDevicePlugin* GetDevicePlugin(CDevice* device) const;
  // The drive by pointer and uid; null once it has left the tree.
  CDevice* FindLiveDevice(const CDevice* device, uint64_t uid) const;
  // Alive while the explorer is: a call held for later checks it first.
  CLifeToken LifeToken() const { return Guard.Token(); }

  IPortManager* PortManager = nullptr;  // released with ksDestroyPortman by the destructor

protected:
  // Throws while a wait for a drive runs.
  static void RefuseWhileWaiting();

  // main thread
  std::map<CDevice*, std::unique_ptr<IDevicePlugin>> DevicePlugins;

private:
  struct SProbe
  {
    CDevice* Device;
    uint64_t Uid;
    IProt* Prot;
    int32_t NodeNumber;
    uint32_t SerialNumber;
    std::shared_ptr<const std::atomic<uint64_t>> Disconnects;  // the port's, when the probe began
    uint64_t DisconnectsAtStart;
  };
  void RefreshDevices(const std::vector<SProbe>& probes);
  // Unloads the drive's plug-ins and deletes it; its port stays.
  void DropDevice(CDevice* device);
  static bool DisconnectedSince(const SProbe& probe);
  void ApplyPresence(const SProbe& probe, bool present, const protocol::SNode& found);

  std::vector<std::future<void>> RefreshTasks;  // main thread; at most one
  std::atomic<bool> StopRequested{false};
  CLifeGuard Guard;
};

