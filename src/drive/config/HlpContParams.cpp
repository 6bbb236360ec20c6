/*
 * Works out, without any state, how strongly a load's inertia counts at the motor shaft and which
 * speed and acceleration the motor data allow.
 */
#include "HlpContParams.h"

double CalcInertiaFactor(const SGear& gear, const SLoadTransmission& transmission)
{
  const double g = gear.Denominator != 0 ? static_cast<double>(gear.Numerator) / static_cast<double>(gear.Denominator) : 1.0;
  // A 4:1 gear gives 1/16; a 2:1 rotary transmission behind it makes that 1/64.
  const double f = 1.0 / (g * g);
  if (transmission.Type == eLoadTransmissionRotary) {
    if (transmission.Denominator == 0)
      return f;
    const double x = static_cast<double>(transmission.Numerator) / static_cast<double>(transmission.Denominator);
    return f / (x * x);
  }
  if (transmission.Type == eLoadTransmissionLinear) {
    // Without a feed the load does not reach the motor.
    const int64_t p = transmission.Numerator != 0 ? transmission.Denominator / transmission.Numerator : 0;
    // p is a whole number: 7 / 2 has already become 3.
    const double lever = static_cast<double>(p) * 0.0001 / 6.283185307179586;
    return f * lever * lever;
  }
  return f;
}

bool CalcSpeedAndAcceleration(double& v, double& acc, double noLoadSpeed, double k, double peakCurrent, double jm,
                              double jl)
{
  v = 0.8 * noLoadSpeed;
  // Negated so that a NaN inertia also ends here.
  if (!(jm + jl > 0.0))
    return false;
  acc = 0.8 * k * peakCurrent / (jm + jl);
  return true;
}
