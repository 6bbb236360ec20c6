#include "AssembledProgram.h"

#include <QAbstractAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TFrameDockSite.h"


namespace assembled {
namespace {

// The areas' windows at the size of the test screen: none is squeezed beside empty room or
// crushed by a pane.
class Layouts : public AssembledProgram
{
protected:
  void SetUp() override
  {
    AssembledProgram::SetUp();
    StartWithADrive();
  }
  void ShowArea(const QString& name)
  {
    QLabel* tab = FindVisible<QLabel>(&Main(), [&](QLabel* l) { return l->text() == name; });
    ASSERT_NE(tab, nullptr) << name.toStdString();
    Click(tab);
  }
  QDockWidget* Dock(const QString& title)
  {
    return FindVisible<QDockWidget>(&Main(), [&](QDockWidget* d) { return d->windowTitle() == title; });
  }
  // The screen's size in a screenshot's name: the layouts run at more than one.
  void Shot(QWidget* window, const QString& name)
  {
    const QSize screen = Main().screen()->size();
    Screenshot(window, name + QStringLiteral("-%1x%2").arg(screen.width()).arg(screen.height()));
  }
  // The trace's chart is shown whole in its dock: nothing to scroll sideways, the time axis's
  // right end inside the dock, and every axis's labels whole, not cut to "...".
  void ExpectChartFits(QDockWidget* trace)
  {
    auto* chart = trace->findChild<QChartView*>(QStringLiteral("ChartView"));
    ASSERT_NE(chart, nullptr);
    for (QScrollArea* scroll : trace->findChildren<QScrollArea*>())
    {
      if (!scroll->isVisible() || !scroll->isAncestorOf(chart))
        continue;
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "the chart needs " << chart->minimumWidth() << " px, the dock shows " << scroll->viewport()->width();
    }
    const QRect shown(chart->mapTo(trace, QPoint(0, 0)), chart->size());
    EXPECT_LE(shown.right(), trace->rect().right()) << "the chart ends beyond its dock";
    for (QAbstractAxis* axis : chart->chart()->axes())
      EXPECT_TRUE(!axis->isVisible() || !axis->labelsTruncated()) << axis->objectName().toStdString();
    // A value axis's title runs along the plot's height: shown, it is shown whole, not as
    // "Current actua...".
    const qreal high = chart->chart()->plotArea().height();
    for (QAbstractAxis* axis : chart->chart()->axes(Qt::Vertical))
    {
      if (!axis->isVisible() || !axis->isTitleVisible() || axis->titleText().isEmpty())
        continue;
      EXPECT_LE(QFontMetricsF(axis->titleFont()).horizontalAdvance(axis->titleText()), high)
        << axis->titleText().toStdString() << " beside a plot " << high << " high";
    }
  }
  // What a dock needs for content of that width: with its frame and scroll bar.
  static int Need(QDockWidget* dock, int content)
  {
    const QScrollArea* scroll = dock->findChild<QScrollArea*>();
    return content + (scroll != nullptr ? dock->width() - scroll->viewport()->width() : 0);
  }
  // The titles of the windows shown docked; plain copies: a title may be text of a plug-in that
  // a restart unloads.
  std::set<std::string> Docked()
  {
    std::set<std::string> shown;
    for (QDockWidget* dock : Main().findChildren<QDockWidget*>())
      if (dock->isVisible() && !dock->isFloating())
        shown.insert(dock->windowTitle().toStdString());
    return shown;
  }
  // The dock site of the area shown.
  QMainWindow* Site()
  {
    return FindVisible<QMainWindow>(&Main(), [](QMainWindow* m) { return m->objectName() == QStringLiteral("DockSite1"); });
  }
  struct SShown
  {
    QDockWidget* Dock;
    QScrollArea* Scroll;
    QWidget* Form;
  };
  // The windows the site shows docked, the document first when there is one.
  std::vector<SShown> ShownWindows(QMainWindow* site)
  {
    std::vector<SShown> shown;
    for (QDockWidget* dock : site->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
      auto* scroll = dock->widget() ? qobject_cast<QScrollArea*>(dock->widget()) : nullptr;
      const QRect place = dock->geometry();
      if (!dock->isVisible() || dock->isFloating() || !scroll || !scroll->widget() || !scroll->widget()->isVisible() ||
          place.right() < 0 || place.bottom() < 0)
        continue;
      const SShown window{dock, scroll, scroll->widget()};
      if (site->centralWidget() == dock)
        shown.insert(shown.begin(), window);
      else
        shown.push_back(window);
    }
    return shown;
  }
  // Opens the side pane with that button ("Tools", "Hilfe"), or closes the one open (empty name).
  void ShowPane(const QString& name)
  {
    for (const QString& pane : {QStringLiteral("Tools"), QStringLiteral("Hilfe")})
    {
      auto* button = qobject_cast<QToolButton*>(ButtonNamed(&Main(), pane));
      ASSERT_NE(button, nullptr) << pane.toStdString();
      if (button->isChecked() != (pane == name))
        Click(button);
    }
    SettleLayouts();
  }
  // Who gives way in the area shown: no window is pressed below its least, the page's document
  // is cut at no side, and the docks beside or below it give way to their least before the
  // document goes below what it needs to be read; the right group has what its window would
  // like unless the windows beside it have no more than they need. After the user has dragged a
  // separator only the first two hold: the user's drag takes effect.
  void ExpectRoomShared(const std::string& where, bool dragged = false)
  {
    QMainWindow* site = Site();
    ASSERT_NE(site, nullptr) << where;
    const std::vector<SShown> shown = ShownWindows(site);
    const bool hasDocument = !shown.empty() && site->centralWidget() == shown.front().Dock;
    std::string room = where + QStringLiteral(": site %1x%2;").arg(site->width()).arg(site->height()).toStdString();
    for (const SShown& w : shown)
    {
      const QSize view = w.Scroll->viewport()->size();
      room += QStringLiteral(" %1 %2x%3 (least %4x%5, would like %6x%7);")
                .arg(w.Dock->windowTitle()).arg(view.width()).arg(view.height())
                .arg(w.Form->minimumSizeHint().width()).arg(w.Form->minimumSizeHint().height())
                .arg(w.Form->sizeHint().width()).arg(w.Form->sizeHint().height()).toStdString();
    }
    for (const SShown& w : shown)
    {
      const QSize view = w.Scroll->viewport()->size();
      const QSize least = w.Form->minimumSizeHint();
      EXPECT_GE(view.width(), least.width()) << w.Dock->windowTitle().toStdString() << " | " << room;
      EXPECT_GE(view.height(), least.height()) << w.Dock->windowTitle().toStdString() << " | " << room;
    }
    const auto need = [](const SShown& w, bool wish) {
      const QSize least = w.Form->minimumSizeHint();
      return wish ? w.Form->sizeHint().expandedTo(least) : least;
    };
    if (hasDocument)
    {
      EXPECT_EQ(shown.front().Scroll->horizontalScrollBar()->maximum(), 0) << "the page is cut at its side | " << room;
    }
    if (dragged)
      return;
    const SShown* beside = nullptr;  // the window at the right group's left
    if (hasDocument)
    {
      const SShown& document = shown.front();
      beside = &document;
      const QSize view = document.Scroll->viewport()->size();
      const QSize wish = need(document, true);
      for (const SShown& w : shown)
      {
        const Qt::DockWidgetArea area = site->dockWidgetArea(w.Dock);
        const QSize dock = w.Scroll->viewport()->size();
        if (&w == &document)
          continue;
        if (area == Qt::RightDockWidgetArea || area == Qt::LeftDockWidgetArea)
        {
          EXPECT_TRUE(view.width() >= wish.width() || dock.width() <= need(w, false).width() + 2)
            << w.Dock->windowTitle().toStdString() << " keeps more than its least beside the page | " << room;
        }
        else
        {
          EXPECT_TRUE(view.height() >= wish.height() || dock.height() <= need(w, false).height() + 2)
            << w.Dock->windowTitle().toStdString() << " keeps more than its least below the page | " << room;
        }
      }
    }
    for (const SShown& w : shown)
    {
      if (site->dockWidgetArea(w.Dock) == Qt::BottomDockWidgetArea && beside == nullptr)
        beside = &w;
    }
    for (const SShown& w : shown)
    {
      if (site->dockWidgetArea(w.Dock) != Qt::RightDockWidgetArea || beside == nullptr)
        continue;
      // What the column beside needs: the document what it would like, the docks in it their
      // least.
      int column = need(*beside, hasDocument).width();
      for (const SShown& other : shown)
      {
        if (&other != &w && site->dockWidgetArea(other.Dock) == Qt::BottomDockWidgetArea)
          column = std::max(column, need(other, false).width());
      }
      EXPECT_TRUE(w.Scroll->viewport()->width() >= need(w, true).width() ||
                  beside->Scroll->viewport()->width() <= column + 2)
        << w.Dock->windowTitle().toStdString() << " gives way to windows that have more than they need | " << room;
    }
  }
  // The editor has the room it would like, beside a pane on the laptop's screen as well (the
  // docks beside it give way): the texts of its file list and of its status line are whole.
  void ExpectEditorTextsWhole(const std::string& where)
  {
    QWidget* editor = WidgetNamed(&Main(), QStringLiteral("FormEditor"));
    ASSERT_NE(editor, nullptr);
    auto* files = qobject_cast<QTreeWidget*>(WidgetNamed(editor, QStringLiteral("ListView1")));
    ASSERT_NE(files, nullptr);
    const bool room = editor->width() >= editor->sizeHint().width();
    EXPECT_TRUE(room) << "the editor has " << editor->width() << " of " << editor->sizeHint().width() << " | " << where;
    for (int i = 0; i < files->topLevelItemCount(); ++i)
    {
      QTreeWidgetItem* entry = files->topLevelItem(i);
      const QRect row = files->visualItemRect(entry);
      EXPECT_GE(row.width(), QFontMetrics(entry->font(0)).horizontalAdvance(entry->text(0)))
        << entry->text(0).toStdString() << " | " << where;
    }
    for (QStatusBar* bar : editor->findChildren<QStatusBar*>())
    {
      if (!bar->isVisible())
        continue;
      for (QLabel* panel : bar->findChildren<QLabel*>())
      {
        if (panel->isVisible() && !panel->text().isEmpty())
        {
          EXPECT_GE(panel->width(), panel->sizeHint().width()) << panel->text().toStdString() << " | " << where;
        }
      }
    }
  }
  // The windows of the site's right group are whole within reach: docked, each with at least its
  // least; or, where the page beside them needs the room, collapsed to tabs at the site's right
  // edge, each of which slides its window out whole over the page and back again.
  void ExpectRightGroupInReach(const std::string& where)
  {
    QMainWindow* site = Site();
    ASSERT_NE(site, nullptr) << where;
    auto* frame = qobject_cast<TFrameDockSite*>(site->parentWidget());
    ASSERT_NE(frame, nullptr) << where;
    bool docked = false;
    for (const SShown& w : ShownWindows(site))
    {
      if (site->dockWidgetArea(w.Dock) != Qt::RightDockWidgetArea || site->centralWidget() == w.Dock)
        continue;
      docked = true;
      EXPECT_GE(w.Scroll->viewport()->width(), w.Form->minimumSizeHint().width())
        << w.Dock->windowTitle().toStdString() << " is cut | " << where;
    }
    int tabs = 0;
    for (int id = 0; id <= 8; ++id)
    {
      QAbstractButton* tab = frame->GetAutoHideTab(id);
      if (tab == nullptr || !tab->isVisible())
        continue;
      ++tabs;
      TDockPanel* panel = frame->GetPanel(id);
      ASSERT_NE(panel, nullptr);
      Click(tab);
      ASSERT_TRUE(WaitFor([&] { return frame->GetSlidOutPanel() == panel && panel->IsFormVisible(); })) << where;
      for (QPropertyAnimation* slide : panel->findChildren<QPropertyAnimation*>())
        slide->setCurrentTime(slide->duration());
      SettleLayouts();
      QScrollArea* scroll = panel->GetScrollArea();
      ASSERT_NE(scroll, nullptr);
      EXPECT_GE(scroll->viewport()->width(), panel->GetForm()->minimumSizeHint().width())
        << panel->windowTitle().toStdString() << " slides out cut | " << where;
      EXPECT_LE(panel->geometry().right(), frame->rect().right());
      if (id == 8)
      {
        QString name = QString::fromStdString(where).replace(QLatin1Char(' '), QLatin1Char('-'));
        Shot(&Main(), QStringLiteral("slid-out-cockpit-") + name);
      }
      Click(tab);
      EXPECT_TRUE(WaitFor([&] { return frame->GetSlidOutPanel() == nullptr; })) << where;
    }
    EXPECT_TRUE(docked || tabs > 0) << "the right group is out of reach | " << where;
  }
  // Drags the separator that lies between two windows of the site by `by` pixels, as the
  // mouse does; the site moves it on each move of the mouse.
  void DragSeparator(QWidget* above, QWidget* below, int by)
  {
    QMainWindow* site = Site();
    ASSERT_NE(site, nullptr);
    const QPoint separator(below->geometry().center().x(), (above->geometry().bottom() + below->geometry().top() + 1) / 2);
    ASSERT_EQ(site->childAt(separator), nullptr) << "no separator at " << separator.y();
    QWindow* window = Main().windowHandle();
    const QPoint at = site->mapTo(&Main(), separator);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (const int step : {by / 2, by})
    {
      QTest::mouseMove(window, at + QPoint(0, step));
      SettleLayouts();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, by));
    SettleLayouts();
  }
  void OpenNewProgram()
  {
    QWidget* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = WidgetNamed(&Main(), QStringLiteral("FormEditor"))) != nullptr; }));
    auto* buttonNew = FindVisible<QToolButton>(editor, [](QToolButton* b) { return b->text() == QStringLiteral("Neu"); });
    ASSERT_NE(buttonNew, nullptr);
    // The button's menu runs its own loop until an item is picked.
    QTimer::singleShot(300, [] { PickMenuItem(QStringLiteral("Ablaufprogramm-Datei (*.bas)")); });
    Click(buttonNew);
    ASSERT_TRUE(WaitFor([&] { return FindVisible<QStatusBar>(editor) != nullptr; }));
    SettleLayouts();
  }

  // The cockpit and the trace in "Betrieb", the trace's dock given back.
  QDockWidget* ShowOperation()
  {
    OpenTool(QStringLiteral("Drive Cockpit"), QStringLiteral("FormCockpit"));
    OpenTool(QStringLiteral("Grafische Analyse"), QStringLiteral("FormTrace"));
    ShowArea(QStringLiteral("Betrieb"));
    QDockWidget* trace = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      return Dock(QStringLiteral("Drive Cockpit")) && (trace = Dock(QStringLiteral("Grafische Analyse")));
    }));
    SettleLayouts();
    return trace;
  }
};

