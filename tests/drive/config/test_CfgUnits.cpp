// User units: the item over the System group, the ratio helpers, and conversions that keep
// exact ratios and round once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CCfgUnits.h"
#include "CfgFixture.h"
#include "SFraction.h"

using namespace cfg_test;

// Ratios are kept as pairs of 64-bit integers and become a rounded number only at the last step,
// in ScaleByFraction or FractionFactor. The Fraction tests check that arithmetic alone, from
// reduction through drive-train and position-unit ratios to round trips between user units and
// increments. The CfgUnits tests then run CCfgUnits over a System group, where motor, gear,
// transmission and load-side encoder decide which units are offered and how many increments a
// revolution has. A zero denominator means no ratio and acts as the neutral factor 1.
TEST(Fraction, ReduceAndFactor)
{
  EXPECT_EQ(ReduceFraction({10, 4}), (SFraction{5, 2}));
  EXPECT_EQ(ReduceFraction({-10, 4}), (SFraction{-5, 2}));
  EXPECT_EQ(ReduceFraction({0, 0}), (SFraction{0, 0}));
  // A zero numerator with a valid denominator reduces to 0/1, which stays a true zero; 0/0 above
  // is left alone.
  EXPECT_EQ(ReduceFraction({0, 7}), (SFraction{0, 1}));
  // INT64_MIN has no positive counterpart in 64 bits, so this input would overflow if its sign
  // were simply flipped.
  EXPECT_EQ(ReduceFraction({INT64_MIN, 0}), (SFraction{INT64_MIN, 0}));
  EXPECT_EQ(FractionFactor({0, 0}), 1.0);
  EXPECT_EQ(FractionFactor({5, 0}), 1.0);
  EXPECT_EQ(FractionFactor({5, 2}), 2.5);
  EXPECT_EQ(SFraction{}, (SFraction{1, 1}));
}

