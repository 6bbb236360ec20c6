// The step-response test against the VX5 controller on the scripted drive: the states from the
// start value to the stored recording, a gain change that changes the response, and every way
// out (stop, drive lost, refused command, time limits) leaving the drive halted and the gains
// as they were.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "CEvalStepResponse.h"
#include "CStepSequence.h"
#include "DefaultGains.h"
#include "FailureSweep.h"
#include "HangGuard.h"
#include "ITraceData.h"
#include "RecordingSetup.h"
#include "STuningParams.h"
#include "TuningDriveFixture.h"

namespace ctrltest {
namespace {

constexpr int kVelocityMode = 3;  // drive modes of 0x6060
constexpr int kPositionMode = 1;
constexpr int kHomingMode = 6;
const SObjRef kModes{0x6060, 0, eObjDataTypeInteger8, -128, 127};

// The window's part: a recording of the mode's actual and demand value, kept as samples.
class CHost final : public ISequenceHost
{
public:
  explicit CHost(IVX& vx) : VX(vx) {}
  bool SetupRecording(uint32_t mode, int32_t divider)
  {
    const std::vector<SObjRef>& list = mode == 0 ? PositionSources() : VelocitySources();
    Channels = BuildChannels(3, divider, {{list[0].Index, list[0].SubIndex, 4, ""}, {list[1].Index, list[1].SubIndex, 4, ""}});
    Mode = mode;
    return true;
  }
  bool StartRecording() override
  {
    ++Starts;
    if (RefuseRecording)
      return false;
    STraceRequest r = Channels.Request;
    r.Command = 1;
    const STraceTrigger t = BuildStepTrigger(Mode, Seq->StepStart(), Seq->StepEnd(), Seq->IsSingleRun(), 0);
    Samples.clear();
    return VX.GetTraceData()->Configure(r, t);
  }
  bool IsRecorderRunning() override { return false; }
  int PollRecorder(int kind) override { return VX.GetTraceData()->Poll(kind); }
  int ReadRecording() override { return VX.GetTraceData()->Poll(2); }
  void StopRecording() override
  {
    STraceRequest r = Channels.Request;
    r.Command = 0;
    VX.GetTraceData()->Configure(r, {});
  }
  void TraceData(const int32_t* values, int32_t) override
  {
    const std::lock_guard<std::mutex> lock(Lock);
    Samples.push_back({values[0], values[1]});
  }
  int ExpectedDuration(uint32_t, int64_t, int64_t) override { return Expected; }
  bool GoToStart() override { return GoBack; }
  void ScaleAxes() override { ++Cycles; }
  void SetProfileVelocityBound(bool bound) override { Bound.push_back(bound); }
  int64_t ProfileVelocityBox() override { return 1000; }
  void SequenceStopping() override { ++Stopping; }
  void SequenceStopped(int messageId) override { Stops.push_back(messageId); }
  void ModeNotPutBack() override { ++ModeTold; }
  void ReturnFinished(bool profileRestored) override { ProfileRestored = ProfileRestored && profileRestored; }

  // The last recording as a stored response, evaluated.
  bool Evaluate(SStepResponse& r, const STuningParams& params)
  {
    r.Chart = std::make_shared<CResponseChart>();
    r.Mode = Mode;
    r.StartValue = Seq->StepStart();
    r.TargetValue = Seq->StepEnd();
    r.Params = params;
    const std::lock_guard<std::mutex> lock(Lock);
    for (size_t i = 0; i < Samples.size(); ++i) {
      const double t = double(i) * Seq->SampleDivider() * 0.1;
      r.Chart->Actual.Add(t, Samples[i][0]);
      r.Chart->Demand.Add(t, Samples[i][1]);
    }
    return CEvalStepResponse().Evaluate(r);
  }

