#pragma once
// The numbers behind the step-response chart: axis ranges of a step being recorded and of a
// stored response, the widening of an axis to its data, and the target-corridor band.

#include <array>
#include <cstdint>

#include "SStepResponse.h"

struct SAxisRange
{
  double Min = 0;
  double Max = 0;
};

// The step with 5 % of its height above and below.
SAxisRange StepAxisRange(int32_t start, int32_t end);
// Widens (never narrows) an axis so that the data from lo to hi fits with 5 % to spare.
SAxisRange WidenToData(SAxisRange axis, double lo, double hi);
// A stored response's value axis: its actual values with 5 % and the corridor half-width.
SAxisRange ResponseValueRange(const SStepResponse& response);
// Its time axis: first to last sample of the actual curve.
SAxisRange ResponseTimeRange(const SStepResponse& response);

struct SBandPoint
{
  double X = 0;
  double Y = 0;
};
// The corridor as four points: lower edge from the first time to the end, upper edge back.
std::array<SBandPoint, 4> CorridorBand(const SStepResponse& response);
