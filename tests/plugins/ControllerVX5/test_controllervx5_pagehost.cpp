// The controller page as the main window sees it, on the scripted VX5 drive: which drive folders
// hold program files worth exporting, the drive's own texts through the page, the maintenance
// action making its drive the active one, the tool windows in their order, and the two hint bars
// shown at the bottom of the main window's content.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GuiStub.h"
#include "IControllerPlugin.h"
#include "PageFixture.h"
#include "TFormContParams.h"
#include "TFormDeviceState.h"
#include "TFormDockable.h"
#include "TFormMaintenance.h"
#include "TFrameHintBar.h"

namespace {

using namespace pagetest;
namespace fs = std::filesystem;

// The main window as far as the page reaches it: its content area takes inserted controls at
// the bottom and shows them, as the real one does; every call is written down in order.
class CHostWindow final : public CGuiStub
{
public:
  // Content is a child of Main and dies with it. The size follows the font, 120 average characters
  // by 30 lines, so the room for a bar doesn't depend on the platform's pixel metrics.
  CHostWindow() : Content(new QWidget(&Main))
  {
    (new QVBoxLayout(&Main))->addWidget(Content);
    // InsertControl appends to this layout and the tests count its items; without it
    // Content->layout() would be null.
    new QVBoxLayout(Content);
    Main.resize(Main.fontMetrics().averageCharWidth() * 120, Main.fontMetrics().height() * 30);
  }
  void AddWindow(TFormDockable* window) override
  {
    Calls.push_back("add " + Kind(window));
    Windows.push_back(window);
  }
  // Windows keeps its entry, so a window docked again after a removal is listed a second time.
  void RemoveWindow(TFormDockable* window) override { Calls.push_back("remove " + Kind(window)); }
  void SetActivePage(ePageId page) override { Calls.push_back("page " + std::to_string(int(page))); }
  void SetActiveDevice(IDevice* device) override
  {
    // Noted before OnActiveDevice runs, so whatever the callback docks comes after "device" in
    // Calls.
    Calls.push_back("device");
    ActiveDevice = device;
    if (OnActiveDevice)
      OnActiveDevice();
  }
  void InsertControl(QWidget* control, int target) override
  {
    Calls.push_back("insert " + control->objectName().toStdString() + " " + std::to_string(target));
    // Only target 0 lands in Content; a control for another target is recorded and left where it
    // was.
    if (target != 0)
      return;
    control->setParent(Content);
    Content->layout()->addWidget(control);
    // Changing a widget's parent hides it in Qt, so it has to be shown again here.
    control->show();
  }
  // Gives the names the order tests compare. It needs a living window: once the derived part is
  // destroyed the casts fail and the answer is "other".
  static std::string Kind(TFormDockable* window)
  {
    if (qobject_cast<TFormMaintenance*>(window))
      return "maintenance";
    if (qobject_cast<TFormDeviceState*>(window))
      return "device state";
    if (qobject_cast<TFormContParams*>(window))
      return "controller parameters";
    return "other";
  }
  // rfind with start 0 can match only at the beginning, so this is a prefix test: "insert" finds
  // "insert FrameHintBarOldFW 0", and "add " with its blank finds only dockings.
  std::vector<std::string> Only(const std::string& prefix) const
  {
    std::vector<std::string> calls;
    for (const std::string& call : Calls)
      if (call.rfind(prefix, 0) == 0)
        calls.push_back(call);
    return calls;
  }

  QWidget* Content;
  std::vector<std::string> Calls;
  // One entry per AddWindow call. The pointers become null when the page deletes its windows, so
  // they may be tested afterwards.
  std::vector<QPointer<TFormDockable>> Windows;
  IDevice* ActiveDevice = nullptr;
  std::function<void()> OnActiveDevice;
};

class PageInHost : public PageOnScriptedDrive
{
protected:
  // The controller gets plain pointers to the fixture's device, CANopen and system objects, so it
  // must be gone before the fixture is.
  std::shared_ptr<CController> MakeShared() { return std::make_shared<CController>(Device.get(), CANopen.get(), &Sys); }
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // page looks.
  static void Touch(const fs::path& path) { std::ofstream(path, std::ios::binary) << "x"; }
};

TEST_F(PageInHost, ProgramFilesAreAnythingButCompiledImages)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  IControllerPlugin& host = page;
  const fs::path folder = page.GetProgSeqFolder();
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    bool expected;
  } cases[] = {
    {"empty folder", {}, {}, false},
    {"images only, in either case", {"A.bas.out", "B.OUT", "C.Out"}, {}, false},
    {"a source beside its image", {"A.bas.out", "A.bas"}, {}, true},
    {"an include alone", {"Inc.bi"}, {}, true},
    {"a note after many images", {"1.out", "2.out", "3.out", "4.out", "Notes.txt"}, {}, true},
    {"a file without extension", {"README"}, {}, true},
    {"a folder is no file", {"A.out"}, {"Old.bas"}, false},
  };
  for (const auto& c : cases) {
    // Each case starts from nothing: a README left by the case before would turn the last case's
    // expected false into true.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& name : c.files)
      Touch(folder / name);
    for (const std::string& name : c.folders)
      fs::create_directories(folder / name);
    // Fresh for each case, so a path left from the previous one can't pass. The folder is told
    // even when the answer is false.
    std::string told;
    EXPECT_EQ(host.GetProgramFolder(told), c.expected) << c.what;
    EXPECT_EQ(told, folder.string()) << c.what;
  }
  fs::remove_all(folder);
  std::string told;
  EXPECT_FALSE(host.GetProgramFolder(told)) << "a missing folder";
  EXPECT_EQ(told, folder.string());
}

