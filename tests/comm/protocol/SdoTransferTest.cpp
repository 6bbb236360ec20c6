// The SDO client's decisions: request frames and the meaning of each answer.
#include <gtest/gtest.h>

#include <limits>

#include "ScriptedNode.h"
#include "SdoTransfer.h"

using namespace protocol;
using protocol::test::MakeFrame;

namespace {

// Copies all eight data bytes whatever the frame's length says, so comparisons also cover the
// unused bytes.
std::vector<uint8_t> Bytes(const CanFrame& f) { return std::vector<uint8_t>(f.data, f.data + 8); }

TEST(SdoFrames, RequestsCarryCommandIndexAndData) {
  EXPECT_EQ(Bytes(sdo::InitiateUpload(1, 0x1000, 0)), (std::vector<uint8_t>{0x40, 0x00, 0x10, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sdo::InitiateUpload(1, 0x1000, 0).cobId, 0x601u);
  // The second argument is the toggle bit, placed as it is into the command: 0x60 | 0x10 = 0x70.
  EXPECT_EQ(Bytes(sdo::UploadSegment(1, 0x10))[0], 0x70);
  // The command is 0x23 plus the unused byte count shifted left by 2, so 1 byte gives 0x23 | 3 <<
  // 2 = 0x2F. Empty data gets 0x23, the same command as four bytes.
  struct {
    std::vector<uint8_t> data;
    uint8_t command;
  } cases[] = {{{0x11}, 0x2F}, {{0x11, 0x22}, 0x2B}, {{0x11, 0x22, 0x33}, 0x27}, {{1, 2, 3, 4}, 0x23}, {{}, 0x23}};
  for (const auto& c : cases) {
    const CanFrame f = sdo::InitiateDownloadExpedited(3, 0x2000, 1, c.data);
    EXPECT_EQ(f.data[0], c.command);
    for (size_t i = 0; i < c.data.size(); ++i) EXPECT_EQ(f.data[4 + i], c.data[i]);
  }
  // Index and abort code both go out with the low byte first: 0x6040 becomes 40 60 and 0x06020000
  // becomes 00 00 02 06.
  EXPECT_EQ(Bytes(sdo::AbortTransfer(2, 0x6040, 0, 0x06020000)),
            (std::vector<uint8_t>{0x80, 0x40, 0x60, 0x00, 0x00, 0x00, 0x02, 0x06}));
}

TEST(SdoFrames, NodeNumbersOfOutsideCallersDoNotOverflowTheCobId) {
  // The node number comes unchecked from a C caller; the COB-ID wraps as an unsigned value
  // (the adapter then refuses it) instead of overflowing.
  constexpr int kNode = std::numeric_limits<int>::max();
  // The cast comes before the addition, so the sum is unsigned: 0x600 + 0x7FFFFFFF = 0x800005FF,
  // where a signed sum would overflow.
  constexpr uint32_t kRequestId = 0x600u + static_cast<uint32_t>(kNode);
  const uint8_t data[7] = {};
  EXPECT_EQ(sdo::InitiateUpload(kNode, 0x1000, 0).cobId, kRequestId);
  EXPECT_EQ(sdo::UploadSegment(kNode, 0).cobId, kRequestId);
  EXPECT_EQ(sdo::InitiateDownloadExpedited(kNode, 0x1000, 0, {1}).cobId, kRequestId);
  EXPECT_EQ(sdo::InitiateDownloadSegmented(kNode, 0x1000, 0).cobId, kRequestId);
  EXPECT_EQ(sdo::DownloadSegment(kNode, 0, data, 7, true).cobId, kRequestId);
  EXPECT_EQ(sdo::AbortTransfer(kNode, 0x1000, 0, 0).cobId, kRequestId);
  std::vector<uint8_t> bytes;
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, kNode, 0x1000, 0, &bytes);
  // The answer's COB-ID is formed in the same unsigned way; if the transfer computed its expected
  // COB-ID differently, this frame would count as not an answer and the next check would fail.
  const CanFrame answer = MakeFrame(0x580u + static_cast<uint32_t>(kNode), {0x41, 0x00, 0x10, 0x00, 9, 0, 0, 0});
  ASSERT_EQ(transfer.Handle(answer), eSdoStepSegmentRequested);
  EXPECT_EQ(transfer.Reply().cobId, kRequestId);
}

TEST(SdoFrames, DownloadSegmentCommandBytes) {
  const uint8_t data[7] = {1, 2, 3, 4, 5, 6, 7};
  // The command joins the toggle bit (k = 1 sets 0x10), the unused byte count shifted left by 1
  // and the last flag. One final byte with k = 1 gives 0x10 | 6 << 1 | 1 = 0x1D; seven bytes that
  // aren't the last give 0x00.
  struct {
    int k, n;
    bool last;
    uint8_t command;
  } cases[] = {{0, 1, true, 0x0D}, {0, 7, true, 0x01}, {0, 7, false, 0x00}, {1, 1, true, 0x1D}, {1, 7, true, 0x11}};
  for (const auto& c : cases) EXPECT_EQ(sdo::DownloadSegment(1, c.k, data, c.n, c.last).data[0], c.command);
}

TEST(SdoFrames, PlainTextRule) {
  EXPECT_TRUE(sdo::IsPlainText("Drive"));
  // Trailing NULs are padding and accepted, while a NUL between characters is not. The explicit
  // length is needed because a string built from the bare literal would end at the first NUL.
  EXPECT_TRUE(sdo::IsPlainText(std::string("AB\0\0", 4)));
  EXPECT_FALSE(sdo::IsPlainText(std::string("A\0B", 3)));
  EXPECT_FALSE(sdo::IsPlainText("A\x01"));
  // These two bytes are one letter in UTF-8; bytes above the ASCII range don't count as plain
  // text.
  EXPECT_FALSE(sdo::IsPlainText("\xC3\xA4"));
}

// One answer given to a fresh transfer, with the step it must return and the bytes it must leave
// in the output buffer. The segmented flag matters for writes: the same acknowledge ends an
// expedited write but only opens a segmented one.
struct SAnswerCase {
  const char* name;
  CSdoTransfer::ePhase phase;
  bool segmented;
  CanFrame answer;
  int step;
  std::vector<uint8_t> data;
};

TEST(SdoTransfer, EachAnswerAgainstTheTransferInProgress) {
  using P = CSdoTransfer::ePhase;
  // The transfers all run against node 5 and object 0x1000 subindex 0, so a matching answer has
  // COB-ID 0x585 and bytes 00 10 00 after the command. An initiate answer for another object is
  // ignored, while one for this object with the wrong command is unexpected.
  const SAnswerCase cases[] = {
      {"expedited 1 byte", P::Upload, false, MakeFrame(0x585, {0x4F, 0x00, 0x10, 0x00, 0xAA}), eSdoStepDone, {0xAA}},
      {"expedited 2 bytes", P::Upload, false, MakeFrame(0x585, {0x4B, 0x00, 0x10, 0x00, 0x34, 0x12}), eSdoStepDone,
       {0x34, 0x12}},
      {"expedited 3 bytes", P::Upload, false, MakeFrame(0x585, {0x47, 0x00, 0x10, 0x00, 1, 2, 3}), eSdoStepDone, {1, 2, 3}},
      {"expedited 4 bytes", P::Upload, false, MakeFrame(0x585, {0x43, 0x00, 0x10, 0x00, 1, 2, 3, 4}), eSdoStepDone,
       {1, 2, 3, 4}},
      {"expedited, size not indicated", P::Upload, false, MakeFrame(0x585, {0x42, 0x00, 0x10, 0x00, 1, 2, 3, 4}),
       eSdoStepDone, {1, 2, 3, 4}},
      {"another node", P::Upload, false, MakeFrame(0x586, {0x43, 0x00, 0x10, 0x00, 1, 2, 3, 4}), eSdoStepNotAnswer, {}},
      {"another subindex", P::Upload, false, MakeFrame(0x585, {0x43, 0x00, 0x10, 0x01, 1, 2, 3, 4}), eSdoStepNotAnswer,
       {}},
      // An abort from the node's answer COB-ID ends the transfer in progress, whatever
      // object it names (servers send 0 when they have none).
      {"abort of another object", P::Upload, false, MakeFrame(0x585, {0x80, 0x01, 0x10, 0x00, 0, 0, 2, 6}),
       eSdoStepAborted, {}},
      {"abort without object", P::Upload, false, MakeFrame(0x585, {0x80, 0x00, 0x00, 0x00, 0, 0, 4, 5}),
       eSdoStepAborted, {}},
      {"abort without object during a write", P::DownloadInit, false,
       MakeFrame(0x585, {0x80, 0x00, 0x00, 0x00, 0, 0, 4, 5}), eSdoStepAborted, {}},
      {"abort of another node", P::Upload, false, MakeFrame(0x586, {0x80, 0x00, 0x10, 0x00, 0, 0, 2, 6}),
       eSdoStepNotAnswer, {}},
      {"abort", P::Upload, false, MakeFrame(0x585, {0x80, 0x00, 0x10, 0x00, 0, 0, 2, 6}), eSdoStepAborted, {}},
      {"block answer", P::Upload, false, MakeFrame(0x585, {0xC0, 0x00, 0x10, 0x00}), eSdoStepUnexpected, {}},
      {"download acknowledge does not complete an upload", P::Upload, false, MakeFrame(0x585, {0x60, 0x00, 0x10, 0x00}),
       eSdoStepUnexpected, {}},
      {"stray upload segment during upload initiate", P::Upload, false, MakeFrame(0x585, {0x01, 1, 2, 3}),
       eSdoStepNotAnswer, {}},
      {"segmented begins", P::Upload, false, MakeFrame(0x585, {0x41, 0x00, 0x10, 0x00, 9, 0, 0, 0}),
       eSdoStepSegmentRequested, {}},
      {"expedited write acknowledged", P::DownloadInit, false, MakeFrame(0x585, {0x60, 0x00, 0x10, 0x00}), eSdoStepDone,
       {}},
      {"stray segment does not complete an expedited write", P::DownloadInit, false, MakeFrame(0x585, {0x20}),
       eSdoStepNotAnswer, {}},
      {"stray upload segment during a write", P::DownloadInit, false, MakeFrame(0x585, {0x01, 1}), eSdoStepNotAnswer,
       {}},
      {"upload answer to a write", P::DownloadInit, false, MakeFrame(0x585, {0x43, 0x00, 0x10, 0x00}),
       eSdoStepUnexpected, {}},
      {"segmented write initiate acknowledged", P::DownloadInit, true, MakeFrame(0x585, {0x60, 0x00, 0x10, 0x00}),
       eSdoStepAcknowledged, {}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> data;
    // Handle advances the transfer's state, so each row needs its own transfer and its own empty
    // buffer; otherwise one row's outcome would leak into the next.
    CSdoTransfer transfer(c.phase, 5, 0x1000, 0, &data, c.segmented);
    EXPECT_EQ(transfer.Handle(c.answer), c.step) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
}

TEST(SdoTransfer, AbortCarriesCodeAndText) {
  // The output buffer is optional: with a null pointer the transfer still tracks its state and
  // provides code and text.
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1000, 0, nullptr);
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x80, 0x00, 0x10, 0x00, 0x00, 0x00, 0x02, 0x06})), eSdoStepAborted);
  EXPECT_EQ(transfer.AbortCode(), 0x06020000u);
  EXPECT_EQ(transfer.ValueText(),
            "Request aborted: Object does not exist in the object dictionary (Abort Code = 0x06020000)");
}