  IVX& VX;
  CStepSequence* Seq = nullptr;
  SRecordChannels Channels;
  uint32_t Mode = 1;
  bool RefuseRecording = false;
  bool GoBack = false;
  int Expected = 100;
  int Starts = 0;
  int Cycles = 0;
  std::vector<bool> Bound;
  std::vector<int> Stops;
  int Stopping = 0;
  int ModeTold = 0;  // told that the mode before the step did not come back
  bool ProfileRestored = true;  // false once a return said it could not put the profile back
  std::mutex Lock;
  std::vector<std::array<int32_t, 2>> Samples;
};

class StepSequence : public TuningOnScriptedDrive
{
protected:
  void SetUp() override
  {
    TuningOnScriptedDrive::SetUp();
    if (HasFatalFailure())
      return;
    Host = std::make_unique<CHost>(*Controller);
    Seq = std::make_unique<CStepSequence>(*Controller, Sys, *Host);
    Host->Seq = Seq.get();
  }
  void TearDown() override
  {
    Seq.reset();
    Host.reset();
    TuningOnScriptedDrive::TearDown();
  }
  int Start(uint32_t mode, double target, bool single = true)
  {
    ActivateMode(mode);
    return StartInMode(mode, target, single);
  }
  // The start action, in the mode the user chose before.
  int StartInMode(uint32_t mode, double target, bool single = true)
  {
    SSequenceStart s;
    s.Mode = mode;
    s.TargetValue = target;
    s.PosWindow = 20;
    s.PosWindowTime = 10;
    s.VelWindow = 20;
    s.VelWindowTime = 10;
    s.Single = single;
    Seq->SetSampleDivider(SampleDivider(mode == 0 ? 500 : 150));
    return Seq->Start(s, [&] { return Host->SetupRecording(mode, Seq->SampleDivider()); });
  }
  void ActivateMode(uint32_t mode) { ASSERT_TRUE(Controller->ActivateOperatingMode(mode == 0 ? 1 : 2)); }
  // The drive in a mode of the user's that no step uses.
  void SetHomingMode() { Controller->GetObjDictn()->SetObjectByRef(kModes, kHomingMode); }
  void NewSequence()
  {
    Seq.reset();
    Host = std::make_unique<CHost>(*Controller);
    Seq = std::make_unique<CStepSequence>(*Controller, Sys, *Host);
    Host->Seq = Seq.get();
  }
  void FinishReturn()
  {
    for (int i = 0; i < 200 && Seq->IsReturning(); ++i) {
      Advance();
      Seq->Tick();
    }
  }
  bool PoweredOn() { return Drive().StateMachine().State() == CCiA402Responder::OperationEnabled; }
  // One tick; false while the read-out still runs on its own thread in real time: such ticks
  // give it a moment and do not count against a bound of ticks, however long it takes.
  bool CountedTick()
  {
    Advance();
    Seq->Tick();
    if (Seq->State() != 8)
      return true;
    ks::test::Pause();
    return false;
  }
  // Ticks until the test ends (at most maxTicks).
  int RunToEnd(int maxTicks = 400)
  {
    int ticks = 0;
    while (Seq->IsRunning() && ticks < maxTicks)
      ticks += CountedTick() ? 1 : 0;
    return ticks;
  }
  // The drive stands: velocity mode with target 0, or position held.
  void ExpectHalted(uint32_t mode)
  {
    const CScriptedVX5::SMotion m = Drive().Motion();
    if (mode == 1) {
      EXPECT_EQ(m.Mode, kVelocityMode);
      EXPECT_EQ(m.TargetVelocity, 0);
    } else {
      EXPECT_EQ(m.Mode, kPositionMode);
    }
    Drive().Tick(500);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
  }

