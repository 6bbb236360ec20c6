/*
 * Draws the LED pictures and keeps a table of controls as a list of columns, which is the single
 * source for the layout. Inserting or removing columns changes that list first and then rebuilds
 * the Qt layout from it. Hiding a column only flips its flag and its controls, and the flag lets
 * the hidden state survive later rebuilds.
 */
#include "TGridPanel.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Dynamic property in which SetLed leaves the picture number for LedIndex to read back.
const char* const kLedIndex = "LedIndex";

// A round LED as large as a line of the control's font, sharp at any scale factor.
QPixmap LedPixmap(const QWidget* control, int index)
{
  const int size = control->fontMetrics().height() * 4 / 5;
  const qreal ratio = control->devicePixelRatioF();
  // Allocated in device pixels but drawn in logical ones: size 16 at ratio 1.5 gives 24 by 24
  // pixels.
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  // Odd numbers are on, 2 and above are grey, so 3 is on and greyed.
  const bool on = index % 2 == 1;
  const bool grey = index >= 2;
  QColor fill = on ? QColor(0x2E, 0xB8, 0x4A) : QColor(Qt::white);
  QColor border = on ? QColor(0x1E, 0x7A, 0x31) : QColor(0x80, 0x80, 0x80);
  if (grey) {
    fill = on ? QColor(0xB8, 0xB8, 0xB8) : QColor(0xF2, 0xF2, 0xF2);
    border = QColor(0xC0, 0xC0, 0xC0);
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal pen = std::max<qreal>(1.0, size / 10.0);
  painter.setPen(QPen(border, pen));
  painter.setBrush(fill);
  // Inset by half the pen so the outline isn't cut off: size 16 has a pen of 1.6 and an ellipse
  // from 0.8 to 15.2.
  painter.drawEllipse(QRectF(pen / 2, pen / 2, size - pen, size - pen));
  return pixmap;
}

}  // namespace

TLedImage::TLedImage(QWidget* parent) : QLabel(parent)
{
  setAlignment(Qt::AlignCenter);
  SetLed(this, false);
}

void SetLed(QWidget* control, bool on)
{
  if (auto* image = qobject_cast<TLedImage*>(control)) {
    // The enabled state is read at this moment, so after enabling or disabling an image SetLed
    // must be called again.
    const int index = (on ? 1 : 0) + (image->isEnabled() ? 0 : 2);
    image->setPixmap(LedPixmap(image, index));
    image->setProperty(kLedIndex, index);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    // No grey variant here: QIcon derives the disabled look itself.
    const int index = on ? 1 : 0;
    button->setIcon(QIcon(LedPixmap(button, index)));
    button->setProperty(kLedIndex, index);
  }
}

int LedIndex(const QWidget* control)
{
  const QVariant index = control ? control->property(kLedIndex) : QVariant();
  return index.isValid() ? index.toInt() : -1;
}

TGridPanel::TGridPanel(int rows, QWidget* parent) : QWidget(parent), Rows(rows)
{
  Relayout();
}

QWidget* TGridPanel::ControlAt(int column, int row) const
{
  if (column < 0 || column >= ColumnCount() || row < 0 || row >= Rows)
    return nullptr;
  return Columns[size_t(column)].Cells[size_t(row)];
}

void TGridPanel::InsertColumn(int before, const std::vector<QWidget*>& cells, Qt::Alignment alignment)
{
  SColumn column;
  column.Alignment = alignment;
  // Stores exactly Rows cells, padding with null and ignoring extra ones, because the other
  // methods index up to Rows without checking the cell count.
  for (int row = 0; row < Rows; ++row) {
    QWidget* cell = row < int(cells.size()) ? cells[size_t(row)] : nullptr;
    if (cell)
      cell->setParent(this);
    column.Cells.emplace_back(cell);
  }
  before = std::clamp(before, 0, ColumnCount());
  Columns.insert(Columns.begin() + before, std::move(column));
  Relayout();
}

void TGridPanel::RemoveColumns(int first, int count)
{
  first = std::clamp(first, 0, ColumnCount());
  // With 5 columns, first 3 and count 10 this gives 5; a negative count gives first, so nothing is
  // removed.
  const int last = std::clamp(first + count, first, ColumnCount());
  // A control already deleted elsewhere reads as null through its QPointer, and deleting null does
  // nothing.
  for (int c = first; c < last; ++c)
    for (const QPointer<QWidget>& cell : Columns[size_t(c)].Cells)
      delete cell.data();
  Columns.erase(Columns.begin() + first, Columns.begin() + last);
  Relayout();
}

void TGridPanel::SetColumnVisible(int column, bool visible)
{
  if (column < 0 || column >= ColumnCount())
    return;
  Columns[size_t(column)].Visible = visible;
  for (const QPointer<QWidget>& cell : Columns[size_t(column)].Cells)
    if (cell)
      cell->setVisible(visible);
}

bool TGridPanel::IsColumnVisible(int column) const
{
  return column >= 0 && column < ColumnCount() && Columns[size_t(column)].Visible;
}

// A new layout for the columns as they are now: a grid layout never forgets a column it had.
void TGridPanel::Relayout()
{
  // A widget takes a new layout only once the old one is gone. The controls survive this, being
  // children of the panel and not of the layout.
  delete layout();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(fontMetrics().averageCharWidth());
  grid->setVerticalSpacing(fontMetrics().height() / 4);
  for (int c = 0; c < ColumnCount(); ++c) {
    const SColumn& column = Columns[size_t(c)];
    for (int row = 0; row < Rows; ++row)
      if (QWidget* cell = column.Cells[size_t(row)]) {
        grid->addWidget(cell, row, c, column.Alignment);
        // Also shows newly inserted controls again, since setParent hides a widget.
        cell->setVisible(column.Visible);
      }
  }
  // Free width goes to the right of the table, not between its columns.
  grid->setColumnStretch(ColumnCount(), 1);
  // The layouts around the table keep its old size until told.
  updateGeometry();
}
