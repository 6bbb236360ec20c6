#pragma once
// A number of the drive as the pages' numeric input boxes edit it: value, limits and decimals
// from an object entry or from a drive parameter's limits, optionally scaled into user units.

#include <cstdint>

#include "CParameter.h"
#include "SObjEntry.h"

class CDriveParameter : public CParameter
{
public:
  CDriveParameter(int64_t value, const int64_t limits[2]);
  // The value is already in user units; only the limits are scaled.
  CDriveParameter(double value, int decimals, const int64_t limits[2], double scale);
  explicit CDriveParameter(const SObjEntry& entry);
  CDriveParameter(double value, const SObjEntry& entry, int decimals, double scale);
};
