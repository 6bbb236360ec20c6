// The cockpit model on the VX5 controller against the scripted drive: what reaches the drive
// when the user moves it, and that every way out leaves it halted with the power stage off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "CCockpit.h"
#include "CCockpitSequence.h"
#include "ControllerFixture.h"
#include "FailureSweep.h"

namespace ctrltest {
namespace {

const SOperatingMode& Row(int mode)
{
  return *std::find_if(OperatingModeTable.begin(), OperatingModeTable.end(),
                       [mode](const SOperatingMode& r) { return r.Mode == mode; });
}

class CockpitOnScriptedDrive : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    MakeController();
    SetUpDriveSystem();
    Cockpit = std::make_unique<CCockpit>(Controller.get());
    Cockpit->Register(&CockpitOnScriptedDrive::OnCockpitEvent, this);
  }
  void TearDown() override
  {
    Cockpit.reset();
    ControllerOnScriptedDrive::TearDown();
  }
  static void OnCockpitEvent(void* context, eNotify event)
  {
    static_cast<CockpitOnScriptedDrive*>(context)->CockpitEvents.push_back(event);
  }

  // Power on, profile position active, a long move under way.
  void StartLongMove()
  {
    ASSERT_TRUE(Cockpit->EnablePowerStage());
    Cockpit->SetOperatingMode(Row(1));
    Cockpit->ActivateOperatingMode();
    ASSERT_TRUE(Cockpit->IsOperatingModeActive());
    ASSERT_TRUE(Cockpit->SetTargetValue(1000000, true, true));
    Drive().Tick(200);
    ASSERT_NE(Drive().Motion().Velocity, 0) << "the motor moves";
    Drive().ClearRequests();
  }
  // Halted (the halt controlword first), then the power stage switched off.
  void ExpectHaltedAndOff()
  {
    EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    const std::vector<int64_t> cw = Controlwords();
    ASSERT_GE(cw.size(), 2u);
    EXPECT_EQ(cw.front(), 0x10F) << "halt first";
    EXPECT_EQ(cw.back() & 0x82, 0) << "disable voltage last";
    EXPECT_FALSE(Controller->IsPowerStageEnabled());
  }

  std::unique_ptr<CCockpit> Cockpit;
  std::vector<eNotify> CockpitEvents;
};

TEST_F(CockpitOnScriptedDrive, OffersTheTableRowsWithTheirDeviceNumbers)
{
  std::vector<SOperatingMode> modes{Row(2)};
  Cockpit->GetOperatingModes(modes);
  std::vector<std::string> names;
  for (const SOperatingMode& m : modes)
    names.push_back(m.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Profile Position Mode (1)", "Profile Velocity Mode (3)",
                                             "Cyclic Synch Position Mode (8)", "Cyclic Synch Velocity Mode (9)",
                                             "Cyclic Synch Torque Mode (10)", "Voltage Mode (-1)", "Homing Mode (6)"}));
  std::vector<SOperatingMode> again;
  Cockpit->GetOperatingModes(again);
  EXPECT_EQ(again.size(), modes.size());
  EXPECT_EQ(std::count_if(modes.begin(), modes.end(), [](const SOperatingMode& m) { return m.MakerModeOnly; }), 3);
}

TEST_F(CockpitOnScriptedDrive, PowerOnAndMoveInProfilePosition)
{
  Drive().ClearRequests();
  ASSERT_TRUE(Cockpit->EnablePowerStage());
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::OperationEnabled);

  Cockpit->SetOperatingMode(Row(1));
  EXPECT_FALSE(Cockpit->IsOperatingModeActive());
  Cockpit->ActivateOperatingMode();
  EXPECT_TRUE(Cockpit->IsOperatingModeActive());
  EXPECT_EQ(Drive().Motion().Mode, 1);
  EXPECT_TRUE(Cockpit->IsSetpointFromCommunication());

  Drive().ClearRequests();
  ASSERT_TRUE(Cockpit->SetTargetValue(500, true, true));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x607A, 0, 500}, {0x6040, 0, 0x0F}, {0x6040, 0, 0x3F}}));
  Drive().Tick(2000);
  EXPECT_EQ(Drive().Motion().Position, 500);

  // A relative move, not immediately: relative bit without change-set-immediately.
  Drive().ClearRequests();
  ASSERT_TRUE(Cockpit->SetTargetValue(-100, false, false));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x607A, 0, -100}, {0x6040, 0, 0x0F}, {0x6040, 0, 0x5F}}));
  Drive().Tick(2000);
  EXPECT_EQ(Drive().Motion().Position, 400);

  // The actual position arrives through the subscription, on the main thread.
  Cockpit->EnableUpdates(true);
  ASSERT_TRUE(WaitFor([&] { return Cockpit->GetActualValue() == 400; }));
  EXPECT_FALSE(CockpitEvents.empty());
  EXPECT_EQ(CockpitEvents.back(), eNotifyActualValueChanged);
  Cockpit->EnableUpdates(false);
  Cockpit->EnableUpdates(false);
}

