// Current and velocity limits, homing, switches and software position limits of the Limits group.
#include <gtest/gtest.h>

#include "CCfgHoming.h"
#include "CCfgMaxCurrent.h"
#include "CCfgPosLimits.h"
#include "CCfgSwitches.h"
#include "CParameter.h"
#include "CfgFixture.h"

using namespace cfg_test;

namespace {

// Starts from a brushless motor with 4 A and 100 mNm/A, so 100 % current is 0.4 Nm. The expected
// torques and percentages below build on these two numbers.
class CfgLimitsItems : public CCfgFixture
{
protected:
  void SetUp() override
  {
    CCfgFixture::SetUp();
    // The separator is global, so the old one is kept for TearDown. The expected texts, such as
    // 0,2 Nm, need the comma.
    Separator = GetDecimalSeparator();
    SetDecimalSeparator(',');
    Controller.Parameters = {{11, {0x6099, 2, 7, 0, 4294967295LL}},
                             {12, {0x6099, 1, 7, 0, 4294967295LL}},
                             {14, {0x2350, 0, 6, 0, 6000}},
                             {19, {0x2324, 2, 6, 0, 65535}}};
    SetMotor(eMotorBrushless, 4.0, 100.0);
    Group = std::make_unique<CTestLimits>(&Controller, &Controller);
  }
  void TearDown() override
  {
    Group.reset();
    SetDecimalSeparator(Separator);
    CCfgFixture::TearDown();
  }
  // Rated current (A) and torque constant (mNm/A, N/A linear) of the stored motor.
  void SetMotor(int type, double ratedCurrent, double torqueConstant)
  {
    SMotor motor;
    motor.Name = "M";
    motor.Data.Type = type;
    // The value array is addressed by number: 12 is the rated current and 5 the torque constant.
    // The nominal voltage, 0, is not set here, so tests that need a motor speed build their own
    // motor.
    motor.Data.Values[12] = ratedCurrent;
    motor.Data.Values[5] = torqueConstant;
    Settings.GetDriveData()->SetMotor(motor);
  }
  // The torque is in Nm and the speed in 1/min. A zero for either means that the gear sets no such
  // limit.
  void SetGear(int64_t numerator, int64_t denominator, double maxTorque, int maxSpeed)
  {
    SGear gear;
    gear.Name = "G";
    gear.Numerator = numerator;
    gear.Denominator = denominator;
    gear.MaxShortTermTorque = maxTorque;
    gear.MaxInputSpeed = maxSpeed;
    Settings.GetDriveData()->SetGear(gear);
  }
  // Reduces the methods to their numbers and keeps the order of the list, which the tests compare
  // too.
  std::vector<int> MethodNumbers(CCfgHoming& item, int type)
  {
    std::vector<int> numbers;
    for (const SHomingMethod& m : item.GetMethods(type))
      numbers.push_back(m.Method);
    return numbers;
  }
  // An input of the drive's list for digital inputs.
  SDigIn Input(int n)
  {
    SDigIn digIn;
    // at() throws if the drive lists fewer inputs than a test asks for, instead of reading past
    // the end.
    digIn.connector = Controller.GetConnectors(eConnectorDigIn).at(static_cast<size_t>(n));
    return digIn;
  }

  char Separator = '.';
  std::unique_ptr<CTestLimits> Group;
};

}  // namespace

