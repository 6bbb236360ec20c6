/*
 * Drives the complete main window through start-up, page changes, side panes, tools, saved
 * placement and inserted controls, using real events and stored settings. Most tests get their
 * window from Start(), which puts a recorder in place of the update loader, shows the window and
 * returns once startupDone has arrived. Settings outlive a window, which lets a test close one and
 * look at what the next one restores. For the same reason, tests that depend on a setting have to
 * put it into a known state first. Work that the window does later from the event loop is awaited
 * with a time limit, or given a fixed pause when nothing is supposed to happen.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "HangGuard.h"
#include "KnownFolders.h"
#include "RegIniFile.h"
#include "Settings.h"
#include "IEditorMgr.h"
#include "TFormMain.h"
#include "TFrameHelp.h"
#include "TFrameMainContent.h"
#include "TFrameNavigation.h"
#include "TFrameTools.h"

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
  // One test switches this stored setting off. Without the reset, a later test that expects the
  // silent check would depend on the order of the tests.
  void SetUp() override { hlp::settings::SetCheckForUpdates(true); }

  // A window shown as the program shows it, with the update loader start recorded.
  std::unique_ptr<TFormMain> Start(std::vector<std::string> args = {})
  {
    auto window = std::make_unique<TFormMain>(args, nullptr);
    // Set before show(), because the start-up action runs after the first show. The lambda starts
    // nothing and only notes its argument; it refers to the fixture, which outlives the windows
    // held by the tests.
    window->StartUpdater = [this](bool check) {
      m_starts.push_back(check);
      return true;
    };
    // The spy has to be connected before the window is shown. wait() counts only signals that
    // arrive while it is waiting, so startupDone must come from the event loop and not from inside
    // show().
    QSignalSpy done(window.get(), &TFormMain::startupDone);
    window->show();
    EXPECT_TRUE(done.wait(ks::test::kHangGuardMs));
    return window;
  }

  // The main window's saved size and position, as the previous run left them; none when
  // width is 0.
  static void SetPlacement(int width, int height = 0, int left = 0, int top = 0, int maximized = 0)
  {
    platform::CRegIniFile settings(platform::eRootKey::CurrentUser, hlp::settings::kProductKey);
    // The old section goes first in either case, so no value of an earlier window mixes with the
    // new ones. Stopping after this step gives the state of a first start.
    settings.EraseSection("MainForm\\FormMain");
    if (width == 0)
      return;
    hlp::settings::WriteInteger("MainForm\\FormMain", "Width", width);
    hlp::settings::WriteInteger("MainForm\\FormMain", "Height", height);
    hlp::settings::WriteInteger("MainForm\\FormMain", "Left", left);
    hlp::settings::WriteInteger("MainForm\\FormMain", "Top", top);
    hlp::settings::WriteInteger("MainForm\\FormMain", "Maximized", maximized);
  }

  // One entry for each call of StartUpdater, holding the flag it was given. An empty list means
  // that no loader was started.
  std::vector<bool> m_starts;
};

TEST_F(MainWindowTest, StartupRunsItsOneActionOnceAfterTheFirstShow)
{
  auto window = Start();
  ASSERT_TRUE(window->IsBuilt());
  EXPECT_EQ(m_starts, std::vector<bool>{true});  // the silent check
  window->hide();
  window->show();
  // A wrong second start would come from the event loop, so it gets time to show up before the
  // count is checked.
  QTest::qWait(250);
  EXPECT_EQ(m_starts.size(), 1u);
  EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, AFileArgumentOrSwitchedOffChecksStartNoLoader)
{
  // Removes the folder even when an assertion leaves the test early. The error code overload
  // matters because an exception leaving a destructor would end the program.
  struct CFolder {
    const std::filesystem::path Path = platform::MakeTempDir("ks-open-");
    ~CFolder() {
      std::error_code ec;
      std::filesystem::remove_all(Path, ec);
    }
  } dir;
  const std::string file = (dir.Path / "program.bas").string();
  std::ofstream(file) << "x";
  auto window = Start({file});
  EXPECT_TRUE(window->GetCommandLine().OpenFileValid);
  EXPECT_TRUE(m_starts.empty());
  window->close();
  window.reset();

  hlp::settings::SetCheckForUpdates(false);
  auto second = std::make_unique<TFormMain>(std::vector<std::string>{}, nullptr);
  second->StartUpdater = [this](bool check) {
    m_starts.push_back(check);
    return true;
  };
  QSignalSpy done(second.get(), &TFormMain::startupDone);
  second->show();
  ASSERT_TRUE(done.wait(ks::test::kHangGuardMs));
  // Nothing has been recorded since the fixture was created, so this covers the second window as
  // well as the first.
  EXPECT_TRUE(m_starts.empty());
}

TEST_F(MainWindowTest, FourPagesWithTheFirstSelectedAndEqualHeaders)
{
  auto window = Start();
  TFrameNavigation* nav = window->GetNavigation();
  ASSERT_EQ(nav->PageCount(), 4);
  EXPECT_EQ(window->GetActivePage(), ePageCommissioning);
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(nav->GetHeaderItem(i)->width(), nav->GetHeaderItem(0)->width());
  // 7 lies outside the four pages, so the request is dropped and the current page stays.
  window->SetActivePage(static_cast<ePageId>(7));
  EXPECT_EQ(window->GetActivePage(), ePageCommissioning);
  // Keyboard: a header item takes Enter like a click.
  nav->GetHeaderItem(2)->setFocus();
  QTest::keyClick(nav->GetHeaderItem(2), Qt::Key_Return);
  EXPECT_EQ(window->GetActivePage(), ePageProgramming);
}

TEST_F(MainWindowTest, HintOffsetLocksTheNavigationAndThePointingHandSelectsPageOne)
{
  auto window = Start();
  // Starting from another page makes the jump to the first page visible when the hint panel
  // appears.
  window->SetActivePage(ePageProgramming);
  window->SetHintOffset(40);
  window->ShowHintPanel(true);
  EXPECT_TRUE(window->GetHintPanel()->isVisible());
  EXPECT_EQ(window->GetActivePage(), ePageCommissioning);
  EXPECT_FALSE(window->GetNavigation()->IsNavigationEnabled());
  EXPECT_FALSE(window->GetMainContent()->GetButton(window->GetTools())->isEnabled());
  // Clicks on a disabled header do nothing.
  QTest::mouseClick(window->GetNavigation()->GetHeaderItem(1), Qt::LeftButton);
  EXPECT_EQ(window->GetActivePage(), ePageCommissioning);

  // An offset of 0 releases the navigation and also keeps the panel hidden, even though
  // ShowHintPanel(true) is called again.
  window->SetHintOffset(0);
  EXPECT_TRUE(window->GetNavigation()->IsNavigationEnabled());
  window->ShowHintPanel(true);
  EXPECT_FALSE(window->GetHintPanel()->isVisible());
}

TEST_F(MainWindowTest, ProjectPaneCommands)
{
  auto window = Start();
  window->SetProjectPane(eProjectPaneClose);
  EXPECT_FALSE(window->IsProjectPaneOpen());
  window->SetProjectPane(eProjectPaneProjectList);
  EXPECT_TRUE(window->IsProjectPaneOpen());
  EXPECT_FALSE(window->GetProjectButton()->isVisible());
  window->SetProjectPane(eProjectPaneProjectOpen);
  EXPECT_TRUE(window->GetProjectButton()->isVisible());
  // 99 is not one of the pane commands used above; after it the pane must still be open.
  window->SetProjectPane(99);
  EXPECT_TRUE(window->IsProjectPaneOpen());
}

TEST_F(MainWindowTest, ToolsGoToTheirGroupAndOtherGroupsAreIgnored)
{
  auto window = Start();
  QAction a(QStringLiteral("Trace"));
  QAction b(QStringLiteral("Cockpit"));
  window->AddTool(&a, eToolGroupAnalyze);
  // The valid groups are 0 to 2, so 3 is one past the end. The loop below looks through all three
  // to make sure the tool did not land in a wrong one.
  window->AddTool(&b, static_cast<eToolGroup>(3));
  EXPECT_EQ(window->GetTools()->GetGroup(1)->GetActions().size(), 1u);
  // begin() and end() come from two separate calls, which works only as long as GetActions()
  // returns a reference to the same container.
  for (int g = 0; g < 3; ++g)
    EXPECT_EQ(std::count(window->GetTools()->GetGroup(g)->GetActions().begin(),
                         window->GetTools()->GetGroup(g)->GetActions().end(), &b),
              0);
  window->RemoveTool(&b);  // never added: nothing happens
  // The action is declared after the window and so destroyed before it; here it is taken out while
  // it still exists.
  window->RemoveTool(&a);
  EXPECT_TRUE(window->GetTools()->GetGroup(1)->GetActions().empty());
}

TEST_F(MainWindowTest, ABurstOfRefreshRequestsGivesOneRefresh)
{
  auto window = Start();
  int refreshes = 0;
  window->OnRefreshDevices = [&] { ++refreshes; };
  // Back to back, so that no pause between them can let the first one run on its own.
  window->RequestDeviceRefresh();
  // Delivers what the first request has posted. A refresh that was merely posted would run here
  // and break the check for 0 below, so the delay has to reach beyond one round of posted events.
  QCoreApplication::sendPostedEvents();
  window->RequestDeviceRefresh();
  EXPECT_EQ(refreshes, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes > 0; }, ks::test::kHangGuardMs));
  // Leaves time for a second refresh that the other request might still trigger.
  QTest::qWait(400);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(MainWindowTest, PaneStateAndHelpWidthComeBackAtTheNextStart)
{
  {
    // The inner block destroys the first window before the settings are read and before the second
    // window is built.
    auto window = Start();
    window->SetProjectPane(eProjectPaneClose);
    window->ShowHelp("", false);
    ASSERT_TRUE(window->GetMainContent()->IsExtraContentOpen());
    window->close();
  }
  // The defaults are chosen to fail: if nothing was saved, the 1 here and the 0 for the width
  // below both miss their expectation.
  EXPECT_EQ(hlp::settings::ReadInteger("MainForm", "ProjectVisible", 1), 0);
  const int helpWidth = hlp::settings::ReadInteger("MainForm", "HelpWidth", 0);
  EXPECT_GE(helpWidth, 250);
  auto again = Start();
  EXPECT_FALSE(again->IsProjectPaneOpen());
  EXPECT_EQ(again->GetMainContent()->GetExtraContentWidth(again->GetHelp()), helpWidth);
}

// The offscreen screen (800 x 600) is smaller than the window's least size: at the first
// start, and with a placement saved on a larger screen, the window still fits it and fills it.
TEST_F(MainWindowTest, TheWindowFitsTheScreenAndASavedPlacementComesBackOnlyWhenItFits)
{
  struct SCase
  {
    const char* what;
    int width, height, left, top;
    bool restored;
  };
  // On a screen of 800 x 600 the last placement ends at 40 + 540 = 580 and is 780 wide, so it fits
  // and is kept exactly. The 1600 x 1000 one cannot fit and is treated like a first start.
  const SCase cases[] = {
    {"first start", 0, 0, 0, 0, false},
    {"saved on a larger screen", 1600, 1000, 0, 0, false},
    {"saved here", 780, 540, 0, 40, true},
  };
  for (const SCase& c : cases)
  {
    SetPlacement(c.width, c.height, c.left, c.top);
    auto window = Start();
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << c.what;
    // A minimum width above the screen's would stop the window from shrinking to fit, so it has to
    // give way as well.
    EXPECT_LE(window->minimumWidth(), area.width()) << c.what;
    if (c.restored)
    {
      EXPECT_EQ(window->size(), QSize(c.width, c.height)) << c.what;
      EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(c.left, c.top)) << c.what;
    }
    else
    {
      // Filling the screen means at least nine tenths of it: 720 of 800 pixels across.
      EXPECT_GE(window->width(), area.width() * 9 / 10) << c.what;
      EXPECT_GE(window->height(), area.height() * 9 / 10) << c.what;
    }
  }
  // Clears the stored placement so that later tests do not start with the size saved here.
  SetPlacement(0);
}

TEST_F(MainWindowTest, F1ShowsTheHelpOfThePage)
{
  auto window = Start();
  window->SetActivePage(ePageOperation);
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(window->GetMainContent()->OpenExtraContent(), window->GetHelp());
}

}  // namespace
namespace {

// The editor lives on the programming page only; before that it must not lie over the header.
TEST_F(MainWindowTest, TheEditorShowsOnlyOnTheProgrammingPage)
{
  auto window = Start();
  // A cast across from the editor interface to its widget side; it gives null if the
  // implementation is not a QWidget, which the assertion catches.
  auto* editor = dynamic_cast<QWidget*>(window->GetEditorMgr());
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->isVisible());
  window->SetActivePage(ePageProgramming);
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, ks::test::kHangGuardMs));
  window->SetActivePage(ePageCommissioning);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isVisible(); }, ks::test::kHangGuardMs));
}

TEST_F(MainWindowTest, AControlForTheEditorWindowGoesIntoIt)
{
  auto window = Start();
  auto* editor = dynamic_cast<QWidget*>(window->GetEditorMgr());
  ASSERT_NE(editor, nullptr);
  // isVisible() is true only if all parents are visible too, so the editor's page must be open
  // before the control's visibility can be checked.
  window->SetActivePage(ePageProgramming);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, ks::test::kHangGuardMs));
  // Created without a parent; once it is inside the editor, Qt deletes it together with its new
  // parent.
  auto* control = new QWidget;
  window->InsertControl(control, eInsertEditor);
  EXPECT_TRUE(editor->isAncestorOf(control));
  EXPECT_TRUE(control->isVisible());
  // Any other target leaves a control alone.
  QWidget other;
  window->InsertControl(&other, 7);
  EXPECT_EQ(other.parentWidget(), nullptr);
}

// A panel put into the main content gets a sunken line on its top edge only; other controls none.
TEST_F(MainWindowTest, APanelInTheMainContentHasABevelOnTopOnly)
{
  auto window = Start();
  auto* panel = new QFrame;
  // The panel paints its own background, so pixels outside the bevel have the palette's Window
  // colour and can be compared with it.
  panel->setAutoFillBackground(true);
  panel->setMinimumHeight(40);
  auto* label = new QLabel(QStringLiteral("x"));
  label->setAutoFillBackground(true);
  window->InsertControl(panel, eInsertMainContent);
  window->InsertControl(label, eInsertMainContent);
  window->InsertControl(panel, eInsertMainContent);  // a second time adds no second line
  ASSERT_TRUE(panel->isVisible());
  QApplication::processEvents();
  const QImage shot = panel->grab().toImage();
  const int x = shot.width() / 2;
  // Compared as 8-bit colours, as the screen shows them.
  EXPECT_EQ(shot.pixel(x, 0), panel->palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(shot.pixel(x, 1), panel->palette().color(QPalette::Light).rgb());
  // The bottom row and the left edge at half height must show plain background, which rules out a
  // frame running round all sides.
  const QRgb paper = panel->palette().color(QPalette::Window).rgb();
  EXPECT_EQ(shot.pixel(x, shot.height() - 1), paper);
  EXPECT_EQ(shot.pixel(0, shot.height() / 2), paper);
  // One row for the dark line and one for the light, still 2 after the repeated insertion. The
  // margin keeps a layout's contents off the bevel.
  EXPECT_EQ(panel->contentsMargins().top(), 2);
  const QImage labelShot = label->grab().toImage();
  // The top right corner is clear of the left-aligned text, so a line drawn on the label would
  // show here.
  EXPECT_EQ(labelShot.pixel(labelShot.width() - 1, 0), label->palette().color(QPalette::Window).rgb());
}

}  // namespace
