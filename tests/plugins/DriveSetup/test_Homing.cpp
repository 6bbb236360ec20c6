// A homing run on the VX5 controller against the scripted drive through the real protocol
// stack: what the run writes, that it puts the operating mode back on every path and that the
// power stage is off at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "CHoming.h"
#include "ControllerFixture.h"
#include "FailureSweep.h"
#include "ISys.h"

using namespace ctrltest;

namespace {

constexpr int kMethod = 35;

class HomingRun : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    MakeController();
    SetUpDriveSystem();
    // Profile Position before the run.
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().ClearRequests();
  }
  void TearDown() override
  {
    SetSys(Previous);
    ControllerOnScriptedDrive::TearDown();
  }
  // Writes to the operating mode and the homing method, in order.
  std::vector<SWrite> ModeWrites()
  {
    std::vector<SWrite> out;
    for (const auto& w : Drive().Writes())
      if (std::get<0>(w) == 0x6060 || std::get<0>(w) == 0x6098)
        out.push_back(w);
    return out;
  }
  // The drive never reports "homing attained".
  void NeverAttains()
  {
    Drive().OnRead(0x6041, 0, [this] {
      return SSdoReply::Value(CScriptedVX5::Bytes(Drive().Statusword() & ~0x1000, 2));
    });
  }
  bool PowerOff() { return Drive().StateMachine().State() != CCiA402Responder::OperationEnabled; }

  ISys* Previous = nullptr;
};

TEST_F(HomingRun, SuccessSwitchesToHomingStartsAndPutsTheModeBack)
{
  CHoming homing(Controller.get(), kMethod);
  EXPECT_TRUE(homing.Execute());
  EXPECT_EQ(homing.GetStatusText(), "Der Vorgang wurde erfolgreich beendet.");
  // Homing mode, then the method; StartHoming finds 6 already there; the old mode at the end.
  EXPECT_EQ(ModeWrites(), (std::vector<SWrite>{{0x6060, 0, 6}, {0x6098, 0, kMethod}, {0x6060, 0, 1}}));
  EXPECT_TRUE(Drive().Motion().HomingAttained);
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(Controller->GetOperatingMode(), 1);
  EXPECT_EQ(homing.GetProgress(), 100);

  // The same object runs again and reads the mode anew.
  ASSERT_TRUE(Controller->ActivateOperatingMode(3));
  Drive().ClearRequests();
  EXPECT_TRUE(homing.Execute());
  EXPECT_EQ(std::get<2>(ModeWrites().back()), Controller->ToDeviceMode(3));
}

TEST_F(HomingRun, CancelDuringTheWaitRestoresAndSwitchesOff)
{
  NeverAttains();
  CHoming homing(Controller.get(), kMethod);
  bool powerOffAtCancel = false;
  int waits = 0;
  Sys.OnDelay = [&](unsigned ms) {
    if (ms == 500 && ++waits == 3) {
      homing.Cancel();
      powerOffAtCancel = PowerOff();
    }
  };
  EXPECT_FALSE(homing.Execute());
  EXPECT_EQ(waits, 3) << "the loop ends at its next test";
  EXPECT_TRUE(powerOffAtCancel);
  EXPECT_EQ(homing.GetStatusText(), "Der Vorgang wurde abgebrochen.");
  EXPECT_EQ(ModeWrites(), (std::vector<SWrite>{{0x6060, 0, 6}, {0x6098, 0, kMethod}, {0x6060, 0, 1}}));
  EXPECT_TRUE(PowerOff());
}