TEST_F(CfgLimitsItems, CurrentLimitTextsAndTorque)
{
  CCfgMaxCurrent item(Group.get());
  EXPECT_TRUE(item.IsAvailable());
  EXPECT_EQ(item.GetValueText(), "");
  item.SetMaxCurrent(150);
  EXPECT_EQ(item.GetValueText(), "150 %");
  item.SetMaxCurrent(50);
  // 50 % of the rated 4 A is 2 A, and 2 A x 100 mNm/A gives the 0.2 Nm in the text below.
  EXPECT_EQ(item.GetMaxCurrent(), 2.0);
  EXPECT_EQ(item.GetValueInfoText(), "Entspricht 2 A bzw. 0,2 Nm");
  EXPECT_EQ(item.GetGearInfoText(), "");

  // For a linear motor the constant counts as N/A, so the same 2 A give 200 N without the division
  // by 1000.
  SetMotor(eMotorLinear, 4.0, 100.0);
  EXPECT_EQ(item.GetMaxTorque(), 200.0);
  EXPECT_EQ(item.GetValueInfoText(), "Entspricht 2 A bzw. 200 N");

  // Without a torque constant the torque is 0, so even a gear that takes just 0.001 Nm brings no
  // warning.
  SetMotor(eMotorBrushless, 4.0, 0.0);
  SetGear(10, 1, 0.001, 0);
  EXPECT_EQ(item.GetMaxTorque(), 0.0);
  EXPECT_EQ(item.GetGearInfoText(), "");

  SetMotor(eMotorBrushless, 4.0, 100.0);
  // The 10:1 gear raises 0.2 Nm to 2 Nm at its output. Its own torque limit of 0 means none is
  // known, so nothing is reported.
  SetGear(10, 1, 0.0, 0);
  EXPECT_EQ(item.GetMaxTorque(), 2.0);
  EXPECT_EQ(item.GetGearInfoText(), "");
  // At 100 % the gear output carries 0.4 Nm x 10 = 4 Nm. 1.5 Nm is 37.5 % of that, rounded up to
  // 38, and the 50 % set here lies above it.
  SetGear(10, 1, 1.5, 0);
  EXPECT_EQ(item.GetGearInfoText(), "Das maximale Kurzzeitdrehmoment des Getriebes wird ab 38 % überschritten");
  // 50 % gives exactly 2 Nm, and reaching the gear's limit is not yet exceeding it.
  SetGear(10, 1, 2.0, 0);
  EXPECT_EQ(item.GetGearInfoText(), "");

  // The current default is taken from the entry's Value: 1234 becomes 123 %, a tenth with the
  // remainder dropped. The velocity default works from DefaultValue instead.
  Dictn->FindObject(0x60E0, 0)->Value = 1234;
  item.SetDefaultMaxCurrent();
  EXPECT_EQ(Group->GetLimitsData().GetMaxCurrent(), 123u);
}

TEST_F(CfgLimitsItems, VelocityLimitCaptionGearLimitAndDefault)
{
  CCfgMaxVelocity item(Group.get());
  EXPECT_EQ(item.GetVelocityUnitText(), "1/min");
  EXPECT_EQ(item.GetVelocityCaption(), "Begrenzung der Geschwindigkeit der Motorwelle");
  SetGear(2, 1, 0, 2999);
  EXPECT_EQ(item.GetVelocityCaption(), "Begrenzung der Geschwindigkeit der Motorwelle (ohne Getriebe)");
  // The gear is still stored, but for a linear motor the caption speaks of the moved load and
  // leaves the gear out.
  SetMotor(eMotorLinear, 4.0, 100.0);
  EXPECT_EQ(item.GetVelocityCaption(), "Begrenzung der Geschwindigkeit der bewegten Last");

  item.SetMaxVelocity(3000);
  EXPECT_EQ(item.GetValueText(), "3000 1/min");
  // The text names the first speed that is too high, one above the gear's 2999.
  EXPECT_EQ(item.GetGearInfoText(), "Die maximale Eingangsdrehzahl des Getriebes wird ab 3000 1/min überschritten");
  item.SetMaxVelocity(2999);
  EXPECT_EQ(item.GetGearInfoText(), "");
  // Zero stands for no limit and shows as an empty text.
  item.SetMaxVelocity(0);
  EXPECT_EQ(item.GetValueText(), "");

  // The motor is still linear and bounds nothing, so drive default and gear decide. 2543 is cut to
  // 2540, 8 is below ten and stays, and a gear speed above the default has no effect. In the last
  // row the ratio is 1:1, and the gear's speed is ignored although it is the lower one.
  const struct {
    int64_t Default;
    int64_t GearNumerator;
    int GearSpeed;
    uint32_t Stored;
  } cases[] = {{3000, 2, 2543, 2540}, {8, 1, 0, 8}, {3000, 2, 4000, 3000}, {3000, 1, 2543, 3000}};
  for (const auto& c : cases) {
    Dictn->FindObject(0x6080, 0)->DefaultValue = c.Default;
    SetGear(c.GearNumerator, 1, 0, c.GearSpeed);
    item.SetDefaultMaxVelocity();
    EXPECT_EQ(Group->GetLimitsData().GetMaxVelocity(), c.Stored) << c.Default << " " << c.GearSpeed;
  }
}

