// Saving a drive from its controller page on the scripted VX5 drive: the program waiting for its
// slot, the configuration file and the drive's store command, the device's modified mark that
// follows them; and the commands of the page's menus as the drive's state allows them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CDeviceSettings.h"
#include "CProgFiles.h"
#include "FailureSweep.h"
#include "HangGuard.h"
#include "IDeviceControl.h"
#include "INMT.h"
#include "IObjDictn.h"
#include "PageFixture.h"

namespace {

using namespace pagetest;
namespace fs = std::filesystem;

constexpr int64_t kSaveSignature = 0x65766173;  // "save"
constexpr int kTextStoreFailed = 13500;
constexpr int kTextProgramNotDownloaded = 13501;

class PageSave : public PageOnScriptedDrive
{
protected:
  std::shared_ptr<CController> MakeShared() { return std::make_shared<CController>(Device.get(), CANopen.get(), &Sys); }
  // Position of the first write of the object at or after from, or -1.
  static int FindWrite(const std::vector<SWrite>& writes, uint16_t index, uint8_t subIndex, size_t from = 0)
  {
    for (size_t i = from; i < writes.size(); ++i)
      if (std::get<0>(writes[i]) == index && std::get<1>(writes[i]) == subIndex)
        return int(i);
    return -1;
  }
  std::string LastMessage() const { return Sys.Inner.Messages.empty() ? "" : Sys.Inner.Messages.back().Text; }
  // Lets the page's timers run until cond holds; false only at the hang guard.
  static bool Pump(const std::function<bool()>& cond)
  {
    return ks::test::PumpUntil(cond, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
  }
};

TEST_F(PageSave, StoresWhatWaitsAndClearsTheMark)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  IObjDictn* dictn = controller->GetObjDictn();

  // A gain changed on the drive, and a program waiting for slot 3.
  dictn->SetObject(0x2348, 1, 1, 33);
  ASSERT_TRUE(Device->Modified) << "a changed setting marks the drive";
  const std::string image = "REM <File: Axis.bas,2026-12-01 10:00>\nA=1\n";
  ASSERT_EQ(controller->GetProgSeq()->PrepareDownload(3, image), 0);
  CProgFile* entry = controller->GetDeviceSettings()->GetProgFiles()->GetOrAddProg(3);
  entry->SetFileName("Axis.bas");
  entry->SetProgNr(-103);
  Drive().ClearRequests();
  const size_t messages = Sys.Inner.Messages.size();

  page.Save();

  EXPECT_EQ(Sys.Inner.Messages.size(), messages) << LastMessage();
  EXPECT_EQ(Program->Slot(3).Text, image);
  EXPECT_EQ(entry->GetProgNr(), 3);
  EXPECT_EQ(Device->StateValues.back(), 2) << "a program present, not running";
  EXPECT_TRUE(fs::exists(DriveFolder / "DriveConfiguration.xdc"));
  // The store comes last, after the program, with the CiA 301 signature to 0x1010.1.
  const std::vector<SWrite> writes = Drive().Writes();
  const int store = FindWrite(writes, 0x1010, 1);
  ASSERT_GE(store, 0) << "no store command";
  EXPECT_EQ(std::get<2>(writes[size_t(store)]), kSaveSignature);
  EXPECT_LT(FindWrite(writes, 0x3000, 3), store);
  EXPECT_EQ(FindWrite(writes, 0x1010, 1, size_t(store) + 1), -1) << "stored once";
  EXPECT_FALSE(Device->Modified);

