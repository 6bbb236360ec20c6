/*
 * Decides from the demand curve whether a recording is usable, then measures rise time, settling
 * time and overshoot on the actual curve. Evaluate works on the response in place: it first makes
 * a position step relative, then clips jumps across the corridor, and the later stages read the
 * curves so changed. A figure out of range is thrown by the helpers and turned into false by
 * Evaluate.
 */
#include "CEvalStepResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace
{
// Demand samples that must lie near the target at the end of a usable recording, and how near.
constexpr int kEndWindow = 50;
// Both tolerances are absolute, in the unit of the curve, whatever the size of the step.
constexpr double kEndTolerance = 50.0;
constexpr double kStartTolerance = 10.0;

// Toward zero; a value no integer can hold ends the evaluation instead of being undefined.
int64_t Trunc(double v)
{
  // 9.0e18 lies just below the int64 limit of about 9.22e18, so the cast is defined for whatever
  // passes here.
  if (!std::isfinite(v) || std::fabs(v) >= 9.0e18)
    throw std::range_error("curve value out of range");
  return static_cast<int64_t>(v);
}

int32_t ToInt32(int64_t v)
{
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw std::range_error("step response figure out of range");
  return static_cast<int32_t>(v);
}
}  // namespace

int64_t CEvalStepResponse::CorridorHalfWidth(const SStepResponse& response)
{
  return response.Mode == eStepModePosition ? static_cast<int64_t>(response.Params.PosWindow)
                                            : static_cast<int64_t>(response.Params.VelWindow);
}

bool CEvalStepResponse::Evaluate(SStepResponse& response)
{
  // A stage that fails late must not leave the figures of the stages before it.
  const int32_t rise = response.RiseTime, settling = response.SettlingTime, overshoot = response.Overshoot;
  try {
    CChartSeries& actual = response.Actual();
    CChartSeries& demand = response.Demand();
    const double target = response.TargetValue;
    const double start = response.StartValue;

    // The last n whose preceding window of demand samples rests on the target.
    int n = demand.Count();
    if (n == 0)
      return false;
    // Each try looks at the 50 samples from n-51 to n-2, so fewer than 51 samples are never
    // usable. With 60 samples the first try covers 9 to 58; if one of them is off target, the
    // window moves back by one.
    for (;; --n) {
      if (n - kEndWindow - 1 < 0)
        return false;
      bool settled = true;
      for (int k = n - kEndWindow - 1; k <= n - 2 && settled; ++k)
        settled = std::fabs(demand.Value(k) - target) <= kEndTolerance;
      if (settled)
        break;
    }
    if (n < 12)
      return false;

    bool atStart = false;
    // Searches backwards from ten samples before the last one of the window; sample 0 is not
    // looked at.
    for (int k = n - 11; k >= 1 && !atStart; --k)
      atStart = std::fabs(demand.Value(k) - start) < kStartTolerance;
    if (!atStart)
      return false;

    // The distance is taken in 64 bits and checked before a curve is touched: from -2000000000 to
    // 2000000000 it is 4000000000, which throws. After a pass StartValue is 0, so a second one
    // shifts nothing.
    if (response.Mode == eStepModePosition) {
      // A relative move: the figures are about the distance, not where it began.
      const int32_t relTarget = ToInt32(int64_t{response.TargetValue} - response.StartValue);
      for (CChartSeries* s : {&actual, &demand})
        for (int i = 0; i < s->Count(); ++i)
          s->SetValue(i, s->Value(i) - start);
      response.TargetValue = relTarget;
      response.StartValue = 0;
    }

    ClipCorridorCrossings(response);
    EvaluateTimes(response);
    EvaluateOvershoot(response);
    return true;
  } catch (const std::exception&) {
    response.RiseTime = rise;
    response.SettlingTime = settling;
    response.Overshoot = overshoot;
    return false;
  }
}