TEST_F(PageInHost, TheDrivesTextsGoThroughThePage)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  IControllerPlugin& host = page;
  // The drive keeps what is written to these.
  Drive().Store(0x2610, 1, {'-'});
  Drive().Store(0x2610, 2, {'-'});
  // The number starts as 1234 and the call below passes 99, so reading back 1234 shows that 99
  // never reached the drive.
  Drive().Store(0x2610, 3, e2e::CScriptedVX5::Bytes(1234, 4));
  Drive().ClearRequests();
  ASSERT_TRUE(host.WriteDeviceStrings({"Achse links", "Halle 3", 99}));
  const std::vector<SWrite> writes = Drive().Writes();
  // Three fields go in and two writes come out. Fatal on failure, as both entries are indexed
  // next.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(std::get<0>(writes[0]), 0x2610);
  EXPECT_EQ(std::get<1>(writes[0]), 1);
  EXPECT_EQ(std::get<1>(writes[1]), 2) << "the number is the drive's own";
  const auto stored = Drive().Stored(0x2610, 1);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::string(stored->begin(), stored->end()), "Achse links");

  const SDeviceStrings back = host.ReadDeviceStrings();
  EXPECT_EQ(back.Text1, "Achse links");
  EXPECT_EQ(back.Text2, "Halle 3");
  EXPECT_EQ(back.Number, 1234u);
}

// "Details anzeigen" of a drive that is not the active one: the drive becomes active (which
// docks its tool windows) before the maintenance page is shown, so the page has its window.
TEST_F(PageInHost, MaintenanceMakesItsDriveActiveThenShowsThePage)
{
  // Declared before the page, so it outlives it and still takes calls the page makes while it is
  // destroyed.
  CHostWindow gui;
  auto controller = MakeShared();
  TFormController page(nullptr, controller, &gui);
  gui.OnActiveDevice = [&page] { page.Activate(); };
  // value(0) gives null for an empty menu instead of reading past its end, and the check below
  // catches that.
  for (QAction* action : {page.ActionOpenMaintenance, page.PopupMenuError->actions().value(0)}) {
    ASSERT_NE(action, nullptr);
    // The first action leaves the page active through the callback; the second must start from an
    // inactive page too. The calls this makes are dropped by the clear.
    page.Deactivate();
    gui.Calls.clear();
    action->trigger();
    EXPECT_EQ(gui.ActiveDevice, Device.get());
    std::vector<std::string> order;
    // Other dockings and removals are left out; only the order of these three steps counts.
    for (const std::string& call : gui.Calls)
      if (call == "device" || call == "add maintenance" || call.rfind("page", 0) == 0)
        order.push_back(call);
    const std::vector<std::string> expected{"device", "add maintenance", "page 4"};
    EXPECT_EQ(order, expected) << action->text().toStdString();
  }
}

TEST_F(PageInHost, ToolWindowsComeAndGoInTheirOrder)
{
  CHostWindow gui;
  // Filled while the page is destroyed, so it lives outside the inner scope, like gui, whose Main
  // is the context of the connections.
  std::vector<std::string> destroyed;
  {
    auto controller = MakeShared();
    TFormController page(nullptr, controller, &gui);
    page.Activate();
    const std::vector<std::string> added{"add maintenance", "add device state", "add controller parameters"};
    std::vector<std::string> tools;
    for (const std::string& call : gui.Only("add "))
      if (call != "add other")
        tools.push_back(call);
    EXPECT_EQ(tools, added);
    page.Deactivate();
    const std::vector<std::string> removed{"remove maintenance", "remove device state", "remove controller parameters"};
    tools.clear();
    for (const std::string& call : gui.Only("remove "))
      if (call != "remove other")
        tools.push_back(call);
    EXPECT_EQ(tools, removed);
    // Activated again: the same windows, none made twice.
    const size_t windows = gui.Windows.size();
    page.Activate();
    // With n windows in the first round, entry i and entry n + i must be the same object.
    EXPECT_EQ(gui.Windows.size(), windows * 2);
    for (size_t i = 0; i < windows; ++i)
      EXPECT_EQ(gui.Windows[i], gui.Windows[windows + i]);
    // The kind is taken now, as it can't be told any more when destroyed is emitted. Every window
    // is listed twice and so connected twice; the find drops the second report.
    for (const QPointer<TFormDockable>& window : gui.Windows)
      if (window && CHostWindow::Kind(window) != "other")
        QObject::connect(window, &QObject::destroyed, &gui.Main, [&destroyed, kind = CHostWindow::Kind(window)] {
          if (std::find(destroyed.begin(), destroyed.end(), kind) == destroyed.end())
            destroyed.push_back(kind);
        });
  }
  // Destruction runs opposite to docking: the window added first goes last.
  const std::vector<std::string> order{"controller parameters", "device state", "maintenance"};
  EXPECT_EQ(destroyed, order);
}

