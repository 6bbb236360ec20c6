// The drive-independent steps of a run-up identification: demand bounds, default conditions, the
// system record, the conversions handed to the drive, the corridor and the classification.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "ISys.h"
#include "InertiaIdentSetup.h"

namespace {

// Builds the motor the tests share. seventhText lands in Texts[6], the text that decides the
// torque limit of a type 0 motor. The numbers are picked for easy conversion, so changing one here
// moves the expected values in several tests.
SMotor Motor(int32_t type, const std::string& seventhText)
{
  SMotor motor;
  motor.Name = "M1";
  motor.Data.Type = type;
  motor.Texts[6] = seventhText;
  // 31.4159 V over 0.1 Vs/rad gives 314.16 rad/s, which is 3000 1/min, the value that the default
  // settings and the system record are checked against.
  motor.Data.Values[kMotorNoLoadValue] = 31.4159265358979;  // with 100 mNm/A: 314.16 rad/s
  motor.Data.Values[kMotorTorqueConstant] = 100.0;
  motor.Data.Values[kMotorRotorInertia] = 12.5;
  motor.Data.Values[kMotorRatedCurrent] = 2.0;
  return motor;
}

// Above gear 1 the upper bound follows -0.454 * ln(gear) + 2.9184, held between 0.2 and 2.0. Gear
// 7.5 gives 2.0036 and is still capped, gear 10 gives 1.873 and is used as it is, gear 400 gives
// 0.198 and is raised to 0.2. There the lower bound drops from 0.4 to 0.2 as well, so it does not
// end up above the upper one.
TEST(TorqueDemandLimits, GearAndMotorKind)
{
  const struct {
    int32_t type;
    const char* text;
    double gear;
    double min;
    double max;
  } cases[] = {
      {1, "", 1.0, 1.0, 2.0},          // 2.9184 limited to 2.0
      {0, "xPy", 1.0, 1.0, 1.0},       // a "P" in the text of a motor of type 0
      {0, "S", 1.0, 1.0, 1.0},
      {0, "pgs", 1.0, 1.0, 2.0},       // the search is case-sensitive
      {1, "P", 1.0, 1.0, 2.0},         // only type 0 looks at the text
      {1, "", 2.0, 0.4, 2.0},
      {1, "", 7.5, 0.4, 2.0},
      {1, "", 10.0, 0.4, -0.454 * std::log(10.0) + 2.9184},
      {1, "", 100.0, 0.4, -0.454 * std::log(100.0) + 2.9184},
      {1, "", 400.0, 0.2, 0.2},
      {1, "", 5000.0, 0.2, 0.2},
  };
  for (const auto& c : cases) {
    // Neither bound can come out as -1, so an output the function leaves unwritten fails the
    // comparison.
    double min = -1.0;
    double max = -1.0;
    CalcTorqueDemandLimits(Motor(c.type, c.text), min, max, c.gear);
    EXPECT_NEAR(min, c.min, 1e-12) << c.type << " " << c.text << " " << c.gear;
    EXPECT_NEAR(max, c.max, 1e-12) << c.type << " " << c.text << " " << c.gear;
  }
}

// The gear numerator reaches the torque bounds too: for 3 the formula gives about 2.42, capped at
// 2.0, with 0.4 as the lower bound. The corridor of 7 is passed through unchanged.
TEST(DefaultSettings, FromTheDriveData)
{
  SGear gear;
  gear.Numerator = 3;
  const SIdentSettings s = CalcDefaultSettings(Motor(1, ""), gear, 7);
  EXPECT_EQ(s.posCorridor, 7);
  EXPECT_EQ(s.displayFilterTime, 20);
  EXPECT_DOUBLE_EQ(s.gearRatioNumerator, 3.0);
  EXPECT_DOUBLE_EQ(s.TorqueDemand_min, 0.4);
  EXPECT_DOUBLE_EQ(s.TorqueDemand_max, 2.0);
  EXPECT_NEAR(s.vMotor_max, 3000.0, 1e-6);  // no-load speed in 1/min
}

TEST(SysData, BuiltFromMotorDriveAndSettings)
{
  SIdentSettings settings;
  settings.posCorridor = 10;
  settings.vMotor_max = 3000.0;
  settings.TorqueDemand_min = 0.4;
  settings.TorqueDemand_max = 1.5;
  settings.gearRatioNumerator = 5.0;
  const SSysData sys = MakeSysData(Motor(1, ""), 16, 1, settings, 512);
  EXPECT_NEAR(sys.J0, 12.5e-7, 1e-18);
  EXPECT_DOUBLE_EQ(sys.km, 0.1);
  EXPECT_DOUBLE_EQ(sys.I_rated, 2.0);
  // Rated torque is derived, not read from the motor: 2.0 A * 0.1 Nm/A.
  EXPECT_DOUBLE_EQ(sys.M_rated, 0.2);
  EXPECT_NEAR(sys.n_rated, 314.159265358979, 1e-9);
  EXPECT_NEAR(sys.velocityFilterTime, 0.0016, 1e-15);
  EXPECT_DOUBLE_EQ(sys.sampleTime, 0.0001);
  EXPECT_DOUBLE_EQ(sys.nMeasPoints, 512.0);
  // The corridor is set in revolutions and kept in radians: 10 * 2 pi.
  EXPECT_NEAR(sys.posCorridor, 20.0 * std::numbers::pi, 1e-12);
  EXPECT_EQ(sys.commutationType, 2u);
  EXPECT_DOUBLE_EQ(sys.TorqueDemand_max, 1.5);
  EXPECT_DOUBLE_EQ(sys.TorqueDemand_min, 0.4);
  EXPECT_DOUBLE_EQ(sys.gearRatioNumerator, 5.0);
  EXPECT_NEAR(sys.vMotor_max, 314.159265358979, 1e-9);
}

// The drive's commutation values 1, 2, 3 become 2, 1, 0 in the record, the reverse order. Values
// on either side of that range must throw instead of being mapped to some number.
TEST(SysData, CommutationMustBeOneToThree)
{
  const SIdentSettings settings;
  EXPECT_EQ(MakeSysData(Motor(1, ""), 0, 2, settings, 512).commutationType, 1u);
  EXPECT_EQ(MakeSysData(Motor(1, ""), 0, 3, settings, 512).commutationType, 0u);
  for (int32_t bad : {0, 4, -1}) {
    try {
      MakeSysData(Motor(1, ""), 0, bad, settings, 512);
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the remaining values.
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unknown commutation type");
    }
  }
}

// The signal data are doubles in SI units, the drive takes integers. The demand is sent in per
// mille of the rated current: -1.2345 A / 2 A is -617.25, and cutting toward zero gives -617 where
// rounding down would give -618.
TEST(RunUpDemand, InitialSignalAndTruncationTowardZero)
{
  SIdentSettings settings;
  settings.displayFilterTime = 20;
  SIdentSignalData signal = MakeInitialSignalData(settings);
  EXPECT_DOUBLE_EQ(signal.counter, 1.0);
  EXPECT_DOUBLE_EQ(signal.estKJ, 1.0);
  EXPECT_DOUBLE_EQ(signal.measFactor, 1.0);
  EXPECT_DOUBLE_EQ(signal.varPosLimit, 1.0);
  EXPECT_DOUBLE_EQ(signal.accRatio, 1.0);
  EXPECT_DOUBLE_EQ(signal.demand, 0.0);
  EXPECT_EQ(signal.state, 0u);
  EXPECT_NEAR(signal.displayFilterTime, 0.002, 1e-15);

  const SSysData sys = MakeSysData(Motor(1, ""), 0, 1, settings, 512);
  signal.demand = -1.2345;      // -617.25 per mille
  // 954.93 tells truncation from rounding, which would give 955.
  signal.nLimit = 100.0;        // 954.93 1/min
  // Times go to the drive in steps of 0.1 ms, so 0.25 s becomes 2500.
  signal.tLimit = 0.25;
  signal.nIteration = 3.9;
  signal.measFactor = 2.0;
  const SRunUpDemand d = MakeRunUpDemand(signal, sys);
  EXPECT_EQ(d.demand, -617);
  EXPECT_EQ(d.nLimit, 954);
  EXPECT_EQ(d.tLimit, 2500);
  EXPECT_EQ(d.nIteration, 3);
  EXPECT_EQ(d.measFactor, 2);
  // The time went from 20 to 0.002 s and back. As the conversion truncates, a quotient just under
  // 20 would show here as 19.
  EXPECT_EQ(d.displayFilterTime, 20);  // the settings' value comes back unchanged
}

// The half width is revolutions * increments per revolution * unit factor, here 10 * 4096 * 1.0 =
// 40960. Standing exactly on a limit already counts as outside, one increment before it does not.
// Near the ends of the 32-bit range a limit saturates, since a wrapped one would lie on the wrong
// side of the start.
TEST(Corridor, LimitsAroundTheStart)
{
  const struct {
    int32_t corridor;
    int32_t start;
    int32_t actual;
    int32_t min;
    int32_t max;
    bool outside;
  } cases[] = {
      {0, 1000, 5000000, INT32_MIN, INT32_MAX, false},   // no corridor: limits open, never outside
      {-3, 1000, 5000000, INT32_MIN, INT32_MAX, false},
      {10, 1000, 1000, 1000 - 40960, 1000 + 40960, false},
      {10, 1000, 1000 + 40959, 1000 - 40960, 1000 + 40960, false},
      {10, 1000, 1000 + 40960, 1000 - 40960, 1000 + 40960, true},
      {10, 1000, 1000 - 40960, 1000 - 40960, 1000 + 40960, true},
      {10, INT32_MAX - 10, INT32_MAX - 10, INT32_MAX - 10 - 40960, INT32_MAX, false},  // no wrap
      {10, INT32_MIN + 10, INT32_MIN + 10, INT32_MIN, INT32_MIN + 10 + 40960, false},
  };
  for (const auto& c : cases) {
    const SCorridorLimits l = CalcCorridorLimits(c.corridor, 4096, 1.0, c.start, c.actual);
    EXPECT_EQ(l.min, c.min) << c.corridor << " " << c.start << " " << c.actual;
    EXPECT_EQ(l.max, c.max) << c.corridor << " " << c.start << " " << c.actual;
    EXPECT_EQ(l.outside, c.outside) << c.corridor << " " << c.start << " " << c.actual;
  }
  // Position units of 1/10 increment and a product beyond 32 bits.
  EXPECT_EQ(CalcCorridorLimits(2, 1000, 0.1, 0, 0).max, 200);
  // 1000 * 4194304 is 4194304000, above INT32_MAX. Computed in 32 bits it would turn negative and
  // put the upper limit below the start.
  EXPECT_EQ(CalcCorridorLimits(1000, 1 << 22, 1.0, 0, 0).max, INT32_MAX);
}

// A return of 0 means there is a result to show, another value is the number of the text that
// explains why not. An error outranks the quality: a blocked motor gives 5039 even with a good
// estimation.
TEST(Classification, ResultOnlyForGoodOrCheckWithoutError)
{
  const struct {
    eErrorCode error;
    eEstCategory quality;
    int text;
  } cases[] = {
      {eErrorCode_none, eEstCategory_goodEstimation, 0},
      {eErrorCode_none, eEstCategory_checkEstimation, 0},
      {eErrorCode_none, eEstCategory_badEstimation, 5032},
      {eErrorCode_none, eEstCategory_noResult, 5032},
      {eErrorCode_MotorBlocked, eEstCategory_goodEstimation, 5039},
      {eErrorCode_noData, eEstCategory_goodEstimation, 5032},
      {eErrorCode_Estimator, eEstCategory_checkEstimation, 5032},
  };
  for (const auto& c : cases) {
    SEstData est;
    est.errorCode = c.error;
    est.qualLoadEstimation = c.quality;
    EXPECT_EQ(ClassifyEvaluation(est), c.text) << c.error << " " << c.quality;
  }
}

// The estimated inertia includes the rotor, so J0 is subtracted before the conversion to g cm²: 5
// * J0 - J0 is 5e-6 kg m², or 50 g cm².
TEST(Classification, LoadExcludesTheRotor)
{
  SSysData sys;
  sys.J0 = 12.5e-7;
  SEstData est;
  est.Load = sys.J0;
  EXPECT_DOUBLE_EQ(LoadInertiaOf(est, sys), 0.0);
  est.Load = 5.0 * sys.J0;
  EXPECT_NEAR(LoadInertiaOf(est, sys), 50.0, 1e-9);  // g cm^2
}

// The hint depends on the quality first: a good estimation gives none even when a suggestion is
// set. For a result to be checked, the suggestion's text is appended to the general one after a
// space.
TEST(Classification, HintForUsableButInaccurateResults)
{
  SEstData est;
  est.qualLoadEstimation = eEstCategory_goodEstimation;
  est.suggestion = eSuggestion_increasePosCorridor;
  EXPECT_EQ(GetResultHint(est), "");
  est.qualLoadEstimation = eEstCategory_checkEstimation;
  est.suggestion = eSuggestion(0);
  // With an empty text the comparison below would also hold for a missing hint, so the test stops
  // here in that case.
  ASSERT_FALSE(LoadText(5038).empty());
  EXPECT_EQ(GetResultHint(est), LoadText(5038));
  est.suggestion = eSuggestion_increasePosCorridor;
  EXPECT_EQ(GetResultHint(est), LoadText(5038) + " " + LoadText(5040));
  EXPECT_EQ(ClassifyEvaluation(est), 0);  // still a result
}

}  // namespace