TEST_F(CockpitOnScriptedDrive, HomingStartsWithTheGivenMethod)
{
  ASSERT_TRUE(Cockpit->EnablePowerStage());
  Cockpit->SetOperatingMode(Row(4));
  Cockpit->ActivateOperatingMode();
  EXPECT_TRUE(Cockpit->IsOperatingModeActive());
  Drive().ClearRequests();
  ASSERT_TRUE(Cockpit->SetTargetValue(35, true, true));
  const auto writes = Drive().Writes();
  EXPECT_TRUE(std::find(writes.begin(), writes.end(), SWrite{0x6098, 0, 35}) != writes.end());
  const std::vector<int64_t> cw = Controlwords();
  ASSERT_FALSE(cw.empty());
  EXPECT_NE(cw.back() & 0x10, 0) << "homing operation start";
  Drive().Tick(5000);
  EXPECT_TRUE(Drive().Motion().HomingAttained);
}

TEST_F(CockpitOnScriptedDrive, ModeReportsSetAndClearTheActiveFlag)
{
  Cockpit->SetOperatingMode(Row(2));
  CCockpit::OnParameterValue(Cockpit.get(), eParamModesOfOperation, 3);
  EXPECT_TRUE(Cockpit->IsOperatingModeActive());
  CCockpit::OnParameterValue(Cockpit.get(), eParamModesOfOperationDisplay, 1);
  EXPECT_FALSE(Cockpit->IsOperatingModeActive());
  CCockpit::OnParameterValue(Cockpit.get(), eParamModesOfOperation, 3);
  Cockpit->SetOperatingMode(Row(8));
  EXPECT_FALSE(Cockpit->IsOperatingModeActive()) << "a new row is inactive until the drive reports it";

  CockpitEvents.clear();
  CCockpit::OnParameterValue(Cockpit.get(), tvActualTorque, 7);
  CCockpit::OnParameterValue(Cockpit.get(), tvActualTorque, 7);
  CCockpit::OnParameterValue(Cockpit.get(), tvActualPosition, 9);
  CCockpit::OnParameterValue(Cockpit.get(), tvActualTorque, 7 + (int64_t(1) << 32));
  EXPECT_EQ(CockpitEvents.size(), 2u) << "one per change, the upper half counts";
  EXPECT_EQ(Cockpit->GetActualValue(), 7);
}

TEST_F(CockpitOnScriptedDrive, TorqueGoesThroughTheBoundParameter)
{
  Cockpit->SetOperatingMode(Row(8));
  Drive().ClearRequests();
  EXPECT_TRUE(Cockpit->SetTargetValue(-12, true, true));
  EXPECT_EQ(Drive().Writes(), (std::vector<SWrite>{{0x6071, 0, -12}}));
}

// Every way out halts the moving drive and switches its power stage off.
TEST_F(CockpitOnScriptedDrive, EveryWayOutStopsTheDrive)
{
  struct SCase
  {
    const char* Name;
    std::function<void()> Exit;
  };
  const SCase cases[] = {
      {"window closed", [this] { Cockpit->StopDrive(); }},
      {"drive removed or program ends", [this] { Cockpit.reset(); }},
      {"connection lost", [this] { Device->SetOnline(false); }},
      {"failed set-point write",
       [this] {
         Drive().OnWrite(0x607A, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
         EXPECT_FALSE(Cockpit->SetTargetValue(5, true, true));
         Drive().RemoveHooks(0x607A, 0);
       }},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.Name);
    if (!Cockpit)
      Cockpit = std::make_unique<CCockpit>(Controller.get());
    Device->Online = true;
    ASSERT_NO_FATAL_FAILURE(StartLongMove());
    k.Exit();
    ExpectHaltedAndOff();
    if (Cockpit) {
      EXPECT_FALSE(Cockpit->IsEngaged());
    }
  }
}

