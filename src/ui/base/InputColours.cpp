#include "InputColours.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace {

// The reason a control's tip shows, so that only its own tip is closed.
constexpr const char* kRefusalProperty = "ksRefusal";
constexpr const char* kInlineProperty = "ksRefusalInline";

void SetBase(QWidget* widget, const QColor& colour)
{
  QPalette p = widget->palette();
  p.setColor(QPalette::Base, colour);
  widget->setPalette(p);
}

// The line edit that paints the text field of a composite control. Under a style sheet it
// gets a palette of its own when polished, so a colour set on the outer control alone never
// shows.
QLineEdit* InnerEdit(QWidget* control)
{
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(control))
    return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return nullptr;
}

}  // namespace

void SetInputColour(QWidget* control, const QColor& colour)
{
  const QColor base = colour.isValid() ? colour : QApplication::palette(control).color(QPalette::Base);
  SetBase(control, base);
  if (QLineEdit* edit = InnerEdit(control)) SetBase(edit, base);
}

void SetReadOnlyColour(QWidget* control)
{
  SetInputColour(control, QApplication::palette(control).color(QPalette::Button));
}

void ShowRefusalTip(QWidget* control, const QString& reason, const QString& normalTip)
{
  if (reason.isEmpty()) {
    control->setToolTip(normalTip);
    const QString shown = control->property(kRefusalProperty).toString();
    if (shown.isEmpty()) return;
    control->setProperty(kRefusalProperty, QVariant());
    if (QToolTip::isVisible() && QToolTip::text() == shown) QToolTip::hideText();
    return;
  }
  control->setToolTip(reason);
  control->setProperty(kRefusalProperty, reason);
  // Below the field, so the tip covers neither the text nor the caret; a hidden field keeps
  // the reason for when the user points at it.
  if (control->isVisible() && !control->property(kInlineProperty).toBool())
    QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), reason, control);
}

void ShowRefusalsInline(QWidget* control)
{
  control->setProperty(kInlineProperty, true);
}
