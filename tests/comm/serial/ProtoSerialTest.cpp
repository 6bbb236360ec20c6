// The COM protocol object and its serial transport against a scripted drive, byte by byte.
#include <dlfcn.h>

#include <algorithm>

#include "SerialFixture.h"

namespace protocol::test {
namespace {

std::string ReceiveLine(const Bytes& bytes) {
  static const char* const digits = "0123456789ABCDEF";
  std::string line = "Receive:";
  for (uint8_t b : bytes) {
    line += ' ';
    line += digits[b >> 4];
    line += digits[b & 0x0F];
  }
  return line;
}

TEST_F(SerialFixture, OpenAndCloseLinesAndBitRates) {
  std::vector<int32_t> rates;
  prot->GetSupportedBaudrates(rates);
  EXPECT_EQ(rates, (std::vector<int32_t>{9600, 19200, 57600, 115200}));

  EXPECT_TRUE(prot->SetBaudrate(115200));
  EXPECT_EQ(prot->GetBaudrate(), 115200);
  ASSERT_EQ(prot->OpenCom(), 0);
  // Refused while open: the rate the port runs at is still reported.
  EXPECT_FALSE(prot->SetBaudrate(19200));
  EXPECT_EQ(prot->GetBaudrate(), 115200);
  prot->CloseCom();
  // Refused by the adapter: likewise.
  adapter->baudrateResult = -1;
  EXPECT_FALSE(prot->SetBaudrate(19200));
  EXPECT_EQ(prot->GetBaudrate(), 115200);

  const auto history = DrainHistory(*prot);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].text, "COM3 opened (115200 Bit/s)");
  EXPECT_EQ(history[0].kind, HistoryInfo);
  EXPECT_EQ(history[1].text, "COM closed");
}

TEST_F(SerialFixture, OpenFailuresWriteNoLine) {
  adapter->openResult = -2;
  EXPECT_EQ(prot->OpenCom(), -5);
  adapter->openResult = -1;
  EXPECT_EQ(prot->OpenCom(), -1);
  EXPECT_FALSE(prot->IsOpen());
  EXPECT_TRUE(DrainHistory(*prot).empty());
  // Without a rate the line has no rate part.
  adapter->openResult = 0;
  ASSERT_EQ(prot->OpenCom(), 0);
  EXPECT_EQ(DrainHistory(*prot).at(0).text, "COM3 opened");
}

TEST_F(SerialFixture, ValueReadIsLoggedBeforeAndAfter) {
  Open();
  uint32_t value = 0;
  uint32_t abortCode = 1;
  ASSERT_EQ(prot->GetObj(1, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x00020192u);
  EXPECT_EQ(adapter->Sent(), (std::vector<Bytes>{{0x53, 0x07, 0x01, 0x01, 0x00, 0x10, 0x00, 0x42, 0x45}}));

  const auto history = DrainHistory(*prot);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].kind, HistorySent);
  EXPECT_EQ(history[0].text, "1 GOBJ 1000.00");
  EXPECT_EQ(history[0].frames, "Transmit: 53 07 01 01 00 10 00 42 45");
  EXPECT_EQ(history[0].index, 0x1000);
  EXPECT_EQ(history[1].kind, HistoryAnswer);
  EXPECT_EQ(history[1].text, "1 GOBJ 1000.00 = 131474 (0x00020192)");
  EXPECT_EQ(history[1].status, HistoryOk);
  EXPECT_EQ(history[1].frames.rfind("Receive: 53 0B 01 01 00 10 00 92 01 02 00", 0), 0u);
  EXPECT_EQ(Com().LastNode(), 1);
}

TEST_F(SerialFixture, ValueWriteConfirmedReachesTheSendCommandListeners) {
  prot->AddSendCmdHandler([](void* c, const char* t) { static_cast<CRecorder*>(c)->Add(t); }, &sendCmd);
  Open();
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->SetObj(1, 0x6040, 0, 0x000F, 2, &abortCode), 0);
  EXPECT_EQ(adapter->Sent(), (std::vector<Bytes>{{0x53, 0x09, 0x01, 0x02, 0x40, 0x60, 0x00, 0x0F, 0x00, 0x25, 0x45}}));
  adapter->WaitIdle();
  EXPECT_EQ((adapter->Drive().written[{0x6040, 0}]), (Bytes{0x0F, 0x00}));
  ASSERT_TRUE(sendCmd.Wait(1));
  EXPECT_EQ(sendCmd.Calls()[0], "1 SOBJ 6040.00 000F (15)");
  EXPECT_EQ(DrainHistory(*prot).back().text, "1 SOBJ 6040.00 000F (15) = OK");
}

