// The drive's terminal and object browser as tool windows of the real main window: the
// installed CANopen and ControllerVX5 plug-ins through the node explorer's loader, on an
// emulated drive behind PortHub (V-USB). The windows are opened from the tools pane with the
// mouse and the keyboard, closed, floated and opened again, and come back after a restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CDevicePlugin.h"
#include "CNodeExplorer.h"
#include "E2eVirtualDevice.h"
#include "HangGuard.h"
#include "PortHub.h"
#include "Settings.h"
#include "TFormDockable.h"
#include "TFormMain.h"
#include "TFrameDockSite.h"
#include "TFrameMainContent.h"
#include "TFrameNavigation.h"
#include "TFrameTools.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSerial = 999900382;
constexpr int kNode = 1;
constexpr int kTerminalPanel = 3;
constexpr int kBrowserPanel = 4;

// The node explorer with the installation's plug-ins, hosted by the real main window.
class CMainWindowExplorer : public CNodeExplorer
{
public:
  explicit CMainWindowExplorer(IGUI* gui) : Gui(gui) {}
  void LoadDevicePlugins(CDevice* device) override
  {
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    DevicePlugins[device] = std::make_unique<CDevicePlugin>(Gui, PortManager, device, plugins, plugins + "Controller/");
  }
  void CheckDeviceFirmware() override {}

private:
  IGUI* Gui;
};

// Runs the events until done holds; false only at the hang guard.
bool WaitFor(const std::function<bool()>& done, int ms = ks::test::kHangGuardMs)
{
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms)
      return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A message box would wait for a user: it is recorded and closed instead.
class CMessageWatch
{
public:
  CMessageWatch()
  {
    QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          Texts.push_back(box->text().toStdString());
          box->reject();
        }
    });
    Timer.start(50);
  }
  std::vector<std::string> Texts;

private:
  QTimer Timer;
};

class ToolWindows : public ::testing::Test
{
protected:
  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSerial, kNode, "USB,CAN", "VX5-CORS"}));
    // No saved layouts or window placement from an earlier test of this process.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(hlp::settings::GetPaths()->User.Preset, ec))
      if (entry.path().extension() == ".dck")
        fs::remove(entry.path(), ec);
  }
  void TearDown() override
  {
    Stop();
    EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts.front();
  }

  // The main window as the program shows it, a little larger than the offscreen screen, and
  // the emulated drive loaded and made the active drive.
  void Start()
  {
    Main = std::make_unique<TFormMain>(std::vector<std::string>{}, nullptr);
    Main->StartUpdater = [](bool) { return true; };
    QSignalSpy started(Main.get(), &TFormMain::startupDone);
    Main->show();
    ASSERT_TRUE(started.wait(ks::test::kHangGuardMs));
    Main->setWindowState(Qt::WindowNoState);
    Main->setGeometry(0, 0, 1366, 768);
    Explorer = std::make_unique<CMainWindowExplorer>(Main.get());
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Explorer->PortManager = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    Port = std::make_unique<CNodePort>(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kSerial), 0, "virtual"});
    Port->SetProtocol("ProtoUsb");
    int status = -1;
    ASSERT_TRUE(Port->SetupPort(Explorer->PortManager, &status) && Port->Open());
    protocol::SNode found;
    ASSERT_TRUE(Port->GetProtocol()->ScanNode(kNode, found));
    CDevice* drive = Explorer->AddDevice(Port.get(), found);
    ASSERT_NE(drive, nullptr);
    ASSERT_NO_THROW(Explorer->LoadDevicePlugins(drive));
    auto* plugin = dynamic_cast<CDevicePlugin*>(Explorer->GetDevicePlugin(drive));
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(plugin->GetControllerComponent(), nullptr) << plugin->GetControllerError();
    Explorer->SetActiveDevice(drive);
    QTest::qWait(100);
  }
  // The plug-ins go first (they deactivate and hand their windows back), then the main window
  // closes as its close box closes it.
  void Stop()
  {
    if (Explorer) {
      Explorer->SetActiveDevice(nullptr);
      for (CDevice* device : Explorer->GetDevices())
        Explorer->UnloadDevicePlugins(device);
      Explorer.reset();
    }
    Port.reset();
    if (Main) {
      Main->close();
      Main.reset();
    }
  }

  TFrameDockSite* ActiveSite() const
  {
    TFrameNavigation* nav = Main->GetNavigation();
    for (int i = 0; i < nav->PageCount(); ++i)
      if (nav->GetHeaderItem(i)->IsSelected())
        return nav->GetDockSite(i);
    return nullptr;
  }
  // By name: each plug-in carries its own copy of the window classes' type information.
  QWidget* Window(const char* name) const { return Main->findChild<QWidget*>(name); }

  // Opens the tools pane with its header button, as a user does.
  void OpenToolsPane()
  {
    QToolButton* button = Main->GetMainContent()->GetButton(Main->GetTools());
    ASSERT_NE(button, nullptr);
    if (!button->isChecked())
      QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Main->GetMainContent()->IsExtraContentOpen());
  }
  // The tile of a tool in the "Advanced" group.
  QListWidgetItem* Tile(const QString& text) const
  {
    QListWidget* list = Main->GetTools()->GetGroup(eToolGroupAdvanced)->GetList();
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->text() == text)
        return list->item(row);
    return nullptr;
  }
  void ClickTile(const QString& text)
  {
    ASSERT_NO_FATAL_FAILURE(OpenToolsPane());
    QListWidgetItem* tile = Tile(text);
    ASSERT_NE(tile, nullptr) << text.toStdString();
    QListWidget* list = tile->listWidget();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(tile).center());
    QTest::qWait(50);
  }
  // The panel's own close or float button in its title bar.
  static QAbstractButton* TitleButton(QDockWidget* panel, const char* name)
  {
    return panel->findChild<QAbstractButton*>(name);
  }

  // Where the window is shown: the global rectangle of the panel that hosts it.
  static QRect GlobalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

  CMessageWatch Messages;
  std::unique_ptr<TFormMain> Main;
  std::unique_ptr<CNodePort> Port;
  std::unique_ptr<CMainWindowExplorer> Explorer;
};