// "Betrieb" has no document in its centre: its windows share the whole area instead of leaving
// an empty centre beside them.
TEST_F(Layouts, AnAreaWithoutADocumentGivesItsRoomToItsWindows)
{
  QDockWidget* trace = ShowOperation();
  QDockWidget* cockpit = Dock(QStringLiteral("Drive Cockpit"));
  ASSERT_TRUE(trace && cockpit);
  QWidget* site = cockpit->parentWidget();
  EXPECT_EQ(WidgetNamed(site, QStringLiteral("DockSitePlaceholder")), nullptr) << "an empty centre is shown";
  EXPECT_GE(trace->width() + cockpit->width(), site->width() - 20)
    << "trace " << trace->width() << ", cockpit " << cockpit->width() << " of " << site->width();
  EXPECT_GE(trace->height(), site->height() * 3 / 4);
  ExpectChartFits(trace);
  Shot(&Main(), QStringLiteral("area-Betrieb"));
  Shot(trace, QStringLiteral("trace-docked"));
}

// Beside the trace the cockpit takes the room its window would like and no more; the trace,
// which draws more the more room it has, gets the rest.
TEST_F(Layouts, TheCockpitTakesTheRoomItNeedsAndTheTraceTheRest)
{
  QDockWidget* trace = ShowOperation();
  QDockWidget* cockpit = Dock(QStringLiteral("Drive Cockpit"));
  ASSERT_TRUE(trace && cockpit);
  QWidget* form = cockpit->findChild<QWidget*>(QStringLiteral("FormCockpit"));
  ASSERT_NE(form, nullptr);
  const int frame = cockpit->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10;
  EXPECT_LE(cockpit->width(), form->sizeHint().width() + frame)
    << "the cockpit keeps " << cockpit->width() << " of " << cockpit->parentWidget()->width();
  EXPECT_GE(cockpit->width(), form->minimumSizeHint().width());
  EXPECT_GT(trace->width(), cockpit->width());
  ExpectChartFits(trace);
  // At the width it asks for, the cockpit shows every text of its page whole: "absolut", not
  // "absolu".
  for (QWidget* shown : form->findChildren<QWidget*>())
  {
    const bool text = qobject_cast<QLabel*>(shown) || qobject_cast<QComboBox*>(shown) ||
                      qobject_cast<QCheckBox*>(shown) || qobject_cast<QRadioButton*>(shown);
    if (!text || !shown->isVisible())
      continue;
    EXPECT_GE(shown->width(), shown->sizeHint().width())
      << shown->metaObject()->className() << " " << shown->objectName().toStdString() << " in a cockpit of "
      << cockpit->width() << " that asks for " << form->sizeHint().width();
  }
}

