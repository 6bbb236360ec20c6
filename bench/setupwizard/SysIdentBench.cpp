// The identification evaluates each trial on the main thread between two trials: one fit of a
// 512-sample recording (pseudo-inverse by singular value decomposition, determinant, reversal
// analysis) and one planning step.
#include <benchmark/benchmark.h>

#include <random>

#include "CSysIdentLib.h"
#include "RunUpMotorModel.h"

namespace {

SSysData MakeSys()
{
  SSysData sys;
  sys.J0 = 1e-5;
  sys.km = 0.1;
  sys.I_rated = 5.0;
  sys.M_rated = 0.5;
  sys.n_rated = 480;
  sys.nMeasPoints = 512;
  sys.posCorridor = 62.8;
  sys.TorqueDemand_max = 2.0;
  sys.TorqueDemand_min = 1.0;
  sys.gearRatioNumerator = 1.0;
  sys.vMotor_max = 480;
  return sys;
}

void BM_IdentifyOneTrial(benchmark::State& state)
{
  const SSysData sys = MakeSys();
  e2e::SRunUpMotor motor;
  motor.J = 5e-5;
  motor.Fs = 0.02;
  motor.Fd = 2e-5;
  motor.km = sys.km;
  motor.speedNoise = 0.3;
  motor.currentNoise = 0.02;
  std::mt19937 rng(1);
  const e2e::SRunUpSignals s = e2e::SimulateRunUp(motor, e2e::SRunUpTrial{5.0, 150, 1.0, 3, 1e-4, 512, 0.0}, rng);
  CSysIdentLib lib;
  for (auto _ : state) {
    SIdentSignalData sig;
    sig.demand = 5.0;
    sig.nLimitFW = 150;
    sig.nIteration = 3;
    SEstData est;
    SClassData cls;
    lib.Identify(s.current, s.speed, s.demand, s.position, sys, sig, est, cls);
    benchmark::DoNotOptimize(est);
  }
}
BENCHMARK(BM_IdentifyOneTrial);

void BM_NextStep(benchmark::State& state)
{
  const SSysData sys = MakeSys();
  CSysIdentLib lib;
  SIdentSignalData sig;
  for (auto _ : state) {
    lib.NextStep(sig, sys);
    benchmark::DoNotOptimize(sig);
  }
}
BENCHMARK(BM_NextStep);

}  // namespace
