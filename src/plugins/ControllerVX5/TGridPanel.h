#pragma once
// The tables of the device state window: a grid of controls addressed by column and row whose
// columns can be added, removed and hidden while the window lives, and the LED pictures its
// cells show (off, on, and both greyed for a disabled control).

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <vector>

class QGridLayout;

// One LED of a table; the picture follows its on state and whether it is enabled.
class TLedImage : public QLabel
{
  Q_OBJECT

public:
  explicit TLedImage(QWidget* parent = nullptr);
};

// Draws the LED of an image (picture 0 off, 1 on, 2 and 3 the same greyed when the control is
// disabled) or of a button (icon 0 or 1). Other controls are left alone.
void SetLed(QWidget* control, bool on);
// The picture index the control shows now; -1 when it shows none.
int LedIndex(const QWidget* control);

class TGridPanel : public QWidget
{
  Q_OBJECT

public:
  explicit TGridPanel(int rows, QWidget* parent = nullptr);

  int RowCount() const { return Rows; }
  int ColumnCount() const { return int(Columns.size()); }
  // Null outside the grid or for an empty cell.
  QWidget* ControlAt(int column, int row) const;
  // A new column before `before` (ColumnCount() appends); one control per row, null for an
  // empty cell. The grid takes the controls over.
  void InsertColumn(int before, const std::vector<QWidget*>& cells, Qt::Alignment alignment = Qt::AlignCenter);
  // Deletes the controls of those columns.
  void RemoveColumns(int first, int count);
  void SetColumnVisible(int column, bool visible);
  bool IsColumnVisible(int column) const;

private:
  struct SColumn
  {
    std::vector<QPointer<QWidget>> Cells;
    Qt::Alignment Alignment;
    bool Visible = true;
  };

  void Relayout();

  int Rows;
  std::vector<SColumn> Columns;
};
