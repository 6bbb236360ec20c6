/*
 * Checks how raw messages and recorder buffers become samples of four values and a counter, and
 * which listener gets them. A test passes channel sizes and tags to TakeRequest, feeds bytes
 * through OnMessage or whole buffers through DeliverRecorded, and compares what the sink kept. For
 * PDOs, BeginPdoSample comes before the answers, which are gathered until the sample is complete.
 * The thread tests register and remove listeners while messages are being delivered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "CTraceAssembly.h"
#include "TraceSink.h"

namespace {

// The fixed Id and Interval turn up again in the results: a PDO sample is delivered under id 9
// rather than a message's own id, and recorded samples have the interval 3 as their counter.
STraceRequest Request(std::array<int32_t, 4> sizes, std::array<int32_t, 4> tags, int usePdos, int samples = 0)
{
  STraceRequest r;
  r.Command = 1;
  r.Id = 9;
  r.UsePdos = usePdos;
  r.Samples = samples;
  r.Interval = 3;
  for (int k = 0; k < 4; ++k) {
    r.Size[k] = sizes[k];
    r.Tag[k] = tags[k];
  }
  return r;
}

class TraceAssembly : public ::testing::Test
{
protected:
  void SetUp() override { Assembly.AddListener(&CTraceSink::Listener, &Sink); }
  void Message(int32_t id, std::vector<uint8_t> bytes) { Assembly.OnMessage(id, bytes.data(), int32_t(bytes.size())); }

  CTraceAssembly Assembly;
  CTraceSink Sink;
};

TEST_F(TraceAssembly, StreamMessagesOfExactlyTheAnnouncedLength)
{
  // The announced length is 2 + 2 bytes of values plus one counter byte, 5 in all.
  Assembly.TakeRequest(Request({2, 2, 0, 0}, {0, -1, 0, 0}, 0), 0);
  Message(3, {0x34, 0x12, 0x78, 0x56, 0x07});
  Assembly.TakeRequest(Request({2, 2, 0, 0}, {0, 0, 0, 0}, 0), 0);
  Message(3, {0x34, 0x12, 0x78, 0x56, 0x07});
  // The counter byte is signed, so 0xFF is delivered as -1. Values are little-endian: 0x34, 0x12
  // gives 0x1234.
  Message(3, {0x34, 0x12, 0x78, 0x56, 0xFF});
  for (const std::vector<uint8_t>& wrong : {std::vector<uint8_t>{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, {}})
    Message(3, wrong);
  // The length 5 would fit here, so only the null pointer can keep this message out.
  Assembly.OnMessage(3, nullptr, 5);
  Assembly.OnMessage(3, nullptr, -1);
  // A channel carried by no message stays 0 though its bytes are in the message.
  EXPECT_EQ(Sink.Samples(), (std::vector<STraceSample>{{3, {0x1234, 0, 0, 0}, 7},
                                                      {3, {0x1234, 0x5678, 0, 0}, 7},
                                                      {3, {0x1234, 0x5678, 0, 0}, -1}}));
}

TEST_F(TraceAssembly, SizesAreClampedToFourBytes)
{
  Assembly.TakeRequest(Request({8, -3, 1, 0}, {0, 0, 0, -1}, 0), 0);
  const STraceLayout layout = Assembly.GetLayout();
  EXPECT_EQ(layout.Size[0], 4);
  EXPECT_EQ(layout.Size[1], 0);
  // After clamping, the sizes are 4, 0, 1 and 0, so a message has 4 + 1 + 1 = 6 bytes. The third
  // channel's byte follows directly after the first channel's four, because a channel of size 0
  // takes no room.
  Message(1, {1, 2, 3, 0x84, 0x55, 0});
  EXPECT_EQ(Sink.Samples(), (std::vector<STraceSample>{{1, {int32_t(0x84030201), 0, 0x55, 0}, 0}}));
}

TEST_F(TraceAssembly, PdoSampleIsDeliveredWhenEveryAnswerArrived)
{
  Assembly.TakeRequest(Request({2, 2, 4, 0}, {0x181, 0x181, 0x281, -1}, 1), 0);
  // The first two channels share 0x181, so one request serves both and its answer must hold 2 + 2
  // = 4 bytes. Tag -1 requests nothing.
  EXPECT_EQ(Assembly.BeginPdoSample(), (std::vector<int32_t>{0x181, 0x281}));
  Message(0x181, {0x01, 0x00, 0x02, 0x00});
  EXPECT_TRUE(Sink.Samples().empty());
  // Answers that do not fill exactly what their channels announce are dropped whole.
  Message(0x281, {1, 2, 3});
  Message(0x281, {1, 2, 3, 4, 5});
  Message(0x381, {});
  EXPECT_TRUE(Sink.Samples().empty());
  // The dropped answers leave the sample open, so the first one of the right length still
  // completes it. A PDO brings no counter, which shows as -1.
  Message(0x281, {0x10, 0x20, 0x30, 0x40});
  EXPECT_EQ(Sink.Samples(), (std::vector<STraceSample>{{9, {1, 2, 0x40302010, 0}, -1}}));

  // Only neighbours are merged: three requests, three answers.
  Assembly.TakeRequest(Request({2, 2, 2, 0}, {0x181, 0x281, 0x181, -1}, 1), 0);
  EXPECT_EQ(Assembly.BeginPdoSample(), (std::vector<int32_t>{0x181, 0x281, 0x181}));
}

// The sink registered in SetUp gets nothing while another listener is on top of it. Adding the
// same function and context twice needs only one removal: the message with 8 already goes back to
// the first sink.
TEST_F(TraceAssembly, OnlyTheLastListenerReceives)
{
  CTraceSink second;
  Assembly.AddListener(&CTraceSink::Listener, &second);
  Assembly.AddListener(&CTraceSink::Listener, &second);
  Assembly.TakeRequest(Request({1, 0, 0, 0}, {0, 0, 0, 0}, 0), 0);
  Message(1, {7, 1});
  Assembly.RemoveListener(&CTraceSink::Listener, &second);
  Message(1, {8, 2});
  EXPECT_EQ(second.Samples().size(), 1u);
  ASSERT_EQ(Sink.Samples().size(), 1u);
  EXPECT_EQ(Sink.Samples()[0].Values[0], 8);
}

struct SRecorderCase
{
  const char* What;
  int32_t Samples;
  uint32_t Status;
  size_t Bytes0;  // buffer of channel 1 (2 bytes a sample)
  size_t Bytes1;  // buffer of channel 2 (4 bytes a sample)
  std::vector<int32_t> Order;  // sample numbers delivered
};

TEST_F(TraceAssembly, RecorderSamplesOldestFirstAndOnlyWhatTheBuffersHold)
{
  // The status shifted right by 4 is the ring position of the oldest sample. The number delivered
  // is the smallest of the count and the whole samples in each buffer, and a position beyond that
  // number starts at 0. With 0x0023 and 10 and 32 bytes, min(8, 5, 8) = 5 samples start at 2 and
  // wrap after 4.
  const std::vector<SRecorderCase> cases = {
    {"ring position 3 of 8", 8, 0x0033, 16, 32, {3, 4, 5, 6, 7, 0, 1, 2}},
    {"position beyond the count", 4, 0x0503, 8, 16, {0, 1, 2, 3}},
    {"buffers shorter than announced", 8, 0x0023, 10, 32, {2, 3, 4, 0, 1}},
    {"count far above the buffers", 2048, 0xFFF3, 8, 16, {0, 1, 2, 3}},
    {"odd length cuts the last sample", 3, 0x0003, 5, 12, {0, 1}},
    {"no count", 0, 0x0003, 8, 16, {}},
  };
  for (const SRecorderCase& c : cases) {
    CTraceAssembly assembly;
    CTraceSink sink;
    assembly.AddListener(&CTraceSink::Listener, &sink);
    assembly.TakeRequest(Request({2, 4, 0, 0}, {0, 0, 0, 0}, 0, c.Samples), 0);
    std::vector<uint8_t> buffers[4];
    for (size_t i = 0; i < c.Bytes0; ++i)
      buffers[0].push_back(i % 2 == 0 ? uint8_t(i / 2) : 0);
    for (size_t i = 0; i < c.Bytes1; ++i)
      buffers[1].push_back(i % 4 == 0 ? uint8_t(100 + i / 4) : 0);
    assembly.DeliverRecorded(buffers, c.Status);
    std::vector<int32_t> order;
    for (const STraceSample& s : sink.Samples()) {
      // The buffers are filled so that channel 2 is 100 above channel 1 at the same sample number;
      // any other difference means the two were read at different positions.
      EXPECT_EQ(s.Values[1], 100 + s.Values[0]) << c.What;
      EXPECT_EQ(s.Counter, 3) << c.What;
      order.push_back(s.Values[0]);
    }
    EXPECT_EQ(order, c.Order) << c.What;
  }
}

TEST_F(TraceAssembly, StatusOfTheWorkedExampleStartsAt291)
{
  Assembly.TakeRequest(Request({2, 0, 0, 0}, {0, 0, 0, 0}, 0, 512), 0);
  std::vector<uint8_t> buffers[4];
  for (int i = 0; i < 512; ++i) {
    buffers[0].push_back(uint8_t(i));
    buffers[0].push_back(uint8_t(i >> 8));
  }
  // 0x1233 >> 4 is 0x123 = 291. Sample 220 is therefore 291 + 220 = 511, the end of the ring, and
  // the next one wraps to 0.
  Assembly.DeliverRecorded(buffers, 0x1233);
  const auto samples = Sink.Samples();
  ASSERT_EQ(samples.size(), 512u);
  EXPECT_EQ(samples.front().Values[0], 291);
  EXPECT_EQ(samples[220].Values[0], 511);
  EXPECT_EQ(samples[221].Values[0], 0);
  EXPECT_EQ(samples.back().Values[0], 290);
}

// The receive thread assembles while the main thread registers, removes and destroys listeners
// and the polling thread starts PDO samples: a removed listener's context may go at once.
TEST(TraceAssemblyThreads, ListenersComeAndGoWhileMessagesArrive)
{
  CTraceAssembly assembly;
  assembly.TakeRequest(Request({2, 2, 0, 0}, {0x181, 0x281, 0, 0}, 1), 0);
  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    const uint8_t pdo[2] = {1, 2};
    const uint8_t stream[5] = {1, 2, 3, 4, 5};
    while (!stop) {
      assembly.OnMessage(0x181, pdo, 2);
      assembly.OnMessage(0x281, pdo, 2);
      assembly.OnMessage(7, stream, 5);
    }
  });
  std::thread poller([&] {
    while (!stop) {
      assembly.BeginPdoSample();
      std::this_thread::yield();
    }
  });
  size_t delivered = 0;
  for (int round = 0; round < 300; ++round) {
    auto sink = std::make_unique<CTraceSink>();
    assembly.AddListener(&CTraceSink::Listener, sink.get());
    // The wait is bounded because a round may pass without a delivery; the final check asks only
    // that some round received one.
    for (int i = 0; i < 10000 && sink->Samples().empty(); ++i)
      std::this_thread::yield();
    // Must not return while a call into this sink is still running, or the receiver would use a
    // mutex and vector destroyed by the reset below.
    assembly.RemoveListener(&CTraceSink::Listener, sink.get());
    delivered += sink->Samples().size();
    sink.reset();  // no call may reach it any more
  }
  stop = true;
  receiver.join();
  poller.join();
  EXPECT_GT(delivered, 0u);
}

// A listener may remove itself while it is being called.
TEST(TraceAssemblyThreads, ListenerRemovesItself)
{
  struct SSelf
  {
    CTraceAssembly* Assembly;
    int Calls = 0;
    static void Listener(void* context, int32_t, const int32_t*, int32_t)
    {
      auto* self = static_cast<SSelf*>(context);
      ++self->Calls;
      // Runs inside the assembly's own call to this listener, so a removal that waited for that
      // call to end would wait for itself.
      self->Assembly->RemoveListener(&SSelf::Listener, self);
    }
  };
  CTraceAssembly assembly;
  SSelf self{&assembly};
  assembly.AddListener(&SSelf::Listener, &self);
  assembly.TakeRequest(Request({1, 0, 0, 0}, {0, 0, 0, 0}, 0), 0);
  const uint8_t message[2] = {1, 0};
  assembly.OnMessage(1, message, 2);
  assembly.OnMessage(1, message, 2);
  EXPECT_EQ(self.Calls, 1);
}

}  // namespace