// The help pane takes at most half of the content: the windows beside it keep the rest.
TEST_F(Layouts, TheHelpPaneLeavesTheWindowsBesideItHalfTheRoom)
{
  Click(ButtonNamed(&Main(), QStringLiteral("Hilfe")));
  auto* splitter = qobject_cast<QSplitter*>(WidgetNamed(&Main(), QStringLiteral("Splitter1")));
  ASSERT_NE(splitter, nullptr);
  ASSERT_TRUE(WaitFor([&] { return splitter->sizes().value(1) > 0 && splitter->widget(1)->isVisible(); }));
  const QList<int> sizes = splitter->sizes();
  EXPECT_GE(sizes[0], sizes[1]) << sizes[0] << " beside a pane of " << sizes[1];
  Shot(&Main(), QStringLiteral("help-pane"));
}

// Beside the help pane the trace keeps its chart whole. The cockpit gets the width it would
// like where the screen has room for both (the pane goes down to its least for that), and the
// rest beside the trace where it has not, its page still in reach by scrolling.
TEST_F(Layouts, TheTraceBesideTheHelpPaneShowsItsChartWhole)
{
  QDockWidget* trace = ShowOperation();
  ASSERT_NE(trace, nullptr);
  Click(ButtonNamed(&Main(), QStringLiteral("Hilfe")));
  auto* splitter = qobject_cast<QSplitter*>(WidgetNamed(&Main(), QStringLiteral("Splitter1")));
  ASSERT_NE(splitter, nullptr);
  ASSERT_TRUE(WaitFor([&] { return splitter->sizes().value(1) > 0 && splitter->widget(1)->isVisible(); }));
  SettleLayouts();
  ExpectChartFits(trace);
  QDockWidget* cockpit = Dock(QStringLiteral("Drive Cockpit"));
  ASSERT_NE(cockpit, nullptr);
  QWidget* cockpitForm = cockpit->findChild<QWidget*>(QStringLiteral("FormCockpit"));
  QWidget* traceForm = trace->findChild<QWidget*>(QStringLiteral("FormTrace"));
  ASSERT_TRUE(cockpitForm && traceForm);
  QWidget* site = cockpit->parentWidget();
  const int wanted = Need(cockpit, cockpitForm->sizeHint().width());
  const int least = Need(cockpit, cockpitForm->minimumSizeHint().width());
  const int rest = site->width() - Need(trace, traceForm->minimumSizeHint().width()) -
                   site->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, site);
  RecordProperty("room", QStringLiteral("site %1, the cockpit would like %2 and has %3 beside the trace's need; "
                                        "pane %4, cockpit %5, trace %6")
                           .arg(site->width()).arg(wanted).arg(rest).arg(splitter->sizes().value(1))
                           .arg(cockpit->width()).arg(trace->width()).toStdString());
  // A screen as large as this one leaves room for both beside the pane.
  if (Main().screen()->size().width() >= 1600)
  {
    EXPECT_GE(rest, wanted) << "a pane of " << splitter->sizes().value(1) << " leaves a site of " << site->width();
  }
  EXPECT_EQ(cockpit->width(), std::clamp(rest, least, wanted)) << "beside a trace of " << trace->width();
  EXPECT_LE(cockpit->geometry().right(), site->rect().right());
  for (QScrollArea* scroll : cockpit->findChildren<QScrollArea*>())
  {
    if (!scroll->isVisible() || scroll->widget() == nullptr)
      continue;
    QScrollBar* bar = scroll->horizontalScrollBar();
    if (rest >= wanted)
    {
      EXPECT_EQ(bar->maximum(), 0) << "the cockpit scrolls at the width it would like";
    }
    // What the cockpit cannot show it scrolls to.
    EXPECT_GE(bar->maximum(), scroll->widget()->width() - scroll->viewport()->width());
    EXPECT_TRUE(bar->maximum() == 0 || bar->isVisible());
  }
  Shot(&Main(), QStringLiteral("help-pane-trace"));
  Shot(trace, QStringLiteral("trace-beside-help"));
}

