// The compensation table from synthetic angle recordings whose error is known: a feedback with
// a sine error of given amplitude and phase over the turn, a constant offset, slow drifts, and
// recordings that cover only part of a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "CEncCompLib.h"
#include "CEncCompRecord.h"

namespace {

using namespace enccomp;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;

// One recording of 1024 angles (0 .. 2 pi) of a motor at constant speed: the true angle
// theta0 + omega t, as the feedback reports it with error(theta, t) added.
std::vector<double> Record(double theta0, double omega, double dt, const std::function<double(double, double)>& error)
{
  std::vector<double> out(kRecordSamples);
  for (int k = 0; k < kRecordSamples; ++k) {
    const double t = k * dt;
    const double theta = theta0 + omega * t;
    double measured = std::fmod(theta + error(theta, t), kTwoPi);
    if (measured < 0)
      measured += kTwoPi;
    out[k] = measured;
  }
  return out;
}

// The angle at the centre of coarse bin c.
double Centre(int c) { return kTwoPi * (c + 0.5) / kTableSize; }

struct SRun
{
  std::vector<double> Samples;
  std::vector<double> Periods;
  void Add(const std::vector<double>& rec, double dt)
  {
    Samples.insert(Samples.end(), rec.begin(), rec.end());
    Periods.push_back(dt);
  }
};

// The share of a sine of h periods per turn that survives the removal of a quadratic trend
// from a recording of two turns, averaged over the sine's phase at the recording's start:
// 1 - |P cos|^2 + |P sin|^2 over |cos|^2 + |sin|^2, P the projection onto 1, x, x^2 (built
// here by Gram-Schmidt on a centred axis, independent of the routine's QR).
double TrendGain(int harmonic)
{
  const int n = kRecordSamples;
  std::vector<std::vector<double>> basis;
  for (int power = 0; power < 3; ++power) {
    std::vector<double> q(n);
    for (int k = 0; k < n; ++k)
      q[k] = std::pow((k - (n - 1) / 2.0) / (n / 2.0), power);
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& b : basis) {
        double dot = 0;
        for (int k = 0; k < n; ++k)
          dot += q[k] * b[k];
        for (int k = 0; k < n; ++k)
          q[k] -= dot * b[k];
      }
    double norm = 0;
    for (double x : q)
      norm += x * x;
    for (double& x : q)
      x /= std::sqrt(norm);
    basis.push_back(q);
  }
  double kept = 0, total = 0;
  for (const bool useSin : {false, true}) {
    std::vector<double> w(n);
    for (int k = 0; k < n; ++k) {
      const double a = harmonic * 2 * kTwoPi * k / n;
      w[k] = useSin ? std::sin(a) : std::cos(a);
    }
    for (double x : w)
      total += x * x;
    for (const auto& b : basis) {
      double dot = 0;
      for (int k = 0; k < n; ++k)
        dot += w[k] * b[k];
      kept += dot * dot;
    }
  }
  return 1.0 - kept / total;
}

double MaxDeviation(const std::vector<double>& table, const std::function<double(int)>& expected)
{
  double worst = 0;
  for (int c = 0; c < kTableSize; ++c)
    worst = std::max(worst, std::fabs(table[c] - expected(c)));
  return worst;
}

// Two turns per recording at the three speeds of a run, forwards and backwards, three times
// each: the table is the negated error, sampled at each bin's centre.
TEST(EncCompCalc, SineErrorOfKnownAmplitudeAndPhaseIsRecovered)
{
  struct SCase
  {
    double Amplitude;
    double Phase;
    int Harmonic;
  };
  for (const SCase c : {SCase{0.01, 0.0, 1}, SCase{0.02, 1.0, 1}, SCase{0.005, -2.5, 2}, SCase{0.003, 0.7, 4}}) {
    SCOPED_TRACE(testing::Message() << "A " << c.Amplitude << " phase " << c.Phase << " harmonic " << c.Harmonic);
    const auto error = [&](double theta, double) { return c.Amplitude * std::sin(c.Harmonic * theta + c.Phase); };
    SRun run;
    int index = 0;
    for (const double direction : {1.0, -1.0})
      for (const double turnsPerSecond : {5.0, 10.0, 20.0})
        for (int repeat = 0; repeat < 3; ++repeat) {
          const double dt = 2.0 / turnsPerSecond / kRecordSamples;
          const double start = kTwoPi * (index++ * 7 % 18) / 18.0 + 0.1;
          run.Add(Record(start, direction * kTwoPi * turnsPerSecond, dt, error), dt);
        }
    std::vector<double> table;
    int flag = -1;
    CEncCompLib().Calc(run.Samples, run.Periods, table, flag);
    ASSERT_EQ(flag, 0);
    ASSERT_EQ(table.size(), 64u);
    // A bin of 1/64 turn averages the sine: its amplitude shrinks by sinc(h pi / 64).
    const double x = c.Harmonic * kPi / kTableSize;
    const double shrink = std::sin(x) / x * TrendGain(c.Harmonic);
    const double worst = MaxDeviation(
      table, [&](int b) { return -shrink * c.Amplitude * std::sin(c.Harmonic * Centre(b) + c.Phase); });
    EXPECT_LT(worst, 0.02 * c.Amplitude);
  }
}

