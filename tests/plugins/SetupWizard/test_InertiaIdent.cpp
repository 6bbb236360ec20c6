// The run-up recorder and the identification procedure on the VX5 controller against the
// scripted drive, whose run-up function moves a motor of known inertia and friction: what a run
// writes and in which order, the identified load, and that every way out of a run (failure,
// fault, cancel, a lost drive) leaves the drive halted, powered off and restored.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "CInertiaIdentV2.h"
#include "CRecorder.h"
#include "FailureSweep.h"
#include "IdentFixture.h"

using namespace identtest;

namespace {

class IdentOnDrive : public RunUpDrive
{
protected:
  void SetUp() override
  {
    SetUpDrive(true);
    // The Recorder frame's part: the trace data hands samples to the engine, the engine polls it.
    Engine = std::make_unique<CRecorder>(Sys);
    Controller->GetTraceData()->AddListener(&IdentOnDrive::PushToEngine, Engine.get());
    Engine->SetSampleCallback(&TraceDataPoll, Controller->GetTraceData());
  }
  void TearDown() override
  {
    Ident.reset();
    Controller->GetTraceData()->RemoveListener(&IdentOnDrive::PushToEngine, Engine.get());
    Engine.reset();
    TearDownDrive();
  }
  static void PushToEngine(void* engine, int32_t, const int32_t* values, int32_t counter)
  {
    static_cast<CRecorder*>(engine)->PushSample(0, values, counter);
  }
  CInertiaIdentV2& MakeIdent()
  {
    Ident = std::make_unique<CInertiaIdentV2>(Controller.get(), Engine.get());
    return *Ident;
  }
  // The objects the run changes are back at the drive's values from before.
  void ExpectRestored()
  {
    struct SObj
    {
      uint16_t index;
      uint8_t sub;
      int64_t value;
    };
    const SObj kept[] = {{0x2331, 2, 1},     {0x238F, 1, 0},      {0x2502, 1, 20},     {0x2321, 1, 0x11},
                         {0x2321, 2, 0x22},  {0x233F, 0, 0x40},   {0x2344, 5, 6000},   {0x60E0, 0, 1500},
                         {0x60E1, 0, 1500},  {0x607D, 1, -100000}, {0x607D, 2, 100000}, {0x2325, 5, 3000},
                         {0x233A, 1, 5},     {0x2400, 4, 7},      {0x2310, 3, 1}};
    for (const auto& k : kept)
      EXPECT_EQ(Kept(k.index, k.sub), k.value) << std::hex << k.index << "." << int(k.sub);
    EXPECT_EQ(Controller->GetOperatingMode(), 1) << "the mode from before the run";
  }

