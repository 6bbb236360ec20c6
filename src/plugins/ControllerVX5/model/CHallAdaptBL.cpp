#include "CHallAdaptBL.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "EObjError.h"
#include "ISys.h"
#include "IVX.h"

namespace halladapt {

const SObjRef ModeRef{0x6060, 0, eObjDataTypeInteger8, -6, 10};
const SObjRef ModeDisplayRef{0x6061, 0, eObjDataTypeInteger8, -128, 127};
const SObjRef OffsetAdjustRef{0x2318, 2, eObjDataTypeUnsigned8, 0, 255};
const SObjRef AmplitudeAdjustRef{0x2318, 3, eObjDataTypeUnsigned32, 0, 4294967295LL};
const SObjRef VoltageLimitRef{0x2325, 4, eObjDataTypeUnsigned16, 0, 65535};
const SObjRef DcLinkRef{0x2325, 7, eObjDataTypeUnsigned16, 0, 65535};
const SObjRef TestFactor1Ref{0x2329, 1, eObjDataTypeUnsigned16, 0, 65535};
const SObjRef PhaseOffsetRef{0x2329, 8, eObjDataTypeInteger16, -32768, 32767};
const SObjRef TestFactor2Ref{0x232A, 1, eObjDataTypeUnsigned32, 0, 4294967295LL};
const SObjRef Ref2331{0x2331, 1, eObjDataTypeUnsigned8, 0, 10};
const SObjRef Ref2331Sub3{0x2331, 3, eObjDataTypeUnsigned8, 0, 10};
const SObjRef DutyRef[3] = {{0x2340, 6, eObjDataTypeUnsigned16, 0, 65535},
                            {0x2340, 7, eObjDataTypeUnsigned16, 0, 65535},
                            {0x2340, 8, eObjDataTypeUnsigned16, 0, 65535}};
const SObjRef PhaseOutputRef{0x2340, 1, eObjDataTypeUnsigned8, 0, 255};
const SObjRef VoltageRef{0x2341, 0, eObjDataTypeInteger16, -32768, 32767};
const SObjRef SpeedRef{0x2360, 5, eObjDataTypeInteger16, -32768, 32767};
const SObjRef SensedAngleRef{0x2360, 8, eObjDataTypeInteger16, -32768, 32767};
const SObjRef DirectOutputRef{0x250F, 0, eObjDataTypeUnsigned8, 0, 255};
const SObjRef VelocityActualRef{0x606C, 0, eObjDataTypeInteger32, -2147483647LL - 1, 2147483647LL};
const SObjRef ProfileVelocityRef{0x6081, 0, eObjDataTypeUnsigned32, 1, 4294967295LL};
const SObjRef ProfileAccelerationRef{0x6083, 0, eObjDataTypeUnsigned32, 1, 32767};
const SObjRef ProfileDecelerationRef{0x6084, 0, eObjDataTypeUnsigned32, 1, 32767};

void LimitVoltage(IObjDictn* dictn, int64_t savedLimit)
{
  const auto limit = static_cast<int64_t>(std::trunc(static_cast<double>(dictn->GetObjectByRef(DcLinkRef)) * 1.15));
  if (savedLimit > limit)
    dictn->SetObjectByRef(VoltageLimitRef, limit);
}

}  // namespace halladapt

using namespace halladapt;

namespace {
constexpr int kTextNotStarting = 1577;
constexpr int kTextAmplitude = 2003;
constexpr int kTextOffset = 2004;
constexpr int kTextPhase = 2033;
constexpr int kTextRestoreFailed = 1572;
constexpr int kTextPowerOnFailed = 5501;
constexpr int kTextPowerStageNotOff = 15006;
constexpr int kTextPhaseDeviation = 16801;
constexpr int kTextPhaseOutputLocked = 16802;
constexpr int kTextNoDcLink = 16803;
constexpr int kVoltageMode = -1;
constexpr int kDutyZero = 0x8000;
constexpr int kMaxDeviation = 5464;  // about 30 degrees of 65536
constexpr double kSqrt3Half = 0.866025403784439;
const SObjRef kAdaptationResults{0x2501, 0, eObjDataTypeUnsigned8, 0, 255};
}  // namespace

void ReloadAdaptationObjects(IVX* controller)
{
  SObjEntry* entry = controller->GetObject(kAdaptationResults);
  if (!entry)
    return;
  IObjDictn* dictn = controller->GetObjDictn();
  for (SObjEntry* sub : entry->SubEntries)
    dictn->UploadObject(sub, true);
}

