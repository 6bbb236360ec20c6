/*
 * Shows a column of equally high row widgets that the factory creates and the owner fills through
 * OnShowRow. The list filters the events of its rows and turns them, like its own key events, into
 * a hot row, a selected row and callbacks. Changing the hot row refreshes all rows, while changing
 * the selection only recolours the two rows concerned. Mouse and keyboard both end in Click, which
 * selects first and notifies afterwards.
 */
#include "TControlList.h"

#include <algorithm>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

TControlList::TControlList(QWidget* owner, int itemHeight, TRowFactory factory)
  : QFrame(owner), m_itemHeight(itemHeight), m_factory(std::move(factory)), m_layout(new QVBoxLayout(this))
{
  setFrameShape(QFrame::NoFrame);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_layout->setAlignment(Qt::AlignTop);
  // Without this the Window colour set below would not be painted; the rows need it for the same
  // reason.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(kColour));
  setPalette(p);
  // Empty at first; SetItemCount keeps the height in step with the rows.
  setFixedHeight(0);
  setFocusPolicy(Qt::StrongFocus);
}

QWidget* TControlList::GetRow(int row) const
{
  return row >= 0 && row < GetItemCount() ? m_rows[size_t(row)] : nullptr;
}

// Adds or removes rows at the end only, so the remaining widgets keep their index. A negative
// count empties the list.
void TControlList::SetItemCount(int count)
{
  count = std::max(count, 0);
  while (GetItemCount() > count) {
    delete m_rows.back();
    m_rows.pop_back();
  }
  while (GetItemCount() < count) {
    QWidget* row = m_factory(this);
    row->setFixedHeight(m_itemHeight);
    row->setAutoFillBackground(true);
    row->setMouseTracking(true);
    row->installEventFilter(this);
    // Clicks on a row's texts and pictures count as clicks on the row. Its buttons keep their
    // own clicks, and so do the panels that hold them: a panel that lets the mouse through
    // lets it through for all its children as well.
    for (QWidget* child : row->findChildren<QWidget*>())
      child->setAttribute(Qt::WA_TransparentForMouseEvents,
                          !qobject_cast<QAbstractButton*>(child) && child->findChildren<QAbstractButton*>().isEmpty());
    m_layout->addWidget(row);
    m_rows.push_back(row);
    // A widget added to a list on screen stays hidden until shown.
    row->show();
  }
  // A hot or selected index past the new end is dropped without calling OnItemIndexChanged. With
  // three rows left, index 3 becomes -1 and index 2 stays.
  if (m_hot >= count)
    m_hot = -1;
  if (m_selected >= count)
    m_selected = -1;
  setFixedHeight(count * m_itemHeight);
  UpdateAll();
}

void TControlList::SetHotItemIndex(int row)
{
  if (row < -1 || row >= GetItemCount())
    row = -1;
  if (row == m_hot)
    return;
  m_hot = row;
  // Refills every row, not just the two affected, so OnShowRow runs for each of them. The early
  // return above keeps mouse moves within one row from repeating this.
  UpdateAll();
}

void TControlList::SetItemIndexSilent(int row)
{
  if (row < -1 || row >= GetItemCount())
    row = -1;
  if (row == m_selected)
    return;
  // The old row can only be repainted in the normal or hot colour once m_selected has moved on.
  // Paint ignores -1, so no check is needed here.
  const int old = m_selected;
  m_selected = row;
  Paint(old);
  Paint(row);
}

void TControlList::UpdateItem(int row)
{
  QWidget* widget = GetRow(row);
  if (!widget)
    return;
  if (OnShowRow)
    OnShowRow(row, widget);
  Paint(row);
}

void TControlList::UpdateAll()
{
  for (int i = 0; i < GetItemCount(); ++i)
    UpdateItem(i);
}

void TControlList::Paint(int row)
{
  QWidget* widget = GetRow(row);
  if (!widget)
    return;
  // Selection wins over hot: a row that is both gets the selected colour.
  const QRgb colour = row == m_selected ? kSelectedColour : row == m_hot ? kHotColour : kColour;
  QPalette p = widget->palette();
  // Setting a palette triggers an update of the widget, so it is skipped when the colour already
  // fits.
  if (p.color(QPalette::Window) != QColor(colour)) {
    p.setColor(QPalette::Window, QColor(colour));
    widget->setPalette(p);
  }
}

