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

#include <algorithm>

namespace assembled {
namespace {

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
  QTest::qWait(300);  // the search runs once typing pauses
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
  ASSERT_TRUE(WaitFor([&] { return box->Handled(); }, 5000)) << "the export did not run";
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
    }, 5000)) << "nothing took the focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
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