  std::unique_ptr<CHost> Host;
  std::unique_ptr<CStepSequence> Seq;
};

TEST_F(StepSequence, VelocityStepIsRecordedAndAHigherGainDampsIt)
{
  STuningParams params;
  ReadParams(*Controller, params);
  ASSERT_EQ(params.KpVel, uint32_t(CScriptedVX5Tuning::kBaseKpVel));

  ASSERT_EQ(Start(1, 1000), 0);
  EXPECT_TRUE(Controller->IsPowerStageEnabled());
  EXPECT_EQ(KeptValue(0x606D, 0), 20) << "the corridor is written at the start";
  // Standing still is the start value: the step follows in the same tick.
  Advance();
  Seq->Tick();  // state 0: start value, recorder armed
  EXPECT_EQ(Tuning->State(), 1);
  Advance();
  Seq->Tick();  // state 1 -> 2: the step
  EXPECT_EQ(Drive().Motion().TargetVelocity, 1000);
  EXPECT_EQ(Seq->State(), 3u);
  RunToEnd();
  ASSERT_EQ(Host->Stops, (std::vector<int>{0}));
  EXPECT_EQ(Tuning->Recordings(), 1);
  ASSERT_EQ(Host->Samples.size(), 500u);
  ExpectHalted(1);

  SStepResponse slow;
  ASSERT_TRUE(Host->Evaluate(slow, params));
  EXPECT_GT(slow.RiseTime, 0);
  EXPECT_GT(slow.Overshoot, 200) << "the base gain rings";

  // Twice the gain: the drive's loop is damped better.
  params.KpVel *= 2;
  WriteParams(*Controller, params);
  Host->Stops.clear();
  ASSERT_EQ(Start(1, 1000), 0);
  RunToEnd();
  ASSERT_EQ(Host->Stops, (std::vector<int>{0}));
  SStepResponse fast;
  ASSERT_TRUE(Host->Evaluate(fast, params));
  EXPECT_LT(fast.Overshoot, slow.Overshoot);
  EXPECT_LT(fast.RiseTime, slow.RiseTime);
  EXPECT_EQ(KeptValue(0x2344, 1), 2 * CScriptedVX5Tuning::kBaseKpVel) << "the test writes no gains";
}

TEST_F(StepSequence, PositionStepWaitsFourTicksAndReturnsToTheStartWithoutBlocking)
{
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Position = 5000;
  Drive().SetMotion(m);
  Host->GoBack = true;
  ASSERT_EQ(Start(0, -2000), 0);
  EXPECT_EQ(Seq->StepStart(), 5000);
  EXPECT_EQ(Seq->StepEnd(), 3000);
  Advance();
  Seq->Tick();  // state 0
  Advance();
  Seq->Tick();  // state 1: start position found, 200 ms wait
  ASSERT_EQ(Seq->State(), 5u);
  for (int i = 0; i < 4; ++i) {
    Advance();
    Seq->Tick();
  }
  EXPECT_EQ(Seq->State(), 2u) << "the wait counts down over four ticks";
  Advance();
  Seq->Tick();
  EXPECT_EQ(Drive().Motion().TargetPosition, 3000);
  RunToEnd();
  ASSERT_EQ(Host->Stops, (std::vector<int>{0}));
  SStepResponse r;
  ASSERT_TRUE(Host->Evaluate(r, STuningParams{.PosWindow = 20}));
  EXPECT_EQ(r.TargetValue, -2000) << "made relative to the start";
  // The return runs on later ticks.
  ASSERT_TRUE(Seq->IsReturning());
  for (int i = 0; i < 200 && Seq->IsReturning(); ++i) {
    Advance();
    Seq->Tick();
  }
  EXPECT_FALSE(Seq->IsReturning());
  EXPECT_NEAR(Drive().Motion().Position, 5000, 100);
}

TEST_F(StepSequence, ContinuousRunRepeatsUntilStopped)
{
  ASSERT_EQ(Start(1, 800, false), 0);
  for (int i = 0; i < 200 && Tuning->Recordings() < 3;)
    i += CountedTick() ? 1 : 0;
  EXPECT_GE(Tuning->Recordings(), 2);
  EXPECT_GE(Host->Cycles, 2);
  EXPECT_TRUE(Seq->IsRunning());
  Seq->Stop(0);
  EXPECT_FALSE(Seq->IsRunning());
  EXPECT_EQ(Host->Stops, (std::vector<int>{0}));
  ExpectHalted(1);
}

TEST_F(StepSequence, EveryWayOutHaltsTheDriveAndKeepsTheGains)
{
  enum eWay { Closed, Lost, RefusedStep, NoStart, NoRecording };
  const struct {
    eWay Way;
    uint32_t Mode;
    int Message;
  } cases[] = {
    {Closed, 1, 0}, {Closed, 0, 0}, {Lost, 1, 1540}, {RefusedStep, 1, 5505}, {RefusedStep, 0, 5505},
    {NoStart, 0, 5504}, {NoRecording, 1, 5510},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.Way << " mode " << c.Mode);
    Host->Stops.clear();
    Host->RefuseRecording = c.Way == NoRecording;
    ASSERT_EQ(Start(c.Mode, 1000), 0);
    Advance();
    Seq->Tick();
    if (c.Way == NoStart) {
      // The drive is held off its start position: the limit is the expected time + 2 s.
      CScriptedVX5::SMotion m = Drive().Motion();
      m.Position += 100000;
      Drive().SetMotion(m);
      Drive().OnWrite(0x607A, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    }
    if (c.Way == RefusedStep) {
      Drive().OnWrite(c.Mode == 1 ? 0x60FF : 0x607A, 0,
                      [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortGeneral); });
    }
    if (c.Way == Closed) {
      Advance();
      Seq->Tick();
      Seq->Stop(0);
    }
    if (c.Way == Lost) {
      Advance();
      Seq->Tick();
      Seq->DriveLost();
    }
    RunToEnd();
    EXPECT_FALSE(Seq->IsRunning());
    EXPECT_EQ(Host->Stops, (std::vector<int>{c.Message}));
    EXPECT_EQ(KeptValue(0x2344, 1), CScriptedVX5Tuning::kBaseKpVel);
    EXPECT_EQ(KeptValue(0x2348, 1), CScriptedVX5Tuning::kBaseKpPos);
    if (c.Way == RefusedStep && c.Mode == 1) {
      // The drive did not take velocity 0 either: it is switched off.
      EXPECT_FALSE(Controller->IsPowerStageEnabled());
    } else {
      ExpectHalted(c.Mode);
    }
    Drive().RemoveHooks(0x607A, 0);
    Drive().RemoveHooks(0x60FF, 0);
    // The scripted drive's own target hooks come back with a fresh drive; here the motion
    // model keeps its last targets, which is all the next case needs.
    CScriptedVX5::SMotion m = Drive().Motion();
    m.Position = 0;
    m.TargetPosition = 0;
    m.TargetVelocity = 0;
    m.Velocity = 0;
    Drive().SetMotion(m);
  }
}

// After the step the motor is brought to a stand before the recording is read: a drive that
// does not take velocity 0 there ends the test at once, halted or switched off, instead of
// turning at the step's end value through the read-out and into the next step.
TEST_F(StepSequence, AStandRefusedAfterTheStepEndsTheTestAtOnce)
{
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single ? "single" : "continuous");
    NewSequence();
    std::atomic<bool> refuse{false};
    Drive().OnWrite(0x60FF, 0, [this, &refuse](const std::vector<uint8_t>& data) {
      const auto value = static_cast<int32_t>(CScriptedVX5::Signed(data));
      if (refuse && value == 0)
        return SSdoReply::Refused(kAbortGeneral);
      CScriptedVX5::SMotion m = Drive().Motion();
      m.TargetVelocity = value;
      Drive().SetMotion(m);
      return SSdoReply::Passed();
    });
    ASSERT_EQ(Start(1, 1000, single), 0);
    bool turnedThroughTheReadOut = false;
    for (int i = 0; i < 400 && Seq->IsRunning(); ++i) {
      Advance();
      if (Seq->State() == 3u)
        refuse = true;
      Seq->Tick();
      if (Seq->IsRunning() && Seq->State() == 8u) {
        turnedThroughTheReadOut |= PoweredOn() && Drive().Motion().TargetVelocity != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    refuse = false;
    EXPECT_FALSE(turnedThroughTheReadOut) << "the motor kept the step's end value through the read-out";
    EXPECT_FALSE(Seq->IsRunning());
    EXPECT_EQ(Host->Stops, (std::vector<int>{eSeqMsgStandRefused}));
    EXPECT_FALSE(PoweredOn()) << "the drive did not take velocity 0 in the halt either";
    Drive().RemoveHooks(0x60FF, 0);
    CScriptedVX5::SMotion m = Drive().Motion();
    m.TargetVelocity = 0;
    m.Velocity = 0;
    Drive().SetMotion(m);
  }
}

// The window goes (its drive removed from the project, or the program closed) while the
// recording is read on the sequence's own thread and that read waits for the drive: its stop
// waits for the read before it halts the drive, and nothing of the sequence is used afterwards.
TEST_F(StepSequence, AStopWaitsForTheReadOutUnderWay)
{
  std::atomic<bool> inside{false}, released{false};
  ASSERT_EQ(Start(1, 1000), 0);
  Drive().OnRead(0x2371, 2, [&] {
    inside = true;
    ks::test::PumpUntil([&] { return released.load(); }, ks::test::Pause);
    return SSdoReply::Refused(kAbortGeneral);
  });
  for (int i = 0; i < 400 && !inside && Seq->IsRunning();)
    i += CountedTick() ? 1 : 0;
  ASSERT_TRUE(inside) << "the read-out never asked for the recording";
  std::atomic<bool> stopped{false};
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(stopped) << "stopped while the read-out was still under way";
    released = true;
  });
  Seq->Stop(0, false);
  stopped = true;
  releaser.join();
  EXPECT_FALSE(Seq->IsRunning());
  EXPECT_EQ(Host->Stops, (std::vector<int>{0}));
  ExpectHalted(1);
  Seq.reset();
  Drive().RemoveHooks(0x2371, 2);
}

