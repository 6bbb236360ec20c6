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

// Beside the help pane the trace gets less room: its chart still fits it.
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
  // The room beyond the trace's need goes to the cockpit up to what it would like: where the
  // site has room for both, the cockpit shows whole, not cut behind a scroll bar.
  QDockWidget* cockpit = Dock(QStringLiteral("Drive Cockpit"));
  ASSERT_NE(cockpit, nullptr);
  const auto need = [](QDockWidget* dock, int content) {
    const QScrollArea* scroll = dock->findChild<QScrollArea*>();
    return content + (scroll != nullptr ? dock->width() - scroll->viewport()->width() : 0);
  };
  QWidget* cockpitForm = cockpit->findChild<QWidget*>(QStringLiteral("FormCockpit"));
  QWidget* traceForm = trace->findChild<QWidget*>(QStringLiteral("FormTrace"));
  ASSERT_TRUE(cockpitForm && traceForm);
  const int both = need(cockpit, cockpitForm->sizeHint().width()) + need(trace, traceForm->minimumSizeHint().width());
  const int site = cockpit->parentWidget()->width();
  RecordProperty("room", QStringLiteral("site %1 of the %2 both need; pane %3, cockpit %4, trace %5")
                           .arg(site).arg(both).arg(splitter->sizes().value(1)).arg(cockpit->width()).arg(trace->width())
                           .toStdString());
  if (site >= both)
  {
    for (QScrollArea* scroll : cockpit->findChildren<QScrollArea*>())
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << "the cockpit has " << cockpit->width() << " px of the " << need(cockpit, cockpitForm->sizeHint().width())
        << " it would like beside a trace of " << trace->width() << " in " << site;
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
