/*
 * Answers a plug-in's questions about a drive from public fields or fixed values. Only the node
 * number and the online state can be changed through the interface: their setters write the fields
 * their getters read. The other setters drop the value, so a getter such as IsModified keeps its
 * constant answer whatever was set before.
 */
#pragma once
// A drive as the node explorer hands it to a plug-in, holding only what a test sets: a test
// derives from it and overrides what it watches.

#include <cstdint>
#include <string>
#include <vector>

#include "IDevice.h"

class CDeviceStub : public IDevice
{
public:
  explicit CDeviceStub(IPort* port) : Port(port) {}
  std::string GetDriveName() override { return "Drive"; }
  uint32_t GetSerialNumber() override { return Serial; }
  int32_t GetNodeNumber() override { return Node; }
  std::string GetFirmware() override { return Firmware; }
  std::string GetHardwareId() override { return {}; }
  void SetNodeNumber(int32_t node) override { Node = node; }
  std::string GetDispName() override { return "Drive"; }
  void SetOnline(bool online) override { Online = online; }
  bool IsOnline() override { return Online; }
  bool IsApplicationMode() override { return true; }
  int32_t GetConnectionKind() override { return 0; }
  SProductRow* GetProductRow() override { return nullptr; }
  void SetFlag(bool) override {}
  bool GetFlag() override { return false; }
  int32_t GetProductState() override { return 1; }
  void SetStateValue(int32_t) override {}
  int32_t GetStateValue() override { return 0; }
  void SetStateFlag(bool) override {}
  bool GetStateFlag() override { return false; }
  void SetModified(bool) override {}
  bool IsModified() override { return false; }
  void Reconnect() override {}
  IPort* GetPort() override { return Port; }
  std::vector<int32_t> GetCanBaudrates() override { return CanRates; }
  std::vector<int32_t> GetSerialBaudrates() override { return SerialRates; }
  void SetProjectFolder(const std::string&) override {}
  // Comes from Folder alone; a call of SetProjectFolder does not change it.
  std::string GetDriveFolder() override { return Folder; }
  void LockModified(bool) override {}
  bool TestFirmwareChanged(bool) override { return false; }
  // The callback is dropped, so changing a field notifies nobody; a test that needs notifications
  // overrides this and Unregister.
  void Register(TNotifyCallback, void*) override {}
  void Unregister(TNotifyCallback, void*) override {}

  // Not owned: the stub never deletes it, and GetPort hands out this same pointer.
  IPort* Port;
  uint32_t Serial = 1;
  int32_t Node = 1;
  bool Online = true;
  std::string Firmware;
  std::string Folder;
  std::vector<int32_t> CanRates;
  std::vector<int32_t> SerialRates;
};