TEST_F(SerialFixture, RefusedValueSizesSendNothing) {
  Open();
  const std::vector<uint8_t> none;
  const std::vector<uint8_t> five(5, 1);
  uint32_t abortCode = 0;
  EXPECT_EQ(Com().WriteObject(1, 0x6040, 0, &none, &abortCode), eTransferNotSent);
  EXPECT_EQ(Com().WriteObject(1, 0x6040, 0, &five, &abortCode), eTransferNotSent);
  EXPECT_TRUE(adapter->Sent().empty());
  EXPECT_TRUE(DrainHistory(*prot).empty());
  EXPECT_EQ(Com().LastNode(), -1);
}

TEST_F(SerialFixture, LongTextArrivesInSegments) {
  std::string text;
  for (int i = 0; i < 130; ++i) text += static_cast<char>('a' + i % 26);
  adapter->Drive().objects[{0x1008, 0}] = Bytes(text.begin(), text.end());
  Open();
  std::string read;
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->GetStrObj(1, 0x1008, 0, read, &abortCode), 0);
  EXPECT_EQ(read, text);
  const auto sent = adapter->Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], (Bytes{0x53, 0x07, 0x01, 0x08, 0x08, 0x10, 0x00, 0x43, 0x45}));
  EXPECT_EQ(sent[1], Telegram(1, 9, {}));
  EXPECT_EQ(sent[2], Telegram(1, 9, {1}));
  EXPECT_EQ(sent[3], Telegram(1, 10, {2}));
  const auto history = DrainHistory(*prot);
  EXPECT_EQ(history.back().text, "1 GLOBJ 1008.00 = " + text.substr(0, 50) + "...");
}

TEST_F(SerialFixture, BlockWriteSendsFirstTelegramAndClosingSegment) {
  Open();
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->SetStrObj(1, 0x2001, 1, "Hello", &abortCode), 0);
  const auto sent = adapter->Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Telegram(1, 0x0B, {0x01, 0x20, 0x01, 0x05, 0x00, 'H', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(sent[1], Telegram(1, 0x0D, {0x01}));
  adapter->WaitIdle();
  EXPECT_EQ((adapter->Drive().written[{0x2001, 1}]), (Bytes{'H', 'e', 'l', 'l', 'o'}));
  const auto history = DrainHistory(*prot);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].frames.substr(history[0].frames.size() - 4), " ...");
  EXPECT_EQ(history[1].text, history[0].text + " = OK Seq1");
}

TEST(SerialTelegramExamples, HelloAtNodeThree) {
  // The example telegrams of the block write at node 3.
  EXPECT_EQ(Telegram(3, 0x0B, {0x01, 0x20, 0x01, 0x05, 0x00, 'H', 'e', 'l', 'l', 'o'}),
            (Bytes{0x53, 0x0E, 0x03, 0x0B, 0x01, 0x20, 0x01, 0x05, 0x00, 0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x61, 0x45}));
  EXPECT_EQ(Telegram(3, 0x0D, {0x01}), (Bytes{0x53, 0x05, 0x03, 0x0D, 0x01, 0xA0, 0x45}));
}

TEST_F(SerialFixture, BlockSizesAndTheirSegments) {
  struct SCase {
    size_t size;
    size_t segments;  // after the first telegram; the last one closes the block
    size_t lastSegmentBytes;
  };
  const SCase cases[] = {
      {53, 1, 0}, {54, 1, 1}, {110, 1, 57}, {111, 2, 1}, {300, 5, 19},
      // Sequence numbers run 1 to 255 and then start again at 1.
      {53 + 255 * 57 + 10, 256, 10},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    adapter->WaitIdle();
    adapter->ClearSent();
    adapter->Drive().segmentCommands.clear();
    Bytes block(c.size);
    for (size_t i = 0; i < c.size; ++i) block[i] = static_cast<uint8_t>(i * 7);
    uint32_t abortCode = 0;
    ASSERT_EQ(prot->SetBufObj(1, 0x2002, 0, block, &abortCode), 0);
    adapter->WaitIdle();
    std::vector<uint8_t> commands(c.segments - 1, 0x0C);
    commands.push_back(0x0D);
    EXPECT_EQ(adapter->Drive().segmentCommands, commands);
    const auto sent = adapter->Sent();
    ASSERT_EQ(sent.size(), c.segments + 1);
    EXPECT_EQ(sent.front().size(), 11 + std::min<size_t>(c.size, 53));
    EXPECT_EQ(sent.back().size(), 7 + c.lastSegmentBytes);
    for (size_t i = 1; i < sent.size(); ++i) {
      ASSERT_EQ(sent[i][4], (i - 1) % 255 + 1) << "sequence of segment " << i;
    }
    EXPECT_EQ((adapter->Drive().written[{0x2002, 0}]), block);
  }
}

