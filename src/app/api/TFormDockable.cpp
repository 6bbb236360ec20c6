#include "TFormDockable.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>

TFormDockable::TFormDockable(QWidget* owner, int panelId, int page, bool hideHeader)
  : QWidget(owner), m_panelId(panelId), m_page(page), m_hideHeader(hideHeader), m_owner(owner)
{
}

namespace {

// A panel has a place in the layout while its main window knows an area for it.
bool HasPlace(QDockWidget* panel)
{
  // A panel collapsed to its site's edge has its place there: shown, it slides out.
  if (panel->property("ksAutoHide").toBool())
    return true;
  auto* site = qobject_cast<QMainWindow*>(panel->parentWidget());
  return site != nullptr && (panel->isFloating() || site->dockWidgetArea(panel) != Qt::NoDockWidgetArea);
}

// Where the keyboard goes when the window is shown: the first control in its tab order.
QWidget* FirstFocusTarget(QWidget* form)
{
  if (form->focusProxy() != nullptr)
    return form;
  for (QWidget* w = form->nextInFocusChain(); w != nullptr && w != form; w = w->nextInFocusChain())
  {
    if (form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(form))
      return w;
  }
  return form;
}

}  // namespace

QDockWidget* DockableFormPanel(const QWidget* form)
{
  // The panel may hold the window inside a scroll area; a window boundary ends the search.
  for (QWidget* w = form != nullptr ? form->parentWidget() : nullptr; w != nullptr; w = w->parentWidget())
  {
    if (auto* panel = qobject_cast<QDockWidget*>(w))
      return panel;
    if (w->isWindow())
      break;
  }
  return nullptr;
}

void ShowDockableForm(QWidget* form)
{
  if (form == nullptr)
    return;
  if (QDockWidget* panel = DockableFormPanel(form))
  {
    if (panel->isHidden() && !HasPlace(panel))
    {
      panel->setFloating(true);
      panel->setGeometry(100, 100, form->width(), form->height());
    }
    if (panel->isHidden())
      panel->show();
    // A panel behind another tab comes to the front; a raise picks the tab only when it changes
    // the stacking order.
    panel->lower();
    panel->raise();
    if (panel->isFloating())
      panel->activateWindow();
  }
  else if (QWidget* parent = form->parentWidget(); parent != nullptr && !form->isWindow())
  {
    // Not docked: a window that merely belongs to its owner is shown beside it, not inside it.
    // One that the owner's layout places stays where it is.
    if (parent->layout() == nullptr || parent->layout()->indexOf(form) < 0)
      form->setWindowFlags(Qt::Window);
  }
  form->show();
  if (form->isWindow())
  {
    form->raise();
    form->activateWindow();
  }
  FirstFocusTarget(form)->setFocus(Qt::OtherFocusReason);
}

bool IsDockableFormVisible(const QWidget* form)
{
  if (form == nullptr)
    return false;
  if (QDockWidget* panel = DockableFormPanel(form))
    return !panel->isHidden();
  return form->isVisible();
}
