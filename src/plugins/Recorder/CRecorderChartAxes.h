#pragma once
// The recorder frame's axes as the chart helper measures and zooms them. Qt Charts lays the
// value axes of one side beside each other and reserves their width itself, so positions are
// its business and the margins stay at their default.

#include "CChartHelper.h"

class QValueAxis;
class TFrameRecorder;

class CRecorderChartAxes final : public IChartAxes
{
public:
  explicit CRecorderChartAxes(TFrameRecorder& frame) : m_frame(frame) {}

  int GetCustomAxisCount() const override { return 4; }
  bool IsAxisVisible(int axis) const override;
  bool IsOtherSide(int custom) const override { return custom % 2 == 1; }
  int GetMaxLabelWidth(int) const override { return 0; }
  int GetAxisWidth(int) const override { return 0; }
  void SetAxisPosition(int, int) override {}
  void SetMargins(int left, int right) override;
  void GetRange(int axis, double& minimum, double& maximum) const override;
  void SetRange(int axis, double minimum, double maximum) override;
  int GetStartPixel(int axis) const override;
  int GetEndPixel(int axis) const override;

private:
  QValueAxis* Axis(int axis) const;

  TFrameRecorder& m_frame;
};
