#include "SFraction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

int BitLength(Int128 magnitude)
{
  int bits = 0;
  for (auto v = static_cast<UInt128>(magnitude); v != 0; v >>= 1)
    ++bits;
  return bits;
}

uint64_t Magnitude(int64_t v)
{
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

Int128 Magnitude128(Int128 v)
{
  return v < 0 ? -v : v;
}

}  // namespace

uint64_t FractionGcd(int64_t a, int64_t b)
{
  uint64_t x = Magnitude(a);
  uint64_t y = Magnitude(b);
  while (y != 0) {
    const uint64_t r = x % y;
    x = y;
    y = r;
  }
  return x;
}

SFraction ReduceFraction(SFraction fraction)
{
  const uint64_t divisor = FractionGcd(fraction.Numerator, fraction.Denominator);
  // A divisor of 2^63 divides only INT64_MIN and 0: the pair stays as it is.
  if (divisor <= 1 || divisor > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return fraction;
  const auto d = static_cast<int64_t>(divisor);
  return {fraction.Numerator / d, fraction.Denominator / d};
}

double FractionFactor(const SFraction& fraction)
{
  if (fraction.Denominator == 0)
    return 1.0;
  return static_cast<double>(fraction.Numerator) / static_cast<double>(fraction.Denominator);
}

SFraction MultiplyFractions(const SFraction& a, const SFraction& b)
{
  // Crosswise first, so that exact results stay exact wherever they fit.
  const SFraction an = ReduceFraction({a.Numerator, b.Denominator});
  const SFraction bn = ReduceFraction({b.Numerator, a.Denominator});
  Int128 num = static_cast<Int128>(an.Numerator) * bn.Numerator;
  Int128 den = static_cast<Int128>(bn.Denominator) * an.Denominator;
  const Int128 limit = std::numeric_limits<int64_t>::max();
  if (Magnitude128(num) <= limit && Magnitude128(den) <= limit)
    return ReduceFraction({static_cast<int64_t>(num), static_cast<int64_t>(den)});
  const int numBits = BitLength(Magnitude128(num));
  const int denBits = BitLength(Magnitude128(den));
  const int shift = std::max(numBits, denBits) - 63;
  // Both parts keep at least 31 significant bits: drop the same low bits of each.
  if (std::min(numBits, denBits) > shift + 31) {
    const Int128 scale = static_cast<Int128>(1) << shift;
    return ReduceFraction({static_cast<int64_t>(num / scale), static_cast<int64_t>(den / scale)});
  }
  // One part dwarfs the other: the nearest whole ratio (or its reciprocal) says it best.
  const long double ratio = static_cast<long double>(num) / static_cast<long double>(den);
  const long double top = static_cast<long double>(std::numeric_limits<int64_t>::max());
  const auto clamp = [top](long double v) { return static_cast<int64_t>(std::min(std::round(v), top)); };
  const int64_t sign = ratio < 0 ? -1 : 1;
  if (numBits >= denBits)
    return {sign * clamp(std::fabs(ratio)), 1};
  return {sign, clamp(1.0L / std::fabs(ratio))};
}

SFraction InvertFraction(const SFraction& fraction)
{
  return {fraction.Denominator, fraction.Numerator};
}

int64_t ScaleByFraction(int64_t value, const SFraction& fraction)
{
  if (fraction.Denominator == 0)
    return value;
  Int128 num = static_cast<Int128>(value) * fraction.Numerator;
  Int128 den = fraction.Denominator;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Half away from zero, on the magnitude; the remainder is below the divisor, so twice it fits.
  const auto magnitude = static_cast<UInt128>(Magnitude128(num));
  const auto divisor = static_cast<UInt128>(den);
  UInt128 quotient = magnitude / divisor;
  if ((magnitude % divisor) * 2 >= divisor)
    ++quotient;
  const UInt128 top = static_cast<UInt128>(std::numeric_limits<int64_t>::max());
  if (quotient > top)
    return num < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  const auto q = static_cast<Int128>(quotient);
  const Int128 result = num < 0 ? -q : q;
  return static_cast<int64_t>(result);
}
