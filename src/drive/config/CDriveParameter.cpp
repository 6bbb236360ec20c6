/*
 * Feeds CParameter with doubles made from 64-bit values and limit pairs, low limit first.
 */
#include "CDriveParameter.h"

namespace {

double AsDouble(int64_t v)
{
  // Magnitudes beyond 2^53 may lose their lowest digits here.
  return static_cast<double>(v);
}

}  // namespace

CDriveParameter::CDriveParameter(int64_t value, const int64_t limits[2])
  : CParameter(AsDouble(value), AsDouble(limits[0]), AsDouble(limits[1]), 0)
{
}

// With a scale of 0.1, limits of 0 and 5000 become 0 and 500.
CDriveParameter::CDriveParameter(double value, int decimals, const int64_t limits[2], double scale)
  : CParameter(value, AsDouble(limits[0]) * scale, AsDouble(limits[1]) * scale, decimals)
{
}

CDriveParameter::CDriveParameter(const SObjEntry& entry)
  : CParameter(AsDouble(entry.Value), AsDouble(entry.LowLimit), AsDouble(entry.HighLimit), 0)
{
}

CDriveParameter::CDriveParameter(double value, const SObjEntry& entry, int decimals, double scale)
  : CParameter(value, AsDouble(entry.LowLimit) * scale, AsDouble(entry.HighLimit) * scale, decimals)
{
}
