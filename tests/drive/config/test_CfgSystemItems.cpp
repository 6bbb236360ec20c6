// Load, load transmission, thermal conditions and over-voltage protection of the System group.
#include <gtest/gtest.h>

#include <cmath>

#include "CCfgLoad.h"
#include "CCfgOverVoltageProtection.h"
#include "CCfgThermalConditions.h"
#include "CParameter.h"
#include "CfgFixture.h"

using namespace cfg_test;

namespace {

// Each test puts one item over Group, changes it through its setters or through GetSysData(), and
// compares texts, factors and stored values. Motor and gear come from Settings, so SetMotor and
// SetGear change an item's results without touching the item itself. Objects are read from Dictn
// while Device.Online is false and from Prot once it is true. The expected texts have a decimal
// comma, so SetUp switches the separator for the whole test and TearDown puts the former one back.
class CfgSystemItems : public CCfgFixture
{
protected:
  void SetUp() override
  {
    // The base comes first: the lines below already use the Settings and Controller that it
    // prepares.
    CCfgFixture::SetUp();
    Separator = GetDecimalSeparator();
    SetDecimalSeparator(',');
    SetMotor(eMotorBrushless, 10.0);
    Group = std::make_unique<CTestSystem>(&Controller, &Controller);
  }
  void TearDown() override
  {
    // Group was built on pointers to Controller, so it goes before the base tears the fixture
    // down.
    Group.reset();
    SetDecimalSeparator(Separator);
    CCfgFixture::TearDown();
  }
  void SetMotor(int type, double rotorInertia)
  {
    SMotor motor;
    motor.Name = "M";
    motor.Data.Type = type;
    // Slot 7 is the rotor inertia, the divisor in GetInertiaFactor. The rest of the motor keeps
    // its defaults, since each call stores a fresh SMotor.
    motor.Data.Values[7] = rotorInertia;
    Settings.GetDriveData()->SetMotor(motor);
  }
  void SetGear(int64_t numerator, int64_t denominator)
  {
    SGear gear;
    gear.Numerator = numerator;
    gear.Denominator = denominator;
    Settings.GetDriveData()->SetGear(gear);
  }

  char Separator = '.';
  std::unique_ptr<CTestSystem> Group;
};

}  // namespace

TEST_F(CfgSystemItems, LoadFromTheSettingsFileAndItsTexts)
{
  CCfgLoad item(Group.get());
  // DriveSettings.xml holds Load="12.5".
  EXPECT_EQ(Group->GetSysData().GetLoad(), 12.5);
  EXPECT_EQ(item.GetValueText(), "12,5 gcm²");
  // The text cuts to tenths and does not round: 12.96 shows 12,9. The hint goes by the stored load
  // and not by the text: 0.0001 and 0.00009 both show 0, but only the smaller one counts as no
  // load.
  const struct {
    double Load;
    std::string Text;
    std::string Hint;
  } cases[] = {{12.96, "12,9 gcm²", ""}, {0, "0 gcm²", "Betrieb nur ohne Last möglich"},
               {0.0001, "0 gcm²", ""}, {0.00009, "0 gcm²", "Betrieb nur ohne Last möglich"}};
  for (const auto& c : cases) {
    item.SetLoad(c.Load);
    EXPECT_EQ(item.GetValueText(), c.Text) << c.Load;
    EXPECT_EQ(item.GetHintText(), c.Hint) << c.Load;
  }
  EXPECT_EQ(item.GetLoadCaption(), "Trägheit der bewegten Last");

  // A linear motor on a rotary transmission: rotary caption, mass unit.
  SetMotor(eMotorLinear, 10.0);
  Group->GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 3, 1});
  EXPECT_EQ(item.GetLoadCaption(), "Trägheit der bewegten Last");
  EXPECT_EQ(item.GetLoadUnitText(), "g");
  // Only the transmission changes here, and the caption turns from inertia to mass with it.
  Group->GetSysData().SetLoadTransmission({eLoadTransmissionLinear, 1, 5000});
  EXPECT_EQ(item.GetLoadCaption(), "Masse der bewegten Last");
}

