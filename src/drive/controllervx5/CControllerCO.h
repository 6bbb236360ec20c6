#pragma once
// The CANopen half of a VX5 drive's controller object: the drive's settings tree, the symbolic
// drive parameters and their subscriptions, the object access of IVX, the CiA 402 power stage
// and operating modes, and the events of the CANopen plug-in turned into controller events.
// Main thread only; waits let the message loop run (ISys Delay without sleep).

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CDeviceSettings.h"
#include "CLifeGuard.h"
#include "CNotifier.h"
#include "IVX.h"

class ISys;

class __attribute__((visibility("default"))) CControllerCO : public CNotifier, public virtual IVX
{
public:
  using THostCallback = std::function<void(int action)>;

  // sys: waits, texts, messages; null takes the module's GetSys().
  CControllerCO(IDevice* device, ICANopen* canopen, ISys* sys = nullptr);
  ~CControllerCO() override;
  CControllerCO(const CControllerCO&) = delete;
  CControllerCO& operator=(const CControllerCO&) = delete;

  void Register(TNotifyCallback callback, void* context) override { CNotifier::Register(callback, context); }
  void Unregister(TNotifyCallback callback, void* context) override { CNotifier::Unregister(callback, context); }
  void SetTag(int32_t tag) override { CNotifier::SetTag(tag); }
  void ClearTag() override { CNotifier::ClearTag(); }

  // Delivers a changed object value to the parameter subscribers.
  virtual void OnParameterValue(SObjEntry* entry);
  // The object bound to a drive parameter, or null.
  virtual const SObjRef* GetParameterAddr(int id);
  // Every drive parameter id whose object is index.subindex, ascending.
  virtual std::vector<int> FindParameterIds(uint16_t index, uint16_t subIndex);
  virtual bool HasTraceObject() { return false; }

  IDevice* GetDevice() override { return Device; }
  CDeviceSettings* GetDeviceSettings() override { return &Settings; }
  bool HasEncoderConnector() override { return EncoderConnector; }
  bool HasMotorType14() override { return SecondHardware; }
  uint32_t GetObject2407() override { return Object2407; }
  ICANopen* GetCANopen() override { return CANopen; }
  SObjEntry* GetObject(const SObjRef& ref) override;
  SObjEntry* GetParameterObject(int id) override;
  IObjDictn* GetObjDictn() override;
  IUpdateElement* SubscribeObjects(TUpdateCallback callback, void* context, const std::vector<SObjRef>& refs) override;
  IUpdateElement* SubscribeParameters(TParamCallback callback, void* context, const std::vector<int>& ids) override;
  bool Unsubscribe(IUpdateElement* handle) override;
  bool SetParameter(int id, int64_t value) override;
  bool GetParameter(int id, int64_t& value) override;
  std::string GetParameterText(int id) override;
  bool GetParameterLimits(int id, SParamLimits& limits) override;
  std::string GetParameterUnit(int id) override;
  bool IsPowerStageEnabled() override;
  bool ActivateOperatingMode(int mode) override;
  int GetOperatingMode() override;
  std::string GetOperatingModeName(int mode) override;
  int ToDeviceMode(int mode) override;
  int FromDeviceMode(int deviceMode) override;
  bool IsOperatingModeSupported(int mode) override;
  bool SetTargetVelocity(int value) override;
  bool MoveToPosition(int position, bool relative, bool immediately) override;
  void RefreshDeviceState() override;
  bool IsHomingMethodSupported(int) override { return false; }
  bool CheckOnline(bool showError) override;
  // Also the change tracking: while on, a setting written to the drive marks the device modified
  // (until the drive stores its parameters); commands and the program memory do not count.
  void SetObjectLogging(bool on) override;
  // Whether a write of the object changes a setting that the drive keeps only after a store.
  static bool IsSettingObject(int index, int subIndex);
  int MapIndex(int value) override { return value > 8 ? 9 : 8 - value; }
  void ExecuteHostAction(int action) override;
  bool IsConfigModified() override { return ConfigModified; }
  void SetConfigModified(bool modified) override;
  void NotifyRefresh() override { Notify(eNotifyRefresh); }
  std::string GetLastWriteError() override { return LastWriteError; }

  void SetHostCallback(THostCallback callback) { HostCallback = std::move(callback); }
  // False, after an error box, when no drive system is set up (motor type -1).
  bool CheckDriveSystem();

protected:
  const ISys& Sys() const { return *SysServices; }
  // The dictionary's values lock: entries that workers copy whole are changed only under it.
  // Empty when the dictionary has none.
  std::unique_lock<std::mutex> LockValues();
  // Whether the motor of the settings tree is linear.
  bool IsLinearMotorConfigured();

  // Writes the object for a command of IVX; false, with the dictionary's text kept for
  // GetLastWriteError, when the drive did not take it.
  bool WriteCommand(const std::function<void(IObjDictn&)>& write);

  struct SParamSubscription
  {
    TParamCallback Callback = nullptr;
    void* Context = nullptr;
    IUpdateElement* Handle = nullptr;
    std::vector<SObjEntry*> Entries;
  };

  THostCallback HostCallback;
  std::vector<SParamSubscription> Subscriptions;
  int32_t SupportedDriveModes = 0;  // 0x6502: 0 not read yet, -1 not readable
  bool ConfigModified = false;
  ICANopen* CANopen;  // not owned
  IDevice* Device;    // not owned
  bool EncoderConnector = true;
  bool SecondHardware = false;
  uint32_t Object2407 = 0;
  CDeviceSettings Settings;

private:
  // Reads the drive's settings file; one that is there but cannot be read is moved aside first.
  void LoadSettings(const std::string& folder);
  static void OnCANopenEvent(void* context, eNotify event);
  static void OnSubscribedValue(void* context, SObjEntry* entry);
  // Every successful write of the dictionary, on the writing thread.
  static void OnObjectWritten(void* context, SObjEntry* entry);

  const ISys* SysServices;
  std::string LastWriteError;  // main thread
  // Nested SetObjectLogging(false) calls not yet ended; changed on the main thread, also read
  // on the thread that wrote an object.
  std::atomic<int> LogPauses{0};
  // Ends the modified marks queued from other threads when the controller goes.
  CLifeGuard Life;
};