TEST_F(SerialFixture, RefusedSegmentIsRepeatedThreeTimesThenTheWriteFails) {
  Open();
  uint32_t abortCode = 0;
  adapter->Drive().refuseSegments = 3;
  ASSERT_EQ(prot->SetStrObj(1, 0x2001, 1, "Hello", &abortCode), 0);
  EXPECT_EQ(adapter->Sent().size(), 5u);  // first telegram, the segment and three repeats

  adapter->WaitIdle();
  adapter->ClearSent();
  adapter->Drive().refuseSegments = 4;
  EXPECT_EQ(prot->SetStrObj(1, 0x2001, 1, "Hello", &abortCode), -1);
  EXPECT_EQ(adapter->Sent().size(), 5u);
}

TEST_F(SerialFixture, ClosingAcknowledgementMustNameTheLastSegment) {
  Open();
  // Closing answers that do not take the segment: sequence 0 (refused) and another sequence.
  for (const uint8_t answered : {uint8_t{0}, uint8_t{7}}) {
    SCOPED_TRACE(int{answered});
    adapter->WaitIdle();
    adapter->Drive().override = [answered](const SSerialTelegram& t) -> std::optional<std::vector<Bytes>> {
      if (t.command != 0x0D) return std::nullopt;
      return std::vector<Bytes>{Telegram(1, 0x0D, {answered})};
    };
    uint32_t abortCode = 0;
    EXPECT_NE(prot->SetStrObj(1, 0x2001, 1, "Hello", &abortCode), 0);
    adapter->WaitIdle();
    const auto sent = adapter->Sent();
    // A refused closing segment is sent again, three times at most.
    EXPECT_EQ(sent.size(), answered == 0 ? 5u : 2u);
    EXPECT_EQ(adapter->Drive().written.count({0x2001, 1}), 0u);
    adapter->ClearSent();
  }
}

// A telegram of another service than the request's is no answer to it, even naming the
// request's object: the request ends at its time-out, never as done, and a read brings no
// value. The drive answers the request's command with the case's telegram.
TEST_F(SerialFixture, AnAnswerOfAnotherServiceIsNoSuccess) {
  enum class eOp { Write, Read, Block };
  struct SCase {
    const char* name;
    eOp op;
    uint8_t requestCommand;
    Bytes answer;
  };
  const SCase cases[] = {
      {"write answered with a value", eOp::Write, 2, Telegram(1, 1, {0x40, 0x60, 0x00, 0x00, 0x00})},
      {"write answered with the acceptance of a block", eOp::Write, 2, Telegram(1, 11, {0x40, 0x60, 0x00})},
      {"write answered with an abort of six bytes", eOp::Write, 2, Telegram(1, 3, {0x40, 0x60, 0x00, 0x00, 0x00, 0x04})},
      {"write answered with the confirmation of an abort", eOp::Write, 2, Telegram(1, 3, {0x40, 0x60, 0x00})},
      {"read answered with a write's acknowledgement", eOp::Read, 1, Telegram(1, 2, {0x40, 0x60, 0x00})},
      {"closing segment acknowledged as an intermediate one", eOp::Block, 0x0D, {}},
  };
  Open();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    adapter->WaitIdle();
    adapter->Drive().written.clear();
    const uint8_t command = c.requestCommand;
    const Bytes answer = c.answer;
    adapter->Drive().override = [command, answer](const SSerialTelegram& t) -> std::optional<std::vector<Bytes>> {
      if (t.command != command) return std::nullopt;
      if (answer.empty()) return std::vector<Bytes>{Telegram(1, 12, {t.data[0]})};
      return std::vector<Bytes>{answer};
    };
    uint32_t abortCode = 0;
    uint32_t value = 0xDEAD;
    int result = 0;
    switch (c.op) {
      case eOp::Write: result = prot->SetObj(1, 0x6040, 0, 0x000F, 2, &abortCode); break;
      case eOp::Read: result = prot->GetObj(1, 0x6040, 0, &value, &abortCode); break;
      case eOp::Block: result = prot->SetStrObj(1, 0x6040, 0, std::string(60, 'a'), &abortCode); break;
    }
    EXPECT_EQ(result, -2);
    EXPECT_EQ(abortCode, 0u);
    if (c.op == eOp::Read) {
      EXPECT_EQ(value, 0u);
    }
    adapter->WaitIdle();
    EXPECT_TRUE(adapter->Drive().written.empty());
    const auto history = DrainHistory(*prot);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().status, HistoryTimeout);
  }
}

