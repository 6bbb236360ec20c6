/*
 * Keeps the tuning window's parameter values in step with the drive and does the arithmetic around
 * them. StoreTuningParam sorts an incoming object into its field and reports what kind of value
 * changed. The slider functions are the inverse of the conversions from slider to value and leave
 * the slider where it is when no position results. ExpectedDuration estimates the time of a step
 * from the profile, and AutoDuration turns such an estimate into a recording length.
 */
#include "TuningParamSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CTuningData.h"
#include "SStepResponse.h"

namespace
{
// Stores when the drive's 64-bit value differs from the field as the field widens.
template <typename T>
bool Store(T& field, int64_t value)
{
  if (static_cast<int64_t>(field) == value)
    return false;
  field = static_cast<T>(static_cast<uint32_t>(value));
  return true;
}

int Truncated(double v, int fallback)
{
  // Converting a double outside the int range is undefined in C++, hence the test first. The
  // bounds are one beyond the limits because the fraction is cut: 2147483647.9 still gives
  // 2147483647.
  if (!std::isfinite(v) || v >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0 ||
      v <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0)
    return fallback;
  return static_cast<int>(v);
}
}  // namespace

eTuningParamChange StoreTuningParam(STuningParamValues& values, int index, int subIndex, int64_t value,
                                    bool returnMoveActive, CTuningData* tuningData)
{
  STuningParams& p = values.Params;
  bool stored = false;
  eTuningParamChange kind = eTuningParamController;
  switch (index) {
    // The gains and feed-forward values count only at subindex 1; another subindex ends as
    // eTuningParamNone.
    case 0x2344: stored = subIndex == 1 && Store(p.KpVel, value); break;
    case 0x2348: stored = subIndex == 1 && Store(p.KpPos, value); break;
    case 0x2349: stored = subIndex == 1 && Store(p.FFCur, value); break;
    case 0x234A: stored = subIndex == 1 && Store(p.FFVel, value); break;
    case 0x6067: stored = Store(p.PosWindow, value); break;
    case 0x6068: stored = Store(p.PosWindowTime, value); break;
    case 0x606D: stored = Store(p.VelWindow, value); break;
    case 0x606E: stored = Store(p.VelWindowTime, value); break;
    case 0x6081:
      kind = eTuningParamProfile;
      stored = !returnMoveActive && Store(p.ProfileVel, value);
      break;
    case 0x6083: kind = eTuningParamProfile; stored = Store(p.ProfileAcc, value); break;
    case 0x6084: kind = eTuningParamProfile; stored = Store(p.ProfileDec, value); break;
    case 0x6086: kind = eTuningParamProfile; stored = Store(p.ProfileType, value); break;
    // Actual values return at once: they are reported even when unchanged and mark nothing as
    // modified.
    case 0x6064: values.ActPos = static_cast<int32_t>(value); return eTuningParamActual;
    case 0x606C: values.ActVel = static_cast<int32_t>(value); return eTuningParamActual;
    default: return eTuningParamNone;
  }
  if (!stored)
    return eTuningParamNone;
  if (tuningData) {
    if (kind == eTuningParamController)
      tuningData->SetContParamsModified(true);
    else
      tuningData->SetProfileParamsModified(true);
  }
  return kind;
}

int GainSliderPosition(double value, double base, int current)
{
  // Twice the default gives a ratio of 20 and position 1301, where GainTick(2) puts its tick. A
  // zero base yields infinity or NaN, and both end in `current`.
  const double ratio = value / base / 0.1;
  if (!(ratio > 0))
    return current;
  return Truncated(1000.0 * std::log10(ratio), current);
}

int FFSliderPosition(double value, double scale, int current)
{
  const double position = value / scale;
  if (!(position >= 0))
    return current;
  return Truncated(position, current);
}

int ExpectedDuration(uint32_t mode, int64_t from, int64_t to, const STuningParams& params,
                     const SDefaultProfile& defaults, const SDriveScales& scales)
{
  // Subtracting the smaller from the larger makes the estimate the same in both directions.
  const double distance = static_cast<double>(to > from ? to - from : from - to);
  const double vmax = std::min(defaults.ProfileVel, params.ProfileVel);
  const double acc = std::min(defaults.ProfileAcc, params.ProfileAcc);
  const double dec = std::min(defaults.ProfileDec, params.ProfileDec);
  // Either one zero; a 32-bit product could also wrap to zero for two non-zero values.
  if (acc == 0 || dec == 0)
    return -1;
  double result = 0;
  if (mode == eStepModeVelocity) {
    result = 1000.0 * (distance / scales.VelocityFactor / scales.Scale) / acc;
  } else if (mode == eStepModePosition) {
    const double revolutions = distance / scales.PositionFactor / scales.EncoderResolution;
    const double velocity = vmax / scales.VelocityFactor / scales.Scale;
    // The right side is the distance needed to reach full velocity and brake again when both rates
    // are equal. At velocity 10 and rates of 100 it is 1 revolution: 5 revolutions take 1000 x
    // (0.5 + 0.1) = 600 ms, while 0.25 never reaches full velocity and takes 1000 x (0.05 + 0.05)
    // = 100 ms.
    if (revolutions > velocity * velocity / acc)
      result = 1000.0 * (revolutions / velocity + velocity / dec);
    else
      result = 1000.0 * (std::sqrt(revolutions / acc) + std::sqrt(revolutions / dec));
  } else {
    return -1;
  }
  // Zero or missing factors give no finite estimate.
  if (!(result >= 0))
    return -1;
  return Truncated(result, -1);
}

int64_t AutoDuration(uint32_t mode, int expected, int64_t maximum, int64_t step)
{
  const double factor = mode == eStepModePosition ? 2.0 : 4.0;
  const double minimum = mode == eStepModePosition ? 500.0 : 150.0;
  // An estimate of -1 gives a negative product, so the minimum of the mode applies. The maximum is
  // applied last and wins over the minimum.
  const double d = std::min(std::max(minimum, factor * expected), static_cast<double>(maximum));
  // A position step expected to take 320 ms gives 640, which is 12.8 steps of 50 and so becomes
  // 650. At least one step is returned.
  return step * static_cast<int64_t>(std::ceil(std::max(1.0, d / static_cast<double>(step))));
}
