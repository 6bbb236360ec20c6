#pragma once
// Helpers of the default controller parameters that the System group shares: the inertia that
// gear and load transmission reflect to the motor shaft, and speed and acceleration limits.

#include "CDriveData.h"
#include "CSysData.h"

// 1 / gear² (a zero gear denominator counts as ratio 1), times 1 / ratio² of a rotary
// transmission (none for a zero denominator) or (feed x 0.0001 / 2pi)² of a linear one, with the
// feed the 64-bit quotient denominator / numerator (no feed for a zero numerator).
double CalcInertiaFactor(const SGear& gear, const SLoadTransmission& transmission);

// v = 0.8 x no-load speed, always; acc = 0.8 x k x peak current / total inertia. False when the
// total inertia is not above 0 (acc then stays untouched).
bool CalcSpeedAndAcceleration(double& v, double& acc, double noLoadSpeed, double k, double peakCurrent, double jm,
                              double jl);
