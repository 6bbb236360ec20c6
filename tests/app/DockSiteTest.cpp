#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

#include "HangGuard.h"
#include "Settings.h"
#include "SettleLayouts.h"
#include "TFormDockable.h"
#include "TFrameDockSite.h"
#include "TFrameMainContent.h"
#include "TFrameNavigation.h"

namespace fs = std::filesystem;

namespace {

// Panel ids as the program uses them.
constexpr int kMaintenance = 2;
constexpr int kTerminal = 3;
constexpr int kBrowser = 4;
constexpr int kTrace = 5;
constexpr int kDeviceState = 6;
constexpr int kCockpit = 8;

// A window that says what it needs at the least and what it would like.
class THintedForm final : public TFormDockable
{
public:
  THintedForm(int panel, int page, bool hideHeader, QSize least, QSize wish)
    : TFormDockable(nullptr, panel, page, hideHeader), m_least(least), m_wish(wish)
  {
  }
  QSize minimumSizeHint() const override { return m_least; }
  QSize sizeHint() const override { return m_wish; }

private:
  QSize m_least;
  QSize m_wish;
};


// What a panel shows of its window.
QSize Shown(const TDockPanel* panel)
{
  return panel->GetScrollArea()->viewport()->size();
}

// The navigation with the main window's four pages, and a few page windows.
class DockSiteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_host.resize(1000, 700);
    auto* layout = new QVBoxLayout(&m_host);
    m_nav = new TFrameNavigation(&m_host, nullptr);
    layout->addWidget(m_nav);
    m_nav->AddPage("Inbetriebnahme", ePageCommissioning, 6, 7, eDockSiteDocument);
    m_nav->AddPage("Betrieb", ePageOperation, 8, 9, eDockSiteFree);
    m_nav->AddPage("Programmierung", ePageProgramming, 10, 11, eDockSiteDocument);
    m_nav->AddPage("Wartung", ePageMaintenance, 12, 13, eDockSiteDocument);
    m_host.show();
  }
  void TearDown() override
  {
    for (TFormDockable* w : m_windows)
      m_nav->RemoveWindow(w);
    for (TFormDockable* w : m_windows)
      delete w;
    // Each test starts without saved layouts.
    for (int i = 0; i < m_nav->PageCount(); ++i)
      fs::remove(UserLayout(i));
  }

  // A window with hints of its own, registered with the navigation.
  TFormDockable* AddHinted(int panel, int page, bool hideHeader, QSize least, QSize wish)
  {
    auto* w = new THintedForm(panel, page, hideHeader, least, wish);
    w->setWindowTitle(QStringLiteral("Hinted %1").arg(panel));
    m_windows.push_back(w);
    m_nav->AddWindow(w);
    return w;
  }
  // The maintenance page's document with a terminal below and a cockpit beside it.
  void ShowDocumentWithDocks()
  {
    AddHinted(kMaintenance, ePageMaintenance, true, {100, 80}, {500, 380});
    m_terminal = AddHinted(kTerminal, 0, false, {300, 150}, {400, 260});
    AddHinted(kCockpit, 0, false, {150, 100}, {260, 300});
    m_nav->SetActivePage(ePageMaintenance);
    ShowDockableForm(m_terminal);
    SettleLayouts();
  }

  // A window with a text box, registered with the navigation.
  TFormDockable* Add(int panel, const char* title, int page = 0, bool hideHeader = false, QWidget* owner = nullptr)
  {
    auto* w = new TFormDockable(owner, panel, page, hideHeader);
    w->setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel(QString::fromLatin1(title)));
    layout->addWidget(new QLineEdit);
    m_windows.push_back(w);
    m_nav->AddWindow(w);
    return w;
  }

  std::string UserLayout(int position) const
  {
    return hlp::settings::GetPaths()->User.Preset + m_nav->GetDockSite(position)->GetLayoutFileName();
  }
  TFrameDockSite* Site(int position) const { return m_nav->GetDockSite(position); }
  static void Settle() { QTest::qWait(50); }
  static bool Tabbed(TFrameDockSite* site, int a, int b)
  {
    return site->GetSite()->tabifiedDockWidgets(site->GetPanel(a)).contains(site->GetPanel(b));
  }

  QWidget m_host;
  TFrameNavigation* m_nav = nullptr;
  std::vector<TFormDockable*> m_windows;
  TFormDockable* m_terminal = nullptr;
};

