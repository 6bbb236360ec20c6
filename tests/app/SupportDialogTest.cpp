/*
 * Builds real support archives through the export dialog in a temporary folder and reads them back
 * with libzip, then measures the shown dialog. Rows and items share one index: the built-in items
 * come first, and added files follow in the order they were added. The tests reach added files by
 * counting on from the built-in number, and each removes its folder at the end.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QAbstractItemDelegate>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <filesystem>
#include <fstream>
#include <set>

#include "KnownFolders.h"
#include "TDataExporter.h"
#include "TFormDataExporter.h"

namespace fs = std::filesystem;

namespace {

// Returns the entry names as a set, so the order in the archive does not matter. An archive that
// cannot be opened gives the same empty set as one without entries.
std::set<std::string> ZipNames(const std::string& file)
{
  std::set<std::string> names;
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr)
    return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
    names.insert(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
  zip_close(zip);
  return names;
}

TEST(SupportDialog, RowsFollowItemsAndAddedFilesTravelWhenChecked)
{
  const std::string dir = platform::MakeTempDir("ks-support-dialog-");
  fs::create_directories(dir + "/a");
  fs::create_directories(dir + "/b");
  std::ofstream(dir + "/a/trace.csv") << "1";
  std::ofstream(dir + "/b/trace.csv") << "2";
  std::ofstream(dir + "/b/other.txt") << "3";
  TDataExporter exporter;
  TFormDataExporter dialog(nullptr, exporter.GetItems());
  // Base for the rows of the added files: builtIn is a/trace.csv, builtIn + 1 is b/trace.csv and
  // builtIn + 2 is other.txt.
  const size_t builtIn = dialog.GetItems().size();
  dialog.AddFile(dir + "/a/trace.csv");
  dialog.AddFile(dir + "/a/trace.csv");  // listed already
  dialog.AddFile(dir + "/b/trace.csv");
  dialog.AddFile(dir + "/b/other.txt");
  // Four calls add three rows: the same path twice counts once, while the same file name from
  // another folder is a file of its own.
  ASSERT_EQ(dialog.GetItems().size(), builtIn + 3);
  for (size_t i = 0; i < builtIn; ++i)
    dialog.GetRow(static_cast<int>(i))->setCheckState(0, Qt::Unchecked);
  dialog.GetRow(static_cast<int>(builtIn + 2))->setCheckState(0, Qt::Unchecked);  // other.txt

  const std::string archive = dir + "/TervaniSupport.zip";
  ASSERT_TRUE(dialog.ExportTo(archive));
  // Two checked files share a name, so the second gets a number in the archive instead of
  // replacing the first. The unchecked rows leave no entry.
  EXPECT_EQ(ZipNames(archive), (std::set<std::string>{"AddedFiles/trace.csv", "AddedFiles/trace (2).csv"}));
  // Said when done, with the place; the next one is proposed in the documents folder.
  EXPECT_EQ(dialog.GetLastDone(), QStringLiteral("Die Supportdatei wurde gespeichert:\n") + QString::fromStdString(archive));
  EXPECT_EQ(TFormDataExporter::ProposedArchive(), QString::fromStdString(platform::DocumentsPath() + "/TervaniSupport.zip"));

  // A file that has gone by export time: the error message, and the dialog stays as it was.
  fs::remove(dir + "/b/trace.csv");
  EXPECT_FALSE(dialog.ExportTo(archive));
  EXPECT_EQ(dialog.GetLastError(), QStringLiteral("Beim Exportieren der Daten ist ein Fehler aufgetreten."));
  EXPECT_EQ(dialog.GetRow(static_cast<int>(builtIn + 1))->checkState(0), Qt::Checked);
  fs::remove_all(dir);
}

// Whether the list shows the cell's text without cutting it, as its delegate lays it out.
bool ShownWhole(const QTreeWidget* list, QTreeWidgetItem* row, int column)
{
  // The rows measured are children of group rows, so the cell's index needs the group's index as
  // its parent.
  const QModelIndex index = list->model()->index(list->indexOfTopLevelItem(row->parent()), 0);
  const QModelIndex cell = list->model()->index(row->parent()->indexOfChild(row), column, index);
  QStyleOptionViewItem option;
  option.initFrom(list);
  option.font = list->font();
  option.widget = list;
  // The delegate's size hint includes its margins, which the bare width of the text would miss.
  const int needed = list->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
  return list->visualRect(cell).width() >= needed;
}

TEST(SupportDialog, ItemNamesAreShownWholeAndTheDialogFitsTheScreen)
{
  const std::string dir = platform::MakeTempDir("ks-support-names-");
  const std::string added = dir + "/Aufzeichnung der Achse 1 vom Prüfstand.csv";
  std::ofstream(added) << "1";
  TDataExporter exporter;
  TFormDataExporter dialog(nullptr, exporter.GetItems());
  dialog.AddFile(added);
  dialog.show();
  // Column widths and the dialog's size are measured below, so the window has to be on the screen
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
  ASSERT_NE(list, nullptr);
  for (size_t i = 0; i < dialog.GetItems().size(); ++i)
  {
    QTreeWidgetItem* row = dialog.GetRow(static_cast<int>(i));
    EXPECT_TRUE(ShownWhole(list, row, 0)) << row->text(0).toStdString();
  }
  // The description of a row is there too, next to the name.
  EXPECT_TRUE(ShownWhole(list, dialog.GetRow(0), 1)) << dialog.GetRow(0)->text(1).toStdString();
  const QSize screen = QGuiApplication::primaryScreen()->availableSize();
  EXPECT_LE(dialog.width(), screen.width());
  EXPECT_LE(dialog.height(), screen.height());
  fs::remove_all(dir);
}

}  // namespace
