#pragma once
// The recorder frame's chart view: hands the mouse and the wheel to the frame in chart pixels
// and draws the rubber band of the zoom.

#include <QChartView>
#include <QPoint>

class QRubberBand;
class TFrameRecorder;

class TRecorderChartView final : public QChartView
{
public:
  TRecorderChartView(QChart* chart, TFrameRecorder& frame);

protected:
  QPoint ChartPos(const QPoint& pos) const;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  TFrameRecorder& m_frame;
  QRubberBand* m_band = nullptr;
  QPoint m_origin;
  QPoint m_chartOrigin;
  QPoint m_last;
  bool m_panning = false;
};