TEST_F(CockpitOnScriptedDrive, AnUntouchedDriveIsLeftAlone)
{
  ASSERT_TRUE(Controller->EnablePowerStage());  // switched on elsewhere, not by the cockpit
  Drive().ClearRequests();
  Cockpit.reset();
  EXPECT_TRUE(Controlwords().empty());
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::OperationEnabled);
}

// A drive that does not take the controlword, or whose statusword cannot be read either, has
// not confirmed anything: it may still be powered, so the cockpit stays engaged.
TEST_F(CockpitOnScriptedDrive, AStopThatCannotReachTheDriveIsTriedAgain)
{
  using eFault = CScriptedVX5::eFault;
  struct SCase
  {
    const char* Name;
    eFault Controlword;
    eFault Statusword;
  };
  const SCase cases[] = {
      {"controlword refused", eFault::Refuse, eFault::None},
      {"controlword and statusword refused", eFault::Refuse, eFault::Refuse},
      {"controlword and statusword never answered", eFault::Silent, eFault::Silent},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Cockpit)
      Cockpit = std::make_unique<CCockpit>(Controller.get());
    ASSERT_NO_FATAL_FAILURE(StartLongMove());
    Drive().SetFaultHook([c](bool write, uint16_t index, uint8_t) {
      if (write && index == 0x6040)
        return c.Controlword;
      if (!write && index == 0x6041)
        return c.Statusword;
      return eFault::None;
    });
    EXPECT_FALSE(Cockpit->StopDrive());
    EXPECT_TRUE(Cockpit->IsEngaged());
    EXPECT_FALSE(Controller->DisablePowerStage());
    EXPECT_TRUE(Controller->IsPowerStageEnabled()) << "shown as on while unconfirmed";
    Drive().SetFaultHook(nullptr);
    Drive().ClearRequests();
    Cockpit.reset();
    ExpectHaltedAndOff();
  }
}

// Automatic sending against the real controller: the sends are the page's buttons.
class SequenceOnScriptedDrive : public CockpitOnScriptedDrive
{
protected:
  void SetUp() override
  {
    CockpitOnScriptedDrive::SetUp();
    Sequence = std::make_unique<CCockpitSequence>(
        Controller.get(),
        [this](int box) {
          Sent.push_back({box, Ticks});
          // As the page does: a send the model reports failed ends the sending.
          if (!Cockpit->SetTargetValue(Targets[box], true, false))
            Sequence->Stop();
        },
        [this] { ++Stops; });
  }
  void RunTicks(int n)
  {
    for (int i = 0; i < n && Sequence->IsRunning(); ++i) {
      ++Ticks;
      Sequence->Tick();
    }
  }
  // The page's start/stop button.
  void Click(int delayMs = 500)
  {
    if (Sequence->IsRunning())
      Sequence->Stop();
    else
      Sequence->Start(delayMs, false);
  }
  // Power on, profile position, the motor turning and slowing down over a second when halted.
  void MovingDrive()
  {
    ASSERT_NO_FATAL_FAILURE(StartLongMove());
    CScriptedVX5::SMotion m = Drive().Motion();
    m.Acceleration = 1000;
    Drive().SetMotion(m);
    Targets[0] = 2000000;
    Targets[1] = -2000000;
  }

  std::unique_ptr<CCockpitSequence> Sequence;
  int32_t Targets[2] = {100, 300};
  std::vector<std::pair<int, int>> Sent;  // (box, tick)
  int Ticks = 0;
  int Stops = 0;
};