// The factor is the load reduced to the motor shaft plus the rotor inertia, over the rotor
// inertia. Gear and transmission ratios divide the load by their square.
TEST_F(CfgSystemItems, InertiaFactorAndScales)
{
  CCfgLoad item(Group.get());
  item.SetLoad(90.0);
  SetGear(3, 1);
  // 90 / 3² + 10 over 10.
  EXPECT_DOUBLE_EQ(item.GetInertiaFactor(), 2.0);
  Group->GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 1, 1});
  // The scale is the squared ratio over 1000: gear 3:1 with a 1:1 transmission gives 9 / 1000.
  EXPECT_DOUBLE_EQ(item.GetLoadScale(), 9.0 / 1000.0);
  Group->GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 2, 1});
  // Gear 3 times transmission 2 is 6, squared 36: 90 / 36 = 2.5, and (2.5 + 10) / 10 = 1.25.
  EXPECT_DOUBLE_EQ(item.GetInertiaFactor(), (90.0 / 36.0 + 10.0) / 10.0);
  // A linear feed of 6283 µm per revolution (the quotient in whole µm): (0.6283 / 2pi)².
  SetGear(1, 1);
  // 12567 µm over 2 revolutions is 6283.5, cut to 6283 before the lever is worked out.
  Group->GetSysData().SetLoadTransmission({eLoadTransmissionLinear, 2, 12567});
  // The factor 0.0001 turns µm into cm, to match a rotor inertia in gcm². The lever is about 0.1
  // cm, so the load adds about 0.9 and the factor is near 1.09.
  const double lever = 6283 * 0.0001 / 6.283185307179586;
  EXPECT_DOUBLE_EQ(item.GetInertiaFactor(), (90.0 * lever * lever + 10.0) / 10.0);
  // No feed and no rotor inertia give neutral factors rather than divisions by zero.
  Group->GetSysData().SetLoadTransmission({eLoadTransmissionLinear, 0, 6283});
  EXPECT_EQ(item.GetLoadScale(), 1.0);
  SetMotor(eMotorBrushless, 0.0);
  EXPECT_EQ(item.GetInertiaFactor(), 1.0);
}

TEST_F(CfgSystemItems, IdentificationFactor)
{
  CCfgLoad item(Group.get());
  SetGear(14, 1);
  // The dictionary and the drive get the same 4096, so the first result does not depend on which
  // one is read.
  Dictn->FindObject(0x608F, 1)->Value = 4096;
  Device.Online = true;
  Prot.Obj(0x608F, 1).Value = 4096;
  // Increments with gear over the gear: 4096.
  EXPECT_DOUBLE_EQ(item.GetIdentificationFactor(), 4096.0);
  Group->GetSysData().SetUnits({eUnitRefMotor, eUnitDeciDegree, eUnitRpm});
  // 3600 tenths of a degree per revolution, over the gear of 14, is about 257.14.
  EXPECT_DOUBLE_EQ(item.GetIdentificationFactor(), 3600.0 / 14.0);
  // The resolution cannot be read: 1 over the drive train.
  Group->GetSysData().SetUnits({eUnitRefMotor, eUnitInc, eUnitRpm});
  Prot.Obj(0x608F, 1).Silent = true;
  // The dictionary was given 4096 above, yet the result is 1/14: a failed online read does not
  // fall back to the cached value.
  EXPECT_DOUBLE_EQ(item.GetIdentificationFactor(), 1.0 / 14.0);
}

TEST_F(CfgSystemItems, LoadTransmission)
{
  CCfgLoadTransmission item(Group.get());
  EXPECT_EQ(CCfgLoadTransmission::GetTypes(), (std::vector<int>{2, 1}));
  EXPECT_EQ(CCfgLoadTransmission::GetTypeText(0), "");
  EXPECT_EQ(CCfgLoadTransmission::GetTypeText(1), "Rotatorisch");
  EXPECT_TRUE(item.IsAvailable());
  EXPECT_EQ(item.GetValueText(), "");

  SCallLog log;
  Group->GetSysData().Register(&RecordEvent, &log);
  item.SetType(eLoadTransmissionRotary);
  item.SetRatioNumerator(3);
  EXPECT_EQ(item.GetValueText(), "Rotatorisch | 3:1");
  item.SetType(eLoadTransmissionLinear);
  // Changing between rotary and linear keeps the ratio; only the type without transmission resets
  // it to 1:1, as checked below.
  EXPECT_EQ(item.GetLoadTransmission().Numerator, 3);
  item.SetRatioNumerator(1);
  item.SetRatioDenominator(5000);
  EXPECT_EQ(item.GetValueText(), "Linear | 1:5000");
  // The largest unsigned 32-bit value must come back positive, so the stored numerator has to be
  // wider than 32 bits.
  item.SetRatioNumerator(4294967295u);
  EXPECT_EQ(item.GetLoadTransmission().Numerator, 4294967295LL);
  item.SetType(eLoadTransmissionNone);
  EXPECT_EQ(item.GetLoadTransmission().Numerator, 1);
  EXPECT_EQ(item.GetLoadTransmission().Denominator, 1);
  // A type change reports 33, 32, 31, 30 and a ratio change 32, 31, 30. The seven setter calls
  // above are type, ratio, type, three ratios and type, which makes 24 events in this order.
  EXPECT_EQ(log.Events, (std::vector<int>{33, 32, 31, 30, 32, 31, 30, 33, 32, 31, 30, 32, 31, 30, 32, 31, 30, 32, 31,
                                          30, 33, 32, 31, 30}));
  // The log is a local variable while Group lives until TearDown, so the callback must be removed
  // before the test ends.
  Group->GetSysData().Unregister(&RecordEvent, &log);
  item.SetType(eLoadTransmissionRotary);
  item.SetDefaults();
  EXPECT_EQ(item.GetLoadTransmission().Type, 0);

  SetMotor(eMotorLinear, 1.0);
  EXPECT_FALSE(item.IsAvailable());
}