  // Nothing waits: the next save only stores.
  Drive().ClearRequests();
  page.Save();
  EXPECT_EQ(FindWrite(Drive().Writes(), 0x3000, 3), -1);
  EXPECT_GE(FindWrite(Drive().Writes(), 0x1010, 1), 0);
}

// The drive's save (a program waiting for its slot, the configuration file read from the drive,
// the store command) with each write refused or never answered, and every 25th read: the
// device's modified mark goes only with a store the drive took, and anything that failed is said.
// (Its waits are the overview's background step's, swept as DriveSave_* in the assembled program.)
TEST_F(PageSave, FailureSweepOfTheSave)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  IObjDictn* dictn = controller->GetObjDictn();
  const std::string image = "REM <File: Axis.bas,2026-12-01 10:00>\nA=1\n";
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.Select = [](size_t i, const SSweepRequest& q) { return q.Write || i % 25 == 0; };
  sweep.MaxOccurrences = 1;
  sweep.Reset = [&] {
    dictn->SetObject(0x2348, 1, 1, 33);
    Device->Modified = true;
    ASSERT_EQ(controller->GetProgSeq()->PrepareDownload(3, image), 0);
    CProgFile* entry = controller->GetDeviceSettings()->GetProgFiles()->GetOrAddProg(3);
    entry->SetFileName("Axis.bas");
    entry->SetProgNr(-103);
    Sys.Inner.Messages.clear();
    Drive().ClearRequests();
  };
  sweep.Run = [&](const SSweepCase&) { page.Save(); };
  sweep.Check = [&](const SSweepCase& c) {
    const bool stored = FindWrite(Drive().Writes(), 0x1010, 1) >= 0;
    if (!Device->Modified) {
      EXPECT_TRUE(stored) << "the mark went without a store the drive took";
    }
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_FALSE(Device->Modified);
      EXPECT_TRUE(Sys.Inner.Messages.empty()) << LastMessage();
    } else if (Device->Modified || Program->Slot(3).Text != image) {
      EXPECT_FALSE(Sys.Inner.Messages.empty()) << "a failed save without a word";
    }
  };
  sweep.SweepRequests();
}

TEST_F(PageSave, AFailedStoreKeepsTheMarkAndSaysSo)
{
  Drive().OnWrite(0x1010, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  // The drive runs a program of its own; one marked as waiting has lost its image (the
  // workbench was restarted meanwhile): the drive's program must not take its place.
  const std::string image = "REM <File: Axis.bas,2026-12-01 10:00>\nA=1\n";
  std::ofstream(page.GetProgSeqFolder() + "/Axis.bas.out", std::ios::binary) << image;
  ASSERT_TRUE(page.DownloadProgram("Axis.bas", 2)) << LastMessage();
  ASSERT_TRUE(controller->GetProgSeq()->SelectProgram(2));
  ASSERT_EQ(controller->GetProgSeq()->GetPending().Size, 0);
  controller->GetObjDictn()->SetObject(0x2348, 1, 1, 33);
  CProgFile* entry = controller->GetDeviceSettings()->GetProgFiles()->GetOrAddProg(5);
  entry->SetFileName("Lost.bas");
  entry->SetProgNr(-105);
  const int reconnects = Device->Reconnects;
  const size_t messages = Sys.Inner.Messages.size();

  page.Save();

  EXPECT_TRUE(Device->Modified);
  EXPECT_EQ(Device->Reconnects, reconnects + 1);
  ASSERT_GT(Sys.Inner.Messages.size(), messages);
  // One message names both failures.
  const std::string text = LastMessage();
  EXPECT_NE(text.find(Sys.LoadText(kTextStoreFailed)), std::string::npos) << text;
  EXPECT_NE(text.find(Sys.LoadText(kTextProgramNotDownloaded)), std::string::npos) << text;
  EXPECT_EQ(Sys.Inner.Messages.back().Type, unsigned(eMsgError));
  EXPECT_EQ(entry->GetProgNr(), -105) << "still waiting";
  EXPECT_EQ(Program->Slot(5).Start, 0xFFFF);
}

TEST_F(PageSave, RebootForgetsTheChangesAndANetworkDriveHasNoReboot)
{
  {
    auto controller = MakeShared();
    TFormController page(nullptr, controller, nullptr);
    Device->Modified = true;
    Sys.Inner.MessageAnswer = false;
    page.ActionRebootDrive->trigger();
    EXPECT_TRUE(Device->Modified) << "no: nothing happens";
    Sys.Inner.MessageAnswer = true;
    page.ActionRebootDrive->trigger();
    EXPECT_FALSE(Device->Modified) << "the drive restarts with what it stored";
    EXPECT_TRUE(page.TimerCheckOnline->isActive());
  }
  Port->Type = 3;  // a drive behind a network link
  Device->Online = true;
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  CANopen->GetNMT()->SetState(5);
  EXPECT_TRUE(page.ActionResetNode->isEnabled());
  EXPECT_FALSE(page.ActionRebootDrive->isEnabled());
}

// The reboot's question waits for the user: a second click meanwhile asks nothing more, and a
// page removed meanwhile sends no reset.
TEST_F(PageSave, TheRebootsQuestionTakesNoSecondClickAndAPageGoneSendsNoReset)
{
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "page removed" : "second click");
    Device->Online = true;  // back after the reset before
    auto controller = MakeShared();
    auto page = std::make_unique<TFormController>(nullptr, controller, nullptr);
    CANopen->GetNMT()->SetState(5);
    ASSERT_TRUE(page->ActionRebootDrive->isEnabled());
    Device->Modified = true;
    const auto resets = [&] {
      int n = 0;
      for (const auto& [command, node] : Drive().Bus().NmtCommands())
        n += command == 0x81 ? 1 : 0;
      return n;
    };
    const int before = resets();
    int questions = 0;
    Sys.OnMessage = [&](const std::string&) {
      if (++questions > 1)
        return;
      page->ActionRebootDrive->trigger();
      if (remove)
        page.reset();
    };
    Sys.Inner.MessageAnswer = true;
    page->ActionRebootDrive->trigger();
    Sys.OnMessage = nullptr;
    EXPECT_EQ(questions, 1) << "asked again while the question was open";
    EXPECT_EQ(resets() - before, remove ? 0 : 1);
    EXPECT_EQ(Device->Modified, remove) << "the mark follows the reset";
  }
}