// The windows docked in "Programmierung" are there again after a restart, where they were.
TEST_F(Layouts, TheProgrammingAreaKeepsItsWindowsOverARestart)
{
  ShowArea(QStringLiteral("Programmierung"));
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("FormEditor")) != nullptr; }));
  SettleLayouts();
  const std::set<std::string> before = Docked();
  EXPECT_GE(before.size(), 2u);
  {
    auto save = AnswerMessageBox(QStringLiteral("Ja"));
    ASSERT_TRUE(Quit());
  }
  Start();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  ShowArea(QStringLiteral("Programmierung"));
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("FormEditor")) != nullptr; }));
  SettleLayouts();
  EXPECT_EQ(Docked(), before);
  Shot(&Main(), QStringLiteral("area-Programmierung-restarted"));
}

// Every area gives its page the room it needs to be read, beside each side pane and without
// one: the configuration overview is not pressed under the trace, the editor's file list and
// status line read whole beside the help, the cockpit is whole beside the tools where the site
// has room for it, and no window is cut to a strip.
TEST_F(Layouts, EveryAreaGivesItsPageItsRoomBesideEachPane)
{
  for (const QString& area : {QStringLiteral("Inbetriebnahme"), QStringLiteral("Betrieb"), QStringLiteral("Programmierung"),
                             QStringLiteral("Wartung")})
  {
    ShowPane({});
    ShowArea(area);
    if (area == QStringLiteral("Programmierung"))
      OpenNewProgram();
    SettleLayouts();
    for (const QString& pane : {QString(), QStringLiteral("Tools"), QStringLiteral("Hilfe")})
    {
      ShowPane(pane);
      const std::string where = area.toStdString() + (pane.isEmpty() ? "" : " beside " + pane.toStdString());
      ExpectRoomShared(where);
      if (QDockWidget* trace = Dock(QStringLiteral("Grafische Analyse")))
        ExpectChartFits(trace);
      if (area == QStringLiteral("Programmierung"))
        ExpectEditorTextsWhole(where);
      if (area != QStringLiteral("Betrieb"))
        ExpectRightGroupInReach(where);
      Shot(&Main(), QStringLiteral("area-%1%2").arg(area, pane.isEmpty() ? QString() : QStringLiteral("-") + pane));
    }
  }
}