TEST(SdoTransfer, AStopBetweenSegmentsIsTheClientsAbortOfItsObject) {
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, nullptr);
  // Command 0x40 opens a segmented upload without a size, which leaves the transfer waiting for
  // its first segment when the stop arrives.
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x40, 0x08, 0x10, 0x00})), eSdoStepSegmentRequested);
  EXPECT_EQ(transfer.Stop(), eSdoStepClientAbort);
  EXPECT_EQ(transfer.AbortCode(), kSdoAbortGeneral);
  // Once stopped, the transfer's reply is the abort to send to the node, with code 0x08000000 low
  // byte first, in place of the next segment request.
  EXPECT_EQ(Bytes(transfer.Reply()), (std::vector<uint8_t>{0x80, 0x08, 0x10, 0x00, 0x00, 0x00, 0x00, 0x08}));
  EXPECT_EQ(transfer.Reply().cobId, 0x605u);
}

TEST(SdoTransfer, ExpeditedValueTexts) {
  // The number of bytes decides the sign in these cases: four bytes FF read as -1, a single FF as
  // 255. The hex text puts the high byte first, so 34 12 on the wire is 0x1234, shown as "1234"
  // and 4660.
  struct {
    CanFrame answer;
    const char* value;
    const char* hex;
  } cases[] = {{MakeFrame(0x585, {0x4B, 0x00, 0x10, 0x00, 0x34, 0x12}), "4660", "1234"},
               {MakeFrame(0x585, {0x43, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), "-1", "FFFFFFFF"},
               {MakeFrame(0x585, {0x4F, 0x00, 0x10, 0x00, 0xFF}), "255", "FF"}};
  for (const auto& c : cases) {
    CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1000, 0, nullptr);
    ASSERT_EQ(transfer.Handle(c.answer), eSdoStepDone);
    EXPECT_EQ(transfer.ValueText(), c.value);
    EXPECT_EQ(transfer.HexText(), c.hex);
  }
}