TEST_F(CfgSystemItems, ThermalConditions)
{
  CCfgThermalConditions item(Group.get());
  EXPECT_EQ(item.GetValueText(), "Thermisches Modell | 22 °C | Metallflansch");
  EXPECT_EQ(CCfgThermalConditions::GetTemperatureModes(), (std::vector<int>{0, 1}));
  EXPECT_EQ(CCfgThermalConditions::GetMountings(), (std::vector<int>{0, 1}));
  EXPECT_EQ(CCfgThermalConditions::GetTemperatureModeText(1), "Temperatursensor im Motor");
  EXPECT_EQ(CCfgThermalConditions::GetMountingText(7), "");
  item.SetAmbientTemperature(-5);
  // An unknown mounting is stored as given; its text is empty, which leaves the separator at the
  // end of the value text.
  item.SetMounting(7);
  EXPECT_EQ(item.GetValueText(), "Thermisches Modell | -5 °C | ");
  item.SetMounting(1);
  item.SetUseTemperatureSensor(true);
  // With the sensor in use the text leaves out ambient temperature and mounting, though both stay
  // stored.
  EXPECT_EQ(item.GetValueText(), "Temperatursensor im Motor");
  item.SetDefaults();
  const SThermal& thermal = Group->GetSysData().GetThermal();
  EXPECT_FALSE(thermal.UseTemperatureSensor);
  // SetDefaults only switches back to the thermal model here; -5 °C and mounting 1 survive it.
  EXPECT_EQ(thermal.AmbientTemperature, -5);
  EXPECT_EQ(thermal.Mounting, 1);
}

TEST_F(CfgSystemItems, OverVoltageThreshold)
{
  CCfgOverVoltageProtection item(Group.get());
  Dictn->FindObject(0x2325, 3)->Value = 6000;  // 60 V, read from the cache while offline
  EXPECT_EQ(item.GetValueText(), "0 V");
  EXPECT_EQ(item.GetHintText(), "");
  // Three scales meet in this test: the limits are in the object's 10 mV steps, SetThreshold takes
  // volts, and the system data stores millivolts.
  EXPECT_EQ(item.GetThresholdLimits().Maximum, 6000);
  EXPECT_EQ(item.GetThresholdLimits().Minimum, 0);

  item.SetThreshold(52.9999);
  // 52.9999 V is 52999.9 mV, and the fraction is cut off.
  EXPECT_EQ(Group->GetSysData().GetOverVoltageThreshold(), 52999u);
  item.SetThreshold(52.94);
  EXPECT_EQ(item.GetValueText(), "52,9 V");
  // Whole tenths rounded from the stored millivolts, the page's input alike (no binary error
  // decides a half).
  const struct {
    unsigned Millivolts;
    const char* Text;
  } shown[] = {{55199, "55,2 V"}, {55150, "55,2 V"}, {55149, "55,1 V"}, {59950, "60 V"}};
  for (const auto& c : shown) {
    // Written straight to the system data, so that the conversion in SetThreshold has no part in
    // the rounding of the text.
    Group->GetSysData().SetOverVoltageThreshold(c.Millivolts);
    EXPECT_EQ(item.GetValueText(), c.Text) << c.Millivolts;
  }
  item.SetThreshold(75.0);
  // 75 V is above the 60 V maximum and is stored as the maximum, at which the hint appears.
  EXPECT_EQ(Group->GetSysData().GetOverVoltageThreshold(), 60000u);
  EXPECT_EQ(item.GetHintText(), "Anpassung dringend empfohlen");

  // The results fit the mean reading plus 15 percent, cut to whole millivolts and held to the
  // maximum. 48000 gives 55199 and not 55200 because 1.15 has no exact binary form; 60000 would
  // give 69000 and ends at 60000. A single reading is a failure.
  const struct {
    std::vector<unsigned> Readings;
    bool Ok;
    unsigned Stored;
  } cases[] = {
    {{40000, 40000, 40001}, true, 46000},
    {{48000, 48000, 48000}, true, 55199},
    {{60000, 60000, 60000}, true, 60000},
    {{40000}, false, 12345},
  };
  for (const auto& c : cases) {
    // A value that none of the successful cases produces, so an untouched threshold shows after a
    // failure.
    Group->GetSysData().SetOverVoltageThreshold(12345);
    Controller.SupplyReadings = c.Readings;
    EXPECT_EQ(item.SetDefaultThreshold(), c.Ok);
    EXPECT_EQ(Group->GetSysData().GetOverVoltageThreshold(), c.Stored);
  }
  Controller.SupplyReadings.clear();
  item.SetDefaults();
  // Without supply readings SetDefaults leaves the 12345 from the last case in place.
  EXPECT_EQ(Group->GetSysData().GetOverVoltageThreshold(), 12345u);

  // The maximum cannot be read: no hint rather than an error.
  Device.Online = true;
  Prot.Obj(0x2325, 3).Silent = true;
  EXPECT_EQ(item.GetHintText(), "");
}