// After a reset the page brings the drive back: a drive still offline is connected again
// through its port; one that is back already is left alone.
TEST_F(PageSave, TheCheckAfterAResetReconnectsAnOfflineDrive)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  page.TimerCheckOnline->setInterval(0);
  for (const bool online : {true, false}) {
    Device->SetOnline(online);
    const int reconnects = Device->Reconnects;
    page.TimerCheckOnline->start();
    ASSERT_TRUE(Pump([&] { return !page.TimerCheckOnline->isActive(); }));
    EXPECT_EQ(Device->Reconnects, reconnects + (online ? 0 : 1)) << online;
  }
  // The port is usable after connecting again.
  Device->SetOnline(true);
  EXPECT_NO_THROW(controller->GetObjDictn()->GetObject(0x2348, 1));
}

TEST_F(PageSave, ADeviceControlCommandReadsTheStatuswordAgain)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  CANopen->GetNMT()->SetState(5);
  ASSERT_TRUE(page.ActionFaultReset->isEnabled());
  Drive().ClearRequests();
  Sys.Delays.clear();
  page.ActionFaultReset->trigger();
  const std::vector<SSdoRequest> requests = Drive().Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests.front().Write && requests.front().Index == 0x6040);
  EXPECT_FALSE(requests.back().Write);
  EXPECT_EQ(requests.back().Index, 0x6041);
  EXPECT_NE(std::find(Sys.Delays.begin(), Sys.Delays.end(), std::make_pair(100u, true)), Sys.Delays.end())
    << "the drive gets its time to switch";
}