TEST_F(SequenceOnScriptedDrive, DelaysRoundUpToTheTick)
{
  // Without a chosen mode the target is the mode of operation, an INTEGER8: 300 is no value of
  // it and would be refused.
  Targets[1] = 120;
  const std::pair<int, int> cases[] = {{250, 3}, {500, 5}, {2000, 20}};
  for (const auto& [delay, period] : cases) {
    SCOPED_TRACE(delay);
    Sent.clear();
    Ticks = 0;
    Sequence->Start(delay, false);
    RunTicks(2 * period);
    Sequence->Stop();
    ASSERT_EQ(Sent.size(), 3u);
    EXPECT_EQ(Sent[0], std::make_pair(0, 0));
    EXPECT_EQ(Sent[1], std::make_pair(1, period));
    EXPECT_EQ(Sent[2], std::make_pair(0, 2 * period));
  }
}

TEST_F(SequenceOnScriptedDrive, OnceSendsTwiceThenHalts)
{
  ASSERT_TRUE(Cockpit->EnablePowerStage());
  Cockpit->SetOperatingMode(Row(1));
  Cockpit->ActivateOperatingMode();
  Drive().ClearRequests();
  Sequence->Start(500, true);
  RunTicks(100);
  EXPECT_FALSE(Sequence->IsRunning());
  EXPECT_EQ(Sent.size(), 2u);
  EXPECT_EQ(Stops, 1);
  const auto cw = Controlwords();
  EXPECT_EQ(std::count(cw.begin(), cw.end(), 0x10F), 1) << "the end halts";
  Sequence->Stop();
  EXPECT_EQ(Stops, 1) << "a second stop does nothing";
}

// The stop's halt waits for the drive with events let through: a second click on the button and
// the page's timer arrive meanwhile. Neither starts or sends anything, and the sending is over
// when the stop has ended.
TEST_F(SequenceOnScriptedDrive, ClicksAndTicksDuringTheStopsHaltStartNothing)
{
  ASSERT_NO_FATAL_FAILURE(MovingDrive());
  Click();
  ASSERT_EQ(Sent.size(), 1u);
  int waits = 0;
  Sys.OnDelay = [&](unsigned) {
    ++waits;
    Click();
    Sequence->Tick();
  };
  Drive().ClearRequests();
  Click();
  Sys.OnDelay = nullptr;
  EXPECT_GT(waits, 0) << "the halt waited for the drive";
  EXPECT_FALSE(Sequence->IsRunning());
  EXPECT_EQ(Stops, 1);
  EXPECT_EQ(Sent.size(), 1u) << "nothing was sent during the halt";
  for (const SWrite& w : Drive().Writes())
    EXPECT_FALSE(std::get<0>(w) == 0x607A && std::llabs(std::get<2>(w)) == 2000000) << "a set-point during the halt";
  EXPECT_EQ(Drive().Motion().Velocity, 0);

  // Afterwards the button starts the sending again.
  Click();
  EXPECT_TRUE(Sequence->IsRunning());
  Sequence->Stop();
}