TEST_F(DockSiteTest, PageWindowsFollowTheirPage)
{
  TFormDockable* editor = Add(1, "Editor", ePageProgramming, true);
  TFormDockable* trace = Add(kTrace, "Trace");
  m_nav->SetActivePage(ePageProgramming);
  TFrameDockSite* programming = Site(2);
  // The editor is the page's document in the centre; the trace sits in its panel.
  EXPECT_EQ(programming->GetSite()->centralWidget(), programming->GetPanel(1));
  EXPECT_EQ(programming->GetPanel(1)->GetForm(), editor);
  EXPECT_EQ(programming->GetPanel(kTrace)->GetForm(), trace);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(trace->isVisible());

  m_nav->SetActivePage(ePageOperation);
  EXPECT_FALSE(programming->GetPanel(1)->HasForm());
  EXPECT_EQ(editor->parentWidget(), nullptr);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(Site(1)->GetPanel(kTrace)->GetForm(), trace);
  EXPECT_FALSE(Site(1)->GetPanel(1)->HasForm());

  // Back on the programming page the editor is the document again, not one of the docks.
  m_nav->SetActivePage(ePageProgramming);
  EXPECT_EQ(programming->GetSite()->centralWidget(), programming->GetPanel(1));
  EXPECT_EQ(programming->GetSite()->dockWidgetArea(programming->GetPanel(1)), Qt::NoDockWidgetArea);
  EXPECT_TRUE(editor->isVisible());
}

TEST_F(DockSiteTest, TheFirstOfTwoWindowsWithOnePanelIdIsDocked)
{
  TFormDockable* first = Add(kTrace, "Trace");
  TFormDockable* second = Add(kTrace, "Other");
  m_nav->RefreshPage();
  EXPECT_EQ(Site(0)->GetPanel(kTrace)->GetForm(), first);
  EXPECT_EQ(second->parentWidget(), nullptr);
  EXPECT_FALSE(second->isVisible());
}

// Without a layout the tool panels share two places as tabs; the terminal and the object
// browser wait closed until they are asked for.
TEST_F(DockSiteTest, WithoutALayoutToolsAreTabsOfTwoPlacesAndTheAdvancedOnesWait)
{
  TFormDockable* terminal = Add(kTerminal, "Terminal");
  TFormDockable* browser = Add(kBrowser, "Browser");
  TFormDockable* trace = Add(kTrace, "Trace");
  TFormDockable* state = Add(kDeviceState, "State");
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  TFrameDockSite* site = Site(1);
  QMainWindow* dock = site->GetSite();
  for (int id : {kTerminal, kBrowser, kTrace})
    EXPECT_EQ(dock->dockWidgetArea(site->GetPanel(id)), Qt::BottomDockWidgetArea) << id;
  for (int id : {kDeviceState, kCockpit})
    EXPECT_EQ(dock->dockWidgetArea(site->GetPanel(id)), Qt::RightDockWidgetArea) << id;
  EXPECT_TRUE(Tabbed(site, kDeviceState, kCockpit));
  EXPECT_FALSE(site->GetPanel(kTerminal)->isVisible());
  EXPECT_FALSE(site->GetPanel(kBrowser)->isVisible());
  EXPECT_FALSE(terminal->isVisible());
  EXPECT_FALSE(browser->isVisible());
  // The front tab's window is open, the one behind it closed.
  EXPECT_TRUE(trace->isVisible());
  EXPECT_TRUE(cockpit->isVisible());
  EXPECT_FALSE(state->isVisible());
  EXPECT_FALSE(site->GetPanel(kDeviceState)->IsFormVisible());

  // Asked for, the terminal opens as a tab of the bottom place, in front, with the keyboard in it.
  ShowDockableForm(terminal);
  Settle();
  EXPECT_TRUE(terminal->isVisible());
  EXPECT_TRUE(Tabbed(site, kTrace, kTerminal));
  EXPECT_FALSE(trace->isVisible());
  EXPECT_TRUE(IsDockableFormVisible(terminal));
  EXPECT_EQ(QApplication::focusWidget(), terminal->findChild<QLineEdit*>());

  // Ctrl+F4 closes it as its close button does; shown again it comes back in its place.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
  Settle();
  EXPECT_FALSE(site->GetPanel(kTerminal)->isVisible());
  EXPECT_FALSE(terminal->isVisible());
  EXPECT_FALSE(IsDockableFormVisible(terminal));
  ShowDockableForm(terminal);
  Settle();
  EXPECT_TRUE(terminal->isVisible());
  EXPECT_EQ(dock->dockWidgetArea(site->GetPanel(kTerminal)), Qt::BottomDockWidgetArea);
}

TEST_F(DockSiteTest, LeavingAPageSavesItsLayoutAndAClosedPanelStaysClosed)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  m_nav->SetActivePage(ePageOperation);
  TFrameDockSite* site = Site(1);
  ASSERT_TRUE(site->GetPanel(kCockpit)->isVisible());
  site->GetPanel(kCockpit)->close();  // the user's close button
  EXPECT_FALSE(cockpit->isVisible());
  m_nav->SetActivePage(ePageCommissioning);
  EXPECT_TRUE(fs::exists(UserLayout(1)));
  m_nav->SetActivePage(ePageOperation);
  Settle();
  EXPECT_TRUE(site->GetPanel(kTrace)->isVisible());
  EXPECT_TRUE(trace->isVisible());
  EXPECT_FALSE(site->GetPanel(kCockpit)->isVisible());
  EXPECT_FALSE(cockpit->isVisible());
}

