#pragma once
// One drive of the project: a node under the port it is reached through, with its identity
// as the last scan found it, its catalogue row, its name and folder in the project and the
// state values the plug-ins publish. IDevice is the face the plug-ins get.
//
// Main thread, except GetNodeNumber/GetSerialNumber/GetUid (atomics) and ProbePresence,
// which the refresh thread may call: the scan result it brings back is applied with SetNode
// on the main thread, so identity texts are only ever written there.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "CNodeNetwork.h"
#include "IDevice.h"
#include "ProtRecords.h"

class CNodePort;
class IProt;

class __attribute__((visibility("default"))) CDevice : public CNodeNetwork, public IDevice
{
public:
  CDevice(const std::string& deviceName, uint32_t serialNumber);
  explicit CDevice(const protocol::SNode& node);
  ~CDevice() override;

  // CNode / CNodeNetwork
  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;
  int GetKind() const override { return static_cast<int>(SerialNumber.load()); }
  using CNode::GetDispName;

  // Own operations
  virtual void SetProductRow(const SProductRow& row);
  virtual void SetNode(const protocol::SNode& node);
  virtual void SetName(const std::string& name);
  virtual int32_t GetDeviceMode() { return DeviceMode; }
  virtual bool CheckPresence();
  virtual void SetDriveName(const std::string& name);
  CNodePort* GetPortNode() const;
  // Leaves the port without being deleted and forgets it (RemoveChild keeps the link).
  void Detach();
  // A number no other device of the process had: a queued result names its drive by it, so
  // a drive deleted meanwhile (and another one made at the same address) is told apart.
  uint64_t GetUid() const { return Uid; }

  // The presence check without any change to the tree: opens the protocol object when it is
  // closed and scans nodeNumber. True with found filled when the drive answered with serial.
  static bool ProbePresence(IProt* prot, int32_t nodeNumber, uint32_t serial, protocol::SNode& found);

  // Whether the drive's node number is one a drive can have on its port: 1 to 127, and on a
  // CAN port 255, the state of a drive that LSS left without number.
  bool HasUsableNodeNumber() const;
  // The "NodeNumber" text of a project file that no drive can have on its port (or no number
  // at all); the drive keeps the number it had. Empty once a usable number was taken.
  const std::string& GetRefusedNodeNumber() const { return RefusedNodeNumber; }

  // IDevice
  std::string GetDriveName() override { return DriveName; }
  uint32_t GetSerialNumber() override { return SerialNumber; }
  int32_t GetNodeNumber() override { return NodeNumber; }
  std::string GetFirmware() override { return Firmware; }
  std::string GetHardwareId() override { return HardwareId; }
  void SetNodeNumber(int32_t node) override;
  std::string GetDispName() override { return CNode::GetDispName(); }
  void SetOnline(bool online) override;
  bool IsOnline() override { return CNodeNetwork::IsOnline(); }
  bool IsApplicationMode() override { return DeviceMode == 0; }
  int32_t GetConnectionKind() override;
  SProductRow* GetProductRow() override { return &ProductRow; }
  void SetFlag(bool fault) override { SetFault(fault); }
  bool GetFlag() override { return IsFault(); }
  int32_t GetProductState() override { return ProductState; }
  void SetStateValue(int32_t value) override;
  int32_t GetStateValue() override { return StateValue; }
  void SetStateFlag(bool state) override;
  bool GetStateFlag() override { return StateFlag; }
  void SetModified(bool modified) override;
  bool IsModified() override { return Modified; }
  void Reconnect() override;
  IPort* GetPort() override;
  std::vector<int32_t> GetCanBaudrates() override;
  std::vector<int32_t> GetSerialBaudrates() override;
  void SetProjectFolder(const std::string& folder) override;
  // Empty when the folder does not really lie in its project (a link at "Drives" or at the
  // drive's folder leads out): checked at every call, nothing is read or written through it.
  std::string GetDriveFolder() override;
  void LockModified(bool locked) override { ModifiedLocked = locked; }
  bool TestFirmwareChanged(bool test) override;
  void Register(TNotifyCallback fn, void* context) override { CNotifier::Register(fn, context); }
  void Unregister(TNotifyCallback fn, void* context) override { CNotifier::Unregister(fn, context); }

private:
  void UpdateDriveFolder();
  void SetSerialNumber(uint32_t serial);
  std::atomic<int32_t> NodeNumber{-1};
  std::atomic<uint32_t> SerialNumber{0};
  SProductRow ProductRow;
  int32_t DeviceMode = 4;
  int32_t ProductState = 2;
  std::string DriveName;
  std::string Firmware;
  std::string HardwareId;
  bool StateFlag = false;
  int32_t StateValue = 0;
  bool Modified = false;
  std::string ProjectFolder;  // as SetProjectFolder got it
  std::string DrivesFolder;
  std::string DriveFolder;
  bool FirmwareChanged = false;
  std::atomic<bool> ModifiedLocked{false};  // set by the firmware update's thread as well
  std::string RefusedNodeNumber;
  const uint64_t Uid;
};