// A refused first set-point stops the moving drive (halt, power stage off), waiting for it:
// the ticks of that wait send no second set-point.
TEST_F(SequenceOnScriptedDrive, ARefusedSendEndsTheSendingWithoutAnotherSend)
{
  ASSERT_NO_FATAL_FAILURE(MovingDrive());
  Drive().OnWrite(0x607A, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  int waits = 0;
  Sys.OnDelay = [&](unsigned) {
    ++waits;
    for (int i = 0; i < 10; ++i)
      Sequence->Tick();
  };
  Click(250);
  Sys.OnDelay = nullptr;
  EXPECT_GT(waits, 0);
  EXPECT_EQ(Sent.size(), 1u);
  EXPECT_FALSE(Sequence->IsRunning());
  EXPECT_EQ(Stops, 1);
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
  Drive().RemoveHooks(0x607A, 0);
}

// Activating a mode on a drive whose power stage is on can start the motor on an old set-point
// (here a velocity left in 0x60FF): from then on the cockpit stops the drive on its way out.
TEST_F(CockpitOnScriptedDrive, ActivatingAModeCountsAsMovingTheDrive)
{
  ASSERT_TRUE(Controller->EnablePowerStage());  // switched on elsewhere
  ASSERT_TRUE(Controller->SetTargetVelocity(800));
  Cockpit->SetOperatingMode(Row(2));
  Cockpit->ActivateOperatingMode();
  ASSERT_TRUE(Cockpit->IsOperatingModeActive());
  Drive().Tick(100);
  ASSERT_EQ(Drive().Motion().Velocity, 800) << "the motor turns on the old set-point";
  EXPECT_TRUE(Cockpit->IsEngaged());
  Drive().ClearRequests();
  Cockpit->StopDrive();
  ExpectHaltedAndOff();
}

// What a user does with the cockpit, every request of it refused or never answered, and a
// second click and a timer tick inside every wait, in profile position, profile velocity and
// homing: the power stage on, the mode activated, a set-point by hand (a homing method), the
// automatic sending once (not for homing), the window closed. Afterwards the motor stands with
// its power stage off, a refused activation or set-point was reported as such, and a failed
// set-point stopped the drive at once.
TEST_F(SequenceOnScriptedDrive, FailureSweepLeavesTheDriveStanding)
{
  struct SSession
  {
    const char* Name;
    int Mode;
    int32_t ByHand;
    int32_t Sent;  // the sending's set-points +/-; 0: no sending
  };
  const SSession sessions[] = {
    {"profile position", 1, 100000, 3000},
    {"profile velocity", 2, 2000, 3000},
    {"homing", 4, 35, 0},
  };
  for (const SSession& session : sessions) {
    SCOPED_TRACE(session.Name);
    bool failedSendLeftItOn = false;
    bool activated = false;
    bool activationWritten = false;
    CFailureSweep sweep(Drive(), &Sys.OnDelay);
    sweep.Reset = [&] {
      Sequence.reset();
      Cockpit.reset();
      Controller->DisablePowerStage();
      ASSERT_TRUE(Controller->ActivateOperatingMode(3));
      CScriptedVX5::SMotion m = Drive().Motion();
      m.Acceleration = 5000;
      m.HomingAttained = false;
      Drive().SetMotion(m);
      failedSendLeftItOn = false;
    };
    sweep.Run = [&](const SSweepCase&) {
      Cockpit = std::make_unique<CCockpit>(Controller.get());
      Sequence = std::make_unique<CCockpitSequence>(
        Controller.get(),
        [&](int box) {
          if (!Cockpit->SetTargetValue(box == 0 ? session.Sent : -session.Sent, true, true)) {
            failedSendLeftItOn = failedSendLeftItOn || Controller->IsPowerStageEnabled();
            Sequence->Stop();
          }
        },
        [] {});
      Cockpit->EnablePowerStage();
      Cockpit->SetOperatingMode(Row(session.Mode));
      Drive().ClearRequests();
      Cockpit->ActivateOperatingMode();
      activated = Cockpit->IsOperatingModeActive();
      activationWritten = Drive().Motion().Mode == Controller->ToDeviceMode(session.Mode);
      if (!Cockpit->SetTargetValue(session.ByHand, true, true))
        failedSendLeftItOn = failedSendLeftItOn || Controller->IsPowerStageEnabled();
      Drive().Tick(200);
      if (session.Sent != 0) {
        Sequence->Start(250, true);
        for (int i = 0; i < 40 && Sequence->IsRunning(); ++i) {
          Drive().Tick(100);
          Sequence->Tick();
        }
        Sequence->Stop();
      }
      Cockpit->StopDrive();  // the window closed
      Cockpit.reset();       // and destroyed with its drive page
    };
    sweep.Wait = [&](const SSweepCase&) {
      if (Sequence && session.Sent != 0) {
        if (Sequence->IsRunning())
          Sequence->Stop();
        else
          Sequence->Start(250, true);
        Sequence->Tick();
      }
    };
    sweep.Check = [&](const SSweepCase& c) {
      EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
      EXPECT_EQ(Drive().Motion().Velocity, 0);
      EXPECT_FALSE(failedSendLeftItOn) << "a refused set-point stops the drive at once";
      if (activated) {
        EXPECT_TRUE(activationWritten) << "the mode was reported active without reaching the drive";
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_TRUE(activated);
      }
    };
    sweep.SweepRequests();
    sweep.SweepWaits();
  }
}

}  // namespace
}  // namespace ctrltest
