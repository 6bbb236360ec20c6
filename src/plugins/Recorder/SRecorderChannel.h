#pragma once
// One channel of the recorder frame: its curve's series and the points it holds, the points
// moved out of the window while recording, and what the chart draws of them.

#include "CCurve.h"

class QLineSeries;

struct SRecorderChannel
{
  QLineSeries* Series = nullptr;  // the curve; null when the channel has none
  CCurve Points;                  // what the curve holds
  CCurve Archive;                 // points moved out of the window while recording
  SCurveTrace Trace;              // what the chart draws of Points
  double Factor = 1.0;
  int DataType = 4;
};
