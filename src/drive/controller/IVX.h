#pragma once
// The controller interface of one drive of the VX5 family: the configuration groups, the
// procedures, DriveSetup's pages, Cockpit, Trace and the controller page reach the drive
// through it. Other deliverables call it by slot: the order of the 60 slots (the destructor
// pair first) is fixed; append nothing in between, reorder nothing.
//
// Names of the CANopen plug-in's services that differ from what the controller's callers may
// expect: reading the statusword is IDeviceControl::RefreshStatusword, NMT start of the node
// INMT::Start, reset communication with the wait for the new node INMT::ResetCommunicationWait.

#include <cstdint>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "IObjDictn.h"
#include "IObjUpdater.h"
#include "SConnector.h"
#include "SDeviceStrings.h"

class CDeviceSettings;
class ICANopen;
class IDevice;
class ITraceData;

// The reference through which GetConnectors reads how many analog inputs may serve as
// digital inputs (a dictionary without the object gives the reference's high limit, 2).
inline constexpr SObjRef kRefAnalogAsDigitalInputs{0x2300, 4, 5, 0, 2};

// Symbolic drive parameters; GetParameterAddr binds them to objects (15 and 16 are unbound).
enum eDriveParameter : int
{
  eParamModesOfOperation = 0,
  eParamModesOfOperationDisplay = 1,
  eParamTargetPosition = 2,
  eParamPositionActual = 3,
  eParamTargetVelocity = 4,
  eParamVelocityActual = 5,
  eParamTargetTorque = 6,
  eParamTorqueActual = 7,
  eParamTargetVoltage = 8,
  eParamVoltage = 9,
  eParamHomingMethod = 10,
  eParamHomingSpeedZero = 11,
  eParamHomingSpeedSwitch = 12,
  eParamHomeOffset = 13,
  eParamHomingTorque = 14,
  eParamMotorTemperature = 17,
  eParamTime18 = 18,
  eParamBlockDetectionDelay = 19,
  eParam20 = 20,
  eParam21 = 21,
  eParamMotorInertia = 22,
  eParamOverVoltage = 23,
  eParamMaxMotorSpeed = 24,
  eParamTorqueLimit = 25,
  eParamSoftLimitMin = 26,
  eParamSoftLimitMax = 27,
  eParamEncoderResolution = 28,
  eParamEncoder2Resolution = 29,
  eParamSetpointScaling1 = 30,
  eParamSetpointScaling2 = 31,
  eParamSetpointScaling6 = 32,
  eParamSetpointScaling7 = 33,
  eDriveParameterCount = 34,
};

// Low limit, high limit and default of a parameter's object entry. Callers may embed it at the
// start of a larger record.
struct SParamLimits
{
  int64_t Low = 0;
  int64_t High = 0;
  int64_t Default = 0;
};

// A parameter subscriber's callback: (context, parameter id, value).
using TParamCallback = void (*)(void* context, int id, int64_t value);

class __attribute__((visibility("default"))) IVX
{
public:
  virtual ~IVX() = default;