TEST(SdoTransfer, SegmentedUploadChecksToggleAndIndicatedSize) {
  std::vector<uint8_t> data;
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, &data);
  // Nine indicated bytes need two segments, 7 and 2, which is just enough to see the toggle
  // alternate.
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 9, 0, 0, 0})), eSdoStepSegmentRequested);
  EXPECT_EQ(transfer.Reply().data[0], 0x60);
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x00, 1, 2, 3, 4, 5, 6, 7})), eSdoStepSegmentRequested);
  // The request for the next segment flips the toggle, 0x60 to 0x70; the answer must carry the
  // same bit, hence 0x11 for the last segment below.
  EXPECT_EQ(transfer.Reply().data[0], 0x70);
  // The same segment again (toggle 0) is a repeat: not appended.
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x00, 1, 2, 3, 4, 5, 6, 7})), eSdoStepRepeated);
  EXPECT_EQ(data.size(), 7u);
  // The last segment declares 7 bytes although only 2 remain of the indicated 9.
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x11, 8, 9, 10, 11, 12, 13, 14})), eSdoStepDone);
  // The indicated size wins over the segment's own count: 7 + 2 bytes are kept and the values 10
  // to 14 are dropped.
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A segment with the previous toggle bit is a repeat only when it is the previous
// segment again; new data with a stale toggle is a protocol error that the client aborts at once.
TEST(SdoTransfer, UploadSegmentWithStaleToggleAndNewDataIsAborted) {
  std::vector<uint8_t> data;
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, &data);
  // 0x28 indicates 40 bytes, far more than the segments below carry, so the size limit can't be
  // what ends the transfer.
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 0x28, 0, 0, 0})), eSdoStepSegmentRequested);
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g'})), eSdoStepSegmentRequested);
  EXPECT_EQ(transfer.Reply().data[0], 0x70);
  // A repeat leaves the transfer running and its reply pending, so the next frame is still judged
  // against toggle 1.
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g'})), eSdoStepRepeated);
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x00, 'h', 'i', 'j', 'k', 'l', 'm', 'n'})), eSdoStepClientAbort);
  EXPECT_EQ(transfer.AbortCode(), 0x05030000u);
  EXPECT_EQ(Bytes(transfer.Reply()), (std::vector<uint8_t>{0x80, 0x08, 0x10, 0x00, 0x00, 0x00, 0x03, 0x05}));
  EXPECT_EQ(transfer.Reply().cobId, 0x605u);
  EXPECT_EQ(transfer.ValueText(), "Request aborted: Toggle bit not alternated (Abort Code = 0x05030000)");
  // The abort keeps what was received before it; neither the repeat nor the refused segment is
  // added.
  EXPECT_EQ(data, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
}