// A layout saved before a window existed knows nothing of its panel: the window still shows,
// in its default place; once saved with the window the user's choice holds.
TEST_F(DockSiteTest, AWindowNewToTheSavedLayoutTakesItsDefaultPlace)
{
  m_nav->SetActivePage(ePageOperation);
  m_nav->SetActivePage(ePageCommissioning);  // saves the operation page's empty layout
  ASSERT_TRUE(fs::exists(UserLayout(1)));
  TFormDockable* trace = Add(kTrace, "Trace");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  EXPECT_TRUE(trace->isVisible());
  EXPECT_EQ(Site(1)->GetSite()->dockWidgetArea(Site(1)->GetPanel(kTrace)), Qt::BottomDockWidgetArea);

  Site(1)->GetPanel(kTrace)->close();
  m_nav->SetActivePage(ePageCommissioning);
  m_nav->SetActivePage(ePageOperation);
  Settle();
  EXPECT_FALSE(trace->isVisible());
}

// A tall window and a wide one on a small site: the panels never lie over each other, the
// tall one scrolls.
TEST_F(DockSiteTest, PanelsOfASmallSiteNeverOverlap)
{
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  cockpit->setMinimumSize(300, 1400);
  Add(kTrace, "Trace")->setMinimumSize(900, 250);
  m_host.resize(900, 600);
  m_nav->SetActivePage(ePageOperation);
  Settle();
  TFrameDockSite* site = Site(1);
  const QRect right = site->GetPanel(kCockpit)->geometry();
  const QRect bottom = site->GetPanel(kTrace)->geometry();
  EXPECT_FALSE(right.intersects(bottom)) << "cockpit and trace overlap";
  EXPECT_TRUE(site->GetSite()->rect().contains(right));
  EXPECT_TRUE(site->GetSite()->rect().contains(bottom));
  QScrollArea* scroll = site->GetPanel(kCockpit)->GetScrollArea();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

// Beside no document the cockpit takes the width its window would like, unless the user has
// dragged its separator: that width holds when the site narrows, wider or narrower than the
// window would like. (The separator moves where a window is docked at the left edge: an empty
// centre gives it nothing to move against.)
TEST_F(DockSiteTest, TheRightGroupKeepsTheWidthTheUserDraggedItTo)
{
  Add(kCockpit, "Cockpit");
  Add(kTrace, "Trace");
  Add(kDeviceState, "State");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  TFrameDockSite* site = Site(1);
  QMainWindow* main = site->GetSite();
  main->addDockWidget(Qt::LeftDockWidgetArea, site->GetPanel(kDeviceState));
  m_host.resize(m_host.width() - 20, m_host.height());
  Settle();
  TDockPanel* right = site->GetPanel(kCockpit);
  TDockPanel* trace = site->GetPanel(kTrace);
  ASSERT_TRUE(right->isVisible() && trace->isVisible());
  const int wanted = right->width();
  EXPECT_LT(wanted, trace->width());
  for (const int by : {-30, 50})
  {
    const int before = right->width();
    const QPoint separator((trace->geometry().right() + right->geometry().left() + 1) / 2, right->geometry().center().y());
    ASSERT_EQ(main->childAt(separator), nullptr) << "no separator at " << separator.x();
    // The site moves a separator on a timer after each move of the mouse.
    QTest::mousePress(main, Qt::LeftButton, {}, separator);
    for (const int step : {by / 2, by})
    {
      QTest::mouseMove(main, separator - QPoint(step, 0));
      Settle();
    }
    QTest::mouseRelease(main, Qt::LeftButton, {}, separator - QPoint(by, 0));
    Settle();
    const int dragged = right->width();
    ASSERT_NEAR(dragged, before + by, 3) << "the drag did not move the separator";
    m_host.resize(m_host.width() - 40, m_host.height());
    Settle();
    m_host.resize(m_host.width() + 20, m_host.height());
    Settle();
    EXPECT_EQ(right->width(), dragged) << "the cockpit would like " << wanted;
  }
}

// The page's document keeps what it needs to be read, the docks beside and below it their least
// and, beside the document, the right group what its window would like; where the site is too
// small for all of that the docks give way first.
TEST_F(DockSiteTest, TheDocumentKeepsWhatItNeedsToBeReadAndTheDocksTheirLeast)
{
  ShowDocumentWithDocks();
  TFrameDockSite* site = Site(3);
  TDockPanel* document = site->GetPanel(kMaintenance);
  TDockPanel* terminal = site->GetPanel(kTerminal);
  TDockPanel* cockpit = site->GetPanel(kCockpit);
  ASSERT_EQ(site->GetSite()->centralWidget(), document);
  ASSERT_TRUE(terminal->isVisible() && cockpit->isVisible());
  const auto room = [&] {
    return QStringLiteral("site %1x%2: document %3x%4, terminal %5x%6, cockpit %7x%8")
      .arg(site->GetSite()->width()).arg(site->GetSite()->height())
      .arg(Shown(document).width()).arg(Shown(document).height()).arg(Shown(terminal).width())
      .arg(Shown(terminal).height()).arg(Shown(cockpit).width()).arg(Shown(cockpit).height()).toStdString();
  };
  for (const QSize host : {QSize(1000, 700), QSize(900, 620), QSize(1000, 700)})
  {
    m_host.resize(host);
    SettleLayouts();
    EXPECT_GE(Shown(document).width(), 500) << room();
    EXPECT_GE(Shown(document).height(), 380) << room();
    EXPECT_GE(Shown(terminal).height(), 150) << room();
    EXPECT_GE(Shown(cockpit).width(), 260) << room();
  }
  // Too small for the document's wish beside the docks' least: the docks keep their least, the
  // document has the rest and scrolls no more than that.
  m_host.resize(700, 500);
  SettleLayouts();
  EXPECT_GE(Shown(terminal).height(), 150) << room();
  EXPECT_GE(Shown(cockpit).width(), 150) << room();
  EXPECT_GE(Shown(document).width(), 100) << room();
  EXPECT_GE(Shown(document).height(), 80) << room();
  EXPECT_FALSE(document->geometry().intersects(terminal->geometry())) << room();
  EXPECT_FALSE(document->geometry().intersects(cockpit->geometry())) << room();
}

// Where the site cannot give the document what it needs to be read beside the right group's
// least, the right group gives way: its tabs collapse to the site's right edge and slide their
// windows out whole; with room again they dock back as they were. The saved layout keeps them
// docked; the user's pin docks them back for good, a close closes only the one.
TEST_F(DockSiteTest, TheRightGroupGivesWayToTheDocumentAndComesBackWithTheRoom)
{
  AddHinted(kMaintenance, ePageMaintenance, true, {100, 80}, {500, 380});
  TFormDockable* state = AddHinted(kDeviceState, 0, false, {120, 100}, {220, 300});
  TFormDockable* cockpit = AddHinted(kCockpit, 0, false, {150, 100}, {260, 300});
  m_nav->SetActivePage(ePageMaintenance);
  SettleLayouts();
  TFrameDockSite* site = Site(3);
  TDockPanel* document = site->GetPanel(kMaintenance);
  TDockPanel* front = site->GetPanel(kCockpit);
  const auto docked = [&](int id) {
    TDockPanel* panel = site->GetPanel(id);
    return !panel->IsAutoHidden() && site->GetSite()->dockWidgetArea(panel) == Qt::RightDockWidgetArea;
  };
  const auto tab = [&](int id) {
    QAbstractButton* button = site->GetAutoHideTab(id);
    return button != nullptr && button->isVisible() ? button : nullptr;
  };
  const auto resize = [&](int width) {
    m_host.resize(width, 600);
    SettleLayouts();
  };
  ASSERT_TRUE(docked(kCockpit) && docked(kDeviceState));
  ASSERT_TRUE(Tabbed(site, kDeviceState, kCockpit));
  ASSERT_TRUE(cockpit->isVisible());

  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    resize(600);
    EXPECT_GE(Shown(document).width(), 500) << "beside a right group " << front->width() << " wide";
    ASSERT_NE(tab(kCockpit), nullptr);
    ASSERT_NE(tab(kDeviceState), nullptr);
    EXPECT_FALSE(cockpit->isVisible());
    QTest::mouseClick(tab(kCockpit), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit->isVisible() && site->GetSlidOutPanel() == front; }, ks::test::kHangGuardMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(front).width() >= 260; }, ks::test::kHangGuardMs))
      << "slid out " << Shown(front).width() << " wide";
    QTest::mouseClick(tab(kCockpit), Qt::LeftButton);
    EXPECT_EQ(site->GetSlidOutPanel(), nullptr);

    resize(1000);
    EXPECT_TRUE(docked(kCockpit) && docked(kDeviceState));
    EXPECT_TRUE(Tabbed(site, kDeviceState, kCockpit)) << "docked back as they were";
    EXPECT_TRUE(cockpit->isVisible()) << "the tab in front before is in front again";
    EXPECT_FALSE(state->isVisible());
    EXPECT_EQ(tab(kCockpit), nullptr);
  }

  // Left while collapsed, the page's layout keeps the group docked, not collapsed.
  resize(600);
  ASSERT_NE(tab(kCockpit), nullptr);
  m_nav->SetActivePage(ePageOperation);
  {
    std::ifstream in(UserLayout(3), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("\nautohide\n"), std::string::npos) << "no panel saved collapsed";
  }
  resize(1000);
  m_nav->SetActivePage(ePageMaintenance);
  SettleLayouts();
  EXPECT_TRUE(docked(kCockpit) && Tabbed(site, kDeviceState, kCockpit));
  EXPECT_TRUE(cockpit->isVisible());

  // Closed while slid out, the cockpit stays closed; the device state gives way and comes back.
  resize(600);
  QTest::mouseClick(tab(kCockpit), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit->isVisible(); }, ks::test::kHangGuardMs));
  front->close();
  SettleLayouts();
  EXPECT_FALSE(cockpit->isVisible());
  EXPECT_EQ(tab(kCockpit), nullptr);
  EXPECT_GE(Shown(document).width(), 500);
  resize(1000);
  EXPECT_FALSE(cockpit->isVisible());
  EXPECT_TRUE(docked(kDeviceState));
  EXPECT_TRUE(state->isVisible());

  // The user's pin docks it back for good, narrow as the site is.
  ShowDockableForm(cockpit);
  SettleLayouts();
  resize(600);
  ASSERT_NE(tab(kDeviceState), nullptr);
  QTest::mouseClick(tab(kDeviceState), Qt::LeftButton);
  TDockPanel* statePanel = site->GetPanel(kDeviceState);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->isVisible() && site->GetSlidOutPanel() == statePanel; }, ks::test::kHangGuardMs));
  QTest::mouseClick(statePanel->GetPinButton(), Qt::LeftButton);
  SettleLayouts();
  EXPECT_TRUE(docked(kDeviceState) && docked(kCockpit));
  EXPECT_EQ(tab(kDeviceState), nullptr);
  EXPECT_FALSE(document->geometry().intersects(statePanel->geometry()));
}

