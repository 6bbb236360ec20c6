// Pan and wheel zoom of the recorder frame with four curves of 1,000,000 and of 10,000,000
// samples each: one redraw is the new time window, the curves' reduction to the plot's pixel
// columns and the chart painted into an image of the frame's size (offscreen platform). The
// goal is one screen frame (16 ms) per redraw whatever the length of the recording or the
// number of samples in view. Also the frame's side of recording: samples through the engine
// and the frame's drain, with the redraw that follows each drain. And the other windows that
// show this frame, the same way: the trace window's chart (1600 x 1000, its four channels'
// axis settings beside it, each scaling its axis to the curve) and the tuning window's charts
// (the live frame fitting its axes to the curves, the stored step response with its band).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QStackedWidget>
#include <QImage>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "CChartFunctions.h"
#include "CRecorder.h"
#include "ISys.h"
#include "SStepResponse.h"
#include "TFrameCurveSettings.h"
#include "TFrameRecorder.h"
#include "TSysWin.h"

namespace {

constexpr int kMillion = 1000000;

// Never destroyed: Qt's input devices go away with it after their plug-in at exit.
QApplication& App()
{
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ks_recorder_redraw_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Noise on a slow square wave, so every pixel column has its own low and high.
void SampleValues(int i, int32_t values[4])
{
  const auto noise = static_cast<int32_t>((i * 2654435761u) >> 24) - 128;
  for (int c = 0; c < 4; ++c)
    values[c] = static_cast<int32_t>(1000 * ((i / (5000 + 1000 * c)) % 2 ? 1 : -1) / 2) + noise * (c + 1);
}

enum class eLook
{
  Recorder,  // the frame alone, 1280 x 720
  Trace,     // as the trace window holds it: 1600 x 1000, the channels' axis settings beside it
};

// A frame with four curves on four axes, recorded into a fixed buffer.
struct SChart
{
  explicit SChart(int samples, eLook look = eLook::Recorder) : Samples(samples)
  {
    App();
    SetSys(&Sys);
    Owner = std::make_unique<QWidget>();
    QWidget* frameOwner = Owner.get();
    if (look == eLook::Trace)
    {
      auto* row = new QHBoxLayout(Owner.get());
      Panel = new QWidget(Owner.get());
      new QVBoxLayout(Panel);
      Panel->setFixedWidth(250);
      row->addWidget(Panel);
      frameOwner = new QWidget(Owner.get());
      new QVBoxLayout(frameOwner);
      row->addWidget(frameOwner, 1);
      Owner->resize(1600, 1000);
    }
    else
    {
      new QVBoxLayout(Owner.get());
      Owner->resize(1280, 720);
    }
    Engine = std::make_unique<CRecorder>(Sys);
    Frame = new TFrameRecorder(frameOwner, nullptr, *Engine);
    Owner->show();
    QApplication::processEvents();
    Frame->SetChannelCount(4);
    for (int c = 0; c < 4; ++c)
    {
      QLineSeries* curve = Frame->AddCurve(c, 4, 1.0);
      Frame->GetValueAxis(c)->setRange(-1100, 1100);
      if (look == eLook::Trace)
      {
        curve->setName(QStringLiteral("Channel %1").arg(c + 1));
        Frame->GetValueAxis(c)->setTitleText(curve->name());
        auto* settings = new TFrameCurveSettings(Panel, nullptr, Frame, curve);
        Panel->layout()->addWidget(settings);
        settings->SetRange(-1100, 1100);
        settings->EnableAutoScale();
      }
    }
    Frame->SetBufferSettings(2 * samples, false);
    Frame->SetFixedBuffer(samples, 1);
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

  // Recorded through the engine and the frame's drain, as a real recording is: blocks of
  // 2,500 samples, each taken up by the record timer.
  void Record(int samples)
  {
    Frame->StartRecording(Samples, 1, eRecPassive, false);
    int32_t values[4];
    for (int i = 0; i < samples;)
    {
      for (int k = 0; k < 2500 && i < samples; ++k, ++i)
      {
        SampleValues(i, values);
        Frame->PushSample(0, values, 1);
      }
      for (int t = 0; t < 3; ++t)
        Frame->TimerRecordTimer();
    }
    Frame->StopRecording(false);
    QApplication::processEvents();
  }

  void Paint()
  {
    QPainter painter(&Image);
    View->render(&painter);
  }

  const int Samples;
  TSysWin Sys;
  std::unique_ptr<QWidget> Owner;
  QWidget* Panel = nullptr;
  std::unique_ptr<CRecorder> Engine;
  TFrameRecorder* Frame = nullptr;
  QChartView* View = nullptr;
  QImage Image;
};

// One recorded chart per length and look for all benchmarks of the run; left to the end of the
// process like the application, whose widgets cannot outlive it.
SChart& Chart(int samples, eLook look = eLook::Recorder)
{
  static auto* charts = new std::map<std::pair<int, eLook>, std::unique_ptr<SChart>>;
  std::unique_ptr<SChart>& chart = (*charts)[{samples, look}];
  if (!chart)
  {
    chart = std::make_unique<SChart>(samples, look);
    chart->Record(samples);
  }
  return *chart;
}

// Panning across a window of `span` samples of a recording of `samples`: each step moves it by
// 2 % of its width, back and forth around the middle of the recording.
void PanRedraw(benchmark::State& state, eLook look)
{
  SChart& chart = Chart(static_cast<int>(state.range(0)), look);
  const double span = static_cast<double>(state.range(1));
  const double base = (chart.Samples - span) / 2;
  int step = 0;
  for (auto _ : state)
  {
    const double left = base + (step++ % 2 ? 1 : -1) * span / 50;
    chart.Frame->SetTimeWindow(left, left + span);
    chart.Paint();
  }
}
void BM_PanRedraw(benchmark::State& state)
{
  PanRedraw(state, eLook::Recorder);
}
BENCHMARK(BM_PanRedraw)
  ->Args({kMillion, kMillion})
  ->Args({kMillion, kMillion / 10})
  ->Args({kMillion, 2000})
  ->Args({10 * kMillion, 10 * kMillion})
  ->Args({10 * kMillion, kMillion})
  ->Args({10 * kMillion, 2000})
  ->Unit(benchmark::kMillisecond);

// Wheel zoom in and out by steps over the whole recording, about the middle of the plot.
void ZoomRedraw(benchmark::State& state, eLook look)
{
  SChart& chart = Chart(static_cast<int>(state.range(0)), look);
  chart.Frame->SetTimeWindow(0, chart.Samples);
  const QPoint centre = chart.Frame->PlotArea().center().toPoint();
  int step = 0;
  for (auto _ : state)
  {
    chart.Frame->ChartTraceMouseWheel(step++ % 20 < 10 ? 120 : -120, centre.x(), centre.y());
    chart.Paint();
  }
}
void BM_ZoomRedraw(benchmark::State& state)
{
  ZoomRedraw(state, eLook::Recorder);
}
BENCHMARK(BM_ZoomRedraw)->Arg(kMillion)->Arg(10 * kMillion)->Unit(benchmark::kMillisecond);

void BM_TracePanRedraw(benchmark::State& state)
{
  PanRedraw(state, eLook::Trace);
}
BENCHMARK(BM_TracePanRedraw)
  ->Args({kMillion, kMillion})
  ->Args({kMillion, 2000})
  ->Args({10 * kMillion, 10 * kMillion})
  ->Args({10 * kMillion, 2000})
  ->Unit(benchmark::kMillisecond);

void BM_TraceZoomRedraw(benchmark::State& state)
{
  ZoomRedraw(state, eLook::Trace);
}
BENCHMARK(BM_TraceZoomRedraw)->Arg(kMillion)->Arg(10 * kMillion)->Unit(benchmark::kMillisecond);

// The tuning window's live chart after a step: the frame with four curves of 500 samples, its
// value axes fitted to what the curves show, then painted.
void BM_TuningLiveFit(benchmark::State& state)
{
  SChart chart(500);
  chart.Record(500);
  QStackedWidget stack;
  CChartFunctions functions(chart.Frame, &stack);
  for (auto _ : state)
  {
    // The next step starts on narrow axes (not timed).
    state.PauseTiming();
    for (int c = 0; c < 4; ++c)
      chart.Frame->GetValueAxis(c)->setRange(-10, 10);
    state.ResumeTiming();
    functions.ScaleAxes();
    chart.Paint();
  }
}
BENCHMARK(BM_TuningLiveFit)->Unit(benchmark::kMillisecond);

// The tuning window's stored step response: 500 samples of actual and demand with the target
// corridor as a band, shown and painted at 1280 x 720.
void BM_TuningResponseShow(benchmark::State& state)
{
  App();
  TSysWin sys;
  SetSys(&sys);
  QStackedWidget stack;
  stack.resize(1280, 720);
  CChartFunctions functions(nullptr, &stack);
  stack.show();
  QApplication::processEvents();
  SStepResponse response;
  response.Chart = std::make_shared<CResponseChart>();
  response.StartValue = 0;
  response.TargetValue = 1000;
  response.UnitText = "rpm";
  for (int i = 0; i < 500; ++i)
  {
    const double t = i * 0.1;
    response.Chart->Demand.Add(t, 1000);
    response.Chart->Actual.Add(t, 1000 * (1 - std::exp(-t / 5)) * (1 + 0.1 * std::sin(t)));
  }
  QImage image(stack.size(), QImage::Format_RGB32);
  for (auto _ : state)
  {
    functions.ShowStepResponse(response);
    QPainter painter(&image);
    functions.ResponseView()->render(&painter);
  }
  SetSys(nullptr);
}
BENCHMARK(BM_TuningResponseShow)->Unit(benchmark::kMillisecond);

// The reduction alone, all four curves, whole recording in view.
void BM_ReduceOnly(benchmark::State& state)
{
  SChart& chart = Chart(static_cast<int>(state.range(0)));
  chart.Frame->SetTimeWindow(0, chart.Samples);
  for (auto _ : state)
    chart.Frame->ReduceCurves();
}
BENCHMARK(BM_ReduceOnly)->Arg(kMillion)->Arg(10 * kMillion)->Unit(benchmark::kMillisecond);

// 200,000 samples of four channels recorded through the engine and the frame's drain, which
// prepares the redraw of the growing curves after every drain.
void BM_RecordThroughFrame(benchmark::State& state)
{
  constexpr int kSamples = 200000;
  SChart chart(kSamples);
  for (auto _ : state)
    chart.Record(kSamples);
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_RecordThroughFrame)->Unit(benchmark::kMillisecond);

}  // namespace
