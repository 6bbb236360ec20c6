/*
 * Works out the chart's axis ranges and corridor polygon without keeping state: functions for a
 * stored response scan its actual curve with MinMax, the others take bare numbers.
 */
#include "ChartScales.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CEvalStepResponse.h"

namespace
{
void MinMax(const CChartSeries& s, bool time, double& lo, double& hi)
{
  lo = 0;
  hi = 0;
  for (int i = 0; i < s.Count(); ++i) {
    const double v = time ? s.Time(i) : s.Value(i);
    // The first sample seeds both limits, so a curve wholly above zero does not pull in 0.
    if (i == 0 || v < lo)
      lo = v;
    if (i == 0 || v > hi)
      hi = v;
  }
}
}  // namespace

SAxisRange StepAxisRange(int32_t start, int32_t end)
{
  const double m = static_cast<double>(std::llabs(int64_t{end} - start)) * 0.05;
  return {std::min(start, end) - m, std::max(start, end) + m};
}

SAxisRange WidenToData(SAxisRange axis, double lo, double hi)
{
  lo = std::trunc(lo);
  hi = std::trunc(hi);
  const double r = std::fabs(hi - lo);
  // Data from 20 to 200 on an axis of 0 to 100 leaves Min alone and moves Max to 209.
  if (axis.Min >= lo)
    axis.Min = lo - 0.05 * r;
  if (hi >= axis.Max)
    axis.Max = hi + 0.05 * r;
  return axis;
}

SAxisRange ResponseValueRange(const SStepResponse& response)
{
  double lo = 0;
  double hi = 0;
  MinMax(response.Actual(), false, lo, hi);
  const double w = static_cast<double>(CEvalStepResponse::CorridorHalfWidth(response));
  // Values from 0 to 1010 with a half-width of 20 give 70.5, cut to 70.
  const double m = std::trunc((hi - lo) * 5.0 / 100.0 + w);
  return {lo - m, hi + m};
}

SAxisRange ResponseTimeRange(const SStepResponse& response)
{
  SAxisRange r;
  MinMax(response.Actual(), true, r.Min, r.Max);
  return r;
}

std::array<SBandPoint, 4> CorridorBand(const SStepResponse& response)
{
  const CChartSeries& a = response.Actual();
  double t0 = 0;
  double last = 0;
  MinMax(a, true, t0, last);
  // Time(1) equals one sample interval when the curve starts at 0.
  const double t1 = std::trunc(last + (a.Count() > 1 ? a.Time(1) : 0.0));
  const double w = static_cast<double>(CEvalStepResponse::CorridorHalfWidth(response));
  const double target = response.TargetValue;
  return {{{t0, target - w}, {t1, target - w}, {t1, target + w}, {t0, target + w}}};
}