// Offset and slow drifts of the error over a recording (temperature, a speed that is not quite
// constant) leave nothing in the table.
TEST(EncCompCalc, ConstantOffsetAndLinearOrQuadraticDriftAreRemoved)
{
  const double dt = 2.0 / 10.0 / kRecordSamples;
  const double span = kRecordSamples * dt;
  const std::vector<std::pair<const char*, std::function<double(double, double)>>> drifts = {
    {"none", [](double, double) { return 0.0; }},
    {"offset", [](double, double) { return 0.05; }},
    {"linear", [span](double, double t) { return 0.03 * t / span; }},
    {"quadratic", [span](double, double t) { return 0.02 * (t / span) * (t / span) - 0.01 * t / span; }},
  };
  for (const auto& [name, drift] : drifts) {
    SCOPED_TRACE(name);
    SRun run;
    run.Add(Record(1.0, kTwoPi * 10.0, dt, drift), dt);
    run.Add(Record(4.0, -kTwoPi * 10.0, dt, drift), dt);
    std::vector<double> table;
    int flag = -1;
    CEncCompLib().Calc(run.Samples, run.Periods, table, flag);
    ASSERT_EQ(flag, 0);
    EXPECT_LT(MaxDeviation(table, [](int) { return 0.0; }), 1e-9);
  }

  // The same drift on top of a sine error leaves the sine's table as it was, but for the shift
  // of the bins by the drift itself (second order: amplitude x drift).
  const auto sine = [](double theta, double) { return 0.01 * std::sin(theta); };
  const auto both = [span](double theta, double t) { return 0.01 * std::sin(theta) + 0.02 * (t / span) * (t / span); };
  std::vector<double> clean, drifted;
  int flag = -1;
  CEncCompLib().Calc(Record(1.0, kTwoPi * 10.0, dt, sine), {dt}, clean, flag);
  ASSERT_EQ(flag, 0);
  CEncCompLib().Calc(Record(1.0, kTwoPi * 10.0, dt, both), {dt}, drifted, flag);
  ASSERT_EQ(flag, 0);
  EXPECT_LT(MaxDeviation(drifted, [&](int b) { return clean[b]; }), 0.02 * 0.01);
}

