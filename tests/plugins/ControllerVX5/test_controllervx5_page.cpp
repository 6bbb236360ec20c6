// The controller page on the scripted VX5 drive: a compiled program file of the drive's
// "ProgSeq" folder goes into a program slot, the start action follows the drive's current
// program, and names that would leave the folder never reach the drive.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "CDeviceSettings.h"
#include "CockpitSession.h"
#include "CTraceSettings.h"
#include "IDriveSetupPlugin.h"
#include "PageFixture.h"
#include "Settings.h"
#include "TFormCockpit.h"
#include "TFormDockable.h"

namespace {

using namespace pagetest;

TEST_F(PageOnScriptedDrive, ProgramFileDownloadedIntoItsSlotAndStartable)
{
  auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
  {
    TFormController page(nullptr, controller, nullptr);
    ASSERT_EQ(page.GetProgSeqFolder(), DriveFolder.string() + "/ProgSeq");
    EXPECT_TRUE(std::filesystem::is_directory(page.GetProgSeqFolder()));
    EXPECT_FALSE(page.ActionProgSeqStart->isEnabled());

    const std::string image = "REM <File: Axis.bas,2026-12-01 10:00>\nA=1\nA=2\n";
    std::ofstream(page.GetProgSeqFolder() + "/Axis.bas.out", std::ios::binary) << image;
    // A compiled image alone is nothing to export: the drive gives it back.
    std::string folder;
    EXPECT_FALSE(page.GetProgramFolder(folder));
    EXPECT_EQ(folder, page.GetProgSeqFolder());

    ASSERT_TRUE(page.DownloadProgram("Axis.bas", 2)) << (Sys.Inner.Messages.empty() ? "" : Sys.Inner.Messages.back().Text);
    EXPECT_NE(Program->Slot(2).Start, 0xFFFF);
    EXPECT_EQ(Program->Slot(2).Text, image);
    EXPECT_EQ(controller->GetProgSeq()->GetCurrentProgram(), 2);
    EXPECT_TRUE(page.ActionProgSeqStart->isEnabled());
    EXPECT_FALSE(page.ActionProgSeqStop->isEnabled());

    // A name from the settings or the drive that leaves the folder: refused with a message.
    std::ofstream(DriveFolder / "Evil.out") << "REM <Evil,1>\n";
    const size_t messages = Sys.Inner.Messages.size();
    EXPECT_FALSE(page.DownloadProgram("../Evil", 3));
    EXPECT_EQ(Sys.Inner.Messages.size(), messages + 1);
    EXPECT_EQ(Program->Slot(3).Start, 0xFFFF);
  }
  // The page released its hold: the controller is the test's alone again.
  EXPECT_EQ(controller.use_count(), 1);
}

// The page's Cockpit and Trace windows come from the installation's Cockpit.so and Trace.so;
// a page that goes (the drive removed from the project) takes both down and the cockpit
// leaves a moving drive halted with its power stage off.
TEST_F(PageOnScriptedDrive, ActivationOpensCockpitAndTraceAndTheirEndStopsTheDrive)
{
  hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
  auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
  SetUpDriveSystem(*controller);

  auto page = std::make_unique<TFormController>(nullptr, controller, nullptr);
  EXPECT_EQ(page->GetCockpitPage(), nullptr);
  page->Activate();
  ASSERT_NE(page->GetCockpitPage(), nullptr) << (Sys.Inner.Messages.empty() ? "" : Sys.Inner.Messages.back().Text);
  ASSERT_NE(page->GetTracePage(), nullptr);
  EXPECT_EQ(page->GetTracePage()->GetPanelId(), 5);

  // A new drive gets the four default configurations; the second one triggers on 0x607A.
  CTraceSettings* settings = controller->GetDeviceSettings()->GetTraceSettings();
  ASSERT_EQ(settings->GetConfigCount(), 4);
  EXPECT_EQ(settings->GetConfig(0)->GetDispName(), Sys.LoadText(2005) + " 1");
  ASSERT_NE(settings->GetConfig(1)->GetTriggerMapping(), nullptr);
  ASSERT_EQ(settings->GetConfig(1)->GetTriggerMapping()->GetEntryCount(), 1u);
  EXPECT_EQ(settings->GetConfig(1)->GetTriggerMapping()->GetSource(0)->GetObjEntry().Index, 0x607A);

  // The tool actions show the windows; activating again keeps the same windows.
  page->ActionTrace->trigger();
  EXPECT_TRUE(page->GetTracePage()->isVisible());
  page->ActionCockpit->trigger();
  EXPECT_TRUE(page->GetCockpitPage()->isVisible());
  TFormDockable* trace = page->GetTracePage();
  page->Deactivate();
  page->Activate();
  EXPECT_EQ(page->GetTracePage(), trace);

  // The cockpit moves the motor; then the drive leaves the project.
  auto* cockpit = static_cast<TFormCockpit*>(page->GetCockpitPage());
  Sys.Inner.RunQueued();
  QApplication::processEvents();
  cockpit->ActionEnable->trigger();
  Sys.Inner.RunQueued();
  ASSERT_TRUE(controller->IsPowerStageEnabled());
  cockpit->ButtonOpmodeClick();
  ASSERT_TRUE(cockpit->GetModel().SetTargetValue(1000000, true, true));
  Drive().Tick(200);
  ASSERT_NE(Drive().Motion().Velocity, 0);

  QPointer<QWidget> cockpitWindow = page->GetCockpitPage();
  QPointer<QWidget> traceWindow = page->GetTracePage();
  page.reset();
  EXPECT_TRUE(cockpitWindow.isNull());
  EXPECT_TRUE(traceWindow.isNull());
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
  EXPECT_EQ(Drive().Motion().Velocity, 0);
  EXPECT_EQ(controller.use_count(), 1);
}

// The drive leaves the project (its page goes) in each wait of a cockpit session in turn: power
// on, a move by hand, the automatic sending started and stopped while the motor turns, a halt.
// The cockpit window goes once its wait has returned, the page leaving it the controller and its
// library until then; nothing freed is touched, and the motor ends standing and off.
TEST_F(PageOnScriptedDrive, ThePageMayGoInAnyWaitOfACockpitSession)
{
  hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Acceleration = 1000;
  Drive().SetMotion(m);
  // One session, the page gone at the given wait (none: -1); -1 when it had no such wait.
  const auto session = [&](int at) {
    auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
    SetUpDriveSystem(*controller);
    EXPECT_TRUE(controller->ActivateOperatingMode(3));
    const std::weak_ptr<CController> held = controller;
    auto page = std::make_unique<TFormController>(nullptr, std::move(controller), nullptr);
    page->Activate();
    const QPointer<TFormCockpit> cockpit = static_cast<TFormCockpit*>(page->GetCockpitPage());
    EXPECT_FALSE(cockpit.isNull());
    if (!cockpit)
      return -1;
    cockpit->show();
    Sys.Inner.RunQueued();
    QApplication::processEvents();
    int waits = 0;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ == at)
        page.reset();
    };
    cockpittest::WorkASession([&]() -> TFormCockpit* { return page ? cockpit.data() : nullptr; }, Drive());
    Sys.OnDelay = nullptr;
    const bool gone = page == nullptr;
    page.reset();
    // The window's deferred deletion, then the library's unloading behind it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(cockpit.isNull());
    EXPECT_TRUE(held.expired()) << "the controller outlived the page and its window";
    Drive().Tick(3000);
    EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    return gone || at < 0 ? waits : -1;
  };
  cockpittest::GoInEveryWait(session, "page");
}

