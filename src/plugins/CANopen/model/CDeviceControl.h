#pragma once
// CiA 402 device control of one drive: drive-state commands through the controlword, the
// drive state decoded from the statusword, homing start. Main thread only.

#include <cstdint>

#include "CNotifier.h"
#include "IDeviceControl.h"
#include "IObjDictn.h"

class IUpdateElement;
struct SObjEntry;

class __attribute__((visibility("default"))) CDeviceControl : public CNotifier, public IDeviceControl
{
public:
  static const SObjRef Controlword, Statusword, ModesOfOperation, HomingMethod;

  CDeviceControl(IObjDictn* dictionary, bool watchStatusword);
  ~CDeviceControl() override;
  CDeviceControl(const CDeviceControl&) = delete;
  CDeviceControl& operator=(const CDeviceControl&) = delete;

  // Back to the state after construction; the command flags stay.
  void Reset();

  bool Shutdown() override;
  bool SwitchOn() override;
  bool DisableVoltage() override;
  bool QuickStop() override;
  bool DisableOperation() override;
  bool EnableOperation() override;
  bool FaultReset() override;
  int GetStatusword() override { return StatuswordValue; }
  int GetStateTextId() override { return StateTextId; }
  bool IsSwitchedOn() override { return (StatuswordValue & 0x0002) != 0; }
  bool IsOperationEnabled() override { return (StatuswordValue & 0x0004) != 0; }
  bool CanShutdown() override { return Flags[0]; }
  bool CanSwitchOn() override { return Flags[1]; }
  bool CanDisableVoltage() override { return Flags[2]; }
  bool CanQuickStop() override { return Flags[3]; }
  bool CanDisableOperation() override { return Flags[4]; }
  bool CanEnableOperation() override { return Flags[5]; }
  bool IsFault() override { return (StatuswordValue & 0x0008) != 0; }
  bool IsTargetReached() override { return (StatuswordValue & 0x0400) != 0; }
  bool RefreshStatusword() override;
  bool RestoreDeviceState(int statusword) override;
  bool StartHoming(int method) override;
  bool IsHomingAttained() override;
  // A new observer hears of the next statusword even when it did not change.
  void Register(TNotifyCallback fn, void* context) override;
  void Unregister(TNotifyCallback fn, void* context) override { CNotifier::Unregister(fn, context); }

  uint16_t GetControlword() const { return ControlwordValue; }
  // A controlword of the caller's own (a set-point or homing start typed in the terminal), kept
  // as the last one written.
  bool WriteCommand(uint16_t value) { return WriteControlword(value); }
  // The drive's abort code of the last controlword write that failed; 0 when it never answered
  // or the last write succeeded.
  uint32_t GetLastAbortCode() const { return LastAbortCode; }

private:
  static void OnStatusword(void* context, SObjEntry* entry);
  void Decode(int32_t statusword);
  bool WriteControlword(uint16_t value);

  IObjDictn* Dictionary;  // not owned
  int32_t StatuswordValue = 0;
  int32_t StateTextId = 3070;
  bool Flags[6] = {};  // shutdown, switch on, disable voltage, quick stop, disable operation, enable operation
  uint16_t ControlwordValue = 0;
  uint32_t LastAbortCode = 0;
  IUpdateElement* Watcher = nullptr;  // owned by the updater
};
