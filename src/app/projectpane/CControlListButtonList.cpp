/*
 * Shares one set of buttons among all rows of a list. For each row, Reset clears what the previous
 * row assigned, Next hands out buttons in the order they were added, and UpdateVisibility finally
 * shows those that received an ImageIndex. A left press runs the button's OnMouseDown directly
 * instead of the usual click handling.
 */
#include "CControlListButtonList.h"

#include <QBoxLayout>
#include <QMouseEvent>

#include <algorithm>
#include <stdexcept>

TControlListButton::TControlListButton(QWidget* parent) : QToolButton(parent)
{
  setAutoRaise(true);
  setFixedSize(32, 32);
  setIconSize(QSize(20, 20));
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TControlListButton::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton && OnMouseDown) {
    event->accept();
    // The handler may open a menu that outlives this press; take a copy first.
    auto handler = OnMouseDown;
    handler(this);
    return;
  }
  QToolButton::mousePressEvent(event);
}

void CControlListButtonList::Add(TControlListButton* button)
{
  if (button && std::find(m_buttons.begin(), m_buttons.end(), button) == m_buttons.end())
    m_buttons.push_back(button);
}

TControlListButton* CControlListButtonList::Next()
{
  if (m_next >= m_buttons.size())
    throw std::out_of_range("Number of buttons exceeded");
  TControlListButton* button = m_buttons[m_next++];
  // Right-aligned row: moving the button to the front of its box puts it left of those taken
  // before it.
  if (auto* box = qobject_cast<QBoxLayout*>(button->parentWidget() ? button->parentWidget()->layout() : nullptr)) {
    for (int i = 0; i < box->count(); ++i)
      if (box->itemAt(i)->widget() == button) {
        // The buttons taken earlier already occupy the end of the box. With four items left after
        // the removal and taken = 1, this button goes in at index 3, directly left of the first
        // one.
        const int taken = static_cast<int>(m_next) - 1;
        box->removeWidget(button);
        box->insertWidget(box->count() - taken, button);
        break;
      }
  }
  return button;
}

void CControlListButtonList::Reset()
{
  // Visibility stays as it was until UpdateVisibility runs.
  for (TControlListButton* button : m_buttons) {
    button->ImageIndex = -1;
    button->ImageName.clear();
    button->OnMouseDown = nullptr;
  }
  m_next = 0;
}

void CControlListButtonList::UpdateVisibility()
{
  for (TControlListButton* button : m_buttons)
    button->setVisible(button->ImageIndex >= 0);
}
