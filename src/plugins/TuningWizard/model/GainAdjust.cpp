/*
 * Converts slider positions into gain and feed-forward values and spaces out the passes that send
 * them. The gain scale is logarithmic, 1000 positions per factor of ten, while feed-forward is
 * linear.
 */
#include "GainAdjust.h"

#include <algorithm>
#include <cmath>

SGainLimits GainLimits(double gainLimitValue)
{
  // The value used to be cut to 16 bits, so a large motor limit wrapped to a small one.
  double scaled = std::trunc(gainLimitValue * 1000.0);
  // Written negated so that NaN also becomes 0.
  if (!(scaled > 0))
    scaled = 0;
  const int64_t v = scaled > 65535 ? 65535 : static_cast<int64_t>(scaled);
  SGainLimits limits;
  // For a value of 1.0, v is 1000, giving Min 3000 / 320 = 9 and Max 9600. Below 214 the division
  // would reach 1 or 0, so Min is fixed at 1.
  limits.Min = v < 214 ? 1 : static_cast<int32_t>(v * 3 / 320);
  limits.Max = v < 17477 ? static_cast<int32_t>(std::floor(static_cast<double>(v) * 9.6)) : 167772;
  return limits;
}

uint32_t GainFromSlider(int position, int32_t base, const SGainLimits& limits)
{
  const double g = std::nearbyint(0.1 * std::pow(10.0, position / 1000.0) * base);
  uint32_t gain = g <= 0 ? 0u : (g >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(g));
  gain = std::max(gain, static_cast<uint32_t>(limits.Min));
  // The upper limit is applied last and wins if the two cross.
  gain = std::min(gain, static_cast<uint32_t>(limits.Max));
  return gain;
}

int64_t FFFromSlider(int position, double scale, int64_t low, int64_t high)
{
  const int64_t v = static_cast<int64_t>(std::trunc(scale * position));
  return std::min(std::max(v, low), high);
}

int GainTick(double factor) { return static_cast<int>(1000.0 * std::log10(factor / 0.1)); }

bool CSliderPass::Due(int intervalMs)
{
  m_Accu += intervalMs;
  if (m_Accu < 100)
    return false;
  // The excess is dropped: at 30 ms intervals the fourth call is due at 120 ms, and counting
  // restarts from 0.
  m_Accu = 0;
  return true;
}
