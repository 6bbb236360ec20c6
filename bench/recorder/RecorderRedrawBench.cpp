// Pan and zoom of the recorder frame with four curves of 1,000,000 samples each: one redraw is
// the new time window, the curves' reduction to the plot's pixel columns and the chart painted
// into an image of the frame's size (offscreen platform). The goal is under 30 ms per redraw,
// so the chart follows the mouse.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "CRecorder.h"
#include "ISys.h"
#include "TFrameRecorder.h"
#include "TSysWin.h"

namespace {

constexpr int kSamples = 1000000;

// One application and one frame full of samples for all benchmarks of the run.
struct SChart
{
  SChart()
  {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ks_recorder_redraw_bench";
    static char* argv[] = {name, nullptr};
    App = std::make_unique<QApplication>(argc, argv);
    SetSys(&Sys);
    Owner = std::make_unique<QWidget>();
    new QVBoxLayout(Owner.get());
    Owner->resize(1280, 720);
    Engine = std::make_unique<CRecorder>(Sys);
    Frame = new TFrameRecorder(Owner.get(), nullptr, *Engine);
    Owner->show();
    QApplication::processEvents();
    Frame->SetChannelCount(4);
    for (int c = 0; c < 4; ++c)
    {
      Frame->AddCurve(c, 4, 1.0);
      Frame->GetValueAxis(c)->setRange(-1100, 1100);
    }
    // Recorded through the engine and the frame's drain, as a real recording is.
    Frame->SetBufferSettings(2 * kSamples, false);
    Frame->SetFixedBuffer(kSamples, 1);
    Frame->StartRecording(kSamples, 1, eRecPassive, false);
    int32_t values[4];
    for (int i = 0; i < kSamples;)
    {
      for (int k = 0; k < 2500 && i < kSamples; ++k, ++i)
      {
        // Noise on a slow wave, so every pixel column has its own low and high.
        const auto noise = static_cast<int32_t>((i * 2654435761u) >> 24) - 128;
        for (int c = 0; c < 4; ++c)
          values[c] = static_cast<int32_t>(1000 * ((i / (5000 + 1000 * c)) % 2 ? 1 : -1) / 2) + noise * (c + 1);
        Frame->PushSample(0, values, 1);
      }
      for (int t = 0; t < 3; ++t)
        Frame->TimerRecordTimer();
    }
    Frame->StopRecording(false);
    QApplication::processEvents();
    View = Frame->findChild<QChartView*>("ChartView");
    Image = QImage(View->size(), QImage::Format_RGB32);
  }

  ~SChart()
  {
    delete Frame;
    Owner.reset();
    Engine.reset();
    SetSys(nullptr);
  }

  void Paint()
  {
    QPainter painter(&Image);
    View->render(&painter);
  }

  TSysWin Sys;
  std::unique_ptr<QApplication> App;
  std::unique_ptr<QWidget> Owner;
  std::unique_ptr<CRecorder> Engine;
  TFrameRecorder* Frame = nullptr;
  QChartView* View = nullptr;
  QImage Image;
};

SChart& Chart()
{
  static SChart chart;
  return chart;
}

// Panning across a window of `span` samples: each step moves it by 2 % of its width.
void BM_PanRedraw(benchmark::State& state)
{
  SChart& chart = Chart();
  const double span = static_cast<double>(state.range(0));
  const double base = (kSamples - span) / 2;
  int step = 0;
  for (auto _ : state)
  {
    // Back and forth around the middle of the recording.
    const double left = base + (step++ % 2 ? 1 : -1) * span / 50;
    chart.Frame->SetTimeWindow(left, left + span);
    chart.Paint();
  }
  state.counters["points_drawn"] = chart.Frame->Channel(0)->Series->count();
}
BENCHMARK(BM_PanRedraw)->Arg(kSamples)->Arg(kSamples / 10)->Arg(2000)->Unit(benchmark::kMillisecond);

// Wheel zoom in and out by steps over the whole recording.
void BM_ZoomRedraw(benchmark::State& state)
{
  SChart& chart = Chart();
  chart.Frame->SetTimeWindow(0, kSamples);
  const QPoint centre = chart.Frame->PlotArea().center().toPoint();
  int step = 0;
  for (auto _ : state)
  {
    chart.Frame->ChartTraceMouseWheel(step++ % 20 < 10 ? 120 : -120, centre.x(), centre.y());
    chart.Paint();
  }
}
BENCHMARK(BM_ZoomRedraw)->Unit(benchmark::kMillisecond);

// The reduction alone, all four curves, whole recording in view.
void BM_ReduceOnly(benchmark::State& state)
{
  SChart& chart = Chart();
  chart.Frame->SetTimeWindow(0, kSamples);
  for (auto _ : state)
    chart.Frame->ReduceCurves();
}
BENCHMARK(BM_ReduceOnly)->Unit(benchmark::kMillisecond);

}  // namespace
