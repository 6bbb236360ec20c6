// The encoder compensation run on the VX5 controller against the scripted drive through the real
// protocol stack, with the Recorder library's engine and the controller's trace data: a motor
// whose feedback has a known sine error gets the matching table, and every way a run can end
// (success, cancel, drive lost, refused write, motor too slow, wrong sample count) leaves the
// drive's settings as they were and its power stage off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "CEncCompensation.h"
#include "CRecorder.h"
#include "ControllerFixture.h"
#include "FailureSweep.h"
#include "ISys.h"
#include "ITraceData.h"
#include "ScriptedVX5Encoder.h"

using namespace ctrltest;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAmplitude = 0.02;  // rad
constexpr double kPhase = 0.8;
constexpr double kRpmPerVolt = 100.0;
constexpr double kMotorVolts = 24.0;

// What the recorder frame does with the trace data: every sample into the engine.
void PushToEngine(void* engine, int32_t, const int32_t* values, int32_t counter)
{
  static_cast<IRecorder*>(engine)->PushSample(0, values, counter);
}

class EncCompRun : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    MakeController();
    SetUpDriveSystem();
    CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
    SMotor motor = data->GetMotor();
    motor.Data.Values[0] = kMotorVolts;
    motor.Data.Values[4] = kRpmPerVolt;
    data->SetMotor(motor);

    Encoder = std::make_unique<CScriptedVX5Encoder>(
      Drive(), kRpmPerVolt, [](double theta) { return kAmplitude * std::sin(theta + kPhase); });
    Sys.OnDelay = [this](unsigned ms) {
      Encoder->Tick(int(ms));
      if (OnDelay)
        OnDelay(ms);
    };
    Engine = std::make_unique<CRecorder>(Sys);
    Engine->SetSampleCallback(&TraceDataPoll, Controller->GetTraceData());
    Controller->GetTraceData()->AddListener(&PushToEngine, Engine.get());
    // Profile Position before the run; the drive's 0x2331.1 is 4.
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().ClearRequests();
  }
  void TearDown() override
  {
    if (Controller)
      Controller->GetTraceData()->RemoveListener(&PushToEngine, Engine.get());
    Engine.reset();
    SetSys(Previous);
    Sys.OnDelay = nullptr;
    ControllerOnScriptedDrive::TearDown();
  }

  std::vector<SWrite> WritesTo(uint16_t index, int sub = -1)
  {
    std::vector<SWrite> out;
    for (const auto& w : Drive().Writes())
      if (std::get<0>(w) == index && (sub < 0 || std::get<1>(w) == sub))
        out.push_back(w);
    return out;
  }
  int64_t Kept(uint16_t index, uint8_t sub)
  {
    const auto kept = Drive().Stored(index, sub);
    return kept ? int64_t(CScriptedVX5::Unsigned(*kept)) : -1;
  }
  bool PowerOff() { return Drive().StateMachine().State() != CCiA402Responder::OperationEnabled; }
  // The drive as the run must leave it whatever happened: old mode, old 0x2331.1, power off.
  void ExpectRestored()
  {
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Drive().Motion().Mode, 1);
    EXPECT_EQ(Kept(0x2331, 1), 4);
    EXPECT_EQ(Kept(0x2341, 0), 0) << "no voltage set-point left in the drive";
    const auto modes = WritesTo(0x6060);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(std::get<2>(modes.back()), 1);
  }

  ISys* Previous = nullptr;
  std::unique_ptr<CScriptedVX5Encoder> Encoder;
  std::unique_ptr<CRecorder> Engine;
  std::function<void(unsigned)> OnDelay;
};

// The calculation's answer taken as it comes, without an error: what it gives is the table.
class CEncCompensationWithTable : public CEncCompensation
{
public:
  CEncCompensationWithTable(IVX* controller, IRecorder* recorder, std::vector<double> table)
    : CEncCompensation(controller, recorder), Table(std::move(table))
  {
  }

protected:
  void CalcTable(const CEncCompRecordList&, std::vector<double>& table, int& error) const override
  {
    table = Table;
    error = 0;
  }

private:
  std::vector<double> Table;
};

