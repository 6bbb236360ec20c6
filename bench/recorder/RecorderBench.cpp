// The recording engine's throughput into the ring: how many samples per second go from a
// producer thread through the ring to the main thread, and whether a producer at 100,000
// samples per second against a consumer that drains every 20 ms (the frame's record timer)
// ever overflows the ring.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

#include "CCurve.h"
#include "CRecorder.h"
#include "CSysHeadless.h"

namespace {

using namespace std::chrono_literals;

void CountOverflow(void* context, int event)
{
  if (event == eRecOverflow)
    ++*static_cast<std::atomic<int>*>(context);
}

int Drain(CRecorder& engine)
{
  int32_t values[4];
  int step = 0;
  int n = 0;
  while (engine.PopSample(values, step))
    ++n;
  return n;
}

// One thread pushes a block and pops it again: the cost of a slot on its way through.
void BM_RingPushPop(benchmark::State& state)
{
  CSysHeadless sys;
  CRecorder engine(sys);
  const int32_t values[4] = {1, 2, 3, 4};
  for (auto _ : state)
  {
    engine.Reset();
    engine.Start(1000, 0, 1.0, eRecPassive, false);
    for (int i = 0; i < 1000; ++i)
      engine.PushSample(0, values, 1);
    benchmark::DoNotOptimize(Drain(engine));
    engine.Stop();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RingPushPop);

// A producer thread pushes as fast as it can while the main thread drains: the ceiling.
void BM_ProducerFullSpeed(benchmark::State& state)
{
  CSysHeadless sys;
  CRecorder engine(sys);
  std::atomic<int> overflows{0};
  engine.RegisterObserver(&CountOverflow, &overflows);
  constexpr int kSamples = 200000;
  int64_t delivered = 0;
  for (auto _ : state)
  {
    engine.Reset();
    engine.Start(kSamples, 0, 1.0, eRecPassive, false);
    std::atomic<bool> done{false};
    std::thread producer([&] {
      const int32_t values[4] = {1, 2, 3, 4};
      for (int i = 0; i < kSamples && engine.IsRunning(); ++i)
        engine.PushSample(0, values, 1);
      done = true;
    });
    int got = 0;
    while (!done)
      got += Drain(engine);
    producer.join();
    got += Drain(engine);
    delivered += got;
    engine.Stop();
  }
  state.SetItemsProcessed(delivered);
  state.counters["overflows"] = overflows.load();
}
BENCHMARK(BM_ProducerFullSpeed)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 samples per second for one second, drained every 20 ms, in request mode with the
// worker and the watchdog running: no sample may be lost.
void BM_Producer100kDrainEvery20ms(benchmark::State& state)
{
  CSysHeadless sys;
  CRecorder engine(sys);
  std::atomic<int> overflows{0};
  engine.RegisterObserver(&CountOverflow, &overflows);
  constexpr int kRate = 100000;
  int64_t delivered = 0;
  int64_t pushed = 0;
  for (auto _ : state)
  {
    engine.Reset();
    engine.Start(1 << 30, 0, 1.0, eRecRequest, false);
    std::atomic<bool> done{false};
    std::atomic<int64_t> sent{0};
    std::thread producer([&] {
      const int32_t values[4] = {1, 2, 3, 4};
      const auto start = std::chrono::steady_clock::now();
      for (int ms = 1; ms <= 1000 && engine.IsRunning(); ++ms)
      {
        for (int i = 0; i < kRate / 1000; ++i)
          engine.PushSample(0, values, 1);
        sent += kRate / 1000;
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
      }
      done = true;
    });
    int64_t got = 0;
    while (!done)
    {
      std::this_thread::sleep_for(20ms);
      got += Drain(engine);
    }
    producer.join();
    got += Drain(engine);
    delivered += got;
    pushed += sent;
    engine.Stop();
  }
  state.counters["pushed"] = static_cast<double>(pushed);
  state.counters["delivered"] = static_cast<double>(delivered);
  state.counters["overflows"] = overflows.load();
  state.SetItemsProcessed(delivered);
}
BENCHMARK(BM_Producer100kDrainEvery20ms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The frame's side of recording: a million samples of one channel appended to its curve in
// drains of 2,500 (50 ms at 50 kHz), each drain followed by the reduction of the whole
// curve to 1,000 pixel columns, as the frame redraws after every drain.
void BM_CurveRecordAndReduce(benchmark::State& state)
{
  constexpr int kSamples = 1000000;
  constexpr int kDrain = 2500;
  std::vector<SCurvePoint> shown;
  for (auto _ : state)
  {
    CCurve curve;
    for (int i = 0; i < kSamples;)
    {
      for (int k = 0; k < kDrain; ++k, ++i)
        curve.Add(i, static_cast<double>((i * 2654435761u) >> 20));
      curve.Reduce(0, i, 1000, shown);
    }
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_CurveRecordAndReduce)->Unit(benchmark::kMillisecond);

// What a redraw asks of four curves of `samples` points: their traces on 1,200 pixel columns,
// whole recording in view, panned by 2 % back and forth.
void BM_CurveTrace(benchmark::State& state)
{
  const auto samples = static_cast<int>(state.range(0));
  static std::map<int, std::vector<CCurve>> curves;
  std::vector<CCurve>& four = curves[samples];
  if (four.empty())
  {
    four.resize(4);
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < samples; ++i)
        four[static_cast<size_t>(c)].Add(i, static_cast<double>(((i * 2654435761u) >> 24) * (c + 1)) + 1000 * ((i / (5000 + 1000 * c)) % 2));
  }
  SCurveTrace trace;
  int step = 0;
  for (auto _ : state)
  {
    const double shift = (step++ % 2 ? 1 : -1) * samples / 50.0;
    for (const CCurve& curve : four)
      curve.Trace(shift, samples + shift, 1200, trace);
    benchmark::DoNotOptimize(trace.Columns.data());
  }
}
BENCHMARK(BM_CurveTrace)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
