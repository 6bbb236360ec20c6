/*
 * Works out the gains and motion profile that the tuning sliders take as their starting point, and
 * collects the scales and motor facts needed beside them. Two local helpers walk from the
 * controller to the motor record and to the factor group, answering null or 0.0 when a link on the
 * way is null. CalcDefaultGains reads its inputs from the drive's dictionary, runs three
 * calculations on one calculator and merges their results; the other functions only look up values
 * and never touch the dictionary.
 */
#include "DefaultGains.h"

#include "ICANopen.h"
#include "CContParamsVX5.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "CSysData.h"
#include "IObjDictn.h"
#include "IVX.h"
#include "MotorFields.h"

namespace
{
// The result points into the drive data rather than to a copy, so use it at once and do not keep
// it.
const SMotorData* Motor(IVX& controller)
{
  CDeviceSettings* settings = controller.GetDeviceSettings();
  CDriveData* data = settings ? settings->GetDriveData() : nullptr;
  return data ? &data->GetMotor().Data : nullptr;
}

double VelocityFactor(IVX& controller)
{
  ICANopen* canopen = controller.GetCANopen();
  CFactorGroup* factors = canopen ? canopen->GetFactorGroup() : nullptr;
  return factors ? factors->GetVelocityFactor() : 0.0;
}
}  // namespace

bool CalcDefaultGains(IVX& controller, SDefaultGains& out)
{
  IObjDictn* dictn = controller.GetObjDictn();
  CDeviceSettings* settings = controller.GetDeviceSettings();
  if (dictn == nullptr || settings == nullptr)
    return false;
  const int sel = static_cast<int>(dictn->GetObjectByRef(kRefPositionSelector));
  const auto res = static_cast<uint32_t>(dictn->GetObjectByRef(kRefVelocityResolution));
  CContParamsVX5 calc(*settings->GetDriveData(), *settings->GetSysData());
  SPositionControl position;
  // A factor of 1.0 makes the calculated gain the plain default; the velocity loop below is set up
  // the same way.
  position.GainFactor = 1.0;
  const bool posOk = calc.CalcPositionControl(position, sel, res);
  SVelocityControl velocity;
  velocity.GainFactor = 1.0;
  const bool velOk = calc.CalcVelocityControl(velocity, sel, res);
  const auto peak = static_cast<uint32_t>(dictn->GetObjectByRef(kRefPeakCurrent));
  const int commutation = static_cast<int>(dictn->GetObjectByRef(kRefCommutationMode));
  SProfileParams profile;
  const bool profOk = calc.CalcProfile(profile, peak, VelocityFactor(controller), commutation);
  // All dictionary reads lie above, so a read that throws leaves the output untouched. A
  // calculation that returns false does not: the fields are filled anyway, and only the return
  // value tells whether they can be used.
  out.KpPos = position.Gain;
  out.KpVel = velocity.Gain;
  out.Profile.ProfileVel = static_cast<uint32_t>(profile.Velocity);
  out.Profile.ProfileAcc = static_cast<uint32_t>(profile.Acceleration);
  out.Profile.ProfileDec = static_cast<uint32_t>(profile.Deceleration);
  return posOk && velOk && profOk;
}

SDriveScales DriveScales(IVX& controller, uint32_t encoderResolution)
{
  SDriveScales s;
  ICANopen* canopen = controller.GetCANopen();
  // A factor left at 0 makes ExpectedDuration divide by zero, which it turns into its answer of
  // -1.
  if (CFactorGroup* factors = canopen ? canopen->GetFactorGroup() : nullptr) {
    s.VelocityFactor = factors->GetVelocityFactor();
    s.PositionFactor = factors->GetPositionFactor();
  }
  s.EncoderResolution = encoderResolution;
  // Without a motor the scale below falls back to 60, as for a rotary one.
  const SMotorData* motor = Motor(controller);
  // A linear motor's scale is its pole pitch (kept in the pole-pair field, in µm), as the default
  // calculation takes it.
  s.Scale = motor && motor->Type == eMotorLinear && motor->PolePairs > 0 ? 0.001 * motor->PolePairs : 60.0;
  return s;
}

double MotorGainLimitValue(IVX& controller)
{
  const SMotorData* motor = Motor(controller);
  return motor ? motor->Values[eMvRatedCurrent] : 0.0;
}

bool IsLinearMotor(IVX& controller)
{
  const SMotorData* motor = Motor(controller);
  return motor && motor->Type == eMotorLinear;
}