// A node number that no drive on the line can have sends nothing: the one-byte address would
// take its low bits, and 257 would write to drive 1.
TEST_F(SerialFixture, NodeNumbersBeyondTheLineSendNothing) {
  Open();
  for (const int node : {0, 128, 256, 257, 511, -1}) {
    SCOPED_TRACE(node);
    uint32_t abortCode = 0;
    EXPECT_EQ(prot->SetObj(node, 0x6040, 0, 0x000F, 2, &abortCode), -4);
    EXPECT_EQ(prot->SetStrObj(node, 0x2001, 1, "Hello", &abortCode), -4);
    EXPECT_EQ(prot->AbortSDO(node, 0x6040, 0, 0x05040000), -4);
  }
  adapter->WaitIdle();
  EXPECT_TRUE(adapter->Sent().empty());
  EXPECT_TRUE(adapter->Drive().written.empty());
}

TEST_F(SerialFixture, WholeBlockAcceptedAtOnceSendsNoSegment) {
  adapter->Drive().acceptWholeBlock = true;
  Open();
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->SetStrObj(1, 0x2001, 1, "Hello", &abortCode), 0);
  EXPECT_EQ(adapter->Sent().size(), 1u);
}

TEST_F(SerialFixture, AbortsAndTheirCodes) {
  adapter->Drive().aborts[{0x2001, 1}] = 0x06090011;
  Open();
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(1, 0x2001, 1, &value, &abortCode), -3);
  EXPECT_EQ(abortCode, 0x06090011u);
  const auto history = DrainHistory(*prot);
  EXPECT_EQ(history.back().text,
            "1 GOBJ 2001.01 = Request aborted: Sub-index does not exist (Abort Code = 0x06090011)");
  EXPECT_EQ(history.back().status, HistoryError);

  // The PC's own abort: the drive confirms it.
  EXPECT_EQ(prot->AbortSDO(1, 0x6040, 0, 0x05040000), 0);
  EXPECT_EQ(adapter->Sent().back(),
            (Bytes{0x53, 0x0B, 0x01, 0x03, 0x40, 0x60, 0x00, 0x00, 0x00, 0x04, 0x05, 0x82, 0x45}));
  const auto abortHistory = DrainHistory(*prot);
  ASSERT_EQ(abortHistory.size(), 2u);
  EXPECT_EQ(abortHistory[0].index, 0);  // an abort carries no object columns
  EXPECT_EQ(abortHistory[1].text, abortHistory[0].text + " = Abort OK");
}

TEST_F(SerialFixture, TimeOutWritesOneRecordAndItsLinesDoNotLeak) {
  auto& drive = adapter->Drive();
  // The first request gets only an answer from a drive it did not address.
  drive.override = [](const SSerialTelegram& t) -> std::optional<std::vector<Bytes>> {
    if (t.command == 1 && t.data[0] == 0x01 && t.data[1] == 0x20) {
      return std::vector<Bytes>{Telegram(9, 1, {0x01, 0x20, 0x01, 0x05})};
    }
    return std::nullopt;
  };
  drive.objects[{0x2002, 0}] = {0x07};
  Open();
  uint32_t value = 0;
  uint32_t abortCode = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(prot->GetObj(1, 0x2001, 1, &value, &abortCode), -2);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // The stranger's answer went to the event path and has a line of its own there.
  auto requestLines = [&] {
    std::vector<SHistoryRecord> lines;
    for (const auto& r : DrainHistory(*prot)) {
      if (r.kind != HistoryReceived) lines.push_back(r);
    }
    return lines;
  };
  auto history = requestLines();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].kind, HistoryAnswer);
  EXPECT_EQ(history[1].status, HistoryTimeout);
  EXPECT_TRUE(history[1].text.empty());
  EXPECT_TRUE(history[1].frames.empty());

  ASSERT_EQ(prot->GetObj(1, 0x2002, 0, &value, &abortCode), 0);
  history = requestLines();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].frames, ReceiveLine(Telegram(1, 1, {0x02, 0x20, 0x00, 0x07})));
}

TEST_F(SerialFixture, SegmentsOfAnotherNodeDoNotFeedTheUpload) {
  std::string text(100, 'x');
  adapter->Drive().objects[{0x1008, 0}] = Bytes(text.begin(), text.end());
  // Before each of its own segments the drive lets a stranger send a forged last segment.
  adapter->Drive().override = [](const SSerialTelegram& t) -> std::optional<std::vector<Bytes>> {
    if (t.command == 9 && t.dataLength == 0) return std::vector<Bytes>{Telegram(2, 10, {1, 'E', 'V', 'I', 'L'})};
    return std::nullopt;
  };
  Open();
  std::string read;
  uint32_t abortCode = 0;
  // The stranger's segment is not taken, and the drive's own never comes: a time-out.
  EXPECT_EQ(prot->GetStrObj(1, 0x1008, 0, read, &abortCode), -2);
  EXPECT_TRUE(read.empty());
}

