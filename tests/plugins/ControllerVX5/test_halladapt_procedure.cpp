// The Hall sensor adaptation of rotary and linear motors on the VX5 controller against the
// scripted drive through the real protocol stack: what a run writes, the phase offset it measures
// for a sensor of known phase error, and that every ending puts the drive back with the power
// stage off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CHallAdaptRZ.h"
#include "ControllerFixture.h"
#include "FailureSweep.h"
#include "ISys.h"
#include "ScriptedVX5Encoder.h"

using namespace ctrltest;

namespace {

class HallRun : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    MakeController();
    // The test drive's description differs from a VX5's at these objects: the VX5's types.
    using namespace halladapt;
    for (const SObjRef& ref : {DutyRef[0], DutyRef[1], DutyRef[2], PhaseOffsetRef, SpeedRef, SensedAngleRef,
                               DirectOutputRef, VoltageLimitRef, DcLinkRef, TestFactor1Ref, TestFactor2Ref,
                               AmplitudeAdjustRef, OffsetAdjustRef, Ref2331, Ref2331Sub3, PhaseOutputRef})
      if (SObjEntry* e = Controller->GetObjDictn()->FindObject(ref.Index, ref.SubIndex)) {
        e->DataType = ref.DataType;
        e->Size = ObjDataTypeSize(ref.DataType);
        e->LowLimit = ref.LowLimit;
        e->HighLimit = ref.HighLimit;
        e->Access = eObjAccessRead | eObjAccessWrite;
      }
    Sys.OnDelay = [this](unsigned ms) {
      if (OnDelay)
        OnDelay(ms);
    };
  }
  void TearDown() override
  {
    SetSys(Previous);
    Sys.OnDelay = nullptr;
    ControllerOnScriptedDrive::TearDown();
  }
  // A rotary motor (voltage constant 10) or a linear one (rod 20 mm, integer value 10: a stroke
  // of 11000 micrometres), a sensor with the given phase error.
  void Prepare(int32_t motorType, int phaseError, double rod = 20.0)
  {
    SetUpDriveSystem(motorType);
    CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
    SMotor motor = data->GetMotor();
    motor.Data.Values[0] = rod;
    motor.Data.Values[5] = 10.0;
    motor.Data.PolePairs = 10;
    data->SetMotor(motor);
    Hall = std::make_unique<CScriptedVX5Hall>(Drive(), 10.0, phaseError);
    // The drive's offset adjustment off; a linear motor's set-point source 0x2331.3 that the run
    // changes and must put back.
    Drive().Store(0x2318, 2, CScriptedVX5::Bytes(0, 1));
    Drive().Store(0x2331, 3, CScriptedVX5::Bytes(2, 1));
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().ClearRequests();
  }
  std::vector<int64_t> ValuesWritten(uint16_t index, uint8_t sub)
  {
    std::vector<int64_t> out;
    for (const auto& w : Drive().Writes())
      if (std::get<0>(w) == index && std::get<1>(w) == sub)
        out.push_back(std::get<2>(w));
    return out;
  }
  int64_t Kept(uint16_t index, uint8_t sub)
  {
    const auto kept = Drive().Stored(index, sub);
    return kept ? CScriptedVX5::Signed(*kept) : -1;
  }
  bool PowerOff() { return Drive().StateMachine().State() != CCiA402Responder::OperationEnabled; }
  bool RestoredRotary()
  {
    return Drive().Motion().Mode == 1 && Kept(0x2331, 1) == 4 && Kept(0x2318, 3) == 700 && Kept(0x2325, 4) == 6000 &&
           Kept(0x2341, 0) == 0 && Kept(0x250F, 0) == 0 && Kept(0x2410, 1) == 0 && Kept(0x2318, 2) == 0;
  }
  // What a linear run changes: mode, both set-point sources, the profile, the voltage limit and
  // the drive's offset adjustment.
  bool RestoredLinear()
  {
    return Drive().Motion().Mode == 1 && Kept(0x2331, 1) == 4 && Kept(0x2331, 3) == 2 && Kept(0x6081, 0) == 100 &&
           Kept(0x6083, 0) == 1000 && Kept(0x6084, 0) == LinearDeceleration && Kept(0x2325, 4) == 6000 &&
           Kept(0x2318, 2) == 0;
  }
  // A failed run ends with why it failed, not with the step it was in.
  void ExpectNoProgressText(const std::string& text)
  {
    for (const int progress : {2003, 2004, 2033, 1570})
      EXPECT_NE(text, GetSys().LoadText(progress));
  }
  void ExpectRestoredRotary()
  {
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Drive().Motion().Mode, 1);
    EXPECT_EQ(Kept(0x2331, 1), 4);
    EXPECT_EQ(Kept(0x2318, 3), 700);
    EXPECT_EQ(Kept(0x2325, 4), 6000);
    EXPECT_EQ(Kept(0x2341, 0), 0);
    EXPECT_EQ(Kept(0x250F, 0), 0);
    EXPECT_EQ(Kept(0x2410, 1), 0) << "the direct phase output is locked again";
    EXPECT_EQ(Kept(0x2318, 2), 0) << "the drive's offset adjustment is off";
  }

  ISys* Previous = nullptr;
  int64_t LinearDeceleration = 0;
  std::unique_ptr<CScriptedVX5Hall> Hall;
  std::function<void(unsigned)> OnDelay;
};

