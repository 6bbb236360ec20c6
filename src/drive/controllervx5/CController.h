#pragma once
// The controller object of one VX5-family drive behind IVX: created by the controller
// plug-in's factory per drive page and held there in a shared pointer. It reads the drive's
// identity once the drive is online, watches the operation lock (0x233F) and the motor kind
// (0x2329 sub 11) cyclically, gives the dictionary's entries the program's units and value
// texts, and implements the family's own operations of IVX. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CControllerCO.h"
#include "ICfgDeviceAccess.h"
#include "CProgSeqVX5.h"
#include "CTraceDataVX5.h"

class IProt;

// The configuration groups take the controller as IVX and as ICfgDeviceAccess.
class __attribute__((visibility("default"))) CController final : public CControllerCO, public ICfgDeviceAccess
{
public:
  CController(IDevice* device, ICANopen* canopen, ISys* sys = nullptr);
  ~CController() override;

  // For the controller page.
  // The program sequences; the page hands their IExecutor to the host.
  CProgSeqVX5* GetProgSeq() { return &ProgSeq; }
  uint32_t GetFirmwareRevision() const { return FirmwareRevision; }
  // Clears the operation lock of a drive reset to factory settings; always true.
  bool ResetFactoryMarker();
  int GetModelKey() const { return ModelKey; }

  // IVX and ICfgDeviceAccess name these alike.
  IDevice* GetDevice() override { return CControllerCO::GetDevice(); }
  CDeviceSettings* GetDeviceSettings() override { return CControllerCO::GetDeviceSettings(); }
  ICANopen* GetCANopen() override { return CControllerCO::GetCANopen(); }
  IObjDictn* GetObjDictn() override { return CControllerCO::GetObjDictn(); }
  SObjEntry* GetParameterObject(int id) override { return CControllerCO::GetParameterObject(id); }
  using CControllerCO::GetParameterLimits;
  bool GetParameterLimits(int id, SDriveParameterInfo& info) override;
  // GetSupplyVoltage for the groups.
  bool GetMotorSupplyVoltage(unsigned& millivolts) override;

  const SObjRef* GetParameterAddr(int id) override;
  bool HasTraceObject() override;

  bool SetIdentityAssignment(bool on) override;
  std::vector<SConnector> GetConnectors(int function) override;
  ITraceData* GetTraceData() override { return &TraceData; }
  int GetDigitalInputCount() override { return DigitalInputs; }
  int GetAnalogInputsAsDigital() override;
  int GetDigitalOutputCount() override { return DigitalOutputs; }
  int GetAnalogInputCount() override { return AnalogInputs; }
  bool UpdateObjectUnits(const std::vector<SObjEntry*>& entries, bool linearMotor) override;
  bool UpdatePdoValueTexts(const std::vector<SObjEntry*>& entries) override;
  bool IsListedObject(int index, int subIndex) override;
  bool WriteDeviceStrings(const SDeviceStrings& strings) override;
  SDeviceStrings ReadDeviceStrings() override;
  bool EnablePowerStage() override;
  bool DisablePowerStage() override;
  std::string GetOperatingModeName(int mode) override;
  int ToDeviceMode(int mode) override;
  int FromDeviceMode(int deviceMode) override;
  bool IsOperatingModeSupported(int mode) override;
  bool SetTargetVoltage(int value) override;
  bool IsSetpointFromCommunication(int targetKind) override;
  void Halt() override;
  bool IsHomingMethodSupported(int method) override;
  bool GetSupplyVoltage(int& millivolts) override;
  bool ChangeBaudrate(int bitRate, bool flag) override;
  bool ChangeNodeNumber(int node) override;
  void SetModelKey(int key) override { ModelKey = key; }

private:
  static void OnEvent(void* context, eNotify event);
  static void OnCyclicValue(void* context, SObjEntry* entry);
  void ReadIdentity();
  void TrimAnalogAsDigitalTexts();
  void UpdateDictionaryTexts();
  // Waits pumping messages, or sleeping.
  void Wait(unsigned ms, bool sleep);
  int64_t NowMs();
  bool AdjustCobIds(int node);
  // LSS switch-mode selective for this drive; 0 when selected.
  int SelectByLss(IProt* prot);

  // Destroyed in reverse: the trace data before the program sequences.
  CProgSeqVX5 ProgSeq;
  CTraceDataVX5 TraceData;
  IUpdateElement* CyclicElement = nullptr;
  bool IdentityRead = false;
  uint32_t FirmwareRevision = 0;
  int32_t DigitalInputs = 0;
  int32_t DigitalOutputs = 0;
  int32_t AnalogInputs = 0;
  int32_t ModelKey = 0;
};