TEST(Fraction, ScaleRoundsOnceHalfAwayFromZero)
{
  // Halves move away from zero on both sides: 5 x 1/2 = 2.5 gives 3 and -2.5 gives -3. The sign
  // may sit in either part of the ratio, 0/0 leaves the value as it is, and results beyond 64 bits
  // stop at the nearest limit.
  const struct {
    int64_t Value;
    SFraction Ratio;
    int64_t Result;
  } cases[] = {
    {5, {1, 2}, 3},   {-5, {1, 2}, -3}, {4, {1, 2}, 2},   {7, {2, 3}, 5},    {-7, {2, 3}, -5},
    {7, {-2, 3}, -5}, {7, {2, -3}, -5}, {9, {0, 0}, 9},   {1, {1, 3}, 0},
    // A product far beyond 64 bits that fits again after the division.
    {INT64_MAX, {INT64_MAX, INT64_MAX}, INT64_MAX},
    {INT64_MAX, {3, 1}, INT64_MAX}, {INT64_MIN, {3, 1}, INT64_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleByFraction(c.Value, c.Ratio), c.Result) << c.Value << " x " << c.Ratio.Numerator << "/"
                                                           << c.Ratio.Denominator;
}

TEST(Fraction, ProductsBeyond64BitsKeepTheRatio)
{
  EXPECT_EQ(MultiplyFractions({14, 1}, {3, 1}), (SFraction{42, 1}));
  // 4/6 x 9/2 is 36/12, reduced to 3/1.
  EXPECT_EQ(MultiplyFractions({4, 6}, {9, 2}), (SFraction{3, 1}));
  // Too wide for 64 bits: the same low bits go from both parts.
  const SFraction wide = MultiplyFractions({INT64_MAX, 3}, {5, INT64_MAX - 1});
  EXPECT_NEAR(FractionFactor(wide), 5.0 / 3.0, 1e-15);
  // Ratios that no pair of 64-bit values holds saturate.
  EXPECT_EQ(MultiplyFractions({INT64_MAX, 1}, {INT64_MAX, 1}), (SFraction{INT64_MAX, 1}));
  // The negative side stops at -INT64_MAX and not at INT64_MIN, so the result can still be
  // negated.
  EXPECT_EQ(MultiplyFractions({-INT64_MAX, 1}, {INT64_MAX, 1}), (SFraction{-INT64_MAX, 1}));
  // Here the denominator is the part that is too large, and the ratio ends at the smallest
  // positive one that fits.
  EXPECT_EQ(MultiplyFractions({1, INT64_MAX}, {1, 3}), (SFraction{1, INT64_MAX}));
}

TEST(Fraction, DriveTrainAndPositionUnitRatios)
{
  const SLoadTransmission rotary{eLoadTransmissionRotary, 3, 1};
  // With the motor as reference only the gear counts; with the load as reference a rotary
  // transmission multiplies it, 14 x 3 = 42.
  EXPECT_EQ(CalcDriveTrainRatio({14, 1}, rotary, eUnitRefMotor), (SFraction{14, 1}));
  EXPECT_EQ(CalcDriveTrainRatio({14, 1}, rotary, eUnitRefLoad), (SFraction{42, 1}));
  EXPECT_EQ(CalcDriveTrainRatio({10, 4}, rotary, eUnitRefMotor), (SFraction{5, 2}));
  // A linear transmission has no load revolutions to count, so the load reference gives the gear
  // alone.
  EXPECT_EQ(CalcDriveTrainRatio({14, 1}, {eLoadTransmissionLinear, 3, 1}, eUnitRefLoad), (SFraction{14, 1}));
  // An unset gear passes through as 0/0, which FractionFactor reads as 1.
  EXPECT_EQ(CalcDriveTrainRatio({0, 0}, rotary, eUnitRefLoad), (SFraction{0, 0}));

  const SLoadTransmission feed{eLoadTransmissionLinear, 2, 5000};  // 5000 µm per 2 revolutions
  // Only increments take the gear into account: 4096 x 14/2 = 28672. A radian revolution is
  // 6283/1000, the feed of 5000 µm per 2 revolutions gives 2500 µm or 5/2 mm, and a unit that is
  // no position unit gives 1/1.
  const struct {
    int Unit;
    bool WithGear;
    SFraction Ratio;
  } cases[] = {
    {eUnitInc, false, {4096, 1}}, {eUnitInc, true, {28672, 1}}, {eUnitRad, true, {6283, 1000}},
    {eUnitDeciDegree, true, {3600, 1}}, {eUnitMicrometre, false, {2500, 1}}, {eUnitMillimetre, false, {5, 2}},
    {eUnitRpm, false, {1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CalcPositionUnitRatio(4096, c.WithGear, {14, 2}, feed, {eUnitRefMotor, c.Unit, eUnitRpm}), c.Ratio)
      << c.Unit;
}

TEST(Fraction, DoubleToFraction)
{
  // 0.1 must become 1/10 although its binary value is not exact. Zero and NaN make no usable ratio
  // and become 1/1.
  const std::pair<double, SFraction> cases[] = {
    {2.5, {5, 2}}, {-2.5, {-5, 2}}, {0.1, {1, 10}}, {3.0, {3, 1}}, {0.0, {1, 1}}, {0.125, {1, 8}},
    {std::nan(""), {1, 1}},
  };
  for (const auto& [value, fraction] : cases)
    EXPECT_EQ(DoubleToFraction(value), fraction) << value;
}

// Every position unit kind: a user value goes to increments and back through the exact ratio
// "increments per user unit", rounding once each way.
TEST(Fraction, UserUnitRoundTrips)
{
  const int64_t increments = 4096;  // per drive-shaft revolution
  const SFraction gear{14, 1};
  const SLoadTransmission feed{eLoadTransmissionLinear, 1, 5000};
  for (int unit : {eUnitInc, eUnitRad, eUnitDeciDegree, eUnitMicrometre, eUnitMillimetre}) {
    const SFraction unitsPerRevolution =
      CalcPositionUnitRatio(static_cast<int>(increments), false, gear, feed, {eUnitRefMotor, unit, eUnitRpm});
    // Increments per revolution times revolutions per unit. For tenths of a degree this is
    // 4096/3600, about 1.14 increments per unit.
    const SFraction incPerUnit = MultiplyFractions({increments, 1}, InvertFraction(unitsPerRevolution));
    const SFraction unitPerInc = InvertFraction(incPerUnit);
    // Units finer than an increment cannot come back whole: start from what increments can hold.
    const bool unitCoarser = FractionFactor(incPerUnit) >= 1.0;
    for (int64_t value : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{3599}, int64_t{-123456}, int64_t{1000000007}}) {
      // Rounding to the finer side loses at most half a step there, which is too little to move
      // the value on the way back. Of these units only the micrometre, with 4096/5000 = 0.82
      // increments, takes the second branch.
      if (unitCoarser) {
        EXPECT_EQ(ScaleByFraction(ScaleByFraction(value, incPerUnit), unitPerInc), value) << unit << " " << value;
      } else {
        EXPECT_EQ(ScaleByFraction(ScaleByFraction(value, unitPerInc), incPerUnit), value) << unit << " " << value;
      }
    }
  }
  // One rounding: 1 rad is 4096 x 1000 / 6283 = 651.93 increments, never 651.
  const SFraction radPerRev = CalcPositionUnitRatio(4096, false, gear, feed, {eUnitRefMotor, eUnitRad, eUnitRpm});
  EXPECT_EQ(ScaleByFraction(1, MultiplyFractions({4096, 1}, InvertFraction(radPerRev))), 652);
  // Ten radians are 6519.2 increments. Scaling the rounded 652 by ten would give 6520, so the
  // ratio has to stay exact until the end.
  EXPECT_EQ(ScaleByFraction(10, MultiplyFractions({4096, 1}, InvertFraction(radPerRev))), 6519);
}

class CfgUnits : public CCfgFixture
{
protected:
  void SetUp() override
  {
    CCfgFixture::SetUp();
    // The tests start from a rotary motor; those that need a linear one store it themselves.
    SetStoredMotor("2232S024SR", eMotorDc);
  }
  // Gear and transmission in the device settings, as the System group's items read them.
  void SetGear(int64_t numerator, int64_t denominator)
  {
    SGear gear;
    gear.Numerator = numerator;
    gear.Denominator = denominator;
    Settings.GetDriveData()->SetGear(gear);
  }
};

TEST_F(CfgUnits, DefaultsTextsAndReferences)
{
  CTestSystem group(&Controller, &Controller);
  CCfgUnits units(&group);
  EXPECT_TRUE(units.IsAvailable());
  // The defaults follow the motor type: increments and 1/min for this one, µm and mm/s for the
  // linear motor below.
  units.SetDefaults();
  EXPECT_EQ(units.GetValueText(), "inc | 1/min");
  EXPECT_EQ(units.GetUnitRefs(), std::vector<int>{eUnitRefMotor});
  // The reference texts are read through a static method and change only in this call, so it has
  // to follow each change of motor.
  units.UpdateUnitRefTexts();
  EXPECT_EQ(CCfgUnits::GetUnitRefText(eUnitRefMotor), "Antriebswelle");
  EXPECT_EQ(CCfgUnits::GetUnitRefText(eUnitRefLoad), "Last");
  EXPECT_EQ(CCfgUnits::GetUnitRefText(2), "");
  EXPECT_EQ(CCfgUnits::GetUnitText(12), "");
  EXPECT_EQ(CCfgUnits::GetUnitText(-1), "");
  EXPECT_EQ(CCfgUnits::GetUnitText(eUnitDeciDegree), "0,1°");

  SetStoredMotor("RZ 1504-048-01", eMotorLinear);
  units.SetDefaults();
  EXPECT_EQ(units.GetValueText(), "µm | mm/s");
  units.UpdateUnitRefTexts();
  EXPECT_EQ(CCfgUnits::GetUnitRefText(eUnitRefMotor), "Läuferstab");
  // The texts outlive this test's objects. Without going back to the rotary motor, a later test
  // would find the linear motor's wording.
  SetStoredMotor("2232S024SR", eMotorDc);
  units.UpdateUnitRefTexts();

  group.GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 3, 1});
  // The load can be chosen as reference only once a rotary transmission is set.
  EXPECT_EQ(units.GetUnitRefs(), (std::vector<int>{eUnitRefMotor, eUnitRefLoad}));
}