// The maintenance page beside the terminal: the terminal opens with its least and the page
// keeps what it needs; the separator between them moves as the user drags it, down to the
// least of either side; after a restart the page has its room again.
TEST_F(Layouts, TheMaintenancePageKeepsItsRoomBesideTheTerminalAndItsSeparatorMoves)
{
  ShowArea(QStringLiteral("Wartung"));
  OpenTool(QStringLiteral("Terminal"), QStringLiteral("FormTerminal"));
  ShowPane({});
  ExpectRoomShared("Wartung with the terminal");
  QDockWidget* terminal = Dock(QStringLiteral("Terminal"));
  ASSERT_NE(terminal, nullptr);
  QWidget* page = Site()->centralWidget();
  const int before = terminal->height();
  DragSeparator(page, terminal, -120);
  EXPECT_NEAR(terminal->height(), before + 120, 3) << "the drag did not move the separator";
  DragSeparator(page, terminal, 40);
  EXPECT_NEAR(terminal->height(), before + 80, 3) << "the drag did not move the separator";
  DragSeparator(page, terminal, -1000);
  ExpectRoomShared("Wartung, the separator dragged up", true);
  Shot(&Main(), QStringLiteral("area-Wartung-terminal-dragged"));
  {
    auto save = AnswerMessageBox(QStringLiteral("Ja"));
    ASSERT_TRUE(Quit());
  }
  Start();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  ShowArea(QStringLiteral("Wartung"));
  ASSERT_TRUE(WaitFor([&] { return (terminal = Dock(QStringLiteral("Terminal"))) != nullptr; }));
  SettleLayouts();
  ExpectRoomShared("Wartung with the terminal after a restart");
  Shot(&Main(), QStringLiteral("area-Wartung-terminal-restarted"));
  page = Site()->centralWidget();
  const int restarted = terminal->height();
  DragSeparator(page, terminal, -60);
  EXPECT_NEAR(terminal->height(), restarted + 60, 3) << "the drag did not move the separator";
  DragSeparator(page, terminal, 1000);
  ExpectRoomShared("Wartung, the separator dragged down", true);
}

