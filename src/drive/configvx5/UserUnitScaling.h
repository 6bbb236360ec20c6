#pragma once
// The drive's factor group (0x6091, 0x6092, 0x6096) and encoder ratio (0x2319) from the drive
// train and the user units, in exact fractions.

#include <cstdint>

#include "CSysData.h"
#include "SFraction.h"

struct SFactorGroup {
  SFraction GearRatio;     // 0x6091: motor revolutions per revolution of the counting shaft
  SFraction FeedConstant;  // 0x6092: position units per revolution of that shaft
  SFraction VelocityFactor;  // 0x6096
  SFraction EncoderRatio;  // 0x2319: velocity encoder shaft per position encoder shaft
};

// The pole pitch (mm) of a linear motor in the position unit: µm, else mm.
SFraction LinearMotorFeed(int32_t polePitch, int32_t positionUnit);
SFraction CalcVelocityFactor(int32_t increments, const SFraction& feed, const SFraction& gear, const SUnits& units);
SFactorGroup CalcFactorGroup(const SFraction& gear, const SLoadTransmission& transmission, const SUnits& units,
                             int32_t positionIncrements, bool positionOnMotor, int32_t velocityIncrements,
                             bool velocityOnMotor);
// FeedConstant and VelocityFactor of a linear motor; the two ratios stay 1/1.
SFactorGroup LinearMotorFactors(int32_t polePitch, const SUnits& units, int32_t velocityIncrements);

class CCfgGroup;
// Writes the four fractions, numerator before denominator: 0x6091, 0x6092, 0x6096, 0x2319;
// checkOnly: makes only the check that comes before the first write.
void WriteFactorGroupObjects(CCfgGroup& group, const SFactorGroup& factors, bool checkOnly = false);