// The separator between the document and the dock below it moves as the user drags it, down to
// the least of either side; where the user left it, it stays, also when the page comes back.
TEST_F(DockSiteTest, ASeparatorTheUserDragsMovesDownToTheLeastOfEitherSide)
{
  ShowDocumentWithDocks();
  TFrameDockSite* site = Site(3);
  QMainWindow* main = site->GetSite();
  TDockPanel* document = site->GetPanel(kMaintenance);
  TDockPanel* terminal = site->GetPanel(kTerminal);
  const auto drag = [&](int by) {
    const QPoint separator(terminal->geometry().center().x(),
                           (document->geometry().bottom() + terminal->geometry().top() + 1) / 2);
    ASSERT_EQ(main->childAt(separator), nullptr) << "no separator at " << separator.y();
    QTest::mousePress(main, Qt::LeftButton, {}, separator);
    for (const int step : {by / 2, by})
    {
      QTest::mouseMove(main, separator + QPoint(0, step));
      SettleLayouts();
    }
    QTest::mouseRelease(main, Qt::LeftButton, {}, separator + QPoint(0, by));
    SettleLayouts();
  };
  // The document has what it needs to be read; the drag gives the terminal more of it.
  ASSERT_GE(Shown(document).height(), 380);
  const int before = terminal->height();
  drag(-60);
  EXPECT_NEAR(terminal->height(), before + 60, 3) << "the drag did not move the separator";
  const int moved = terminal->height();
  m_host.resize(m_host.width() - 30, m_host.height());
  SettleLayouts();
  EXPECT_EQ(terminal->height(), moved) << "a narrower site undid the drag";
  m_nav->SetActivePage(ePageCommissioning);
  m_nav->SetActivePage(ePageMaintenance);
  SettleLayouts();
  EXPECT_EQ(terminal->height(), moved) << "the page came back without the drag";
  drag(-600);
  EXPECT_GE(Shown(document).height(), 80) << "the drag crushed the document";
  EXPECT_GT(terminal->height(), moved);
  drag(600);
  EXPECT_GE(Shown(terminal).height(), 150) << "the drag crushed the terminal";
  EXPECT_GT(Shown(document).height(), 380);
}

