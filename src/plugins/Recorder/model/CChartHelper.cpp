#include "CChartHelper.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// value x dpi / 96, rounded as the window helpers scale sizes.
int Scale(int value, int dpi)
{
  return static_cast<int>(std::lround(static_cast<double>(value) * dpi / 96.0));
}

}  // namespace

CChartHelper::CChartHelper(IChartAxes& chart, int window, int dpi)
  : m_chart(chart),
    m_window(window),
    m_defaultMargin(Scale(20, dpi)),
    m_marginStep(Scale(25, dpi)),
    m_axisGap(Scale(32, dpi))
{
}

void CChartHelper::ArrangeAxes(int firstAxis, int leftOffset, int rightOffset, int leftMargin, int rightMargin)
{
  if (!m_armed)
    return;
  int left = leftOffset;
  int right = rightOffset;
  int lm = leftMargin == -1 ? m_defaultMargin : leftMargin;
  int rm = rightMargin == -1 ? m_defaultMargin : rightMargin;
  for (int i = firstAxis; i < m_chart.GetCustomAxisCount() && m_armed; ++i)
  {
    if (m_chart.IsAxisVisible(i))
    {
      const int labels = m_chart.GetMaxLabelWidth(i);
      const int taken = labels + m_chart.GetAxisWidth(i) + m_axisGap;
      if (m_chart.IsOtherSide(i))
      {
        m_chart.SetAxisPosition(i, right);
        right -= taken;
        rm += m_marginStep + labels;
      }
      else
      {
        m_chart.SetAxisPosition(i, left);
        left -= taken;
        lm += m_marginStep + labels;
      }
    }
    m_chart.SetMargins(lm, rm);
  }
}

void CChartHelper::ZoomAxis(int axis, bool zoomIn)
{
  double minimum = 0;
  double maximum = 0;
  m_chart.GetRange(axis, minimum, maximum);
  const double c = 0.02 * (maximum - minimum);
  if (!zoomIn)
    m_chart.SetRange(axis, minimum - c, maximum + c);
  else if (maximum - c > minimum + c)
    m_chart.SetRange(axis, minimum + c, maximum - c);
}

void CChartHelper::ZoomStep(bool zoomIn)
{
  ZoomAxis(IChartAxes::kTimeAxis, zoomIn);
  for (int axis : {IChartAxes::kLeftAxis, IChartAxes::kRightAxis})
    if (m_chart.IsAxisVisible(axis))
      ZoomAxis(axis, zoomIn);
  for (int i = 0; i < m_chart.GetCustomAxisCount(); ++i)
    if (m_chart.IsAxisVisible(i))
      ZoomAxis(i, zoomIn);
}

bool CChartHelper::InPlotArea(int x, int y) const
{
  // The left axis gives the plot's height even while it is hidden.
  return m_chart.GetStartPixel(IChartAxes::kTimeAxis) <= x && x <= m_chart.GetEndPixel(IChartAxes::kTimeAxis) &&
         m_chart.GetStartPixel(IChartAxes::kLeftAxis) <= y && y <= m_chart.GetEndPixel(IChartAxes::kLeftAxis);
}

int CChartHelper::VisibleValueAxisCount() const
{
  int count = 0;
  for (int axis : {IChartAxes::kLeftAxis, IChartAxes::kRightAxis})
    count += m_chart.IsAxisVisible(axis) ? 1 : 0;
  for (int i = 0; i < m_chart.GetCustomAxisCount(); ++i)
    count += m_chart.IsAxisVisible(i) ? 1 : 0;
  return count;
}

float CChartHelper::AddTimeStep(float step)
{
  ++m_count;
  m_sum += step;
  if (m_average == -1)
    m_average = step;
  if (m_count >= m_window)
  {
    m_average = m_sum / static_cast<float>(m_count);
    m_count = 0;
    m_sum = 0;
  }
  return m_average;
}

void CChartHelper::ResetAverage()
{
  m_count = 0;
  m_sum = 0;
  m_average = -1;
}

bool TicksAreWhole(double minimum, double maximum, int intervals)
{
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || intervals < 1)
    return false;
  const double step = (maximum - minimum) / intervals;
  auto whole = [](double v) { return std::abs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::abs(v)); };
  return step != 0 && whole(minimum) && whole(step);
}