  std::unique_ptr<CRecorder> Engine;
  std::unique_ptr<CInertiaIdentV2> Ident;
};

TEST_F(IdentOnDrive, RecorderConfigurationAndWaitLimits)
{
  CStartupRecorder recorder(Controller.get(), Engine.get());
  EXPECT_EQ(recorder.GetSampleCount(), 512);
  EXPECT_EQ(recorder.GetReadLimitMs(1), 2051);
  EXPECT_EQ(recorder.GetReadLimitMs(10), 2512);
  const STraceRequest& ch = recorder.GetChannels();
  EXPECT_EQ(ch.Key[0], 0x607800);
  EXPECT_EQ(ch.Key[1], 0x236005);
  EXPECT_EQ(ch.Key[2], 0x607400);
  EXPECT_EQ(ch.Key[3], 0x606400);
  EXPECT_EQ(ch.Size[0], 2);
  EXPECT_EQ(ch.Size[3], 4);
  EXPECT_EQ(ch.Id, kNode);
  EXPECT_EQ(ch.Command, 0);
  EXPECT_EQ(recorder.GetTrigger().TrigMode, 1);
  EXPECT_EQ(recorder.GetTrigger().SourceKey, 0x607400);

  // Started with a positive demand, then no completion: Read gives up after 2051 ms.
  ASSERT_TRUE(recorder.Start(1, true));
  EXPECT_EQ(recorder.GetTrigger().Edge, 1);
  EXPECT_EQ(Trace->State(), 1) << "armed, waiting for the trigger";
  Sys.Delays.clear();
  SIdentRecording recording;
  EXPECT_FALSE(recorder.Read(recording, 0));
  EXPECT_EQ(Sys.Delays.size(), 21u);
  recorder.Stop();
  EXPECT_EQ(Trace->State(), 1) << "the drive's trace is switched off through the logger path only";
}

TEST_F(IdentOnDrive, RecorderConvertsOneTrialIntoSIUnits)
{
  CStartupRecorder recorder(Controller.get(), Engine.get());
  ASSERT_TRUE(recorder.Start(2, false));
  EXPECT_EQ(recorder.GetTrigger().Edge, 0);
  // A trial of 500 per mille up to 1200 1/min.
  IObjDictn* d = Controller->GetObjDictn();
  d->SetObjectByRef({0x2381, 3, 6, 0, 65535}, 500);
  d->SetObjectByRef({0x2381, 1, 6, 0, 65535}, 1200);
  d->SetObjectByRef({0x2381, 7, 7, 0, 0xFFFFFFFF}, 1000);
  d->SetObjectByRef({0x2381, 8, 7, 0, 0xFFFFFFFF}, 2);
  d->SetObjectByRef({0x2381, 5, 5, 0, 255}, 1);
  while (d->GetObjectByRef({0x2381, 5, 5, 0, 255}) >= 1) {
  }
  // The completion arrives before Read is called (the engine polled by someone else): no wait.
  for (int i = 0; i < 10 && Engine->GetBufferedCount() < 512; ++i)
    Engine->Poll(0);
  ASSERT_EQ(Engine->GetBufferedCount(), 512);
  Sys.Delays.clear();
  SIdentRecording recording;
  const int32_t start = 1000;
  ASSERT_TRUE(recorder.Read(recording, start));
  EXPECT_TRUE(Sys.Delays.empty());
  recorder.Stop();
  ASSERT_EQ(recording.speed.size(), 512u);
  ASSERT_EQ(recording.position.size(), 512u);
  const auto current = RunUp->Recorded(0), speed = RunUp->Recorded(1), demand = RunUp->Recorded(2),
             position = RunUp->Recorded(3);
  const double increments = double(d->GetObjectByRef({0x608F, 1, 7, 0, 0xFFFFFFFF}));
  const double factor = Controller->GetCANopen()->GetFactorGroup()->GetPositionFactor();
  for (size_t i : {size_t(0), size_t(100), size_t(511)}) {
    EXPECT_DOUBLE_EQ(recording.current[i], kRated * current[i] / 1000.0);
    EXPECT_DOUBLE_EQ(recording.speed[i], std::numbers::pi * (2.0 * speed[i]) / 60.0);
    EXPECT_DOUBLE_EQ(recording.demand[i], kRated * demand[i] / 1000.0);
    EXPECT_DOUBLE_EQ(recording.position[i], (double(position[i]) - start) / factor / increments * 2 * std::numbers::pi);
  }
  EXPECT_EQ(recording.demand[0], 2.5);
  EXPECT_EQ(RunUp->TrialLog().at(0).Ts, 2e-4) << "the trace interval is the divider";
}

TEST_F(IdentOnDrive, IdentifiesTheLoadOfTheMotorModelAndPutsTheDriveBack)
{
  CInertiaIdentV2& ident = MakeIdent();
  ASSERT_TRUE(Controller->ActivateOperatingMode(1));
  Drive().ClearRequests();
  double load = 0.0;
  ASSERT_TRUE(ident.Identify(load, 10)) << ident.GetStatusText();
  EXPECT_EQ(ident.GetStatusText(), "Der Vorgang wurde erfolgreich beendet.");
  const double expected = (kLoadJ - kJ0) * 1e7;  // 300 g cm^2
  EXPECT_NEAR(load, expected, 0.03 * kLoadJ * 1e7);
  double again = 0.0;
  EXPECT_TRUE(ident.GetResult(again));
  EXPECT_EQ(again, load);
  const auto& trials = ident.GetMeasurements();
  ASSERT_FALSE(trials.empty());
  EXPECT_EQ(int(trials.size()), RunUp->Trials());
  EXPECT_LE(trials.size(), 10u);
  EXPECT_EQ(trials.back().loadInertia, load);
  EXPECT_NEAR(trials.back().estData.statFr, 0.02, 0.005);
  EXPECT_EQ(trials.back().recording.speed.size(), 512u);
  EXPECT_EQ(ident.GetProgress(), 100);

  // The first trial: d0 1.0 of the rated current, 1000 per mille, up to the speed band's 3000 1/min.
  // 314.159 rad/s in whole 1/min; 2 x 314.159 / 50000 rad/s^2 in 100 us; two cycles fit 51.2 ms.
  const auto rpm = int64_t(std::trunc(314.1592653589793 * 60.0 / (2 * std::numbers::pi)));
  const SRunUpTrial first = RunUp->TrialLog().at(0);
  EXPECT_EQ(first.demand, kRated);
  EXPECT_NEAR(first.nLimit, double(rpm) * 2 * std::numbers::pi / 60.0, 1e-9);

  // The start sequence of one trial, in order.
  std::vector<SWrite> runUp;
  for (const auto& w : Drive().Writes())
    if (std::get<0>(w) == 0x2381 && runUp.size() < 8)
      runUp.push_back(w);
  const std::vector<SWrite> expectedStart = {{0x2381, 3, 0},   {0x2381, 1, rpm}, {0x2381, 3, 1000},
                                             {0x2381, 7, 125}, {0x2381, 8, 2},   {0x2381, 4, 1},
                                             {0x2381, 4, 0},   {0x2381, 5, 0}};
  EXPECT_EQ(runUp, expectedStart);
  // Voltage mode to prepare, the run-up mode for each trial, voltage mode after it, the old mode at the end.
  const auto modes = WritesTo(0x6060);
  ASSERT_GE(modes.size(), 4u);
  EXPECT_EQ(std::get<2>(modes[0]), -1);
  EXPECT_EQ(std::get<2>(modes[1]), -4);
  EXPECT_EQ(std::get<2>(modes[2]), -1);
  EXPECT_EQ(std::get<2>(modes.back()), 1);
  // Corridor of 10 revolutions around the start: max opened first, then min, then max.
  const auto limits = WritesTo(0x607D);
  ASSERT_GE(limits.size(), 3u);
  const int64_t inc = int64_t(10 * Controller->GetObjDictn()->GetObjectByRef({0x608F, 1, 7, 0, 0xFFFFFFFF}) *
                              Controller->GetCANopen()->GetFactorGroup()->GetPositionFactor());
  const int64_t start = ident.GetStartPosition();
  EXPECT_EQ(limits[0], (SWrite{0x607D, 2, 2147483647}));
  EXPECT_EQ(limits[1], (SWrite{0x607D, 1, start - inc}));
  EXPECT_EQ(limits[2], (SWrite{0x607D, 2, start + inc}));
  // Twice the speed limit in velocity units.
  const double velocityFactor = Controller->GetCANopen()->GetFactorGroup()->GetVelocityFactor();
  EXPECT_EQ(std::get<2>(WritesTo(0x2344).at(0)), int64_t(std::trunc(velocityFactor * 2 * double(rpm))));

  EXPECT_TRUE(PowerOff());
  ExpectRestored();
}

TEST_F(IdentOnDrive, TrialFailuresEndTheRunHaltedPoweredOffAndRestored)
{
  struct SCase
  {
    const char* name;
    std::function<void(CScriptedVX5RunUp&, CScriptedVX5&)> arrange;
    std::string status;
  };
  const std::vector<SCase> cases = {
      {"over-voltage", [](CScriptedVX5RunUp& r, CScriptedVX5&) { r.FaultInTrial(1, 0x00043210); },
       "Ein Überspannungsfehler ist aufgetreten."},
      {"current resolution", [](CScriptedVX5RunUp& r, CScriptedVX5&) { r.FaultInTrial(2, 0x20001111); },
       "Der Motor passt bezüglich Stromauflösung nicht zum Controller."},
      {"unexpected fault", [](CScriptedVX5RunUp& r, CScriptedVX5&) { r.FaultInTrial(1, 4660); },
       "Der Antrieb war in einem unerwarteten Fehlerzustand. (Code 0x00001234)"},
      {"unknown fault", [](CScriptedVX5RunUp& r, CScriptedVX5&) { r.FaultInTrial(1, 0); },
       "Der Antrieb war in einem unbekannten Fehlerzustand."},
      {"trace refused",
       [](CScriptedVX5RunUp&, CScriptedVX5& d) {
         d.OnWrite(0x2370, 5, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
       },
       "Fehler bei der Aufzeichnung der Daten."},
      {"buffer refused",
       [](CScriptedVX5RunUp&, CScriptedVX5& d) {
         d.OnRead(0x2371, 3, [] { return SSdoReply::Refused(kAbortNotNow); });
       },
       "Fehler bei der Aufzeichnung der Daten."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) {
      TearDown();
      SetUp();
    }
    c.arrange(*RunUp, Drive());
    CInertiaIdentV2& ident = MakeIdent();
    double load = -1;
    EXPECT_FALSE(ident.Identify(load, 10));
    EXPECT_EQ(load, -1);
    EXPECT_EQ(ident.GetStatusText(), c.status);
    EXPECT_TRUE(PowerOff());
    EXPECT_FALSE(Faulted()) << "the fault was reset";
    ExpectRestored();
    double result = 0;
    EXPECT_FALSE(ident.GetResult(result));
  }
}

TEST_F(IdentOnDrive, LeavingTheRangeCountsOnlyWithACorridor)
{
  // The statusword watch is read by the controller's cyclic reader: each wait lets it run.
  Sys.OnDelay = [this](unsigned) { FireTimers(); };
  RunUp->LeaveRangeInTrial(1);
  CInertiaIdentV2& ident = MakeIdent();
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  EXPECT_EQ(ident.GetStatusText(), "Der zulässige Bewegungsbereich wurde verlassen.");
  EXPECT_EQ(RunUp->Trials(), 1);
  EXPECT_TRUE(PowerOff());

  // Without a corridor bit 14 is not watched, and the limits are opened wide.
  SIdentSettings settings = ident.CalcDefaultSettings(0);
  RunUp->LeaveRangeInTrial(RunUp->Trials() + 1);
  Drive().ClearRequests();
  EXPECT_TRUE(ident.Identify(load, settings)) << ident.GetStatusText();
  const auto limits = WritesTo(0x607D);
  ASSERT_GE(limits.size(), 2u);
  EXPECT_EQ(limits[0], (SWrite{0x607D, 1, -2147483648LL}));
  EXPECT_EQ(limits[1], (SWrite{0x607D, 2, 2147483647}));
}

TEST_F(IdentOnDrive, StartOutsideTheCorridorChangesNoLimit)
{
  auto reads = std::make_shared<int>(0);
  Drive().OnRead(0x6064, 0, [reads] { return SSdoReply::Value(CScriptedVX5::Bytes(++*reads == 1 ? 0 : 1 << 30, 4)); });
  CInertiaIdentV2& ident = MakeIdent();
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  EXPECT_EQ(ident.GetStatusText(), "Der Antrieb befindet sich außerhalb des zulässigen Bewegungsbereichs.");
  EXPECT_EQ(RunUp->Trials(), 0);
  // Only the restore writes the limits: back to their old values.
  const auto limits = WritesTo(0x607D);
  EXPECT_EQ(limits, (std::vector<SWrite>{{0x607D, 1, -100000}, {0x607D, 2, 100000}}));
  EXPECT_TRUE(PowerOff());
}

TEST_F(IdentOnDrive, CancelDuringATrialStopsTheDriveAtOnce)
{
  CInertiaIdentV2& ident = MakeIdent();
  bool powerOffAtCancel = false;
  bool haltAtCancel = false;
  Sys.OnDelay = [&](unsigned ms) {
    if (ms == 25 && RunUp->Trials() == 2 && ident.IsRunning()) {
      Drive().ClearRequests();
      ident.Cancel();
      powerOffAtCancel = PowerOff();
      for (const auto& w : Drive().Writes())
        haltAtCancel |= std::get<0>(w) == 0x6040 && (std::get<2>(w) & 0x100) != 0;
    }
  };
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  EXPECT_TRUE(powerOffAtCancel);
  EXPECT_TRUE(haltAtCancel) << "halt before the power stage goes off";
  EXPECT_EQ(ident.GetStatusText(), "Der Vorgang wurde abgebrochen.");
  EXPECT_EQ(RunUp->Trials(), 2) << "no further trial";
  ExpectRestored();
  double result = 0;
  EXPECT_FALSE(ident.GetResult(result));
}

// A cancel while the recording is awaited ends the wait at its next poll, not after 2 s.
TEST_F(IdentOnDrive, CancelWhileWaitingForTheRecordingEndsTheWaitAtOnce)
{
  Drive().OnRead(0x2371, 3, [] { return SSdoReply::Refused(kAbortNotNow); });  // never complete
  CInertiaIdentV2& ident = MakeIdent();
  int recordingPolls = 0;
  Sys.OnDelay = [&](unsigned ms) {
    if (ms == 100 && RunUp->Trials() >= 1 && ++recordingPolls == 2)
      ident.Cancel();
  };
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  // Two polls, then at most the power stage's own waits; the full limit would be 21 polls.
  EXPECT_GE(recordingPolls, 2);
  EXPECT_LT(recordingPolls, 8);
  EXPECT_EQ(ident.GetStatusText(), "Der Vorgang wurde abgebrochen.");
  EXPECT_TRUE(PowerOff());
  ExpectRestored();
}

TEST_F(IdentOnDrive, ADriveLostDuringATrialEndsPoweredOffAndSaysSo)
{
  // From the second trial on the drive answers nothing about the run-up.
  Drive().OnWrite(0x2381, 1, [this](const std::vector<uint8_t>&) {
    return RunUp->Trials() >= 1 ? SSdoReply::Refused(kAbortGeneral) : SSdoReply::Accepted();
  });
  CInertiaIdentV2& ident = MakeIdent();
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  EXPECT_NE(ident.GetStatusText().find("2381"), std::string::npos) << ident.GetStatusText();
  EXPECT_EQ(RunUp->Trials(), 1);
  EXPECT_TRUE(PowerOff());
}

// A mode of the run the drive does not take: the power stage never comes on in the mode the
// drive kept, no run-up starts in another mode (the model's run-up runs in any), and the run
// fails saying so.
TEST_F(IdentOnDrive, AModeTheDriveRefusesStartsNothingInTheModeItKept)
{
  const std::string kNotTaken = "Der Antrieb hat die Betriebsart der Identifikation nicht übernommen.";
  struct SCase
  {
    const char* name;
    int refusedMode;  // the drive's value: -1 voltage, -4 run-up
    int fromTrial;  // refused once this many trials have run
    int trials;     // trials the run-up function saw
    std::string status;
  };
  const SCase cases[] = {
      {"voltage mode at the start", -1, 0, 0, "Das Gerät konnte nicht initialisiert werden."},
      {"run-up mode", -4, 0, 0, kNotTaken},
      {"voltage mode after a trial", -1, 1, 1, kNotTaken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    Drive().OnWrite(0x6060, 0, [this, &c](const std::vector<uint8_t>& data) {
      const auto mode = CScriptedVX5::Signed(data);
      if (mode == c.refusedMode && RunUp->Trials() >= c.fromTrial)
        return SSdoReply::Refused(kAbortValueRange);
      auto motion = Drive().Motion();
      motion.Mode = static_cast<int8_t>(mode);
      Drive().SetMotion(motion);
      return SSdoReply::Passed();
    });
    // The drive's mode at each controlword write, in the order of the writes.
    std::mutex lock;
    std::vector<int> modeAtControlword;
    Drive().SetFaultHook([&](bool write, uint16_t index, uint8_t) {
      if (write && index == 0x6040) {
        const std::lock_guard<std::mutex> hold(lock);
        modeAtControlword.push_back(Drive().Motion().Mode);
      }
      return CScriptedVX5::eFault::None;
    });
    CInertiaIdentV2& ident = MakeIdent();
    double load = -1;
    EXPECT_FALSE(ident.Identify(load, 10));
    EXPECT_EQ(load, -1);
    EXPECT_EQ(ident.GetStatusText(), c.status);
    Drive().SetFaultHook({});
    size_t k = 0;
    for (const auto& w : WritesTo(0x6040)) {
      ASSERT_LT(k, modeAtControlword.size());
      if ((std::get<2>(w) & 0x0F) == 0x0F) {
        EXPECT_EQ(modeAtControlword[k], -1) << "the power stage came on in the mode the drive kept";
      }
      ++k;
    }
    EXPECT_EQ(RunUp->Trials(), c.trials) << "a run-up started outside the run-up mode";
    EXPECT_TRUE(PowerOff());
    Drive().RemoveHooks(0x6060, 0);
    ExpectRestored();
  }
}

// A whole identification with each request refused or never answered (the first two of each
// object and direction: the trials repeat theirs), and a second start and a cancel in its waits:
// the power stage ends off, the drive's settings are back or the text says they are not, and
// only a run that identified a load reports success.
TEST_F(IdentOnDrive, FailureSweepLeavesTheDriveAsItWasOrSaysSo)
{
  const auto restored = [&] {
    const struct
    {
      uint16_t index;
      uint8_t sub;
      int64_t value;
    } kept[] = {{0x2331, 2, 1},     {0x238F, 1, 0},      {0x2502, 1, 20},     {0x2321, 1, 0x11},
                {0x2321, 2, 0x22},  {0x233F, 0, 0x40},   {0x2344, 5, 6000},   {0x60E0, 0, 1500},
                {0x60E1, 0, 1500},  {0x607D, 1, -100000}, {0x607D, 2, 100000}, {0x2325, 5, 3000},
                {0x233A, 1, 5},     {0x2400, 4, 7},      {0x2310, 3, 1}};
    for (const auto& k : kept)
      if (Kept(k.index, k.sub) != k.value)
        return false;
    return Drive().Motion().Mode == 1;
  };
  CProcedureRuns<CInertiaIdentV2> runs;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.MaxOccurrences = 2;
  sweep.WaitStride = 7;
  double load = 0;
  sweep.Reset = [&] {
    runs.Procedure.reset();
    Controller->DisablePowerStage();
    RunUp.reset();
    Trace.reset();
    InstallRunUpDrive(*Controller, Drive(), Trace, RunUp);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().ClearRequests();
  };
  sweep.Run = [&](const SSweepCase&) {
    runs.Cancelled = false;
    runs.Procedure = std::make_unique<CInertiaIdentV2>(Controller.get(), Engine.get());
    load = 0;
    runs.Result = runs.Procedure->Identify(load, 10);
  };
  sweep.Wait = [&](const SSweepCase& c) {
    double other = 0;
    const auto start = runs.Procedure->GetStartPosition();
    EXPECT_FALSE(runs.Procedure->Identify(other, 3)) << "a second start inside the run";
    EXPECT_EQ(runs.Procedure->GetStartPosition(), start) << "the second start changed the run's start";
    if ((c.Step / sweep.WaitStride) % 2 == 1) {
      runs.Procedure->Cancel();
      runs.Cancelled = true;
    }
  };
  sweep.Check = [&](const SSweepCase& c) {
    runs.ExpectEnd(c, PowerOff(), restored());
    EXPECT_FALSE(Faulted());
    if (runs.Result) {
      EXPECT_NEAR(load, (kLoadJ - kJ0) * 1e7, 0.03 * kLoadJ * 1e7) << "a success with no identified load";
    }
  };
  sweep.SweepRequests();
  sweep.SweepWaits();
}

TEST_F(IdentOnDrive, DriveNotReadyDelaysTheTrialBy200Ms)
{
  RunUp->SetReady(false);
  CInertiaIdentV2& ident = MakeIdent();
  RunUp->FaultInTrial(1, 0);  // end after the first trial
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  EXPECT_EQ(RunUp->ReadyPolls(), 8) << "25 ms polls for 200 ms";
  EXPECT_EQ(RunUp->Trials(), 1) << "the trial starts anyway";
}

// The deadline is taken on the steady clock in floating point: a clock beyond 2^32 ms does not
// wrap it into the past.
TEST_F(IdentOnDrive, TheTrialDeadlineDoesNotWrap)
{
  RunUp->NeverEnd(true);
  Sys.Clock = 4294967000.0;
  Sys.OnDelay = [this](unsigned ms) {
    if (ms == 25)
      Sys.Clock += 10000;
  };
  CInertiaIdentV2& ident = MakeIdent();
  double load = 0;
  EXPECT_FALSE(ident.Identify(load, 10));
  // The 102.4 s deadline of a divider of 1 passes after about ten 10 s polls.
  EXPECT_GE(RunUp->RunPolls(), 10);
  EXPECT_LE(RunUp->RunPolls(), 12);
  EXPECT_EQ(ident.GetStatusText(), "Fehler bei der Aufzeichnung der Daten.");
  EXPECT_TRUE(PowerOff());
}

TEST(IdentTexts, FormatHex)
{
  EXPECT_EQ(CInertiaIdentV2::FormatHex(4660, 8), "00001234");
  EXPECT_EQ(CInertiaIdentV2::FormatHex(0xABCDEF, 4), "ABCDEF");
  EXPECT_EQ(CInertiaIdentV2::FormatHex(0, 2), "00");
}

}  // namespace