// The host may take the page away while one of its commands waits for the drive (the drive
// leaves the project): the command ends on the controller it started with, which goes after it,
// and nothing of the page is touched afterwards.
TEST_F(PageSave, ThePageMayGoWhileACommandWaitsForTheDrive)
{
  struct SCase
  {
    const char* Name;
    QAction* TFormController::*Action;
    bool EnabledBefore;
    bool EnabledAfter;
  };
  // In this order each case finds the drive as the case before left it.
  const SCase cases[] = {
    {"power stage on", &TFormController::ActionEnable, false, true},
    {"power stage off", &TFormController::ActionDisable, true, false},
    {"device control", &TFormController::ActionFaultReset, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto controller = MakeShared();
    CDriveData* data = controller->GetDeviceSettings()->GetDriveData();
    SMotor motor = data->GetMotor();
    motor.Name = "Motor";
    motor.Data.Type = eMotorBrushless;
    data->SetMotor(motor);
    if (c.EnabledBefore) {
      ASSERT_TRUE(controller->EnablePowerStage());
    }
    const std::weak_ptr<CController> held = controller;
    auto page = std::make_unique<TFormController>(nullptr, std::move(controller), nullptr);
    CANopen->GetNMT()->SetState(5);
    QAction* action = (*page).*c.Action;
    ASSERT_TRUE(action->isEnabled());
    Sys.OnDelay = [&](unsigned) { page.reset(); };
    action->trigger();
    Sys.OnDelay = nullptr;
    EXPECT_EQ(page, nullptr) << "the command never waited";
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(Drive().StateMachine().State() == CCiA402Responder::OperationEnabled, c.EnabledAfter);
  }
}

// "Endstufe einschalten" and "Endstufe ausschalten" of the drive menu, each request refused or
// never answered, and in each wait of the command a click on the other one (the user switches
// off during the power-on) or on the same one again. A power stage the drive does not confirm is
// said; one switched off during the power-on ends off; a second command while one waits starts
// nothing.
TEST_F(PageSave, FailureSweepOfThePowerStageCommands)
{
  auto controller = MakeShared();
  CDriveData* data = controller->GetDeviceSettings()->GetDriveData();
  SMotor motor = data->GetMotor();
  motor.Name = "Motor";
  motor.Data.Type = eMotorBrushless;
  data->SetMotor(motor);
  TFormController page(nullptr, controller, nullptr);
  CANopen->GetNMT()->SetState(5);
  const auto on = [&] { return Drive().StateMachine().State() == CCiA402Responder::OperationEnabled; };
  for (const bool switchOn : {true, false}) {
    SCOPED_TRACE(switchOn ? "power stage on" : "power stage off");
    QAction* action = switchOn ? page.ActionEnable : page.ActionDisable;
    QAction* other = switchOn ? page.ActionDisable : page.ActionEnable;
    bool offAsked = false;
    int commandsInWait = 0;
    CFailureSweep sweep(Drive(), &Sys.OnDelay);
    sweep.MaxOccurrences = 2;  // the power-on and -off read the statusword alike many times
    sweep.Reset = [&] {
      if (switchOn) {
        controller->DisablePowerStage();
      } else {
        ASSERT_TRUE(controller->EnablePowerStage());
      }
      offAsked = false;
      commandsInWait = 0;
      Sys.Inner.Messages.clear();
    };
    sweep.Run = [&](const SSweepCase&) { action->trigger(); };
    sweep.Wait = [&](const SSweepCase& c) {
      const size_t before = Drive().Writes().size();
      if (c.Step % 2 == 0) {
        other->trigger();
        offAsked = offAsked || switchOn;
      } else {
        action->trigger();
      }
      for (size_t i = before; i < Drive().Writes().size(); ++i)
        commandsInWait += std::get<0>(Drive().Writes()[i]) == 0x6040 ? 1 : 0;
    };
    sweep.Check = [&](const SSweepCase& c) {
      EXPECT_EQ(commandsInWait, 0) << "a second command ran inside the first one's wait";
      const std::string told = LastMessage();
      const bool wantOn = switchOn && !offAsked;
      if (on() != wantOn) {
        EXPECT_EQ(told, Sys.LoadText(on() ? 15007 : 17107)) << "a power stage left as it was without a word";
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_TRUE(Sys.Inner.Messages.empty()) << told;
        EXPECT_EQ(on(), switchOn);
      }
    };
    sweep.SweepRequests();
    sweep.SweepWaits();
  }
  controller->DisablePowerStage();
}

// Each device-control command of the drive menu from the state it leaves, each request refused
// or never answered, and in its wait the same command and another one clicked again. A command
// that did not bring the drive where it leads is said; a second command while one waits starts
// nothing.
TEST_F(PageSave, FailureSweepOfTheDeviceControlCommands)
{
  using eState = CCiA402Responder::eState;
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  CANopen->GetNMT()->SetState(5);
  struct SCase
  {
    const char* Name;
    QAction* TFormController::*Action;
    std::vector<uint16_t> From;  // the controlwords that bring the drive to the start state
    bool Fault;
    eState To;
  };
  const SCase cases[] = {
    {"shutdown", &TFormController::ActionShutDown, {0x00}, false, eState::ReadyToSwitchOn},
    {"switch on", &TFormController::ActionSwitchOn, {0x00, 0x06}, false, eState::SwitchedOn},
    {"enable operation", &TFormController::ActionEnableOperation, {0x00, 0x06, 0x07}, false, eState::OperationEnabled},
    {"disable operation", &TFormController::ActionDisableOperation, {0x00, 0x06, 0x07, 0x0F}, false, eState::SwitchedOn},
    {"disable voltage", &TFormController::ActionDisableVoltage, {0x00, 0x06, 0x07, 0x0F}, false, eState::SwitchOnDisabled},
    {"quick stop", &TFormController::ActionQuickStop, {0x00, 0x06, 0x07, 0x0F}, false, eState::QuickStopActive},
    {"fault reset", &TFormController::ActionFaultReset, {0x00}, true, eState::SwitchOnDisabled},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QAction* action = page.*c.Action;
    QAction* other = c.Action == &TFormController::ActionShutDown ? page.ActionDisableVoltage : page.ActionShutDown;
    int commandsInWait = 0;
    CFailureSweep sweep(Drive(), &Sys.OnDelay);
    sweep.Reset = [&] {
      for (const uint16_t cw : c.From)
        Drive().StateMachine().OnControlword(cw);
      if (c.Fault)
        Drive().StateMachine().InjectFault();
      // The menus follow the state the page has read.
      ASSERT_TRUE(CANopen->GetDeviceControl()->RefreshStatusword());
      CANopen->GetNMT()->SetState(5);
      commandsInWait = 0;
      Sys.Inner.Messages.clear();
    };
    sweep.Run = [&](const SSweepCase&) {
      ASSERT_TRUE(action->isEnabled());
      action->trigger();
    };
    sweep.Wait = [&](const SSweepCase& w) {
      const size_t before = Drive().Writes().size();
      (w.Step % 2 == 0 ? other : action)->trigger();
      for (size_t i = before; i < Drive().Writes().size(); ++i)
        commandsInWait += std::get<0>(Drive().Writes()[i]) == 0x6040 ? 1 : 0;
    };
    sweep.Check = [&](const SSweepCase& k) {
      EXPECT_EQ(commandsInWait, 0) << "a second command ran inside the first one's wait";
      const bool reached = Drive().StateMachine().State() == c.To;
      if (!reached) {
        EXPECT_EQ(LastMessage().rfind(Sys.LoadText(17108), 0), 0u) << "a command the drive did not take, untold";
      }
      if (k.Kind == SSweepCase::Clean) {
        EXPECT_TRUE(reached);
        EXPECT_TRUE(Sys.Inner.Messages.empty()) << LastMessage();
      }
    };
    sweep.SweepRequests();
    sweep.SweepWaits();
  }
  Drive().StateMachine().OnControlword(0x00);
}

// A device-control command or a fault reset of the error page the drive does not take is said.
TEST_F(PageSave, ARefusedDeviceControlCommandIsSaid)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  CANopen->GetNMT()->SetState(5);
  ASSERT_TRUE(page.ActionFaultReset->isEnabled());
  Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return write && index == 0x6040 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
  });
  Sys.Inner.Messages.clear();
  page.ActionFaultReset->trigger();
  Drive().SetFaultHook(nullptr);
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  EXPECT_EQ(LastMessage().rfind(Sys.LoadText(17108), 0), 0u) << LastMessage();
  Sys.Inner.Messages.clear();
  page.ActionFaultReset->trigger();
  EXPECT_TRUE(Sys.Inner.Messages.empty()) << LastMessage();
}