// The motor's maximum speed, nominal voltage / torque constant, bounds the limit and its default;
// a linear motor or motor data without the two values bound nothing.
TEST_F(CfgLimitsItems, VelocityLimitStopsAtTheMotorsSpeed)
{
  CCfgMaxVelocity item(Group.get());
  // The fixture's SetMotor leaves the nominal voltage unset, and the speed cannot be computed
  // without it.
  const auto motor = [this](int type, double volts, double torqueConstant) {
    SMotor m;
    m.Name = "M";
    m.Data.Type = type;
    m.Data.Values[0] = volts;
    m.Data.Values[5] = torqueConstant;
    m.Data.Values[12] = 1.0;
    Settings.GetDriveData()->SetMotor(m);
  };
  // Voltage over torque constant in Nm/A is a speed in rad/s, and 60 / 2 pi turns it into 1/min:
  // 24 / 0.0189 = 1269.8 rad/s gives 12126, and 12 / 0.010 = 1200 rad/s gives 11459. The linear
  // row has both values and still gives no limit.
  const struct {
    int Type;
    double Volts;
    double TorqueConstant;
    bool Limited;
    int Limit;
  } cases[] = {{eMotorBrushless, 24.0, 18.9, true, 12126}, {eMotorDc, 12.0, 10.0, true, 11459},
               {eMotorLinear, 48.0, 4.6, false, 0},      {eMotorDc, 0.0, 10.0, false, 0},
               {eMotorDc, 12.0, 0.0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Type << " " << c.Volts << " V " << c.TorqueConstant << " mNm/A");
    motor(c.Type, c.Volts, c.TorqueConstant);
    int limit = -1;
    EXPECT_EQ(item.GetMotorSpeedLimit(limit), c.Limited);
    if (c.Limited) {
      EXPECT_EQ(limit, c.Limit);
      EXPECT_EQ(item.GetSpeedLimitInfoText(), "Höchstens " + std::to_string(c.Limit) +
                                            " 1/min: die Drehzahl, die der Motor bei Nennspannung ohne Last erreicht");
    } else {
      EXPECT_EQ(item.GetSpeedLimitInfoText(), "");
    }
  }

  // The default follows the lowest of the drive's default, the gear and the motor, cut to tens.
  Dictn->FindObject(0x6080, 0)->DefaultValue = 20000;
  // A 1:1 gear without limits, so that only the motor stands below the drive's 20000.
  SetGear(1, 1, 0, 0);
  motor(eMotorBrushless, 24.0, 18.9);
  item.SetDefaultMaxVelocity();
  // 12126 cut to tens.
  EXPECT_EQ(Group->GetLimitsData().GetMaxVelocity(), 12120u);
  SetGear(2, 1, 0, 9000);
  item.SetDefaultMaxVelocity();
  EXPECT_EQ(Group->GetLimitsData().GetMaxVelocity(), 9000u);
  // Without a voltage the motor drops out, and the gear's 9000 is still the lowest bound.
  motor(eMotorDc, 0.0, 10.0);
  item.SetDefaultMaxVelocity();
  EXPECT_EQ(Group->GetLimitsData().GetMaxVelocity(), 9000u);
}