// Before the first segment there is nothing a wrong toggle could repeat, so the transfer aborts
// without the repeat check's leniency.
TEST(SdoTransfer, FirstUploadSegmentWithWrongToggleIsAborted) {
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, nullptr);
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 0x28, 0, 0, 0})), eSdoStepSegmentRequested);
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x10, 'a', 'b', 'c', 'd', 'e', 'f', 'g'})), eSdoStepClientAbort);
}

TEST(SdoTransfer, DownloadAcknowledgeWithWrongToggleIsAbortedUnlessARepeat) {
  CSdoTransfer first(CSdoTransfer::ePhase::DownloadInit, 5, 0x2000, 1, nullptr, true);
  ASSERT_EQ(first.Handle(MakeFrame(0x585, {0x60, 0x00, 0x20, 0x01})), eSdoStepAcknowledged);
  // SegmentSent must follow the acknowledge before it and precede the segment's own, since it
  // tells the transfer which toggle to expect. After segment 0 that is 0x20, so 0x30 is wrong.
  first.SegmentSent(0, false);
  EXPECT_EQ(first.Handle(MakeFrame(0x585, {0x30})), eSdoStepClientAbort) << "no acknowledge came before";
  EXPECT_EQ(first.AbortCode(), 0x05030000u);
  EXPECT_EQ(Bytes(first.Reply()), (std::vector<uint8_t>{0x80, 0x00, 0x20, 0x01, 0x00, 0x00, 0x03, 0x05}));

  // An aborted transfer can't go on, so the repeat case starts again with a new one.
  CSdoTransfer second(CSdoTransfer::ePhase::DownloadInit, 5, 0x2000, 1, nullptr, true);
  ASSERT_EQ(second.Handle(MakeFrame(0x585, {0x60, 0x00, 0x20, 0x01})), eSdoStepAcknowledged);
  second.SegmentSent(0, false);
  ASSERT_EQ(second.Handle(MakeFrame(0x585, {0x20})), eSdoStepAcknowledged);
  second.SegmentSent(1, true);
  EXPECT_EQ(second.Handle(MakeFrame(0x585, {0x20})), eSdoStepRepeated) << "segment 0's acknowledge again";
  // The command byte is the same as in the earlier acknowledge, but the frame carries one more
  // byte; a repeat has to match as a whole frame, not just in its toggle.
  EXPECT_EQ(second.Handle(MakeFrame(0x585, {0x20, 1})), eSdoStepClientAbort) << "not the same frame";
}