TEST_F(ToolWindows, TerminalAndObjectBrowserAreDockedToolWindowsOfTheMainWindow)
{
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* browser = Window("FormObjectBrowser");
  QWidget* terminal = Window("FormTerminal");
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(terminal, nullptr);

  // Activated, the drive's two windows wait in their panels of the page, closed: nothing of
  // them lies over the main window.
  TFrameDockSite* site = ActiveSite();
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(static_cast<QWidget*>(site->GetPanel(kBrowserPanel)->GetForm()), browser);
  EXPECT_EQ(static_cast<QWidget*>(site->GetPanel(kTerminalPanel)->GetForm()), terminal);
  EXPECT_FALSE(browser->isVisible());
  EXPECT_FALSE(terminal->isVisible());
  EXPECT_NE(Tile("Objekt-Browser"), nullptr);
  EXPECT_NE(Tile("Terminal"), nullptr);

  // A click on the tile opens the object browser docked in the page, beside the project pane.
  ASSERT_NO_FATAL_FAILURE(ClickTile("Objekt-Browser"));
  TDockPanel* browserPanel = site->GetPanel(kBrowserPanel);
  ASSERT_TRUE(WaitFor([&] { return browser->isVisible(); }));
  EXPECT_EQ(DockableFormPanel(browser), browserPanel);
  EXPECT_EQ(site->GetSite()->dockWidgetArea(browserPanel), Qt::BottomDockWidgetArea);
  EXPECT_FALSE(browserPanel->isFloating());
  EXPECT_GT(browser->height(), 100);
  EXPECT_TRUE(GlobalRect(site->GetSite()).contains(GlobalRect(browserPanel)));
  QWidget* projectPane = Main->findChild<QWidget*>("SplitViewProject");
  ASSERT_NE(projectPane, nullptr);
  EXPECT_FALSE(GlobalRect(browserPanel).intersects(GlobalRect(projectPane)));
  auto* pages = browser->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(pages, nullptr);
  EXPECT_TRUE(pages->isVisible());

  // The keyboard: Enter on the terminal's tile opens the terminal, and what is typed then goes
  // into its command line; the command's lines reach the log.
  QListWidget* tiles = Main->GetTools()->GetGroup(eToolGroupAdvanced)->GetList();
  tiles->setFocus();
  tiles->setCurrentItem(Tile("Terminal"));
  QTest::keyClick(tiles, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return terminal->isVisible(); }));
  EXPECT_EQ(DockableFormPanel(terminal), site->GetPanel(kTerminalPanel));
  auto* command = terminal->findChild<QComboBox*>("ComboBoxCmd");
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(terminal->isAncestorOf(QApplication::focusWidget()))
    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
  auto* log = terminal->findChild<QTreeView*>("ListViewLog");
  ASSERT_NE(log, nullptr);
  const int rows = log->model()->rowCount();
  QTest::keyClicks(QApplication::focusWidget(), "1 GOBJ 1018 04");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return log->model()->rowCount() >= rows + 2; })) << "no log lines";

  // Closed with its close button it goes; the tile brings it back in its place.
  QAbstractButton* close = TitleButton(browserPanel, "qt_dockwidget_closebutton");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return !browser->isVisible(); }));
  EXPECT_FALSE(IsDockableFormVisible(browser));
  ASSERT_NO_FATAL_FAILURE(ClickTile("Objekt-Browser"));
  EXPECT_TRUE(WaitFor([&] { return browser->isVisible(); }));
  EXPECT_EQ(site->GetSite()->dockWidgetArea(browserPanel), Qt::BottomDockWidgetArea);

  // Floated with its float button it is a window of its own, still the same object browser.
  QAbstractButton* floatButton = TitleButton(browserPanel, "qt_dockwidget_floatbutton");
  ASSERT_NE(floatButton, nullptr);
  QTest::mouseClick(floatButton, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return browserPanel->isFloating(); }));
  EXPECT_TRUE(WaitFor([&] { return browser->isVisible(); }));
  EXPECT_EQ(DockableFormPanel(browser), browserPanel);
  browserPanel->move(200, 150);

  // Another page, another layout: the windows follow, in their panels there.
  Main->SetActivePage(ePageOperation);
  TFrameDockSite* operation = ActiveSite();
  ASSERT_NE(operation, site);
  EXPECT_EQ(static_cast<QWidget*>(operation->GetPanel(kBrowserPanel)->GetForm()), browser);
  EXPECT_EQ(static_cast<QWidget*>(operation->GetPanel(kTerminalPanel)->GetForm()), terminal);
  Main->SetActivePage(ePageCommissioning);
  EXPECT_TRUE(WaitFor([&] { return browser->isVisible(); }));
  EXPECT_TRUE(site->GetPanel(kBrowserPanel)->isFloating());
}