  virtual IDevice* GetDevice() = 0;
  virtual CDeviceSettings* GetDeviceSettings() = 0;
  virtual bool HasEncoderConnector() = 0;
  virtual bool HasMotorType14() = 0;
  // Opens (true) or closes the drive's protected motor and identity data for writing.
  virtual bool SetIdentityAssignment(bool on) = 0;
  virtual uint32_t GetObject2407() = 0;
  // The connectors that can serve the function (eConnectorFunction), by BuildConnectorList.
  virtual std::vector<SConnector> GetConnectors(int function) = 0;
  virtual ICANopen* GetCANopen() = 0;
  virtual ITraceData* GetTraceData() = 0;
  virtual int GetDigitalInputCount() = 0;
  virtual int GetAnalogInputsAsDigital() = 0;
  virtual int GetDigitalOutputCount() = 0;
  virtual int GetAnalogInputCount() = 0;
  // The dictionary's entry, created from the reference when the dictionary has none.
  virtual SObjEntry* GetObject(const SObjRef& ref) = 0;
  virtual SObjEntry* GetParameterObject(int id) = 0;
  virtual IObjDictn* GetObjDictn() = 0;
  // Cyclic reading of objects or parameters on the main thread; the handle ends it.
  virtual IUpdateElement* SubscribeObjects(TUpdateCallback callback, void* context, const std::vector<SObjRef>& refs) = 0;
  virtual IUpdateElement* SubscribeParameters(TParamCallback callback, void* context, const std::vector<int>& ids) = 0;
  virtual bool Unsubscribe(IUpdateElement* handle) = 0;
  virtual bool SetParameter(int id, int64_t value) = 0;
  virtual bool GetParameter(int id, int64_t& value) = 0;
  virtual std::string GetParameterText(int id) = 0;
  virtual bool GetParameterLimits(int id, SParamLimits& limits) = 0;
  virtual std::string GetParameterUnit(int id) = 0;
  virtual bool UpdateObjectUnits(const std::vector<SObjEntry*>& entries, bool linearMotor) = 0;
  virtual bool UpdatePdoValueTexts(const std::vector<SObjEntry*>& entries) = 0;
  virtual bool IsListedObject(int index, int subIndex) = 0;
  virtual bool WriteDeviceStrings(const SDeviceStrings& strings) = 0;
  virtual SDeviceStrings ReadDeviceStrings() = 0;
  virtual bool EnablePowerStage() = 0;
  // True only when the drive reported operation no longer enabled or, its statusword unread,
  // took the disable command; a drive that answered neither counts as on.
  virtual bool DisablePowerStage() = 0;
  virtual bool IsPowerStageEnabled() = 0;
  virtual bool ActivateOperatingMode(int mode) = 0;
  virtual int GetOperatingMode() = 0;
  virtual std::string GetOperatingModeName(int mode) = 0;
  virtual int ToDeviceMode(int mode) = 0;
  virtual int FromDeviceMode(int deviceMode) = 0;
  virtual bool IsOperatingModeSupported(int mode) = 0;
  // Unit 10 mV.
  virtual bool SetTargetVoltage(int value) = 0;
  virtual bool SetTargetVelocity(int value) = 0;
  virtual bool MoveToPosition(int position, bool relative, bool immediately) = 0;
  // Whether the target kind (drive parameter id 2, 4, 6 or 8) takes its set-point from the bus.
  virtual bool IsSetpointFromCommunication(int targetKind) = 0;
  virtual void Halt() = 0;
  virtual void RefreshDeviceState() = 0;
  virtual bool IsHomingMethodSupported(int method) = 0;
  // millivolts
  virtual bool GetSupplyVoltage(int& millivolts) = 0;
  virtual bool CheckOnline(bool showError) = 0;
  // Calls nest: logging comes back with the last "on" that matches an "off".
  virtual void SetObjectLogging(bool on) = 0;
  virtual bool ChangeBaudrate(int bitRate, bool flag) = 0;
  virtual bool ChangeNodeNumber(int node) = 0;
  virtual int MapIndex(int value) = 0;
  virtual void Register(TNotifyCallback callback, void* context) = 0;
  virtual void Unregister(TNotifyCallback callback, void* context) = 0;
  // Hands the action to the controller page's host callback (2: device manual).
  virtual void ExecuteHostAction(int action) = 0;
  // The device-manual page for the next host action 2: 1 motor/sensor/encoder, 2 I/O.
  virtual void SetModelKey(int key) = 0;
  // Changes not yet applied; SetConfigModified sends eNotifyCfgModified (31) to the observers.
  virtual bool IsConfigModified() = 0;
  virtual void SetConfigModified(bool modified) = 0;
  // Sends eNotifyCfgRefresh (35): the configuration groups apply pending changes.
  virtual void NotifyRefresh() = 0;
  // Why the drive did not take the last SetParameter, SetTargetVelocity, SetTargetVoltage,
  // MoveToPosition or ActivateOperatingMode (the dictionary's text); empty after one it took.
  virtual std::string GetLastWriteError() { return {}; }
};