TEST(SdoTransfer, TimeoutAbortNamesTheObject) {
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 2, nullptr);
  // No answer has been handled yet: the abort is built from the node and object given to the
  // constructor, with code 0x05040000 for the timeout.
  const CanFrame abort = transfer.TimeoutAbort();
  EXPECT_EQ(abort.cobId, 0x605u);
  EXPECT_EQ(Bytes(abort), (std::vector<uint8_t>{0x80, 0x08, 0x10, 0x02, 0x00, 0x00, 0x04, 0x05}));
}

// An upload that never sends its last segment ends: after as many segments as its size (indicated,
// or the client's bound) holds, and an indicated size beyond the bound is refused at once.
TEST(SdoTransfer, AnUploadTakesNoMoreSegmentsThanItsSizeHolds) {
  struct SCase {
    const char* name;
    CanFrame initiate;
    uint32_t segmentsTaken;  // segments before the last that are answered with a request
    uint32_t abortCode;
    size_t bytesKept;
  };
  // The taken count is the size divided by 7, rounded up: 20 bytes take 3 segments, the third cut
  // to 6 bytes, and the fourth is aborted. For the bound of 65536 bytes that is 9363 segments, the
  // last one adding only 2 bytes. One byte more, 0x00010001, is refused at the initiate answer, so
  // nothing is taken or kept.
  const SCase cases[] = {
      {"20 bytes indicated", MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 20, 0, 0, 0}), 3, kSdoAbortTooLong, 20},
      {"14 bytes indicated", MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 14, 0, 0, 0}), 2, kSdoAbortTooLong, 14},
      {"no size", MakeFrame(0x585, {0x40, 0x08, 0x10, 0x00}), (kSdoMaxUploadBytes + 6) / 7, kSdoAbortTooLong,
       kSdoMaxUploadBytes},
      {"the bound indicated", MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00}),
       (kSdoMaxUploadBytes + 6) / 7, kSdoAbortTooLong, kSdoMaxUploadBytes},
      {"beyond the bound", MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 0x01, 0x00, 0x01, 0x00}), 0,
       kSdoAbortOutOfMemory, 0},
  };
  for (const SCase& c : cases) {
    std::vector<uint8_t> data;
    CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, &data);
    int step = transfer.Handle(c.initiate);
    uint8_t toggle = 0;
    uint32_t taken = 0;
    // A refused initiate skips the loop. The bound on taken ends it even if the client never
    // aborts, so a regression fails the checks below instead of hanging the test.
    while (step == eSdoStepSegmentRequested && taken < kSdoMaxUploadBytes) {
      // The command holds nothing but the toggle, so each segment claims seven bytes and never
      // says it is the last.
      step = transfer.Handle(MakeFrame(0x585, {toggle, 1, 2, 3, 4, 5, 6, 7}));
      if (step == eSdoStepSegmentRequested) ++taken;
      toggle ^= 0x10;
    }
    EXPECT_EQ(step, eSdoStepClientAbort) << c.name;
    EXPECT_EQ(taken, c.segmentsTaken) << c.name;
    EXPECT_EQ(transfer.AbortCode(), c.abortCode) << c.name;
    EXPECT_EQ(transfer.Reply().data[0], 0x80) << c.name;
    EXPECT_EQ(data.size(), c.bytesKept) << c.name;
  }

  // Within the size the last segment ends the upload as before.
  std::vector<uint8_t> data;
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, &data);
  transfer.Handle(MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 14, 0, 0, 0}));
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x00, 1, 2, 3, 4, 5, 6, 7})), eSdoStepSegmentRequested);
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x10, 1, 2, 3, 4, 5, 6, 7})), eSdoStepSegmentRequested);
  // 0x0F is toggle 0, 7 unused bytes and the last flag. The size is already reached after two full
  // segments, but a closing segment without data still completes the upload.
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x0F})), eSdoStepDone) << "an empty last segment";
  EXPECT_EQ(data.size(), 14u);
}