// The object browser opens with at least its least room where the trace was a strip, and a
// separator dragged up gives it more.
TEST_F(Layouts, TheObjectBrowserOpensWithItsLeastAndTakesTheRoomItIsGiven)
{
  ShowArea(QStringLiteral("Programmierung"));
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("FormEditor")) != nullptr; }));
  Click(ButtonNamed(&Main(), QStringLiteral("Tools")));
  ClickEntry(&Main(), QStringLiteral("Objekt-Browser"));
  QDockWidget* browser = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (browser = Dock(QStringLiteral("Objekt-Browser"))) != nullptr; }));
  ShowPane({});
  ExpectRoomShared("Programmierung with the object browser");
  QWidget* page = Site()->centralWidget();
  const int before = browser->height();
  DragSeparator(page, browser, -100);
  EXPECT_NEAR(browser->height(), before + 100, 3) << "the drag gave the browser no room";
  ExpectRoomShared("Programmierung, the object browser dragged up", true);
  Shot(&Main(), QStringLiteral("object-browser-docked"));
}

// Each area has its windows again after a restart, where they were: also the areas left before
// the program ended.
TEST_F(Layouts, EveryAreaKeepsItsWindowsOverARestart)
{
  const QStringList areas = {QStringLiteral("Inbetriebnahme"), QStringLiteral("Betrieb"), QStringLiteral("Programmierung"),
                             QStringLiteral("Wartung")};
  std::vector<std::set<std::string>> before;
  for (const QString& area : areas)
  {
    ShowArea(area);
    SettleLayouts();
    before.push_back(Docked());
    EXPECT_GE(before.back().size(), 2u) << area.toStdString();
  }
  {
    auto save = AnswerMessageBox(QStringLiteral("Ja"));
    ASSERT_TRUE(Quit());
  }
  Start();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  for (int i = 0; i < areas.size(); ++i)
  {
    ShowArea(areas[i]);
    SettleLayouts();
    EXPECT_EQ(Docked(), before[static_cast<size_t>(i)]) << areas[i].toStdString();
    ExpectRoomShared(areas[i].toStdString() + " after a restart");
    Shot(&Main(), QStringLiteral("area-%1-restarted").arg(areas[i]));
  }
}