// What the user arranged comes back at the next start; nothing of it is broken.
TEST_F(ToolWindows, ARestartRestoresTheArrangement)
{
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ClickTile("Objekt-Browser"));
  ASSERT_NO_FATAL_FAILURE(ClickTile("Terminal"));
  TDockPanel* browserPanel = ActiveSite()->GetPanel(kBrowserPanel);
  ASSERT_TRUE(WaitFor([&] { return Window("FormTerminal")->isVisible(); }));
  browserPanel->setFloating(true);
  browserPanel->setGeometry(150, 120, 640, 360);
  ASSERT_TRUE(WaitFor([&] { return Window("FormObjectBrowser")->isVisible(); }));
  Stop();

  ASSERT_NO_FATAL_FAILURE(Start());
  TFrameDockSite* site = ActiveSite();
  QWidget* browser = Window("FormObjectBrowser");
  QWidget* terminal = Window("FormTerminal");
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(terminal, nullptr);
  EXPECT_TRUE(WaitFor([&] { return browser->isVisible() && terminal->isVisible(); }));
  TDockPanel* panel = site->GetPanel(kBrowserPanel);
  EXPECT_EQ(static_cast<QWidget*>(panel->GetForm()), browser);
  EXPECT_TRUE(panel->isFloating());
  EXPECT_EQ(panel->size(), QSize(640, 360));
  EXPECT_EQ(static_cast<QWidget*>(site->GetPanel(kTerminalPanel)->GetForm()), terminal);
  EXPECT_EQ(site->GetSite()->dockWidgetArea(site->GetPanel(kTerminalPanel)), Qt::BottomDockWidgetArea);
  // Nothing of either window is a piece of the main window outside its panel.
  for (QWidget* w : {browser, terminal})
    EXPECT_NE(DockableFormPanel(w), nullptr) << w->objectName().toStdString();
}

}  // namespace