TEST_F(EncCompRun, SuccessWritesTheTableOfTheFeedbackErrorAndSwitchesItOn)
{
  CEncCompensation proc(Controller.get(), Engine.get());
  ASSERT_TRUE(proc.Execute()) << proc.GetStatusText();
  EXPECT_EQ(proc.GetStatusText(), "Der Vorgang wurde erfolgreich beendet.");
  EXPECT_EQ(proc.GetProgress(), 100);

  // Three speeds forwards, then backwards, three recordings each: 24 V x 1/8, 1/4, 1/2.
  std::vector<int64_t> volts;
  for (const auto& w : WritesTo(0x2341))
    volts.push_back(std::get<2>(w));
  // The halt after each direction sets 0 V, and the restore once more.
  const std::vector<int64_t> expected = {0,    300,  300,  300,  600,  600,  600,   1200,  1200,  1200, 0,
                                         -300, -300, -300, -600, -600, -600, -1200, -1200, -1200, 0, 0};
  EXPECT_EQ(volts, expected);
  EXPECT_EQ(Encoder->Recordings().size(), 18u);

  // The table: minus the error over the turn, in increments of the 65536 per turn. Its first
  // harmonic has the error's phase (within 0.05 rad) and 80 to 100 % of its amplitude (the
  // removal of the trend from recordings of two turns takes about a tenth); the mean and the
  // next harmonics stay below 6 % of the amplitude.
  const auto table = WritesTo(0x2506);
  ASSERT_EQ(table.size(), 64u);
  const double amplitude = kAmplitude / (2 * kPi) * 65536;
  double re[4] = {}, im[4] = {};
  for (int c = 0; c < 64; ++c) {
    EXPECT_EQ(std::get<1>(table[c]), c + 1);
    const double value = int16_t(std::get<2>(table[c]));
    const double centre = 2 * kPi * (c + 0.5) / 64;
    for (int h = 0; h < 4; ++h) {
      re[h] += value * std::cos(h * centre) / 32;
      im[h] += value * std::sin(h * centre) / 32;
    }
  }
  // -A sin(x + phase) = A sin(x + phase + pi): sine part A cos(phase + pi), cosine part A sin(phase + pi).
  const double gain = std::hypot(re[1], im[1]) / amplitude;
  EXPECT_GT(gain, 0.8);
  EXPECT_LT(gain, 1.0);
  const double phase = std::atan2(re[1], im[1]);
  EXPECT_NEAR(std::remainder(phase - (kPhase + kPi), 2 * kPi), 0.0, 0.05);
  EXPECT_LT(std::fabs(re[0] / 2), 0.06 * amplitude);
  for (int h = 2; h < 4; ++h)
    EXPECT_LT(std::hypot(re[h], im[h]), 0.06 * amplitude) << h;

  EXPECT_EQ(Kept(0x2315, 1), 0x8103);
  std::vector<int> read;
  ASSERT_TRUE(proc.ReadTable(read));
  for (int c = 0; c < 64; ++c)
    EXPECT_EQ(read[c], int16_t(std::get<2>(table[c])));
  EXPECT_TRUE(proc.HasActiveTable());
  ExpectRestored();
}

// With a fine encoder the measured corrections exceed what the drive's 16-bit entries hold:
// none is written (instead of corrections wrapped into others), and the run fails.
TEST_F(EncCompRun, CorrectionsTheTableCannotHoldAreNotWritten)
{
  Controller->GetObjDictn()->SetObjectByRef(CEncCompensation::ResolutionRef, 1 << 24);
  Drive().ClearRequests();
  CEncCompensation proc(Controller.get(), Engine.get());
  EXPECT_FALSE(proc.Execute());
  EXPECT_EQ(proc.GetStatusText(), GetSys().LoadText(2023));
  EXPECT_TRUE(WritesTo(0x2506).empty());
  EXPECT_EQ(Kept(0x2315, 1) & 0x8000, 0) << "the compensation stays off";
  ExpectRestored();
}

// A 6 V motor: an eighth of its voltage is below one volt, a speed without a sample period.
// That speed is left out; the other two still make a table.
TEST_F(EncCompRun, SpeedsBelowOneVoltAreLeftOut)
{
  CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
  SMotor motor = data->GetMotor();
  motor.Data.Values[0] = 6.0;
  data->SetMotor(motor);
  CEncCompensation proc(Controller.get(), Engine.get());
  ASSERT_TRUE(proc.Execute()) << proc.GetStatusText();
  std::vector<int64_t> volts;
  for (const auto& w : WritesTo(0x2341))
    volts.push_back(std::get<2>(w));
  EXPECT_EQ(volts, (std::vector<int64_t>{0, 150, 150, 150, 300, 300, 300, 0, -150, -150, -150, -300, -300, -300, 0, 0}));
  EXPECT_EQ(WritesTo(0x2506).size(), 64u);
  EXPECT_EQ(proc.GetProgress(), 100);
  ExpectRestored();
}

