// The trace data of a drive through the real stack: ProtoCan from the installation, the
// scripted VX5 drive's recorder, and a bus with the adapter's trace path for the logger.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "CObjDictn.h"
#include "CTraceDataVX5.h"
#include "E2eVirtualDevice.h"
#include "FakeDrive.h"
#include "IDevice.h"
#include "IPort.h"
#include "ScriptedVX5.h"
#include "ScriptedVX5Trace.h"
#include "SharedLibrary.h"
#include "TestSys.h"
#include "TraceSink.h"
#include "TraceDriveRig.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerial = 999900093;
constexpr int kNode = 7;
constexpr int32_t kKey1 = 0x606C00;
constexpr int32_t kKey2 = 0x607800;

// The port as the host hands it over; its type decides whether a logger exists.
class TraceData : public ::testing::Test, protected CTraceDriveRig
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(OpenRig(kSerial, kNode, &Sys));
    Trace = std::make_unique<CTraceDataVX5>(Dictn.get(), Device.get());
    Trace->AddListener(&CTraceSink::Listener, &Sink);
  }
  void TearDown() override
  {
    Trace.reset();
    CloseRig();
  }
  // Writes to the recorder's objects since the last call, as (index, sub, value).
  std::vector<std::tuple<int, int, int64_t>> RecorderWrites()
  {
    std::vector<std::tuple<int, int, int64_t>> out;
    for (const auto& [index, sub, value] : Drive->Writes())
      if (index == 0x2370 || index == 0x2372)
        out.emplace_back(index, sub, value);
    Drive->ClearRequests();
    return out;
  }
  static STraceRequest Recording(int command)
  {
    STraceRequest r;
    r.Command = command;
    r.Id = kNode;
    r.Mode = 1;
    r.Key[0] = kKey1;
    r.Key[1] = kKey2;
    r.Size[0] = 2;
    r.Size[1] = 4;
    r.Tag[0] = -1;
    r.Tag[1] = -1;
    r.Tag[2] = -1;
    r.Tag[3] = -1;
    r.Samples = 512;
    r.Interval = 1;
    return r;
  }
  static STraceTrigger SingleShot()
  {
    STraceTrigger t;
    t.TrigMode = 1;
    t.Threshold = 100;
    t.Delay = 10;
    t.AndMask = 0x0F;
    t.OrMask = 0x30;
    return t;
  }

  CTestSys Sys;
  std::unique_ptr<CTraceDataVX5> Trace;
  CTraceSink Sink;
};

TEST_F(TraceData, RecorderIsConfiguredArmedPolledAndReadOut)
{
  Recorder->SetSampleSize(0, 2);
  Recorder->SetSampleSize(1, 4);
  Drive->ClearRequests();
  ASSERT_TRUE(Trace->Configure(Recording(1), SingleShot()));
  using W = std::tuple<int, int, int64_t>;
  EXPECT_EQ(RecorderWrites(), (std::vector<W>{{0x2370, 7, kKey1}, {0x2370, 8, kKey2}, {0x2370, 9, 0}, {0x2370, 10, 0},
                                              {0x2370, 4, 0x40}, {0x2370, 1, kKey1}, {0x2370, 2, 100}, {0x2370, 3, 10},
                                              {0x2372, 1, 0x0F}, {0x2372, 2, 0x30}, {0x2370, 5, 512},
                                              {0x2370, 6, 1}, {0x2370, 4, 0x41}}));
  // Every second poll reads the status while the recorder waits or records.
  EXPECT_EQ(Trace->Poll(0), eTracePollPending);
  EXPECT_EQ(Trace->Poll(0), eTracePollWaitingTrigger);
  Recorder->Trigger();
  EXPECT_EQ(Trace->Poll(0), eTracePollPending);
  EXPECT_EQ(Trace->Poll(0), eTracePollRecording);
  Recorder->Complete(0x123);
  EXPECT_EQ(Trace->Poll(2), eTracePollBufferRead);
  const auto samples = Sink.Samples();
  ASSERT_EQ(samples.size(), 512u);
  EXPECT_EQ(samples.front(), (STraceSample{kNode, {CScriptedVX5Trace::SampleValue(0, 291),
                                                   CScriptedVX5Trace::SampleValue(1, 291), 0, 0}, 1}));
  EXPECT_EQ(samples[221].Values[1], CScriptedVX5Trace::SampleValue(1, 0));
  // Single shot: not armed again.
  EXPECT_TRUE(RecorderWrites().empty());
  EXPECT_EQ(Trace->Poll(1), eTracePollPending);
  EXPECT_EQ(Trace->Poll(1), eTracePollBufferRead);

  // The same configuration again: the channel sources, then only the start bit.
  ASSERT_TRUE(Trace->Configure(Recording(1), SingleShot()));
  EXPECT_EQ(RecorderWrites(), (std::vector<W>{{0x2370, 7, kKey1}, {0x2370, 8, kKey2}, {0x2370, 9, 0},
                                              {0x2370, 10, 0}, {0x2370, 4, 0x41}}));
  // Resume takes over a recording that runs; another configuration is not taken over.
  Recorder->Trigger();
  EXPECT_TRUE(Trace->Configure(Recording(2), SingleShot()));
  STraceTrigger other = SingleShot();
  other.Threshold = 101;
  RecorderWrites();
  EXPECT_FALSE(Trace->Configure(Recording(2), other));
  EXPECT_EQ(RecorderWrites().size(), 4u);

  // Abort clears the start bit of the last start.
  STraceRequest abort = Recording(-1);
  EXPECT_TRUE(Trace->Configure(abort, other));
  EXPECT_EQ(RecorderWrites(), (std::vector<W>{{0x2370, 4, 0x40}}));
  EXPECT_EQ(Recorder->State(), 0);
  EXPECT_EQ(Trace->Poll(2), eTracePollIdle);
}

