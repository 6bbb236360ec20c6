#include "AssembledProgram.h"

#include <QAbstractAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>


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
  }
  // What a dock needs for content of that width: with its frame and scroll bar.
  static int Need(QDockWidget* dock, int content)
  {
    const QScrollArea* scroll = dock->findChild<QScrollArea*>();
    return content + (scroll != nullptr ? dock->width() - scroll->viewport()->width() : 0);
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
    QTest::qWait(200);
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
  QTest::qWait(200);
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
  // Plain copies: a title may be text of a plug-in that the restart unloads.
  const auto docked = [&] {
    std::set<std::string> shown;
    for (QDockWidget* dock : Main().findChildren<QDockWidget*>())
      if (dock->isVisible() && !dock->isFloating())
        shown.insert(dock->windowTitle().toStdString());
    return shown;
  };
  ShowArea(QStringLiteral("Programmierung"));
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("FormEditor")) != nullptr; }));
  QTest::qWait(500);
  const std::set<std::string> before = docked();
  EXPECT_GE(before.size(), 2u);
  {
    auto save = AnswerMessageBox(QStringLiteral("Ja"));
    ASSERT_TRUE(Quit());
  }
  Start();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  ShowArea(QStringLiteral("Programmierung"));
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("FormEditor")) != nullptr; }));
  QTest::qWait(500);
  EXPECT_EQ(docked(), before);
  Shot(&Main(), QStringLiteral("area-Programmierung-restarted"));
}

}  // namespace
}  // namespace assembled
