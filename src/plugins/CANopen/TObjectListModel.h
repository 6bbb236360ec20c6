#pragma once
// The rows of one object-browser list as a Qt model: the texts live in the rows, so painting
// never touches the dictionary's entries; a refresh rewrites only the two value columns and
// tells the views which rows changed.

#include <QAbstractTableModel>

#include <vector>

#include "CObjectBrowser.h"

class CObjDictn;

class TObjectListModel final : public QAbstractTableModel
{
  Q_OBJECT
public:
  // The entry of a row (Qt::UserRole of every column), as a pointer.
  static constexpr int kEntryRole = Qt::UserRole + 1;

  explicit TObjectListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetRows(std::vector<SBrowserRow> rows);
  const std::vector<SBrowserRow>& GetRows() const { return Rows; }
  SObjEntry* EntryAt(int row) const;
  // Value columns from the entries, under the dictionary's values lock; clearValues empties
  // the actual values. Emits dataChanged per changed range only.
  void RefreshValues(CObjDictn& dictn, bool clearValues);
  // The unit column from the entries.
  void RefreshUnits();

private:
  std::vector<SBrowserRow> Rows;
};
