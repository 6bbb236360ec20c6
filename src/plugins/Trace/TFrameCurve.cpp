/*
 * Builds one row of a check box and a bold, coloured caption, and makes a left click on the
 * caption work like a click on the box. A plain QLabel has no clicked signal, so the widget
 * filters the label's events: eventFilter picks out the mouse release and hands it to
 * LabelCurveClick.
 */
#include "TFrameCurve.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TFrameCurve::TFrameCurve(QWidget* owner, bool checked, const QColor& colour, const QString& caption) : QWidget(owner)
{
  setObjectName(QStringLiteral("FrameCurve"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 0, 0);
  PanelCurve = new QWidget(this);
  auto* row = new QHBoxLayout(PanelCurve);
  row->setContentsMargins(0, 0, 0, 1);
  CheckBoxCurve = new QCheckBox(PanelCurve);
  CheckBoxCurve->setObjectName(QStringLiteral("CheckBoxCurve"));
  CheckBoxCurve->setChecked(checked);
  LabelCurve = new QLabel(caption, PanelCurve);
  LabelCurve->setObjectName(QStringLiteral("LabelCurve"));
  LabelCurve->setTextFormat(Qt::PlainText);  // a source's name from the description or the user
  QFont font = LabelCurve->font();
  font.setPointSizeF(font.pointSizeF() * 16.0 / 15.0);
  font.setBold(true);
  LabelCurve->setFont(font);
  QPalette palette = LabelCurve->palette();
  palette.setColor(QPalette::WindowText, colour);
  LabelCurve->setPalette(palette);
  // A long signal name wraps instead of widening the narrow channel panel.
  LabelCurve->setWordWrap(true);
  LabelCurve->installEventFilter(this);
  row->addWidget(CheckBoxCurve);
  row->addWidget(LabelCurve, 1);
  layout->addWidget(PanelCurve);
}

// click() rather than setChecked(), so that the box emits clicked as for a real click; a disabled
// box ignores it.
void TFrameCurve::LabelCurveClick() { CheckBoxCurve->click(); }

bool TFrameCurve::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == LabelCurve && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Returning true ends the handling of this release; other buttons and events take the normal
    // path below.
    LabelCurveClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
