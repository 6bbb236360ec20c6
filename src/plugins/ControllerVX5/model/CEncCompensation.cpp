#include "CEncCompensation.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "EObjError.h"
#include "EncCompTableFile.h"
#include "ISys.h"
#include "IVX.h"

namespace {
constexpr int kTextRecording = 2020;
constexpr int kTextRecordFailed = 2021;
constexpr int kTextTooSlow = 2022;
constexpr int kTextSendFailed = 2023;
constexpr int kTextCalcFailed = 2024;
constexpr int kTextNotSwitchedOn = 16800;
constexpr int kTextSwitchOffRefused = 18640;
constexpr int kTextSendFailedNowOff = 18641;
constexpr int kControlOn = 0x8000;
constexpr int kVoltageMode = -1;
constexpr int kRunsPerSpeed = 3;
constexpr int kProgressPerRun = 5;
constexpr double kSpeedFactors[] = {0.125, 0.25, 0.5};
}  // namespace

const SObjRef CEncCompensation::ControlRef{0x2315, 1, eObjDataTypeUnsigned16, 0, 0x9F07};
const SObjRef CEncCompensation::ModeRef{0x6060, 0, eObjDataTypeInteger8, -6, 10};
const SObjRef CEncCompensation::ModeDisplayRef{0x6061, 0, eObjDataTypeInteger8, -128, 127};
const SObjRef CEncCompensation::Ref2331{0x2331, 1, eObjDataTypeUnsigned8, 0, 10};
const SObjRef CEncCompensation::VoltageRef{0x2341, 0, eObjDataTypeInteger16, -32768, 32767};
const SObjRef CEncCompensation::ResolutionRef{0x608F, 1, eObjDataTypeUnsigned32, 0, 4294967295LL};

CEncCompensation::CEncCompensation(IVX* controller, IRecorder* recorder)
  : CAlgProcVX(controller), Recorder(controller, recorder)
{
}

void CEncCompensation::ReadConfiguration()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  SavedMode = static_cast<int>(dictn->GetObjectByRef(ModeDisplayRef));
  Saved2331 = static_cast<int>(dictn->GetObjectByRef(Ref2331));
}

void CEncCompensation::Initialize()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  dictn->SetObjectByRef(VoltageRef, 0);
  dictn->SetObjectByRef(ModeRef, kVoltageMode);
  dictn->SetObjectByRef(Ref2331, 0);
}

void CEncCompensation::RestoreConfiguration()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  // The halt after a direction sets no voltage when the power stage is already off (a cancel):
  // the run's last set-point must not stay in the drive for the next voltage mode. A refusal
  // of it still lets mode and set-point source go back before the restore counts as failed.
  std::exception_ptr voltageRefused;
  try {
    dictn->SetObjectByRef(VoltageRef, 0);
  } catch (const EObjError&) {
    voltageRefused = std::current_exception();
  }
  dictn->SetObjectByRef(ModeRef, SavedMode);
  dictn->SetObjectByRef(Ref2331, Saved2331);
  if (voltageRefused)
    std::rethrow_exception(voltageRefused);
}

bool CEncCompensation::Process()
{
  const ISys& sys = GetSys();
  SetStatusText(sys.LoadText(kTextRecording));
  CEncCompRecordList list;
  if (!RunDirection(list, 1) || !RunDirection(list, -1))
    return false;

  std::vector<double> table;
  int error = 1;
  CalcTable(list, table, error);
  SetProgress(100);
  if (error != 0) {
    SetStatusText(sys.LoadText(kTextCalcFailed));
    return false;
  }
  if (const int refused = SendTable(table); refused != 0) {
    SetStatusText(sys.LoadText(refused));
    return false;
  }
  try {
    IObjDictn* dictn = Controller->GetObjDictn();
    const int64_t control = dictn->GetObjectByRef(ControlRef);
    dictn->SetObjectByRef(ControlRef, control | kControlOn);
  } catch (const EObjError&) {
    // The new table is whole in the drive; the compensation is off (switched off for the table).
    SetStatusText(sys.LoadText(kTextNotSwitchedOn));
    return false;
  }
  return true;
}

void CEncCompensation::CalcTable(const CEncCompRecordList& list, std::vector<double>& table, int& error) const
{
  Lib.Calc(list.GetSamples(), list.GetSamplePeriods(), table, error);
}

bool CEncCompensation::RunDirection(CEncCompRecordList& list, int direction)
{
  CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
  const SMotorData motor = data->GetMotor().Data;
  const double voltage = motor.Values[0];
  const double rpmPerVolt = motor.Values[4];
  const int samples = Recorder.GetSampleCount();
  bool ok = true;
  for (const double factor : kSpeedFactors) {
    const double s = voltage * factor;
    const int k = static_cast<int>(std::fabs(s));
    // Below one volt, or without the motor's speed constant, this speed has no sample period:
    // it is left out (its progress still counts), and a run left with no speed at all ends
    // without recordings, which the calculation reports.
    if (k == 0 || !(rpmPerVolt > 0.0)) {
      AddProgress(kRunsPerSpeed * kProgressPerRun);
      continue;
    }
    const double periodExact = std::ceil((120.0 / (rpmPerVolt * k)) / (samples * 0.1 * 0.001));
    const int period = periodExact > 1e6 ? 1000000 : static_cast<int>(periodExact);
    const double v = s * direction;
    for (int i = 0; i < kRunsPerSpeed && ok; ++i) {
      // After a cancel no further recording starts: it would send the next voltage set-point.
      if (!IsRunning()) {
        ok = false;
        break;
      }
      AddProgress(kProgressPerRun);
      ok = RecordRun(v, period, list);
    }
    if (!ok)
      break;
  }
  Controller->Halt();
  return ok;
}