TEST_F(EncCompRun, CancelDuringARecordingSwitchesOffAtOnceAndRestores)
{
  CEncCompensation proc(Controller.get(), Engine.get());
  bool powerOffAtCancel = false;
  int delays = 0;
  size_t writesAtCancel = 0;
  size_t recordingsAtCancel = 0;
  OnDelay = [&](unsigned) {
    if (++delays == 8) {
      proc.Cancel();
      powerOffAtCancel = PowerOff();
      writesAtCancel = Drive().Writes().size();
      recordingsAtCancel = Encoder->Recordings().size();
    }
  };
  EXPECT_FALSE(proc.Execute());
  EXPECT_TRUE(powerOffAtCancel);
  // The recording under way ends; no further one starts, and no voltage but 0 is sent after it.
  const auto writes = Drive().Writes();
  for (size_t i = writesAtCancel; i < writes.size(); ++i)
    if (std::get<0>(writes[i]) == 0x2341) {
      EXPECT_EQ(std::get<2>(writes[i]), 0) << "a voltage set-point after the cancel";
    }
  EXPECT_LE(Encoder->Recordings().size(), recordingsAtCancel + 1) << "a recording started after the cancel";
  EXPECT_EQ(proc.GetStatusText(), "Der Vorgang wurde abgebrochen.");
  EXPECT_TRUE(WritesTo(0x2506).empty());
  EXPECT_TRUE(WritesTo(0x2315, 1).empty());
  // The drive's recorder is not left armed.
  EXPECT_FALSE(Encoder->RecorderArmed());
  ExpectRestored();
}

