// The history ring and the CiA 301 texts.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "CanFrameText.h"
#include "HistoryBuffer.h"
#include "Protocol.h"
#include "ScriptedNode.h"

using namespace protocol;
using protocol::test::MakeFrame;

namespace {

// Builds a record with a time that cannot pass for a clock stamp, so a match in the first test
// proves that the buffer set its own.
SHistoryRecord Record(int kind, int status, const std::string& text) {
  SHistoryRecord r;
  r.kind = kind;
  r.status = status;
  r.text = text;
  r.time = "writer's own time";
  return r;
}

TEST(HistoryBuffer, ReadsInWriteOrderWithOwnTimeStamps) {
  CHistoryBuffer history;
  SHistoryRecord out;
  EXPECT_FALSE(history.Read(out));
  for (int i = 0; i < 3; ++i) history.Write(Record(HistorySent, HistoryOk, std::to_string(i)));
  // Hours 00 to 23, minutes and seconds 00 to 59, then three digits of milliseconds: 23:59:59.999
  // matches, 24:00:00.000 does not.
  const std::regex stamp("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\\.[0-9]{3}$");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(history.Read(out));
    EXPECT_EQ(out.text, std::to_string(i));
    EXPECT_TRUE(std::regex_match(out.time, stamp)) << out.time;
  }
  // A read from the empty ring must return false and leave the caller's record as it was.
  out.text = "untouched";
  EXPECT_FALSE(history.Read(out));
  EXPECT_EQ(out.text, "untouched");
}

TEST(HistoryBuffer, OverrunDropsOnlyTheOldest) {
  CHistoryBuffer history;
  // One record more than the ring holds: writing "0" up to kCapacity pushes out "0" alone, so
  // reading starts at "1" and still yields kCapacity records.
  const int total = CHistoryBuffer::kCapacity + 1;
  for (int i = 0; i < total; ++i) history.Write(Record(HistorySent, HistoryOk, std::to_string(i)));
  SHistoryRecord out;
  int count = 0;
  std::string first, last;
  while (history.Read(out)) {
    if (count == 0) first = out.text;
    last = out.text;
    ++count;
  }
  EXPECT_EQ(count, CHistoryBuffer::kCapacity);
  EXPECT_EQ(first, "1");
  EXPECT_EQ(last, std::to_string(total - 1));
}

// While hidden, the time-out and the received frame are kept; the plain sent and info records are
// dropped for good, since enabling again does not bring them back.
TEST(HistoryBuffer, HiddenKeepsErrorsAndReceivedFrames) {
  CHistoryBuffer history;
  history.Enable(false);
  history.Write(Record(HistoryAnswer, HistoryTimeout, "timeout"));
  history.Write(Record(HistoryReceived, HistoryOk, "received"));
  history.Write(Record(HistorySent, HistoryOk, "sent"));
  history.Write(Record(HistoryInfo, HistoryOk, "info"));
  history.Enable(true);
  history.Write(Record(HistorySent, HistoryOk, "shown again"));
  std::vector<std::string> texts;
  SHistoryRecord out;
  while (history.Read(out)) texts.push_back(out.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"timeout", "received", "shown again"}));
}

TEST(HistoryBuffer, WritersAndReaderOnSeveralThreads) {
  CHistoryBuffer history;
  std::atomic<bool> done{false};
  int readCount = 0;
  std::thread reader([&] {
    SHistoryRecord out;
    while (!done.load()) {
      while (history.Read(out)) ++readCount;
    }
    while (history.Read(out)) ++readCount;
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w) {
    writers.emplace_back([&] {
      for (int i = 0; i < 500; ++i) history.Write(Record(HistorySent, HistoryOk, "some text of a frame"));
    });
  }
  for (auto& t : writers) t.join();
  // Set only after the writers have ended, so the reader's final drain finds every remaining
  // record. The total of 3 * 500 = 1500 also needs the ring not to overrun, as that would drop
  // records.
  done.store(true);
  reader.join();
  EXPECT_EQ(readCount, 1500);
}

TEST(CiaTexts, AbortCodes) {
  EXPECT_EQ(CProtocol::GetAbortText(0x06090011), "Sub-index does not exist (Abort Code = 0x06090011)");
  // The four-byte form takes the lowest byte first: 0x11, 0x00, 0x09, 0x06 make 0x06090011. A code
  // without a text gives the number alone.
  EXPECT_EQ(CProtocol::GetAbortText(0x11, 0x00, 0x09, 0x06), "Sub-index does not exist (Abort Code = 0x06090011)");
  EXPECT_EQ(CProtocol::GetAbortText(0), "Abort Code = 0x00000000");
  EXPECT_EQ(CProtocol::GetAbortText(0xFFFFFFFF), "Abort Code = 0xFFFFFFFF");
}

TEST(CiaTexts, EmcyCodes) {
  // A code with no text of its own falls back to its group, as 0x5411 does to 0x54xx; 0x84F0 even
  // keeps the detail of 0x8400, while 0x7301 loses that of 0x7300. Only the low 16 bits count, so
  // 0x13245 reads as 0x3245, and 0x5100 gets the number alone.
  const std::pair<uint32_t, const char*> cases[] = {
      {0x0000, "Error Reset or No Error (Error Code = 0x0000)"},
      {0x5410, "Device Hardware - Output Stages (Error Code = 0x5410)"},
      {0x5411, "Device Hardware (Error Code = 0x5411)"},
      {0x8400, "Velocity Speed Controller - Deviation Error (Error Code = 0x8400)"},
      {0x84F0, "Velocity Speed Controller - Deviation Error (Error Code = 0x84F0)"},
      {0x84FF, "Velocity Speed Controller - Max. Speed Error (Error Code = 0x84FF)"},
      {0x7300, "Sensor Fault - Hall Sensor (Error Code = 0x7300)"},
      {0x7301, "Sensor Fault (Error Code = 0x7301)"},
      {0x13245, "Voltage inside the device (Error Code = 0x3245)"},
      {0x5100, "Error Code = 0x5100"},
      {0x2310, "Current, device output side - Continuous current limit (Error Code = 0x2310)"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(CProtocol::GetEmcyText(code), text) << std::hex << code;
}

TEST(FrameTexts, TransmitAndReceiveLines) {
  EXPECT_EQ(ReceivedFrameText(MakeFrame(0x585, {0x43, 0x00, 0x10, 0x00})), "Id: 0x585   Receive-Data: 43 00 10 00");
  EXPECT_EQ(ReceivedFrameText(MakeFrame(0x585, {})), "Id: 0x585   Receive-Data:");
  EXPECT_EQ(TransmitFrameText(MakeFrame(0x000, {})), "Id: 0x000   Transmit-Data:");
  CanFrame remote = MakeFrame(0x705, {});
  // Length 255 marks a remote request, which carries no bytes; the line then says Request in their
  // place.
  remote.length = 255;
  EXPECT_EQ(TransmitFrameText(remote), "Id: 0x705   Transmit-Data: Request");
  EXPECT_EQ(TransmitFrameText(MakeFrame(0x601, {0x40, 0x00, 0x10, 0, 0, 0, 0, 0x0A})),
            "Id: 0x601   Transmit-Data: 40 00 10 00 00 00 00 0A");
}

}  // namespace
