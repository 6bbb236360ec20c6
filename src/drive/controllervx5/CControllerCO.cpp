#include "CControllerCO.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "AtomicFile.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "CObjDictn.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "IPort.h"
#include "ISys.h"
#include "OperatingModes.h"
#include "StringTable.h"

namespace {

constexpr int64_t kInt8Min = -128, kInt8Max = 127;
constexpr int64_t kInt16Min = -32768, kInt16Max = 32767;
constexpr int64_t kInt32Min = -2147483648LL, kInt32Max = 2147483647LL;
constexpr int64_t kUint32Max = 4294967295LL;

// Drive parameters 0..27 of the CANopen profile; ids without an entry here are unbound.
const std::array<std::pair<int, SObjRef>, 16> kBaseParameters{{
    {eParamModesOfOperation, {0x6060, 0, eObjDataTypeInteger8, -6, 10}},
    {eParamModesOfOperationDisplay, {0x6061, 0, eObjDataTypeInteger8, kInt8Min, kInt8Max}},
    {eParamTargetPosition, {0x607A, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamPositionActual, {0x6064, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamTargetVelocity, {0x60FF, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamVelocityActual, {0x606C, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamTargetTorque, {0x6071, 0, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
    {eParamTorqueActual, {0x6077, 0, eObjDataTypeInteger16, kInt16Min, kInt16Max}},
    {eParamHomingMethod, {0x6098, 0, eObjDataTypeInteger8, -4, 37}},
    {eParamHomingSpeedZero, {0x6099, 2, eObjDataTypeUnsigned32, 0, kUint32Max}},
    {eParamHomingSpeedSwitch, {0x6099, 1, eObjDataTypeUnsigned32, 0, kUint32Max}},
    {eParamHomeOffset, {0x607C, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamMaxMotorSpeed, {0x6080, 0, eObjDataTypeUnsigned32, 1, kUint32Max}},
    {eParamTorqueLimit, {0x60E0, 0, eObjDataTypeUnsigned16, 0, 6000}},
    {eParamSoftLimitMin, {0x607D, 1, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
    {eParamSoftLimitMax, {0x607D, 2, eObjDataTypeInteger32, kInt32Min, kInt32Max}},
}};

constexpr SObjRef kRefModes{0x6060, 0, eObjDataTypeInteger8, -6, 10};
constexpr SObjRef kRefModesDisplay{0x6061, 0, eObjDataTypeInteger8, kInt8Min, kInt8Max};
constexpr SObjRef kRefSupportedModes{0x6502, 0, eObjDataTypeUnsigned32, 0, kUint32Max};
constexpr SObjRef kRefTargetVelocity{0x60FF, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max};
constexpr SObjRef kRefTargetPosition{0x607A, 0, eObjDataTypeInteger32, kInt32Min, kInt32Max};
constexpr SObjRef kRefControlword{0x6040, 0, eObjDataTypeUnsigned16, 0, 65535};

constexpr int kTextNoDriveSystem = 2007;
constexpr int kTextSettingsKeptAside = 18200;
constexpr int kTextSettingsNotKept = 18201;
constexpr int kTextNoParameterObject = 18627;  // "%s": the parameter's number

std::string FillIn(std::string text, const std::vector<std::string>& values)
{
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos)
      break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

constexpr int kTextSetUpDriveSystem = 2001;

}  // namespace

CControllerCO::CControllerCO(IDevice* device, ICANopen* canopen, ISys* sys)
  : CANopen(canopen), Device(device), SysServices(sys != nullptr ? sys : &GetSys())
{
  CANopen->GetDeviceControl()->Register(&CControllerCO::OnCANopenEvent, this);
  if (CFactorGroup* factors = CANopen->GetFactorGroup())
    factors->Register(&CControllerCO::OnCANopenEvent, this);
  GetObjDictn()->RegisterObjectCallback(&CControllerCO::OnObjectWritten, this);
  // Without a drive folder there is no file.
  if (const std::string folder = Device->GetDriveFolder(); !folder.empty())
    LoadSettings(folder);
}

void CControllerCO::LoadSettings(const std::string& folder)
{
  namespace fs = std::filesystem;
  const fs::path file = folder + CDeviceSettings::kFileName;
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found)
    return;
  std::string reason;
  try {
    if (Settings.LoadFromFile(file.string()))
      return;
    reason = Settings.GetLastFileError();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // The page saves the settings on its way out: over the file, the defaults would take the
  // place of the user's motor, units, traces and program list.
  const std::string aside = platform::MoveAside(file.string());
  const std::string text = !aside.empty() ? FillIn(SysServices->LoadText(kTextSettingsKeptAside),
                                                   {file.string(), reason, fs::path(aside).filename().string()})
                                          : FillIn(SysServices->LoadText(kTextSettingsNotKept), {file.string(), reason});
  SysServices->ShowMessage(text, eMsgError, eMsgOk);
}

CControllerCO::~CControllerCO()
{
  GetObjDictn()->UnregisterObjectCallback(&CControllerCO::OnObjectWritten, this);
  Life.Kill();
  CANopen->GetDeviceControl()->Unregister(&CControllerCO::OnCANopenEvent, this);
  if (CFactorGroup* factors = CANopen->GetFactorGroup())
    factors->Unregister(&CControllerCO::OnCANopenEvent, this);
}

void CControllerCO::OnCANopenEvent(void* context, eNotify event)
{
  auto* self = static_cast<CControllerCO*>(context);
  if (event == eNotifyStateChanged) {
    const bool enabled = self->CANopen->GetDeviceControl()->IsOperationEnabled();
    self->Notify(enabled ? eNotifyStateOn : eNotifyStateOff);
    self->Device->SetStateFlag(enabled);
  }
  self->Notify(event);
}

IObjDictn* CControllerCO::GetObjDictn()
{
  return CANopen->GetObjDictn();
}

std::unique_lock<std::mutex> CControllerCO::LockValues()
{
  CObjDictn* dictn = CANopen->GetCObjDictn();
  return dictn != nullptr ? dictn->LockValues() : std::unique_lock<std::mutex>();
}

const SObjRef* CControllerCO::GetParameterAddr(int id)
{
  for (const auto& [paramId, ref] : kBaseParameters)
    if (paramId == id)
      return &ref;
  return nullptr;
}

std::vector<int> CControllerCO::FindParameterIds(uint16_t index, uint16_t subIndex)
{
  std::vector<int> ids;
  for (int id = 0; id < eDriveParameterCount; ++id)
    if (const SObjRef* ref = GetParameterAddr(id); ref != nullptr && ref->Index == index && ref->SubIndex == subIndex)
      ids.push_back(id);
  return ids;
}

void CControllerCO::OnParameterValue(SObjEntry* entry)
{
  if (entry == nullptr)
    return;
  // A callback may unsubscribe: walk a copy.
  const std::vector<SParamSubscription> subscriptions = Subscriptions;
  for (const SParamSubscription& s : subscriptions) {
    if (std::find(s.Entries.begin(), s.Entries.end(), entry) == s.Entries.end())
      continue;
    for (int id : FindParameterIds(uint16_t(entry->Index), uint16_t(entry->SubIndex)))
      s.Callback(s.Context, id, entry->Value);
  }
}

void CControllerCO::OnSubscribedValue(void* context, SObjEntry* entry)
{
  static_cast<CControllerCO*>(context)->OnParameterValue(entry);
}

SObjEntry* CControllerCO::GetObject(const SObjRef& ref)
{
  return GetObjDictn()->GetOrAddObject(ref);
}

SObjEntry* CControllerCO::GetParameterObject(int id)
{
  const SObjRef* ref = GetParameterAddr(id);
  return ref != nullptr ? GetObject(*ref) : nullptr;
}

IUpdateElement* CControllerCO::SubscribeObjects(TUpdateCallback callback, void* context, const std::vector<SObjRef>& refs)
{
  std::vector<SObjEntry*> entries;
  for (const SObjRef& ref : refs)
    entries.push_back(GetObject(ref));
  return GetObjDictn()->GetObjUpdater()->AddElement(callback, context, entries);
}

IUpdateElement* CControllerCO::SubscribeParameters(TParamCallback callback, void* context, const std::vector<int>& ids)
{
  SParamSubscription s;
  s.Callback = callback;
  s.Context = context;
  for (int id : ids)
    if (SObjEntry* entry = GetParameterObject(id))
      s.Entries.push_back(entry);
  s.Handle = GetObjDictn()->GetObjUpdater()->AddElement(&CControllerCO::OnSubscribedValue, this, s.Entries);
  Subscriptions.push_back(s);
  return s.Handle;
}

bool CControllerCO::Unsubscribe(IUpdateElement* handle)
{
  if (handle == nullptr)
    return false;
  const auto it = std::find_if(Subscriptions.begin(), Subscriptions.end(),
                               [handle](const SParamSubscription& s) { return s.Handle == handle; });
  if (it != Subscriptions.end())
    Subscriptions.erase(it);
  GetObjDictn()->GetObjUpdater()->RemoveElement(handle);
  return true;
}

bool CControllerCO::WriteCommand(const std::function<void(IObjDictn&)>& write)
{
  IObjDictn* dictn = GetObjDictn();
  try {
    write(*dictn);
    LastWriteError.clear();
    return true;
  } catch (const EObjError& error) {
    LastWriteError = dictn->GetErrorText(error);
    if (LastWriteError.empty())
      LastWriteError = error.what();
    return false;
  }
}

bool CControllerCO::SetParameter(int id, int64_t value)
{
  const SObjRef* ref = GetParameterAddr(id);
  if (ref == nullptr) {
    // Its own reason, never the one of the write before.
    LastWriteError = platform::FillText(Sys().LoadText(kTextNoParameterObject), {std::to_string(id)});
    return false;
  }
  return WriteCommand([&](IObjDictn& dictn) { dictn.SetObjectByRef(*ref, value); });
}

bool CControllerCO::GetParameter(int id, int64_t& value)
{
  const SObjRef* ref = GetParameterAddr(id);
  if (ref == nullptr)
    return false;
  try {
    value = GetObjDictn()->GetObjectByRef(*ref);
    return true;
  } catch (const EObjError&) {
    return false;
  }
}

std::string CControllerCO::GetParameterText(int id)
{
  const SObjRef* ref = GetParameterAddr(id);
  if (ref == nullptr)
    return {};
  const SObjEntry* entry = GetObject(*ref);
  char address[24];
  std::snprintf(address, sizeof address, "0x%04X.%02X", unsigned(ref->Index), unsigned(ref->SubIndex));
  if (entry->Name.empty())
    return address;
  return entry->Name + " (" + address + ")";
}

bool CControllerCO::GetParameterLimits(int id, SParamLimits& limits)
{
  const SObjRef* ref = GetParameterAddr(id);
  if (ref == nullptr)
    return false;
  const SObjEntry* entry = GetObject(*ref);
  limits.Low = entry->LowLimit;
  limits.High = entry->HighLimit;
  limits.Default = entry->DefaultValue;
  return true;
}

std::string CControllerCO::GetParameterUnit(int id)
{
  const SObjRef* ref = GetParameterAddr(id);
  return ref != nullptr ? GetObject(*ref)->Unit : std::string();
}

bool CControllerCO::IsPowerStageEnabled()
{
  return CANopen->GetDeviceControl()->IsOperationEnabled();
}

void CControllerCO::RefreshDeviceState()
{
  CANopen->GetDeviceControl()->RefreshStatusword();
}

bool CControllerCO::ActivateOperatingMode(int mode)
{
  return WriteCommand([&](IObjDictn& dictn) { dictn.SetObjectByRef(kRefModes, ToDeviceMode(mode)); });
}

int CControllerCO::GetOperatingMode()
{
  try {
    return FromDeviceMode(int(GetObjDictn()->GetObjectByRef(kRefModesDisplay)));
  } catch (const EObjError&) {
    return 0;
  }
}

std::string CControllerCO::GetOperatingModeName(int mode)
{
  const SOperatingMode* m = FindOperatingMode(mode, false);
  return m != nullptr && m->TextId != 0 ? Sys().LoadText(m->TextId) : std::string();
}

int CControllerCO::ToDeviceMode(int mode)
{
  const SOperatingMode* m = FindOperatingMode(mode, false);
  return m != nullptr ? m->DeviceValue : 0;
}

int CControllerCO::FromDeviceMode(int deviceMode)
{
  const SOperatingMode* m = FindDeviceMode(deviceMode, false);
  return m != nullptr ? m->Mode : 0;
}

bool CControllerCO::IsOperatingModeSupported(int mode)
{
  IObjDictn* dictn = GetObjDictn();
  if (SupportedDriveModes == 0 && dictn->ObjectExistsByRef(kRefSupportedModes)) {
    try {
      SupportedDriveModes = int32_t(uint32_t(dictn->GetObjectByRef(kRefSupportedModes)));
    } catch (const EObjError&) {
      SupportedDriveModes = -1;
    }
  }
  // A cache with bit 31 set reads as negative here: such a mask counts as not readable.
  if (SupportedDriveModes <= 0)
    return false;
  const int bit = ((ToDeviceMode(mode) - 1) % 32 + 32) % 32;
  return bit != 31 && (uint32_t(SupportedDriveModes) & (1u << bit)) != 0;
}

bool CControllerCO::SetTargetVelocity(int value)
{
  return WriteCommand([&](IObjDictn& dictn) { dictn.SetObjectByRef(kRefTargetVelocity, value); });
}

bool CControllerCO::MoveToPosition(int position, bool relative, bool immediately)
{
  return WriteCommand([&](IObjDictn& dictn) {
    dictn.SetObjectByRef(kRefTargetPosition, position);
    dictn.SetObjectByRef(kRefControlword, 0x0F);
    dictn.SetObjectByRef(kRefControlword, (relative ? 0x5F : 0x1F) | (immediately ? 0x20 : 0));
  });
}

bool CControllerCO::CheckOnline(bool showError)
{
  IPort* port = Device->GetPort();
  const bool answers = port != nullptr && port->IsConnected(Device->GetNodeNumber(), showError);
  Device->SetOnline(answers);
  return Device->IsOnline();
}

void CControllerCO::SetObjectLogging(bool on)
{
  if (!on) {
    if (LogPauses++ == 0)
      CANopen->SetObjectLogging(false);
    return;
  }
  // An "on" ends one "off"; the log comes back with the outermost one.
  if (LogPauses > 0 && --LogPauses > 0)
    return;
  CANopen->SetObjectLogging(true);
}

bool CControllerCO::IsSettingObject(int index, int subIndex)
{
  // Commands among the settings of their object: the digital output command and the STO reset.
  if ((index == 0x2311 && subIndex == 4) || (index == 0x2390 && subIndex == 2))
    return false;
  switch (index) {
  case 0x1010:  // store and restore: they end or replace the changes
  case 0x1011:
  case 0x2341:  // target voltage
  case 0x6040:  // controlword
  case 0x6060:  // modes of operation
  case 0x6071:  // target torque
  case 0x607A:  // target position
  case 0x60FE:  // digital outputs
  case 0x60FF:  // target velocity
    return false;
  default:
    // The program memory keeps its programs itself; its object marks what waits for a download.
    return index < 0x3000 || index > 0x3006;
  }
}

void CControllerCO::OnObjectWritten(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CControllerCO*>(context);
  if (entry == nullptr || self->LogPauses.load() > 0 || !IsSettingObject(entry->Index, entry->SubIndex))
    return;
  if (self->Sys().IsMainThread()) {
    self->Device->SetModified(true);
    return;
  }
  IDevice* device = self->Device;
  self->Sys().Queue(self->Life.Token(), [device] { device->SetModified(true); });
}

void CControllerCO::ExecuteHostAction(int action)
{
  // The action may run a dialog during which its page goes and clears the callback: a copy runs.
  if (const auto callback = HostCallback)
    callback(action);
}

void CControllerCO::SetConfigModified(bool modified)
{
  ConfigModified = modified;
  Notify(eNotifyConfigChanged);
}

bool CControllerCO::IsLinearMotorConfigured()
{
  return Settings.GetDriveData()->GetMotor().Data.Type == eMotorLinear;
}

bool CControllerCO::CheckDriveSystem()
{
  if (Settings.GetDriveData()->GetMotor().Data.Type != eMotorNone)
    return true;
  Sys().ShowMessage(Sys().LoadText(kTextNoDriveSystem) + "\n\n" + Sys().LoadText(kTextSetUpDriveSystem), 2, 0);
  return false;
}