// The tuning page shows its chart whole where the site has room for the page: beside the
// cockpit on the larger screen, with the project pane closed on the laptop's.
TEST_F(Layouts, TheTuningChartIsWholeWhereTheSiteHasRoomForItsPage)
{
  if (Main().screen()->size().width() < 1600)
    Click(WidgetNamed(&Main(), QStringLiteral("ToolButtonProject")));
  {
    auto noGains = AnswerMessageBox(QStringLiteral("OK"));
    OpenItem(QStringLiteral("Regelung"));
    ASSERT_TRUE(WaitFor([&] { return noGains->Handled(); }));
  }
  auto* timer = Main().findChild<QTimer*>(QStringLiteral("TimerContent"));
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
  SettleLayouts();
  ExpectRoomShared("the tuning page");
  auto* pages = qobject_cast<QScrollArea*>(WidgetNamed(&Main(), QStringLiteral("ScrollBoxContent")));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->horizontalScrollBar()->maximum(), 0)
    << "the page needs " << pages->widget()->minimumSizeHint().width() << ", it has " << pages->viewport()->width();
  Shot(&Main(), QStringLiteral("tuning-page"));
}

// With the project pane open the tuning page takes no more width than its parts need, so that
// its chart stays in view beside the cockpit on the laptop's screen as well.
TEST_F(Layouts, TheTuningChartStaysInViewBesideTheProjectPane)
{
  {
    auto noGains = AnswerMessageBox(QStringLiteral("OK"));
    OpenItem(QStringLiteral("Regelung"));
    ASSERT_TRUE(WaitFor([&] { return noGains->Handled(); }));
  }
  auto* timer = Main().findChild<QTimer*>(QStringLiteral("TimerContent"));
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
  SettleLayouts();
  QWidget* wizard = WidgetNamed(&Main(), QStringLiteral("FormTuningWizard"));
  ASSERT_NE(wizard, nullptr);
  auto* chart = wizard->findChild<QChartView*>(QStringLiteral("ChartView"));
  ASSERT_NE(chart, nullptr);
  auto* document = qobject_cast<QDockWidget*>(Site()->centralWidget());
  ASSERT_NE(document, nullptr);
  auto* scroll = qobject_cast<QScrollArea*>(document->widget());
  ASSERT_NE(scroll, nullptr);
  const QRect shown(chart->mapTo(scroll->viewport(), QPoint(0, 0)), chart->size());
  EXPECT_GE(shown.left(), 0);
  EXPECT_LE(shown.right(), scroll->viewport()->rect().right())
    << "the chart ends at " << shown.right() << " of a page shown " << scroll->viewport()->width() << " wide";
  // Neither the page nor the cockpit beside it is cut: the cockpit gives way to a tab where the
  // page needs the room.
  ExpectRoomShared("the tuning page beside the project pane");
  ExpectRightGroupInReach("the tuning page beside the project pane");
  Shot(&Main(), QStringLiteral("tuning-page-project-pane"));
}

