#pragma once
// A list of equal rows, each a widget made once by the owner's factory and filled by the
// owner's show callback whenever the row is drawn anew: the hot row (under the pointer), the
// selected row and the row colours as the pane's lists show them. Rows are fixed-height tiles
// in a column; the list is as high as its rows and never scrolls itself.

#include <QFrame>

#include <functional>
#include <vector>

class QVBoxLayout;

class TControlList final : public QFrame
{
  Q_OBJECT

public:
  using TRowFactory = std::function<QWidget*(QWidget* parent)>;
  using TShowRow = std::function<void(int row, QWidget* rowWidget)>;

  TControlList(QWidget* owner, int itemHeight, TRowFactory factory);

  void SetItemCount(int count);
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  int GetItemHeight() const { return m_itemHeight; }
  QWidget* GetRow(int row) const;
  // The row that holds the widget (the row itself or anything inside it); -1 for none.
  int RowOfWidget(const QWidget* widget) const;

  // -1: none.
  int GetHotItemIndex() const { return m_hot; }
  // Redraws every row when the hot row changes.
  void SetHotItemIndex(int row);
  int GetItemIndex() const { return m_selected; }
  // Selects without OnItemIndexChanged.
  void SetItemIndexSilent(int row);
  // Forgets a click's pending selection change (a row button was pressed).
  void ResetItemIndexChanged() { m_pressedRow = -1; }

  // Fills the row again through OnShowRow.
  void UpdateItem(int row);
  void UpdateAll();

  TShowRow OnShowRow;
  std::function<void(int row)> OnItemClick;  // a row was clicked: it is the selected row now
  std::function<void()> OnClick;             // after every click on the list, OnItemClick first
  std::function<void(int row, QPoint global)> OnContextPopup;  // row: the hot row, may be -1
  // The menu key or Shift+F10 on a row; OnContextPopup when not set.
  std::function<void(int row, QPoint global)> OnKeyContextPopup;
  std::function<void()> OnItemIndexChanged;

  static constexpr QRgb kColour = qRgb(221, 221, 221);
  static constexpr QRgb kHotColour = qRgb(210, 210, 210);
  static constexpr QRgb kSelectedColour = qRgb(200, 200, 200);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Keys: Up and Down move the hot row, Enter or Space click it, the menu key or Shift+F10
  // opens its menu.
  void keyPressEvent(QKeyEvent* event) override;

private:
  int RowOf(const QObject* widget) const;
  void Paint(int row);
  void Click(int row);
  void OpenKeyContextPopup(int row);

  int m_itemHeight;
  TRowFactory m_factory;
  QVBoxLayout* m_layout;
  std::vector<QWidget*> m_rows;  // children of the list
  int m_hot = -1;
  int m_selected = -1;
  int m_pressedRow = -1;
};