// A drive whose description has a number where the program text goes: the download fails with
// a message instead of storing the number as the program.
class PageOnDriveWithoutTextBuffer : public PageOnScriptedDrive
{
protected:
  void EditDescription(const fs::path& xdc) override
  {
    ASSERT_TRUE(e2e::CScriptedVX5Link::EditFile(
      xdc, "index=\"3001\"",
      "subIndex=\"07\" name=\"Programmtext\" objectType=\"7\" dataType=\"0009\" accessType=\"rw\" defaultValue=\"\" actualValue=\"\"",
      "subIndex=\"07\" name=\"Result\" objectType=\"7\" dataType=\"0004\" accessType=\"ro\" lowLimit=\"-2147483648\" highLimit=\"2147483647\" defaultValue=\"0\" actualValue=\"0\""));
  }
};

TEST_F(PageOnDriveWithoutTextBuffer, ProgramDownloadFailsVisibly)
{
  auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
  TFormController page(nullptr, controller, nullptr);
  std::ofstream(page.GetProgSeqFolder() + "/Axis.bas.out", std::ios::binary) << "REM <File: Axis.bas,2026-12-01 10:00>\nA=1\n";
  const size_t messages = Sys.Inner.Messages.size();
  EXPECT_FALSE(page.DownloadProgram("Axis.bas", 2));
  EXPECT_GT(Sys.Inner.Messages.size(), messages);
  EXPECT_EQ(Program->Slot(2).Start, 0xFFFF);
  EXPECT_TRUE(Program->Slot(2).Text.empty());
}

// The drive leaves the project while the page's overview waits for it (a factory reset): the
// overview goes once the reset has ended and keeps the groups it works on until then; after
// that the page's hold on the controller is gone too.
TEST_F(PageOnScriptedDrive, GoingWhileItsOverviewWaitsForTheDrive)
{
  auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
  Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  auto page = std::make_unique<TFormController>(nullptr, controller, nullptr);
  TFormController* running = page.get();
  QPointer<IDriveSetupPlugin> overview;
  bool gone = false;
  bool keptInTheWait = false;
  // The first events handled are those of the reset's wait.
  QTimer::singleShot(0, [&] {
    overview = running->GetOverview();
    page.reset();
    gone = true;
    keptInTheWait = !overview.isNull() && overview->isHidden();
  });
  const bool restored = running->RestoreFactorySettings();
  ASSERT_TRUE(gone) << "the reset never waited";
  EXPECT_TRUE(keptInTheWait);
  EXPECT_TRUE(restored) << (Sys.Inner.Messages.empty() ? "" : Sys.Inner.Messages.back().Text);
  EXPECT_EQ(Device->Reconnects, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(overview.isNull());
  EXPECT_EQ(controller.use_count(), 1);
}

}  // namespace
