#pragma once
// A read-only list of rows "name value unit": the names in one column as wide as the longest
// name plus a gap, each value in grey right after its column, the unit after the value. The
// frame is exactly as high as its rows, so it stacks between other controls without a scroll
// bar. It takes no input and no focus.

#include <QWidget>

#include <string>
#include <vector>

#include "SValueRow.h"

class QGridLayout;
class QLabel;


class TFrameValueList : public QWidget
{
public:
  explicit TFrameValueList(QWidget* owner);

  // Replaces all rows; text widths are measured here, once.
  void SetValues(const std::vector<SValueRow>& rows);

  const std::vector<SValueRow>& GetValues() const { return Rows; }
  int ItemHeight() const;
  int NameColumnWidth() const { return NameWidth; }
  // The labels of row i: 0 name, 1 value, 2 unit.
  QLabel* RowLabel(size_t row, int column) const;

private:
  std::vector<SValueRow> Rows;
  std::vector<QWidget*> RowWidgets;
  int NameWidth = 0;
};
