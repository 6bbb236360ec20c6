#include "InertiaIdentSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "ISys.h"

namespace {

const char* const kTextG = "G";
const char* const kTextP = "P";
const char* const kTextS = "S";

constexpr int kTextNotIdentified = 5032;
constexpr int kTextMaybeInaccurate = 5038;
constexpr int kTextMotorBlocked = 5039;
constexpr int kTextWidenRange = 5040;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int32_t TruncToInt32(double value)
{
  // A value beyond the drive's range is clamped rather than wrapped into the opposite sign.
  if (std::isnan(value))
    return 0;
  value = std::trunc(value);
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value)
{
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CalcTorqueDemandLimits(const SMotor& motor, double& min, double& max, double gearRatioNumerator)
{
  max = -0.454 * std::log(gearRatioNumerator) + 2.9184;
  max = std::min(max, 2.0);
  max = std::max(max, 0.2);
  if (motor.Data.Type == 0) {
    const std::string& text = motor.Texts[6];
    for (const char* letter : {kTextG, kTextP, kTextS}) {
      if (text.find(letter) != std::string::npos) {
        max = std::min(max, 1.0);
        break;
      }
    }
  }
  min = gearRatioNumerator > 1.01 ? 0.4 : 1.0;
  min = std::min(min, max);
}

SIdentSettings CalcDefaultSettings(const SMotor& motor, const SGear& gear, int movementRange)
{
  SIdentSettings settings;
  const auto g = static_cast<double>(static_cast<int32_t>(gear.Numerator));
  settings.posCorridor = movementRange;
  CalcTorqueDemandLimits(motor, settings.TorqueDemand_min, settings.TorqueDemand_max, g);
  settings.displayFilterTime = 20;
  settings.gearRatioNumerator = g;
  const double km = motor.Data.Values[kMotorTorqueConstant];
  settings.vMotor_max = motor.Data.Values[kMotorNoLoadValue] / (km * 0.001) * 60.0 / kTwoPi;
  return settings;
}

SSysData MakeSysData(const SMotor& motor, int32_t velocityFilterTime, int32_t commutation,
                     const SIdentSettings& settings, int nMeasPoints)
{
  if (commutation < 1 || commutation > 3)
    throw std::runtime_error("Unknown commutation type");
  const auto& values = motor.Data.Values;
  SSysData sys;
  sys.J0 = values[kMotorRotorInertia] * 1e-7;
  sys.km = values[kMotorTorqueConstant] * 0.001;
  sys.I_rated = values[kMotorRatedCurrent];
  sys.M_rated = sys.km * sys.I_rated;
  sys.n_rated = values[kMotorNoLoadValue] / sys.km;
  sys.velocityFilterTime = velocityFilterTime * 1e-4;
  sys.sampleTime = 1e-4;
  sys.nMeasPoints = nMeasPoints;
  sys.posCorridor = kTwoPi * settings.posCorridor;
  sys.commutationType = static_cast<uint32_t>(3 - commutation);
  sys.TorqueDemand_max = settings.TorqueDemand_max;
  sys.TorqueDemand_min = settings.TorqueDemand_min;
  sys.gearRatioNumerator = settings.gearRatioNumerator;
  sys.vMotor_max = settings.vMotor_max * kTwoPi / 60.0;
  return sys;
}

SIdentSignalData MakeInitialSignalData(const SIdentSettings& settings)
{
  SIdentSignalData signal;
  signal.displayFilterTime = settings.displayFilterTime * 1e-4;
  return signal;
}

SRunUpDemand MakeRunUpDemand(const SIdentSignalData& signal, const SSysData& sys)
{
  SRunUpDemand out;
  out.demand = TruncToInt32(signal.demand * 1000.0 / sys.I_rated);
  out.nLimit = TruncToInt32(signal.nLimit * 60.0 / kTwoPi);
  out.tLimit = TruncToInt32(signal.tLimit * 10000.0);
  out.nIteration = TruncToInt32(signal.nIteration);
  out.measFactor = TruncToInt32(signal.measFactor);
  out.displayFilterTime = TruncToInt32(signal.displayFilterTime * 10000.0);
  return out;
}

SCorridorLimits CalcCorridorLimits(int32_t posCorridor, int32_t encoderIncrements, double positionFactor,
                                   int32_t startPosition, int32_t actualPosition)
{
  SCorridorLimits limits;
  if (posCorridor <= 0)
    return limits;
  const int64_t product = static_cast<int64_t>(encoderIncrements) * posCorridor;
  const double scaled = std::trunc(static_cast<double>(product) * positionFactor);
  const int64_t corridorInc = std::isnan(scaled) ? 0
                              : scaled >= 9.0e18  ? std::numeric_limits<int64_t>::max() / 2
                              : scaled <= -9.0e18 ? std::numeric_limits<int64_t>::min() / 2
                                                  : static_cast<int64_t>(scaled);
  const int64_t distance = static_cast<int64_t>(actualPosition) - startPosition;
  limits.outside = (distance < 0 ? -distance : distance) >= corridorInc;
  // Limits beyond the position range stay at its ends instead of wrapping to the other side.
  limits.min = ClampToInt32(static_cast<int64_t>(startPosition) - corridorInc);
  limits.max = ClampToInt32(static_cast<int64_t>(startPosition) + corridorInc);
  return limits;
}

double LoadInertiaOf(const SEstData& est, const SSysData& sys)
{
  return (est.Load - sys.J0) * 1e7;
}

int ClassifyEvaluation(const SEstData& est)
{
  if (est.errorCode == eErrorCode_none) {
    if (est.qualLoadEstimation == eEstCategory_goodEstimation ||
        est.qualLoadEstimation == eEstCategory_checkEstimation)
      return 0;
    return kTextNotIdentified;
  }
  if (est.errorCode == eErrorCode_MotorBlocked)
    return kTextMotorBlocked;
  return kTextNotIdentified;
}

std::string GetResultHint(const SEstData& last)
{
  if (last.qualLoadEstimation != eEstCategory_checkEstimation)
    return {};
  std::string hint = LoadText(kTextMaybeInaccurate);
  if (last.suggestion == eSuggestion_increasePosCorridor)
    hint += " " + LoadText(kTextWidenRange);
  return hint;
}
