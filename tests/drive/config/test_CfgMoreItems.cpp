// Signal sources, load-side encoder, set-point, operating-mode and tuning-state items.
#include <gtest/gtest.h>

#include "CCfgControl.h"
#include "CCfgExtEncoder.h"
#include "CCfgOpmode.h"
#include "CCfgSignalSource.h"
#include "CParameter.h"
#include "CfgFixture.h"

using namespace cfg_test;

class CfgMoreItems : public CCfgFixture
{
};

TEST_F(CfgMoreItems, SignalSourceTexts)
{
  CTestDrive group(&Controller, &Controller);
  CCfgSignalSource item(&group);
  EXPECT_FALSE(item.IsAvailable());
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  EXPECT_TRUE(item.IsAvailable());
  const struct {
    SSignalSource Sources;  // velocity first
    std::string Text;
  } cases[] = {
    {{2, 3}, "Position: Lastseitiger Encoder | Geschwindigkeit: Encoder"},
    {{1, 0}, "Geschwindigkeit: Hallsensoren"},
    {{0, 4}, "Position: "},
    {{0, 0}, ""},
  };
  for (const auto& c : cases) {
    item.SetSignalSource(c.Sources);
    EXPECT_EQ(item.GetValueText(), c.Text);
  }
  item.SetSignalSource({2, 3});
  EXPECT_EQ(group.GetDriveData().GetSignalSource().VelocitySource, 2);
  EXPECT_EQ(group.GetDriveData().GetSignalSource().PositionSource, 3);
}

TEST_F(CfgMoreItems, SourcesOfferedAndPreferred)
{
  CTestDrive group(&Controller, &Controller);
  EXPECT_TRUE(group.GetPositionSources().empty());
  EXPECT_EQ(CCfgDrive::PickPreferredPositionSource({}), 0);
  group.GetDriveData().SetSensor({eSensorDigital, false});
  SEncoder encoder;
  encoder.Type = eEncoderIncremental;
  group.GetDriveData().SetEncoder(encoder);
  SExtEncoder load;
  load.Connector = {3, 0, "", false};
  Settings.GetSysData()->SetExtEncoder(load);
  const std::vector<int> all = {1, 2, 3};
  EXPECT_EQ(group.GetPositionSources(), all);
  EXPECT_EQ(group.GetVelocitySources(), all);
  EXPECT_EQ(CCfgDrive::PickPreferredPositionSource(all), 3);
  EXPECT_EQ(CCfgDrive::PickPreferredVelocitySource(all), 2);
  EXPECT_EQ(CCfgDrive::PickPreferredVelocitySource({3}), 3);
  EXPECT_EQ(CCfgDrive::PickPreferredPositionSource({1}), 1);
}

TEST_F(CfgMoreItems, ExternalEncoderRecordsAndTexts)
{
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  CTestSystem group(&Controller, &Controller);
  CCfgExtEncoder item(Database.get(), &group);
  EXPECT_TRUE(item.IsAvailable());
  EXPECT_EQ(item.GetTypes().size(), 3u);
  EXPECT_EQ(item.GetTypeText(33), "Absolutencoder");
  EXPECT_EQ(item.GetTypeText(0), "");
  EXPECT_EQ(CCfgExtEncoder::GetProtocolText(0), "");
  EXPECT_EQ(CCfgExtEncoder::GetProtocolText(3), "SSI mit Gray-Code");
  EXPECT_EQ(CCfgExtEncoder::GetIndexProcessingText(1), "An der fallenden Flanke");

  // On: the second encoder input, or the first when the motor encoder occupies the second.
  item.Activate();
  EXPECT_EQ(group.GetSysData().GetExtEncoder().Type, 31);
  EXPECT_EQ(group.GetSysData().GetExtEncoder().Connector.type, 4);
  SEncoder motorEncoder;
  motorEncoder.Type = eEncoderIncremental;
  motorEncoder.Connector = {4, 0, "", false};
  Settings.GetDriveData()->SetEncoder(motorEncoder);
  item.Activate();
  EXPECT_EQ(group.GetSysData().GetExtEncoder().Connector.type, 3);
  motorEncoder.Type = eEncoderNone;
  Settings.GetDriveData()->SetEncoder(motorEncoder);
  item.Activate();
  EXPECT_EQ(group.GetSysData().GetExtEncoder().Connector.type, 4);

  item.SetType(32);
  item.SetLinesPerRevolution(2048);
  EXPECT_EQ(item.GetValueText(), "Inkremental | 2048 Impulse/Umdrehung");
  item.SetType(33);
  item.SetSingleturnBits(13);  // leaves the lines per revolution as they are
  EXPECT_EQ(item.GetValueText(), " Singleturn | 2048 Schritte/Umdrehung");
  item.SetMultiturnBits(1);
  EXPECT_EQ(item.GetValueText(), " Multiturn | 2048 Schritte/Umdrehung");

  // A linear system shows the step size.
  group.GetSysData().SetLoadTransmission({eLoadTransmissionLinear, 1, 5000});
  const char separator = GetDecimalSeparator();
  SetDecimalSeparator(',');
  item.SetType(31);
  item.SetStepSize(2.5);
  EXPECT_EQ(group.GetSysData().GetExtEncoder().StepNumerator, 5);
  EXPECT_EQ(group.GetSysData().GetExtEncoder().StepDenominator, 2);
  EXPECT_EQ(item.GetValueText(), "Inkremental | 2,5 µm");
  item.SetStepSize(0);
  EXPECT_EQ(item.GetValueText(), "Inkremental | 1 µm");
  item.SetStepSize(0.1);
  EXPECT_EQ(item.GetValueText(), "Inkremental | 0,1 µm");
  SetDecimalSeparator(separator);
  EXPECT_EQ(FormatStepSize(1, 3), std::string("0") + separator + "333333333333");
  EXPECT_EQ(FormatStepSize(7, 0), "1");
  EXPECT_EQ(FormatStepSize(-20, 1), "-20");

  item.SetDefaults();
  EXPECT_EQ(item.GetValueText(), "");
  group.GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 1, 1});
  EXPECT_EQ(item.GetValueText(), "");
  EXPECT_TRUE(item.IsAvailable());
}

