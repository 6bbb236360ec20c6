#pragma once
// Judges a recorded step response: whether it is usable at all, and its rise time (step to the
// first entry into the target corridor), settling time (to the last entry) and overshoot.
// The corridor is the drive's position or velocity window of the response's parameters.

#include <cstdint>

#include "SStepResponse.h"

class CEvalStepResponse
{
public:
  // True when usable; then the three figures are filled in and, for a position step, the curves
  // and the step are made relative to the start value. Never throws.
  bool Evaluate(SStepResponse& response);

  // The stages of Evaluate, in this order.
  void ClipCorridorCrossings(SStepResponse& response);
  void EvaluateTimes(SStepResponse& response);
  void EvaluateOvershoot(SStepResponse& response);

  // Half-width of the target corridor for the response's mode.
  static int64_t CorridorHalfWidth(const SStepResponse& response);
};