TEST_F(SerialFixture, NodeInquiryAndConnect) {
  adapter->Drive().nodeId = 5;
  Open();
  EXPECT_EQ(Com().DetectNodeId(false), -1);
  EXPECT_TRUE(adapter->Sent().empty());
  EXPECT_EQ(Com().DetectNodeId(true), 5);
  EXPECT_EQ(adapter->Sent().back(), (Bytes{0x53, 0x07, 0x00, 0x01, 0x00, 0x10, 0x00, 0xE9, 0x45}));
  const auto history = DrainHistory(*prot);
  EXPECT_EQ(history.back().text, "<Node 5>");

  int32_t rate = 115200;
  EXPECT_EQ(prot->Connect(&rate, false), 5);
  EXPECT_TRUE(prot->IsOpen());
  EXPECT_EQ(rate, 115200);
}

TEST_F(SerialFixture, ConnectSearchesTheRatesAndLeavesThePortOpen) {
  adapter->Drive().bitRate = 9600;
  int32_t rate = 57600;
  EXPECT_EQ(prot->Connect(&rate, true), 1);
  EXPECT_EQ(rate, 9600);
  EXPECT_TRUE(prot->IsOpen());
  EXPECT_TRUE(adapter->IsOpen());
  EXPECT_EQ(prot->GetBaudrate(), 9600);
  // 57600 twice, then the search: 57600, 115200, 9600.
  const auto history = DrainHistory(*prot);
  std::vector<std::string> opened;
  for (const auto& r : history) {
    if (r.text.find("opened") != std::string::npos) opened.push_back(r.text);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"COM3 opened (57600 Bit/s)", "COM3 opened (57600 Bit/s)",
                                              "COM3 opened (115200 Bit/s)", "COM3 opened (9600 Bit/s)"}));
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(1, 0x1000, 0, &value, &abortCode), 0);
}

TEST_F(SerialFixture, ConnectWithARateOutsideTheListSearchesFromTheFirst) {
  adapter->Drive().bitRate = 9600;
  int32_t rate = 4800;
  EXPECT_EQ(prot->Connect(&rate, true), 1);
  EXPECT_EQ(rate, 9600);
  std::vector<std::string> opened;
  for (const auto& r : DrainHistory(*prot)) {
    if (r.text.find("opened") != std::string::npos) opened.push_back(r.text);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"COM3 opened", "COM3 opened (9600 Bit/s)"}));
}

TEST_F(SerialFixture, ConnectWithoutAnyDrive) {
  adapter->Drive().silent = true;
  int32_t rate = 115200;
  EXPECT_EQ(prot->Connect(&rate, false), -1);
  EXPECT_EQ(rate, 115200);
  EXPECT_TRUE(prot->IsOpen());
  adapter->openResult = -1;
  EXPECT_EQ(prot->Connect(&rate, true), -1);
  EXPECT_FALSE(prot->IsOpen());
}

TEST_F(SerialFixture, ResetCommandsAndBootup) {
  prot->AddBootupHandler(
      [](void* c, int32_t node, const char* t) { static_cast<CRecorder*>(c)->Add(std::to_string(node) + ":" + t); },
      &bootups);
  Open();
  prot->NMTCommand(1, 1);
  EXPECT_TRUE(adapter->Sent().empty());
  prot->NMTCommand(1, 129);
  prot->NMTCommand(1, 130);
  const Bytes reset = {0x53, 0x04, 0x01, 0x00, 0x50, 0x45};
  EXPECT_EQ(adapter->Sent(), (std::vector<Bytes>{reset, reset}));
  ASSERT_TRUE(bootups.Wait(2));
  EXPECT_EQ(bootups.Calls()[0], "1:VX5");
  const auto history = DrainHistory(*prot);
  const auto sentRecord = std::find_if(history.begin(), history.end(),
                                       [](const SHistoryRecord& r) { return r.kind == HistorySent; });
  ASSERT_NE(sentRecord, history.end());
  EXPECT_EQ(sentRecord->frames, "Transmit: 53 04 01 00 50 45");
  EXPECT_EQ(sentRecord->text, "TRANSMIT 001 00");
}

TEST_F(SerialFixture, ResetWaitEndsOnTheBootup) {
  Open();
  EXPECT_TRUE(prot->ResetWaitBootup(1, 129, 0));
}

