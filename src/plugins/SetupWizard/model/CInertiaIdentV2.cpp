/*
 * Identifies the load inertia from a series of run-up trials on the drive. Process is the core:
 * SysIdent proposes a signal, RunTrial records while DriveRunUp lets the drive execute it, and
 * SysIdent evaluates the recording, whose estimate shapes the next signal. ReadConfiguration has
 * to come before Initialize and RestoreConfiguration, because both draw on the values it puts into
 * Saved. IsRunning is asked throughout, so a cancelled run ends at the next poll and its
 * evaluation is not counted. The statusword subscription works beside this flow and tells the
 * running trial through RangeLeft that the movement range was left.
 */
#include "CInertiaIdentV2.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "IObjUpdater.h"
#include "ISys.h"
#include "IVX.h"

namespace {

// Besides giving the value range of the signed objects, these two serve in Process as the software
// limits that leave the position unrestricted.
constexpr int32_t kI32Min = INT32_MIN;
constexpr int32_t kI32Max = INT32_MAX;

// Run-up function.
constexpr SObjRef kRunUpSpeed{0x2381, 1, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kRunUpDemand{0x2381, 3, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kRunUpReset{0x2381, 4, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kRunUpStart{0x2381, 5, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kRunUpTime{0x2381, 7, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kRunUpIterations{0x2381, 8, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kDriveReady{0x2324, 1, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kStatusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kErrorField{0x1003, 1, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kTargetVoltage{0x2341, 0, eObjDataTypeInteger16, -32768, 32767};
constexpr SObjRef kPositionActual{0x6064, 0, eObjDataTypeInteger32, kI32Min, kI32Max};
constexpr SObjRef kEncoderIncrements{0x608F, 1, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kVelocityFilter{0x2345, 1, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kCommutation{0x2340, 1, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kDisplayFilter{0x2502, 1, eObjDataTypeUnsigned16, 0, 65535};

// What a run changes and puts back.
constexpr SObjRef kModes{0x6060, 0, eObjDataTypeInteger8, -128, 127};
constexpr SObjRef kSetpointSource{0x2331, 2, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef k238F{0x238F, 1, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kWarnings1{0x2321, 1, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kWarnings2{0x2321, 2, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kFlags{0x233F, 0, eObjDataTypeUnsigned32, 0, UINT32_MAX};
constexpr SObjRef kDoubleSpeed{0x2344, 5, eObjDataTypeUnsigned32, 1, 8388607};
constexpr SObjRef kTorqueLimitPos{0x60E0, 0, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kTorqueLimitNeg{0x60E1, 0, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kSoftLimitMin{0x607D, 1, eObjDataTypeInteger32, kI32Min, kI32Max};
constexpr SObjRef kSoftLimitMax{0x607D, 2, eObjDataTypeInteger32, kI32Min, kI32Max};
constexpr SObjRef kVoltageSupervision{0x2325, 5, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kCalibration{0x233A, 1, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kCommunication{0x2400, 4, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kInputConfig{0x2310, 3, eObjDataTypeUnsigned8, 0, 255};
constexpr SObjRef kObserver{0x234B, 1, eObjDataTypeUnsigned8, 0, 255};

// Slots of the saved values.
enum eSaved : int
{
  sModes,
  sSetpointSource,
  s238F,
  sDisplayFilter,
  sWarnings1,
  sWarnings2,
  sFlags,
  sDoubleSpeed,
  sTorqueLimitPos,
  sTorqueLimitNeg,
  sSoftLimitMin,
  sSoftLimitMax,
  sVoltageSupervision,
  sCalibration,
  sCommunication,
  sInputConfig,
  sObserver,
};
// Indexed by eSaved, so the entries must stand in exactly the order of the enum; a slot added to
// one belongs at the same place in the other. RestoreConfiguration writes in this order.
constexpr const SObjRef* kSavedRefs[17] = {
    &kModes,          &kSetpointSource, &k238F,         &kDisplayFilter,        &kWarnings1,     &kWarnings2,
    &kFlags,          &kDoubleSpeed,    &kTorqueLimitPos, &kTorqueLimitNeg,     &kSoftLimitMin,  &kSoftLimitMax,
    &kVoltageSupervision, &kCalibration, &kCommunication, &kInputConfig,        &kObserver,
};
// The read order differs from the slot order in two places.
constexpr eSaved kReadOrder[16] = {sModes,         sSetpointSource, sDisplayFilter,  sWarnings1,
                                   sWarnings2,     s238F,           sFlags,          sDoubleSpeed,
                                   sTorqueLimitPos, sTorqueLimitNeg, sSoftLimitMin,  sSoftLimitMax,
                                   sVoltageSupervision, sCalibration, sCommunication, sInputConfig};

constexpr int kModeVoltage = 9;
constexpr int kModeRunUp = 12;
// Pause between two reads in both wait loops. It also sets how quickly a cancellation or a fault
// is noticed, and makes the 200 ms wait for readiness about eight reads.
constexpr int kPollMs = 25;

constexpr int kTextIdentifying = 5056;
constexpr int kTextOutsideRange = 5036;
constexpr int kTextRecordingFailed = 5020;
constexpr int kTextRangeLeft = 5027;
constexpr int kTextOverVoltage = 5028;
constexpr int kTextCurrentResolution = 5029;
constexpr int kTextUnexpectedFault = 5030;
constexpr int kTextUnknownFault = 5031;
constexpr int kTextModeNotTaken = 18400;

constexpr int kMaxEvaluations = 10;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A double truncated toward zero into a 64-bit object value; NaN gives 0, the ends clamp.
int64_t Trunc64(double value)
{
  // Converting NaN or a double outside the 64-bit range to an integer is undefined in C++, so
  // these cases are sorted out before the cast. The bound 9.2e18 lies just below INT64_MAX (about
  // 9.223e18), which keeps the cast clear of the rounding at the edge. Ordinary values just lose
  // their fraction: -3.7 gives -3.
  if (std::isnan(value))
    return 0;
  value = std::trunc(value);
  if (value >= 9.2e18)
    return INT64_MAX;
  if (value <= -9.2e18)
    return INT64_MIN;
  return static_cast<int64_t>(value);
}

}  // namespace

CInertiaIdentV2::CInertiaIdentV2(IVX* controller, IRecorder* recorder)
  : CAlgProcVX(controller), Recorder(controller, recorder)
{
  // The subscription is made once and stays disabled between trials; DriveRunUp enables it for the
  // length of a trial. A null element is tolerated: the trials still run, but RangeLeft is then
  // never set.
  StatuswordWatch = Controller->SubscribeObjects(&CInertiaIdentV2::OnStatusword, this, {kStatusword});
  if (StatuswordWatch)
    StatuswordWatch->SetEnabled(false);
}

CInertiaIdentV2::~CInertiaIdentV2()
{
  // Nothing may leave a destructor, hence the catch-all. Cancel comes first, so that a run is told
  // to end before its watch goes; the watch must go because it carries this object as its callback
  // context.
  try {
    Cancel();
    if (StatuswordWatch)
      Controller->Unsubscribe(StatuswordWatch);
    if (IDevice* device = Controller->GetDevice())
      device->LockModified(false);
  } catch (...) {
  }
}

int64_t CInertiaIdentV2::Read(const SObjRef& ref) { return Controller->GetObjDictn()->GetObjectByRef(ref); }

void CInertiaIdentV2::Write(const SObjRef& ref, int64_t value) { Controller->GetObjDictn()->SetObjectByRef(ref, value); }

bool CInertiaIdentV2::HasObserverObject() { return Controller->GetObjDictn()->ObjectExistsByRef(kObserver); }

void CInertiaIdentV2::OnStatusword(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CInertiaIdentV2*>(context);
  // RangeLeft latches: once bit 14 (0x4000) was seen, later statuswords are ignored, so a brief
  // excursion still counts after the bit has dropped. A value of 0x4237 sets it, 0x0237 does not.
  // Only the next DriveRunUp clears it.
  if (self->WatchArmed && entry && entry->Index == 0x6041 && !self->RangeLeft)
    self->RangeLeft = (entry->Value & 0x4000) != 0;
}

SIdentSettings CInertiaIdentV2::CalcDefaultSettings(int movementRange)
{
  const CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
  // The leading :: selects the free function; without it the name would find this member, which
  // takes one argument.
  return ::CalcDefaultSettings(data->GetMotor(), data->GetGear(), movementRange);
}

void CInertiaIdentV2::CalcTorqueDemandLimits(double& min, double& max, double gearRatioNumerator)
{
  ::CalcTorqueDemandLimits(Controller->GetDeviceSettings()->GetDriveData()->GetMotor(), min, max, gearRatioNumerator);
}

// The position is read before Execute, while the motor has not yet been moved by the run, because
// the corridor is laid around it. If that read fails, no run is started and the error becomes the
// status text. loadInertia is written only on success.
bool CInertiaIdentV2::Identify(double& loadInertia, int movementRange)
{
  try {
    StartPosition = static_cast<int32_t>(Read(kPositionActual));
    Settings = CalcDefaultSettings(movementRange);
    if (Execute()) {
      loadInertia = Result;
      return true;
    }
  } catch (const std::exception& e) {
    SetStatusText(e.what());
  } catch (...) {
  }
  return false;
}

bool CInertiaIdentV2::Identify(double& loadInertia, const SIdentSettings& settings)
{
  Settings = settings;
  try {
    StartPosition = static_cast<int32_t>(Read(kPositionActual));
  } catch (...) {
    // Unlike the overload with a movement range, a failed position read does not end the call
    // here: the run goes on with 0 as its start position.
    StartPosition = 0;
  }
  try {
    if (Execute()) {
      loadInertia = Result;
      return true;
    }
  } catch (const std::exception& e) {
    SetStatusText(e.what());
  } catch (...) {
  }
  return false;
}

bool CInertiaIdentV2::GetResult(double& loadInertia) const
{
  // The value is handed out even when the return value is false; it is then whatever Result last
  // held, so callers have to check the return value first.
  loadInertia = Result;
  return ResultValid;
}

std::string CInertiaIdentV2::GetResultHint() const
{
  // The hint comes from the last evaluation alone. Process empties the list before its first
  // trial, so a run that failed in that trial gives an empty hint.
  if (Measurements.empty())
    return {};
  return ::GetResultHint(Measurements.back().estData);
}

void CInertiaIdentV2::OnBeforeFinish() { Controller->Halt(); }

void CInertiaIdentV2::ReadConfiguration()
{
  // The observer object is left out of kReadOrder because not every drive has it; it is read
  // separately once its existence is confirmed. The same test guards its writes in Initialize and
  // RestoreConfiguration.
  for (eSaved slot : kReadOrder)
    Saved[slot] = static_cast<int32_t>(Read(*kSavedRefs[slot]));
  if (HasObserverObject())
    Saved[sObserver] = static_cast<int32_t>(Read(kObserver));
  SetProgress(1);
}

void CInertiaIdentV2::Initialize()
{
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(true);
  Write(kDisplayFilter, Settings.displayFilterTime);
  // The voltage set-point is zeroed before the mode changes, so that the voltage mode does not
  // start with a voltage left over from earlier use.
  Write(kTargetVoltage, 0);
  // The power stage comes on only in the voltage mode at 0 V: in the mode the drive kept, the
  // motor would follow that mode's set-point.
  if (!Controller->ActivateOperatingMode(kModeVoltage))
    throw std::runtime_error(GetSys().LoadText(kTextModeNotTaken));
  Write(kSetpointSource, 10);
  Write(k238F, 2);
  Write(kRunUpDemand, 0);
  Write(kInputConfig, 3);
  if (HasObserverObject())
    Write(kObserver, 0);
  // The extra bits are added to the saved words instead of replacing them, so settings already
  // made stay in force during the run: a saved 0x0001 becomes 0x2005 here.
  Write(kWarnings1, static_cast<uint32_t>(Saved[sWarnings1]) | 0x2004u);
  Write(kWarnings2, static_cast<uint32_t>(Saved[sWarnings2]) | 0x2000u);
  Write(kFlags, static_cast<uint32_t>(Saved[sFlags]) | 2u);
  Write(kCalibration, 768);
  Write(kTorqueLimitPos, 3000);
  Write(kTorqueLimitNeg, 3000);
  Write(kVoltageSupervision, 2000);
  SetProgress(5);
}

void CInertiaIdentV2::RestoreConfiguration()
{
  // Covers slots 0 to 15; the last slot, sObserver, follows only if the drive has the object. The
  // lock taken in Initialize is released after all values have been written back.
  for (int slot = 0; slot < 16; ++slot)
    Write(*kSavedRefs[slot], static_cast<int64_t>(Saved[slot]));
  if (HasObserverObject())
    Write(kObserver, static_cast<int64_t>(Saved[sObserver]));
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(false);
}

bool CInertiaIdentV2::Process()
{
  const ISys& sys = GetSys();
  SetStatusText(sys.LoadText(kTextIdentifying));

  // The corridor: the drive's software position limits around the start position.
  if (Settings.posCorridor > 0) {
    const auto increments = static_cast<int32_t>(Read(kEncoderIncrements));
    const double positionFactor = Controller->GetCANopen()->GetFactorGroup()->GetPositionFactor();
    const auto actual = static_cast<int32_t>(Read(kPositionActual));
    const SCorridorLimits limits =
        CalcCorridorLimits(Settings.posCorridor, increments, positionFactor, StartPosition, actual);
    // Returning here, before either limit is written and before the first trial, means the motor
    // is not started from a place outside the permitted range.
    if (limits.outside) {
      SetStatusText(sys.LoadText(kTextOutsideRange));
      return false;
    }
    // The upper limit is opened fully first, so the lower one never stands above it in between.
    // With old limits of -1000 to 1000 and new ones of 5000 to 7000, writing 5000 first would put
    // the minimum above the old maximum.
    Write(kSoftLimitMax, kI32Max);
    Write(kSoftLimitMin, limits.min);
    Write(kSoftLimitMax, limits.max);
  } else {
    Write(kSoftLimitMin, kI32Min);
    Write(kSoftLimitMax, kI32Max);
  }

  const SMotor motor = Controller->GetDeviceSettings()->GetDriveData()->GetMotor();
  const auto velocityFilter = static_cast<int32_t>(Read(kVelocityFilter));
  const auto commutation = static_cast<int32_t>(Read(kCommutation));
  const SSysData sysData = MakeSysData(motor, velocityFilter, commutation, Settings, Recorder.GetSampleCount());

  // Cleared before the first trial, so a cancelled or failed series cannot pass off the result of
  // an earlier run as its own.
  ResultValid = false;
  SIdentSignalData signal = MakeInitialSignalData(Settings);
  SEstData est;
  SClassData cls;
  Measurements.clear();
  // Shares the remaining progress among ten trials. From the 5 that Initialize sets, the step is
  // 95 / 10 = 9 in integer division, so ten trials end at 95.
  const int step = (100 - GetProgress()) / 10;

  // signal, est and cls live outside the loop on purpose: each pass builds on what the one before
  // left in them. The loop goes on while the evaluation reports progress 1, and the loop counter
  // bounds it if the estimate does not settle.
  do {
    SysIdent.NextStep(signal, sysData);
    const SRunUpDemand demand = MakeRunUpDemand(signal, sysData);
    const STrialParams params{demand.demand, demand.nLimit, demand.tLimit, demand.nIteration, demand.measFactor};
    Write(kDisplayFilter, demand.displayFilterTime);

    SIdentRecording recording;
    // One unit of measFactor is 0.1 ms, and the evaluation gets seconds: a factor of 5 gives
    // 0.0005 s between samples.
    recording.sampleTime = params.measFactor * 0.1 * 0.001;
    const int code = RunTrial(recording, params);
    if (!IsRunning())
      return false;  // cancelled: the frame reports it, and no evaluation of this run counts
    if (code != eTrialOk) {
      ReportTrialError(code);
      return false;
    }
    // The speed limit is read back, so the evaluation uses the value the drive holds rather than
    // the one requested. It is converted from revolutions per minute to radians per second: 3000
    // becomes about 314.16.
    signal.nLimitFW = static_cast<double>(Read(kRunUpSpeed)) * kTwoPi / 60.0;
    SysIdent.Identify(recording.current, recording.speed, recording.demand, recording.position, sysData, signal, est,
                      cls);
    Measurements.push_back({LoadInertiaOf(est, sysData), signal, sysData, est, cls, recording});
    signal.estKJ = est.kj;
    AddProgress(step);
  } while (est.progress == 1 && cls.loopCounter < kMaxEvaluations);

  // Returns 0 for a usable estimate, otherwise the number of the text to show. The measurements
  // are kept either way, so GetResultHint can still refer to the last one.
  const int failure = ClassifyEvaluation(est);
  if (failure != 0) {
    SetStatusText(sys.LoadText(failure));
    return false;
  }
  Result = Measurements.back().loadInertia;
  ResultValid = true;
  return true;
}

int CInertiaIdentV2::RunTrial(SIdentRecording& recording, const STrialParams& params)
{
  // The recorder is started before the drive is touched, so that the beginning of the run-up is
  // not missed. It is told whether the demand is positive. Stop is called even after a failed
  // start.
  if (!Recorder.Start(params.measFactor, params.demand > 0)) {
    Recorder.Stop();
    return eTrialRecorderStart;
  }
  int code = eTrialRecorderRead;
  try {
    Notify(eNotifyProcChanged);
    code = DriveRunUp(params);
    if (code == eTrialOk && !Recorder.Read(recording, StartPosition, [this] { return IsRunning(); }))
      code = IsRunning() ? eTrialRecorderRead : eTrialCancelled;
  } catch (...) {
    // A second exception from Stop is swallowed, so the one that ended the trial reaches the
    // caller with its own text.
    try {
      Recorder.Stop();
    } catch (...) {
    }
    throw;
  }
  Recorder.Stop();
  return code;
}

int CInertiaIdentV2::DriveRunUp(const STrialParams& p)
{
  const ISys& sys = GetSys();
  const double velocityFactor = Controller->GetCANopen()->GetFactorGroup()->GetVelocityFactor();
  // Twice the speed limit of the trial, in the drive's velocity units: a limit of 3000 with a
  // factor of 1 gives 6000.
  Write(kDoubleSpeed, Trunc64(velocityFactor * 2.0 * p.nLimit));

  RangeLeft = false;
  // The watch ends with the trial on every path.
  struct SWatch {
    IUpdateElement* Element;
    // A reference to the member, so the destructor disarms the object itself, also when a read or
    // write below throws. Disarming the flag makes OnStatusword ignore an event that still
    // arrives.
    bool& Armed;
    ~SWatch()
    {
      Armed = false;
      if (Element)
        Element->SetEnabled(false);
    }
  } watch{StatuswordWatch, WatchArmed};
  WatchArmed = Settings.posCorridor > 0;
  if (WatchArmed && watch.Element)
    watch.Element->SetEnabled(true);

  WaitDriveReady(200);
  // A run-up started in another mode would drive the motor by that mode's set-points.
  if (!Controller->ActivateOperatingMode(kModeRunUp))
    return eTrialModeRefused;
  Write(kRunUpSpeed, p.nLimit);
  Write(kRunUpDemand, static_cast<int64_t>(p.demand));
  Write(kRunUpTime, p.tLimit);
  Write(kRunUpIterations, p.nIteration);
  // Reset and start are each written as a change of value, so the drive sees an edge whatever the
  // objects held before. The start comes last, when speed, demand, time and iterations are already
  // in place.
  Write(kRunUpReset, 1);
  Write(kRunUpReset, 0);
  Write(kRunUpStart, 0);
  Write(kRunUpStart, 1);

  // Milliseconds of the steady clock, in floating point: no counter that wraps.
  const double deadline =
      sys.GetTimeMs() + std::trunc(2.0 * p.measFactor * 100.0 * Recorder.GetSampleCount());
  IDeviceControl* control = Controller->GetCANopen()->GetDeviceControl();
  bool fault = false;
  for (;;) {
    // The start object is read before the statusword is refreshed. If a fault ended the run-up,
    // the object reads below 1 and the later statusword still shows the fault, so it is not
    // mistaken for a normal end.
    const int64_t running = Read(kRunUpStart);
    control->RefreshStatusword();
    fault = control->IsFault();
    sys.Delay(kPollMs, false);
    if (running < 1)
      break;
    if (!IsRunning() || fault)
      break;
    // Passing the deadline is not a trial error of its own: the loop ends, the drive goes back to
    // the voltage mode, and whether the trial counts depends on RangeLeft and on reading the
    // recording.
    if (sys.GetTimeMs() >= deadline) {
      fault = false;
      break;
    }
  }
  // A drive left in the run-up mode may go on with it: no further trial then.
  const bool back = Controller->ActivateOperatingMode(kModeVoltage);

  // The order of these checks decides which cause is reported. Cancellation outranks the others,
  // since it can bring about a refused mode or a fault itself; a fault in turn outranks a left
  // range.
  if (!IsRunning())
    return eTrialCancelled;
  if (!back)
    return eTrialModeRefused;
  if (fault) {
    control->FaultReset();
    return eTrialFault;
  }
  return RangeLeft ? eTrialRangeLeft : eTrialOk;
}

void CInertiaIdentV2::WaitDriveReady(unsigned timeoutMs)
{
  const ISys& sys = GetSys();
  const double start = sys.GetTimeMs();
  for (;;) {
    // Only bit 0 counts. The wait gives no result: after a timeout the trial simply goes on. The
    // pause comes before the test, so even a drive that is ready at once costs one poll interval.
    const int64_t value = Read(kDriveReady);
    sys.Delay(kPollMs, false);
    if ((value & 1) != 0 || !IsRunning() || sys.GetTimeMs() >= start + timeoutMs)
      return;
  }
}

std::string CInertiaIdentV2::FormatHex(unsigned value, int width)
{
  char text[32];
  // The width is clamped to 0 to 16, because printf takes a negative one as left alignment and a
  // large one would outgrow the buffer. 0x4210 with width 8 gives 00004210.
  std::snprintf(text, sizeof text, "%0*X", width < 0 ? 0 : width > 16 ? 16 : width, value);
  return text;
}

void CInertiaIdentV2::ReportTrialError(int code)
{
  const ISys& sys = GetSys();
  switch (code) {
    case eTrialRangeLeft:
      SetStatusText(sys.LoadText(kTextRangeLeft));
      break;
    case eTrialFault: {
      // The upper 16 bits select the text and the lower half plays no part: 0x00040010 >> 16 is 4
      // and reports over-voltage. Zero means the drive named no error; other values are shown in
      // full as eight hex digits.
      const auto value = static_cast<uint32_t>(Read(kErrorField));
      if (value == 0)
        SetStatusText(sys.LoadText(kTextUnknownFault));
      else if ((value >> 16) == 4)
        SetStatusText(sys.LoadText(kTextOverVoltage));
      else if ((value >> 16) == 0x2000)
        SetStatusText(sys.LoadText(kTextCurrentResolution));
      else
        SetStatusText(sys.LoadText(kTextUnexpectedFault) + " (Code 0x" + FormatHex(value, 8) + ")");
      break;
    }
    case eTrialModeRefused:
      SetStatusText(sys.LoadText(kTextModeNotTaken));
      break;
    default:
      // Takes both recorder codes, a failed start and a failed read. A cancelled trial does not
      // get here, because Process returns before reporting when the run is no longer running.
      SetStatusText(sys.LoadText(kTextRecordingFailed));
      break;
  }
}
