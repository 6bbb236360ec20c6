#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CEvalStepResponse.h"

namespace
{
// A recording sampled every `dt` ms: the demand steps from start to target at sample `step`,
// the actual value follows `actual(t)` (t in ms since the step instant X(step - 1)) from there.
SStepResponse MakeResponse(uint32_t mode, int32_t start, int32_t target, int32_t window, int samples, int step,
                           const std::function<double(double)>& actual, double dt = 1.0)
{
  SStepResponse r;
  r.Chart = std::make_shared<CResponseChart>();
  r.Mode = mode;
  r.StartValue = start;
  r.TargetValue = target;
  if (mode == eStepModePosition)
    r.Params.PosWindow = static_cast<uint32_t>(window);
  else
    r.Params.VelWindow = window;
  const double t0 = (step - 1) * dt;
  for (int i = 0; i < samples; ++i) {
    const double x = i * dt;
    r.Chart->Demand.Add(x, i < step ? start : target);
    r.Chart->Actual.Add(x, i < step ? start : actual(x - t0));
  }
  return r;
}

// Values sample by sample, demand stepping at sample `step`; dt = 10 ms.
SStepResponse FromSamples(uint32_t mode, int32_t start, int32_t target, int32_t window, int step,
                          std::vector<double> values, int total = 120)
{
  const double last = values.back();
  values.resize(static_cast<size_t>(total), last);
  return MakeResponse(
    mode, start, target, window, total, step,
    [&](double t) {
      return values[static_cast<size_t>(std::lround(t / 10.0))];
    },
    10.0);
}

std::function<double(double)> FirstOrder(double from, double to, double tau)
{
  return [=](double t) { return from + (to - from) * (1 - std::exp(-t / tau)); };
}

std::function<double(double)> SecondOrder(double from, double to, double zeta, double omega)
{
  return [=](double t) {
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    const double g =
      1 - std::exp(-zeta * omega * t) * (std::cos(wd * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * t));
    return from + (to - from) * g;
  };
}

// Reference from the continuous curve on a 1 µs grid: first time inside the corridor and the
// time of the last entry into it.
void Reference(const std::function<double(double)>& y, double target, double w, double end, double& rise,
               double& settle)
{
  rise = -1;
  settle = -1;
  bool inside = false;
  for (double t = 0; t <= end; t += 0.001) {
    const bool now = std::fabs(y(t) - target) <= w;
    if (now && !inside) {
      if (rise < 0)
        rise = t;
      settle = t;
    }
    inside = now;
  }
}
}  // namespace

// Synthetic responses with known figures. Sampling 1 ms; rise and settling times within one
// sample interval (1 ms) of the continuous reference; overshoot within 2 units of the analytic
// peak H * exp(-pi * zeta / sqrt(1 - zeta^2)) (1 for truncation, 1 for sampling the peak).
struct SSyntheticCase
{
  const char* Name;
  uint32_t Mode;
  int32_t Start, Target, Window;
  double Zeta;  // 0: first order with time constant Tau
  double Tau;   // ms (first order)
  double Omega; // rad/ms (second order)
};

class EvalSynthetic : public ::testing::TestWithParam<SSyntheticCase>
{
};