// 0x2370.05 holds 16 bits and .06 8 bits: a request beyond what they take writes nothing,
// instead of arming the recorder with the value's low bits.
TEST_F(TraceData, ARecordingBeyondTheRecordersRangeIsRefusedBeforeAnyWrite)
{
  for (auto [samples, interval] : {std::pair{0, 1}, std::pair{2049, 1}, std::pair{65537, 1}, std::pair{512, 0},
                                   std::pair{512, 256}})
  {
    SCOPED_TRACE(std::to_string(samples) + " " + std::to_string(interval));
    STraceRequest r = Recording(1);
    r.Samples = samples;
    r.Interval = interval;
    Drive->ClearRequests();
    EXPECT_FALSE(Trace->Configure(r, SingleShot()));
    EXPECT_TRUE(RecorderWrites().empty());
  }
  STraceRequest r = Recording(1);
  r.Samples = 2048;
  r.Interval = 255;
  EXPECT_TRUE(Trace->Configure(r, SingleShot()));
}

TEST_F(TraceData, RepeatingRecorderIsArmedAgainAlsoAfterAFailedReadOut)
{
  STraceTrigger repeating = SingleShot();
  repeating.TrigMode = 2;
  repeating.Edge = 1;
  ASSERT_TRUE(Trace->Configure(Recording(1), repeating));
  RecorderWrites();
  Recorder->Trigger();
  Recorder->Complete(0);
  Recorder->RefuseBuffer(1, true);
  EXPECT_EQ(Trace->Poll(2), eTracePollBufferFailed);
  EXPECT_TRUE(Sink.Samples().empty());
  // Re-armed: 0x80 repeating, 0x02 falling edge, bit 0.
  EXPECT_EQ(Recorder->State(), 1);
  // The drive holds 2-byte samples where 4 were announced: only the samples it holds arrive.
  Recorder->RefuseBuffer(1, false);
  Recorder->Trigger();
  Recorder->Complete(0);
  EXPECT_EQ(Trace->Poll(2), eTracePollBufferRead);
  EXPECT_EQ(Sink.Samples().size(), 256u);
  EXPECT_EQ(Recorder->State(), 1);
  Recorder->SetSampleSize(1, 4);
  Recorder->Trigger();
  Recorder->Complete(0);
  EXPECT_EQ(Trace->Poll(2), eTracePollBufferRead);
  EXPECT_EQ(Sink.Samples().size(), 256u + 512u);
  EXPECT_EQ(Sink.Samples().back().Values[1], CScriptedVX5Trace::SampleValue(1, 511));
  EXPECT_TRUE(Trace->HasRecorder());
  EXPECT_TRUE(Trace->HasLogger());
}