TEST_F(CfgMoreItems, ControlTextsDefaultsAndSetters)
{
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  CTestOperation group(&Controller, &Controller);
  CCfgControl item(&group);
  EXPECT_TRUE(item.IsAvailable());
  EXPECT_EQ(item.GetValueText(), "");
  const std::vector<SConnector> analog = Controller.GetConnectors(eConnectorAnalog);
  ASSERT_FALSE(analog.empty());
  const struct {
    int Value;
    int Source;
    SConnector Connector;
    std::string Text;
  } cases[] = {
    {2, 13, {}, "Geschwindigkeit | Kommunikation"},
    {3, 9, {77, 1, "", false}, "Drehmoment | Analoges Signal | "},
    {1, 9, analog.front(), "Position | Analoges Signal | " + analog.front().name},
    {7, 12, {}, " | Puls/Dir-Signal | "},
  };
  for (const auto& c : cases) {
    item.SetControlValue(c.Value);
    item.SetSetpointSource(c.Source);
    item.SetSignalConnector(c.Connector);
    EXPECT_EQ(item.GetValueText(), c.Text);
  }

  SCallLog log;
  group.GetOperationData().Register(&RecordEvent, &log);
  CCfgOpmode opmode(&group);
  opmode.SetAutoEnable(true);
  opmode.SetHoldPosition(true);
  item.SetDefaults();
  const SControl& control = group.GetOperationData().GetControl();
  EXPECT_EQ(item.GetValueText(), "Position | Kommunikation");
  EXPECT_EQ(control.ProfileSource, 1);
  EXPECT_FALSE(control.AutoEnable);
  EXPECT_FALSE(control.HoldPosition);
  EXPECT_EQ(log.Events, (std::vector<int>{38, 31, 30, 38, 31, 30, 38, 31, 30}));

  log.Events.clear();
  item.SetSignalGain(-1, 3);
  item.SetEncoderResolution(1024);
  item.SetSignalOffset(-5);
  item.SetSignalLowerLimit(-100);
  item.SetSignalUpperLimit(100);
  const SSignalScaling& scaling = group.GetOperationData().GetSignalScaling();
  EXPECT_EQ(scaling.GainNumerator, -1);
  EXPECT_EQ(scaling.GainDenominator, 3);
  EXPECT_EQ(scaling.Resolution, 1024);
  EXPECT_EQ(scaling.Offset, -5);
  EXPECT_EQ(scaling.LowerLimit, -100);
  EXPECT_EQ(scaling.UpperLimit, 100);
  EXPECT_EQ(log.Events.size(), 10u);
  group.GetOperationData().Unregister(&RecordEvent, &log);

  EXPECT_EQ(item.GetProfileSources(), (std::vector<int>{1, 2}));
  EXPECT_EQ(CCfgControl::GetProfileSourceText(2), "Master");
  EXPECT_EQ(item.GetControlValues(), (std::vector<int>{1, 2, 3}));
  item.SetControlValue(eControlTorque);
  EXPECT_EQ(item.GetSetpointSources(), (std::vector<int>{13, 9, 10}));
  item.SetControlValue(eControlVelocity);
  EXPECT_EQ(item.GetSetpointSources(), (std::vector<int>{13, 9, 10, 11, 12}));
}