TEST(SdoFrames, UploadDeadlineFollowsTheSizeAndTheBusRate) {
  // An upload that the bus carries at its rate, the node answering every segment within a
  // millisecond, always fits; a node that dawdles over 64 KiB without a size is cut off in well
  // under a minute on a usual bus, not after minutes at the slowest rate's pace.
  struct SCase {
    int32_t bitRate;
    int64_t noSizeAtMostMs;
  } cases[] = {{1000000, 30000}, {500000, 35000}, {250000, 45000}, {125000, 65000}, {10000, 600000}};
  for (const SCase& c : cases) {
    // The sizes stand for a single segment, a middling object of 293 segments and the largest
    // upload the client accepts.
    for (const uint32_t bytes : {7u, 2048u, kSdoMaxUploadBytes}) {
      const int64_t segments = (bytes + 6) / 7;
      // Wire time for one segment in milliseconds plus the one millisecond the node may take to
      // answer, times the number of segments.
      const int64_t carriedMs = segments * (kSdoSegmentWireBits * 1000 / c.bitRate + 1);
      // The 2000 ms are four times the 500 ms timeout, the fixed share that remains when there are
      // no bytes to carry; the check with a timeout of 2000 below gives 8000 in the same way.
      EXPECT_GE(sdo::UploadDeadlineMs(500, bytes, c.bitRate), 2000 + carriedMs) << c.bitRate << " " << bytes;
    }
    EXPECT_LE(sdo::UploadDeadlineMs(500, kSdoMaxUploadBytes, c.bitRate), c.noSizeAtMostMs) << c.bitRate;
  }
  // A small indicated size must shorten the deadline, so that a stalled short upload doesn't wait
  // as long as a large one.
  EXPECT_LT(sdo::UploadDeadlineMs(500, 70, 500000), sdo::UploadDeadlineMs(500, 700, 500000));
  EXPECT_EQ(sdo::UploadDeadlineMs(2000, 0, 500000), 8000) << "nothing but the timeouts";
  EXPECT_EQ(sdo::UploadDeadlineMs(500, 700, 0), sdo::UploadDeadlineMs(500, 700, kSdoSlowestBitRate))
      << "a bus of unknown rate counts as the slowest";
  // A negative timeout counts as zero and never yields a deadline in the past.
  EXPECT_EQ(sdo::UploadDeadlineMs(-1, 0, 500000), 0);
}