TEST_F(TraceData, PdoLoggerRequestsEveryPdoAndAssemblesTheAnswers)
{
  STraceRequest r;
  r.Command = 1;
  r.Id = kNode;
  r.UsePdos = 1;
  r.Size[0] = 2;
  r.Size[1] = 2;
  r.Size[2] = 4;
  r.Tag[0] = 0x187;
  r.Tag[1] = 0x187;
  r.Tag[2] = 0x287;
  r.Tag[3] = -1;
  ASSERT_TRUE(Trace->Configure(r, STraceTrigger{}));
  EXPECT_EQ(Bus->Traced(), (std::vector<int>{0x187, 0x287}));
  Bus->SetPdo(0x187, {0x01, 0x00, 0x02, 0x00});
  Bus->SetPdo(0x287, {0x10, 0x20, 0x30, 0x40});
  EXPECT_EQ(Trace->Poll(0), eTracePollPending);
  Bus->Drain();
  EXPECT_EQ(Bus->RemoteRequests(), (std::vector<uint32_t>{0x187, 0x287}));
  EXPECT_EQ(Sink.Samples(), (std::vector<STraceSample>{{kNode, {1, 2, 0x40302010, 0}, -1}}));

  r.Command = 0;
  ASSERT_TRUE(Trace->Configure(r, STraceTrigger{}));
  EXPECT_TRUE(Bus->Traced().empty());
  EXPECT_EQ(Trace->Poll(0), eTracePollNothing);
}

TEST_F(TraceData, StreamLoggerTakesMessagesOfTheAnnouncedLengthOnly)
{
  STraceRequest r;
  r.Command = 1;
  r.Id = kNode;
  r.Size[0] = 2;
  r.Size[1] = 2;
  r.Tag[0] = 0;
  r.Tag[1] = 0;
  r.Tag[2] = -1;
  r.Tag[3] = -1;
  ASSERT_TRUE(Trace->Configure(r, STraceTrigger{}));
  EXPECT_EQ(RecorderWrites().back(), std::make_tuple(0x2370, 4, int64_t{0}));
  EXPECT_EQ(Bus->Traced(), (std::vector<int>{kNode}));
  Bus->SendTrace(kNode, {0x34, 0x12, 0x78, 0x56, 0x07});
  Bus->SendTrace(kNode, {0x34, 0x12, 0x78, 0x56, 0xFF, 0x00});
  Bus->SendTrace(kNode, {0x34, 0x12});
  Bus->SendTrace(kNode, {0x01, 0x00, 0x02, 0x00, 0xFF});
  Bus->Drain();
  EXPECT_EQ(Sink.Samples(), (std::vector<STraceSample>{{kNode, {0x1234, 0x5678, 0, 0}, 7}, {kNode, {1, 2, 0, 0}, -1}}));
}

// The receive thread keeps delivering while trace-data objects come and go on the main thread.
TEST_F(TraceData, ObjectsDestroyedWhileMessagesArrive)
{
  STraceRequest r;
  r.Command = 1;
  r.Id = kNode;
  r.Size[0] = 1;
  r.Tag[0] = 0;
  ASSERT_TRUE(Trace->Configure(r, STraceTrigger{}));
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      Bus->SendTrace(kNode, {0x05, 0x01});
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int round = 0; round < 30; ++round) {
    auto sink = std::make_unique<CTraceSink>();
    auto trace = std::make_unique<CTraceDataVX5>(Dictn.get(), Device.get());
    trace->AddListener(&CTraceSink::Listener, sink.get());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    trace.reset();
    sink.reset();
  }
  stop = true;
  sender.join();
  Bus->Drain();
  EXPECT_FALSE(Sink.Samples().empty());
}

TEST_F(TraceData, NoLoggerOnANetworkPort)
{
  CStaticPort net(Prot, 3);
  CFakeDevice device(&net);
  CTraceDataVX5 trace(Dictn.get(), &device);
  EXPECT_FALSE(trace.HasLogger());
  EXPECT_TRUE(trace.HasRecorder());
}

}  // namespace
