#pragma once
// An exact ratio of two 64-bit integers. Gear ratios, load transmissions and user-unit scalings
// are kept in this form and turned into a number only at the end, so that a conversion rounds
// once. A zero denominator stands for "no ratio": its factor is 1.0.

#include <cstdint>

struct SFraction {
  int64_t Numerator = 1;
  int64_t Denominator = 1;

  bool operator==(const SFraction&) const = default;
};

// Greatest common divisor of the magnitudes (Euclid); 0 when both are 0.
uint64_t FractionGcd(int64_t a, int64_t b);
// Both parts divided by their greatest common divisor; 0/0 and the signs stay as they are.
SFraction ReduceFraction(SFraction fraction);
// Numerator / denominator, or 1.0 for a zero denominator.
double FractionFactor(const SFraction& fraction);
// a x b, reduced. Products beyond the 64-bit range even after reducing crosswise are shifted
// down together until both fit, which keeps the ratio to about 1e-18.
SFraction MultiplyFractions(const SFraction& a, const SFraction& b);
// The reciprocal (a zero numerator gives a zero denominator, the factor 1.0).
SFraction InvertFraction(const SFraction& fraction);
// value x fraction, exact in 128 bits and rounded half away from zero once at the end; a zero
// denominator leaves the value unchanged; results beyond the 64-bit range saturate.
int64_t ScaleByFraction(int64_t value, const SFraction& fraction);