// Where the motor gives no speed (no data, a linear motor, data without voltage or torque
// constant) the drive's own limit, the high limit its description gives 0x6080, bounds the
// velocity limit, and the page says so; the lower of the two bounds wins. A description that
// gives only the top of the type bounds nothing.
TEST_F(CfgLimitsItems, VelocityLimitStopsAtTheDrivesLimit)
{
  CCfgMaxVelocity item(Group.get());
  SObjEntry* maxSpeed = Dictn->FindObject(0x6080, 0);
  // The entry is written through in every round, so a missing one has to end the test here.
  ASSERT_NE(maxSpeed, nullptr);
  using eBound = CCfgMaxVelocity::eSpeedBound;
  // 4294967295 is the top of an unsigned 32-bit value and counts as no limit. In the last row the
  // motor alone therefore bounds the speed, while the row before it is left with no bound.
  const struct {
    const char* Case;
    int Type;
    double Volts;
    double TorqueConstant;
    int64_t HighLimit;
    eBound Bound;
    int Limit;
  } cases[] = {
    {"no motor data", eMotorNone, 0.0, 0.0, 8000, eBound::Drive, 8000},
    {"linear motor", eMotorLinear, 48.0, 4.6, 8000, eBound::Drive, 8000},
    {"no voltage", eMotorDc, 0.0, 10.0, 8000, eBound::Drive, 8000},
    {"no torque constant", eMotorDc, 12.0, 0.0, 8000, eBound::Drive, 8000},
    {"drive below the motor", eMotorBrushless, 24.0, 18.9, 8000, eBound::Drive, 8000},
    {"motor below the drive", eMotorBrushless, 24.0, 18.9, 20000, eBound::Motor, 12126},
    {"only the type", eMotorDc, 0.0, 10.0, 4294967295LL, eBound::None, 0},
    {"only the type, motor", eMotorDc, 12.0, 10.0, 4294967295LL, eBound::Motor, 11459},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    SMotor m;
    m.Name = "M";
    m.Data.Type = c.Type;
    m.Data.Values[0] = c.Volts;
    m.Data.Values[5] = c.TorqueConstant;
    Settings.GetDriveData()->SetMotor(m);
    maxSpeed->HighLimit = c.HighLimit;
    int limit = -1;
    EXPECT_EQ(item.GetSpeedLimit(limit), c.Bound);
    if (c.Bound == eBound::None) {
      EXPECT_EQ(item.GetSpeedLimitInfoText(), "");
      // Without a bound there is no limit to compare, so the rest of the round is skipped.
      continue;
    }
    EXPECT_EQ(limit, c.Limit);
    // The info text gives the reason along with the number, so it has to change with the bound
    // that won.
    const std::string why = c.Bound == eBound::Drive
                              ? "die höchste Drehzahl, die der Antrieb nach seiner Gerätebeschreibung annimmt"
                              : "die Drehzahl, die der Motor bei Nennspannung ohne Last erreicht";
    EXPECT_EQ(item.GetSpeedLimitInfoText(), "Höchstens " + std::to_string(c.Limit) + " 1/min: " + why);
  }
}

// The default never lies above what the drive takes, even where its description's default does.
TEST_F(CfgLimitsItems, DefaultVelocityStaysInsideTheDrivesLimit)
{
  CCfgMaxVelocity item(Group.get());
  SObjEntry* maxSpeed = Dictn->FindObject(0x6080, 0);
  ASSERT_NE(maxSpeed, nullptr);
  maxSpeed->DefaultValue = 20000;
  // Not a multiple of ten on purpose: cut down, 8005 becomes 8000, whereas rounding up would leave
  // the drive's range.
  maxSpeed->HighLimit = 8005;
  SMotor m;
  m.Name = "M";
  // A linear motor gives no speed and no gear is stored here, so the drive's limit alone brings
  // the default down.
  m.Data.Type = eMotorLinear;
  Settings.GetDriveData()->SetMotor(m);
  item.SetDefaultMaxVelocity();
  EXPECT_EQ(Group->GetLimitsData().GetMaxVelocity(), 8000u);
}

TEST_F(CfgLimitsItems, HomingTypesOfTheSwitchesAndIndex)
{
  CCfgHoming item(Group.get());
  // Several methods can share a type, as 35 and 37 share 11. Methods 0 and 15 fall into type 14,
  // which has no text and offers no methods.
  const std::pair<int, int> types[] = {{17, 0}, {35, 11}, {-4, 12}, {15, 14}, {0, 14}, {1, 1}, {37, 11}};
  for (const auto& [method, type] : types)
    EXPECT_EQ(CCfgHoming::GetHomingType(method), type) << method;

  EXPECT_EQ(item.GetTypes(), (std::vector<int>{11, 12}));  // no switch, no index pulse

  CCfgNegativeLimitSwitch negative(Group.get());
  negative.SetDigIn(Input(0));
  // An index pulse: an incremental encoder with index on the encoder connector feeds the position.
  SEncoder encoder;
  encoder.Type = eEncoderIncrementalIndex;
  encoder.Connector = {3, 1, "X4", true};
  Settings.GetDriveData()->SetEncoder(encoder);
  // Storing the encoder is not all that the index types depend on: the signal source is set to it
  // too, and resetting the source further down removes them again.
  Settings.GetDriveData()->SetSignalSource({eSignalSourceEncoder, eSignalSourceEncoder});
  // With the lower limit switch and the index pulse, types 1, 0, 10 and 13 join the two that need
  // neither. The order is that of the list shown, not of the numbers.
  EXPECT_EQ(item.GetTypes(), (std::vector<int>{1, 0, 10, 11, 13, 12}));

  CCfgPositiveLimitSwitch positive(Group.get());
  CCfgHomeSwitch home(Group.get());
  positive.SetDigIn(Input(1));
  home.SetDigIn(Input(2));
  EXPECT_EQ(item.GetTypes(), (std::vector<int>{1, 0, 3, 2, 7, 6, 5, 4, 9, 8, 10, 11, 13, 12}));

  // Home switch and positive limit switch only.
  negative.ClearDigIn();
  // With the lower limit switch gone, types 8 and 9 stay on offer but keep just the methods that
  // work with the upper one.
  EXPECT_EQ(MethodNumbers(item, 8), (std::vector<int>{23, 24, 25, 26}));
  EXPECT_EQ(MethodNumbers(item, 9), (std::vector<int>{7, 8, 9, 10}));
  // The encoder stays stored, but without it as the source types 3, 7, 5, 9, 10 and 13 disappear.
  Settings.GetDriveData()->SetSignalSource({0, 0});
  const std::vector<int> noIndex = item.GetTypes();
  EXPECT_EQ(noIndex, (std::vector<int>{2, 6, 4, 8, 11, 12}));

  // Home switch without limit switches: the reversing types need one.
  positive.ClearDigIn();
  EXPECT_EQ(item.GetTypes(), (std::vector<int>{6, 4, 11, 12}));
}