// A page left before the program ends keeps its windows open for the next start, whether the
// defaults or a layout opened them: the windows going at the end save nothing over it.
TEST_F(DockSiteTest, APageLeftBeforeTheEndKeepsItsWindowsOpenForTheNextStart)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  m_nav->SetActivePage(ePageOperation);
  SettleLayouts();
  ASSERT_TRUE(trace->isVisible() && cockpit->isVisible());
  m_nav->SetActivePage(ePageCommissioning);
  // The program's end: every window goes, then it comes again with the next start.
  for (TFormDockable* w : {trace, cockpit})
    m_nav->RemoveWindow(w);
  for (TFormDockable* w : {trace, cockpit})
    m_nav->AddWindow(w);
  m_nav->SetActivePage(ePageOperation);
  SettleLayouts();
  EXPECT_TRUE(trace->isVisible());
  EXPECT_TRUE(cockpit->isVisible());
  EXPECT_TRUE(Site(1)->GetPanel(kTrace)->isVisible());
}

TEST_F(DockSiteTest, AFloatingPanelSavedOffTheScreenComesBackOntoIt)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  m_nav->SetActivePage(ePageOperation);
  TDockPanel* panel = Site(1)->GetPanel(kTrace);
  panel->setFloating(true);
  panel->setGeometry(5000, 4000, 400, 300);  // where a larger desktop had it
  m_nav->SetActivePage(ePageCommissioning);
  m_nav->SetActivePage(ePageOperation);
  Settle();
  ASSERT_TRUE(panel->isFloating());
  EXPECT_TRUE(trace->isVisible());
  const QRect screen = panel->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(panel->geometry())) << panel->geometry().x() << "," << panel->geometry().y();
}