TEST(SdoFrames, ProbeDeadlineCoversTheRequestsAndAnswersOnTheBus) {
  // The requests of a whole range may all still wait in the adapter's queue when the last one
  // is handed over; a node far up the range answers only after the bus carried every request
  // and the answers before it, and still has its whole timeout.
  struct SCase {
    int32_t bitRate;
    int64_t atMostMs;  // over the timeout, for 127 nodes
  } cases[] = {{10000, 3600}, {20000, 1800}, {125000, 300}, {1000000, 40}};
  for (const SCase& c : cases) {
    // One request and one answer for each of 127 nodes, at 135 bits a frame: 34290 bits take 3429
    // ms at 10000 bit/s and 34 ms at 1000000. The upper limits in the table lie slightly above
    // these, so the deadline can't be padded much either.
    const int64_t busMs = 127 * 2 * 135 * 1000 / c.bitRate;
    EXPECT_GE(sdo::ProbeDeadlineMs(100, 127, c.bitRate), 100 + busMs) << c.bitRate;
    EXPECT_LE(sdo::ProbeDeadlineMs(100, 127, c.bitRate), 100 + c.atMostMs) << c.bitRate;
  }
  EXPECT_EQ(sdo::ProbeDeadlineMs(100, 127, 0), sdo::ProbeDeadlineMs(100, 127, kSdoSlowestBitRate))
      << "a bus of unknown rate counts as the slowest";
  EXPECT_EQ(sdo::ProbeDeadlineMs(250, 0, 500000), 250) << "nothing asked: the timeout alone";
}

TEST(SdoTransfer, SegmentedUploadLastSegmentWithUnusedBytes) {
  std::vector<uint8_t> data;
  CSdoTransfer transfer(CSdoTransfer::ePhase::Upload, 5, 0x1008, 0, &data);
  transfer.Handle(MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 9, 0, 0, 0}));
  transfer.Handle(MakeFrame(0x585, {0x00, 1, 2, 3, 4, 5, 6, 7}));
  // 0x1B is toggle 1, 5 unused bytes and the last flag, so two bytes count. Here the segment's own
  // count agrees with the indicated size, 7 + 2 = 9.
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x1B, 8, 9})), eSdoStepDone);
  EXPECT_EQ(data.size(), 9u);
}

TEST(SdoTransfer, SegmentedDownloadChecksToggle) {
  CSdoTransfer transfer(CSdoTransfer::ePhase::DownloadInit, 5, 0x2000, 0, nullptr, true);
  ASSERT_EQ(transfer.Handle(MakeFrame(0x585, {0x60, 0x00, 0x20, 0x00})), eSdoStepAcknowledged);
  transfer.SegmentSent(0, false);
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x20})), eSdoStepAcknowledged);
  // Marking segment 1 as the last is what turns its acknowledge into the end of the transfer;
  // segment 0's acknowledge only asks for more.
  transfer.SegmentSent(1, true);
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x20})), eSdoStepRepeated);  // repeat of segment 0's acknowledge
  // The repeat before this neither advanced nor ended the transfer, so the proper acknowledge with
  // toggle 1 is still accepted.
  EXPECT_EQ(transfer.Handle(MakeFrame(0x585, {0x30})), eSdoStepDone);
  // A write has no value to show, so its text just reports success.
  EXPECT_EQ(transfer.ValueText(), "OK");
}

}  // namespace
