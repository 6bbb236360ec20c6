#pragma once
// Product parameter values as the drive records hold them.

#include <cmath>
#include <cstdint>
#include <limits>

// Nearest integer, halves away from zero; NaN gives 0 and values beyond int32 saturate.
inline int32_t RoundToInt32(double value)
{
  if (std::isnan(value))
    return 0;
  if (value >= 2147483647.0)
    return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::lround(value));
}