// A reset telegram that the port refuses is no reset: the drive still answering afterwards
// must not make the restart count as done.
TEST_F(SerialFixture, ARestartThatNeverLeftThePcIsNoRestart) {
  Open();
  prot->SetBootupAllowance(200, 200);
  adapter->refuseSend = [](const Bytes& t) { return t.size() > 3 && t[3] == 0x00; };  // command 0
  STelegram telegram;
  telegram.id = 1;
  telegram.length = 1;
  telegram.data[0] = 0;
  const std::string text = "reset";
  DrainHistory(*prot);
  EXPECT_FALSE(Com().SendRaw(&telegram, &text, true));
  EXPECT_FALSE(prot->ResetWaitBootup(1, 129, 0));
  EXPECT_TRUE(prot->IsConnected(1)) << "the drive answers, it was never reset";
  const auto history = DrainHistory(*prot);
  EXPECT_FALSE(std::any_of(history.begin(), history.end(), [](const SHistoryRecord& r) {
    return r.kind == HistorySent && r.frames.find("53 04 01 00") != std::string::npos;
  })) << "no telegram is shown as sent that did not leave";
  adapter->refuseSend = nullptr;
}

TEST_F(SerialFixture, RawTelegramLimits) {
  Open();
  STelegram telegram;
  telegram.id = 255;
  telegram.length = 1;
  const std::string text = "raw";
  EXPECT_FALSE(Com().SendRaw(&telegram, &text, true));
  telegram.id = 1;
  telegram.length = 60;
  EXPECT_FALSE(Com().SendRaw(&telegram, &text, true));
  EXPECT_TRUE(adapter->Sent().empty());
  telegram.length = 0;
  telegram.data[0] = 0x21;
  EXPECT_TRUE(Com().SendRaw(&telegram, &text, true));
  EXPECT_EQ(adapter->Sent().back(), Telegram(1, 0x21, {}));
  telegram.length = 3;
  telegram.data[1] = 0xAA;
  telegram.data[2] = 0xBB;
  EXPECT_TRUE(Com().SendRaw(&telegram, &text, true));
  EXPECT_EQ(adapter->Sent().back(), Telegram(1, 0x21, {0xAA, 0xBB}));
}

struct SEventCase {
  const char* name;
  Bytes bytes;
  int32_t status;
  std::string line;
  std::string asyncCall;  // "" when the event goes elsewhere
};

TEST_F(SerialFixture, UnsolicitedTelegramsBecomeEvents) {
  prot->AddAsyncHandler(
      [](void* c, int32_t node, const char* t) { static_cast<CRecorder*>(c)->Add(std::to_string(node) + ":" + t); },
      &async);
  prot->AddEmcyHandler(
      [](void* c, int32_t node, int32_t value, const char* t) {
        static_cast<CRecorder*>(c)->Add(std::to_string(node) + ":" + std::to_string(value) + ":" + t);
      },
      &emcys);
  Open();
  Bytes broken = Telegram(1, 5, {0x37, 0x06});
  broken[6] ^= 0xFF;
  const SEventCase cases[] = {
      {"status word", Telegram(1, 5, {0x37, 0x06}), HistoryOk, "Node 1 - Statusword: 0x0637", "1:Node 1 - Statusword: 0x0637"},
      {"crc", broken, HistoryError, "Frame Error", "1:Frame Error"},
      {"trace not routed", Telegram(1, 6, {0x01, 0x02, 0x03}), HistoryOk, "Node 1 - Trace Log: 0x030201",
       "1:Node 1 - Trace Log: 0x030201"},
      {"abort", Telegram(1, 3, {0x40, 0x60, 0x00, 0x00, 0x00, 0x04, 0x05}), HistoryError,
       "Node 1 - Request aborted: SDO protocol timed out (Abort Code = 0x05040000)",
       "1:SDO protocol timed out (Abort Code = 0x05040000)"},
      {"short status word", Telegram(1, 5, {0x37}), HistoryOk, "", ""},
  };
  size_t expectedAsync = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    adapter->Inject(c.bytes);
    adapter->WaitIdle();
    ++expectedAsync;
    ASSERT_TRUE(async.Wait(expectedAsync));
    if (!c.asyncCall.empty()) {
      EXPECT_EQ(async.Calls().back(), c.asyncCall);
    }
    // The event's line is written before its listeners are called.
    SHistoryRecord record;
    ASSERT_TRUE(prot->GetCommunicationHistory(record));
    EXPECT_EQ(record.kind, HistoryReceived);
    EXPECT_EQ(record.status, c.status);
    if (!c.line.empty()) {
      EXPECT_EQ(record.text, c.line);
    }
    EXPECT_EQ(record.frames.rfind("Receive: 53", 0), 0u);
  }
  EXPECT_EQ(Com().BadTelegramCount(), 2);  // the broken one and the short status word

  adapter->Inject(Telegram(1, 7, {0x10, 0x82}));
  ASSERT_TRUE(emcys.Wait(1));
  EXPECT_EQ(emcys.Calls()[0], "1:33296:Protocol Error - PDO not processed due to length error (Error Code = 0x8210)");
}