TEST_P(EvalSynthetic, FiguresMatchTheContinuousCurve)
{
  const SSyntheticCase& c = GetParam();
  const int samples = 800, step = 50;
  // Position curves are judged relative to the start; velocity curves as recorded.
  const double relStart = c.Mode == eStepModePosition ? 0 : c.Start;
  const double relTarget = c.Mode == eStepModePosition ? double(c.Target) - c.Start : c.Target;
  const auto curve = c.Zeta == 0 ? FirstOrder(c.Start, c.Target, c.Tau) : SecondOrder(c.Start, c.Target, c.Zeta, c.Omega);
  const auto rel = c.Zeta == 0 ? FirstOrder(relStart, relTarget, c.Tau) : SecondOrder(relStart, relTarget, c.Zeta, c.Omega);

  SStepResponse r = MakeResponse(c.Mode, c.Start, c.Target, c.Window, samples, step, curve);
  CEvalStepResponse eval;
  ASSERT_TRUE(eval.Evaluate(r));

  double rise = 0, settle = 0;
  Reference(rel, relTarget, c.Window, samples - step, rise, settle);
  ASSERT_GT(rise, 0);
  EXPECT_NEAR(r.RiseTime, rise, 1.0);
  EXPECT_NEAR(r.SettlingTime, settle, 1.0);
  const double height = std::fabs(relTarget - relStart);
  const double overshoot = c.Zeta == 0 ? 0 : height * std::exp(-M_PI * c.Zeta / std::sqrt(1 - c.Zeta * c.Zeta));
  EXPECT_NEAR(r.Overshoot, overshoot, 2.0);
  if (c.Mode == eStepModePosition) {
    EXPECT_EQ(r.StartValue, 0);
    EXPECT_EQ(r.TargetValue, c.Target - c.Start);
    EXPECT_DOUBLE_EQ(r.Actual().Value(0), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Table, EvalSynthetic,
  ::testing::Values(
    // First order: rise = settle = tau * ln(H / W) (78.2 ms and 138.6 ms), no overshoot.
    SSyntheticCase{"FirstOrderVelocityUp", eStepModeVelocity, 0, 1000, 20, 0, 20, 0},
    SSyntheticCase{"FirstOrderPositionDown", eStepModePosition, 5000, 3000, 10, 0, 25, 0},
    // Second order, zeta 0.3: overshoot 37.2 % of the step, several entries into the corridor.
    SSyntheticCase{"SecondOrderVelocityUp", eStepModeVelocity, 0, 1000, 20, 0.3, 0, 0.1},
    SSyntheticCase{"SecondOrderVelocityDown", eStepModeVelocity, 1000, -500, 15, 0.3, 0, 0.08},
    // zeta 0.6: 9.5 % overshoot, the first entry is also the last.
    SSyntheticCase{"SecondOrderPositionUp", eStepModePosition, -2000, 18000, 100, 0.6, 0, 0.05},
    SSyntheticCase{"SecondOrderPositionDown", eStepModePosition, 5000, 3000, 20, 0.45, 0, 0.07}),
  [](const auto& info) { return std::string(info.param.Name); });

// Recordings that are not kept.
struct SRejectCase
{
  const char* Name;
  std::function<SStepResponse()> Make;
};

class EvalRejects : public ::testing::TestWithParam<SRejectCase>
{
};

TEST_P(EvalRejects, ReturnsFalseAndLeavesTheFiguresUnset)
{
  SStepResponse r = GetParam().Make();
  r.RiseTime = r.SettlingTime = r.Overshoot = -7;
  EXPECT_FALSE(CEvalStepResponse().Evaluate(r));
  EXPECT_EQ(r.RiseTime, -7);
  EXPECT_EQ(r.SettlingTime, -7);
  EXPECT_EQ(r.Overshoot, -7);
}

INSTANTIATE_TEST_SUITE_P(
  Table, EvalRejects,
  ::testing::Values(
    SRejectCase{"NoSamples",
                [] {
                  SStepResponse r = MakeResponse(eStepModeVelocity, 0, 1000, 20, 0, 0, FirstOrder(0, 1000, 10));
                  return r;
                }},
    SRejectCase{"NoChart", [] { return SStepResponse{}; }},
    // 50 samples cannot hold the end window; nothing before sample 0 is read.
    SRejectCase{"FewerThan51Samples",
                [] { return MakeResponse(eStepModeVelocity, 0, 1000, 20, 50, 0, FirstOrder(0, 1000, 10)); }},
    // The demand ramps until the end, never within 50 of the target for 50 samples.
    SRejectCase{"DemandStillMoving",
                [] {
                  SStepResponse r = MakeResponse(eStepModeVelocity, 0, 1000, 20, 300, 10, FirstOrder(0, 1000, 10));
                  for (int i = 0; i < 300; ++i)
                    r.Chart->Demand.SetValue(i, 4.0 * i - 150);
                  return r;
                }},
    // Demand already at the target from the first sample: no sample near the start value.
    SRejectCase{"NoSampleAtStart",
                [] { return MakeResponse(eStepModeVelocity, 0, 1000, 20, 300, 0, FirstOrder(0, 1000, 10)); }},
    SRejectCase{"NotANumber",
                [] {
                  SStepResponse r = MakeResponse(eStepModeVelocity, 0, 1000, 20, 300, 20, FirstOrder(0, 1000, 10));
                  r.Chart->Actual.SetValue(100, std::numeric_limits<double>::quiet_NaN());
                  return r;
                }},
    // The relative target would not fit 32 bits.
    SRejectCase{"RelativeTargetOverflows",
                [] {
                  return MakeResponse(eStepModePosition, -2000000000, 2000000000, 20, 300, 20,
                                      FirstOrder(-2000000000, 2000000000, 10));
                }}),
  [](const auto& info) { return std::string(info.param.Name); });

// Sample by sample (10 ms apart, step instant at 90 ms).
struct SSampleCase
{
  const char* Name;
  uint32_t Mode;
  int32_t Start, Target, Window;
  std::vector<double> Values;  // from the step instant on; the last value holds to the end
  int32_t Rise, Settling, Overshoot;
};

class EvalSamples : public ::testing::TestWithParam<SSampleCase>
{
};

TEST_P(EvalSamples, Figures)
{
  const SSampleCase& c = GetParam();
  SStepResponse r = FromSamples(c.Mode, c.Start, c.Target, c.Window, 10, c.Values);
  ASSERT_TRUE(CEvalStepResponse().Evaluate(r));
  EXPECT_EQ(r.RiseTime, c.Rise);
  EXPECT_EQ(r.SettlingTime, c.Settling);
  EXPECT_EQ(r.Overshoot, c.Overshoot);
}

INSTANTIATE_TEST_SUITE_P(
  Table, EvalSamples,
  ::testing::Values(
    // Position 5000 -> 3000, shifted to 0 -> -2000: the minimum -2150 is an overshoot of 150.
    SSampleCase{"PositionDownOvershoot", eStepModePosition, 5000, 3000, 20,
                {5000, 4000, 3010, 2850, 2990, 3000}, 20, 40, 150},
    SSampleCase{"PositionDownNoOvershoot", eStepModePosition, 5000, 3000, 20, {5000, 4000, 3100, 3010, 3000}, 30, 30, 0},
    // Never inside the corridor: no rise, no settling.
    SSampleCase{"NeverEnters", eStepModeVelocity, 0, 1000, 20, {0, 500, 900, 960}, 0, 0, 0},
    // Never inside, coming from above: the minimum is still judged, and lies short of the target.
    SSampleCase{"NeverEntersFromAbove", eStepModeVelocity, 2000, 1000, 20, {2000, 1500, 1100, 1050}, 0, 0, 0},
    // In at 20 ms, out at 40 ms, in again at 60 ms for good.
    SSampleCase{"LastEntryCounts", eStepModeVelocity, 0, 1000, 20, {0, 600, 990, 1010, 1030, 1025, 1000}, 20, 60, 30},
    // Outside at the last-but-one sample: not settled.
    SSampleCase{"OutsideAtTheEnd", eStepModeVelocity, 0, 1000, 20, {0, 600, 990, 1000, 1050}, 20, 0, 50},
    // A jump from below the corridor to above it within one sample interval: clipped to the
    // upper edge and moved back by trunc(10 / 1.5) = 6 ms, so it counts at 20 - 6 = 14 ms; the
    // clipped peak no longer counts as overshoot.
    SSampleCase{"JumpOverTheCorridor", eStepModeVelocity, 0, 1000, 20, {0, 500, 1100, 1000}, 14, 14, 20}),
  [](const auto& info) { return std::string(info.param.Name); });

TEST(EvalStepResponse, JumpOverTheCorridorIsClippedInBothCurves)
{
  SStepResponse r = FromSamples(eStepModeVelocity, 0, 1000, 20, 10, {0, 500, 1100, 1000});
  ASSERT_TRUE(CEvalStepResponse().Evaluate(r));
  // Sample 11 (20 ms after the step instant at 90 ms) took the edge value and moved to 104 ms.
  EXPECT_DOUBLE_EQ(r.Actual().Value(11), 1020.0);
  EXPECT_DOUBLE_EQ(r.Actual().Time(11), 104.0);
  EXPECT_DOUBLE_EQ(r.Demand().Time(11), 104.0);
}

TEST(EvalStepResponse, StartEqualToTargetTakesTheMinimum)
{
  // Velocity held at 1000 while the demand briefly dips: the curve goes down to 940.
  auto make = [](double low) {
    SStepResponse r = FromSamples(eStepModeVelocity, 1000, 1000, 20, 10, {1000, low, 1000});
    r.Chart->Demand.SetValue(5, 995);
    return r;
  };
  SStepResponse below = make(940);
  ASSERT_TRUE(CEvalStepResponse().Evaluate(below));
  EXPECT_EQ(below.Overshoot, 60);
  SStepResponse above = FromSamples(eStepModeVelocity, 1000, 1000, 20, 10, {1000, 1080, 1000});
  above.Chart->Demand.SetValue(5, 995);
  ASSERT_TRUE(CEvalStepResponse().Evaluate(above));
  EXPECT_EQ(above.Overshoot, 0);
}

TEST(EvalStepResponse, CorridorIsTheWindowOfTheMode)
{
  SStepResponse r;
  r.Params.PosWindow = 4000000000U;
  r.Params.VelWindow = 33;
  r.Mode = eStepModePosition;
  EXPECT_EQ(CEvalStepResponse::CorridorHalfWidth(r), 4000000000LL);
  r.Mode = eStepModeVelocity;
  EXPECT_EQ(CEvalStepResponse::CorridorHalfWidth(r), 33);
}