const CHallAdaptBL::SSector CHallAdaptBL::Sectors[6] = {
  {0, 1, -1, 0.0},
  {1, 0, -1, 10922.6666666667},
  {1, -1, 0, 21845.3333333333},
  {0, -1, 1, 32768.0},
  {-1, 0, 1, 43690.6666666667},
  {-1, 1, 0, 54613.3333333333},
};

int CHallAdaptBL::SectorDeviation(int sensed, double expected)
{
  auto d = static_cast<int64_t>(std::trunc(sensed - expected + 16384.0));
  d -= (d / 65536) * 65536;
  if (d < -32768)
    d += 65536;
  if (d > 32768)
    d -= 65536;
  return static_cast<int>(d);
}

void CHallAdaptBL::ReadConfiguration()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  OffsetAdjusting = false;
  SavedMode = static_cast<int>(dictn->GetObjectByRef(ModeDisplayRef));
  SavedAmplitude = dictn->GetObjectByRef(AmplitudeAdjustRef);
  Saved2331 = dictn->GetObjectByRef(Ref2331);
  SavedLimit = dictn->GetObjectByRef(VoltageLimitRef);
}

void CHallAdaptBL::Initialize()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  dictn->SetObjectByRef(VoltageRef, 0);
  dictn->SetObjectByRef(ModeRef, kVoltageMode);
  dictn->SetObjectByRef(Ref2331, 0);
  LimitVoltage(dictn, SavedLimit);
}

void CHallAdaptBL::RestoreConfiguration()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (OffsetAdjusting) {
    dictn->SetObjectByRef(OffsetAdjustRef, 0);
    OffsetAdjusting = false;
  }
  dictn->SetObjectByRef(ModeRef, SavedMode);
  dictn->SetObjectByRef(AmplitudeAdjustRef, SavedAmplitude);
  dictn->SetObjectByRef(Ref2331, Saved2331);
  dictn->SetObjectByRef(VoltageLimitRef, SavedLimit);
}

void CHallAdaptBL::OnAfterFinish()
{
  Controller->GetObjDictn()->SetObjectByRef(VoltageRef, 0);
}

bool CHallAdaptBL::Process()
{
  const ISys& sys = GetSys();
  IObjDictn* dictn = Controller->GetObjDictn();
  try {
    dictn->SetObjectByRef(PhaseOffsetRef, 0);
    if (!StartMotor(500))
      return false;
    SetStatusText(sys.LoadText(kTextOffset));
    OffsetAdjusting = true;
    dictn->SetObjectByRef(OffsetAdjustRef, 1);
    Wait();
    dictn->SetObjectByRef(OffsetAdjustRef, 0);
    OffsetAdjusting = false;
    if (IsRunning() && !StartMotor(2000))
      return false;
    SetStatusText(sys.LoadText(kTextAmplitude));
    dictn->SetObjectByRef(AmplitudeAdjustRef, 1500);
    Wait();
    if (!IsRunning())
      return false;
    SetStatusText(sys.LoadText(kTextPhase));
    const bool ok = AdjustPhaseAngle();
    AddProgress(100);
    if (!ok)
      return false;
    ReloadAdaptationObjects(Controller);
    return true;
  } catch (const EObjError& e) {
    // The refusal is the run's end, not the step it interrupted.
    SetStatusText(e.what());
    return false;
  }
}

void CHallAdaptBL::Wait()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  for (int i = 0; i < 10 && IsRunning(); ++i) {
    GetSys().Delay(1000, false);
    AddProgress(4);
    (void)dictn->GetObjectByRef(VelocityActualRef);
  }
}