// A floating panel restored while the main window is not on the screen yet opens with it, not
// before it (where it would end up behind the main window).
TEST_F(DockSiteTest, AFloatingPanelRestoredBeforeTheMainWindowShowsOpensWithIt)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  m_nav->SetActivePage(ePageOperation);
  TDockPanel* panel = Site(1)->GetPanel(kTrace);
  panel->setFloating(true);
  m_nav->SetActivePage(ePageCommissioning);
  m_host.hide();
  m_nav->SetActivePage(ePageOperation);
  Settle();
  EXPECT_TRUE(panel->isFloating());
  EXPECT_FALSE(panel->isVisible());
  m_host.show();
  Settle();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->isFloating());
  EXPECT_TRUE(trace->isVisible());
}

// The panel behind another tab, floated, is in sight: its window opens.
TEST_F(DockSiteTest, AFloatedBackgroundTabShowsItsWindow)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  TFormDockable* terminal = Add(kTerminal, "Terminal");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  ShowDockableForm(terminal);
  Settle();
  ASSERT_FALSE(trace->isVisible());
  Site(1)->GetPanel(kTrace)->setFloating(true);
  Settle();
  EXPECT_TRUE(trace->isVisible());
  EXPECT_TRUE(terminal->isVisible());
}

TEST_F(DockSiteTest, ADamagedLayoutFallsBackWithAMessageAndAWorkingPage)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  m_nav->SetActivePage(ePageOperation);
  m_nav->SetActivePage(ePageCommissioning);
  for (const char* junk : {"garbage that is no layout", "KSDCK1\n\x01\x02\x03 broken state", "KSDCK2\nknown 5 x\n"})
  {
    std::ofstream(UserLayout(1), std::ios::binary | std::ios::trunc) << junk;
    m_nav->SetActivePage(ePageOperation);
    TFrameDockSite* site = Site(1);
    EXPECT_FALSE(site->GetLastLayoutError().isEmpty()) << junk;
    EXPECT_EQ(site->GetPanel(kTrace)->GetForm(), trace);
    EXPECT_TRUE(trace->isVisible()) << junk;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w))
        box->close();
    m_nav->SetActivePage(ePageCommissioning);
  }
  // A file far beyond any layout is not read: the page still works, and the message says why.
  std::filesystem::resize_file(UserLayout(1), (uintmax_t{1} << 20) + 1);
  m_nav->SetActivePage(ePageOperation);
  EXPECT_NE(Site(1)->GetLastLayoutError().indexOf("file too large"), -1) << Site(1)->GetLastLayoutError().toStdString();
  EXPECT_EQ(Site(1)->GetPanel(kTrace)->GetForm(), trace);
  EXPECT_TRUE(trace->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w))
      box->close();
}

// The pin collapses a panel to a tab at its edge; the tab slides it out over the site and its
// window opens; a click elsewhere or Escape slides it in and the window closes again.
TEST_F(DockSiteTest, APinnedOffPanelSlidesOutFromItsTabAndInAgain)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  TFrameDockSite* site = Site(1);
  TDockPanel* panel = site->GetPanel(kCockpit);
  ASSERT_TRUE(cockpit->isVisible());
  ASSERT_TRUE(panel->GetPinButton()->isVisible());
  const int docked = panel->width();

  QTest::mouseClick(panel->GetPinButton(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(panel->GetAutoHideArea(), Qt::RightDockWidgetArea);
  EXPECT_EQ(site->GetSite()->dockWidgetArea(panel), Qt::NoDockWidgetArea);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(cockpit->isVisible()) << "a slid-in panel's window is closed";
  EXPECT_TRUE(trace->isVisible());
  QAbstractButton* tab = site->GetAutoHideTab(kCockpit);
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isVisible());
  EXPECT_EQ(tab->text(), "Cockpit");
  EXPECT_GT(tab->height(), tab->width()) << "the right edge's tab reads downwards";

  // Out over the site at the right edge, as wide as it was docked.
  QTest::mouseClick(tab, Qt::LeftButton);
  const QRect siteRect = site->GetSite()->geometry();
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel->geometry().width() == docked; }, ks::test::kHangGuardMs));
  EXPECT_EQ(panel->geometry().width(), docked);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(cockpit->isVisible());
  EXPECT_TRUE(tab->isChecked());
  EXPECT_EQ(panel->geometry().right(), siteRect.right());
  EXPECT_EQ(panel->geometry().height(), siteRect.height());
  EXPECT_EQ(site->GetSlidOutPanel(), panel);

  // A click into another window slides it in.
  QTest::mouseClick(trace->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(cockpit->isVisible());
  EXPECT_FALSE(tab->isChecked());
  EXPECT_EQ(site->GetSlidOutPanel(), nullptr);

  // A click into itself keeps it out; Escape slides it in.
  QTest::mouseClick(tab, Qt::LeftButton);
  ASSERT_TRUE(cockpit->isVisible());
  auto* edit = cockpit->findChild<QLineEdit*>();
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_TRUE(cockpit->isVisible());
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(cockpit->isVisible());

  // Shown from a menu, it slides out in place instead of floating; the tab again slides it in.
  ShowDockableForm(cockpit);
  EXPECT_TRUE(cockpit->isVisible());
  EXPECT_FALSE(panel->isFloating());
  EXPECT_EQ(site->GetSlidOutPanel(), panel);
  QTest::mouseClick(tab, Qt::LeftButton);
  EXPECT_FALSE(cockpit->isVisible());

  // The pin of the slid-out panel docks it back at its edge.
  QTest::mouseClick(site->GetAutoHideTab(kCockpit), Qt::LeftButton);
  QTest::mouseClick(panel->GetPinButton(), Qt::LeftButton);
  Settle();
  EXPECT_FALSE(panel->IsAutoHidden());
  EXPECT_EQ(site->GetSite()->dockWidgetArea(panel), Qt::RightDockWidgetArea);
  EXPECT_TRUE(cockpit->isVisible());
  EXPECT_EQ(site->GetAutoHideTab(kCockpit), nullptr);
}