TEST_F(CfgMoreItems, RecommendedProfileParameters)
{
  Device.Online = true;
  CTestOperation group(&Controller, &Controller);
  CCfgControl item(&group);
  Prot.Obj(0x6081, 0).Value = 0xFFFFFFFF;  // read back as -1
  Prot.Obj(0x6083, 0).Value = 5;
  Prot.Obj(0x6084, 0).Value = 7;
  // The description has no velocity factor object: the factor stays 1.
  const struct {
    int Transmission;
    int VelocityUnit;
    int MotorType;
    std::string Acceleration, Deceleration, Jerk, AccelerationUnit, JerkUnit;
  } cases[] = {
    {eLoadTransmissionNone, eUnitRpm, eMotorBrushless, "5", "7", "50", "1/s²", "1/s³"},
    {eLoadTransmissionNone, eUnitUmPerSecond, eMotorBrushless, "0", "0", "1", "1/s²", "1/s³"},
    {eLoadTransmissionLinear, eUnitMmPerSecond, eMotorBrushless, "300", "420", "3000", "mm/s²", "mm/s³"},
    {eLoadTransmissionLinear, eUnitUmPerSecond, eMotorBrushless, "0", "0", "1", "mm/s²", "mm/s³"},
    {eLoadTransmissionRotary, eUnitRpm, eMotorLinear, "5", "7", "50", "mm/s²", "mm/s³"},
  };
  for (const auto& c : cases) {
    SetStoredMotor("M", c.MotorType);
    Settings.GetSysData()->SetLoadTransmission({c.Transmission, 1, 1});
    Settings.GetSysData()->SetUnits({eUnitRefMotor, eUnitInc, c.VelocityUnit});
    const std::vector<SValueRow> rows = item.GetRecommendedProfileParams();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Name, "Geschwindigkeit");
    EXPECT_EQ(rows[0].Value, "-1");
    EXPECT_EQ(rows[1].Value, c.Acceleration) << c.Transmission << c.VelocityUnit;
    EXPECT_EQ(rows[2].Value, c.Deceleration);
    EXPECT_EQ(rows[3].Value, c.Jerk);
    EXPECT_EQ(rows[1].Unit, c.AccelerationUnit);
    EXPECT_EQ(rows[3].Unit, c.JerkUnit);
    EXPECT_EQ(rows[3].Name, "Ruck");
  }
  Prot.Obj(0x6084, 0).Silent = true;
  EXPECT_THROW(item.GetRecommendedProfileParams(), EGetObjError);
}

TEST_F(CfgMoreItems, OperatingModeAndTuningState)
{
  CTestOperation operation(&Controller, &Controller);
  CCfgOpmode opmode(&operation);
  const struct {
    int Source, Profile, Value;
    std::string Text;
  } cases[] = {
    {13, 1, 1, "Profile Position Mode"}, {13, 1, 2, "Profile Velocity Mode"}, {13, 1, 3, ""},
    {13, 2, 1, "Cyclic Synch Position Mode"}, {13, 2, 3, "Cyclic Synch Torque Mode"}, {13, 2, 4, ""},
    {13, 0, 1, ""}, {9, 2, 1, "Analog Position Control"}, {12, 1, 2, "Analog Velocity Control"},
    {0, 0, 3, "Analog Torque Control"}, {10, 1, 0, ""},
  };
  for (const auto& c : cases) {
    SControl control;
    control.SetpointSource = c.Source;
    control.ProfileSource = c.Profile;
    control.ControlValue = c.Value;
    operation.GetOperationData().SetControl(control);
    EXPECT_EQ(opmode.GetValueText(), c.Text) << c.Source << " " << c.Profile << " " << c.Value;
  }
  opmode.SetAutoEnable(true);
  EXPECT_TRUE(operation.GetOperationData().GetControl().AutoEnable);
  EXPECT_EQ(operation.GetOperationData().GetControl().ControlValue, 0);

  CTestTuning tuning(&Controller, &Controller);
  CCfgContParams cont(&tuning);
  CCfgProfileParams profile(&tuning);
  EXPECT_EQ(cont.GetValueText(), "Standard");
  EXPECT_EQ(profile.GetValueText(), "Standard");
  tuning.GetTuningData().SetProfileParamsModified(true);
  EXPECT_EQ(cont.GetValueText(), "Standard");
  EXPECT_EQ(profile.GetValueText(), "Optimiert");
  cont.SetDefaults();
  EXPECT_TRUE(tuning.GetTuningData().IsProfileParamsModified());
  EXPECT_FALSE(cont.IsAvailable());
  SetStoredMotor("M", eMotorDc);
  EXPECT_TRUE(cont.IsAvailable());
  EXPECT_TRUE(opmode.IsAvailable());
}