// Failures after the drive was prepared: each one still puts the mode back and ends powered off.
TEST_F(HomingRun, FailuresRestoreTheModeOnEveryPath)
{
  struct SCase
  {
    const char* Name;
    std::function<void(CScriptedVX5&)> Arrange;
    std::vector<SWrite> Writes;
  };
  const std::vector<SCase> cases = {
    // The drive goes away while homing: the statusword read fails.
    {"drive lost",
     [](CScriptedVX5& d) {
       auto started = std::make_shared<bool>(false);
       d.OnWrite(0x6098, 0, [started](const std::vector<uint8_t>&) {
         *started = true;
         return SSdoReply::Passed();
       });
       d.OnRead(0x6041, 0, [&d, started] {
         if (*started)
           return SSdoReply::Refused(kAbortGeneral);
         return SSdoReply::Value(CScriptedVX5::Bytes(d.Statusword() & ~0x1000, 2));
       });
     },
     {{0x6060, 0, 6}, {0x6098, 0, kMethod}, {0x6060, 0, 1}}},
    // The drive refuses the homing mode: preparation fails half way, the old mode is written back.
    {"homing mode refused",
     [](CScriptedVX5& d) {
       d.OnWrite(0x6060, 0, [](const std::vector<uint8_t>& data) {
         return CScriptedVX5::Signed(data) == 6 ? SSdoReply::Refused(kAbortValueRange) : SSdoReply::Passed();
       });
     },
     {{0x6060, 0, 6}, {0x6060, 0, 1}}},
    // The method is refused: the start fails.
    {"method refused",
     [](CScriptedVX5& d) {
       d.OnWrite(0x6098, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
     },
     {{0x6060, 0, 6}, {0x6098, 0, kMethod}, {0x6060, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().RemoveHooks(0x6041, 0);
    Drive().RemoveHooks(0x6060, 0);
    Drive().RemoveHooks(0x6098, 0);
    c.Arrange(Drive());
    Drive().ClearRequests();
    CHoming homing(Controller.get(), kMethod);
    EXPECT_FALSE(homing.Execute());
    EXPECT_EQ(ModeWrites(), c.Writes);
    EXPECT_TRUE(PowerOff());
  }
}

TEST_F(HomingRun, DriveInFaultChangesNothing)
{
  Drive().OnRead(0x6041, 0, [this] { return SSdoReply::Value(CScriptedVX5::Bytes(Drive().Statusword() | 0x0008, 2)); });
  CHoming homing(Controller.get(), kMethod);
  EXPECT_FALSE(homing.Execute());
  EXPECT_EQ(homing.GetStatusText(), "Der Antrieb befindet sich im Fehlerzustand.");
  EXPECT_TRUE(ModeWrites().empty());
  EXPECT_TRUE(PowerOff());
}

// The drive reports how its search ended: a homing error (bit 13), or no end at all. Both fail
// the run with their text, switch the power stage off and put the mode back.
TEST_F(HomingRun, AHomingErrorOrNoEndFailsTheRun)
{
  struct SCase
  {
    const char* Name;
    uint16_t Statusword;  // or'ed into the drive's, homing attained cleared
    const char* Text;
    int MinWaits;
  };
  const SCase cases[] = {
    {"homing error", 0x2000, "Der Antrieb meldet einen Homing-Fehler: die Referenz wurde nicht gefunden.", 0},
    {"no end", 0, "Das Homing wurde nicht innerhalb von 180 s abgeschlossen.", CHoming::kTimeLimitMs / 500},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    const uint16_t extra = c.Statusword;
    Drive().OnRead(0x6041, 0, [this, extra] {
      return SSdoReply::Value(CScriptedVX5::Bytes((Drive().Statusword() & ~0x1000) | extra, 2));
    });
    Drive().ClearRequests();
    int waits = 0;
    bool onDuringTheWait = false;
    Sys.OnDelay = [&](unsigned ms) {
      if (ms == 500) {
        ++waits;
        onDuringTheWait = onDuringTheWait || !PowerOff();
      }
    };
    CHoming homing(Controller.get(), kMethod);
    EXPECT_FALSE(homing.Execute());
    Sys.OnDelay = nullptr;
    EXPECT_EQ(homing.GetStatusText(), c.Text);
    EXPECT_GE(waits, c.MinWaits);
    EXPECT_LE(waits, c.MinWaits + 1);
    EXPECT_TRUE(c.MinWaits == 0 || onDuringTheWait);
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(ModeWrites(), (std::vector<SWrite>{{0x6060, 0, 6}, {0x6098, 0, kMethod}, {0x6060, 0, 1}}));
  }
}

// "Homing attained" still set from an earlier search: the run counts it only after the drive
// has cleared it for the new start. A drive that never shows the start fails the run within the
// start limit; one that does is homed as always.
TEST_F(HomingRun, AHomingAttainedLeftFromAnEarlierSearchCountsOnlyAfterTheNewStart)
{
  for (const bool showsTheStart : {false, true}) {
    SCOPED_TRACE(showsTheStart ? "the drive shows the start" : "the start never shows");
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    CScriptedVX5::SMotion m = Drive().Motion();
    m.HomingAttained = true;
    m.Position = 1234;
    Drive().SetMotion(m);
    const uint16_t stale = showsTheStart ? 0 : 0x1000;
    Drive().OnRead(0x6041, 0, [this, stale] {
      return SSdoReply::Value(CScriptedVX5::Bytes(Drive().Statusword() | stale, 2));
    });
    Drive().ClearRequests();
    int waits = 0;
    Sys.OnDelay = [&](unsigned ms) { waits += ms == 500 ? 1 : 0; };
    CHoming homing(Controller.get(), kMethod);
    EXPECT_EQ(homing.Execute(), showsTheStart);
    Sys.OnDelay = nullptr;
    if (showsTheStart) {
      EXPECT_EQ(Drive().Motion().Position, 0) << "homed";
    } else {
      EXPECT_EQ(homing.GetStatusText(), GetSys().LoadText(16304));
      EXPECT_LE(waits, CHoming::kStartLimitMs / 500 + 1) << "the wait for the start is bounded";
    }
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Drive().Motion().Mode, 1);
  }
}

// Every way a run ends hands the object logging back: afterwards the terminal logs again and
// a changed setting marks the drive modified (to be saved).
TEST_F(HomingRun, EveryEndResumesTheObjectLogging)
{
  struct SCase
  {
    const char* Name;
    bool Cancel;
  };
  for (const SCase& c : {SCase{"succeeded", false}, SCase{"cancelled", true}}) {
    SCOPED_TRACE(c.Name);
    if (c.Cancel)
      NeverAttains();
    CHoming homing(Controller.get(), kMethod);
    int waits = 0;
    Sys.OnDelay = [&](unsigned ms) {
      if (c.Cancel && ms == 500 && ++waits == 2)
        homing.Cancel();
    };
    CANopen->LogSwitches.clear();
    EXPECT_EQ(homing.Execute(), !c.Cancel);
    Sys.OnDelay = nullptr;
    ASSERT_FALSE(CANopen->LogSwitches.empty());
    EXPECT_TRUE(CANopen->LogSwitches.back()) << "the terminal logs again";
    Device->Modified = false;
    Controller->GetObjDictn()->SetObjectByRef({0x6081, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF}, 1234);
    EXPECT_TRUE(Device->IsModified()) << "an edit after the run counts as a change";
  }
}

// The run takes its hold when it starts and lets go once it has ended, after the last
// power-stage switch.
TEST_F(HomingRun, TheRunHoldsWhatItUsesUntilItHasEnded)
{
  CHoming homing(Controller.get(), kMethod);
  std::weak_ptr<void> held;
  int takes = 0;
  homing.SetRunHold([&] {
    ++takes;
    auto hold = std::make_shared<int>(0);
    held = hold;
    return std::static_pointer_cast<void>(hold);
  });
  bool heldInTheRun = false;
  Sys.OnDelay = [&](unsigned) { heldInTheRun = heldInTheRun || !held.expired(); };
  EXPECT_TRUE(homing.Execute());
  Sys.OnDelay = nullptr;
  EXPECT_EQ(takes, 1);
  EXPECT_TRUE(heldInTheRun);
  EXPECT_TRUE(held.expired());
}

// Every request of a homing run refused or never answered, and a second start and a cancel
// inside every wait: the power stage ends off, the mode is back or the text says it is not, a
// success is a homing the drive attained, and the device's modified flag and the object logging
// work again.
// Once the drive has homed, it takes no controlword and its statusword cannot be read: nothing
// confirms the power stage off, so the run is no success and says why.
TEST_F(HomingRun, APowerOffTheDriveDoesNotConfirmIsNoSuccess)
{
  using eFault = CScriptedVX5::eFault;
  for (const eFault fault : {eFault::Refuse, eFault::Silent}) {
    SCOPED_TRACE(fault == eFault::Refuse ? "refused" : "never answered");
    ASSERT_TRUE(Controller->DisablePowerStage());
    CScriptedVX5::SMotion m = Drive().Motion();
    m.HomingAttained = false;
    Drive().SetMotion(m);
    // The first controlword after the homing (the power-off) and all after it fail.
    std::atomic<bool> cut{false};
    Drive().SetFaultHook([&](bool write, uint16_t index, uint8_t) {
      if (write && index == 0x6040 && Drive().Motion().HomingAttained)
        cut = true;
      return cut && (write ? index == 0x6040 : index == 0x6041) ? fault : eFault::None;
    });
    CHoming homing(Controller.get(), kMethod);
    EXPECT_FALSE(homing.Execute());
    EXPECT_TRUE(cut);
    EXPECT_EQ(homing.GetStatusText(), GetSys().LoadText(15006));
    Drive().SetFaultHook(nullptr);
  }
}

// Swept once with "homing attained" left from an earlier search: a success is still only a
// search of this run.
TEST_F(HomingRun, FailureSweepLeavesTheDriveAsItWasOrSaysSo)
{
  for (const bool attainedBefore : {false, true}) {
    SCOPED_TRACE(attainedBefore ? "homing attained before" : "never homed");
    CProcedureRuns<CHoming> runs;
    CFailureSweep sweep(Drive(), &Sys.OnDelay);
    runs.Attach(sweep, [this] { return std::make_unique<CHoming>(Controller.get(), kMethod); });
    sweep.Reset = [&] {
      Controller->DisablePowerStage();
      ASSERT_TRUE(Controller->ActivateOperatingMode(1));
      CScriptedVX5::SMotion m = Drive().Motion();
      m.HomingAttained = attainedBefore;
      m.Position = 1234;
      Drive().SetMotion(m);
      CANopen->LogSwitches.clear();
    };
    sweep.Check = [&](const SSweepCase& c) {
      runs.ExpectEnd(c, PowerOff(), Drive().Motion().Mode == 1);
      if (runs.Result) {
        EXPECT_TRUE(Drive().Motion().HomingAttained);
        EXPECT_EQ(Drive().Motion().Position, 0) << "homed in this run";
      }
      EXPECT_FALSE(Device->ModifiedLocked);
      if (!CANopen->LogSwitches.empty()) {
        EXPECT_TRUE(CANopen->LogSwitches.back());
      }
    };
    sweep.SweepRequests();
    sweep.SweepWaits();
  }
}

}  // namespace