TEST_F(CfgLimitsItems, HomingTextsAndMethodsTheDriveRuns)
{
  CCfgHoming item(Group.get());
  // Method 35 belongs to type 11 as well, yet only 37 is offered, because the list holds just what
  // the drive runs.
  EXPECT_EQ(MethodNumbers(item, 11), std::vector<int>{37});
  // The text of type 11 carries the number of its one method, while type 10 below is named without
  // a number.
  EXPECT_EQ(item.GetTypeText(11), "aktueller Position (37)");
  EXPECT_EQ(item.GetTypeText(10), "Index-Impuls");
  EXPECT_EQ(item.GetTypeText(14), "");
  EXPECT_TRUE(item.GetMethods(14).empty());
  const auto rows = item.GetMethods(12);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(CCfgHoming::GetMethodText(rows[0]), "Start in negativer Richtung (-3)");
  // The number is appended even to an empty text, which leaves the leading blank.
  EXPECT_EQ(CCfgHoming::GetMethodText({1, "", 1, 2}), " (1)");

  const std::pair<int, std::string> texts[] = {
    {0, ""}, {34, "34 | Homing an Index-Impuls"}, {-1, "-1 | Homing an mechanischem Anschlag und Index-Impuls"},
    {17, "17 | Homing an unterem Endschalter"}, {15, ""}};
  for (const auto& [method, text] : texts) {
    // The method is passed without a text, so the value text must be found from the number alone.
    item.SetMethod({method, "", 0, 2});
    EXPECT_EQ(item.GetValueText(), text) << method;
  }
  // Relies on the last row above: method 15 has no text, so the item now shows a dash.
  EXPECT_EQ(item.GetValueTextOrDash(), "-");

  EXPECT_TRUE(CCfgHoming::UsesSwitchSeekVelocity(12));
  EXPECT_TRUE(CCfgHoming::UsesSwitchSeekVelocity(13));
  EXPECT_FALSE(CCfgHoming::UsesSwitchSeekVelocity(10));
  // An unknown type counts as using the switch velocity.
  EXPECT_TRUE(CCfgHoming::UsesSwitchSeekVelocity(99));
  EXPECT_TRUE(CCfgHoming::UsesTargetSeekVelocity(13));
  EXPECT_FALSE(CCfgHoming::UsesTargetSeekVelocity(12));

  EXPECT_EQ(item.GetTorqueUnitText(), "mNm");
  EXPECT_EQ(item.GetTorqueLimitCaption(), "Max. Drehmoment der Antriebswelle beim Homing");
  EXPECT_DOUBLE_EQ(item.GetTorqueScale(), 0.4);  // 4 A x 100 mNm/A / 1000
  SetMotor(eMotorLinear, 4.0, 100.0);
  EXPECT_EQ(item.GetTorqueUnitText(), "mN");
  EXPECT_EQ(item.GetPositionUnitText(), "inc");
  EXPECT_EQ(item.GetVelocityUnitText(), "1/min");
}