// What each unsolicited telegram becomes: its event kind, text and value, and its history line.
TEST_F(SerialFixture, EventDecoding) {
  struct SCase {
    const char* name;
    Bytes bytes;
    int kind;
    std::string text;
    int value;
    std::string line;  // "" when it is the event text
    int32_t status;
  };
  Bytes broken = Telegram(2, 0, {'A'});
  broken[broken.size() - 2] ^= 0x01;
  const SCase cases[] = {
      {"boot-up", Telegram(1, 0, {'A', 'B', 'C', 'D'}), eProtEventBootup, "ABCD", 0, "Node 1 - Bootup: ABCD", HistoryOk},
      {"boot-up without text", Telegram(1, 0, {}), eProtEventBootup, "", 0, "Node 1 - Bootup", HistoryOk},
      {"abort", Telegram(1, 3, {0x40, 0x60, 0x00, 0x00, 0x00, 0x04, 0x05}), 4,
       "SDO protocol timed out (Abort Code = 0x05040000)",
       0, "Node 1 - Request aborted: SDO protocol timed out (Abort Code = 0x05040000)", HistoryError},
      {"abort confirmed", Telegram(1, 3, {}), 3, "Node 1: Abort OK", 0, "", HistoryOk},
      {"status word", Telegram(1, 5, {0x37, 0x06}), eProtEventAsync, "Node 1 - Statusword: 0x0637", 0x0637, "",
       HistoryOk},
      {"trace data", Telegram(1, 6, {0x01, 0x02, 0x03}), eProtEventAsync, "Node 1 - Trace Log: 0x030201", 0, "",
       HistoryOk},
      {"emergency", Telegram(1, 7, {0x10, 0x82}), eProtEventEmcy,
       "Protocol Error - PDO not processed due to length error (Error Code = 0x8210)", 0x8210,
       "Node 1 - Emergency Error: Protocol Error - PDO not processed due to length error (Error Code = 0x8210)",
       HistoryEmcy},
      {"other command", Telegram(1, 9, {0x01, 0xAB}), eProtEventAsync, "Node 1 - Cmd 9: 0xAB01", 0, "", HistoryOk},
      {"other command without data", Telegram(1, 200, {}), eProtEventAsync, "Node 1 - Cmd 200: 0x", 0, "", HistoryOk},
      {"broken", broken, 1, "Frame Error", 0, "", HistoryError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSerialReceiver receiver;
    std::optional<SSerialRecord> record;
    for (uint8_t b : c.bytes) record = receiver.Feed(b, 0);
    ASSERT_TRUE(record.has_value());
    SProtEvent event;
    event.value = 77;
    event.text = "old";
    EXPECT_EQ(Com().DecodeEvent(*record, event), c.kind);
    EXPECT_EQ(event.id, c.bytes[2]);
    EXPECT_EQ(event.text, c.text);
    EXPECT_EQ(event.value, c.value);
    const auto history = DrainHistory(*prot);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].kind, HistoryReceived);
    EXPECT_EQ(history[0].text, c.line.empty() ? c.text : c.line);
    EXPECT_EQ(history[0].frames, ReceiveLine(c.bytes));
    EXPECT_EQ(history[0].status, c.status);
  }

  // Nothing queued: nothing to report and nothing logged.
  SProtEvent event;
  event.text = "untouched";
  EXPECT_EQ(Com().ReceiveEvent(&event), eProtEventNone);
  EXPECT_EQ(event.text, "untouched");
  EXPECT_TRUE(DrainHistory(*prot).empty());
}

TEST_F(SerialFixture, LengthsFromTheDriveAreChecked) {
  prot->AddAsyncHandler([](void* c, int32_t, const char* t) { static_cast<CRecorder*>(c)->Add(t); }, &async);
  Open();
  // Length bytes no telegram can have, then a telegram without its end byte.
  Bytes noEnd = Telegram(1, 5, {0x37, 0x06});
  noEnd.back() = 0x00;
  adapter->Inject({0x53, 0x02, 0x53, 0xFF});
  adapter->Inject(noEnd);
  ASSERT_TRUE(async.Wait(3));
  EXPECT_EQ(async.Calls(), (std::vector<std::string>{"Frame Error", "Frame Error", "Frame Error"}));
  EXPECT_EQ(Com().BadTelegramCount(), 3);
  // The link still works.
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(1, 0x1000, 0, &value, &abortCode), 0);
}