// Closing a slid-out panel closes it docked at its edge; opened again it shows there.
TEST_F(DockSiteTest, AClosedPinnedOffPanelOpensDockedAgain)
{
  Add(kTrace, "Trace");
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  TFrameDockSite* site = Site(1);
  TDockPanel* panel = site->GetPanel(kCockpit);
  site->SetAutoHide(panel, true);
  site->SlideOut(panel);
  ASSERT_TRUE(cockpit->isVisible());
  panel->close();
  Settle();
  EXPECT_FALSE(panel->IsAutoHidden());
  EXPECT_FALSE(cockpit->isVisible());
  EXPECT_EQ(site->GetAutoHideTab(kCockpit), nullptr);
  EXPECT_EQ(site->GetSlidOutPanel(), nullptr);
  ShowDockableForm(cockpit);
  Settle();
  EXPECT_TRUE(cockpit->isVisible());
  EXPECT_EQ(site->GetSite()->dockWidgetArea(panel), Qt::RightDockWidgetArea);
}

// The layout keeps which panels are collapsed; a file of the previous format still loads, and a
// broken collapse line is refused like any damaged layout.
TEST_F(DockSiteTest, PinnedOffPanelsAreKeptByTheLayout)
{
  TFormDockable* trace = Add(kTrace, "Trace");
  TFormDockable* cockpit = Add(kCockpit, "Cockpit");
  m_nav->SetActivePage(ePageOperation);
  Settle();
  TFrameDockSite* site = Site(1);
  site->SetAutoHide(site->GetPanel(kTrace), true);
  m_nav->SetActivePage(ePageCommissioning);
  EXPECT_EQ(site->GetAutoHideTab(kTrace), nullptr) << "no tab without its window";
  std::string saved;
  {
    std::ifstream in(UserLayout(1), std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(saved.rfind("KSDCK3\nknown", 0), 0u);
  EXPECT_NE(saved.find("\nautohide 5:8:"), std::string::npos);

  m_nav->SetActivePage(ePageOperation);
  Settle();
  EXPECT_TRUE(site->GetLastLayoutError().isEmpty());
  EXPECT_EQ(site->GetPanel(kTrace)->GetAutoHideArea(), Qt::BottomDockWidgetArea);
  ASSERT_NE(site->GetAutoHideTab(kTrace), nullptr);
  EXPECT_FALSE(trace->isVisible());
  EXPECT_TRUE(cockpit->isVisible());
  m_nav->SetActivePage(ePageCommissioning);

  // The previous format: no collapse line, nothing collapsed.
  const size_t line = saved.find("\nautohide");
  std::string previous = "KSDCK2" + saved.substr(6, line - 6) + saved.substr(saved.find('\n', line + 1));
  std::ofstream(UserLayout(1), std::ios::binary | std::ios::trunc) << previous;
  m_nav->SetActivePage(ePageOperation);
  Settle();
  EXPECT_TRUE(site->GetLastLayoutError().isEmpty()) << site->GetLastLayoutError().toStdString();
  EXPECT_FALSE(site->GetPanel(kTrace)->IsAutoHidden());
  EXPECT_TRUE(trace->isVisible());
  m_nav->SetActivePage(ePageCommissioning);

  for (const char* broken : {"autohide 5:3:200", "autohide 9:8:200", "autohide 5:8", "autohide 5:8:x"})
  {
    std::string text = saved;
    text.replace(line + 1, text.find('\n', line + 1) - line - 1, broken);
    std::ofstream(UserLayout(1), std::ios::binary | std::ios::trunc) << text;
    m_nav->SetActivePage(ePageOperation);
    EXPECT_FALSE(site->GetLastLayoutError().isEmpty()) << broken;
    EXPECT_EQ(site->GetPanel(kTrace)->GetForm(), trace);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w))
        box->close();
    m_nav->SetActivePage(ePageCommissioning);
    fs::remove(UserLayout(1));
  }
}