TEST_F(StepSequence, NothingReachesTheDriveForAZeroStepOrWhileBusy)
{
  Drive().ClearRequests();
  EXPECT_EQ(Start(1, 0), eSeqMsgTargetZero);
  EXPECT_EQ(Start(0, 0.4), eSeqMsgTargetZero);
  EXPECT_EQ(Start(7, 100), eSeqMsgContMode);
  for (const SWrite& w : Drive().Writes())
    EXPECT_EQ(std::get<0>(w), 0x6060) << "only the operating mode";
  ASSERT_EQ(Start(1, 500), 0);
  EXPECT_EQ(Start(1, 500), eSeqMsgBusy);
  Seq->Stop(0);
}

TEST_F(StepSequence, DefaultGainsOfTheTestMotor)
{
  SDefaultGains gains;
  ASSERT_TRUE(CalcDefaultGains(*Controller, gains));
  EXPECT_EQ(gains.KpVel, 444);
  EXPECT_EQ(gains.KpPos, 29);
  EXPECT_GT(gains.Profile.ProfileAcc, 0u);
}

// A velocity step with the move back to the start, every request of it refused or never
// answered: the test ends once, the motor stands (or its power stage is off), and the profile
// velocity the return borrowed is the drive's again.
// A stop (the window closed, the drive lost) asked while the start waits for the power stage: the
// start ends there, with the drive halted and its power stage as it was, and no test runs.
TEST_F(StepSequence, AStopAskedDuringThePowerOnEndsTheStart)
{
  const struct SCase
  {
    const char* Name;
    bool PoweredBefore;
    bool Lost;  // else a stop
    int Result;
  } cases[] = {
    {"stopped, power stage was off", false, false, eSeqMsgStopped},
    {"stopped, power stage was on", true, false, eSeqMsgStopped},
    {"drive lost, power stage was off", false, true, eSeqMsgDeviceLost},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.PoweredBefore)
      ASSERT_TRUE(Controller->EnablePowerStage());
    else
      Controller->DisablePowerStage();
    Host->Stops.clear();
    bool asked = false;
    Sys.OnDelay = [&](unsigned) {
      if (asked)
        return;
      asked = true;
      if (c.Lost)
        Seq->DriveLost();
      else
        Seq->Stop(0, false);
    };
    EXPECT_EQ(Start(1, 1000), c.Result);
    Sys.OnDelay = nullptr;
    EXPECT_TRUE(asked) << "the start never waited";
    EXPECT_FALSE(Seq->IsRunning());
    EXPECT_TRUE(Host->Stops.empty()) << "no test ended, none ran";
    EXPECT_EQ(Controller->IsPowerStageEnabled(), c.PoweredBefore);
    // Nothing more is sent: the next ticks leave the drive alone.
    Drive().ClearRequests();
    for (int i = 0; i < 5; ++i) {
      Advance();
      Seq->Tick();
    }
    EXPECT_TRUE(Drive().Writes().empty());
    ExpectHalted(1);
  }
}