TEST_F(SerialFixture, TraceDataOfTracedNodes) {
  prot->AddTraceDataHandler(
      [](void* c, int32_t node, const uint8_t* data, int32_t length) {
        static_cast<CRecorder*>(c)->Add(std::to_string(node) + ":" + std::string(data, data + length));
      },
      &trace);
  prot->AddAsyncHandler([](void* c, int32_t, const char* t) { static_cast<CRecorder*>(c)->Add(t); }, &async);
  adapter->Drive().nodeId = 4;
  adapter->Drive().traceData = {'a', 'b'};
  Open();
  prot->TraceLogger(4, true);
  prot->TraceLogger(4, true);
  EXPECT_EQ(Com().TraceNodes(), (std::vector<int>{4}));
  prot->TraceRequest(4);
  EXPECT_EQ(adapter->Sent().back(), Telegram(4, 6, {}));
  ASSERT_TRUE(trace.Wait(1));
  EXPECT_EQ(trace.Calls()[0], "4:ab");

  prot->TraceLogger(4, false);
  prot->TraceLogger(4, false);
  EXPECT_TRUE(Com().TraceNodes().empty());
  prot->TraceRequest(4);
  ASSERT_TRUE(async.Wait(1));
  EXPECT_EQ(async.Calls()[0], "Node 4 - Trace Log: 0x6261");
  EXPECT_EQ(trace.Calls().size(), 1u);
  EXPECT_EQ(Com().TraceNodes().size(), 0u);
  EXPECT_EQ(Telegram(1, 6, {}), (Bytes{0x53, 0x04, 0x01, 0x06, 0xA9, 0x45}));
}

TEST_F(SerialFixture, InertServices) {
  int32_t node = 9;
  EXPECT_FALSE(prot->LSSGetNodeNr(&node));
  EXPECT_EQ(node, 0);
  EXPECT_FALSE(prot->LSSChangeNodeNr(3));
  EXPECT_FALSE(prot->LSSChangeBaudrate(125000, 0));
  EXPECT_EQ(prot->UnconfiguredSlavesCount(), 0);
  EXPECT_EQ(Com().GetLinkKind(), 1);
  EXPECT_EQ(Com().LssService(0, 0, 0, 0, 0), -3);
  prot->SetObjTimeout(100);
  EXPECT_EQ(Com().GetTimeout(), 500);
}

// Two ports at once: each adapter's bytes reach only its own transport, also after the
// other one is gone.
TEST(SerialPorts, EachAdapterReachesItsOwnTransport) {
  CFakeComAdapter first(3, 0);
  CFakeComAdapter second(4, 0);
  second.Drive().nodeId = 2;
  CProtProtoSerial a(1, &first);
  auto b = std::make_unique<CProtProtoSerial>(2, &second);
  ASSERT_TRUE(a.SetBaudrate(115200));
  ASSERT_TRUE(b->SetBaudrate(115200));
  ASSERT_EQ(a.OpenCom(), 0);
  ASSERT_EQ(b->OpenCom(), 0);
  EXPECT_EQ(a.ComTransport()->DetectNodeId(true), 1);
  EXPECT_EQ(b->ComTransport()->DetectNodeId(true), 2);
  b.reset();
  EXPECT_EQ(a.ComTransport()->DetectNodeId(true), 1);
  second.Inject(Telegram(2, 5, {0x00, 0x00}));  // no transport left for port 4
  second.WaitIdle();
}

using ksCreateProtFn = IProt* (*)(int32_t, IAdapter*);

class CNotAComAdapter : public IAdapter {
 public:
  void SetDataCallback(DataCallback) override {}
  int Open() override { return 0; }
  void Close() override {}
  void GetPortSetting(std::string& kind, int* a, int* b) override {
    kind = "NET";
    *a = 1;
    *b = 0;
  }
};

TEST(ProtoSerialLibrary, ExportsCreateAndDestroy) {
  for (const char* path : {"/Plugin/Protocol/COM/ProtoSerial.so", "/Plugin/Protocol/USB/ProtoUsb.so"}) {
    SCOPED_TRACE(path);
    void* module = dlopen((std::string(KS_DIST_DIR) + path).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto create = reinterpret_cast<ksCreateProtFn>(dlsym(module, "ksCreateProt"));
    auto destroy = reinterpret_cast<ksDestroyProtFn>(dlsym(module, "ksDestroyProt"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    destroy(nullptr);
    EXPECT_EQ(create(1, nullptr), nullptr);
    CNotAComAdapter other;
    EXPECT_EQ(create(1, &other), nullptr);
    CFakeComAdapter adapter(3, 0);
    ASSERT_EQ(adapter.SetBaudrate(115200), 0);
    IProt* prot = create(3, &adapter);
    ASSERT_NE(prot, nullptr);
    EXPECT_EQ(prot->GetPortId(), 3);
    EXPECT_EQ(prot->OpenCom(), 0);
    uint32_t value = 0;
    uint32_t abortCode = 0;
    adapter.Drive().objects[{0x1000, 0}] = {0x92, 0x01};
    EXPECT_EQ(prot->GetObj(1, 0x1000, 0, &value, &abortCode), 0);
    EXPECT_EQ(value, 0x192u);
    destroy(prot);
    dlclose(module);
  }
}

}  // namespace
}  // namespace protocol::test
