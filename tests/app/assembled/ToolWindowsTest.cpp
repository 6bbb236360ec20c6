#include "AssembledProgram.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QListWidget>

#include <QLineEdit>
#include <QTabWidget>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <QFileDialog>
#include <QTreeWidgetItemIterator>

#include <zip.h>

#include <algorithm>
#include <map>
#include <string>

#include "TFormDataExporter.h"

namespace assembled {
namespace {

// The entries of a ZIP archive by name; empty when it cannot be read.
std::map<std::string, std::string> ReadZip(const std::string& file)
{
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr)
    return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
  {
    zip_stat_t st;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      continue;
    std::string data(st.size, '\0');
    if (zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0))
    {
      zip_fread(f, data.data(), st.size);
      zip_fclose(f);
    }
    entries[st.name] = data;
  }
  zip_close(zip);
  return entries;
}

// The texts of one column of a list view, row by row.
QStringList Column(QAbstractItemView* view, int column)
{
  QStringList texts;
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->index(row, column).data().toString();
  return texts;
}

// The row of the object browser's page that is selected, as index and current value.
struct SSelected
{
  QString Index;
  QString Value;
};

SSelected SelectedObject(QTreeView* view)
{
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  if (rows.isEmpty())
    return {};
  const int row = rows.front().row();
  const QAbstractItemModel* model = view->model();
  // Objekt, Index, Subindex, Parameter, Aktueller Wert
  return {model->index(row, 1).data().toString(), model->index(row, 4).data().toString()};
}

class ToolWindows : public AssembledProgram
{
protected:
  void SetUp() override
  {
    AssembledProgram::SetUp();
    StartWithADrive();
  }
};

