/*
 * Turns mouse events of the view into chart pixels and hands them to the frame, which does the
 * zooming, panning and measuring. The view itself keeps only the state of a drag: the rubber band
 * with its origin, or the last panning position. A press starts one of the two, moves update it
 * and the release ends it.
 */
#include "TRecorderChartView.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include "TFrameRecorder.h"

TRecorderChartView::TRecorderChartView(QChart* chart, TFrameRecorder& frame) : QChartView(chart), m_frame(frame)
{
  setRenderHint(QPainter::Antialiasing, false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // The band is drawn here instead, since Qt's own would zoom the chart without the frame.
  setRubberBand(QChartView::NoRubberBand);
}

QPoint TRecorderChartView::ChartPos(const QPoint& pos) const
{
  return chart()->mapFromScene(mapToScene(pos)).toPoint();
}

void TRecorderChartView::mousePressEvent(QMouseEvent* event)
{
  const QPoint p = ChartPos(event->pos());
  m_frame.ChartTraceMouseDown(event->button(), p.x(), p.y());
  // While recording runs, a press reaches the frame but starts neither a band nor panning.
  if (!m_frame.IsRunning())
  {
    const bool zoomMode = m_frame.ActionZoom->isChecked();
    if (zoomMode && event->button() == Qt::LeftButton)
    {
      // The origin is kept twice: in viewport pixels to draw the band, in chart pixels for the
      // zoom.
      m_origin = event->pos();
      m_chartOrigin = p;
      if (!m_band)
        m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
      m_band->setGeometry(QRect(m_origin, QSize()));
      m_band->show();
    }
    else if ((!zoomMode && event->button() == Qt::LeftButton) || (zoomMode && event->button() == Qt::RightButton))
    {
      m_panning = m_frame.FPanningAllowed;
      m_last = p;
    }
  }
  event->accept();
}

void TRecorderChartView::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint p = ChartPos(event->pos());
  if (m_band && m_band->isVisible())
    m_band->setGeometry(QRect(m_origin, event->pos()).normalized());
  else if (m_panning && (event->buttons() & (Qt::LeftButton | Qt::RightButton)))
  {
    // The last position advances only after an accepted pan, and a refusal ends panning until the
    // next press.
    if (m_frame.ChartTracePan(p.x() - m_last.x(), p.y() - m_last.y()))
      m_last = p;
    else
      m_panning = false;
  }
  m_frame.ChartTraceMouseMove(p.x(), p.y());
  event->accept();
}

void TRecorderChartView::mouseReleaseEvent(QMouseEvent* event)
{
  const QPoint p = ChartPos(event->pos());
  bool rectangle = false;
  if (m_band && m_band->isVisible() && event->button() == Qt::LeftButton)
  {
    m_band->hide();
    // Only the width counts: from x 100 to 80 is a rectangle, while a click or a purely vertical
    // drag is not.
    rectangle = p.x() != m_chartOrigin.x();
  }
  m_panning = false;
  // The pre-zoom ranges are saved by the release before the rectangle takes effect.
  m_frame.ChartTraceMouseUp(event->button(), p.x(), p.y(), rectangle);
  if (rectangle)
    m_frame.ChartTraceRubberBand(m_chartOrigin.x(), m_chartOrigin.y(), p.x(), p.y());
  event->accept();
}

void TRecorderChartView::wheelEvent(QWheelEvent* event)
{
  const QPoint p = ChartPos(event->position().toPoint());
  m_frame.ChartTraceMouseWheel(event->angleDelta().y(), p.x(), p.y());
  event->accept();
}

void TRecorderChartView::leaveEvent(QEvent* event)
{
  m_frame.UpdateStatusPanels();
  QChartView::leaveEvent(event);
}
