#include "TRecorderCurveItem.h"

#include <QChart>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "CurveRuns.h"
#include "TFrameRecorder.h"

namespace {

// Lines of a wide solid pen. Stroking them (what the raster engine does for any pen wider than
// a pixel) costs far more than filling the same pixels. On an unscaled raster without
// antialiasing, and with an opaque pen, a line less than two pixels wide becomes the vertical runs
// of pixels its square-capped stroke covers (its upper half in the column of its upper end,
// its lower half in the other's), filled as a few wide rectangles (FillRuns); any other line
// becomes that many one-pixel lines side by side across its main direction. Scaled painters
// (printers) and other devices (SVG) get the pen.
void DrawWideLines(QPainter& painter, const QPen& pen, const std::vector<QLineF>& lines)
{
  const QPaintEngine* engine = painter.paintEngine();
  const int width = pen.width();
  const bool filled = engine && engine->type() == QPaintEngine::Raster &&
                      painter.transform().type() <= QTransform::TxTranslate &&
                      !painter.testRenderHint(QPainter::Antialiasing) && !pen.isCosmetic() &&
                      pen.style() == Qt::SolidLine && pen.capStyle() == Qt::SquareCap && pen.brush().isOpaque() &&
                      width > 1 && width <= 8 && pen.widthF() == width;
  if (!filled)
  {
    painter.setPen(pen);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    return;
  }
  std::vector<SPixelRun> runs;
  std::vector<QLineF> thin;
  runs.reserve(2 * lines.size());
  const double half = width / 2.0;
  // The pixels whose centres the stroke of a vertical line from y0 to y1 at x covers.
  auto run = [&](double x, double y0, double y1) {
    runs.push_back({static_cast<int>(std::floor(x - half + 0.5)), static_cast<int>(std::floor(std::min(y0, y1) - half + 0.5)),
                    static_cast<int>(std::floor(std::max(y0, y1) + half + 0.5))});
  };
  for (const QLineF& line : lines)
  {
    if (line.x1() == line.x2())
      run(line.x1(), line.y1(), line.y2());
    else if (std::abs(line.dx()) < 2)
    {
      const double middle = (line.y1() + line.y2()) / 2;
      run(line.x1(), line.y1(), middle);
      run(line.x2(), middle, line.y2());
    }
    else
    {
      const bool flat = std::abs(line.dx()) >= std::abs(line.dy());
      for (int k = 0; k < width; ++k)
      {
        const double offset = k - (width - 1) / 2.0;
        thin.push_back(flat ? line.translated(0, offset) : line.translated(offset, 0));
      }
    }
  }
  std::vector<SPixelRect> fill;
  FillRuns(runs, width, fill);
  std::vector<QRect> rects;
  rects.reserve(fill.size());
  for (const SPixelRect& r : fill)
    rects.emplace_back(r.Left, r.Top, r.Width, r.Height);
  painter.setPen(Qt::NoPen);
  painter.setBrush(pen.brush());
  painter.drawRects(rects.data(), static_cast<int>(rects.size()));
  if (!thin.empty())
  {
    QPen one(pen);
    one.setWidth(1);
    painter.setPen(one);
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(thin.data(), static_cast<int>(thin.size()));
  }
}

}  // namespace

TRecorderCurveItem::TRecorderCurveItem(QGraphicsItem* chart, const TFrameRecorder& frame) : QGraphicsItem(chart), m_frame(frame)
{
  setZValue(kCurveZ);
  setAcceptedMouseButtons(Qt::NoButton);
}

void TRecorderCurveItem::SetPlotArea(const QRectF& plot)
{
  if (plot == m_plot)
    return;
  prepareGeometryChange();
  m_plot = plot;
}

QRectF TRecorderCurveItem::boundingRect() const
{
  return m_plot;
}

void TRecorderCurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
  painter->save();
  // A rectangle, not a shape: the raster engine fills within a rectangular clip at full speed.
  painter->setClipRect(m_plot, Qt::IntersectClip);
  PaintCurves(*painter);
  painter->restore();
}

void TRecorderCurveItem::CurveLines(const SRecorderChannel& channel, const QValueAxis* axis, const QRectF& plot,
                                    std::vector<QLineF>& lines)
{
  lines.clear();
  const SCurveTrace& trace = channel.Trace;
  const double timeSpan = trace.XMax - trace.XMin;
  const double valueSpan = axis ? axis->max() - axis->min() : 0;
  if (!axis || !(valueSpan > 0) || plot.width() <= 0 || plot.height() <= 0)
    return;
  const double timeScale = timeSpan > 0 ? plot.width() / timeSpan : 0;
  const double valueScale = plot.height() / valueSpan;
  const double top = axis->max();
  auto at = [&](const SCurvePoint& p) {
    return QPointF(plot.left() + (p.X - trace.XMin) * timeScale, plot.top() + (top - p.Y) * valueScale);
  };
  if (!trace.Dense)
  {
    lines.reserve(trace.Points.size());
    for (size_t i = 1; i < trace.Points.size(); ++i)
      lines.emplace_back(at(trace.Points[i - 1]), at(trace.Points[i]));
    return;
  }
  // A column's samples lie within its pixel: a vertical line from its lowest to its highest
  // value, joined from the last value of the column before to its first.
  const double columnWidth = plot.width() / trace.ColumnCount;
  lines.reserve(2 * trace.Columns.size() + 2);
  bool joined = trace.HasBefore;
  QPointF previous = trace.HasBefore ? at(trace.Before) : QPointF();
  for (const SCurveColumn& c : trace.Columns)
  {
    const double x = plot.left() + (c.Column + 0.5) * columnWidth;
    auto y = [&](double value) { return plot.top() + (top - value) * valueScale; };
    if (joined)
      lines.emplace_back(previous, QPointF(x, y(c.First)));
    if (c.High != c.Low)
      lines.emplace_back(QPointF(x, y(c.High)), QPointF(x, y(c.Low)));
    previous = QPointF(x, y(c.Last));
    joined = true;
  }
  if (trace.HasAfter && joined)
    lines.emplace_back(previous, at(trace.After));
}

void TRecorderCurveItem::PaintCurves(QPainter& painter) const
{
  std::vector<QLineF> lines;
  // In the chart's order of series, as Qt Charts would stack them.
  for (QAbstractSeries* series : m_frame.Chart1->series())
  {
    const int c = m_frame.ChannelOf(series);
    if (c < 0 || !series->isVisible())
      continue;
    const SRecorderChannel& channel = *m_frame.Channel(c);
    CurveLines(channel, m_frame.AxisOf(channel.Series), m_frame.PlotArea(), lines);
    if (lines.empty())
      continue;
    DrawWideLines(painter, channel.Series->pen(), lines);
  }
}
