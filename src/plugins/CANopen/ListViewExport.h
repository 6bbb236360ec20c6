#pragma once
// The plug-in windows' list views: export of the active tab's list as a CSV file, and the
// column widths kept in the settings across sessions.

#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QTabWidget;
class QTreeView;

// The view's header and rows (read through its model, so a model-backed view delivers its
// lines too) written with the shared CSV writer; a non-empty title adds the title, the date and
// time and an empty line before the header. False when the file cannot be written.
bool ExportListView(QTreeView* view, const QString& fileName, const QString& title);
// The same for a model's rows, whether or not a view shows them.
bool ExportTableModel(QAbstractItemModel* model, const QString& fileName, const QString& title);

// The first list view among the direct children of the active tab, in child order; null when
// there is none or no tab is active.
QTreeView* FindActivePageListView(QTabWidget* pages);

namespace hlp::settings {
// Below section\<view's object name>, "Col1", "Col2", ... in display order.
void SaveListViewColumns(const QString& section, QTreeView* view);
// A missing value leaves the column's width as it is.
void LoadListViewColumns(const QString& section, QTreeView* view);
}  // namespace hlp::settings