// A velocity and a position step. The drive starts in a mode of the user's: after every run it is
// back in it, or the user is told. A start that failed leaves the power stage off as it was. Each
// wait gets a second "Anhalten", and in a second sweep the window closed: the test still ends once.
TEST_F(StepSequence, FailureSweepEndsWithTheDriveStandingAndItsProfileBack)
{
  for (const uint32_t mode : {1u, 0u}) {
    SCOPED_TRACE(mode == 1 ? "velocity step" : "position step");
    const SObjRef profileVel{0x6081, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF};
    int start = -1;
    CFailureSweep sweep(Drive(), &Sys.OnDelay);
    sweep.Reset = [&] {
      NewSequence();
      Host->GoBack = true;
      Controller->DisablePowerStage();
      Controller->GetObjDictn()->SetObjectByRef(profileVel, 1000);
      SetHomingMode();
      CScriptedVX5::SMotion m = Drive().Motion();
      m.Velocity = 0;
      m.TargetVelocity = 0;
      m.Position = 0;
      m.TargetPosition = 0;
      Drive().SetMotion(m);
    };
    sweep.Run = [&](const SSweepCase&) {
      start = StartInMode(mode, 500);
      if (start != 0)
        return;
      RunToEnd();
      for (int i = 0; i < 200 && Seq->IsReturning(); ++i) {
        Advance();
        Seq->Tick();
      }
    };
    bool closing = false;
    sweep.Wait = [&](const SSweepCase&) {
      if (closing)
        Seq->Stop(0, false);  // the window closed
      else
        Seq->Stop(0);  // "Anhalten"
    };
    sweep.Check = [&](const SSweepCase& c) {
      EXPECT_FALSE(Seq->IsRunning());
      EXPECT_FALSE(Seq->IsReturning());
      if (start == 0) {
        EXPECT_EQ(Host->Stops.size(), 1u) << "the test ended once";
      } else {
        EXPECT_FALSE(PoweredOn()) << "a start that failed left the power stage on";
      }
      EXPECT_TRUE(Drive().Motion().Mode == kHomingMode || Host->ModeTold > 0)
        << "the step's mode stayed, and nobody was told";
      Drive().Tick(500);
      EXPECT_TRUE(Drive().Motion().Velocity == 0 || !Controller->IsPowerStageEnabled()) << "the motor turns";
      EXPECT_TRUE(Drive().Motion().ProfileVelocity == 1000 || !Host->ProfileRestored)
        << "the return's profile velocity stayed, and nobody was told";
      if (Drive().Motion().ProfileVelocity == 1000) {
        EXPECT_TRUE(Host->ProfileRestored) << "a restored profile velocity reported as lost";
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_EQ(start, 0);
        EXPECT_EQ(Host->Stops, std::vector<int>{0});
      }
    };
    sweep.SweepRequests();
    sweep.SweepWaits();
    closing = true;
    sweep.SweepWaits();
  }
}

