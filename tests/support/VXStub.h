/*
 * Gives a fake controller a complete set of do-nothing methods, so that a test writes only the
 * ones it cares about. Nothing is stored and no method calls another, so a setter never changes
 * what a getter answers, and overriding one method leaves its relatives as they are.
 */
#pragma once
// IVX with neutral answers for every slot (false, 0, null, empty); a test's fake controller
// derives from it and overrides what its test needs.

#include <string>
#include <vector>

#include "IVX.h"

// Each method is marked override, so a changed signature in IVX fails to compile here instead of
// silently leaving a stub unused.
class CVXStub : public IVX
{
public:
  IDevice* GetDevice() override { return nullptr; }
  CDeviceSettings* GetDeviceSettings() override { return nullptr; }
  bool HasEncoderConnector() override { return false; }
  bool HasMotorType14() override { return false; }
  bool SetIdentityAssignment(bool) override { return false; }
  uint32_t GetObject2407() override { return 0; }
  std::vector<SConnector> GetConnectors(int) override { return {}; }
  ICANopen* GetCANopen() override { return nullptr; }
  ITraceData* GetTraceData() override { return nullptr; }
  int GetDigitalInputCount() override { return 0; }
  int GetAnalogInputsAsDigital() override { return 0; }
  int GetDigitalOutputCount() override { return 0; }
  int GetAnalogInputCount() override { return 0; }
  SObjEntry* GetObject(const SObjRef&) override { return nullptr; }
  SObjEntry* GetParameterObject(int) override { return nullptr; }
  IObjDictn* GetObjDictn() override { return nullptr; }
  // Neither the callback nor its context is kept, so no update ever arrives. A test that waits for
  // one has to override this and call the callback itself.
  IUpdateElement* SubscribeObjects(TUpdateCallback, void*, const std::vector<SObjRef>&) override { return nullptr; }
  IUpdateElement* SubscribeParameters(TParamCallback, void*, const std::vector<int>&) override { return nullptr; }
  bool Unsubscribe(IUpdateElement*) override { return false; }
  bool SetParameter(int, int64_t) override { return false; }
  // The output reference is left untouched along with the false, so a caller sees whatever its
  // variable held before. The limits and the supply voltage behave the same way.
  bool GetParameter(int, int64_t&) override { return false; }
  std::string GetParameterText(int) override { return {}; }
  bool GetParameterLimits(int, SParamLimits&) override { return false; }
  std::string GetParameterUnit(int) override { return {}; }
  bool UpdateObjectUnits(const std::vector<SObjEntry*>&, bool) override { return false; }
  bool UpdatePdoValueTexts(const std::vector<SObjEntry*>&) override { return false; }
  bool IsListedObject(int, int) override { return false; }
  bool WriteDeviceStrings(const SDeviceStrings&) override { return false; }
  SDeviceStrings ReadDeviceStrings() override { return {}; }
  bool EnablePowerStage() override { return false; }
  bool DisablePowerStage() override { return false; }
  bool IsPowerStageEnabled() override { return false; }
  bool ActivateOperatingMode(int) override { return false; }
  int GetOperatingMode() override { return 0; }
  std::string GetOperatingModeName(int) override { return {}; }
  // Both conversions give 0 for every mode, not the mode passed in: ToDeviceMode(3) is 0. A fake
  // that works with real modes needs to override them together with GetOperatingMode.
  int ToDeviceMode(int) override { return 0; }
  int FromDeviceMode(int) override { return 0; }
  bool IsOperatingModeSupported(int) override { return false; }
  bool SetTargetVoltage(int) override { return false; }
  bool SetTargetVelocity(int) override { return false; }
  bool MoveToPosition(int, bool, bool) override { return false; }
  // The one answer here that is true: setpoints count as coming from communication for every
  // argument, unless a fake says otherwise.
  bool IsSetpointFromCommunication(int) override { return true; }
  void Halt() override {}
  void RefreshDeviceState() override {}
  bool IsHomingMethodSupported(int) override { return false; }
  bool GetSupplyVoltage(int&) override { return false; }
  bool CheckOnline(bool) override { return false; }
  void SetObjectLogging(bool) override {}
  bool ChangeBaudrate(int, bool) override { return false; }
  bool ChangeNodeNumber(int) override { return false; }
  // Every index maps to 0, not to itself.
  int MapIndex(int) override { return 0; }
  void Register(TNotifyCallback, void*) override {}
  void Unregister(TNotifyCallback, void*) override {}
  void ExecuteHostAction(int) override {}
  void SetModelKey(int) override {}
  bool IsConfigModified() override { return false; }
  // The flag is dropped, so IsConfigModified still answers false after SetConfigModified(true).
  void SetConfigModified(bool) override {}
  void NotifyRefresh() override {}
};