TEST_F(HallRun, RotaryMotorMeasuresThePhaseOffsetOfTheSensor)
{
  Prepare(eMotorBrushless, 1000);
  CHallAdaptBL proc(Controller.get());
  ASSERT_TRUE(proc.Execute()) << proc.GetStatusText();
  EXPECT_EQ(proc.GetStatusText(), "Der Vorgang wurde erfolgreich beendet.");
  // Offset and amplitude adjustment switched on in the drive while the motor turned.
  EXPECT_EQ(ValuesWritten(0x2318, 2), (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(ValuesWritten(0x2318, 3), (std::vector<int64_t>{1500, 700}));
  // The voltage limit lowered to 1.15 x 48 V for the run, then back.
  EXPECT_EQ(ValuesWritten(0x2325, 4), (std::vector<int64_t>{5520, 6000}));
  // The phase offset compensates the sensor's error (within the rounding of the six sectors).
  const auto offsets = ValuesWritten(0x2329, 8);
  ASSERT_EQ(offsets.size(), 3u);  // cleared at the start and before the phase step, then the result
  EXPECT_NEAR(offsets.back(), -1000, 1);
  EXPECT_EQ(ValuesWritten(0x2340, 1), (std::vector<int64_t>{3}));
  EXPECT_EQ(ValuesWritten(0x250F, 0), (std::vector<int64_t>{1, 0}));
  ExpectRestoredRotary();
}

TEST_F(HallRun, RotaryFailuresAndCancelRestore)
{
  struct SCase
  {
    const char* Name;
    int PhaseError;
    double SpeedPerStep;
    unsigned CancelWaitMs;  // cancel at the CancelAt-th wait of this length (0: no cancel)
    int CancelAt;
    const char* Text;
    std::function<void(CScriptedVX5&)> Arrange = {};
  };
  const std::vector<SCase> cases = {
    {"motor does not start", 0, 0.0, 0, 0, "Der Motor läuft nicht an."},
    {"phase error beyond 30 degrees", 6000, 10.0, 0, 0, ""},
    {"cancel while the drive adjusts the offset", 0, 10.0, 1000, 3, "Der Vorgang wurde abgebrochen."},
    // No phase offset from sectors sensed after the power stage went off.
    {"cancel during the phase step", 1000, 10.0, 500, 2, "Der Vorgang wurde abgebrochen."},
    {"refused amplitude adjustment", 0, 10.0, 0, 0, "", [](CScriptedVX5& d) {
       d.OnWrite(0x2318, 3, [](const std::vector<uint8_t>& data) {
         return CScriptedVX5::Unsigned(data) == 1500 ? SSdoReply::Refused(kAbortValueRange) : SSdoReply::Accepted();
       });
     }},
    // The drive stops answering while it adjusts the offset (the velocity reads of the wait).
    {"drive lost during the offset adjustment", 0, 10.0, 0, 0, "", [](CScriptedVX5& d) {
       d.OnRead(0x606C, 0, [] { return SSdoReply::Refused(kAbortGeneral); });
     }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Prepare(eMotorBrushless, c.PhaseError);
    Hall->SetSpeedPerStep(c.SpeedPerStep);
    Drive().OnRead(0x606C, 0, [this] { return SSdoReply::Value(CScriptedVX5::Bytes(Drive().Motion().Velocity, 4)); });
    if (c.Arrange)
      c.Arrange(Drive());
    CHallAdaptBL proc(Controller.get());
    int delays = 0;
    bool powerOffAtCancel = false;
    OnDelay = [&](unsigned ms) {
      if (c.CancelWaitMs != 0 && ms == c.CancelWaitMs && ++delays == c.CancelAt) {
        proc.Cancel();
        powerOffAtCancel = PowerOff();
      }
    };
    EXPECT_FALSE(proc.Execute());
    if (*c.Text) {
      EXPECT_EQ(proc.GetStatusText(), c.Text);
    }
    ExpectNoProgressText(proc.GetStatusText());
    if (c.CancelWaitMs) {
      EXPECT_TRUE(powerOffAtCancel);
    }
    // No phase offset but the clearing zeros.
    for (int64_t v : ValuesWritten(0x2329, 8))
      EXPECT_EQ(v, 0);
    ExpectRestoredRotary();
    OnDelay = nullptr;
  }
}

// The phase step switches the power stage off before it takes the phase outputs: a drive whose
// power stage stays on (the turning motor of the amplitude step) never gets them.
TEST_F(HallRun, APowerOffRefusedBeforeThePhaseStepTakesNoPhaseOutput)
{
  Prepare(eMotorBrushless, 1000);
  std::atomic<bool> armed{false};
  std::atomic<bool> outputWithPowerOn{false};
  // Armed by the phase step's first read (its test factor), the power-off that follows is refused.
  Drive().SetFaultHook([&](bool write, uint16_t index, uint8_t sub) {
    if (!write && index == 0x2329 && sub == 1)
      armed = true;
    if (write && index == 0x6040 && armed.exchange(false))
      return CScriptedVX5::eFault::Refuse;
    if (write && index == 0x250F && !PowerOff())
      outputWithPowerOn = true;
    return CScriptedVX5::eFault::None;
  });
  CHallAdaptBL proc(Controller.get());
  EXPECT_FALSE(proc.Execute());
  Drive().SetFaultHook({});
  EXPECT_FALSE(outputWithPowerOn) << "the phase outputs were taken with the power stage on";
  ExpectNoProgressText(proc.GetStatusText());
  for (int64_t v : ValuesWritten(0x2329, 8))
    EXPECT_EQ(v, 0) << "a phase offset from no phase step";
  ExpectRestoredRotary();
}

// A voltage limit already below 1.15 x the DC link voltage is left as it is.
TEST_F(HallRun, TheVoltageLimitIsNeverRaised)
{
  Prepare(eMotorBrushless, 0);
  Drive().Store(0x2325, 4, CScriptedVX5::Bytes(5000, 2));
  CHallAdaptBL proc(Controller.get());
  ASSERT_TRUE(proc.Execute()) << proc.GetStatusText();
  EXPECT_EQ(ValuesWritten(0x2325, 4), (std::vector<int64_t>{5000}));  // the restore only
}

TEST_F(HallRun, SectorDeviationFoldsAndLimits)
{
  // Sensed angle, expected angle -> deviation.
  const std::vector<std::tuple<int, double, int>> cases = {
    {-16384, 0.0, 0},
    {-16384 + 5464, 0.0, 5464},
    {-16384 - 5465, 0.0, -5465},
    {-27307 + 100, 54613.3333333333, 100},  // folds over the full turn
    {27307 - 100, 43690.6666666667, -99},  // truncated toward zero
  };
  for (const auto& [sensed, expected, deviation] : cases)
    EXPECT_EQ(CHallAdaptBL::SectorDeviation(sensed, expected), deviation) << sensed << " " << expected;
}

TEST_F(HallRun, LinearMotorMovesAroundTheCentreAndRestores)
{
  Prepare(eMotorLinear, 0);
  CHallAdaptRZ proc(Controller.get());
  EXPECT_DOUBLE_EQ(proc.GetStroke(), 11000.0);
  ASSERT_TRUE(proc.Execute()) << proc.GetStatusText();
  EXPECT_EQ(ValuesWritten(0x2318, 2), (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(ValuesWritten(0x607A, 0), (std::vector<int64_t>{-5500, 11000, -5500}));
  EXPECT_EQ(Drive().Motion().Position, 0);
  EXPECT_EQ(ValuesWritten(0x6081, 0), (std::vector<int64_t>{50, 100}));
  EXPECT_EQ(ValuesWritten(0x6083, 0), (std::vector<int64_t>{50, 1000}));
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(Drive().Motion().Mode, 1);
  EXPECT_EQ(Kept(0x2331, 1), 4);
  EXPECT_EQ(ValuesWritten(0x2331, 3), (std::vector<int64_t>{0, 2})) << "the set-point source is put back";
  EXPECT_EQ(Kept(0x2331, 3), 2);

  // The linear run's move time: the ramp up to 0.05 below 0.05 of distance, then cruising.
  EXPECT_EQ(CHallAdaptRZ::MoveTime(11000), 938);
  EXPECT_EQ(CHallAdaptRZ::MoveTime(50000), 2000);
  EXPECT_EQ(CHallAdaptRZ::MoveTime(100000), 3000);
}

TEST_F(HallRun, LinearFailuresRestore)
{
  // A rod shorter than the stroke: refused before anything is written.
  Prepare(eMotorLinear, 0, 10.0);
  {
    CHallAdaptRZ proc(Controller.get());
    EXPECT_FALSE(proc.Execute());
    EXPECT_EQ(proc.GetStatusText(), "Die Länge des Läuferstabs reicht für den automatischen Abgleich nicht aus.");
    EXPECT_TRUE(Drive().Writes().empty() || ValuesWritten(0x6060, 0).empty());
    EXPECT_TRUE(ValuesWritten(0x607A, 0).empty());
  }
  // The rod never reaches its target: power off, 1577, everything back.
  Prepare(eMotorLinear, 0);
  Drive().OnWrite(0x6081, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  auto motion = Drive().Motion();
  motion.ProfileVelocity = 1;
  Drive().SetMotion(motion);
  {
    CHallAdaptRZ proc(Controller.get());
    EXPECT_FALSE(proc.Execute());
    EXPECT_EQ(proc.GetStatusText(), "Der Motor läuft nicht an.");
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Drive().Motion().Mode, 1);
    EXPECT_EQ(ValuesWritten(0x2318, 2), (std::vector<int64_t>{}));
    EXPECT_EQ(ValuesWritten(0x6081, 0).back(), 100);
  }
}

// A move the drive refuses is no move: the rod stands at its old target with "target reached"
// still set, so the run fails there instead of adapting on a standing rod and saying it succeeded.
TEST_F(HallRun, ALinearMoveTheDriveRefusesFailsTheRun)
{
  for (const int refused : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "move " << refused << " refused");
    Prepare(eMotorLinear, 0);
    LinearDeceleration = Kept(0x6084, 0);
    int moves = 0;
    Drive().OnWrite(0x607A, 0, [this, &moves, refused](const std::vector<uint8_t>& data) {
      if (++moves == refused)
        return SSdoReply::Refused(kAbortValueRange);
      auto motion = Drive().Motion();
      motion.TargetPosition = static_cast<int32_t>(CScriptedVX5::Signed(data));
      Drive().SetMotion(motion);
      return SSdoReply::Passed();
    });
    CHallAdaptRZ proc(Controller.get());
    EXPECT_FALSE(proc.Execute());
    EXPECT_NE(proc.GetStatusText(), GetSys().LoadText(1575)) << "reported as a success";
    ExpectNoProgressText(proc.GetStatusText());
    EXPECT_EQ(moves, refused) << "no further move after the refused one";
    EXPECT_TRUE(PowerOff());
    EXPECT_TRUE(RestoredLinear());
    Drive().RemoveHooks(0x607A, 0);
    Controller->DisablePowerStage();
  }
}

// Every request of a rotary motor's adaptation refused or never answered, and a second start and
// a cancel inside every wait: the power stage ends off, the drive's settings are back or the text
// says they are not, and only a run that measured reports success.
TEST_F(HallRun, FailureSweepLeavesTheDriveAsItWasOrSaysSo)
{
  CProcedureRuns<CHallAdaptBL> runs;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  runs.Attach(sweep, [this] { return std::make_unique<CHallAdaptBL>(Controller.get()); });
  sweep.Reset = [&] {
    Controller->DisablePowerStage();
    Prepare(eMotorBrushless, 1000);
  };
  sweep.Check = [&](const SSweepCase& c) {
    runs.ExpectEnd(c, PowerOff(), RestoredRotary());
    if (!runs.Result)
      ExpectNoProgressText(runs.Procedure->GetStatusText());
    if (runs.Result) {
      const auto offsets = ValuesWritten(0x2329, 8);
      ASSERT_FALSE(offsets.empty());
      EXPECT_NEAR(offsets.back(), -1000, 1) << "a success with no measured offset";
    }
  };
  sweep.SweepRequests();
  sweep.SweepWaits();
}

// The same for a linear motor: its moves, the offset adjustment switched on between them and the
// profile it changes.
TEST_F(HallRun, LinearFailureSweepLeavesTheDriveAsItWasOrSaysSo)
{
  CProcedureRuns<CHallAdaptRZ> runs;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  // The moves poll the statusword alike many times.
  sweep.MaxOccurrences = 2;
  sweep.WaitStride = 2;
  runs.Attach(sweep, [this] { return std::make_unique<CHallAdaptRZ>(Controller.get()); });
  sweep.Reset = [&] {
    Controller->DisablePowerStage();
    Prepare(eMotorLinear, 0);
    LinearDeceleration = Kept(0x6084, 0);
    Drive().ClearRequests();
  };
  sweep.Check = [&](const SSweepCase& c) {
    runs.ExpectEnd(c, PowerOff(), RestoredLinear());
    if (!runs.Result)
      ExpectNoProgressText(runs.Procedure->GetStatusText());
  };
  sweep.SweepRequests();
  sweep.SweepWaits();
}

}  // namespace