// The drive refuses an operating mode, a hold or the move back once, after the stand in
// velocity mode that follows the step: the test (or its move back) ends at once with the reason,
// instead of commanding a drive in the wrong mode and counting what follows as done. The drive
// stands, its power stage stays on as the user had it, the mode found at the start and the
// profile velocity the return borrowed come back.
TEST_F(StepSequence, ARefusedModeAfterTheStepEndsTheTestWithItsReason)
{
  enum eArm { InRecordingWait, InReadOut, InReturn };
  const struct SCase
  {
    const char* Name;
    uint32_t Mode;
    bool Single;
    eArm Arm;          // from when the writes of Refused are counted
    uint16_t Refused;  // object whose write is refused once
    int Skip;          // writes of it let through first
    int Message;
  } cases[] = {
    {"position mode after a position step", 0, true, InRecordingWait, 0x6060, 1, eSeqMsgHoldRefused},
    {"hold after a position step", 0, true, InRecordingWait, 0x607A, 0, eSeqMsgHoldRefused},
    {"position mode of the move back after the test", 1, true, InReadOut, 0x6060, 1, eSeqMsgReturnModeRefused},
    {"position mode of the move back between steps", 1, false, InReadOut, 0x6060, 0, eSeqMsgReturnModeRefused},
    {"target of the move back", 1, true, InReadOut, 0x607A, 0, eSeqMsgReturnRefused},
    {"profile velocity of the move back", 1, false, InReadOut, 0x6081, 0, eSeqMsgReturnRefused},
    {"velocity mode after the move back", 1, false, InReturn, 0x6060, 0, eSeqMsgVelocityModeRefused},
  };
  const SObjRef profileVel{0x6081, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NewSequence();
    Host->GoBack = true;
    Controller->DisablePowerStage();
    CScriptedVX5::SMotion m = Drive().Motion();
    m.Position = 0;
    m.Velocity = 0;
    m.TargetPosition = 0;
    m.TargetVelocity = 0;
    Drive().SetMotion(m);
    ASSERT_TRUE(Controller->EnablePowerStage());
    Controller->GetObjDictn()->SetObjectByRef(profileVel, 1000);
    SetHomingMode();
    std::atomic<bool> armed{false};
    std::atomic<int> seen{0}, refusals{0};
    Drive().SetFaultHook([&](bool write, uint16_t index, uint8_t) {
      if (!write || index != c.Refused || !armed || refusals > 0 || seen++ < c.Skip)
        return CScriptedVX5::eFault::None;
      ++refusals;
      return CScriptedVX5::eFault::Refuse;
    });
    ASSERT_EQ(StartInMode(c.Mode, c.Mode == 0 ? 2000 : 1000, c.Single), 0);
    for (int i = 0; i < 600 && (Seq->IsRunning() || Seq->IsReturning()) && refusals == 0;) {
      const uint32_t state = Seq->State();
      armed = armed || (c.Arm == InRecordingWait && state == 3) || (c.Arm == InReadOut && state == 8) ||
              (c.Arm == InReturn && Seq->IsReturning());
      i += CountedTick() ? 1 : 0;
    }
    Drive().SetFaultHook(nullptr);
    ASSERT_EQ(refusals, 1) << "the refused write never came";
    EXPECT_FALSE(Seq->IsRunning()) << "the test went on";
    EXPECT_FALSE(Seq->IsReturning()) << "the move back waits for a drive that does not move";
    EXPECT_EQ(Host->Stops, (std::vector<int>{c.Message}));
    EXPECT_EQ(Drive().Motion().Mode, kHomingMode) << "the mode found at the start is back";
    EXPECT_EQ(Host->ModeTold, 0);
    EXPECT_TRUE(PoweredOn()) << "the power stage as the user had it";
    EXPECT_EQ(Drive().Motion().ProfileVelocity, 1000);
    EXPECT_TRUE(Host->ProfileRestored);
    Drive().Tick(500);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    if (Seq->IsRunning())
      Seq->Stop(0, false);
    FinishReturn();
  }
}