TEST_F(ToolWindows, TheObjectBrowserFindsWritesAndReadsBackAnObject)
{
  QWidget* browser = OpenTool(QStringLiteral("Objekt-Browser"), QStringLiteral("FormObjectBrowser"));
  ASSERT_NE(browser, nullptr);
  // Docked in the main window, beside the project pane and not over it.
  EXPECT_EQ(browser->window(), &Main());
  EXPECT_GE(browser->width(), 200);
  EXPECT_GE(browser->height(), 100);

  auto* search = qobject_cast<QLineEdit*>(WidgetNamed(browser, QStringLiteral("EditSearch")));
  ASSERT_NE(search, nullptr);
  Click(search);
  QTest::keyClicks(search, QStringLiteral("6060"));
  // The search runs once typing pauses: the search frame's timer has run out.
  QWidget* searchFrame = search->parentWidget();
  ASSERT_TRUE(WaitFor([&] {
    for (QTimer* timer : searchFrame->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
      if (timer->isActive())
        return false;
    return true;
  }));
  QTest::keyClick(search, Qt::Key_Return);
  // The hits stand in a list of their own; the user picks the object there.
  QTreeView* view = nullptr;
  int row = -1;
  ASSERT_TRUE(WaitFor([&] {
    view = qobject_cast<QTreeView*>(WidgetNamed(browser, QStringLiteral("ListViewSearchResults")));
    row = view ? static_cast<int>(Column(view, 1).indexOf(QStringLiteral("6060"))) : -1;
    return row >= 0;
  })) << "6060 not found\n" << DescribeTree(browser);
  ClickAt(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
  ASSERT_EQ(SelectedObject(view).Index, QStringLiteral("6060"));
  const QString before = SelectedObject(view).Value;

  ASSERT_NO_FATAL_FAILURE(EnterNewValue(view, QStringLiteral("3")));
  Click(ButtonNamed(browser, QStringLiteral("Änderungen an Steuerung übertragen")));
  Click(ButtonNamed(browser, QStringLiteral("Aktualisieren")));
  EXPECT_TRUE(WaitFor([&] { return SelectedObject(view).Value.startsWith(QStringLiteral("3")); }))
    << "was " << before.toStdString() << ", now " << SelectedObject(view).Value.toStdString();
  Screenshot(&Main(), QStringLiteral("object-browser"));
}

TEST_F(ToolWindows, TheTerminalWritesAndReadsAndShowsTheTelegrams)
{
  QWidget* terminal = OpenTool(QStringLiteral("Terminal"), QStringLiteral("FormTerminal"));
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->window(), &Main());
  auto* command = qobject_cast<QComboBox*>(WidgetNamed(terminal, QStringLiteral("ComboBoxCmd")));
  ASSERT_NE(command, nullptr);
  auto* log = qobject_cast<QAbstractItemView*>(WidgetNamed(terminal, QStringLiteral("ListViewLog")));
  ASSERT_NE(log, nullptr);
  for (const char* line : {"SOBJ 6060 00 03", "GOBJ 6060"})
  {
    command->setFocus();
    command->lineEdit()->selectAll();
    QTest::keyClicks(command->lineEdit(), QString::fromLatin1(line));
    QTest::keyClick(command->lineEdit(), Qt::Key_Return);
  }
  EXPECT_TRUE(WaitFor([&] { return Column(log, 1).contains(QStringLiteral("3")); }))
    << Column(log, 1).join(" | ").toStdString();
  EXPECT_TRUE(Column(log, 1).contains(QStringLiteral("OK"))) << Column(log, 1).join(" | ").toStdString();

  // Both requests and the drive's answers are in the port's communication history.
  auto* pages = FindVisible<QTabWidget>(terminal);
  ASSERT_NE(pages, nullptr);
  ClickAt(pages->tabBar(), pages->tabBar()->tabRect(1).center());
  auto* history = qobject_cast<QAbstractItemView*>(WidgetNamed(terminal, QStringLiteral("ListViewCom")));
  ASSERT_NE(history, nullptr);
  // The write of 3 to 0x6060.00 (index low byte first) and the read of the same object.
  EXPECT_TRUE(WaitFor([&] {
    const QStringList telegrams = Column(history, 2);
    return telegrams.filter(QStringLiteral("60 60 00 03")).size() >= 2 && telegrams.filter(QStringLiteral("60 60 00")).size() >= 4;
  })) << Column(history, 2).mid(std::max(0, static_cast<int>(history->model()->rowCount()) - 8)).join(" | ").toStdString();
  Screenshot(&Main(), QStringLiteral("terminal"));
}

// A line the terminal does not know is answered with why, and stays in the box to be mended.
TEST_F(ToolWindows, TheTerminalSaysThatACommandIsUnknown)
{
  QWidget* terminal = OpenTool(QStringLiteral("Terminal"), QStringLiteral("FormTerminal"));
  ASSERT_NE(terminal, nullptr);
  auto* command = qobject_cast<QComboBox*>(WidgetNamed(terminal, QStringLiteral("ComboBoxCmd")));
  ASSERT_NE(command, nullptr);
  auto* log = qobject_cast<QAbstractItemView*>(WidgetNamed(terminal, QStringLiteral("ListViewLog")));
  ASSERT_NE(log, nullptr);
  // Typed as the keyboard delivers it: to the combo box, which holds the focus for its line edit.
  command->setFocus();
  QTest::keyClicks(command, QStringLiteral("hallo"));
  QTest::keyClick(command, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] {
    return Column(log, 1).contains(QStringLiteral("Unbekannter Befehl „hallo“. Die Befehle des Terminals beschreibt seine Hilfe."));
  })) << Column(log, 1).join(" | ").toStdString();
  EXPECT_EQ(command->currentText(), QStringLiteral("hallo"));
  // One Enter runs the line once (the log takes the lines of one key press in one go).
  EXPECT_EQ(Column(log, 1).filter(QStringLiteral("Unbekannter Befehl")).size(), 1) << Column(log, 1).join(" | ").toStdString();
  Screenshot(&Main(), QStringLiteral("terminal-unknown-command"));
}

