// The node probe of the CAN protocol object over the in-memory adapter: the scripted node 5 and
// further nodes played by its hook, which answer the upload of the device type with data, with
// an abort or with the start of a segmented upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "CanFixture.h"

using namespace protocol;
using namespace protocol::test;

namespace {

std::vector<uint8_t> Data(const CanFrame& f) { return std::vector<uint8_t>(f.data, f.data + 8); }

class ProtCanProbe : public CanFixture
{
protected:
  void SetUp() override
  {
    CanFixture::SetUp();
    adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
      const uint32_t node = r.cobId - 0x600;
      const uint32_t answer = 0x580 + node;
      if (r.cobId < 0x601 || r.cobId > 0x67F || node == 5)
        return std::nullopt;
      switch (node)
      {
        case 9: return std::vector<CanFrame>{MakeFrame(answer, {0x43, 0x00, 0x10, 0x00, 0x92, 0x01, 0x02, 0x00})};
        case 40: return std::vector<CanFrame>{MakeFrame(answer, {0x80, 0x00, 0x10, 0x00, 0x00, 0x00, 0x02, 0x06})};
        case 77:
          // The segmented answer comes only once: the client's abort ends it.
          if (r.data[0] == 0x40)
            return std::vector<CanFrame>{MakeFrame(answer, {0x41, 0x00, 0x10, 0x00, 0x08, 0x00, 0x00, 0x00})};
          return std::vector<CanFrame>{};
        default: return std::vector<CanFrame>{};  // nobody there
      }
    };
  }

  std::vector<int32_t> Probe(int first, int last, int32_t expected = 0)
  {
    std::vector<int32_t> answers;
    EXPECT_EQ(prot->ProbeNodes(first, last, answers), expected);
    adapter->WaitIdle();
    return answers;
  }
};

TEST_F(ProtCanProbe, EveryNodeIsAskedAtOnceAndTheSilentOnesAreAbortedAfterOneTimeout)
{
  Open();
  prot->SetObjTimeout(100);
  adapter->ClearSent();
  History();
  const std::vector<int32_t> answers = Probe(1, 127);
  ASSERT_EQ(answers.size(), 127U);
  for (int n = 1; n <= 127; ++n)
  {
    const bool there = n == 5 || n == 9 || n == 40 || n == 77;
    EXPECT_EQ(answers[static_cast<size_t>(n - 1)], there ? eProbeAnswered : eProbeSilent) << n;
  }

  // The 127 uploads first, back to back; then one abort each for the silent nodes and for the
  // segmented answer that nobody continues.
  const std::vector<CanFrame> sent = adapter->Sent();
  ASSERT_GE(sent.size(), 127U);
  for (int n = 1; n <= 127; ++n)
  {
    EXPECT_EQ(sent[static_cast<size_t>(n - 1)].cobId, static_cast<uint32_t>(0x600 + n));
    EXPECT_EQ(Data(sent[static_cast<size_t>(n - 1)]), (std::vector<uint8_t>{0x40, 0x00, 0x10, 0x00, 0, 0, 0, 0}));
  }
  std::vector<uint32_t> aborted;
  for (size_t i = 127; i < sent.size(); ++i)
  {
    EXPECT_EQ(sent[i].data[0], 0x80) << i;
    aborted.push_back(sent[i].cobId - 0x600);
  }
  std::sort(aborted.begin(), aborted.end());
  ASSERT_EQ(aborted.size(), 124U);  // 123 silent nodes and node 77
  EXPECT_TRUE(std::binary_search(aborted.begin(), aborted.end(), 77U));
  EXPECT_FALSE(std::binary_search(aborted.begin(), aborted.end(), 9U));

  // Every node's request, answer or time-out and abort is in the history, as for single reads.
  int sentRecords = 0;
  int timeouts = 0;
  int answered = 0;
  for (const SHistoryRecord& r : History())
  {
    sentRecords += r.kind == HistorySent ? 1 : 0;
    timeouts += r.kind == HistoryAnswer && r.status == HistoryTimeout ? 1 : 0;
    answered += r.kind == HistoryAnswer && r.status != HistoryTimeout ? 1 : 0;
  }
  EXPECT_EQ(sentRecords, 127 + 124);
  EXPECT_EQ(timeouts, 123);
  EXPECT_EQ(answered, 4);

  // The node itself is read as before.
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(5, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x00020192u);
}

TEST_F(ProtCanProbe, NodesThatCannotBeAskedAreLeftToTheirOwnQuery)
{
  // Outside 1 .. 127 a node has no SDO channel; a request that finds no room in the adapter
  // does not count as silence.
  Open();
  prot->SetObjTimeout(100);
  std::vector<int32_t> answers = Probe(125, 130);
  EXPECT_EQ(answers, (std::vector<int32_t>{eProbeSilent, eProbeSilent, eProbeSilent, eProbeNotAsked, eProbeNotAsked,
                                           eProbeNotAsked}));
  adapter->sendResult = -1;
  adapter->ClearSent();
  answers = Probe(1, 10);
  EXPECT_EQ(answers, std::vector<int32_t>(10, eProbeNotAsked));
  adapter->sendResult = 0;

  EXPECT_TRUE(Probe(10, 9, -4).empty());
  prot->CloseCom();
  EXPECT_TRUE(Probe(1, 10, -5).empty());
}

TEST_F(ProtCanProbe, NodesFarUpTheRangeAnswerAfterTheBusCarriedTheRequestsBeforeThem)
{
  // At 20 kbit/s a frame takes almost 7 ms on the wire: node 77's request reaches the bus half
  // a second after the adapter took the last one, far later than one timeout.
  adapter->Node().bitRate = 20000;
  adapter->wireTime = true;
  Open(20000);
  prot->SetObjTimeout(100);
  const std::vector<int32_t> answers = Probe(1, 127);
  ASSERT_EQ(answers.size(), 127U);
  for (int n = 1; n <= 127; ++n)
  {
    const bool there = n == 5 || n == 9 || n == 40 || n == 77;
    EXPECT_EQ(answers[static_cast<size_t>(n - 1)], there ? eProbeAnswered : eProbeSilent) << n;
  }
}

TEST_F(ProtCanProbe, AQueueThatStaysFullEndsTheSendingAndLeavesTheRestToTheirOwnQuery)
{
  // As on a bus where nobody acknowledges: the transmit queue takes 20 frames, then every send
  // waits for room in vain. The probe neither waits for each node in turn nor tries again.
  Open();
  prot->SetObjTimeout(100);
  History();
  adapter->sendRoom = 20;
  adapter->fullWaitMs = 300;
  const std::vector<int32_t> answers = Probe(1, 127);
  ASSERT_EQ(answers.size(), 127U);
  for (int n = 1; n <= 127; ++n)
  {
    const int32_t want = n > 20 ? eProbeNotAsked : n == 5 || n == 9 ? eProbeAnswered : eProbeSilent;
    EXPECT_EQ(answers[static_cast<size_t>(n - 1)], want) << n;
  }
  // The request that found the queue full, and the first timeout abort; the other 17 silent
  // nodes get their timeout record without another wait for room.
  EXPECT_EQ(adapter->refusedSends.load(), 2);
  int timeouts = 0;
  for (const SHistoryRecord& r : History())
    timeouts += r.kind == HistoryAnswer && r.status == HistoryTimeout ? 1 : 0;
  EXPECT_EQ(timeouts, 18);

  // Once the bus takes frames again, the nodes are read as before.
  adapter->sendRoom = -1;
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(5, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x00020192u);
}

}  // namespace
