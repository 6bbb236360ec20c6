// Default controller parameters against hand-worked motors.
#include <gtest/gtest.h>

#include "CContParamsVX5.h"
#include "HlpContParams.h"
#include "MotorFields.h"
#include "SmallMotor.h"

namespace {

// The small brushless motor (SmallMotor.h), changed by each test as it needs.
class ContParams : public ::testing::Test
{
protected:
  void SetUp() override { SetMotor([](SMotor&) {}); }
  template <class F>
  void SetMotor(F change)
  {
    SMotor motor = SmallBrushlessMotor();
    change(motor);
    Drive.SetMotor(motor);
  }
  CContParamsVX5 Calc() { return CContParamsVX5(Drive, Sys); }

  CDriveData Drive;
  CSysData Sys;
};

TEST_F(ContParams, CurrentControllerByBandOfTheTimeConstant)
{
  struct SCase {
    double L;
    int32_t Gain, Reset;
  } cases[] = {
    {10, 500, 150},     // lowest band: T = F = 150 µs; q = 6666 passes
    {100, 476, 152},    // 7.5e-5..1.5e-4
    {300, 911, 310},    // 1.5e-4..6e-4: T = (1.05 - 0.05 / 3) x 300 µs, F = (1.2 - 0.2 / 3) x 150 µs
    {1000, 3333, 1000}, // from 6e-4: T = tau, F = 150 µs
  };
  for (const SCase& c : cases) {
    SetMotor([&](SMotor& m) { m.Data.Values[eMvInductance] = m.Data.Values[eMvInductance2] = c.L; });
    SCurrentControl current, flux;
    CContParamsVX5 calc = Calc();
    EXPECT_TRUE(calc.CalcCurrentControl(current, 2000)) << c.L;
    EXPECT_TRUE(calc.CalcFluxControl(flux, 2000)) << c.L;
    EXPECT_EQ(current.Gain, c.Gain) << c.L;
    EXPECT_EQ(current.ResetTime, c.Reset) << c.L;
    EXPECT_EQ(flux.Gain, c.Gain) << c.L;
  }
}

TEST_F(ContParams, CurrentRangeChecks)
{
  SCurrentControl out;
  // Twice the extra inductance adds to the motor's: 10 + 2 x 45 µH lies in the second band.
  Sys.SetExtraInductance(45);
  EXPECT_TRUE(Calc().CalcCurrentControl(out, 0));
  EXPECT_EQ(out.Gain, 476);
  Sys.SetExtraInductance(0);

  // Below 1 mA rated current w is 0.
  SetMotor([](SMotor& m) { m.Data.Values[eMvRatedCurrent] = 0.0009; });
  EXPECT_FALSE(Calc().CalcCurrentControl(out, 2000));
  // 23.437 A x gain 500 gives w = 300: over the limit of 256 up to hw 2116, within 511 above.
  SetMotor([](SMotor& m) { m.Data.Values[eMvRatedCurrent] = 23.437; });
  EXPECT_FALSE(Calc().CalcCurrentControl(out, 2116));
  EXPECT_TRUE(Calc().CalcCurrentControl(out, 2117));
  // No resistance, no time constant.
  SetMotor([](SMotor& m) { m.Data.Values[eMvResistance] = 0; });
  EXPECT_FALSE(Calc().CalcCurrentControl(out, 2117));
}

TEST_F(ContParams, VelocityAndPositionControllers)
{
  struct SCase {
    int Sel;
    uint32_t Res;
    int32_t Gain, Reset, Filter;
    double VelFactor;
    int32_t PosGain;
    double PosFactor;
  } cases[] = {
    // incremental encoder, res above 2047: filter base 0.3 ms; no gain factor at res 2048
    {5, 2048, 444, 22, 2, 1.0, 29, 1.0},
    // res 3999 still no factor; the filter base is the same
    {6, 3999, 444, 22, 2, 1.0, 29, 1.0},
    // res 4000 with a load-free motor: factors 2.0 and 2.5
    {5, 4000, 444, 22, 2, 2.0, 29, 2.5},
    // analog Hall sensors with one pole pair: filter base 0.2 ms, factors 2.0 and 2.5
    {1, 2048, 540, 20, 2, 2.0, 36, 2.5},  // Ti 1.85 ms is written as 2 ms
    // res 63 and 64 both take 0.7 ms
    {5, 63, 259, 38, 7, 1.0, 17, 1.0},
    {5, 64, 259, 38, 7, 1.0, 17, 1.0},
    // selectors without a rule: a = 2.5, 0.5 ms
    {0, 2048, 262, 47, 5, 1.0, 21, 1.0},
  };
  for (const SCase& c : cases) {
    SVelocityControl velocity;
    SPositionControl position;
    CContParamsVX5 calc = Calc();
    ASSERT_TRUE(calc.CalcVelocityControl(velocity, c.Sel, c.Res)) << c.Sel << " " << c.Res;
    ASSERT_TRUE(calc.CalcPositionControl(position, c.Sel, c.Res)) << c.Sel << " " << c.Res;
    EXPECT_EQ(velocity.Gain, c.Gain) << c.Sel << " " << c.Res;
    EXPECT_EQ(velocity.ResetTime, c.Reset) << c.Sel << " " << c.Res;
    EXPECT_EQ(velocity.FilterTime, c.Filter) << c.Sel << " " << c.Res;
    EXPECT_DOUBLE_EQ(velocity.GainFactor, c.VelFactor) << c.Sel << " " << c.Res;
    EXPECT_EQ(position.Gain, c.PosGain) << c.Sel << " " << c.Res;
    EXPECT_DOUBLE_EQ(position.GainFactor, c.PosFactor) << c.Sel << " " << c.Res;
  }
}

TEST_F(ContParams, LoadChangesRatioFiltersAndFactors)
{
  // Ten times the rotor inertia at the load: rho 11, no gain factor; the filter time is capped.
  Sys.SetLoad(100);
  CContParamsVX5 calc = Calc();
  EXPECT_DOUBLE_EQ(calc.GetInertiaRatio(1), 11.0);
  SVelocityControl velocity;
  ASSERT_TRUE(calc.CalcVelocityControl(velocity, 1, 2048));
  EXPECT_DOUBLE_EQ(velocity.GainFactor, 1.0);
  // The filter time stops at 10 ms however heavy the load (the gain then fails its check).
  Sys.SetLoad(1e7);
  Calc().CalcVelocityControl(velocity, 0, 2048);
  EXPECT_EQ(velocity.FilterTime, 100);
  // A gear 2:1 sees a quarter of the load: rho 1 + 10 / 4.
  Sys.SetLoad(100);
  SetMotor([](SMotor&) {});
  SGear gear;
  gear.Numerator = 2;
  Drive.SetGear(gear);
  EXPECT_DOUBLE_EQ(Calc().GetInertiaRatio(1), 3.5);
}

TEST_F(ContParams, DigitalHallSensorsNeedPolePairs)
{
  SVelocityControl velocity;
  EXPECT_TRUE(Calc().CalcVelocityControl(velocity, 2, 2048));
  EXPECT_EQ(velocity.FilterTime, 1);  // 0.1 ms stays
  SetMotor([](SMotor& m) { m.Data.PolePairs = 0; });
  EXPECT_FALSE(Calc().CalcVelocityControl(velocity, 2, 2048));
  SPositionControl position;
  EXPECT_FALSE(Calc().CalcPositionControl(position, 2, 2048));
}

TEST_F(ContParams, ProfileFromPeakCurrentAndCommutation)
{
  // v = 0.8 x 24 V / 0.02 Nm/A = 960 rad/s -> 9167 rpm, down to 9000; acc 0.8 x 0.02 x 3 A / 1e-6
  // = 48000 rad/s² / 1.5 / 2pi -> 5090; sine commutation: dec 0.3 of acc -> 1530.
  SProfileParams profile;
  ASSERT_TRUE(Calc().CalcProfile(profile, 3000, 1.0, 3));
  EXPECT_EQ(profile.Velocity, 9000);
  EXPECT_EQ(profile.Acceleration, 5090);
  EXPECT_EQ(profile.Deceleration, 1530);
  // The velocity factor scales the velocity only.
  ASSERT_TRUE(Calc().CalcProfile(profile, 3000, 0.5, 3));
  EXPECT_EQ(profile.Velocity, 4500);
  // Block commutation: a tenth.
  ASSERT_TRUE(Calc().CalcProfile(profile, 3000, 1.0, 2));
  EXPECT_EQ(profile.Deceleration, 510);
  // A DC motor with empty texts (as read from the drive): a tenth; with "G" in text 7 by cm.
  SetMotor([](SMotor& m) { m.Data.Type = eMotorDc; });
  ASSERT_TRUE(Calc().CalcProfile(profile, 3000, 1.0, 3));
  EXPECT_EQ(profile.Acceleration, 5090);
  EXPECT_EQ(profile.Deceleration, 510);
  SetMotor([](SMotor& m) {
    m.Data.Type = eMotorDc;
    m.Texts[6] = "xGx";
  });
  ASSERT_TRUE(Calc().CalcProfile(profile, 3000, 1.0, 3));
  EXPECT_EQ(profile.Deceleration, 1530);
  // No inertia at all: the motion limits fail.
  SetMotor([](SMotor& m) { m.Data.Values[eMvRotorInertia] = 0; });
  EXPECT_FALSE(Calc().CalcProfile(profile, 3000, 1.0, 3));
}

TEST_F(ContParams, LinearMotorUsesMassAndPolePitch)
{
  // 10 N/A, 500 g, pitch 30 mm, catalogue number naming the 18 g model.
  SetMotor([](SMotor& m) {
    m.CatalogNumber = "LM-0418-X";
    m.Data.Type = eMotorLinear;
    m.Data.Values[eMvTorqueConstant] = 10;
    m.Data.Values[eMvRotorInertia] = 500;
    m.Data.PolePairs = 30;
  });
  CContParamsVX5 calc = Calc();
  EXPECT_DOUBLE_EQ(calc.MassFromMotorName(), 18.0);
  // sel 1: Jm from the named mass, the rest of the rotor as load.
  EXPECT_DOUBLE_EQ(calc.GetInertiaRatio(1), 500.0 / 18.0);
  EXPECT_DOUBLE_EQ(calc.GetInertiaRatio(5), 1.0);
  SProfileParams profile;
  ASSERT_TRUE(calc.CalcProfile(profile, 3000, 1.0, 3));
  // Vnl = 24 / (2 x 10 / sqrt 6) = 2.94 m/s; v = 2.35 m/s -> 2351 mm/s -> 2000.
  EXPECT_EQ(profile.Velocity, 2000);
  // acc = 0.8 x 10 x 3 / 0.5 / 1.5 = 32 m/s² -> 1000 x 32 / 30 = 1066.7 -> 1070.
  EXPECT_EQ(profile.Acceleration, 1070);
}

TEST(HlpContParams, InertiaFactorOfGearAndTransmission)
{
  SGear gear;
  gear.Numerator = 4;
  gear.Denominator = 1;
  SLoadTransmission none;
  EXPECT_DOUBLE_EQ(CalcInertiaFactor(gear, none), 1.0 / 16);
  SLoadTransmission rotary{eLoadTransmissionRotary, 2, 1};
  EXPECT_DOUBLE_EQ(CalcInertiaFactor(gear, rotary), 1.0 / 64);
  // A rotary transmission without denominator leaves the gear factor alone.
  rotary.Denominator = 0;
  EXPECT_DOUBLE_EQ(CalcInertiaFactor(gear, rotary), 1.0 / 16);
  // Linear: the feed is the integer quotient 62831 / 1.
  SLoadTransmission linear{eLoadTransmissionLinear, 1, 62831};
  const double lever = 62831 * 0.0001 / 6.283185307179586;
  EXPECT_DOUBLE_EQ(CalcInertiaFactor(gear, linear), lever * lever / 16);
  gear.Denominator = 0;
  EXPECT_DOUBLE_EQ(CalcInertiaFactor(gear, none), 1.0);

  double v = 0, a = -1;
  EXPECT_FALSE(CalcSpeedAndAcceleration(v, a, 100, 1, 1, 0, 0));
  EXPECT_DOUBLE_EQ(v, 80);
  EXPECT_DOUBLE_EQ(a, -1);
}

}  // namespace