TEST_F(CfgLimitsItems, HomingDefaultsOfUnsetValues)
{
  CCfgHoming item(Group.get());
  SCallLog log;
  // Listening from here on shows which reads store something: the first read of an unset value
  // writes its default into the limits data and notifies.
  Group->GetLimitsData().Register(&RecordEvent, &log);
  // The drive's default 1234, rounded: the first read shows what is stored and written.
  EXPECT_EQ(item.GetTargetSeekVelocity(), 1230);
  EXPECT_EQ(Group->GetLimitsData().GetHoming().ZeroSearchVelocity, 1230);
  EXPECT_EQ(item.GetTargetSeekVelocity(), 1230);
  EXPECT_EQ(item.GetSwitchSeekVelocity(), 1000);
  EXPECT_EQ(item.GetTorqueLimit(), 300);  // DriveSettings.xml keeps it
  // Zero marks the limit as unset, so the next read works out the default again.
  item.SetTorqueLimit(0);
  EXPECT_EQ(item.GetTorqueLimit(), 200);  // 500 x 4 A / 1000 x 100 mNm/A
  EXPECT_EQ(item.GetBlockDetectionDelay(), 200);
  // Five pairs: the first reads of both velocities, the SetTorqueLimit call, the torque default
  // and the delay. The second read of the target velocity and the read of the kept 300 send
  // nothing.
  EXPECT_EQ(log.Events, (std::vector<int>{31, 30, 31, 30, 31, 30, 31, 30, 31, 30}));
  Group->GetLimitsData().Unregister(&RecordEvent, &log);

  // 0xFFFFFFF1 is taken as a signed 32-bit value, -15, and cut to -10. 7 is below ten and stays.
  const std::pair<int64_t, int> stored[] = {{7, 7}, {0xFFFFFFF1, -10}, {0, 0}};
  for (const auto& [drive, kept] : stored) {
    // Back to unset in each round, otherwise the value stored by the previous round would be
    // returned and the new default never read.
    item.SetSwitchSeekVelocity(0);
    Dictn->FindObject(0x6099, 1)->DefaultValue = drive;
    EXPECT_EQ(item.GetSwitchSeekVelocity(), kept) << drive;
    EXPECT_EQ(Group->GetLimitsData().GetHoming().SwitchSearchVelocity, kept) << drive;
  }
  item.SetOffset(-40);
  EXPECT_EQ(item.GetOffset(), -40);
  EXPECT_EQ(Group->GetLimitsData().GetHoming().TorqueLimit, 200);

  // 500 x 4.1 A / 1000 x 100 mNm/A is 205: shown as the 200 that is stored and written.
  SetMotor(eMotorBrushless, 4.1, 100.0);
  // The 200 stored earlier would hide the new motor, so the limit is reset before the default is
  // read.
  item.SetTorqueLimit(0);
  EXPECT_EQ(item.GetTorqueLimit(), 200);
  EXPECT_EQ(Group->GetLimitsData().GetHoming().TorqueLimit, 200);
}

TEST_F(CfgLimitsItems, HomingTorqueWarning)
{
  CCfgHoming item(Group.get());
  item.SetTorqueLimit(2500);
  // The limit equals the gear's 2.5 Nm, but with a 1:1 ratio no warning appears.
  SetGear(1, 1, 2.5, 0);
  EXPECT_EQ(item.GetTorqueInfoText(), "");
  // The ratio switches the warning on but does not enter the number: the threshold is 2500 mNm,
  // not 2500 divided or multiplied by 5. Reaching it is enough here, unlike in the current limit's
  // text.
  SetGear(5, 1, 2.5, 0);
  EXPECT_EQ(item.GetTorqueInfoText(), "Das maximale Kurzzeitdrehmoment des Getriebes wird ab 2500 mNm überschritten");
  item.SetTorqueLimit(2499);
  EXPECT_EQ(item.GetTorqueInfoText(), "");
  // 2.0001 Nm is 2000.1 mNm, rounded up to 2001, and the 2499 set above lies over it.
  SetGear(5, 1, 2.0001, 0);
  EXPECT_NE(item.GetTorqueInfoText().find("2001 mNm"), std::string::npos);
}