TEST_F(CfgUnits, SettersReplaceOneFieldAndNotify)
{
  CTestSystem group(&Controller, &Controller);
  CCfgUnits units(&group);
  SCallLog log;
  group.GetSysData().Register(&RecordEvent, &log);
  units.SetPositionUnit(eUnitRad);
  units.SetVelocityUnit(eUnitPerSecond);
  units.SetUnitRef(eUnitRefLoad);
  const SUnits& u = group.GetSysData().GetUnits();
  EXPECT_EQ(u.PositionUnit, eUnitRad);
  EXPECT_EQ(u.VelocityUnit, eUnitPerSecond);
  EXPECT_EQ(u.Reference, eUnitRefLoad);
  // Each of the three setters reports 31 and then 30.
  EXPECT_EQ(log.Events, (std::vector<int>{31, 30, 31, 30, 31, 30}));
  EXPECT_TRUE(Controller.ConfigModified);
  // The log is declared after the group and destroyed before it, so the callback must not stay
  // registered.
  group.GetSysData().Unregister(&RecordEvent, &log);
}

TEST_F(CfgUnits, SelectableUnits)
{
  CTestSystem group(&Controller, &Controller);
  CCfgUnits units(&group);
  // The 99 shows that the lists are replaced and not appended to.
  std::vector<int> positions{99}, velocities{99};
  units.GetSelectableUnits(positions, velocities);
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(velocities, (std::vector<int>{3, 4, 5, 6, 7}));

  units.SetUnitRef(eUnitRefLoad);
  group.GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 3, 1});
  units.GetSelectableUnits(positions, velocities);
  // The same units as before, but with the load as reference unit 2 moves to the front, as does 6
  // among the velocities.
  EXPECT_EQ(positions, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(velocities, (std::vector<int>{6, 3, 4, 5, 7}));

  // The description has no velocity factor object 0x6096.
  group.GetSysData().SetLoadTransmission({eLoadTransmissionLinear, 1, 5000});
  units.GetSelectableUnits(positions, velocities);
  EXPECT_EQ(positions, (std::vector<int>{8, 9}));
  EXPECT_EQ(velocities, (std::vector<int>{3}));

  SetStoredMotor("RZ 1504-048-01", eMotorLinear);
  units.GetSelectableUnits(positions, velocities);
  // The linear motor decides alone: the transmission and the load reference are still set from
  // above, yet one unit of each kind is left.
  EXPECT_EQ(positions, (std::vector<int>{8}));
  EXPECT_EQ(velocities, (std::vector<int>{10}));
}