void CEvalStepResponse::ClipCorridorCrossings(SStepResponse& response)
{
  CChartSeries& actual = response.Actual();
  CChartSeries& demand = response.Demand();
  if (actual.Count() < 4)
    return;
  const int64_t w = CorridorHalfWidth(response);
  const double low = static_cast<double>(int64_t{response.TargetValue} - w);
  const double high = static_cast<double>(int64_t{response.TargetValue} + w);
  // The first sample pair and the last sample are left as recorded.
  for (int i = 1; i < actual.Count() - 2; ++i) {
    const double a = actual.Value(i);
    const double b = actual.Value(i + 1);
    bool crossed = false;
    // With a corridor of 90 to 110, samples 80 and 130 have none inside; the second becomes 110
    // and now counts as an entry.
    if (a < low && b > high) {
      actual.SetValue(i + 1, high);
      crossed = true;
    } else if (a > high && b < low) {
      actual.SetValue(i + 1, low);
      crossed = true;
    }
    if (crossed) {
      // The curve met the edge between the samples; without this the jump would count a
      // whole sample late.
      const double t = actual.Time(i + 1) - static_cast<double>(Trunc((actual.Time(i + 1) - actual.Time(i)) / 1.5));
      // Samples at 10 and 13 give 13 - Trunc(3 / 1.5) = 11. The demand sample moves along so that
      // both curves keep the same time.
      actual.SetTime(i + 1, t);
      demand.SetTime(i + 1, t);
    }
  }
}

void CEvalStepResponse::EvaluateTimes(SStepResponse& response)
{
  const CChartSeries& actual = response.Actual();
  const CChartSeries& demand = response.Demand();
  const int64_t w = CorridorHalfWidth(response);
  const int64_t target = response.TargetValue;
  const double wr = static_cast<double>(w);
  const double targetr = static_cast<double>(target);

  int64_t t0 = 0;
  int s = 0;
  if (demand.Count() >= 2) {
    // The step begins at the last demand sample before the first change; a demand that never
    // changes leaves t0 at 0.
    const double first = demand.Value(0);
    for (int j = 1; j < demand.Count(); ++j)
      if (demand.Value(j) != first) {
        t0 = Trunc(demand.Time(j - 1));
        s = j;
        break;
      }
  }

  int64_t rise = 0;
  for (int i = s; i < actual.Count() - 1; ++i)
    if (std::llabs(Trunc(actual.Value(i)) - target) <= w) {
      rise = Trunc(actual.Time(i));
      break;
    }

  const int n = actual.Count();
  int64_t settle = 0;
  // Scans from the end for an outside sample followed by an inside one, which finds the last entry
  // rather than the first.
  for (int j = n - 1; j >= 2; --j)
    if (std::fabs(actual.Value(j - 1) - targetr) > wr && std::fabs(actual.Value(j) - targetr) <= wr) {
      settle = Trunc(actual.Time(j));
      break;
    }
  // A curve that is outside again just before its end has not settled.
  if (n >= 2 && std::fabs(actual.Value(n - 2) - targetr) > wr)
    settle = 0;

  // With t0 = 20, a first entry at 50 and a last one at 90, rise time is 30 and settling time 70.
  // Where no entry was found, 0 - t0 is negative and becomes 0.
  const int32_t riseTime = ToInt32(std::max<int64_t>(0, rise - t0));
  const int32_t settlingTime = (settle == 0 || settle < rise) ? 0 : ToInt32(settle - t0);
  response.RiseTime = riseTime;
  response.SettlingTime = settlingTime;
}

void CEvalStepResponse::EvaluateOvershoot(SStepResponse& response)
{
  const CChartSeries& actual = response.Actual();
  // The direction decides which extreme counts: 0 to 100 with a peak of 112 gives 12, 0 to -100
  // with a lowest value of -107 gives 7.
  const bool upward = response.StartValue < response.TargetValue;
  const int64_t target = response.TargetValue;
  int64_t peak = Trunc(actual.Value(0));
  for (int i = 0; i < actual.Count(); ++i) {
    const int64_t v = Trunc(actual.Value(i));
    peak = upward ? std::max(peak, v) : std::min(peak, v);
  }
  int64_t overshoot = 0;
  if (upward)
    overshoot = peak >= target ? peak - target : 0;
  else
    overshoot = peak <= target ? target - peak : 0;
  response.Overshoot = ToInt32(overshoot);
}