// Failures after the preparation: each one ends with its text, writes no table entry that
// stays, leaves the control word alone and puts the drive back.
TEST_F(EncCompRun, FailuresEndWithTheirTextAndRestore)
{
  struct SCase
  {
    const char* Name;
    std::function<void(CScriptedVX5Encoder&, CScriptedVX5&)> Arrange;
    const char* Text;
  };
  const std::vector<SCase> cases = {
    {"motor blocked", [](CScriptedVX5Encoder& e, CScriptedVX5&) { e.SetSpeedShare(0.3); },
     "Notwendige Geschwindigkeit nicht erreicht. Motor blockiert?"},
    {"one sample short", [](CScriptedVX5Encoder& e, CScriptedVX5&) { e.SetRecordedSamples(1023); },
     "Daten konnten nicht aufgezeichnet werden."},
    {"refused trace set-up",
     [](CScriptedVX5Encoder&, CScriptedVX5& d) {
       d.OnWrite(0x2370, 5, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
     },
     "Daten konnten nicht aufgezeichnet werden."},
    {"refused table entry",
     [](CScriptedVX5Encoder&, CScriptedVX5& d) {
       d.OnWrite(0x2506, 10, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
     },
     "Kompensationswerte konnten nicht übertragen werden."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Encoder->SetSpeedShare(1.0);
    Encoder->SetRecordedSamples(0);
    c.Arrange(*Encoder, Drive());
    Drive().ClearRequests();
    Sys.Inner.Messages.clear();
    CEncCompensation proc(Controller.get(), Engine.get());
    EXPECT_FALSE(proc.Execute());
    EXPECT_EQ(proc.GetStatusText(), c.Text);
    EXPECT_TRUE(WritesTo(0x2315, 1).empty());
    ExpectRestored();
    Drive().OnWrite(0x2370, 5, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    Drive().OnWrite(0x2506, 10, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  }
  // The refused entry: the entries before it were cleared again, and the refusal was shown.
  const auto table = WritesTo(0x2506);
  ASSERT_EQ(table.size(), 20u);
  for (int i = 10; i < 19; ++i)
    EXPECT_EQ(table[i], (SWrite{0x2506, uint8_t(i - 9), 0}));
  EXPECT_FALSE(Sys.Inner.Messages.empty());
}

// The drive goes away in the middle of the forward recordings: the run gives up at the
// recording's time-out, switches off and puts back what it still can.
TEST_F(EncCompRun, DriveLostDuringARecordingEndsTheRun)
{
  CEncCompensation proc(Controller.get(), Engine.get());
  int delays = 0;
  OnDelay = [&](unsigned) {
    if (++delays == 6)
      Encoder->SetLost(true);
  };
  EXPECT_FALSE(proc.Execute());
  EXPECT_EQ(proc.GetStatusText(), "Die Gerätekonfiguration konnte nicht wiederhergestellt werden.");
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(Drive().Motion().Mode, 1);
  EXPECT_TRUE(WritesTo(0x2506).empty());
  EXPECT_TRUE(WritesTo(0x2315, 1).empty());
  // It waited for the recording no longer than its time plus 2 s.
  EXPECT_LT(delays, 40);
}

TEST_F(EncCompRun, TableOperations)
{
  CEncCompensation proc(Controller.get(), Engine.get());
  EXPECT_FALSE(proc.HasActiveTable());  // bit 15 clear, table zero

  std::vector<int> table(64);
  for (int i = 0; i < 64; ++i)
    table[i] = (i % 2 ? -1 : 1) * (i * 37 % 300);
  for (const size_t wrong : {63u, 65u}) {
    Drive().ClearRequests();
    EXPECT_FALSE(proc.WriteTable(std::vector<int>(wrong, 5)));
    EXPECT_TRUE(WritesTo(0x2506).empty());
  }
  ASSERT_TRUE(proc.WriteTable(table));
  std::vector<int> read;
  ASSERT_TRUE(proc.ReadTable(read));
  EXPECT_EQ(read, table);
  EXPECT_FALSE(proc.HasActiveTable()) << "entries without the enable bit";

  ASSERT_TRUE(proc.EnableCompensation());
  EXPECT_EQ(Kept(0x2315, 1), 0x8103);
  EXPECT_TRUE(proc.HasActiveTable());

  ASSERT_TRUE(proc.ClearTable());
  EXPECT_FALSE(proc.HasActiveTable()) << "enable bit with an all-zero table";
  ASSERT_TRUE(proc.DisableCompensation());
  EXPECT_EQ(Kept(0x2315, 1), 0x0103);

  // A read the drive refuses is shown and answers false.
  Drive().OnRead(0x2506, 3, [] { return SSdoReply::Refused(kAbortGeneral); });
  Sys.Inner.Messages.clear();
  EXPECT_FALSE(proc.ReadTable(read));
  EXPECT_EQ(Sys.Inner.Messages.size(), 1u);
}

// The compensation's requests refused or never answered (the first of each object, as its
// recordings and its table repeat them), and a second start and a cancel inside every third wait: the power stage
// ends off, mode and set-point source are back or the text says they are not, the compensation
// is never on over a table not written whole, and a success has it on.
TEST_F(EncCompRun, FailureSweepLeavesTheDriveAsItWasOrSaysSo)
{
  CProcedureRuns<CEncCompensation> runs;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.MaxOccurrences = 1;
  sweep.SubIndicesAlike = true;
  sweep.WaitStride = 3;
  runs.Attach(sweep, [this] { return std::make_unique<CEncCompensation>(Controller.get(), Engine.get()); });
  sweep.Reset = [&] {
    Controller->DisablePowerStage();
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().Store(0x2331, 1, CScriptedVX5::Bytes(4, 1));
    Drive().Store(0x2315, 1, CScriptedVX5::Bytes(0x0103, 2));
    Drive().ClearRequests();
  };
  sweep.Check = [&](const SSweepCase& c) {
    runs.ExpectEnd(c, PowerOff(), Drive().Motion().Mode == 1 && Kept(0x2331, 1) == 4 && Kept(0x2341, 0) == 0);
    // Switched on only over a whole new table (a cancel or a failed restore may come after it).
    const bool on = (Kept(0x2315, 1) & 0x8000) != 0;
    if (on) {
      EXPECT_EQ(WritesTo(0x2506).size(), 64u) << "switched on over a table not written whole";
    }
    if (runs.Result) {
      EXPECT_TRUE(on);
    }
  };
  sweep.SweepRequests();
  sweep.SweepWaits();
}

// A run over a table that is in use: the compensation goes off before the first new entry and
// comes on again only over the whole new table. Each request of the table's transfer refused or
// never answered: no entry is written while the compensation is on, it is never on over a
// mixed table, and the text says what the drive was left with.
TEST_F(EncCompRun, ANewTableOverAnActiveOneIsWrittenWithTheCompensationOff)
{
  constexpr int64_t kOldEntry = 7;
  const char* kNotSent = "Kompensationswerte konnten nicht übertragen werden.";
  const char* kOffRefused = "Kompensationswerte konnten nicht übertragen werden: Der Antrieb hat das Ausschalten der "
                            "Kompensation nicht übernommen. Die bisherigen Kompensationswerte sind unverändert.";
  const char* kNowOff = "Kompensationswerte konnten nicht übertragen werden. Die Kompensation des Antriebs ist "
                        "ausgeschaltet.";
  const char* kNotOn = "Die Kompensationswerte wurden geschrieben, aber der Antrieb hat die Kompensation nicht "
                       "eingeschaltet; sie ist aus.";
  CProcedureRuns<CEncCompensation> runs;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  // The transfer's requests: the resolution, the control word before and after, the first, a
  // middle and the last entry.
  sweep.Select = [](size_t, const SSweepRequest& q) {
    return q.Index == 0x608F || q.Index == 0x2315 ||
           (q.Index == 0x2506 && q.Write && (q.SubIndex == 1 || q.SubIndex == 10 || q.SubIndex == 64));
  };
  runs.Attach(sweep, [this] { return std::make_unique<CEncCompensation>(Controller.get(), Engine.get()); });
  sweep.Wait = nullptr;
  sweep.Reset = [&] {
    Controller->DisablePowerStage();
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().Store(0x2331, 1, CScriptedVX5::Bytes(4, 1));
    Drive().Store(0x2315, 1, CScriptedVX5::Bytes(0x8103, 2));
    for (int sub = 1; sub <= 64; ++sub)
      Drive().Store(0x2506, uint8_t(sub), CScriptedVX5::Bytes(kOldEntry, 2));
    Drive().ClearRequests();
  };
  std::vector<int64_t> newTable;
  sweep.Check = [&](const SSweepCase& c) {
    runs.ExpectEnd(c, PowerOff(), Drive().Motion().Mode == 1 && Kept(0x2331, 1) == 4 && Kept(0x2341, 0) == 0);
    bool on = true;
    int writtenWhileOn = 0;
    for (const auto& [index, sub, value] : Drive().Writes()) {
      if (index == 0x2315 && sub == 1)
        on = (value & 0x8000) != 0;
      writtenWhileOn += index == 0x2506 && on ? 1 : 0;
    }
    EXPECT_EQ(writtenWhileOn, 0) << "entries written while the compensation was on";
    std::vector<int64_t> kept;
    for (int sub = 1; sub <= 64; ++sub)
      kept.push_back(Kept(0x2506, uint8_t(sub)));
    if (c.Kind == SSweepCase::Clean)
      newTable = kept;
    const bool keptOld = kept == std::vector<int64_t>(64, kOldEntry);
    const bool keptNew = !newTable.empty() && kept == newTable;
    const bool cleared = kept == std::vector<int64_t>(64, 0);
    on = (Kept(0x2315, 1) & 0x8000) != 0;
    const std::string text = runs.Procedure->GetStatusText();
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(on);
      EXPECT_FALSE(keptOld);
      return;
    }
    EXPECT_FALSE(runs.Result);
    // Which request failed says what the drive keeps, and the text says it.
    const SSweepRequest& q = c.Request;
    if (q.Index == 0x608F || (q.Index == 0x2315 && !q.Write && c.Occurrence == 0)) {
      EXPECT_EQ(text, kNotSent);
      EXPECT_TRUE(on && keptOld) << "nothing was to change";
    } else if (q.Index == 0x2315 && q.Write && c.Occurrence == 0) {
      EXPECT_EQ(text, kOffRefused);
      EXPECT_TRUE(on && keptOld);
    } else if (q.Index == 0x2506) {
      EXPECT_EQ(text, kNowOff);
      EXPECT_FALSE(on);
      EXPECT_TRUE(cleared) << "a part of the new table stays in the drive";
    } else {
      EXPECT_EQ(text, kNotOn);
      EXPECT_FALSE(on);
      EXPECT_TRUE(keptNew);
    }
  };
  sweep.SweepRequests();
}

// A table that is not 64 corrections long writes nothing: the drive keeps its active table,
// switched on as before, instead of getting the compensation switched on over old entries.
TEST_F(EncCompRun, ATableNotOfSixtyFourCorrectionsIsNotWritten)
{
  for (const size_t size : {size_t{0}, size_t{1}, size_t{63}, size_t{65}}) {
    SCOPED_TRACE(size);
    Controller->DisablePowerStage();
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().Store(0x2331, 1, CScriptedVX5::Bytes(4, 1));
    Drive().Store(0x2315, 1, CScriptedVX5::Bytes(0x8103, 2));
    for (int sub = 1; sub <= 64; ++sub)
      Drive().Store(0x2506, uint8_t(sub), CScriptedVX5::Bytes(7, 2));
    Drive().ClearRequests();
    CEncCompensationWithTable proc(Controller.get(), Engine.get(), std::vector<double>(size, 0.001));
    EXPECT_FALSE(proc.Execute());
    EXPECT_EQ(proc.GetStatusText(), "Kompensationswerte konnten nicht übertragen werden.");
    EXPECT_TRUE(WritesTo(0x2506).empty());
    EXPECT_TRUE(WritesTo(0x2315).empty());
    EXPECT_EQ(Kept(0x2315, 1), 0x8103);
    EXPECT_EQ(Kept(0x2506, 64), 7);
    ExpectRestored();
  }
}

}  // namespace