// Choosing the controller mode is the window's; the drive's operating mode is the step's. A step
// started with the drive in another mode (homing here, with a velocity set-point of 500 left in
// it) sets its own and puts the one found back however it ends, with its move back when there
// is one; before that nothing moves.
TEST_F(StepSequence, TheStepSetsItsOperatingModeAndPutsTheOneFoundBack)
{
  enum eEnd { Completed, Stopped, RefusedStep, StopInPowerOn, PowerRefused, PowerUnconfirmed, ModeRefused };
  const struct SCase
  {
    const char* Name;
    uint32_t Mode;
    bool GoBack;
    bool PoweredBefore;
    eEnd End;
    int Result;  // of the start
  } cases[] = {
    {"velocity step completed", 1, false, true, Completed, 0},
    {"velocity step with its move back", 1, true, true, Completed, 0},
    {"position step with its move back", 0, true, false, Completed, 0},
    {"velocity step stopped", 1, true, true, Stopped, 0},
    {"position step refused", 0, false, true, RefusedStep, 0},
    {"stopped in the power-on", 1, false, false, StopInPowerOn, eSeqMsgStopped},
    {"power stage refused", 1, false, false, PowerRefused, eSeqMsgPowerStage},
    {"power stage on, never confirmed", 1, false, false, PowerUnconfirmed, eSeqMsgPowerStage},
    {"mode refused", 1, false, true, ModeRefused, eSeqMsgModeNotSet},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NewSequence();
    Host->GoBack = c.GoBack;
    Controller->DisablePowerStage();
    CScriptedVX5::SMotion m = Drive().Motion();
    m.Position = 0;
    m.Velocity = 0;
    m.TargetPosition = 0;
    Drive().SetMotion(m);
    if (c.PoweredBefore) {
      ASSERT_TRUE(Controller->EnablePowerStage());
    }
    SetHomingMode();
    ASSERT_TRUE(Controller->SetTargetVelocity(500));
    Drive().Tick(500);
    ASSERT_EQ(Drive().Motion().Velocity, 0);
    if (c.End == PowerRefused || c.End == ModeRefused) {
      const uint16_t refused = c.End == PowerRefused ? 0x6040 : 0x6060;
      Drive().SetFaultHook([refused](bool write, uint16_t index, uint8_t) {
        return write && index == refused ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
      });
    }
    if (c.End == PowerUnconfirmed) {
      // The drive goes on, and its statusword is not read any more from then on.
      Drive().SetFaultHook([this](bool write, uint16_t index, uint8_t) {
        return !write && index == 0x6041 && PoweredOn() ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
      });
    }
    bool asked = false;
    if (c.End == StopInPowerOn)
      Sys.OnDelay = [&](unsigned) {
        if (!asked) {
          asked = true;
          Seq->Stop(0, false);
        }
      };
    EXPECT_EQ(StartInMode(c.Mode, 1000), c.Result);
    Sys.OnDelay = nullptr;
    Drive().SetFaultHook(nullptr);
    if (c.Result == 0) {
      EXPECT_EQ(Drive().Motion().Mode, c.Mode == 0 ? kPositionMode : kVelocityMode) << "the step's mode at its start";
      EXPECT_EQ(Drive().Motion().TargetVelocity, c.Mode == 1 ? 0 : 500) << "no set-point of before moves it";
      Advance();
      Seq->Tick();
      if (c.End == RefusedStep)
        Drive().OnWrite(0x607A, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortGeneral); });
      if (c.End == Stopped) {
        Advance();
        Seq->Tick();
        Seq->Stop(0);
      }
      RunToEnd();
      Drive().RemoveHooks(0x607A, 0);
      FinishReturn();
      EXPECT_EQ(Host->Stops.size(), 1u);
    }
    EXPECT_FALSE(Seq->IsRunning());
    EXPECT_FALSE(Seq->IsReturning());
    EXPECT_EQ(Drive().Motion().Mode, kHomingMode) << "the mode found at the start is back";
    EXPECT_EQ(Host->ModeTold, 0);
    if (c.Result != 0) {
      EXPECT_EQ(PoweredOn(), c.PoweredBefore) << "the power stage as it was";
    }
    Drive().Tick(500);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
  }
}

