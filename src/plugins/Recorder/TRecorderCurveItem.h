#pragma once
// The recorder frame's curves, drawn over the chart's plot area from each channel's trace:
// above the grid and the axes, below the evaluation mode's series and the legend, clipped to
// the plot as Qt Charts clips a series. The samples are lines while the plot has room for
// them, else per pixel column a line from its lowest to its highest value joined to the next.

#include <QGraphicsItem>
#include <QLineF>
#include <QRectF>

#include <vector>

#include "SRecorderChannel.h"

class QValueAxis;
class TFrameRecorder;

class TRecorderCurveItem final : public QGraphicsItem
{
public:
  TRecorderCurveItem(QGraphicsItem* chart, const TFrameRecorder& frame);

  // Between the chart's axes (3) and its series (4).
  static constexpr double kCurveZ = 3.5;

  // The lines that draw a channel's trace on the plot, in chart pixels (empty without an axis
  // that spans some values, or without a plot).
  static void CurveLines(const SRecorderChannel& channel, const QValueAxis* axis, const QRectF& plot,
                         std::vector<QLineF>& lines);

  void SetPlotArea(const QRectF& plot);
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
  // The frame's curves in the chart's order of series, as Qt Charts would stack them.
  void PaintCurves(QPainter& painter) const;

  const TFrameRecorder& m_frame;
  QRectF m_plot;
};