TEST_F(DockSiteTest, RemovingTwoWindowsSavesTheLayoutOnce)
{
  TFormDockable* terminal = Add(kTerminal, "Terminal");
  TFormDockable* browser = Add(kBrowser, "Browser");
  m_nav->RefreshPage();
  m_nav->RemoveWindow(terminal);
  EXPECT_TRUE(fs::exists(UserLayout(0)));
  fs::remove(UserLayout(0));
  m_nav->RemoveWindow(browser);
  EXPECT_FALSE(fs::exists(UserLayout(0)));
  EXPECT_EQ(terminal->parentWidget(), nullptr);
  EXPECT_EQ(browser->parentWidget(), nullptr);
}

// A window that belongs to another (the main window) is never shown as a piece inside it: out
// of its panel it goes back to its owner as a hidden window of its own.
TEST_F(DockSiteTest, AnOwnedWindowOutOfItsPanelIsAWindowOfItsOwn)
{
  QWidget owner;
  owner.resize(500, 400);
  owner.show();
  TFormDockable* trace = Add(kTrace, "Trace", 0, false, &owner);
  trace->hide();
  m_nav->RefreshPage();
  EXPECT_EQ(DockableFormPanel(trace), Site(0)->GetPanel(kTrace));
  m_nav->RemoveWindow(trace);
  EXPECT_EQ(trace->parentWidget(), &owner);
  EXPECT_TRUE(trace->isWindow());
  EXPECT_FALSE(trace->isVisible());
  ShowDockableForm(trace);
  EXPECT_TRUE(trace->isVisible());
  EXPECT_TRUE(trace->isWindow());
  m_windows.erase(std::find(m_windows.begin(), m_windows.end(), trace));
  delete trace;
}

// A side pane opens down to its least for the windows beside it, and the user widens it only as
// far as they keep what they need at the least.
TEST(SidePaneBesideADockSite, TheUserWidensAPaneAsFarAsTheWindowsBesideKeepTheirLeast)
{
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* content = new TFrameMainContent(&host, nullptr);
  layout->addWidget(content);
  auto* nav = new TFrameNavigation(content->GetClientArea(), nullptr);
  content->GetClientArea()->layout()->addWidget(nav);
  nav->AddPage("Wartung", ePageMaintenance, 12, 13, eDockSiteDocument);
  auto* help = new QLabel(QStringLiteral("help"));
  content->AddExtraContent("Hilfe", 0, 1, help, 600, true, nullptr);
  host.resize(1200, 600);
  host.show();
  THintedForm page(kMaintenance, ePageMaintenance, true, {450, 80}, {650, 300});
  nav->AddWindow(&page);
  nav->SetActivePage(ePageMaintenance);
  SettleLayouts();
  TFrameDockSite* site = nav->GetDockSite(0);
  content->ShowExtraContentFor(help);
  SettleLayouts();
  // It opens narrower than its 600 for the page's 650 beside it.
  EXPECT_GE(Shown(site->GetPanel(kMaintenance)).width(), 650) << "pane " << content->PaneWidth();
  auto* splitter = content->findChild<QSplitter*>(QStringLiteral("Splitter1"));
  ASSERT_NE(splitter, nullptr);
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  for (const int step : {-200, -500})
  {
    QTest::mouseMove(handle, grip + QPoint(step, 0));
    SettleLayouts();
  }
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-500, 0));
  SettleLayouts();
  EXPECT_GT(content->PaneWidth(), 450) << "the drag did not widen the pane";
  EXPECT_GE(Shown(site->GetPanel(kMaintenance)).width(), 450) << "pane " << content->PaneWidth();
  nav->RemoveWindow(&page);
  fs::remove(hlp::settings::GetPaths()->User.Preset + site->GetLayoutFileName());
}

TEST(DockableForm, ShowDockableFormShowsAParentlessWindow)
{
  TFormDockable w(nullptr, 5);
  EXPECT_FALSE(IsDockableFormVisible(&w));
  ShowDockableForm(&w);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(IsDockableFormVisible(&w));
}

// Not docked and still a child of its owner (as a plug-in creates it): shown, it becomes a
// window of its own instead of a fragment over the owner's top left corner.
TEST(DockableForm, AnUndockedChildIsShownBesideItsOwnerNotInsideIt)
{
  QWidget owner;
  owner.resize(600, 400);
  owner.show();
  auto* form = new TFormDockable(&owner, 4);
  form->hide();
  ShowDockableForm(form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isWindow());
  EXPECT_EQ(form->parentWidget(), &owner);

  // One that its owner's layout places is shown where it is.
  auto* placed = new TFormDockable(nullptr, 5);
  owner.setLayout(new QVBoxLayout);
  owner.layout()->addWidget(placed);
  placed->hide();
  ShowDockableForm(placed);
  EXPECT_TRUE(placed->isVisible());
  EXPECT_FALSE(placed->isWindow());
}

}  // namespace
