/*
 * Arranges items in rows from left to right and derives the height a given width needs from the
 * same pass. DoLayout does both jobs: heightForWidth calls it to measure, setGeometry to place, so
 * the two cannot disagree. Size hints come from the items themselves, and items that report
 * themselves empty take no space in any of these calculations.
 */
#include "TFlowLayout.h"

#include <QWidget>

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
  : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing)
{
}

TFlowLayout::~TFlowLayout()
{
  // The layout owns its items; takeAt(0) shortens the list each round and returns null once it is
  // empty, which ends the loop.
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void TFlowLayout::addItem(QLayoutItem* item)
{
  m_items.append(item);
}

QLayoutItem* TFlowLayout::itemAt(int index) const
{
  return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int TFlowLayout::heightForWidth(int width) const
{
  return DoLayout(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
  // As wide as the widest item: narrower, an item would be cut instead of wrapped.
  QSize size;
  for (const QLayoutItem* item : m_items)
    if (!item->isEmpty())
      size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const
{
  // All items in one column: the height a narrow dock asks for before it knows its width.
  QSize size;
  int height = 0;
  for (const QLayoutItem* item : m_items) {
    if (item->isEmpty())
      continue;
    const QSize hint = item->sizeHint();
    size.setWidth(std::max(size.width(), hint.width()));
    height += (height > 0 ? m_vSpacing : 0) + hint.height();
  }
  const QMargins m = contentsMargins();
  return QSize(size.width() + m.left() + m.right(), height + m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect& rect)
{
  QLayout::setGeometry(rect);
  DoLayout(rect, true);
}

int TFlowLayout::DoLayout(const QRect& rect, bool apply) const
{
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (QLayoutItem* item : m_items) {
    if (item->isEmpty())
      continue;
    const QSize hint = item->sizeHint();
    // The first item of a row never wraps, even when it is too wide, so no empty row arises.
    // QRect::right() is x + width - 1: in an area from 0 to 100 wide, an item of 40 at x = 60 ends
    // at 100 and still fits.
    if (x > area.x() && x + hint.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + m_vSpacing;
      rowHeight = 0;
    }
    if (apply)
      item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + m_hSpacing;
    rowHeight = std::max(rowHeight, hint.height());
  }
  // Relative to the top of rect; the top margin is already contained in y.
  return y + rowHeight - rect.y() + m.bottom();
}
