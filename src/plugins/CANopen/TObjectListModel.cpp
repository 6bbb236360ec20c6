/*
 * Serves a vector of prepared text rows to Qt's table views, which pull them cell by cell, with
 * the entry pointer of a row available under a role of its own. SetRows swaps the whole vector
 * inside a model reset, while RefreshValues and RefreshUnits rewrite columns in place and then
 * announce the touched cells.
 */
#include "TObjectListModel.h"

#include "CObjDictn.h"
#include "ISys.h"

TObjectListModel::TObjectListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TObjectListModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TObjectListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : eBrowserColumnCount; }

QVariant TObjectListModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= static_cast<int>(Rows.size()) || index.column() >= eBrowserColumnCount)
    return {};
  const SBrowserRow& row = Rows[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return QString::fromStdString(row.Texts[static_cast<size_t>(index.column())]);
  if (role == kEntryRole)
    return QVariant::fromValue(static_cast<void*>(row.Entry));
  return {};
}

QVariant TObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= eBrowserColumnCount)
    return {};
  return QString::fromStdString(LoadText(kBrowserColumnTextId + section));
}

void TObjectListModel::SetRows(std::vector<SBrowserRow> rows)
{
  beginResetModel();
  Rows = std::move(rows);
  endResetModel();
}

SObjEntry* TObjectListModel::EntryAt(int row) const
{
  return row >= 0 && row < static_cast<int>(Rows.size()) ? Rows[static_cast<size_t>(row)].Entry : nullptr;
}

void TObjectListModel::RefreshValues(CObjDictn& dictn, bool clearValues)
{
  // The ranges are collected under the values lock but announced after the block has released it,
  // so slots connected directly to dataChanged do not run while the lock is held.
  std::vector<std::pair<int, int>> changed;
  {
    auto lock = dictn.LockValues();
    changed = UpdateBrowserRows(Rows, clearValues);
  }
  for (const auto& [first, last] : changed)
    emit dataChanged(index(first, eColValue), index(last, eColNewValue), {Qt::DisplayRole});
}

void TObjectListModel::RefreshUnits()
{
  for (SBrowserRow& row : Rows)
    if (row.Entry != nullptr)
      row.Texts[eColUnit] = row.Entry->Unit;
  // With no rows the last index would be row -1, so nothing is announced.
  if (!Rows.empty())
    emit dataChanged(index(0, eColUnit), index(static_cast<int>(Rows.size()) - 1, eColUnit), {Qt::DisplayRole});
}