TEST_F(CfgLimitsItems, SwitchAssignments)
{
  CCfgSwitches switches(Group.get());
  EXPECT_TRUE(switches.IsAvailable());
  EXPECT_EQ(switches.GetValueText(), "-");
  EXPECT_EQ(switches.GetValueTextOrDash(), "-");
  // The group of switches is available for this motor, but each member is not until an input is
  // assigned to it.
  for (CCfgItem* member : switches.GetItems())
    EXPECT_FALSE(member->IsAvailable());
  EXPECT_EQ(switches.GetItems()[0]->GetTitle(), "Unterer Endschalter");

  SCallLog log;
  Group->GetLimitsData().Register(&RecordEvent, &log);
  switches.GetNegativeLimitSwitch().SetDigIn(Input(2));
  switches.GetHomeSwitch().SetDigIn(Input(0));
  EXPECT_EQ(switches.GetValueText(), "Unterer Endschalter: " + Input(2).connector.name +
                                       " | Referenzschalter: " + Input(0).connector.name);
  // Each assignment notifies three times, with 37 between the usual 31 and 30.
  EXPECT_EQ(log.Events, (std::vector<int>{31, 37, 30, 31, 37, 30}));
  // The log is a local variable, so the callback has to be removed before the test returns.
  Group->GetLimitsData().Unregister(&RecordEvent, &log);

  // Only the first of several entries is edited; clearing empties the list.
  Group->GetLimitsData().SetPositiveLimitSwitches({Input(0), Input(1)});
  switches.GetPositiveLimitSwitch().SetDigIn(Input(3));
  // Checked with ASSERT because the next lines index both entries.
  ASSERT_EQ(Group->GetLimitsData().GetPositiveLimitSwitches().size(), 2u);
  EXPECT_EQ(Group->GetLimitsData().GetPositiveLimitSwitches()[0].connector, Input(3).connector);
  EXPECT_EQ(Group->GetLimitsData().GetPositiveLimitSwitches()[1].connector, Input(1).connector);
  // Clearing removes the second entry too, although the item edits only the first.
  switches.GetPositiveLimitSwitch().ClearDigIn();
  EXPECT_TRUE(Group->GetLimitsData().GetPositiveLimitSwitches().empty());

  // Inputs the drive does not list, and home inputs numbered 0, count as unassigned.
  SDigIn unknown;
  unknown.connector = {5, 99, "", false};
  switches.GetNegativeLimitSwitch().SetDigIn(unknown);
  SDigIn noNumber = Input(0);
  noNumber.connector.number = 0;
  switches.GetHomeSwitch().SetDigIn(noNumber);
  EXPECT_EQ(switches.GetValueText(), "-");

  // An empty motor makes the switches unavailable. The home switch gets a valid input afterwards,
  // so the dash below is due to the motor and not to a missing assignment.
  Settings.GetDriveData()->SetMotor(SMotor{});
  switches.GetHomeSwitch().SetDigIn(Input(0));
  EXPECT_FALSE(switches.IsAvailable());
  EXPECT_FALSE(switches.GetHomeSwitch().IsAvailable());
  EXPECT_EQ(switches.GetValueText(), "-");
}

TEST_F(CfgLimitsItems, PositionLimits)
{
  CCfgPosLimits item(Group.get());
  // Without stored limits the positions read as plus and minus two thousand million, and the value
  // text stays empty.
  EXPECT_FALSE(item.HasLimits());
  EXPECT_EQ(item.GetValueText(), "");
  EXPECT_EQ(item.GetMinPosition(), -2000000000);
  EXPECT_EQ(item.GetMaxPosition(), 2000000000);

  SCallLog log;
  Group->GetLimitsData().Register(&RecordEvent, &log);
  item.SetLimitsInHomingMode(true);
  item.SetMaxPosition(1000);
  EXPECT_TRUE(item.HasLimits());
  // Once one end has been set, the other reads as 0 and no longer as -2000000000.
  EXPECT_EQ(item.GetMinPosition(), 0);
  EXPECT_EQ(item.GetValueText(), "0 inc | 1000 inc");
  item.SetMinPosition(5000);  // above the upper limit: stored as given
  EXPECT_EQ(item.GetValueText(), "5000 inc | 1000 inc");
  EXPECT_TRUE(item.GetLimitsInHomingMode());
  EXPECT_FALSE(item.GetLimitsInSpeedMode());
  // Switching a mode flag leaves the positions as they are.
  item.SetLimitsInSpeedMode(true);
  EXPECT_EQ(item.GetMaxPosition(), 1000);
  // One pair for each of the four setter calls. The getters in between store nothing and stay
  // silent.
  EXPECT_EQ(log.Events, (std::vector<int>{31, 30, 31, 30, 31, 30, 31, 30}));
  Group->GetLimitsData().Unregister(&RecordEvent, &log);
}