bool CEncCompensation::RecordRun(double voltage, int period, CEncCompRecordList& list)
{
  const ISys& sys = GetSys();
  try {
    Controller->GetObjDictn()->SetObjectByRef(VoltageRef, static_cast<int64_t>(std::trunc(voltage * 100.0)));
  } catch (const EObjError&) {
    SetStatusText(sys.LoadText(kTextRecordFailed));
    return false;
  }
  CEncCompRecord record;
  if (!Recorder.Configure(period, voltage < 0) || !Recorder.Record(record)) {
    SetStatusText(sys.LoadText(kTextRecordFailed));
    return false;
  }
  const CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
  const double rpmPerVolt = data->GetMotor().Data.Values[4];
  const double expected = 2.0 * voltage * rpmPerVolt * std::numbers::pi / 60.0;
  if (record.IsSpeedWrong(expected)) {
    SetStatusText(sys.LoadText(kTextTooSlow));
    return false;
  }
  list.Add(record);
  return true;
}

int CEncCompensation::SendTable(const std::vector<double>& table)
{
  // A short table would leave the drive's old corrections in the rest, switched on with the new.
  if (table.size() != static_cast<size_t>(enccomp::kTableSize))
    return kTextSendFailed;
  IObjDictn* dictn = Controller->GetObjDictn();
  std::vector<int64_t> entries;
  int64_t control = 0;
  try {
    const auto resolution = static_cast<int32_t>(dictn->GetObjectByRef(ResolutionRef) & 0xFFFFFFFF);
    for (const double angle : table) {
      const double entry = std::trunc(angle / (2.0 * std::numbers::pi) * resolution);
      // A correction the 16-bit entry cannot hold would arrive as another one: none is written.
      if (!(entry >= enccomp::kTableMin && entry <= enccomp::kTableMax))
        return kTextSendFailed;
      entries.push_back(static_cast<int64_t>(entry));
    }
    control = dictn->GetObjectByRef(ControlRef);
  } catch (const EObjError&) {
    return kTextSendFailed;  // nothing written: the drive's table is as it was
  }
  // Over an active table the compensation goes off first, as for an imported table: while the
  // entries are written, and after a refused one, the drive would correct with old and new ones.
  const bool wasOn = (control & kControlOn) != 0;
  if (wasOn) {
    try {
      dictn->SetObjectByRef(ControlRef, control & ~int64_t{kControlOn});
    } catch (const EObjError&) {
      return kTextSwitchOffRefused;
    }
  }
  try {
    for (size_t i = 0; i < entries.size(); ++i)
      dictn->SetObject(kTableIndex, static_cast<int>(i) + 1, 2, entries[i]);
  } catch (const EObjError&) {
    // A half-written table is worse than none.
    ClearTable();
    return wasOn ? kTextSendFailedNowOff : kTextSendFailed;
  }
  return 0;
}

bool CEncCompensation::SetControlBit(bool on)
{
  try {
    IObjDictn* dictn = Controller->GetObjDictn();
    const int64_t control = dictn->GetObjectByRef(ControlRef);
    dictn->SetObjectByRef(ControlRef, on ? (control | kControlOn) : (control & ~int64_t{kControlOn}));
    return true;
  } catch (...) {
    return false;
  }
}

bool CEncCompensation::EnableCompensation() { return SetControlBit(true); }
bool CEncCompensation::DisableCompensation() { return SetControlBit(false); }

bool CEncCompensation::ReadTable(std::vector<int>& table)
{
  table.clear();
  IObjDictn* dictn = Controller->GetObjDictn();
  try {
    // The entries are 16-bit: the value comes back sign-extended from its two bytes.
    for (int sub = 1; sub <= GetTableSize(); ++sub)
      table.push_back(static_cast<int16_t>(dictn->GetObject(kTableIndex, sub) & 0xFFFF));
  } catch (const EObjError& e) {
    dictn->ShowError(e);
    return false;
  }
  return true;
}

bool CEncCompensation::WriteTable(const std::vector<int>& table)
{
  if (static_cast<int>(table.size()) != GetTableSize() || enccomp::FindValueOutOfRange(table) >= 0)
    return false;
  IObjDictn* dictn = Controller->GetObjDictn();
  try {
    // Over an active table the compensation goes off first: while the entries are written, and
    // after a write the drive refuses half-way, the drive would correct with old and new ones.
    const int64_t control = dictn->GetObjectByRef(ControlRef);
    if ((control & kControlOn) != 0)
      dictn->SetObjectByRef(ControlRef, control & ~int64_t{kControlOn});
  } catch (const EObjError& e) {
    dictn->ShowError(e);
    return false;
  }
  try {
    for (int i = 0; i < GetTableSize(); ++i)
      dictn->SetObject(kTableIndex, i + 1, 2, static_cast<int64_t>(table[static_cast<size_t>(i)]));
  } catch (const EObjError& e) {
    dictn->ShowError(e);
    // As after a run's refused entry: no table at all rather than a mixed one.
    ClearTable();
    return false;
  }
  return true;
}

bool CEncCompensation::ClearTable()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  try {
    for (int sub = 1; sub <= GetTableSize(); ++sub)
      dictn->SetObject(kTableIndex, sub, 2, 0);
  } catch (const EObjError& e) {
    dictn->ShowError(e);
    return false;
  }
  return true;
}

bool CEncCompensation::HasActiveTable()
{
  int64_t control = 0;
  try {
    control = Controller->GetObjDictn()->GetObjectByRef(ControlRef);
  } catch (...) {
    return false;
  }
  if (static_cast<int16_t>(control & 0xFFFF) >= 0)
    return false;
  std::vector<int> table;
  if (!ReadTable(table))
    return false;
  for (int v : table)
    if (v != 0)
      return true;
  return false;
}
