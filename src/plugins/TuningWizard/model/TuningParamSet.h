#pragma once
// The tuning window's bookkeeping of its parameter set: taking over values that come from the
// drive, where the gain and feed-forward sliders stand, and how long a step takes with the
// current profile (for the automatic recording duration).

#include <cstdint>

#include "STuningParams.h"

class CTuningData;

// Default profile of the drive, the profile's upper bounds for the estimate.
struct SDefaultProfile
{
  uint32_t ProfileVel = 0;
  uint32_t ProfileAcc = 0;
  uint32_t ProfileDec = 0;
};

// What the estimate needs from the drive: the factor group's velocity and position factors, the
// encoder resolution (0x608F.01) and 60 for a rotary motor or the linear scale of a linear one.
struct SDriveScales
{
  double VelocityFactor = 0;
  double PositionFactor = 0;
  double EncoderResolution = 0;
  double Scale = 60;
};

enum eTuningParamChange {
  eTuningParamNone,        // not a parameter of the set, or equal to the stored value
  eTuningParamController,  // gain, feed-forward or window taken over
  eTuningParamProfile,     // profile taken over: the automatic duration follows
  eTuningParamActual,      // actual position or velocity
};

struct STuningParamValues
{
  STuningParams Params;
  int32_t ActPos = 0;
  int32_t ActVel = 0;
};

// Takes a value from the drive into the set when it differs from the stored one and marks the
// tuning data's controller or profile parameters changed (tuningData may be null). The profile
// velocity is ignored while a return move runs.
eTuningParamChange StoreTuningParam(STuningParamValues& values, int index, int subIndex, int64_t value,
                                    bool returnMoveActive, CTuningData* tuningData);

// Slider of a gain: 1000 at the default gain, 2000 at ten times, 0 at a tenth; `current` when
// the position cannot be computed.
int GainSliderPosition(double value, double base, int current);
// Slider of a feed-forward value at `scale` per step; `current` when negative or not computable.
int FFSliderPosition(double value, double scale, int current);

// Time in ms the drive needs from one value to the other (mode 0 position, 1 velocity) with the
// smaller of the default and the current profile; -1 when it cannot be estimated.
int ExpectedDuration(uint32_t mode, int64_t from, int64_t to, const STuningParams& params,
                     const SDefaultProfile& defaults, const SDriveScales& scales);

// Automatic recording duration for an expected step duration in ms: 2x, at least 500 ms, for a
// position step, 4x, at least 150 ms, for a velocity step; at most `maximum`, rounded up to
// whole `step`s.
int64_t AutoDuration(uint32_t mode, int expected, int64_t maximum = 12500, int64_t step = 50);
