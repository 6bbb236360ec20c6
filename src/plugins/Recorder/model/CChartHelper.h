#pragma once
// The recorder chart's value axes beside the plot, their zoom by steps, the plot area's hit test
// and the running mean of the time steps, over the chart's axes as IChartAxes shows them.
// Main thread only.

#include "IRecorder.h"

// The axes of a chart: the time axis, the left and right standard axes and the custom value axes
// 0..n-1. Pixels are the chart's client pixels.
class KS_RECORDER_API IChartAxes
{
public:
  static constexpr int kTimeAxis = -3;
  static constexpr int kLeftAxis = -2;
  static constexpr int kRightAxis = -1;

  virtual ~IChartAxes() = default;
  virtual int GetCustomAxisCount() const = 0;
  virtual bool IsAxisVisible(int axis) const = 0;
  // A custom axis that stands on the right side of the plot.
  virtual bool IsOtherSide(int custom) const = 0;
  virtual int GetMaxLabelWidth(int custom) const = 0;
  // What the axis takes beyond its labels (ticks and title).
  virtual int GetAxisWidth(int custom) const = 0;
  // Pixels from the plot's edge on the axis' side; negative lies outside the plot.
  virtual void SetAxisPosition(int custom, int position) = 0;
  virtual void SetMargins(int left, int right) = 0;
  virtual void GetRange(int axis, double& minimum, double& maximum) const = 0;
  virtual void SetRange(int axis, double minimum, double maximum) = 0;
  // The pixel span of an axis along its direction: x for the time axis, y for a value axis.
  virtual int GetStartPixel(int axis) const = 0;
  virtual int GetEndPixel(int axis) const = 0;
};

// True when every tick of a value axis from minimum to maximum with `intervals` equal intervals
// (Qt Charts' fixed ticks) falls on a whole number: then its labels need no decimals (the curves
// hold whole numbers).
KS_RECORDER_API bool TicksAreWhole(double minimum, double maximum, int intervals = 4);

class KS_RECORDER_API CChartHelper
{
public:
  // window: time steps per averaging block. dpi: the screen's, for the margins and gaps.
  CChartHelper(IChartAxes& chart, int window, int dpi = 96);

  // The chart has laid out its axes: from now on ArrangeAxes measures and places them.
  void OnChartNotify() { m_armed = true; }
  bool IsArmed() const { return m_armed; }

  // A margin of -1 stands for DefaultMargin.
  void ArrangeAxes(int firstAxis, int leftOffset, int rightOffset, int leftMargin, int rightMargin);
  void ZoomStep(bool zoomIn);
  bool InPlotArea(int x, int y) const;
  int VisibleValueAxisCount() const;
  // The mean after taking the step: the first step until a block is complete, then the mean of
  // the last complete block.
  float AddTimeStep(float step);
  void ResetAverage();

  int DefaultMargin() const { return m_defaultMargin; }
  int MarginStep() const { return m_marginStep; }
  int AxisGap() const { return m_axisGap; }

private:
  void ZoomAxis(int axis, bool zoomIn);

  IChartAxes& m_chart;
  const int m_window;
  const int m_defaultMargin;
  const int m_marginStep;
  const int m_axisGap;
  int m_count = 0;
  float m_sum = 0;
  float m_average = -1;
  bool m_armed = false;
};
