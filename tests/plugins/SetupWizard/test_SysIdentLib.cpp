// The numeric core of the run-up identification: the planner's table, the evaluation's special
// paths, and the recovery of known inertia and friction from synthetic run-ups with noise,
// trial after trial as the identification loop drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "CSysIdentLib.h"
#include "InertiaIdentSetup.h"
#include "RunUpMotorModel.h"

using namespace e2e;

namespace {

constexpr double kPi = std::numbers::pi;

// A motor of 100 g cm^2, 0.1 Nm/A, 5 A rated, 48 V no-load voltage (480 rad/s).
SSysData MakeSys(double posCorridorRev = 10, uint32_t commutationType = 0, double gear = 1.0)
{
  SSysData sys;
  sys.J0 = 1e-5;
  sys.km = 0.1;
  sys.I_rated = 5.0;
  sys.M_rated = sys.km * sys.I_rated;
  sys.n_rated = 48.0 / sys.km;
  sys.velocityFilterTime = 0.0;
  sys.sampleTime = 1e-4;
  sys.nMeasPoints = 512;
  sys.posCorridor = 2 * kPi * posCorridorRev;
  sys.commutationType = commutationType;
  sys.TorqueDemand_max = 2.0;
  sys.TorqueDemand_min = 1.0;
  sys.gearRatioNumerator = gear;
  sys.vMotor_max = sys.n_rated;
  return sys;
}

struct SLoopResult
{
  SIdentSignalData sig;
  SEstData est;
  SClassData cls;
  int trials = 0;
};

// The identification loop as the procedure runs it, with the drive's integer units in between:
// demand in per mille, speeds in 1/min, times in 100 us; the recorder's signals quantised alike.
SLoopResult RunLoop(const SSysData& sys, const SRunUpMotor& motor, unsigned seed)
{
  std::mt19937 rng(seed);
  CSysIdentLib lib;
  SLoopResult r;
  r.sig.displayFilterTime = 0.002;
  do {
    lib.NextStep(r.sig, sys);
    const SRunUpDemand d = MakeRunUpDemand(r.sig, sys);
    SRunUpTrial trial;
    trial.demand = d.demand * sys.I_rated / 1000.0;
    trial.nLimit = d.nLimit * 2 * kPi / 60.0;
    trial.tLimit = d.tLimit * 1e-4;
    trial.nIteration = d.nIteration;
    trial.Ts = d.measFactor * 1e-4;
    SRunUpSignals s = SimulateRunUp(motor, trial, rng);
    for (double& v : s.speed)
      v = std::trunc(v * 60.0 / (2 * kPi)) * 2 * kPi / 60.0;
    for (double& v : s.current)
      v = std::trunc(v * 1000.0 / sys.I_rated) * sys.I_rated / 1000.0;
    r.sig.nLimitFW = d.nLimit * 2 * kPi / 60.0;
    lib.Identify(s.current, s.speed, s.demand, s.position, sys, r.sig, r.est, r.cls);
    ++r.trials;
  } while (r.est.progress == 1 && r.cls.loopCounter < 10);
  return r;
}

// Known drives, recovered through the whole loop. Inertia within 3 %, Coulomb friction within
// 15 % of the rated torque's scale (it is small next to the demand), viscous friction loosely.
TEST(SysIdentRecovery, KnownInertiaAndFrictionComeBackThroughTheLoop)
{
  struct SCase
  {
    const char* name;
    SRunUpMotor motor;
    SSysData sys;
  };
  std::vector<SCase> cases;
  auto add = [&](const char* name, double J, double Fs, double Fd, double sn, double cn, SSysData sys) {
    SRunUpMotor m;
    m.J = J;
    m.Fs = Fs;
    m.Fd = Fd;
    m.km = sys.km;
    m.speedNoise = sn;
    m.currentNoise = cn;
    cases.push_back({name, m, sys});
  };
  add("load 4 x rotor, clean", 5e-5, 0.02, 2e-5, 0, 0, MakeSys());
  add("load 4 x rotor, noise", 5e-5, 0.02, 2e-5, 0.3, 0.02, MakeSys());
  add("heavy load 20 x rotor, noise", 2e-4, 0.03, 5e-5, 0.3, 0.02, MakeSys());
  add("light load, block commutation, noise", 1.5e-5, 0.01, 1e-5, 0.3, 0.02, MakeSys(10, 1));
  add("gear 5, noise", 8e-5, 0.015, 3e-5, 0.3, 0.02, MakeSys(10, 0, 5.0));
  add("no corridor, noise", 5e-5, 0.02, 2e-5, 0.3, 0.02, MakeSys(0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SLoopResult r = RunLoop(c.sys, c.motor, 7);
    EXPECT_EQ(r.est.errorCode, eErrorCode_none);
    EXPECT_EQ(r.est.progress, 2u) << "the sequence finishes";
    EXPECT_LE(r.trials, 10);
    EXPECT_TRUE(r.est.qualLoadEstimation == eEstCategory_goodEstimation ||
                r.est.qualLoadEstimation == eEstCategory_checkEstimation)
        << r.est.qualLoadEstimation << " V " << r.cls.vMax << " L " << r.cls.estLoad_estFr << " sd " << r.cls.vStd_n
        << " tr " << r.cls.tRatio << " nIt " << r.sig.nIteration << " trials " << r.trials << " fsn " << r.est.statFr_n;
    EXPECT_NEAR(r.est.Load, c.motor.J, 0.03 * c.motor.J);
    EXPECT_NEAR(r.est.kj, c.motor.J / c.sys.J0, 0.03 * c.motor.J / c.sys.J0);
    EXPECT_NEAR(r.est.statFr, c.motor.Fs, 0.15 * c.motor.Fs + 0.002);
    EXPECT_LT(r.est.dynFr, 5 * c.motor.Fd + 1e-4);
    // The load the procedure reports excludes the rotor.
    EXPECT_NEAR(LoadInertiaOf(r.est, c.sys), (c.motor.J - c.sys.J0) * 1e7, 0.03 * c.motor.J * 1e7);
  }
}

// One clean trial: the fit itself, without the loop, is exact to a fraction of a per cent.
TEST(SysIdentRecovery, OneCleanTrialFitsTheModel)
{
  const SSysData sys = MakeSys();
  SRunUpMotor motor;
  motor.J = 4e-5;
  motor.Fs = 0.02;
  motor.Fd = 1e-5;
  motor.km = sys.km;
  SRunUpTrial trial;
  trial.demand = 5.0;
  trial.nLimit = 200;
  trial.tLimit = 1.0;
  trial.nIteration = 3;
  trial.Ts = 1e-4;
  std::mt19937 rng(1);
  const SRunUpSignals s = SimulateRunUp(motor, trial, rng);
  SIdentSignalData sig;
  sig.demand = 5.0;
  sig.nLimitFW = 200;
  sig.nIteration = 3;
  sig.state = 4;
  sig.counter = 2;
  SEstData est;
  SClassData cls;
  CSysIdentLib().Identify(s.current, s.speed, s.demand, s.position, sys, sig, est, cls);
  EXPECT_EQ(est.errorCode, eErrorCode_none);
  EXPECT_NEAR(est.Load, 4e-5, 4e-5 * 0.005);
  EXPECT_NEAR(est.statFr, 0.02, 0.0005);
  EXPECT_NEAR(est.dynFr, 1e-5, 0.5e-5);
  EXPECT_EQ(est.progress, 2u);
  EXPECT_EQ(cls.loopCounter, 1);
  EXPECT_EQ(cls.vMax, 200);
  EXPECT_GT(cls.detM, 0.0);
  EXPECT_NEAR(cls.tRatio, 2.0, 0.2) << "a full swing takes twice the first run-up";
  EXPECT_NEAR(sig.estKJ, 4.0, 0.02);
  EXPECT_EQ(sig.accRatio, 1.0);
}

TEST(SysIdentEvaluation, NoDemandAnywhereIsNoData)
{
  const SSysData sys = MakeSys();
  const std::vector<double> zero(512, 0.0), speed(512, 3.0);
  SIdentSignalData sig;
  sig.demand = 7;
  sig.estKJ = 3;
  sig.nLimitFW = 20;
  const SIdentSignalData before = sig;
  SEstData est;
  est.Load = 5;
  est.progress = 1;
  SClassData cls;
  cls.loopCounter = 3;
  cls.vMax = 9;
  CSysIdentLib().Identify(zero, speed, zero, zero, sys, sig, est, cls);
  EXPECT_EQ(est.errorCode, eErrorCode_noData);
  EXPECT_EQ(est.kj, 1.0);
  SEstData expected;
  expected.errorCode = eErrorCode_noData;
  EXPECT_EQ(GetValueLine(est), GetValueLine(expected)) << "kj 1, everything else 0";
  EXPECT_EQ(cls.loopCounter, 3);
  EXPECT_EQ(cls.vMax, 0.0);
  EXPECT_EQ(GetValueLine(sig), GetValueLine(before)) << "sig is untouched";
}

TEST(SysIdentEvaluation, TooFewSamplesAtLowSpeedCountsTowardsBlocked)
{
  const SSysData sys = MakeSys();
  std::vector<double> demand(512, 0.0), zero(512, 0.0);
  for (int k = 0; k < 5; ++k)
    demand[k] = 5;
  for (int32_t loops : {0, 3, 4, 9}) {
    SCOPED_TRACE(loops);
    SIdentSignalData sig;
    sig.demand = 5;
    sig.nLimitFW = 5;
    SEstData est;
    SClassData cls;
    cls.loopCounter = loops;
    CSysIdentLib().Identify(zero, zero, demand, zero, sys, sig, est, cls);
    const bool late = loops + 1 > 4;
    EXPECT_EQ(est.errorCode, late ? eErrorCode_MotorBlocked : eErrorCode_none);
    EXPECT_EQ(est.progress, late ? 2u : 1u);
    EXPECT_EQ(est.qualLoadEstimation, eEstCategory_badEstimation);
    EXPECT_EQ(cls.loopCounter, loops + 1);
    EXPECT_EQ(cls.demand_n, 1.0);
    EXPECT_EQ(cls.vMax, 5.0);
  }
}

// A motor that stands still asks four times for the full demand, then reports it blocked.
TEST(SysIdentEvaluation, StandingMotorRaisesTheDemandThenReportsBlocked)
{
  const SSysData sys = MakeSys();
  const std::vector<double> demand(512, 5.0), zero(512, 0.0);
  CSysIdentLib lib;
  SIdentSignalData sig;
  sig.state = 2;
  sig.demand = 5;
  sig.nLimitFW = 0;
  SEstData est;
  SClassData cls;
  for (int evaluation = 1; evaluation <= 5; ++evaluation) {
    SCOPED_TRACE(evaluation);
    lib.Identify(demand, zero, demand, zero, sys, sig, est, cls);
    EXPECT_EQ(cls.detM, 0.0);
    EXPECT_EQ(est.qualLoadEstimation, eEstCategory_badEstimation);
    EXPECT_EQ(cls.loopCounter, evaluation);
    EXPECT_EQ(est.errorCode, evaluation <= 4 ? eErrorCode_none : eErrorCode_MotorBlocked);
    EXPECT_EQ(est.progress, evaluation <= 4 ? 1u : 2u);
    EXPECT_EQ(sig.increaseDemandTorque, evaluation <= 4 ? 1.0 : 0.0);
    EXPECT_EQ(sig.estKJ, 1.0);
  }
  // The raised demand after the first evaluation is the full demand with reversed sign.
  SIdentSignalData next;
  next.state = 2;
  next.demand = 5;
  next.increaseDemandTorque = 1;
  lib.NextStep(next, sys);
  EXPECT_EQ(next.demand, -sys.TorqueDemand_max * sys.I_rated);
  EXPECT_EQ(next.state, 1u);
}

TEST(SysIdentEvaluation, InertiaRatioIsKeptBetweenOneAndAThousand)
{
  const SSysData sys = MakeSys();
  for (double ratio : {0.4, 2500.0}) {
    SCOPED_TRACE(ratio);
    SRunUpMotor motor;
    motor.J = ratio * sys.J0;
    motor.Fs = 0.0;
    motor.Fd = 0.0;
    motor.km = sys.km;
    SRunUpTrial trial;
    trial.demand = ratio < 1 ? 0.5 : 5.0;
    trial.nLimit = 100;
    trial.tLimit = 10;
    trial.nIteration = 5;
    trial.Ts = ratio < 1 ? 1e-4 : 5e-3;
    std::mt19937 rng(1);
    const SRunUpSignals s = SimulateRunUp(motor, trial, rng);
    SIdentSignalData sig;
    sig.demand = trial.demand;
    sig.nLimitFW = 100;
    sig.measFactor = trial.Ts / sys.sampleTime;
    SEstData est;
    SClassData cls;
    CSysIdentLib().Identify(s.current, s.speed, s.demand, s.position, sys, sig, est, cls);
    EXPECT_EQ(est.errorCode, eErrorCode_none);
    EXPECT_EQ(est.kj, ratio < 1 ? 1.0 : 1000.0);
    EXPECT_DOUBLE_EQ(est.Load, ratio < 1 ? sys.J0 : 1000 * sys.J0);
    // No friction in the model: the fitted Coulomb friction is reported as 1e-06, the viscous one not below 0.
    EXPECT_EQ(est.statFr, 1e-06);
    EXPECT_GE(est.dynFr, 0.0);
  }
}

// A current measured against the demand gives a negative inertia: ratio 1, and the viscous
// friction computed from it is reported as 0.
TEST(SysIdentEvaluation, NegativeViscousFrictionIsReportedAsZero)
{
  const SSysData sys = MakeSys();
  SRunUpMotor motor;
  motor.J = 5e-5;
  motor.Fs = 0.02;
  motor.Fd = 2e-5;
  motor.km = sys.km;
  SRunUpTrial trial{5.0, 150, 1.0, 3, 1e-4, 512, 0.0};
  std::mt19937 rng(1);
  SRunUpSignals s = SimulateRunUp(motor, trial, rng);
  for (double& i : s.current)
    i = -i;
  SIdentSignalData sig;
  sig.demand = 5;
  sig.nLimitFW = 150;
  SEstData est;
  SClassData cls;
  CSysIdentLib().Identify(s.current, s.speed, s.demand, s.position, sys, sig, est, cls);
  EXPECT_EQ(est.errorCode, eErrorCode_none);
  EXPECT_EQ(est.dynFr, 0.0);
  EXPECT_EQ(est.kj, 1.0);
  EXPECT_EQ(est.Load, sys.J0);
}

TEST(SysIdentEvaluation, OneReversalFailsTheReversalAnalysis)
{
  const SSysData sys = MakeSys();
  SRunUpMotor motor;
  motor.J = 5e-5;
  motor.km = sys.km;
  // A long way to the speed limit: only one reversal fits into the recording.
  SRunUpTrial trial{5.0, 400, 1.0, 5, 1e-4, 512, 0.0};
  std::mt19937 rng(1);
  const SRunUpSignals s = SimulateRunUp(motor, trial, rng);
  SIdentSignalData sig;
  sig.demand = 5;
  sig.nLimitFW = 400;
  sig.nIteration = 5;
  SEstData est;
  SClassData cls;
  CSysIdentLib().Identify(s.current, s.speed, s.demand, s.position, sys, sig, est, cls);
  EXPECT_EQ(est.errorCode, eErrorCode_none);
  EXPECT_EQ(est.qualLoadEstimation, eEstCategory_badEstimation);
  EXPECT_TRUE(std::isnan(cls.tRatio));
  EXPECT_EQ(cls.vStd_n, 0.0);
  EXPECT_GT(est.Load, 0.0);
}

TEST(SysIdentEvaluation, NonFiniteSamplesMakeTheFitUnusable)
{
  const SSysData sys = MakeSys();
  SRunUpMotor motor;
  motor.km = sys.km;
  std::mt19937 rng(1);
  SRunUpSignals s = SimulateRunUp(motor, SRunUpTrial{5.0, 100, 1.0, 3, 1e-4, 512, 0.0}, rng);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    s.speed[20] = bad;
    SIdentSignalData sig;
    sig.demand = 5;
    sig.nLimitFW = 100;
    sig.estKJ = 7;
    sig.increaseDemandTorque = 0.5;
    SEstData est;
    SClassData cls;
    cls.loopCounter = 2;
    CSysIdentLib().Identify(s.current, s.speed, s.demand, s.position, sys, sig, est, cls);
    EXPECT_EQ(est.errorCode, eErrorCode_Estimator);
    EXPECT_EQ(est.qualLoadEstimation, eEstCategory_noResult);
    EXPECT_EQ(est.progress, 0u);
    EXPECT_EQ(cls.loopCounter, 2) << "not counted";
    EXPECT_EQ(sig.estKJ, 1.0);
    EXPECT_EQ(sig.increaseDemandTorque, 0.0);
  }
}

TEST(SysIdentEvaluation, ShortSequencesAreReadOnlyAsFarAsTheyGo)
{
  const SSysData sys = MakeSys();
  const std::vector<double> shortOne(20, 1.0), full(512, 1.0);
  SIdentSignalData sig;
  sig.nLimitFW = 20;
  SEstData est;
  SClassData cls;
  CSysIdentLib().Identify(full, full, shortOne, full, sys, sig, est, cls);
  // Twenty samples with demand, speed constant: a singular fit rather than a read past the end.
  EXPECT_EQ(est.errorCode, eErrorCode_Estimator);
}

TEST(SysIdentPlan, FirstTrialOfAWorkedExample)
{
  // d0 1.0, I_rated 5: demand 5 A; a = 5 x 0.1 / 1e-5 = 50000 rad/s^2; S = 0.75 x 480 = 360,
  // limited to the band's 314.159 (commutation 0); corridor 0.5 x 62.83 rad gives 1253 rad/s.
  const SSysData sys = MakeSys();
  SIdentSignalData sig;
  CSysIdentLib().NextStep(sig, sys);
  EXPECT_EQ(sig.state, 1u);
  EXPECT_EQ(sig.demand, 5.0);
  EXPECT_NEAR(sig.nLimit, 314.1592653589793, 1e-9);
  EXPECT_NEAR(sig.tLimit, 2 * 314.1592653589793 / 50000, 1e-12);
  EXPECT_EQ(sig.measFactor, 1.0);
  EXPECT_EQ(sig.nIteration, 2.0);  // 0.0512 s / 0.02513 s
  EXPECT_EQ(sig.increasePosLimit, 0);
  EXPECT_EQ(sig.varPosLimit, 0.5);

  // Block commutation caps at 1500 rpm; a small corridor limits the speed and says so.
  SSysData small = MakeSys(0.01, 1);
  SIdentSignalData s2;
  CSysIdentLib().NextStep(s2, small);
  EXPECT_NEAR(s2.nLimit, std::sqrt(0.5 * small.posCorridor * 50000), 1e-9);
  EXPECT_EQ(s2.increasePosLimit, 1);
  SIdentSignalData s3;
  CSysIdentLib().NextStep(s3, MakeSys(10, 1));
  EXPECT_NEAR(s3.nLimit, 157.07963267948966, 1e-9);
}

TEST(SysIdentPlan, StateTable)
{
  const SSysData sys = MakeSys();
  struct SCase
  {
    uint32_t state;
    double inc;
    double demand;
    uint32_t next;
    double counter;
  };
  // From state 2 or 4 the raised demand reverses and moves half way from d0 1.0 to dmax 2.0.
  const SCase cases[] = {
      {0, 0, 5.0, 1, 3},     {1, 0, -3.0, 2, 3},  {2, 0, -3.0, 4, 1},  {2, 0.5, -7.5, 1, 3},
      {4, 0, -3.0, 4, 4},    {4, 0.5, -7.5, 1, 3}, {3, 0, 5.0, 0, 3},  {5, 0, 5.0, 0, 3},
      {1000, 0.5, 5.0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " inc " << c.inc);
    SIdentSignalData sig;
    sig.state = c.state;
    sig.demand = 3.0;
    sig.counter = 3;
    sig.estKJ = 2;
    sig.increaseDemandTorque = c.inc;
    sig.displayFilterTime = 0.0042;
    CSysIdentLib().NextStep(sig, sys);
    EXPECT_EQ(sig.demand, c.demand);
    EXPECT_EQ(sig.state, c.next);
    EXPECT_EQ(sig.counter, c.counter);
    EXPECT_LE(sig.nIteration, 10.0);
    // Only state 4 without increase sets the display filter: f(2) = 0.00075 + 0.00125 / 14.
    if (c.state == 4 && c.inc == 0)
      EXPECT_NEAR(sig.displayFilterTime, 0.00075 + 0.00125 / 14, 1e-15);
    else
      EXPECT_EQ(sig.displayFilterTime, 0.0042);
  }
}

TEST(SysIdentPlan, CorridorShareAndDemandBoundsInStateFour)
{
  SSysData sys = MakeSys();
  SIdentSignalData sig;
  sig.state = 4;
  sig.demand = 5;
  sig.varPosLimit = 0.5;
  sig.sMax_n = 0.1;
  CSysIdentLib().NextStep(sig, sys);
  EXPECT_NEAR(sig.varPosLimit, 0.65, 1e-12);

  // Without a corridor: share 0.5 and no corridor limit.
  sys = MakeSys(0);
  SIdentSignalData free;
  free.state = 4;
  free.demand = 5;
  free.varPosLimit = 0.5;
  CSysIdentLib().NextStep(free, sys);
  EXPECT_EQ(free.varPosLimit, 0.5);
  EXPECT_EQ(free.increasePosLimit, 0);

  // A minimum above the maximum: the maximum is the start demand.
  sys = MakeSys();
  sys.TorqueDemand_min = 3.0;
  SIdentSignalData first;
  CSysIdentLib().NextStep(first, sys);
  EXPECT_EQ(first.demand, 2.0 * sys.I_rated);
}

TEST(SysIdentPlan, ShortTrialsNeverAskForMoreThanTenCycles)
{
  SSysData sys = MakeSys();
  sys.vMotor_max = 20;  // slow: short trials
  SIdentSignalData sig;
  CSysIdentLib().NextStep(sig, sys);
  EXPECT_EQ(sig.nIteration, 10.0);
}

TEST(SysIdentNumerics, PseudoInverseAndDeterminant)
{
  // Eps as the gap to the next double.
  EXPECT_EQ(sysident::Eps(1.0), std::ldexp(1.0, -52));
  EXPECT_EQ(sysident::Eps(0.0), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::isnan(sysident::Eps(std::numeric_limits<double>::infinity())));

  // A rank-deficient matrix: the minimum-norm solution.
  const double rows[4][3] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}};
  const double y[4] = {2, 4, 6, 8};
  double theta[3];
  sysident::SolveLeastSquares3(rows, y, 4, theta);
  EXPECT_NEAR(theta[0], 1.0, 1e-12);
  EXPECT_NEAR(theta[1], 1.0, 1e-12);
  EXPECT_NEAR(theta[2], 0.0, 1e-12);

  // Over-determined, full rank: least squares equals the exact solution of consistent data.
  const double r2[5][3] = {{1, 0, 2}, {0, 1, 1}, {1, 1, 0}, {3, -1, 1}, {2, 2, 2}};
  const double t2[3] = {0.5, -1.5, 2.0};
  double y2[5];
  for (int r = 0; r < 5; ++r)
    y2[r] = r2[r][0] * t2[0] + r2[r][1] * t2[1] + r2[r][2] * t2[2];
  sysident::SolveLeastSquares3(r2, y2, 5, theta);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(theta[k], t2[k], 1e-12);

  const double m[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 0, 3}};
  EXPECT_NEAR(sysident::Det3(m), -4.0, 1e-12);
  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
  EXPECT_EQ(sysident::Det3(singular), 0.0);
}

TEST(SysIdentNumerics, Version)
{
  std::string info;
  EXPECT_EQ(CSysIdentLib().GetVersion(info), 289);
  EXPECT_EQ(info, "Release v1.1");
}

}  // namespace