bool CHallAdaptBL::StartMotor(int threshold)
{
  IObjDictn* dictn = Controller->GetObjDictn();
  const double m = Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[5];
  const double k = 1000.0 / (2.0 * m * 3.1416 / 60.0) / 1.3;
  const auto current = static_cast<int>(dictn->GetObjectByRef(VoltageRef));
  const double targetExact = std::trunc(threshold / k * 100.0);
  // A motor without voltage constant has no target: the ramp then only steps down.
  const int target = std::isfinite(targetExact) && std::fabs(targetExact) < 1e6 ? static_cast<int>(targetExact) : 0;
  const int diff = target - current;
  int step = 0;
  if (diff >= 10)
    step = diff > 59 ? diff / 10 : 5;
  else
    step = diff < -59 ? diff / 10 : -5;
  int value = current + step;
  for (int i = 0; i < 20; ++i) {
    dictn->SetObjectByRef(VoltageRef, value);
    GetSys().Delay(100, false);
    int64_t speed = 0;
    try {
      speed = dictn->GetObjectByRef(SpeedRef);
    } catch (const EObjError&) {
      speed = 0;
    }
    if (std::llabs(speed) > std::abs(threshold))
      return true;
    value += step;
  }
  Controller->DisablePowerStage();
  SetStatusText(GetSys().LoadText(kTextNotStarting));
  return false;
}

int CHallAdaptBL::ApplyPhaseVoltages(double x, double y, double z)
{
  IObjDictn* dictn = Controller->GetObjDictn();
  const double dcLink = static_cast<double>(dictn->GetObjectByRef(DcLinkRef)) / 100.0;
  if (!(dcLink > 0.0))
    throw std::runtime_error(GetSys().LoadText(kTextNoDcLink));
  const double volts[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    dictn->SetObjectByRef(DutyRef[i], static_cast<int64_t>(std::trunc(volts[i] / dcLink * 32768.0 + 32768.0)));
  GetSys().Delay(500, false);
  return static_cast<int16_t>(dictn->GetObjectByRef(SensedAngleRef) & 0xFFFF);
}

bool CHallAdaptBL::AdjustPhaseAngle()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  const double c = (static_cast<double>(dictn->GetObjectByRef(TestFactor2Ref)) / 1000.0) *
                   (static_cast<double>(dictn->GetObjectByRef(TestFactor1Ref)) / 1000.0);
  // The phase outputs are taken only with the power stage off: under it the motor of the
  // amplitude step still turns.
  if (!Controller->DisablePowerStage()) {
    SetStatusText(GetSys().LoadText(kTextPowerStageNotOff));
    return false;
  }
  dictn->SetObjectByRef(PhaseOffsetRef, 0);
  bool ok = false;
  // Why the step failed, for the run's last text: not the progress line of the step.
  std::string why;
  try {
    dictn->SetObjectByRef(DirectOutputRef, 1);
    // The access word is the drive's unlock value; the controller writes it unlogged.
    if (!Controller->SetIdentityAssignment(true))
      throw std::runtime_error(GetSys().LoadText(kTextPhaseOutputLocked));
    for (const SObjRef& duty : DutyRef)
      dictn->SetObjectByRef(duty, kDutyZero);
    if (!Controller->EnablePowerStage()) {
      why = GetSys().LoadText(kTextPowerOnFailed);
    } else {
      int sum = 0;
      ok = true;
      for (const SSector& s : Sectors) {
        // A cancelled run switched the power stage off: what is sensed now means nothing.
        if (!IsRunning()) {
          ok = false;
          break;
        }
        const int sensed = ApplyPhaseVoltages(kSqrt3Half * s.U * c, kSqrt3Half * s.V * c, kSqrt3Half * s.W * c);
        const int d = SectorDeviation(sensed, s.Angle);
        if (std::abs(d) > kMaxDeviation) {
          why = GetSys().LoadText(kTextPhaseDeviation);
          ok = false;
          break;
        }
        sum += d;
      }
      if (ok)
        dictn->SetObjectByRef(PhaseOffsetRef, -sum / 6);
    }
  } catch (const std::exception& e) {
    why = e.what();
    ok = false;
  } catch (...) {
    ok = false;
  }
  // The phase outputs go back to the controller on every path; a drive that keeps any of them
  // is no success, and the text says its settings are not back.
  bool givenBack = true;
  try {
    Controller->DisablePowerStage();
  } catch (...) {
  }
  try {
    dictn->SetObjectByRef(DirectOutputRef, 0);
  } catch (...) {
    givenBack = false;
  }
  try {
    givenBack = Controller->SetIdentityAssignment(false) && givenBack;
  } catch (...) {
    givenBack = false;
  }
  try {
    dictn->SetObjectByRef(PhaseOutputRef, 3);
  } catch (...) {
    givenBack = false;
  }
  if (!givenBack) {
    SetStatusText(GetSys().LoadText(kTextRestoreFailed));
    return false;
  }
  if (!ok && !why.empty() && IsRunning())
    SetStatusText(why);
  return ok;
}
