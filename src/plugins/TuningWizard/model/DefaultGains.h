#pragma once
// The default gains and profile of the drive's motor and mechanics, the "1x" of the gain
// sliders, and the drive's scales that the duration estimate needs.

#include <cstdint>

#include "TuningParamSet.h"

class IVX;

struct SDefaultGains
{
  int32_t KpVel = 0;
  int32_t KpPos = 0;
  SDefaultProfile Profile;
};

// Reads 0x2330.02, 0x6090.01, 0x2329.03 and 0x2340.01 and computes the defaults; false when a
// calculation fails. A failed read throws the dictionary's error.
bool CalcDefaultGains(IVX& controller, SDefaultGains& out);

// The factor group's factors, the encoder resolution given and the motor's scale; the factors
// stay 0 without a CANopen object.
SDriveScales DriveScales(IVX& controller, uint32_t encoderResolution);
// The motor's value the gain limits come from, and whether the motor is linear.
double MotorGainLimitValue(IVX& controller);
bool IsLinearMotor(IVX& controller);