// The motor search on the laptop's screen: the name on the motor's plate finds the motor, in
// rows the drop-down shows.
TEST_F(Layouts, TheMotorSearchShowsTheMotorsItFinds)
{
  OpenItem(QStringLiteral("Motor"));
  QComboBox* box = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (box = FindVisible<QComboBox>(&Main(), [](QComboBox* b) { return b->objectName() == QStringLiteral("ComboBoxProduct"); })) != nullptr;
  }));
  SettleLayouts();
  box->showPopup();
  QWidget* dropDown = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (QWidget* popup : box->findChildren<QWidget*>())
      if (popup->isWindow() && popup->isVisible())
        dropDown = popup;
    return dropDown != nullptr;
  }));
  auto* search = dropDown->findChild<QLineEdit*>();
  auto* tree = dropDown->findChild<QTreeWidget*>();
  ASSERT_TRUE(search && tree);
  for (const QString& text : {QStringLiteral("2057B024B"), QStringLiteral("2057")})
  {
    SCOPED_TRACE(text.toStdString());
    search->setFocus();
    search->selectAll();
    QTest::keyClicks(search, text);
    ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() == 1; })) << tree->topLevelItemCount() << " groups";
    QTreeWidgetItem* group = tree->topLevelItem(0);
    group->setExpanded(true);
    SettleLayouts();
    ASSERT_GT(group->childCount(), 0);
    const QRect row = tree->visualItemRect(group->child(0));
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("2057B024B"));
    EXPECT_GT(row.height(), 0);
    EXPECT_TRUE(tree->viewport()->rect().contains(row)) << "the row lies outside the drop-down's " << tree->viewport()->height() << " px";
    Shot(dropDown, QStringLiteral("motor-search-") + text);
  }
  QTest::keyClick(search, Qt::Key_Escape);
  EXPECT_FALSE(dropDown->isVisible());
  EXPECT_NE(FindVisible<QComboBox>(&Main(), [](QComboBox* b) { return b->objectName() == QStringLiteral("ComboBoxProduct"); }), nullptr)
    << "Escape left the group";
}

}  // namespace
}  // namespace assembled