// The support file of a project with two drives: the active drive's configuration and terminal
// are listed once each, and the terminal's files hold what it showed, its communication tab
// never opened.
TEST_F(ToolWindows, TheSupportFileHoldsTheActiveDrivesTerminalOnce)
{
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  ASSERT_TRUE(WaitFor([&] { return DriveRow(QStringLiteral("Antrieb 2")) != nullptr; }));
  QWidget* terminal = OpenTool(QStringLiteral("Terminal"), QStringLiteral("FormTerminal"));
  ASSERT_NE(terminal, nullptr);
  auto* command = qobject_cast<QComboBox*>(WidgetNamed(terminal, QStringLiteral("ComboBoxCmd")));
  ASSERT_NE(command, nullptr);
  auto* log = qobject_cast<QAbstractItemView*>(WidgetNamed(terminal, QStringLiteral("ListViewLog")));
  ASSERT_NE(log, nullptr);
  for (int i = 0; i < 5; ++i)
  {
    command->setFocus();
    command->lineEdit()->selectAll();
    QTest::keyClicks(command->lineEdit(), QStringLiteral("GOBJ 1018 04"));
    QTest::keyClick(command->lineEdit(), Qt::Key_Return);
  }
  ASSERT_TRUE(WaitFor([&] { return log->model()->rowCount() >= 10; })) << Column(log, 1).join(" | ").toStdString();

  QStringList rows;
  bool exported = false;
  CModalHandler support(
    [&](QWidget* dialog) {
      auto* list = qobject_cast<QTreeWidget*>(WidgetNamed(dialog, QStringLiteral("ListView1")));
      ASSERT_NE(list, nullptr);
      for (QTreeWidgetItemIterator it(list); *it; ++it)
        rows << (*it)->text(0);
      Screenshot(dialog, QStringLiteral("support-file-dialog"));
      CModalHandler save([](QWidget* files) { QTest::keyClick(files, Qt::Key_Return); },
                         [](QWidget* modal) { return qobject_cast<QFileDialog*>(modal) != nullptr; });
      auto written = AnswerMessageBox(QStringLiteral("OK"));
      Click(WidgetNamed(dialog, QStringLiteral("ButtonExport")));
      exported = WaitFor([&] { return save.Handled() && written->Handled(); });
      Click(WidgetNamed(dialog, QStringLiteral("ButtonCancel")));
    },
    [](QWidget* modal) { return modal->objectName() == QStringLiteral("FormDataExporter"); });
  Click(ButtonNamed(&Main(), QStringLiteral("Hilfe")));
  QToolButton* more = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    more = FindVisible<QToolButton>(&Main(), [](QToolButton* b) {
      return b->menu() && b->menu()->objectName() == QStringLiteral("PopupMenuMore");
    });
    return more != nullptr;
  }));
  // The menu runs its own loop until an item is picked.
  QTimer::singleShot(300, [] { PickMenuItem(QStringLiteral("Support-Datei erzeugen")); });
  Click(more);
  ASSERT_TRUE(WaitFor([&] { return support.Handled() && QApplication::activeModalWidget() == nullptr; }, 30000));
  ASSERT_TRUE(exported);
  EXPECT_EQ(rows.count(QStringLiteral("Log- und Kommunikationshistorie")), 1) << rows.join(" | ").toStdString();
  EXPECT_EQ(rows.count(QStringLiteral("Konfigurationsdatei")), 1) << rows.join(" | ").toStdString();

  const std::map<std::string, std::string> files = ReadZip(TFormDataExporter::ProposedArchive().toStdString());
  ASSERT_TRUE(files.count("TerminalLog.csv") && files.count("TerminalCommunication.csv") && files.count("DriveConfiguration.xdc"))
    << files.size() << " entries";
  const QStringList logLines = QString::fromStdString(files.at("TerminalLog.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_GE(logLines.size(), 11) << files.at("TerminalLog.csv");
  EXPECT_GE(logLines.filter(QStringLiteral("GOBJ 1018 04")).size(), 5) << files.at("TerminalLog.csv");
  const QStringList comLines =
    QString::fromStdString(files.at("TerminalCommunication.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // A header and at least a request and an answer for each command.
  EXPECT_GE(comLines.size(), 11) << files.at("TerminalCommunication.csv");
}

// Docked beside the other windows, the trace window keeps its "..." menu in sight: the export
// is reached there, without floating or widening the window first.
TEST_F(ToolWindows, TheDockedTraceWindowsExportIsInReach)
{
  QWidget* trace = OpenTool(QStringLiteral("Grafische Analyse"), QStringLiteral("FormTrace"));
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->window(), &Main());
  auto* more = qobject_cast<QToolButton*>(WidgetNamed(trace, QStringLiteral("ToolButtonMore")));
  ASSERT_NE(more, nullptr) << DescribeTree(trace);
  // In the visible part of its panel, not scrolled out of it.
  QScrollArea* scroll = nullptr;
  for (QWidget* w = trace; w && !scroll; w = w->parentWidget())
    scroll = qobject_cast<QScrollArea*>(w);
  ASSERT_NE(scroll, nullptr);
  const QRect shown(more->mapTo(scroll->viewport(), QPoint(0, 0)), more->size());
  EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
    << shown.x() << "," << shown.y() << " in " << scroll->viewport()->width() << "x" << scroll->viewport()->height();
  Screenshot(&Main(), QStringLiteral("trace-docked"));

  // Through the menu to the CSV export: without a recording it says that there is nothing.
  QString said;
  auto box = AnswerMessageBox(QStringLiteral("OK"), &said);
  QTimer::singleShot(300, [] {
    PickMenuItem(QStringLiteral("Exportieren"));
    QTimer::singleShot(300, [] { PickMenuItem(QStringLiteral("alles als CSV-Datei")); });
  });
  Click(more);
  ASSERT_TRUE(WaitFor([&] { return box->Handled(); })) << "the export did not run";
  EXPECT_EQ(said, QStringLiteral("Die Aufzeichnung enthält keine Messwerte. Es wurde nichts exportiert."));
}

// Every tile of the tools pane opens its window docked inside the main window, big enough to
// use, on the page where the user stands: the first use of each tool at this screen size.
TEST_F(ToolWindows, EveryToolOpensAUsableWindowInsideTheMainWindow)
{
  Click(ButtonNamed(&Main(), QStringLiteral("Tools")));
  QWidget* tools = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (tools = WidgetNamed(&Main(), QStringLiteral("FrameTools"))) != nullptr; }));
  QStringList tiles;
  for (QListWidget* list : tools->findChildren<QListWidget*>())
    for (int i = 0; i < list->count(); ++i)
      if (!list->item(i)->isHidden())
        tiles << list->item(i)->text();
  ASSERT_FALSE(tiles.isEmpty());

  for (const QString& tile : tiles)
  {
    SCOPED_TRACE(tile.toStdString());
    if (!WidgetNamed(&Main(), QStringLiteral("FrameTools")))
      Click(ButtonNamed(&Main(), QStringLiteral("Tools")));
    QApplication::setActiveWindow(&Main());
    // A tool that asks something first is answered with Escape.
    CModalHandler dialog([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    ClickEntry(&Main(), tile);
    QDockWidget* dock = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (QWidget* w = QApplication::focusWidget(); w && !dock; w = w->parentWidget())
        dock = qobject_cast<QDockWidget*>(w);
      return dock != nullptr || dialog.Handled();
    })) << "nothing took the focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
               << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "") << "\n"
               << [this] { std::string docks; for (QDockWidget* d : Main().findChildren<QDockWidget*>()) if (d->isVisible()) docks += d->objectName().toStdString() + " "; return docks; }();
    if (!dock)
      continue;
    EXPECT_TRUE(dock->isVisible());
    const QRect inMain(dock->mapTo(&Main(), QPoint(0, 0)), dock->size());
    if (!dock->isFloating())
    {
      EXPECT_TRUE(Main().rect().contains(inMain))
        << "dock at " << inMain.x() << "," << inMain.y() << " " << inMain.width() << "x" << inMain.height();
    }
    EXPECT_GE(dock->width(), 200);
    EXPECT_GE(dock->height(), 120);
    Screenshot(&Main(), QStringLiteral("tool-") + tile);
  }
}

}  // namespace
}  // namespace assembled