// "Anhalten" clicked again, the window closed or the drive lost while the stop halts the drive:
// still one stop, one stored response and at most one move back, none when the window goes or
// the drive is gone.
TEST_F(StepSequence, AStopAskedAgainWhileItHaltsIsTheSameStop)
{
  enum eAgain { Click, Close, Lost };
  const struct SCase
  {
    const char* Name;
    eAgain Again;
    bool MovesBack;
  } cases[] = {{"clicked again", Click, true}, {"window closed", Close, false}, {"drive lost", Lost, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NewSequence();
    Host->GoBack = true;
    ASSERT_EQ(Start(1, 1000), 0);
    for (int i = 0; i < 3; ++i) {
      Advance();
      Seq->Tick();
    }
    ASSERT_TRUE(Seq->IsRunning());
    int waits = 0;
    bool stoppingInside = false;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ != 0)
        return;
      stoppingInside = Seq->IsStopping();
      switch (c.Again) {
        case Click: Seq->Stop(0); break;
        case Close: Seq->Stop(0, false); break;
        case Lost: Seq->DriveLost(); break;
      }
    };
    Seq->Stop(0);
    Sys.OnDelay = nullptr;
    EXPECT_GT(waits, 0) << "the stop never waited";
    EXPECT_TRUE(stoppingInside);
    EXPECT_EQ(Host->Stops, (std::vector<int>{0})) << "one stop, one stored response";
    EXPECT_EQ(Host->Stopping, 1);
    EXPECT_EQ(Seq->IsReturning(), c.MovesBack);
    EXPECT_EQ(Host->Bound, (c.MovesBack ? std::vector<bool>{false} : std::vector<bool>{})) << "moves back begun";
    FinishReturn();
    EXPECT_FALSE(Seq->IsReturning());
    ExpectHalted(1);
  }
}

class OperatingModeSwitch : public TuningOnScriptedDrive
{
protected:
  void SetHomingMode() { Controller->GetObjDictn()->SetObjectByRef(kModes, kHomingMode); }
};

// The step's mode on the drive and the one found put back, with each of its requests refused: a
// switch that failed leaves the drive in its own mode, a put-back that failed stays pending and
// goes through once the drive takes it; a velocity step's set-point is 0 before its mode.
TEST_F(OperatingModeSwitch, TheModeFoundComesBackOrStaysPending)
{
  const struct SCase
  {
    const char* Name;
    uint32_t ControllerMode;
    uint16_t Refused;  // written object refused during Switch (0: none)
    bool Switched;
    int8_t ModeAfterSwitch;
  } cases[] = {
    {"position", 0, 0, true, kPositionMode},
    {"velocity", 1, 0, true, kVelocityMode},
    {"velocity, set-point refused", 1, 0x60FF, false, kHomingMode},
    {"velocity, mode refused", 1, 0x6060, false, kHomingMode},
    {"no mode", 2, 0, false, kHomingMode},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    COperatingModeSwitch mode(*Controller);
    SetHomingMode();
    ASSERT_TRUE(Controller->SetTargetVelocity(500));
    Drive().SetFaultHook([&c](bool write, uint16_t index, uint8_t) {
      return write && index == c.Refused ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
    });
    EXPECT_EQ(mode.Switch(c.ControllerMode), c.Switched);
    Drive().SetFaultHook(nullptr);
    EXPECT_EQ(Drive().Motion().Mode, c.ModeAfterSwitch);
    EXPECT_EQ(Drive().Motion().TargetVelocity, c.ControllerMode == 1 && c.Refused != 0x60FF ? 0 : 500);
    EXPECT_EQ(mode.IsPending(), c.Switched);
    if (!c.Switched)
      continue;
    Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
      return write && index == 0x6060 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
    });
    EXPECT_FALSE(mode.PutBack());
    Drive().SetFaultHook(nullptr);
    EXPECT_TRUE(mode.IsPending());
    EXPECT_TRUE(mode.PutBack());
    EXPECT_FALSE(mode.IsPending());
    EXPECT_EQ(Drive().Motion().Mode, kHomingMode);
  }
}

}  // namespace
}  // namespace ctrltest