// Which commands the menus offer follows the node's NMT state; the device-control menu also
// the drive's setting that allows it outside Operational. The error menu's reset follows the
// fault reset, and offline nothing is offered.
TEST_F(PageSave, MenusFollowTheDrivesState)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  INMT* nmt = CANopen->GetNMT();
  struct SCase
  {
    int State;
    bool Outside;
    bool Start, PreOp, Reset, DeviceControl;
  };
  const SCase cases[] = {
    {5, false, false, true, true, true},     // Operational
    {127, false, true, false, true, false},  // Pre-Operational
    {127, true, true, false, true, true},    // ... with device control allowed outside Operational
    {4, false, true, true, true, false},     // Stopped
  };
  for (const SCase& c : cases) {
    nmt->SetControlOutsideOperational(c.Outside);
    nmt->SetState(uint8_t(c.State));
    const std::string where = std::to_string(c.State) + (c.Outside ? " outside" : "");
    EXPECT_EQ(page.ActionStartRemoteNode->isEnabled(), c.Start) << where;
    EXPECT_EQ(page.ActionEnterPreOp->isEnabled(), c.PreOp) << where;
    EXPECT_EQ(page.ActionResetNode->isEnabled(), c.Reset) << where;
    EXPECT_EQ(page.MenuDeviceControl->menuAction()->isEnabled(), c.DeviceControl) << where;
    EXPECT_TRUE(page.ActionOpenMaintenance1->isEnabled()) << where;
  }
  nmt->SetControlOutsideOperational(false);

  Device->SetOnline(false);
  nmt->SetState(5);
  for (QAction* action : {page.ActionResetNode, page.ActionRebootDrive, page.ActionShutDown, page.ActionFaultReset,
                          page.ActionOpenMaintenance1})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

}  // namespace
