#include "CController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "CCfgGroup.h"
#include "CFactorGroup.h"
#include "CSysData.h"
#include "ControllerSecrets.h"
#include "EObjError.h"
#include "HexText.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "INMT.h"
#include "IPort.h"
#include "ISys.h"
#include "NodeNumber.h"
#include "ObjectTables.h"
#include "OperatingModes.h"
#include "SProductRow.h"
#include "Settings.h"

namespace {

constexpr int64_t kInt16Min = -32768, kInt16Max = 32767;
constexpr int64_t kInt32Min = -2147483648LL, kInt32Max = 2147483647LL;
constexpr int64_t kUint32Max = 4294967295LL;

// The family's own drive parameters.
const std::array<std::pair<int, SObjRef>, 16> kVx5Parameters{{
    {eParamTargetVoltage, {0x2341, 0, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
    {eParamVoltage, {0x2341, 0, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
    {eParamHomingTorque, {0x2350, 0, eObjDataTypeUnsigned16, 0, 6000}},
    {eParamMotorTemperature, {0x232A, 8, eObjDataTypeUnsigned8, 0, 255}},
    {eParamTime18, {0x2312, 3, eObjDataTypeUnsigned8, 0, 255}},
    {eParamBlockDetectionDelay, {0x2324, 2, eObjDataTypeUnsigned16, 0, 65535}},
    {eParam20, {0x2601, 2, eObjDataTypeUnsigned32, 1, kUint32Max}},
    {eParam21, {0x2601, 3, eObjDataTypeUnsigned32, 1, kUint32Max}},
    {eParamMotorInertia, {0x2329, 10, eObjDataTypeUnsigned32, 0, kUint32Max}},
    {eParamOverVoltage, {0x2325, 4, eObjDataTypeUnsigned16, 0, 65535}},
    {eParamEncoderResolution, {0x2315, 2, eObjDataTypeUnsigned32, 0, 4194304}},
    {eParamEncoder2Resolution, {0x2316, 2, eObjDataTypeUnsigned32, 0, kUint32Max}},
    {eParamSetpointScaling1, {0x2313, 1, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamSetpointScaling2, {0x2313, 2, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
    {eParamSetpointScaling6, {0x2313, 6, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
    {eParamSetpointScaling7, {0x2313, 7, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
}};

constexpr SObjRef kRefMotorKind{0x2329, 11, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kRefOperationLock{0x233F, 0, eObjDataTypeUnsigned16, 0, 33023};
constexpr SObjRef kRefFirmware{0x2406, 0, eObjDataTypeUnsigned32, 0, kUint32Max};
constexpr SObjRef kRef2407{0x2407, 0, eObjDataTypeUnsigned32, 0, kUint32Max};
constexpr SObjRef kRefDigitalInputs{0x2300, 1, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kRefDigitalOutputs{0x2300, 2, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kRefAnalogInputs{0x2300, 3, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kRefTraceObject{0x2372, 1, eObjDataTypeUnsigned32, 0, kUint32Max};
constexpr SObjRef kRefUnlock{0x2410, 1, eObjDataTypeUnsigned32, 0, kUint32Max};
constexpr SObjRef kRefDeviceText1{0x2610, 1, eObjDataTypeVisibleString, 0, 0};
constexpr SObjRef kRefDeviceText2{0x2610, 2, eObjDataTypeVisibleString, 0, 0};
constexpr SObjRef kRefDeviceNumber{0x2610, 3, eObjDataTypeUnsigned32, 0, kUint32Max};
constexpr SObjRef kRefTargetVoltage{0x2341, 0, eObjDataTypeInteger16, kInt16Min, kInt16Max};
constexpr SObjRef kRefSupplyVoltage{0x2325, 7, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kRefControlword{0x6040, 0, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kRefVelocityActual{0x606C, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max};
constexpr SObjRef kRefPositionActual{0x6064, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max};
constexpr SObjRef kRefTargetPosition{0x607A, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max};
constexpr SObjRef kRefTargetTorque{0x6071, 0, eObjDataTypeInteger16, kInt16Min, kInt16Max};
constexpr SObjRef kRefSerialBaudrate{0x2400, 2, eObjDataTypeUnsigned8, 0, 3};
constexpr SObjRef kRefSerialNode{0x2400, 3, eObjDataTypeUnsigned8, 1, 127};

constexpr int kUnitVelocity = 10528;  // "vu"
constexpr int kUnitPosition = 10535;  // "pu"
constexpr int kTextTransmissionSync0 = 3130;
constexpr int kTextTransmissionSync1 = 3131;
constexpr int kTextTransmissionSyncN = 3132;
constexpr int kTextTransmissionRtrSync = 3133;
constexpr int kTextTransmissionRtr = 3134;
constexpr int kTextTransmissionEvent = 3135;

constexpr int kLssProductCode = 0x30;
constexpr int kLssRevision = 0x10000;
constexpr int kLssSwitchSelective = 2;
constexpr int kLssEndConfiguration = 0;
using protocol::kNodeUnconfigured;
constexpr uint32_t kCobIdInvalid = 0x80000000u;
constexpr int kTextCobIdLeftInvalid = 16200;

bool Contains(const std::vector<int32_t>& sorted, int32_t key)
{
  return std::binary_search(sorted.begin(), sorted.end(), key);
}

}  // namespace

CController::CController(IDevice* device, ICANopen* canopen, ISys* sys)
  : CControllerCO(device, canopen, sys),
    ProgSeq(canopen, device, Settings.GetProgFiles(), hlp::settings::GetPaths()->ProjectPath),
    TraceData(canopen->GetObjDictn(), device)
{
  ProgSeq.Register(&CController::OnEvent, this);
  Device->Register(&CController::OnEvent, this);
  IObjDictn* dictn = GetObjDictn();
  dictn->Register(&CController::OnEvent, this);
  if (CFactorGroup* factors = CANopen->GetFactorGroup())
    factors->Register(&CController::OnEvent, this);
  const std::vector<SObjEntry*> watched{dictn->GetOrAddObject(kRefMotorKind), dictn->GetOrAddObject(kRefOperationLock)};
  CyclicElement = dictn->GetObjUpdater()->AddElement(&CController::OnCyclicValue, this, watched);
  // The reader reads a set while it is enabled and active: enabling also activates it.
  if (CyclicElement != nullptr)
    CyclicElement->SetEnabled(true);
  UpdateObjectUnits(dictn->GetObjects(), IsLinearMotorConfigured());
  UpdatePdoValueTexts(dictn->GetObjects());
  ReadIdentity();
  TrimAnalogAsDigitalTexts();
}

CController::~CController()
{
  ProgSeq.Unregister(&CController::OnEvent, this);
  Device->Unregister(&CController::OnEvent, this);
  IObjDictn* dictn = GetObjDictn();
  dictn->Unregister(&CController::OnEvent, this);
  if (CFactorGroup* factors = CANopen->GetFactorGroup())
    factors->Unregister(&CController::OnEvent, this);
  if (CyclicElement != nullptr)
    dictn->GetObjUpdater()->RemoveElement(CyclicElement);
}

void CController::OnEvent(void* context, eNotify event)
{
  auto* self = static_cast<CController*>(context);
  switch (event) {
    case eNotifyProgramStarted:
      self->Device->SetStateValue(1);
      break;
    case eNotifyProgramStopped:
      self->Device->SetStateValue(2);
      break;
    case eNotifyProgramError:
    case eNotifyStateValue:
      break;
    case eNotifyDescriptionLoaded:
      self->UpdateDictionaryTexts();
      break;
    case eNotifyOnline:
      self->ReadIdentity();
      break;
    default:
      self->Notify(event);
      break;
  }
}

void CController::UpdateDictionaryTexts()
{
  IObjDictn* dictn = GetObjDictn();
  UpdateObjectUnits(dictn->GetObjects(), IsLinearMotorConfigured());
  UpdatePdoValueTexts(dictn->GetObjects());
  TrimAnalogAsDigitalTexts();
}

void CController::OnCyclicValue(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CController*>(context);
  self->OnParameterValue(entry);
  if (entry == nullptr)
    return;
  if (entry->Index == kRefOperationLock.Index && entry->SubIndex == kRefOperationLock.SubIndex)
    self->Notify((entry->Value & 0x8000) != 0 ? eNotifyOperationLocked : eNotifyOperationUnlocked);
  else if (entry->Index == kRefMotorKind.Index && entry->SubIndex == kRefMotorKind.SubIndex)
    self->UpdateObjectUnits(self->GetObjDictn()->GetObjects(), entry->Value == 1);
}

void CController::ReadIdentity()
{
  if (IdentityRead)
    return;
  const SProductRow* row = Device->GetProductRow();
  EncoderConnector = row == nullptr || !row->Flag5;
  SecondHardware = false;
  IObjDictn* dictn = GetObjDictn();
  try {
    FirmwareRevision = uint32_t(dictn->GetObjectByRef(kRefFirmware));
    Object2407 = uint32_t(dictn->GetObjectByRef(kRef2407));
    // The counts bound the connector lists: one beyond the drive's byte (a description of
    // another type) counts as none, and the product row's stands.
    const auto count = [&](const SObjRef& ref) {
      const int64_t value = dictn->GetObjectByRef(ref);
      return value >= 0 && value <= 255 ? int32_t(value) : 0;
    };
    DigitalInputs = count(kRefDigitalInputs);
    DigitalOutputs = count(kRefDigitalOutputs);
    AnalogInputs = count(kRefAnalogInputs);
    IdentityRead = true;
  } catch (const EObjError&) {
    FirmwareRevision = 0;
    Object2407 = 0;
  }
  if (row != nullptr) {
    if (DigitalInputs == 0)
      DigitalInputs = row->Default1;
    if (DigitalOutputs == 0)
      DigitalOutputs = row->Default2;
    if (AnalogInputs == 0)
      AnalogInputs = row->Default3;
  }
}

void CController::TrimAnalogAsDigitalTexts()
{
  SObjEntry* entry = GetObjDictn()->GetOrAddObject(kRefAnalogAsDigitalInputs);
  auto lock = LockValues();
  auto& texts = entry->AllowedValues;
  const int64_t low = entry->LowLimit;
  const int64_t high = AnalogInputs;
  texts.erase(std::remove_if(texts.begin(), texts.end(),
                             [low, high](const SAllowedValue& v) { return v.Value < low || v.Value > high; }),
              texts.end());
}

const SObjRef* CController::GetParameterAddr(int id)
{
  for (const auto& [paramId, ref] : kVx5Parameters)
    if (paramId == id)
      return &ref;
  return id <= eParamSoftLimitMax ? CControllerCO::GetParameterAddr(id) : nullptr;
}

bool CController::GetParameterLimits(int id, SDriveParameterInfo& info)
{
  SParamLimits limits;
  if (!GetParameterLimits(id, limits))
    return false;
  info.Minimum = limits.Low;
  info.Maximum = limits.High;
  info.Default = limits.Default;
  return true;
}

bool CController::GetMotorSupplyVoltage(unsigned& millivolts)
{
  int value = 0;
  if (!GetSupplyVoltage(value))
    return false;
  millivolts = unsigned(value);
  return true;
}

bool CController::HasTraceObject()
{
  return GetObjDictn()->ObjectExistsByRef(kRefTraceObject);
}

bool CController::ResetFactoryMarker()
{
  IObjDictn* dictn = GetObjDictn();
  try {
    const int64_t value = dictn->GetObjectByRef(kRefOperationLock);
    if ((value & 0x8000) != 0)
      dictn->SetObjectByRef(kRefOperationLock, value & ~int64_t(0x8000));
    else
      Notify(eNotifyOperationUnlocked);
  } catch (const EObjError& error) {
    dictn->ShowError(error);
  }
  return true;
}

bool CController::SetIdentityAssignment(bool on)
{
  IPort* port = Device->GetPort();
  // The unlock value never reaches the history view or the object log.
  const CHistoryPause quiet(port != nullptr ? port->GetProtocol() : nullptr);
  SetObjectLogging(false);
  bool ok = true;
  try {
    GetObjDictn()->SetObjectByRef(kRefUnlock, on ? int64_t(GetDriveUnlockValue()) : 0);
  } catch (const EObjError&) {
    ok = false;
  }
  SetObjectLogging(true);
  return ok;
}

std::vector<SConnector> CController::GetConnectors(int function)
{
  SConnectorFacts facts;
  facts.HasEncoderConnector = EncoderConnector;
  facts.DigitalInputs = DigitalInputs;
  facts.DigitalOutputs = DigitalOutputs;
  facts.AnalogInputs = AnalogInputs;
  if (function == eConnectorDigIn)
    facts.AnalogAsDigitalLimit = GetObject(kRefAnalogAsDigitalInputs)->HighLimit;
  return BuildConnectorList(function, facts);
}

int CController::GetAnalogInputsAsDigital()
{
  IObjDictn* dictn = GetObjDictn();
  try {
    if (Device->IsOnline())
      return int(dictn->GetObjectByRef(kRefAnalogAsDigitalInputs));
    return int(dictn->GetOrAddObject(kRefAnalogAsDigitalInputs)->Value);
  } catch (const EObjError&) {
    return 0;
  }
}

bool CController::UpdateObjectUnits(const std::vector<SObjEntry*>& entries, bool linearMotor)
{
  if (linearMotor)
    UpdateObjectUnits(entries, false);
  const std::vector<SUnitRow>& table = linearMotor ? LinearUnitTable() : RotaryUnitTable();
  const SUnits& units = Settings.GetSysData()->GetUnits();
  std::vector<std::pair<SObjEntry*, std::string>> changes;
  for (SObjEntry* entry : entries) {
    const auto row = std::find_if(table.begin(), table.end(), [entry](const SUnitRow& r) {
      return r.Index == entry->Index && r.SubIndex == entry->SubIndex;
    });
    if (row == table.end())
      continue;
    if (row->TextId == kUnitVelocity)
      changes.emplace_back(entry, CSysData::GetVelocityUnitText(units));
    else if (row->TextId == kUnitPosition)
      changes.emplace_back(entry, CSysData::GetPositionUnitText(units));
    else
      changes.emplace_back(entry, Sys().LoadText(row->TextId));
  }
  {
    auto lock = LockValues();
    for (auto& [entry, unit] : changes)
      entry->Unit = std::move(unit);
  }
  Notify(eNotifyValuesChanged);
  GetObjDictn()->NotifyChanged();
  return true;
}

bool CController::UpdatePdoValueTexts(const std::vector<SObjEntry*>& entries)
{
  const std::vector<SValueTextRow>& table = ValueTextTable();
  std::vector<SAllowedValue> transmission;
  transmission.push_back({0, Sys().LoadText(kTextTransmissionSync0)});
  transmission.push_back({1, Sys().LoadText(kTextTransmissionSync1)});
  for (int value = 2; value <= 240; ++value)
    transmission.push_back({value, Sys().LoadTextFmt2(kTextTransmissionSyncN, value, value)});
  const SAllowedValue rtrSync{252, Sys().LoadText(kTextTransmissionRtrSync)};
  const SAllowedValue rtr{253, Sys().LoadText(kTextTransmissionRtr)};
  const SAllowedValue event{255, Sys().LoadText(kTextTransmissionEvent)};
  auto lock = LockValues();
  for (SObjEntry* entry : entries) {
    const bool transmit = entry->Index >= 0x1800 && entry->Index <= 0x180F;
    const bool receive = entry->Index >= 0x1400 && entry->Index <= 0x140F;
    if (transmit || receive) {
      // The list is made anew: a second run (the next drive refresh) must not list it twice.
      auto& texts = entry->AllowedValues;
      texts.clear();
      texts.insert(texts.end(), transmission.begin(), transmission.end());
      if (transmit) {
        texts.push_back(rtrSync);
        texts.push_back(rtr);
      }
      texts.push_back(event);
      continue;
    }
    for (SAllowedValue& pair : entry->AllowedValues) {
      const auto row = std::find_if(table.begin(), table.end(), [entry, &pair](const SValueTextRow& r) {
        return r.Index == entry->Index && r.SubIndex == entry->SubIndex && r.Value == pair.Value;
      });
      if (row == table.end())
        continue;
      // The string table is compiled in: reading it under the lock waits for nothing.
      std::string text = Sys().LoadText(row->TextId);
      if (!text.empty())
        pair.Text = std::move(text);
    }
  }
  return true;
}

bool CController::IsListedObject(int index, int subIndex)
{
  const int32_t key = index * 256 + subIndex;
  return Contains(ManufacturerObjectList(), key) || Contains(StandardObjectList(), key);
}

bool CController::WriteDeviceStrings(const SDeviceStrings& strings)
{
  IObjDictn* dictn = GetObjDictn();
  if (!dictn->ObjectExistsByRef(kRefDeviceText1))
    return false;
  dictn->SetObjectTextByRef(kRefDeviceText1, strings.Text1);
  dictn->SetObjectTextByRef(kRefDeviceText2, strings.Text2);
  return true;
}

SDeviceStrings CController::ReadDeviceStrings()
{
  SDeviceStrings strings;
  IObjDictn* dictn = GetObjDictn();
  if (!dictn->ObjectExistsByRef(kRefDeviceText1))
    return strings;
  strings.Text1 = dictn->GetObjectTextByRef(kRefDeviceText1);
  strings.Text2 = dictn->GetObjectTextByRef(kRefDeviceText2);
  strings.Number = uint32_t(dictn->GetObjectByRef(kRefDeviceNumber));
  return strings;
}

void CController::Wait(unsigned ms, bool sleep)
{
  Sys().Delay(ms, sleep);
}

int64_t CController::NowMs()
{
  return int64_t(Sys().GetTimeMs());
}

bool CController::EnablePowerStage()
{
  if (!CheckDriveSystem())
    return false;
  IDeviceControl* control = CANopen->GetDeviceControl();
  INMT* nmt = CANopen->GetNMT();
  if (Device->GetConnectionKind() == 0 && nmt != nullptr && !nmt->IsOperational())
    nmt->Start();
  control->RefreshStatusword();
  Wait(100, false);
  if (control->IsOperationEnabled())
    return true;
  if (!control->Shutdown())
    return control->IsOperationEnabled();
  int64_t deadline = NowMs() + 1000;
  do {
    Wait(100, false);
    control->RefreshStatusword();
  } while (control->IsSwitchedOn() && NowMs() < deadline);
  if (control->IsSwitchedOn())
    return control->IsOperationEnabled();
  bool sent = false;
  for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
    sent = control->EnableOperation();
    if (!sent)
      Wait(200, false);
  }
  if (!sent)
    return control->IsOperationEnabled();
  deadline = NowMs() + 2000;
  do {
    Wait(200, false);
    control->RefreshStatusword();
  } while (!control->IsOperationEnabled() && NowMs() < deadline);
  return control->IsOperationEnabled();
}

bool CController::DisablePowerStage()
{
  IDeviceControl* control = CANopen->GetDeviceControl();
  const bool sent = control->DisableVoltage();
  bool read = control->RefreshStatusword();
  Wait(100, true);
  if (!read || (control->IsOperationEnabled() && control->IsSwitchedOn())) {
    const int64_t deadline = NowMs() + 1000;
    while (NowMs() < deadline) {
      read = control->RefreshStatusword();
      Wait(100, true);
      if (read && !control->IsSwitchedOn())
        break;
    }
  }
  // Off as the statusword shows it or, when that cannot be read, as the drive took the command;
  // with neither the power stage may still be on.
  return read ? !control->IsOperationEnabled() : sent;
}

std::string CController::GetOperatingModeName(int mode)
{
  const SOperatingMode* m = FindOperatingMode(mode, true);
  return m != nullptr && m->TextId != 0 ? Sys().LoadText(m->TextId) : std::string();
}

int CController::ToDeviceMode(int mode)
{
  const SOperatingMode* m = FindOperatingMode(mode, true);
  return m != nullptr ? m->DeviceValue : 0;
}

int CController::FromDeviceMode(int deviceMode)
{
  const SOperatingMode* m = FindDeviceMode(deviceMode, true);
  return m != nullptr ? m->Mode : 0;
}

bool CController::IsOperatingModeSupported(int mode)
{
  if (CControllerCO::IsOperatingModeSupported(mode))
    return true;
  static constexpr std::array<int, 10> kSupported{1, 2, 4, 6, 7, 8, 9, 10, 11, 12};
  return std::find(kSupported.begin(), kSupported.end(), mode) != kSupported.end();
}

bool CController::SetTargetVoltage(int value)
{
  return WriteCommand([&](IObjDictn& dictn) { dictn.SetObjectByRef(kRefTargetVoltage, value); });
}

bool CController::IsSetpointFromCommunication(int targetKind)
{
  int subIndex = 0;
  switch (targetKind) {
    case eParamTargetPosition: subIndex = 4; break;
    case eParamTargetVelocity: subIndex = 3; break;
    case eParamTargetTorque: subIndex = 2; break;
    case eParamTargetVoltage: subIndex = 1; break;
    default: return true;
  }
  try {
    return GetObjDictn()->GetObjectByRef({0x2331, uint16_t(subIndex), eObjDataTypeUnsigned8, 0, 255}) == 0;
  } catch (const EObjError&) {
    return true;
  }
}

void CController::Halt()
{
  IDeviceControl* control = CANopen->GetDeviceControl();
  IObjDictn* dictn = GetObjDictn();
  try {
    // A drive in quick stop or in its fault reaction is stopping on its own: the halt's
    // controlwords would take it back to operation enabled.
    const bool stopping = (control->GetStatusword() & 0x6F) == 0x07 || control->IsFault();
    if (!control->IsOperationEnabled() || stopping || (dictn->GetObjectByRef(kRefControlword) & 0x100) != 0)
      return;
    dictn->SetObjectByRef(kRefControlword, 0x10F);
    const int64_t deadline = NowMs() + 1500;
    while (std::llabs(dictn->GetObjectByRef(kRefVelocityActual)) >= 5) {
      if (NowMs() >= deadline) {
        control->QuickStop();
        return;
      }
      Wait(100, false);
    }
    switch (GetOperatingMode()) {
      case 1:
      case 6:
        dictn->SetObjectByRef(kRefTargetPosition, dictn->GetObjectByRef(kRefPositionActual));
        dictn->SetObjectByRef(kRefControlword, 0x3F);
        break;
      case 2:
      case 7:
        // Lifted over the old set-point, the halt would let the motor run up again.
        if (!SetTargetVelocity(0))
          return;
        dictn->SetObjectByRef(kRefControlword, 0x0F);
        break;
      case 8:
        dictn->SetObjectByRef(kRefTargetTorque, 0);
        dictn->SetObjectByRef(kRefControlword, 0x0F);
        break;
      case 9:
        dictn->SetObjectByRef(kRefTargetVoltage, 0);
        dictn->SetObjectByRef(kRefControlword, 0x0F);
        break;
      default:
        control->QuickStop();
        break;
    }
  } catch (const EObjError&) {
    // The halt ends where the drive refused; nothing more is tried.
  }
}

bool CController::IsHomingMethodSupported(int method)
{
  return (method >= 1 && method <= 14) || (method >= 17 && method <= 30) || method == 33 || method == 34 ||
         method == 37 || (method >= -4 && method <= -1);
}

bool CController::GetSupplyVoltage(int& millivolts)
{
  try {
    millivolts = int(GetObjDictn()->GetObjectByRef(kRefSupplyVoltage)) * 10;
    return true;
  } catch (const EObjError&) {
    return false;
  }
}

int CController::SelectByLss(IProt* prot)
{
  return prot->NetworkService(kLssSwitchSelective, int32_t(GetFamilyVendorId()), kLssProductCode, kLssRevision,
                              int32_t(Device->GetSerialNumber()));
}

bool CController::ChangeBaudrate(int bitRate, bool flag)
{
  IPort* port = Device->GetPort();
  IProt* prot = port != nullptr ? port->GetProtocol() : nullptr;
  if (prot == nullptr)
    return false;
  try {
    if (Device->GetConnectionKind() != 0) {
      std::vector<int32_t> rates;
      prot->GetSupportedBaudrates(rates);
      const auto it = std::find(rates.begin(), rates.end(), bitRate);
      if (it == rates.end())
        return false;
      GetObjDictn()->SetObjectByRef(kRefSerialBaudrate, it - rates.begin());
      port->SetBaudrate(bitRate);
      return true;
    }
    if (SelectByLss(prot) != 0) {
      // As for the node number: a selection whose answer got lost leaves no drive configuring.
      prot->NetworkService(kLssEndConfiguration, 0, 0, 0, 0);
      return false;
    }
    const bool changed = prot->LSSChangeBaudrate(bitRate, flag ? 1 : 0);
    prot->NetworkService(kLssEndConfiguration, 0, 0, 0, 0);
    return changed;
  } catch (const std::exception&) {
    return false;
  }
}

bool CController::AdjustCobIds(int node)
{
  static constexpr std::array<std::pair<int, uint32_t>, 9> kCobIds{{
      {0x1014, 0x80},
      {0x1400, 0x200},
      {0x1401, 0x300},
      {0x1402, 0x400},
      {0x1403, 0x500},
      {0x1800, 0x180},
      {0x1801, 0x280},
      {0x1802, 0x380},
      {0x1803, 0x480},
  }};
  SetObjectLogging(false);
  bool ok = true;
  std::string leftOff;  // the object the drive had on and may keep off now
  IObjDictn* dictn = GetObjDictn();
  for (const auto& [index, base] : kCobIds) {
    const int subIndex = index == 0x1014 ? 0 : 1;
    bool read = false;
    uint32_t old = 0;
    try {
      // A PDO the drive keeps off stays off under the new number: switched on there it would
      // act on the frames another master sends to that number.
      old = uint32_t(dictn->GetObject(index, subIndex));
      read = true;
      const uint32_t cobId = base | uint32_t(node);
      dictn->SetObject(index, subIndex, 4, int64_t(cobId | kCobIdInvalid));
      if ((old & kCobIdInvalid) == 0)
        dictn->SetObject(index, subIndex, 4, int64_t(cobId));
    } catch (const EObjError&) {
      ok = false;
      // Even an unanswered write may have reached the drive: an object it had on is put back.
      if (read && (old & kCobIdInvalid) == 0) {
        try {
          dictn->SetObject(index, subIndex, 4, int64_t(old));
        } catch (const EObjError&) {
          leftOff = "0x" + ToHexStr(index, 4) + "." + ToHexStr(subIndex, 2);
        }
      }
    }
    if (!ok)
      break;
  }
  SetObjectLogging(true);
  if (!leftOff.empty()) {
    std::string text = Sys().LoadText(kTextCobIdLeftInvalid);
    if (const size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, leftOff);
    Sys().ShowMessage(text, eMsgError, eMsgOk);
  }
  return ok;
}

bool CController::ChangeNodeNumber(int node)
{
  IPort* port = Device->GetPort();
  if (port == nullptr)
    return false;
  // 1 to 127, and on CAN the unconfigured state; anything else would reach the drive cut to
  // its low bits.
  const bool can = Device->GetConnectionKind() == 0;
  if (!protocol::IsValidNodeNumber(node) && !(can && node == kNodeUnconfigured))
    return false;
  try {
    if (!can) {
      if (port->IsConnected(node, false))
        return false;
      GetObjDictn()->SetObjectByRef(kRefSerialNode, node);
      Device->SetNodeNumber(node);
      // A drive that also speaks CAN keeps its CAN objects in line with the new number; a
      // failure there is a failure of the change.
      if (!Device->GetCanBaudrates().empty() && !AdjustCobIds(node))
        return false;
      return true;
    }
    IProt* prot = port->GetProtocol();
    INMT* nmt = CANopen->GetNMT();
    if (prot == nullptr || nmt == nullptr)
      return false;
    if (SelectByLss(prot) != 0) {
      // The drive may have taken the selection whose answer got lost: it must not stay in
      // configuration mode, where it would take the next LSS command meant for another drive.
      prot->NetworkService(kLssEndConfiguration, 0, 0, 0, 0);
      return false;
    }
    const bool changed = prot->LSSChangeNodeNr(node);
    prot->NetworkService(kLssEndConfiguration, 0, 0, 0, 0);
    if (!changed)
      return false;
    const bool reset = nmt->ResetCommunicationWait(node);
    if (node == kNodeUnconfigured) {
      Device->SetNodeNumber(kNodeUnconfigured);
      return true;
    }
    if (!reset) {
      int32_t rate = prot->GetBaudrate();
      const int32_t found = prot->Connect(&rate, false);
      if (found > 0) {
        Device->SetNodeNumber(found);
        nmt->ResetCommunicationWait(node);
      }
      // A drive that never came back under its new number has not changed it: its objects
      // would get the COB-IDs of a number it does not answer at.
      if (Device->GetNodeNumber() != node)
        return false;
    }
    // The answer is whether the drive took its new objects: a drive that no longer answers
    // is no success.
    if (!AdjustCobIds(node))
      return false;
    GetObjDictn()->SetObjectByRef(kRefSerialNode, node);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