// Climbs the parents until it meets a row, so a button deep inside row 2 gives 2. A widget outside
// the rows gives -1.
int TControlList::RowOfWidget(const QWidget* widget) const
{
  for (; widget; widget = widget->parentWidget())
    if (const int row = RowOf(widget); row >= 0)
      return row;
  return -1;
}

int TControlList::RowOf(const QObject* widget) const
{
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i] == widget)
      return int(i);
  return -1;
}

bool TControlList::eventFilter(QObject* watched, QEvent* event)
{
  const int row = RowOf(watched);
  if (row >= 0) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
      SetHotItemIndex(row);
      break;
    case QEvent::Leave:
      // Only the row that is still hot clears the mark; a late Leave must not wipe out a newer hot
      // row.
      if (m_hot == row)
        SetHotItemIndex(-1);
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SetHotItemIndex(row);
        m_pressedRow = row;
        return true;  // the row's press: the list below must not take it for its empty area
      }
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Cleared before Click, so the callbacks run with no press pending. The row counts as
        // clicked only if the press was on it too.
        const int pressed = m_pressedRow;
        m_pressedRow = -1;
        if (pressed == row)
          Click(row);
        return true;
      }
      break;
    case QEvent::ContextMenu:
      SetHotItemIndex(row);
      if (OnContextPopup)
        OnContextPopup(row, static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    default:
      break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TControlList::Click(int row)
{
  // A callback may delete the list. The guarded pointer then turns null and the remaining
  // callbacks are skipped.
  QPointer<TControlList> self(this);
  if (row >= 0) {
    const bool changed = row != m_selected;
    SetItemIndexSilent(row);
    // Clicking the selected row again raises OnItemClick and OnClick, but not this one.
    if (changed && OnItemIndexChanged)
      OnItemIndexChanged();
    if (self && OnItemClick)
      OnItemClick(row);
  }
  if (self && OnClick)
    OnClick();
}

void TControlList::mousePressEvent(QMouseEvent* event)
{
  m_pressedRow = -1;
  QFrame::mousePressEvent(event);
}

void TControlList::mouseReleaseEvent(QMouseEvent* event)
{
  QFrame::mouseReleaseEvent(event);
}

void TControlList::contextMenuEvent(QContextMenuEvent* event)
{
  // The empty area below the rows: no hot row.
  SetHotItemIndex(-1);
  if (OnContextPopup)
    OnContextPopup(-1, event->globalPos());
}

void TControlList::keyPressEvent(QKeyEvent* event)
{
  const int count = GetItemCount();
  // Keys continue from the hot row, which the mouse may have set, and otherwise from the selected
  // one.
  const int current = m_hot >= 0 ? m_hot : m_selected;
  switch (event->key()) {
  case Qt::Key_Down:
    // With no current row, either arrow key starts at row 0. At the ends the index is held: in a
    // list of four, Down on row 3 stays on 3.
    if (count > 0)
      SetHotItemIndex(current < 0 ? 0 : std::min(current + 1, count - 1));
    break;
  case Qt::Key_Up:
    if (count > 0)
      SetHotItemIndex(current < 0 ? 0 : std::max(current - 1, 0));
    break;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    if (current >= 0) {
      SetHotItemIndex(current);
      Click(current);
    }
    break;
  case Qt::Key_Menu:
    OpenKeyContextPopup(current);
    break;
  case Qt::Key_F10:
    if (event->modifiers() != Qt::ShiftModifier) {
      QFrame::keyPressEvent(event);
      return;
    }
    OpenKeyContextPopup(current);
    break;
  default:
    QFrame::keyPressEvent(event);  // Tab, Escape and the rest go on as usual
    return;
  }
  event->accept();
}

void TControlList::OpenKeyContextPopup(int row)
{
  // Falls back to the mouse menu's callback when no separate one is set for the keyboard.
  const auto& popup = OnKeyContextPopup ? OnKeyContextPopup : OnContextPopup;
  if (row < 0 || !popup)
    return;
  SetHotItemIndex(row);
  QWidget* widget = GetRow(row);
  // A copy: the handler may replace the callbacks.
  const auto handler = popup;
  // With no pointer position to go by, the menu opens at the centre of the row.
  handler(row, widget->mapToGlobal(widget->rect().center()));
}
