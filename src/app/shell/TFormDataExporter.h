#pragma once
// The dialog "Support-Datei erzeugen": the support file's items in groups with a check box each,
// files the user adds, and the export into a ZIP file that the user names.

#include <QDialog>

#include <string>
#include <vector>

#include "IDataExporter.h"

class QTreeWidget;
class QTreeWidgetItem;

class TFormDataExporter final : public QDialog
{
  Q_OBJECT

public:
  // Lists the items (the main window's exporter's, in their order).
  TFormDataExporter(QWidget* owner, const std::vector<SExportItem>& items);

  void AddRow(const SExportItem& item);
  // A file the user adds; a path that is listed already is not added again.
  void AddFile(const std::string& path);
  // Writes the checked rows into the archive; shows the error message on failure. True when
  // the archive was written.
  bool ExportTo(const std::string& archiveFile);

  const std::vector<SExportItem>& GetItems() const { return Items; }
  QTreeWidgetItem* GetRow(int index) const { return m_rows.at(static_cast<size_t>(index)); }
  // The last error shown (for the tests; the message box is not modal there).
  const QString& GetLastError() const { return m_lastError; }
  // The last "written" message shown.
  const QString& GetLastDone() const { return m_lastDone; }
  // The file the save dialog proposes: "TervaniSupport.zip" in the user's documents folder.
  static QString ProposedArchive();

private:
  static void ExportAddedFiles(void* dialog, const std::string& folder);
  void ChooseFiles();
  void ChooseArchive();

  std::vector<SExportItem> Items;       // item n is row n
  std::vector<std::string> AddedFiles;  // in the order of adding
  std::vector<QTreeWidgetItem*> m_rows;
  QTreeWidget* m_list;
  QString m_lastError;
  QString m_lastDone;
};