TEST_F(PageInHost, OutdatedFirmwareHintInTheMainWindow)
{
  // Set before the controller and page exist, so any read of the object gives 2821.
  Drive().OnRead(0x2406, 0, [] { return e2e::SSdoReply::Value(e2e::CScriptedVX5::Bytes(2821, 4)); });
  CHostWindow gui;
  // isVisible is true only when all parents are shown as well.
  gui.Main.show();
  auto controller = MakeShared();
  TFormController page(nullptr, controller, &gui);
  EXPECT_TRUE(gui.Only("insert").empty()) << "nothing before the drive is active";
  page.Activate();
  EXPECT_EQ(gui.Only("insert"), std::vector<std::string>{"insert FrameHintBarOldFW 0"});
  EXPECT_EQ(page.FrameHintBarOldFW->parentWidget(), gui.Content);
  EXPECT_TRUE(page.FrameHintBarOldFW->isVisible()) << "shown in the main window";
  page.Deactivate();
  // isHidden looks at the bar's own state; isVisible would be false anyway under a page that was
  // never shown.
  EXPECT_TRUE(page.FrameHintBarOldFW->isHidden());
  EXPECT_EQ(page.FrameHintBarOldFW->parentWidget(), &page);
  EXPECT_EQ(gui.Content->layout()->count(), 0);
  page.Activate();
  EXPECT_EQ(gui.Only("insert").size(), 2u) << "every activation shows it again";
}

TEST_F(PageInHost, FactorySettingsHintWithItsUnlock)
{
  CHostWindow gui;
  gui.Main.show();
  QPointer<TFrameHintBar> bar;
  {
    auto controller = MakeShared();
    TFormController page(nullptr, controller, &gui);
    bar = page.FrameHintBarFactorySettings.data();
    // The page isn't activated here: the controller's event alone brings the bar.
    controller->Notify(eNotifyOperationLocked);
    EXPECT_EQ(gui.Only("insert"), std::vector<std::string>{"insert FrameHintBarFactorySettings 0"});
    ASSERT_TRUE(bar->isVisible());
    EXPECT_NE(bar->LabelHint->toolTip().toStdString().find(Sys.LoadText(2028)), std::string::npos);
    // The unlock travels with its hint.
    ASSERT_TRUE(bar->isAncestorOf(page.ButtonResetFactoryMarker));
    EXPECT_TRUE(page.ButtonResetFactoryMarker->isVisible());
    controller->Notify(eNotifyOperationLocked);
    EXPECT_EQ(gui.Only("insert").size(), 1u) << "an event while it shows changes nothing";

    // The drive's lock bit cleared by the button.
    Drive().Store(0x233F, 0, e2e::CScriptedVX5::Bytes(0x8040, 4));
    Drive().ClearRequests();
    // Lets pending show and layout events run, so the button has its place before it is clicked.
    QApplication::processEvents();
    QTest::mouseClick(page.ButtonResetFactoryMarker, Qt::LeftButton);
    // Exactly one write, with the other bits kept: 0x8040 without 0x8000 is 0x0040.
    const std::vector<SWrite> unlock{{0x233F, 0, 0x0040}};
    EXPECT_EQ(Drive().Writes(), unlock);

    controller->Notify(eNotifyOperationUnlocked);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->parentWidget(), &page);
    controller->Notify(eNotifyOperationUnlocked);
    EXPECT_TRUE(bar->isHidden());
    // Shown again when the page goes: the bar (and its button that calls the page) goes with it.
    controller->Notify(eNotifyOperationLocked);
    // The bar now belongs to Content, so Qt's parent ownership alone would not delete it with the
    // page.
    ASSERT_EQ(bar->parentWidget(), gui.Content);
  }
  // Gone although its parent Content still lives, and its layout item with it.
  EXPECT_TRUE(bar.isNull());
  EXPECT_EQ(gui.Content->layout()->count(), 0);
}

}  // namespace