TEST(EncCompCalc, SizesZeroRecordingsAndPeriods)
{
  const double dt = 2.0 / 10.0 / kRecordSamples;
  const auto sine = [](double theta, double) { return 0.01 * std::sin(theta); };
  const std::vector<double> rec = Record(0.5, kTwoPi * 10.0, dt, sine);
  const std::vector<double> before(64, 7.0);

  // Full buffers are taken; one sample or one period more is refused and the table stays.
  {
    SRun full;
    for (int j = 0; j < kMaxRecords; ++j)
      full.Add(rec, dt);
    std::vector<double> table = before;
    int flag = -1;
    CEncCompLib().Calc(full.Samples, full.Periods, table, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NE(table, before);

    for (const bool extraSample : {true, false}) {
      SRun over = full;
      if (extraSample)
        over.Samples.push_back(0.1);
      else
        over.Periods.push_back(dt);
      table = before;
      CEncCompLib().Calc(over.Samples, over.Periods, table, flag);
      EXPECT_EQ(flag, 1);
      EXPECT_EQ(table, before);
    }
  }

  // An all-zero recording is dropped with its period, whatever that period is.
  {
    SRun alone;
    alone.Add(rec, dt);
    SRun withZero;
    withZero.Add(std::vector<double>(kRecordSamples, 0.0), 123.0);
    withZero.Add(rec, dt);
    std::vector<double> a, b;
    int fa = -1, fb = -1;
    CEncCompLib().Calc(alone.Samples, alone.Periods, a, fa);
    CEncCompLib().Calc(withZero.Samples, withZero.Periods, b, fb);
    ASSERT_EQ(fa, 0);
    ASSERT_EQ(fb, 0);
    EXPECT_EQ(a, b);
  }

  // Only zeros, or nothing: error, and the raw routine answers 64 zeros.
  {
    std::vector<double> table = before;
    int flag = -1;
    CEncCompLib().Calc(std::vector<double>(2048, 0.0), {dt, dt}, table, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(table, before);
    CEncCompLib().Calc({}, {}, table, flag);
    EXPECT_EQ(flag, 1);
    std::vector<double> samples(kMaxSamples, 0.0), periods(kMaxRecords, 0.0), result(kTableSize, 5.0);
    CalcCompensationTable(samples.data(), periods.data(), result.data(), flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(result, std::vector<double>(kTableSize, 0.0));
  }

  // A recording without a usable period has no time axis: no table rather than garbage.
  for (const double bad : {0.0, -dt, std::nan("")}) {
    std::vector<double> table = before;
    int flag = -1;
    CEncCompLib().Calc(rec, {bad}, table, flag);
    EXPECT_EQ(flag, 1) << bad;
    EXPECT_EQ(table, before);
  }
}

// A movement that misses part of the turn: a few empty bins are filled from their neighbours,
// a gap wider than the filling reaches gives no table at all (the drive must not get holes).
TEST(EncCompCalc, GapsAreFilledFromNeighboursUpToTheirReach)
{
  const double dt = 1e-4;
  const auto sine = [](double theta, double) { return 0.01 * std::sin(theta); };
  // 1024 samples over (1 - gap) of a turn, starting just after the gap.
  const auto partial = [&](double gapTurns) {
    const double omega = kTwoPi * (1.0 - gapTurns) / (kRecordSamples * dt);
    return Record(kTwoPi * gapTurns / 2 + 1e-6, omega, dt, sine);
  };
  std::vector<double> table;
  int flag = -1;
  // About 6 fine bins empty around angle 0: filled.
  CEncCompLib().Calc(partial(6.0 / kFineBins), {dt}, table, flag);
  ASSERT_EQ(flag, 0);
  for (double x : table)
    EXPECT_TRUE(std::isfinite(x));

  // Half a turn never seen: whole coarse bins stay empty.
  const std::vector<double> before(64, 7.0);
  table = before;
  CEncCompLib().Calc(partial(0.5), {dt}, table, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(table, before);
}

// An angle of exactly 2 pi is a full turn, not part of the last bin: it must not disturb it.
TEST(EncCompCalc, AFullTurnSampleFallsInNoBin)
{
  const double dt = 2.0 / 10.0 / kRecordSamples;
  std::vector<double> rec = Record(0.5, kTwoPi * 10.0, dt, [](double, double) { return 0.0; });
  std::vector<double> table;
  int flag = -1;
  CEncCompLib().Calc(rec, {dt}, table, flag);
  ASSERT_EQ(flag, 0);
  const std::vector<double> clean = table;
  rec[700] = kTwoPi;
  CEncCompLib().Calc(rec, {dt}, table, flag);
  ASSERT_EQ(flag, 0);
  // Only the fit sees the odd sample: the table moves by far less than the jump of a bin.
  EXPECT_LT(MaxDeviation(table, [&](int b) { return clean[b]; }), 0.01);
}

}  // namespace

namespace {

// The recorder's angles made continuous, and the speed check of a recording.
TEST(EncCompRecord, UnwrapFollowsTheRunsDirectionAndIgnoresRepeats)
{
  struct SCase
  {
    const char* Name;
    std::vector<double> Samples;
    std::vector<double> Unwrapped;
  };
  const double t = kTwoPi;
  const std::vector<SCase> cases = {
    {"one sample", {1.0}, {}},
    {"rising with a wrap", {6.0, 6.2, 0.1, 0.3}, {6.0, 6.2, 0.1 + t, 0.3 + t}},
    {"falling with a wrap", {0.3, 0.1, 6.2, 6.0}, {0.3, 0.1, 6.2 - t, 6.0 - t}},
    {"falling with a repeated value", {0.3, 0.1, 0.1, 6.2}, {0.3, 0.1, 0.1, 6.2 - t}},
    {"rising, repeated at the start", {1.0, 1.0, 2.0}, {1.0, 1.0, 2.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    CEncCompRecord r;
    r.Samples = c.Samples;
    const std::vector<double> u = r.Unwrap();
    ASSERT_EQ(u.size(), c.Unwrapped.size());
    for (size_t i = 0; i < u.size(); ++i)
      EXPECT_NEAR(u[i], c.Unwrapped[i], 1e-12);
  }

  // 0.1 rad per 1 ms: 100 rad/s; wrong beyond half off.
  CEncCompRecord r;
  r.Period = 0.001;
  for (int i = 0; i < 100; ++i)
    r.Samples.push_back(std::fmod(0.1 * i, kTwoPi));
  EXPECT_FALSE(r.IsSpeedWrong(100.0));
  EXPECT_FALSE(r.IsSpeedWrong(190.0));
  EXPECT_TRUE(r.IsSpeedWrong(210.0));
  EXPECT_TRUE(r.IsSpeedWrong(-100.0));
}

}  // namespace
