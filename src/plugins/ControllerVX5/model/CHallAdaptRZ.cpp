#include "CHallAdaptRZ.h"

#include <algorithm>
#include <cmath>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "IDeviceControl.h"
#include "ISys.h"
#include "IVX.h"

using namespace halladapt;

namespace {
constexpr int kTextNotStarting = 1577;
constexpr int kTextRodTooShort = 1578;
constexpr int kTextAmplitude = 2003;
constexpr int kTextMoveRefused = 18402;
constexpr int kModeProfilePosition = 1;
constexpr int kTargetReached = 0x0400;
}  // namespace

CHallAdaptRZ::CHallAdaptRZ(IVX* controller) : CAlgProcVX(controller)
{
  const SMotorData& motor = controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data;
  Stroke = motor.PolePairs * 1000.0 * 1.1;
}

int CHallAdaptRZ::MoveTime(double stroke)
{
  const double d = std::fabs(stroke / 1000000.0);
  double t = 0.0;
  if (d > 0.05000000000000001)
    t = 1000.0 * (d / 0.05 + 1.0);
  else
    t = 1000.0 * 2.0 * std::sqrt(d / 0.05);
  return static_cast<int>(std::trunc(t));
}

bool CHallAdaptRZ::CanRun()
{
  const double rod = Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[0];
  if (Stroke > std::trunc(rod * 1000.0)) {
    SetStatusText(GetSys().LoadText(kTextRodTooShort));
    return false;
  }
  return true;
}

void CHallAdaptRZ::ReadConfiguration()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  OffsetAdjusting = false;
  SavedMode = static_cast<int>(dictn->GetObjectByRef(ModeDisplayRef));
  Saved2331 = dictn->GetObjectByRef(Ref2331);
  Saved2331Sub3 = dictn->GetObjectByRef(Ref2331Sub3);
  SavedVelocity = dictn->GetObjectByRef(ProfileVelocityRef);
  SavedAcceleration = dictn->GetObjectByRef(ProfileAccelerationRef);
  SavedDeceleration = dictn->GetObjectByRef(ProfileDecelerationRef);
  SavedLimit = dictn->GetObjectByRef(VoltageLimitRef);
}

void CHallAdaptRZ::Initialize()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  dictn->SetObjectByRef(ModeRef, kModeProfilePosition);
  dictn->SetObjectByRef(Ref2331Sub3, 0);
  double factor = 1.0;
  if (ICANopen* canopen = Controller->GetCANopen())
    if (CFactorGroup* group = canopen->GetFactorGroup())
      factor = group->GetVelocityFactor();
  dictn->SetObjectByRef(ProfileVelocityRef, static_cast<int64_t>(std::trunc(50.0 * factor)));
  dictn->SetObjectByRef(ProfileAccelerationRef, 50);
  dictn->SetObjectByRef(ProfileDecelerationRef, 50);
  LimitVoltage(dictn, SavedLimit);
}

void CHallAdaptRZ::RestoreConfiguration()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (OffsetAdjusting) {
    dictn->SetObjectByRef(OffsetAdjustRef, 0);
    OffsetAdjusting = false;
  }
  dictn->SetObjectByRef(ModeRef, SavedMode);
  dictn->SetObjectByRef(Ref2331, Saved2331);
  dictn->SetObjectByRef(Ref2331Sub3, Saved2331Sub3);
  dictn->SetObjectByRef(ProfileVelocityRef, SavedVelocity);
  dictn->SetObjectByRef(ProfileAccelerationRef, SavedAcceleration);
  dictn->SetObjectByRef(ProfileDecelerationRef, SavedDeceleration);
  dictn->SetObjectByRef(VoltageLimitRef, SavedLimit);
}

bool CHallAdaptRZ::Process()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  try {
    const int t = MoveTime(Stroke);
    SetStatusText(GetSys().LoadText(kTextAmplitude));
    const auto half = static_cast<int>(std::trunc(-0.5 * Stroke));
    if (!MoveRelative(half, t / 2, 25) || !IsRunning())
      return false;
    OffsetAdjusting = true;
    dictn->SetObjectByRef(OffsetAdjustRef, 1);
    const bool moved = MoveRelative(static_cast<int>(std::trunc(Stroke)), t, 50);
    dictn->SetObjectByRef(OffsetAdjustRef, 0);
    OffsetAdjusting = false;
    if (!moved)
      return false;
    if (IsRunning() && !MoveRelative(half, t / 2, 25))
      return false;
    ReloadAdaptationObjects(Controller);
    return true;
  } catch (const EObjError& e) {
    SetStatusText(e.what());
    return false;
  }
}

bool CHallAdaptRZ::MoveRelative(int distance, int ms, int share)
{
  const int p0 = GetProgress();
  // A move shorter than one poll still advances the bar by at least one step.
  const int polls = std::max(ms / 100, 1);
  const int step = std::max(share / polls, 1);
  // A refused move leaves the rod at its old target, "target reached" still set: the wait below
  // would count that as the move, and the adaptation as done on a standing rod.
  if (!Controller->MoveToPosition(distance, true, true)) {
    SetStatusText(GetSys().LoadText(kTextMoveRefused));
    return false;
  }
  IDeviceControl* control = Controller->GetCANopen()->GetDeviceControl();
  for (int elapsed = 100;; elapsed += 100) {
    if (!IsRunning()) {
      SetProgress(p0 + share);
      return false;
    }
    control->RefreshStatusword();
    const int statusword = control->GetStatusword();
    GetSys().Delay(100, false);
    AddProgress(step);
    if (statusword & kTargetReached) {
      SetProgress(p0 + share);
      return true;
    }
    if (elapsed > 2 * ms) {
      SetProgress(p0 + share);
      break;
    }
  }
  if (IsRunning()) {
    Controller->DisablePowerStage();
    SetStatusText(GetSys().LoadText(kTextNotStarting));
  }
  return false;
}
