// Commutation and sensor items over the Drive group's working copy and the device settings.
#include <gtest/gtest.h>

#include "CCfgCommutation.h"
#include "CCfgSensor.h"
#include "CfgFixture.h"

using namespace cfg_test;

class CfgDriveItems : public CCfgFixture
{
};

// The text comes from the working copy, availability from the motor in the device settings:
// brushless and linear motors have a commutation, a DC motor or an empty one does not.
TEST_F(CfgDriveItems, CommutationTextsAndAvailability)
{
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  CTestDrive group(&Controller, &Controller);
  CCfgCommutation item(&group);
  // 0 and 3 lie just outside the two known values and give an empty text, which GetValueTextOrDash
  // turns into a dash.
  const std::pair<int, std::string> texts[] = {{0, ""}, {1, "Sinus"}, {2, "Block"}, {3, ""}};
  for (const auto& [value, text] : texts) {
    group.GetDriveData().SetCommutation(value);
    EXPECT_EQ(item.GetValueText(), text) << value;
    EXPECT_EQ(item.GetValueTextOrDash(), text.empty() ? "-" : text) << value;
    EXPECT_EQ(CCfgCommutation::GetCommutationTypeText(value), text);
  }
  EXPECT_TRUE(item.IsAvailable());

  // The working copy's new DC motor counts only once it is stored.
  SMotor dc = group.GetDriveData().GetMotor();
  dc.Data.Type = eMotorDc;
  group.GetDriveData().SetMotor(dc);
  EXPECT_TRUE(item.IsAvailable());
  SetStoredMotor("2232S024SR", eMotorDc);
  EXPECT_FALSE(item.IsAvailable());
  SetStoredMotor("RZ 1504-048-01", eMotorLinear);
  EXPECT_TRUE(item.IsAvailable());
  Settings.GetDriveData()->SetMotor(SMotor{});
  EXPECT_FALSE(item.IsAvailable());
}

TEST_F(CfgDriveItems, SensorTextsAvailabilityAndWrites)
{
  CTestDrive group(&Controller, &Controller);
  CCfgSensor item(&group);
  group.GetDriveData().SetSensor({eSensorSinCos, false});
  EXPECT_FALSE(item.IsAvailable());  // no motor
  // The same item becomes available as soon as the settings hold a motor, although the group was
  // made before: the stored motor is looked up when asked, not fixed at construction.
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  EXPECT_TRUE(item.IsAvailable());
  const std::pair<int, std::string> texts[] = {{1, "Analog"}, {2, "Digital"}, {3, "Sin/Cos"}, {0, ""}, {4, ""}};
  for (const auto& [type, text] : texts) {
    item.SetSensor({type, false});
    EXPECT_EQ(item.GetValueText(), text);
    // The types without a text, 0 and 4, make the item unavailable even with a brushless motor
    // stored.
    EXPECT_EQ(item.IsAvailable(), !text.empty()) << type;
  }

  SCallLog log;
  group.GetDriveData().Register(&RecordEvent, &log);
  item.SetSensor({eSensorSinCos, true});
  item.ResetOptimized();
  EXPECT_EQ(group.GetDriveData().GetSensor().Type, eSensorSinCos);
  EXPECT_FALSE(group.GetDriveData().GetSensor().Optimized);
  item.ClearSensor();
  item.ResetOptimized();
  EXPECT_EQ(group.GetDriveData().GetSensor().Type, eSensorNone);
  // Four calls since Register, four pairs of 29 and 30: resetting the already cleared sensor is
  // reported too.
  EXPECT_EQ(log.Events, (std::vector<int>{29, 30, 29, 30, 29, 30, 29, 30}));
  group.GetDriveData().Unregister(&RecordEvent, &log);
}

TEST_F(CfgDriveItems, SensorOptimisationStateAndHint)
{
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  CTestDrive group(&Controller, &Controller);
  CCfgSensor item(&group);
  SMotor motor = group.GetDriveData().GetMotor();
  motor.Data.PolePairs = 2;
  group.GetDriveData().SetMotor(motor);

  // State 2 needs all three: an analog sensor, an encoder connector and no optimisation yet. If
  // one of the last two does not hold, the analog sensor gives 1, as Sin/Cos does here, and
  // digital gives 0. The hint appears with state 2 only.
  const struct {
    int Sensor;
    bool EncoderConnector;
    bool Optimised;
    int State;
    bool Hint;
  } cases[] = {
    {eSensorAnalog, true, false, 2, true},  {eSensorAnalog, true, true, 1, false},
    {eSensorAnalog, false, false, 1, false}, {eSensorAnalog, false, true, 1, false},
    {eSensorSinCos, true, false, 1, false}, {eSensorDigital, true, false, 0, false},
  };
  for (const auto& c : cases) {
    // Changed under the living group and item, so the state has to follow the controller's current
    // facts.
    Controller.Facts.HasEncoderConnector = c.EncoderConnector;
    item.SetSensor({c.Sensor, c.Optimised});
    EXPECT_EQ(item.GetOptimizationState(), c.State) << c.Sensor << c.EncoderConnector << c.Optimised;
    EXPECT_EQ(item.GetHintText(), c.Hint ? "Optimierung dringend empfohlen" : "");
    EXPECT_EQ(item.GetHint(), item.GetHintText());
  }
  EXPECT_EQ(CCfgSensor::GetOptimizationHint(), "Optimierung dringend empfohlen");
}
