// The Limits, Operation, System and Optional groups of the VX5 family on the scripted drive.
#include "GroupsFixture.h"
#include "FailureSweep.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "CCfgDriveVX5.h"
#include "CCfgLimitsVX5.h"
#include "CCfgOperationVX5.h"
#include "CCfgOptionalVX5.h"
#include "CCfgSystemVX5.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CLimitsData.h"
#include "COperationData.h"
#include "COptionalData.h"
#include "CSysData.h"
#include "ISys.h"
#include "MotorFields.h"

namespace groupstest {
namespace {

class Groups : public GroupsOnScriptedDrive
{
protected:
  void SetUp() override
  {
    GroupsOnScriptedDrive::SetUp();
    // The emulator keeps 0x233F as a record; the family's drives have one option word.
    Drive().OnWrite(0x233F, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    Drive().Store(0x233F, 0, {0x00, 0x80});
  }
  // 2.5 A x 20 mNm/A: 0.05 Nm per unit of the drive's current limits.
  void SetMotor(CController& controller)
  {
    SMotor motor;
    motor.Name = motor.CatalogNumber = "M";
    motor.Data.Type = eMotorBrushless;
    motor.Data.Values[eMvRatedCurrent] = 2.5;
    motor.Data.Values[eMvTorqueConstant] = 20;
    controller.GetDeviceSettings()->GetDriveData()->SetMotor(motor);
  }
};

TEST_F(Groups, HomingTorqueDoesNotDriftOverApplies)
{
  CController& controller = MakeController();
  SetMotor(controller);
  Put(0x2350, 0, 777, 6);
  CCfgLimitsVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(group.GetLimitsData().GetHoming().TorqueLimit, 38);  // 777 x 0.05, truncated
  for (int round = 0; round < 3; ++round) {
    group.Open();
    Drive().ClearRequests();
    ASSERT_TRUE(group.Apply()) << group.GetError().Text;
    EXPECT_EQ(LastWrite(0x2350, 0), 777) << round;
    EXPECT_EQ(LastWrite(0x2351, 0), 777) << round;
    ASSERT_TRUE(group.Reload());
    EXPECT_EQ(group.GetLimitsData().GetHoming().TorqueLimit, 38) << round;
  }
  // A torque the user enters is written as the nearest drive value.
  SHoming homing = group.GetLimitsData().GetHoming();
  homing.TorqueLimit = 41;
  group.GetLimitsData().SetHoming(homing);
  ASSERT_TRUE(group.Apply());
  EXPECT_EQ(LastWrite(0x2350, 0), 820);
  // Read back it stays as entered.
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(group.GetLimitsData().GetHoming().TorqueLimit, 41);
}

TEST_F(Groups, LimitsWrittenInOrder)
{
  // Six digital inputs: inputs 7 and 8 are the analog inputs serving as digital ones.
  Drive().Store(0x2300, 1, CScriptedVX5::Bytes(6, 1));
  CController& controller = MakeController();
  SetMotor(controller);
  CCfgLimitsVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  group.Open();
  group.GetLimitsData().SetMaxCurrent(150);
  group.GetLimitsData().SetPosLimits({0, 0, true, false});
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  const std::vector<SKey> expected = {
    {0x2329, 3}, {0x60E0, 0}, {0x60E1, 0}, {0x6080, 0},
    {0x2310, 1}, {0x2310, 2}, {0x2310, 4}, {0x2310, 16},
    {0x607C, 0}, {0x6098, 0}, {0x6099, 1}, {0x6099, 2},
    {0x2350, 0}, {0x2351, 0}, {0x2324, 2},
    {0x607D, 2}, {0x607D, 1}, {0x607D, 2}, {0x607B, 2}, {0x607B, 1}, {0x607B, 2}, {0x233F, 0},
  };
  EXPECT_EQ(WrittenKeys(), expected);
  EXPECT_EQ(LastWrite(0x2329, 3), 3750);
  EXPECT_EQ(LastWrite(0x60E0, 0), 1500);
  EXPECT_EQ(LastWrite(0x607D, 1), INT32_MIN);
  EXPECT_EQ(LastWrite(0x607B, 1), -2147483647);
  EXPECT_EQ(LastWrite(0x607B, 2), 2147483646);
  EXPECT_EQ(LastWrite(0x233F, 0) & 0x12, 0);
  // No limits read back as none.
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(group.GetLimitsData().GetPosLimits().LowerLimit, 0);
  EXPECT_EQ(group.GetLimitsData().GetPosLimits().UpperLimit, 0);
  EXPECT_EQ(group.GetLimitsData().GetMaxCurrent(), 150u);

  group.GetLimitsData().SetPosLimits({-1000, 1000, true, true});
  SDigIn in;
  in.connector.type = 5;
  in.connector.number = 8;
  group.GetLimitsData().SetNegativeLimitSwitches({in});
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  ASSERT_EQ(controller.GetDigitalInputCount(), 6);
  EXPECT_EQ(LastWrite(0x2300, 4), 2);
  EXPECT_EQ(LastWrite(0x2310, 1), int8_t(0x80));
  EXPECT_EQ(LastWrite(0x607B, 1), INT32_MIN);
  EXPECT_EQ(LastWrite(0x233F, 0) & 0x12, 0x2);
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(group.GetLimitsData().GetPosLimits().LowerLimit, -1000);
  EXPECT_TRUE(group.GetLimitsData().GetPosLimits().LimitsInHomingMode);
}

// A drive may report up to 255 inputs (0x2300.1); its switch masks have a bit for the first
// eight. A switch on any other input has no bit (shifting by its number is not even defined
// beyond 64): the apply ends with a note before it touches the drive.
TEST_F(Groups, SwitchesOnInputsWithoutAMaskBitEndTheApplyBeforeAnyWrite)
{
  Drive().Store(0x2300, 1, CScriptedVX5::Bytes(255, 1));
  CController& controller = MakeController();
  ASSERT_EQ(controller.GetDigitalInputCount(), 255);
  SetMotor(controller);
  CCfgLimitsVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  group.Open();
  const auto input = [](int number) {
    SDigIn in;
    in.connector.type = 5;
    in.connector.number = number;
    return in;
  };
  const struct
  {
    const char* What;
    int Negative, Positive, Home;  // 0: none
    const char* Note;              // empty: applied
  } cases[] = {
    {"negative on 9", 9, 0, 0, "Ein Endschalter liegt an Eingang 9: Der Antrieb nimmt Endschalter nur an den Eingängen 1 bis 8."},
    {"positive on 70", 0, 70, 0, "Ein Endschalter liegt an Eingang 70:"},
    {"home on 9", 0, 0, 9, "Der Referenzschalter liegt an Eingang 9: Der Antrieb nimmt ihn nur an den Eingängen 1 bis 8."},
    {"home on 70", 0, 0, 70, "Der Referenzschalter liegt an Eingang 70:"},
    {"home on 255", 0, 0, 255, "Der Referenzschalter liegt an Eingang 255:"},
    {"all on 8", 8, 8, 8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    group.GetLimitsData().SetNegativeLimitSwitches(c.Negative ? std::vector<SDigIn>{input(c.Negative)} : std::vector<SDigIn>{});
    group.GetLimitsData().SetPositiveLimitSwitches(c.Positive ? std::vector<SDigIn>{input(c.Positive)} : std::vector<SDigIn>{});
    group.GetLimitsData().SetHomeSwitch(c.Home ? input(c.Home) : SDigIn{});
    Put(0x2310, 15, 0x0F, 5);
    Drive().ClearRequests();
    const bool applied = group.Apply();
    if (*c.Note) {
      EXPECT_FALSE(applied);
      EXPECT_EQ(group.GetError().Text.rfind(c.Note, 0), 0u) << group.GetError().Text;
      EXPECT_TRUE(Drive().Writes().empty()) << "nothing of the group reached the drive";
    } else {
      ASSERT_TRUE(applied) << group.GetError().Text;
      EXPECT_EQ(LastWrite(0x2310, 1), int8_t(0x80));
      EXPECT_EQ(LastWrite(0x2310, 2), int8_t(0x80));
      EXPECT_EQ(LastWrite(0x2310, 4), 8);
      EXPECT_EQ(LastWrite(0x2310, 15), int8_t(0x8F));
    }
  }
}

// A current limit from a settings file that its objects cannot hold ends the apply before any
// write (the milliamperes made from it would not even fit an int32).
TEST_F(Groups, ACurrentLimitItsObjectsCannotHoldEndsTheApplyBeforeAnyWrite)
{
  CController& controller = MakeController();
  SetMotor(controller);
  CCfgLimitsVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  group.Open();
  group.GetLimitsData().SetMaxCurrent(4000000000u);
  Drive().ClearRequests();
  EXPECT_FALSE(group.Apply());
  EXPECT_NE(group.GetError().Text.find("(0x60E0.00)"), std::string::npos) << group.GetError().Text;
  EXPECT_TRUE(Drive().Writes().empty());
}

TEST_F(Groups, OperationFromAnalogInputTwo)
{
  CController& controller = MakeController();
  CCfgOperationVX5 group(&controller, &controller);
  group.Open();
  SControl control = group.GetOperationData().GetControl();
  control.ControlValue = 2;
  control.SetpointSource = eConnectorAnalog;
  control.SetpointConnector.type = 7;
  control.SetpointConnector.number = 2;
  control.AutoEnable = true;
  group.GetOperationData().SetControl(control);
  SSignalScaling scaling;
  scaling.GainNumerator = 3;
  scaling.GainDenominator = 2;
  group.GetOperationData().SetSignalScaling(scaling);
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  const std::vector<SKey> expected = {{0x2313, 17}, {0x2313, 18}, {0x2313, 22}, {0x2313, 23}, {0x2331, 2},
                                      {0x2331, 3},  {0x2331, 4},  {0x2331, 3},  {0x233F, 0},  {0x6060, 0},
                                      {0x2346, 2}};
  EXPECT_EQ(WrittenKeys(), expected);
  EXPECT_EQ(LastWrite(0x2313, 17), (3 << 16) | 2);
  EXPECT_EQ(LastWrite(0x2331, 3), 2);
  EXPECT_EQ(LastWrite(0x6060, 0), controller.ToDeviceMode(11));
  EXPECT_EQ(LastWrite(0x2346, 2), 1);
  EXPECT_EQ(LastWrite(0x233F, 0) & 0x44, 0x4);

  controller.GetDeviceSettings()->GetOperationData()->SetControl(SControl{});
  ASSERT_TRUE(group.Reload());
  const SControl& read = controller.GetDeviceSettings()->GetOperationData()->GetControl();
  EXPECT_EQ(read.ControlValue, 2);
  EXPECT_EQ(read.SetpointSource, eConnectorAnalog);
  EXPECT_EQ(read.SetpointConnector.number, 2);
  EXPECT_TRUE(read.AutoEnable);
  EXPECT_EQ(controller.GetDeviceSettings()->GetOperationData()->GetSignalScaling().GainNumerator, 3);
  EXPECT_EQ(group.GetOpMode(), 11);
}

// The groups whose settings an enabled drive acts on at once (motor, gear and sensors; load,
// load-side encoder, units and controller parameters; limits; operating mode and set-point
// source; PDO mapping, node number and bit rate), each with an edit to apply.
class MotionGroups : public Groups
{
protected:
  struct SGroup
  {
    const char* Name;
    CCfgGroup* Group;
    std::function<void()> Edit;
  };
  void SetUp() override
  {
    Groups::SetUp();
    CController& controller = MakeController();
    SetMotor(controller);
    PrepareDriveSystem();
    DriveGroup = std::make_unique<CCfgDriveVX5>(&controller, &controller);
    System = std::make_unique<CCfgSystemVX5>(&controller, &controller);
    Limits = std::make_unique<CCfgLimitsVX5>(&controller, &controller);
    Operation = std::make_unique<CCfgOperationVX5>(&controller, &controller);
    Optional = std::make_unique<CCfgOptionalVX5>(&controller, &controller);
    ASSERT_TRUE(DriveGroup->Reload());
    ASSERT_TRUE(System->Reload());
    ASSERT_TRUE(Limits->Reload());
    ASSERT_TRUE(Optional->Reload());
    Cases = {
      {"drive", DriveGroup.get(),
       [this] {
         SGear gear = DriveGroup->GetWorkingData().GetGear();
         gear.Numerator = 7;
         DriveGroup->GetWorkingData().SetGear(gear);
       }},
      {"system", System.get(),
       [this] {
         System->GetSysData().SetLoad(40.0);
         System->GetSysData().SetOverVoltageThreshold(31000);
       }},
      {"limits", Limits.get(),
       [this] {
         Limits->GetLimitsData().SetMaxCurrent(120);
         Limits->GetLimitsData().SetPosLimits({-1000, 1000, true, true});
       }},
      {"operation", Operation.get(),
       [this] {
         SControl control = Operation->GetOperationData().GetControl();
         control.ControlValue = 2;
         control.SetpointSource = eConnectorAnalog;
         control.SetpointConnector.type = 7;
         control.SetpointConnector.number = 2;
         Operation->GetOperationData().SetControl(control);
       }},
      {"optional", Optional.get(),
       [this] {
         Optional->GetOptionalData().SetInterfaceFlags(true, true, false, false, true, false, false, true, false);
       }},
    };
  }
  // The group's apply swept (see below).
  void SweepApply(const SGroup& g)
  {
    SCOPED_TRACE(g.Name);
    std::set<SKey> cleanWrites;
    bool applied = false;
    CFailureSweep sweep(Drive(), &Sys.OnDelay);
    sweep.Reset = [&] {
      ASSERT_TRUE(Controller->EnablePowerStage());
      g.Group->Open();
      g.Edit();
      Drive().ClearRequests();
    };
    sweep.Run = [&](const SSweepCase&) { applied = g.Group->Apply(); };
    sweep.Check = [&](const SSweepCase& c) {
      const auto writes = Drive().Writes();
      std::set<SKey> reached;
      bool off = false;  // the power stage was switched off before the first write of the group
      bool groupWriteWhileOn = false;
      for (const auto& [index, sub, value] : writes) {
        if (index == 0x6040) {
          off = off || (value & 0x82) == 0;
          continue;
        }
        groupWriteWhileOn = groupWriteWhileOn || !off;
        reached.insert({index, sub});
      }
      EXPECT_FALSE(groupWriteWhileOn) << "a setting reached the drive with its power stage on";
      const std::string error = g.Group->GetError().Text;
      if (c.Kind == SSweepCase::Clean) {
        ASSERT_TRUE(applied) << error;
        cleanWrites = reached;
      } else if (applied) {
        EXPECT_EQ(reached, cleanWrites) << "shown as applied, but the drive lacks writes";
      } else {
        EXPECT_FALSE(error.empty());
        for (const SKey& key : reached) {
          char name[16];
          std::snprintf(name, sizeof name, "0x%04X.%02X", unsigned(key.first), unsigned(key.second));
          EXPECT_NE(error.find(name), std::string::npos) << name << " reached the drive but is not named: " << error;
        }
      }
    };
    sweep.SweepRequests();
  }
  void TearDown() override
  {
    Optional.reset();
    Operation.reset();
    Limits.reset();
    System.reset();
    DriveGroup.reset();
    Groups::TearDown();
  }

  std::unique_ptr<CCfgDriveVX5> DriveGroup;
  std::unique_ptr<CCfgSystemVX5> System;
  std::unique_ptr<CCfgLimitsVX5> Limits;
  std::unique_ptr<CCfgOperationVX5> Operation;
  std::unique_ptr<CCfgOptionalVX5> Optional;
  std::vector<SGroup> Cases;
};

// An enabled drive would act at once on a new operating mode, set-point source or limit (an
// analog input the motor starts to follow): those groups switch the power stage off before
// their first write, and write nothing when the drive keeps it on or does not answer at all.
TEST_F(MotionGroups, ModeSourceAndLimitsAreWrittenWithThePowerStageOff)
{
  enum eDrive { Obeys, KeepsPowerOn, Unreachable };
  for (const eDrive drive : {Obeys, KeepsPowerOn, Unreachable}) {
    const bool keepsPowerOn = drive != Obeys;
    // From here the drive ignores the controlword: its power stage stays on.
    if (drive == KeepsPowerOn) {
      ASSERT_TRUE(Controller->EnablePowerStage());
      Drive().OnWrite(0x6040, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    }
    for (const SGroup& c : Cases) {
      SCOPED_TRACE(std::string(c.Name) + (drive == KeepsPowerOn ? ", power stage stays on" : drive == Unreachable ? ", controlword and statusword refused" : ""));
      ASSERT_TRUE(Controller->EnablePowerStage());
      c.Group->Open();
      c.Edit();
      Drive().ClearRequests();
      // Neither the controlword nor the statusword comes through: nothing says the stage is off.
      if (drive == Unreachable)
        Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
          return index == (write ? 0x6040 : 0x6041) ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
        });
      const bool applied = c.Group->Apply();
      Drive().SetFaultHook(nullptr);
      const auto writes = Drive().Writes();
      const auto firstOther = std::find_if(writes.begin(), writes.end(), [](const auto& w) { return std::get<0>(w) != 0x6040; });
      if (keepsPowerOn) {
        EXPECT_FALSE(applied);
        EXPECT_EQ(c.Group->GetError().Text, LoadText(kTextPowerStageStillOn));
        EXPECT_EQ(firstOther, writes.end()) << "nothing but the controlword was written";
      } else {
        EXPECT_TRUE(applied) << c.Group->GetError().Text;
        ASSERT_NE(firstOther, writes.begin()) << "the power stage went off first";
        EXPECT_EQ(std::get<2>(*std::prev(firstOther)) & 0x82, 0) << "disable voltage";
        EXPECT_FALSE(Controller->IsPowerStageEnabled());
      }
    }
  }
}

// Each group's apply with every request refused or never answered, on a drive whose power
// stage the user had on: the power stage is off before anything of the group reaches the drive,
// a success means the drive took every write of a clean apply, and a failure names everything
// the drive already took. One test per group of many writes, one for the three small ones.
TEST_F(MotionGroups, FailureSweepOfTheAppliesTellsWhatReachedTheDrive)
{
  for (const SGroup& g : Cases)
    if (g.Group != DriveGroup.get() && g.Group != System.get())
      SweepApply(g);
}

TEST_F(MotionGroups, FailureSweepOfTheDriveGroupsApplyTellsWhatReachedTheDrive)
{
  SweepApply(Cases[0]);
}

TEST_F(MotionGroups, FailureSweepOfTheSystemGroupsApplyTellsWhatReachedTheDrive)
{
  SweepApply(Cases[1]);
}

TEST(PackedGain, SignedHalves)
{
  int64_t n = 0, d = 0;
  UnpackGain(0xFFFF0001, 4, n, d);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(d, 1);
  UnpackGain(0x0302, 2, n, d);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(d, 2);
}

// Controller parameters that cannot be computed say why, as far as the motor's data show it.
TEST(ControllerParameterFailure, SaysWhyBelowText2006)
{
  const struct {
    const char* Name;
    double Resistance;
    double Inertia;
    const char* Reason;
  } cases[] = {
    {"", 1.2, 10.0, "Es ist kein Motor eingestellt, und die Reglerparameter werden aus den Daten des Motors berechnet"},
    {"MOT-1", 0.0, 10.0, "Die Daten des Motors „MOT-1“ nennen keinen Anschlusswiderstand."},
    {"MOT-1", 1.2, 0.0, "Die Daten des Motors „MOT-1“ nennen kein Rotorträgheitsmoment."},
    {"MOT-1", 1.2, 10.0, "Aus den Daten von Motor, Last und Rückführung ergeben sich keine gültigen Reglerparameter."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Reason);
    CDriveData drive;
    SMotor motor;
    motor.Name = c.Name;
    motor.Data.Values[eMvResistance] = c.Resistance;
    motor.Data.Values[eMvRotorInertia] = c.Inertia;
    drive.SetMotor(motor);
    const std::string text = CCfgDriveVX5::ControllerParameterFailureText(drive);
    EXPECT_EQ(text.rfind("Bei der Konfiguration der Reglerparameter ist ein Fehler aufgetreten.\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
  }
}

TEST_F(Groups, SystemWritesThresholdThermalLoadAndControllerDefaults)
{
  CController& controller = MakeController();
  CCfgSystemVX5 group(&controller, &controller);
  group.Open();
  group.GetSysData().SetOverVoltageThreshold(31999);
  group.GetSysData().SetLoad(50.0);
  SThermal thermal = group.GetSysData().GetThermal();
  thermal.Mounting = eMountingPlasticFlange;
  group.GetSysData().SetThermal(thermal);
  Drive().ClearRequests();
  // Without motor data the default controller parameters cannot be computed: text 2006, after
  // the load went to the drive.
  EXPECT_FALSE(group.Apply());
  // It says why, before the objects already written.
  EXPECT_EQ(group.GetError().Text.rfind("Bei der Konfiguration der Reglerparameter ist ein Fehler aufgetreten.\n"
                                        "Es ist kein Motor eingestellt, und die Reglerparameter werden aus den Daten des "
                                        "Motors berechnet: Wählen Sie zuerst in der Gruppe „Antrieb“ einen Motor und "
                                        "übernehmen Sie ihn.\nBereits in den Antrieb geschrieben:", 0),
            0u) << group.GetError().Text;
  EXPECT_EQ(LastWrite(0x2325, 4), 3199);
  EXPECT_EQ(LastWrite(0x232A, 9), 15);
  EXPECT_EQ(LastWrite(0x2329, 10), 50000);  // rotary: gcm² x 1000
  EXPECT_EQ(LastWrite(0x2342, 1), -1);
  EXPECT_EQ(group.ReadOverVoltageThreshold(), 31990u);
  EXPECT_EQ(group.GetItemMode(9), 1);
  EXPECT_EQ(group.IsItemAvailable(8), 1);
}

TEST_F(Groups, SystemReadsUnitsAndKeepsAnEnteredLoad)
{
  CController& controller = MakeController();
  CCfgSystemVX5 group(&controller, &controller);
  // Offline the dictionary's values count; the unit texts as the drive keeps them.
  Device->Online = false;
  const auto texts = CSysData::GetUnitTexts();
  controller.GetObject({0x2603, 2, 9, 0, 0})->ValueText = texts.at(eUnitMillimetre) + "|" + texts.at(eUnitMmPerSecond);
  controller.GetObject({0x2329, 10, 7, 0, 0xFFFFFFFF})->Value = 12346;
  ASSERT_TRUE(group.Reload());
  const CSysData& stored = *controller.GetDeviceSettings()->GetSysData();
  EXPECT_EQ(stored.GetUnits().PositionUnit, eUnitMillimetre);
  EXPECT_EQ(stored.GetUnits().VelocityUnit, eUnitMmPerSecond);
  EXPECT_DOUBLE_EQ(stored.GetLoad(), 12.346);
  // An entered load that maps to the drive's value stays as entered.
  group.GetSysData().SetLoad(12.3456);
  controller.GetDeviceSettings()->GetSysData()->SetLoad(12.3456);
  ASSERT_TRUE(group.Reload());
  EXPECT_DOUBLE_EQ(stored.GetLoad(), 12.3456);
  // A text with two bars keeps the defaults.
  controller.GetObject({0x2603, 2, 9, 0, 0})->ValueText = "a|b|c";
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(stored.GetUnits().PositionUnit, eUnitInc);
  EXPECT_EQ(stored.GetUnits().VelocityUnit, eUnitRpm);
}

TEST(StepFractions, LinearMeasuringSystem)
{
  const SFraction feed{1, 5000};
  EXPECT_EQ(IncrementsFromStep({1, 1}, feed), 5000);
  EXPECT_EQ(StepFromIncrements(5000, feed), (SFraction{1, 1}));
  EXPECT_EQ(AbsoluteGainFromStep({1, 1}, 12, feed), ReduceFraction({5000, 4096}));
}

TEST_F(Groups, OptionalFlagsAndBitRateIndex)
{
  CController& controller = MakeController();
  Put(0x2400, 1, 2, 5);
  CCfgOptionalVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  EXPECT_EQ(group.GetOptionalData().GetCommSettings().CanBaudrateIndex, 6);
  EXPECT_EQ(group.GetOptionalData().GetCommSettings().NodeNumber, 0);
  group.Open();
  Drive().ClearRequests();
  // Nothing edited: neither node number nor bit rate nor flags are touched.
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  EXPECT_TRUE(Drive().Writes().empty());
  group.GetOptionalData().SetInterfaceFlags(true, false, false, false, true, false, false, true, false);
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  EXPECT_EQ(LastWrite(0x2400, 4), 0x48001);
  EXPECT_EQ(LastWrite(0x2400, 5), 0);
  EXPECT_FALSE(group.GetOptionalData().GetCommSettings().FlagsChanged);
}

// The drive refused the interface flags once: the next apply writes them again instead of
// reporting success without writing.
TEST_F(Groups, RefusedInterfaceFlagsAreWrittenByTheNextApply)
{
  CController& controller = MakeController();
  CCfgOptionalVX5 group(&controller, &controller);
  ASSERT_TRUE(group.Reload());
  group.Open();
  group.GetOptionalData().SetInterfaceFlags(true, false, false, false, true, false, false, true, false);
  Drive().OnWrite(0x2400, 4, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  EXPECT_FALSE(group.Apply());
  EXPECT_NE(group.GetError().Text.find("0x2400"), std::string::npos) << group.GetError().Text;
  EXPECT_TRUE(group.GetOptionalData().GetCommSettings().FlagsChanged);
  Drive().RemoveHooks(0x2400, 4);
  Drive().ClearRequests();
  ASSERT_TRUE(group.Apply()) << group.GetError().Text;
  EXPECT_EQ(LastWrite(0x2400, 4), 0x48001);
  EXPECT_FALSE(group.GetOptionalData().GetCommSettings().FlagsChanged);
}

// The PWM input comes from the drive (0x2317.1); only inputs that 0x2310.15 has a bit for are
// taken off the switch inputs.
TEST_F(Groups, PwmInputClearsOnlyAnExistingSwitchInputBit)
{
  CController& controller = MakeController();
  CCfgOperationVX5 group(&controller, &controller);
  // A drive that holds any input number takes it back.
  Drive().OnWrite(0x2317, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  const struct {
    int Input;
    int64_t SwitchInputs;  // written to 0x2310.15 (one byte, read back signed); -1 not written
  } cases[] = {{2, int8_t(0xFD)}, {8, 0x7F}, {9, -1}, {70, -1}, {200, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    Put(0x2310, 15, 0xFF, 5);
    group.Open();
    SControl control = group.GetOperationData().GetControl();
    control.ControlValue = 2;
    control.SetpointSource = eConnectorPwm;
    control.SetpointConnector.type = 5;
    control.SetpointConnector.number = c.Input;
    group.GetOperationData().SetControl(control);
    Drive().ClearRequests();
    group.Apply();
    EXPECT_EQ(LastWrite(0x2310, 15), c.SwitchInputs);
    group.DiscardChanges();
  }
}

// A load that the drive cannot hold never reaches 0x2329.10: neither from the settings file
// (read as no load) nor entered.
TEST_F(Groups, ALoadTheDriveCannotHoldIsNeverWritten)
{
  const fs::path file = fs::path(std::getenv("HOME")) / "LoadSettings" / "DriveSettings.xml";
  fs::create_directories(file.parent_path());
  for (const char* text : {"inf", "-inf", "nan", "-3.5", "1e400"}) {
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings Name=\"Settings\">\n"
                           "  <CSysData Name=\"CSysData\" Load=\"" << text << "\"/>\n</Settings>\n";
    CDeviceSettings settings;
    settings.LoadFromFile(file.string());
    EXPECT_EQ(settings.GetSysData()->GetLoad(), 0.0) << text;
  }

  CController& controller = MakeController();
  CCfgSystemVX5 group(&controller, &controller);
  const double bad[] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), -1.0,
                        1e12};
  for (double load : bad) {
    SCOPED_TRACE(load);
    group.Open();
    group.GetSysData().SetLoad(load);
    Drive().ClearRequests();
    EXPECT_FALSE(group.Apply());
    EXPECT_NE(group.GetError().Text.find(LoadText(13901)), std::string::npos) << group.GetError().Text;
    EXPECT_EQ(LastWrite(0x2329, 10), -1);
    group.DiscardChanges();
  }
}

TEST(StepFractions, AbsoluteGainOfAnyBitCount)
{
  const SFraction feed{1, 5000};
  // 625/512 at 13 bits over 5000 steps per unit.
  EXPECT_EQ(StepFromAbsoluteGain({625, 512}, 13, feed), (SFraction{1, 2}));
  EXPECT_EQ(StepFromAbsoluteGain({1, 1}, 0, {1, 1}), (SFraction{1, 1}));
  // Bit counts the drive may announce beyond any shift: a tiny step, never a wrapped one.
  for (int bits : {62, 63, 64, 200, 255}) {
    const SFraction step = StepFromAbsoluteGain({0xFFFF, 0xFFFF}, bits, {4294967295, 1});
    EXPECT_GT(step.Numerator, 0) << bits;
    EXPECT_GT(step.Denominator, 0) << bits;
    EXPECT_LT(FractionFactor(step), 1e-9) << bits;
  }
}

}  // namespace
}  // namespace groupstest
