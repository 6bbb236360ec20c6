/*
 * Gives the chart helper access to the recorder frame's Qt axes: kTimeAxis stands for the time
 * axis, 0 to 3 for the value axes, and other numbers have no axis and read as the range 0 to 0. It
 * keeps no state; ranges and pixels are read from the frame at each call, and a new time range
 * goes through the frame's SetTimeWindow.
 */
#include "CRecorderChartAxes.h"

#include <QChart>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "HlpVcl.h"
#include "TFrameRecorder.h"

bool CRecorderChartAxes::IsAxisVisible(int axis) const
{
  if (axis == kTimeAxis)
    return true;
  if (axis < 0)
    return false;  // the standard left and right axes stay hidden
  return m_frame.FAxes[axis]->isVisible();
}

void CRecorderChartAxes::SetMargins(int left, int right)
{
  const int standard = ScaleToDpi(20);
  const QMargins margins(std::min(left, standard), ScaleToDpi(25), std::min(right, standard), ScaleToDpi(5));
  if (m_frame.Chart1->margins() != margins)
    m_frame.Chart1->setMargins(margins);
}

void CRecorderChartAxes::GetRange(int axis, double& minimum, double& maximum) const
{
  const QValueAxis* a = Axis(axis);
  minimum = a ? a->min() : 0;
  maximum = a ? a->max() : 0;
}

void CRecorderChartAxes::SetRange(int axis, double minimum, double maximum)
{
  if (axis == kTimeAxis)
    m_frame.SetTimeWindow(minimum, maximum);
  else if (QValueAxis* a = Axis(axis))
    a->setRange(minimum, maximum);
}

int CRecorderChartAxes::GetStartPixel(int axis) const
{
  const QRectF plot = m_frame.PlotArea();
  // Both ends are rounded into the plot: an area from 50.4 to 300.7 gives start pixel 51 here and
  // end pixel 300 in GetEndPixel.
  return axis == kTimeAxis ? static_cast<int>(std::ceil(plot.left())) : static_cast<int>(std::ceil(plot.top()));
}

int CRecorderChartAxes::GetEndPixel(int axis) const
{
  const QRectF plot = m_frame.PlotArea();
  return axis == kTimeAxis ? static_cast<int>(std::floor(plot.right())) : static_cast<int>(std::floor(plot.bottom()));
}

QValueAxis* CRecorderChartAxes::Axis(int axis) const
{
  if (axis == kTimeAxis)
    return m_frame.FTimeAxis;
  return axis >= 0 && axis < 4 ? m_frame.FAxes[axis] : nullptr;
}
