/*
 * Checks the tuning calculations and the storing of drive values against tables of worked numbers.
 * The calculations turn parameter values into slider positions, a motion profile into an expected
 * duration, and that duration into the length of a step. Where no result is possible they answer
 * with the slider position passed in or with -1, and AutoDuration accepts that -1 as its input.
 * The store tests share a fixture with one value set and one CTuningData, whose modified flags
 * must agree with the kind of change StoreTuningParam returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CTuningData.h"
#include "SStepResponse.h"
#include "TuningParamSet.h"

// The position is 1000 + 1000 * log10(value / base): the default sits at 1000 and a factor of ten
// moves the slider by 1000. For 1000 / 500 = 2 that is 1000 + 301 = 1301. The 77 is the position
// handed back when the logarithm cannot be taken.
TEST(TuningSliders, GainSliderIsLogarithmicAroundTheDefault)
{
  struct SCase
  {
    double Value, Base;
    int Expected;
  };
  const SCase cases[] = {
    {500, 500, 1000}, {5000, 500, 2000}, {50, 500, 0}, {1000, 500, 1301},
    {0, 500, 77},     // log10 of zero: the slider stays
    {500, 0, 77},     // no default gain
    {-5, 500, 77},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(GainSliderPosition(c.Value, c.Base, 77), c.Expected) << c.Value << " / " << c.Base;
}

// The position is value / scale, here 64 / 1.28 = 50. Zero is a valid value, unlike for the gain
// slider; a negative value or a zero scale returns the 7 passed in.
TEST(TuningSliders, FeedForwardSliderFollowsTheScale)
{
  const double scale = 128.0 / 100;
  EXPECT_EQ(FFSliderPosition(64, scale, 7), 50);
  EXPECT_EQ(FFSliderPosition(128, scale, 7), 100);
  EXPECT_EQ(FFSliderPosition(0, scale, 7), 0);
  EXPECT_EQ(FFSliderPosition(-1, scale, 7), 7);
  EXPECT_EQ(FFSliderPosition(64, 0, 7), 7);
}

// A position step gets twice the expected time, but 120 doubled is only 240 and comes out as 500,
// and 9000 doubled is held at 12500. Velocity steps go down to 150, which is also the answer to
// -1, no estimate.
TEST(TuningDuration, AutomaticDurationOfTheMode)
{
  struct SCase
  {
    uint32_t Mode;
    int Expected;
    int64_t Duration;
  };
  const SCase cases[] = {
    {eStepModePosition, 120, 500},   {eStepModePosition, 400, 800}, {eStepModePosition, 9000, 12500},
    {eStepModePosition, 263, 550},   // 526 rounded up to whole 50 ms
    {eStepModeVelocity, 30, 150},    {eStepModeVelocity, 60, 250},  {eStepModeVelocity, -1, 150},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(AutoDuration(c.Mode, c.Expected), c.Duration) << c.Mode << " " << c.Expected;
}

// Velocity factor 1, position factor 1, 4096 increments per revolution, rotary motor.
TEST(TuningDuration, ExpectedDurationWithTheSmallerProfile)
{
  const SDriveScales scales{1.0, 1.0, 4096.0, 60.0};
  // The smaller of parameter and default counts: velocity min(3000, 6000) = 3000, acceleration
  // min(100, 1000) = 100, deceleration min(200, 100) = 100. With a deceleration of 200 the short
  // move would take about 548 ms, not 632.
  const SDefaultProfile defaults{6000, 1000, 100};
  STuningParams p;
  p.ProfileVel = 3000;
  p.ProfileAcc = 100;
  p.ProfileDec = 200;
  struct SCase
  {
    const char* Name;
    uint32_t Mode;
    int64_t From, To;
    int Expected;
  };
  const SCase cases[] = {
    // 3000 per minute = 50 rev/s at 100 rev/s^2: 500 ms.
    {"Velocity", eStepModeVelocity, 0, 3000, 500},
    {"VelocityDown", eStepModeVelocity, 3000, 0, 500},
    // 10 rev never reach 50 rev/s (25 rev needed): 2 * sqrt(10 / 100) s.
    {"PositionShort", eStepModePosition, 0, 40960, 632},
    // 100 rev: 100 / 50 + 50 / 100 s.
    {"PositionLong", eStepModePosition, 409600, 0, 2500},
    {"OtherMode", 2, 0, 3000, -1},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(ExpectedDuration(c.Mode, c.From, c.To, p, defaults, scales), c.Expected) << c.Name;
}

TEST(TuningDuration, NoEstimateWithoutProfileOrFactors)
{
  STuningParams p;
  p.ProfileVel = 3000;
  p.ProfileAcc = 100;
  p.ProfileDec = 100;
  const SDefaultProfile defaults{6000, 1000, 1000};
  // A velocity step cannot be estimated with a zero velocity factor, nor a position step with zero
  // increments per revolution.
  EXPECT_EQ(ExpectedDuration(eStepModeVelocity, 0, 3000, p, defaults, SDriveScales{0.0, 1.0, 4096.0, 60.0}), -1);
  EXPECT_EQ(ExpectedDuration(eStepModePosition, 0, 3000, p, defaults, SDriveScales{1.0, 1.0, 0.0, 60.0}), -1);
  p.ProfileVel = 0;
  EXPECT_EQ(ExpectedDuration(eStepModePosition, 0, 3000, p, defaults, SDriveScales{1.0, 1.0, 4096.0, 60.0}), -1);
  // Acceleration and deceleration whose 32-bit product wraps to zero still give an estimate.
  p.ProfileVel = 3000;
  // 65536 * 65536 is 2^32, which is 0 in 32 bits. Reaching 50 rev/s at 65536 rev/s^2 takes 0.76
  // ms, so the expected 0 is a real estimate and differs from -1. The defaults passed below are as
  // large, or the smaller 1000 would be used.
  p.ProfileAcc = p.ProfileDec = 65536;
  EXPECT_EQ(ExpectedDuration(eStepModeVelocity, 0, 3000, p, SDefaultProfile{6000, 65536, 65536},
                             SDriveScales{1.0, 1.0, 4096.0, 60.0}),
            0);
  // A zero acceleration is not replaced by the default of 1000; it leaves no estimate.
  p.ProfileAcc = 0;
  EXPECT_EQ(ExpectedDuration(eStepModeVelocity, 0, 3000, p, defaults, SDriveScales{1.0, 1.0, 4096.0, 60.0}), -1);
}

class TuningParamStore : public ::testing::Test
{
protected:
  // Works on the fixture's own members, so a test presets Values before the call and reads the
  // outcome from Values and the flags in Data.
  eTuningParamChange Store(int index, int sub, int64_t value, bool returnMove = false)
  {
    return StoreTuningParam(Values, index, sub, value, returnMove, &Data);
  }
  STuningParamValues Values;
  CTuningData Data;
};

TEST_F(TuningParamStore, ValuesFromTheDriveGoToTheirFieldsAndMarkTheirKind)
{
  struct SField
  {
    int Index, Sub;
    int64_t Value;
    eTuningParamChange Kind;
    std::function<int64_t(const STuningParamValues&)> Read;
  };
  // 4000000000 exceeds the signed 32-bit range and must stay positive, while -1 and -123456 must
  // keep their sign.
  const SField fields[] = {
    {0x2344, 1, 4000000000LL, eTuningParamController, [](const auto& v) { return int64_t{v.Params.KpVel}; }},
    {0x2348, 1, 200, eTuningParamController, [](const auto& v) { return int64_t{v.Params.KpPos}; }},
    {0x2349, 1, 64, eTuningParamController, [](const auto& v) { return int64_t{v.Params.FFCur}; }},
    {0x234A, 1, 32, eTuningParamController, [](const auto& v) { return int64_t{v.Params.FFVel}; }},
    {0x6067, 0, 30, eTuningParamController, [](const auto& v) { return int64_t{v.Params.PosWindow}; }},
    {0x6068, 0, 5, eTuningParamController, [](const auto& v) { return int64_t{v.Params.PosWindowTime}; }},
    {0x606D, 0, 20, eTuningParamController, [](const auto& v) { return int64_t{v.Params.VelWindow}; }},
    {0x606E, 0, 6, eTuningParamController, [](const auto& v) { return int64_t{v.Params.VelWindowTime}; }},
    {0x6081, 0, 3000, eTuningParamProfile, [](const auto& v) { return int64_t{v.Params.ProfileVel}; }},
    {0x6083, 0, 1000, eTuningParamProfile, [](const auto& v) { return int64_t{v.Params.ProfileAcc}; }},
    {0x6084, 0, 900, eTuningParamProfile, [](const auto& v) { return int64_t{v.Params.ProfileDec}; }},
    {0x6086, 0, -1, eTuningParamProfile, [](const auto& v) { return int64_t{v.Params.ProfileType}; }},
    {0x6064, 0, -123456, eTuningParamActual, [](const auto& v) { return int64_t{v.ActPos}; }},
    {0x606C, 0, 1500, eTuningParamActual, [](const auto& v) { return int64_t{v.ActVel}; }},
  };
  for (const SField& f : fields) {
    // Without this reset a flag set by an earlier row would still be set and make the checks below
    // meaningless for the next one.
    Values = {};
    Data.SetContParamsModified(false);
    Data.SetProfileParamsModified(false);
    EXPECT_EQ(Store(f.Index, f.Sub, f.Value), f.Kind) << std::hex << f.Index;
    EXPECT_EQ(f.Read(Values), f.Value) << std::hex << f.Index;
    EXPECT_EQ(Data.IsContParamsModified(), f.Kind == eTuningParamController) << std::hex << f.Index;
    EXPECT_EQ(Data.IsProfileParamsModified(), f.Kind == eTuningParamProfile) << std::hex << f.Index;
  }
}

TEST_F(TuningParamStore, UnchangedOrForeignValuesChangeNothing)
{
  Values.Params.KpVel = 500;
  EXPECT_EQ(Store(0x2344, 1, 500), eTuningParamNone);
  // The index alone does not select a field: subindex 2 of the same object is ignored.
  EXPECT_EQ(Store(0x2344, 2, 900), eTuningParamNone);
  EXPECT_EQ(Store(0x6040, 0, 15), eTuningParamNone);
  EXPECT_EQ(Values.Params.KpVel, 500U);
  EXPECT_FALSE(Data.IsContParamsModified());
  EXPECT_FALSE(Data.IsProfileParamsModified());
}

TEST_F(TuningParamStore, ProfileVelocityIgnoredDuringAReturnMove)
{
  Values.Params.ProfileVel = 3000;
  EXPECT_EQ(Store(0x6081, 0, 100, true), eTuningParamNone);
  EXPECT_EQ(Values.Params.ProfileVel, 3000U);
  EXPECT_FALSE(Data.IsProfileParamsModified());
  // The return move holds back the profile velocity, not the acceleration, which is still stored
  // and reported.
  EXPECT_EQ(Store(0x6083, 0, 100, true), eTuningParamProfile);
}