TEST_F(CfgUnits, IncrementsPerRevolutionOfTheReference)
{
  CTestSystem group(&Controller, &Controller);
  CCfgUnits units(&group);
  // The device is offline here, so the encoder resolutions come from the dictionary.
  Dictn->FindObject(0x608F, 1)->Value = 4096;
  Dictn->FindObject(0x6090, 1)->Value = 2000;

  // An unset gear of 0/0 counts as 1:1, not as zero.
  SetGear(0, 0);
  EXPECT_EQ(units.GetPositionIncrements(), 4096);
  SetGear(14, 1);
  // 4096 x 14 = 57344; the rotary transmission of 3:1 makes it 172032 below.
  EXPECT_EQ(units.GetPositionIncrements(), 57344);
  group.GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 3, 1});
  units.SetUnitRef(eUnitRefLoad);
  EXPECT_EQ(units.GetPositionIncrements(), 172032);
  units.SetVelocityUnit(eUnitIncPerSecond);
  // The velocity has its own resolution: 2000 x 14 x 3 = 84000.
  EXPECT_EQ(units.GetVelocityIncrements(), 84000);

  // A load-side encoder counts load revolutions.
  SExtEncoder encoder;
  encoder.Type = eEncoderIncremental;
  group.GetSysData().SetExtEncoder(encoder);
  // The encoder already sits on the load, so neither gear nor transmission enters.
  EXPECT_EQ(units.GetPositionIncrements(), 4096);
  units.SetUnitRef(eUnitRefMotor);
  // One load revolution takes three on the transmission's input side, so one of those is a third
  // of the resolution, cut to 1365.
  EXPECT_EQ(units.GetPositionIncrements(), 4096 / 3);
  // A transmission without revolutions gives no number rather than a division by zero.
  group.GetSysData().SetLoadTransmission({eLoadTransmissionRotary, 0, 1});
  EXPECT_EQ(units.GetPositionIncrements(), 0);
}

TEST_F(CfgUnits, OtherUnitsReadNothingAndFailedReadsGiveZero)
{
  CTestSystem group(&Controller, &Controller);
  CCfgUnits units(&group);
  Device.Online = true;
  // Cleared so that the request list holds only what the two getters below send.
  Prot.ClearLog();
  units.SetPositionUnit(eUnitRad);
  EXPECT_EQ(units.GetPositionIncrements(), 0);
  EXPECT_EQ(units.GetVelocityIncrements(), 0);
  EXPECT_TRUE(Prot.Requests().empty());

  units.SetPositionUnit(eUnitInc);
  Prot.Obj(0x608F, 1).Value = 1000;
  EXPECT_EQ(units.GetPositionIncrements(), 1000);
  Prot.Obj(0x608F, 1).Silent = true;
  // The 1000 read a moment ago is not reused after a failed read.
  EXPECT_EQ(units.GetPositionIncrements(), 0);
}
