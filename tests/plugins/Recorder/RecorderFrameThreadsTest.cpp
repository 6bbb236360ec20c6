// The recorder frame fed as the trace data feeds it: the engine's worker polls the client, whose
// poll pushes samples into the frame's sample entry on the worker's thread and reports its state;
// the frame drains, draws and shows the state on the main thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

#include "CRecorder.h"
#include "HangGuard.h"
#include "ISys.h"
#include "TFrameRecorder.h"

namespace {

struct SSource
{
  IFrameRecorder* Frame = nullptr;
  std::atomic<int> Value{0};
  std::atomic<int> Polls{0};
};

// A block of ten samples per poll, as a drive's buffer read hands them to its sinks.
int PollSource(void* context, int)
{
  auto* source = static_cast<SSource*>(context);
  ++source->Polls;
  for (int i = 0; i < 10; ++i)
  {
    const int v = source->Value++;
    const int32_t values[4] = {v, -v, v, -v};
    IFrameRecorder::PushSampleEntry(source->Frame, 0, values, 1);
  }
  return eRecStateRecording;
}

TEST(RecorderFrameThreads, SamplesPushedOnTheWorkerReachTheCurvesOnTheMainThread)
{
  QWidget owner;
  new QVBoxLayout(&owner);
  owner.resize(640, 400);
  CRecorder engine(GetSys());
  // Not shown: painting would bring in Qt's own image threads, which ThreadSanitizer cannot see
  // through; the hand-over from the worker to the frame is what is tested here.
  auto* frame = new TFrameRecorder(&owner, nullptr, engine);
  frame->SetBufferSettings(60000, false);
  frame->SetChannelCount(2);
  frame->AddCurve(0, 4, 1.0);
  frame->AddCurve(1, 4, 1.0);
  frame->SetRollingMode(1000);
  SSource source;
  source.Frame = frame;
  engine.SetSampleCallback(&PollSource, &source);
  frame->StartRecording(10, 1, eRecRequest, false);
  ASSERT_TRUE(engine.IsRunning());
  // The worker's state change, shown by the timer.
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->StatusText(5) == "Zeichne auf..."; }, ks::test::kHangGuardMs))
    << frame->StatusText(5).toStdString();
  frame->StopRecording(false);
  engine.SetSampleCallback(nullptr, nullptr);

  const SRecorderChannel* channel = frame->Channel(0);
  ASSERT_GT(channel->Points.Count(), 100);
  EXPECT_EQ(channel->Points.Count(), frame->Channel(1)->Points.Count());
  for (int i = 1; i < channel->Points.Count(); ++i)
  {
    ASSERT_EQ(channel->Points.Y(i), channel->Points.Y(i - 1) + 1) << i;  // none lost, none twice
    ASSERT_EQ(frame->Channel(1)->Points.Y(i), -channel->Points.Y(i));
  }
  EXPECT_GT(source.Polls.load(), 10);
  delete frame;
}

}  // namespace
