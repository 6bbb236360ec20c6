// The CAN protocol object over the in-memory adapter and its scripted node.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <limits>
#include <stdexcept>
#include <thread>

#include "CanFixture.h"
#include "HangGuard.h"
#include "Strbuilderprot.h"

using namespace protocol;
using namespace protocol::test;

namespace {

// Polls a condition that another thread makes true; gives up only at the hang guard.
template <class Fn>
bool WaitFor(Fn fn) {
  const auto deadline = std::chrono::steady_clock::now() + ks::test::kHangGuard;
  while (!fn()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool Contains(const std::vector<SHistoryRecord>& records, int kind, const std::string& text) {
  return std::any_of(records.begin(), records.end(),
                     [&](const SHistoryRecord& r) { return r.kind == kind && r.text == text; });
}

class ProtCan : public CanFixture {};

TEST_F(ProtCan, FreshObjectState) {
  EXPECT_EQ(prot->GetPortId(), 7);
  EXPECT_FALSE(prot->IsOpen());
  EXPECT_EQ(prot->GetBaudrate(), 0);
  std::vector<int32_t> rates{1, 2, 3};
  prot->GetSupportedBaudrates(rates);
  EXPECT_EQ(rates, (std::vector<int32_t>{10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000}));
  EXPECT_TRUE(prot->HasShortBootupWait());
  SHistoryRecord record;
  EXPECT_FALSE(prot->GetCommunicationHistory(record));
}

TEST_F(ProtCan, OpenWritesHistoryAndStimulates) {
  Open();
  EXPECT_TRUE(prot->IsOpen());
  EXPECT_GE(adapter->SentCount(0x7EE), 1);
  const auto history = History();
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[0].text, "CAN1 opened (500 kBit/s)");
  EXPECT_EQ(history[1].text, "Stimulate AutoBaud...");
  prot->CloseCom();
  EXPECT_FALSE(prot->IsOpen());
  EXPECT_TRUE(Contains(History(), HistoryInfo, "CAN closed"));
}

TEST_F(ProtCan, OpenFailures) {
  adapter->openResult = -2;
  EXPECT_EQ(prot->OpenCom(), -5);
  adapter->openResult = -1;
  EXPECT_EQ(prot->OpenCom(), -1);
  EXPECT_FALSE(prot->IsOpen());
  EXPECT_TRUE(History().empty());
  EXPECT_EQ(adapter->SentCount(0x7EE), 0);
}

TEST_F(ProtCan, SetBaudrateOnlyWhileClosed) {
  EXPECT_TRUE(prot->SetBaudrate(250000));
  EXPECT_EQ(prot->GetBaudrate(), 250000);
  EXPECT_FALSE(prot->SetBaudrate(83333));
  EXPECT_EQ(prot->GetBaudrate(), 0);
  Open();
  EXPECT_FALSE(prot->SetBaudrate(250000));
  EXPECT_EQ(prot->GetBaudrate(), 0);
}

TEST_F(ProtCan, ExpeditedReadAndHistory) {
  Open();
  History();
  uint32_t value = 0;
  uint32_t abortCode = 1;
  ASSERT_EQ(prot->GetObj(5, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x00020192u);
  EXPECT_EQ(abortCode, 0u);
  const auto history = History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].kind, HistorySent);
  EXPECT_EQ(history[0].index, 0x1000);
  EXPECT_EQ(history[0].frames, "Id: 0x605   Transmit-Data: 40 00 10 00 00 00 00 00");
  EXPECT_EQ(history[1].kind, HistoryAnswer);
  EXPECT_EQ(history[1].text, history[0].text + " = 131474 (0x00020192)");
}

void OnSdoCtx(void* ctx, SSdoio result, uint32_t abortCode, bool failed);

// Every object operation, queued ones included, refuses a node number no node can have: 0x600
// + node wraps to an id that turns negative as the adapter's int argument; 485 would be 0x7E5,
// the LSS master's identifier, 256 and 257 the NMT and sync range of 0x700 + node.
TEST_F(ProtCan, NodeNumberBeyondTheCobIdRangeSendsNothing) {
  Open();
  prot->AddSDOHandler(&OnSdoCtx, &sdo);
  adapter->ClearSent();
  const int32_t nodes[] = {std::numeric_limits<int32_t>::max(), 485, 128, 200, 256, 257, 0, -1};
  for (const int32_t node : nodes) {
    SCOPED_TRACE(node);
    uint32_t value = 0, abortCode = 0;
    std::string text;
    std::vector<uint8_t> buffer{1, 2, 3, 4, 5};
    EXPECT_EQ(prot->GetObj(node, 0x1000, 0, &value, &abortCode), -4);
    EXPECT_EQ(prot->GetStrObj(node, 0x1008, 0, text, &abortCode), -4);
    EXPECT_EQ(prot->GetBufObj(node, 0x1008, 0, buffer, &abortCode), -4);
    EXPECT_EQ(prot->SetObj(node, 0x2000, 0, 1, 1, &abortCode), -4);
    EXPECT_EQ(prot->SetStrObj(node, 0x2000, 0, "x", &abortCode), -4);
    EXPECT_EQ(prot->SetBufObj(node, 0x2000, 0, {1, 2, 3, 4, 5}, &abortCode), -4);
    EXPECT_EQ(prot->AbortSDO(node, 0x2000, 0, 0x08000000), -4);
    SSdoio read{};
    read.node = node;
    read.index = 0x1000;
    prot->RequestSDO(read);
    SSdoio write{};
    write.node = node;
    write.index = 0x2000;
    write.length = 1;
    write.data[0] = 0x11;
    prot->RequestSDO(write);
  }
  ASSERT_TRUE(sdo.recorder.Wait(2 * std::size(nodes)));
  {
    std::lock_guard lock(sdo.mutex);
    for (const auto& [request, abortCode, failed] : sdo.results) EXPECT_TRUE(failed) << request.node;
  }
  adapter->WaitIdle();
  EXPECT_TRUE(adapter->Sent().empty());
}

TEST_F(ProtCan, RawTelegramWithANegativeIdIsRefused) {
  Open();
  History();
  adapter->ClearSent();
  const uint8_t data[2] = {1, 2};
  ASSERT_TRUE(prot->SendTelegram(-1, data, 2));
  ASSERT_TRUE(prot->SendTelegram(0x181, data, 2));  // served after the first one
  // The sending thread records the telegram just after the adapter took it.
  std::vector<SHistoryRecord> history;
  ASSERT_TRUE(WaitFor([&] {
    for (const SHistoryRecord& r : History()) history.push_back(r);
    return adapter->SentCount(0x181) == 1 && !history.empty();
  }));
  EXPECT_EQ(adapter->Sent().size(), 1u);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].text, "TRANSMIT 181 0102");
  EXPECT_TRUE(prot->CanTransport()->GuardEntries().empty());
}

TEST_F(ProtCan, RefusedArgumentsSendNothing) {
  Open();
  adapter->ClearSent();
  uint32_t value = 7, abortCode = 7;
  EXPECT_EQ(prot->GetObj(0, 0x1000, 0, &value, &abortCode), -4);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(abortCode, 0u);
  EXPECT_EQ(prot->SetObj(5, 0x2000, 0, 1, 5, &abortCode), -4);
  EXPECT_EQ(prot->SetBufObj(5, 0x2000, 0, {}, &abortCode), -1);
  EXPECT_TRUE(adapter->Sent().empty());
}

TEST_F(ProtCan, SegmentedReadsAndWrites) {
  Open();
  const std::string name = "VX5 servo controller";
  adapter->Node().objects[{0x1008, 0}] = std::vector<uint8_t>(name.begin(), name.end());
  adapter->Node().objects[{0x2001, 0}] = {0x41, 0x42, 0x00, 0x43, 0x44};
  std::string text;
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->GetStrObj(5, 0x1008, 0, text, &abortCode), 0);
  EXPECT_EQ(text, name);
  ASSERT_EQ(prot->GetStrObj(5, 0x2001, 0, text, &abortCode), 0);
  EXPECT_EQ(text, "AB");
  std::vector<uint8_t> bytes;
  ASSERT_EQ(prot->GetBufObj(5, 0x2001, 0, bytes, &abortCode), 0);
  EXPECT_EQ(bytes.size(), 5u);

  for (size_t size : {1u, 7u, 8u, 14u, 40u}) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(prot->SetBufObj(5, 0x2002, 0, data, &abortCode), 0) << size;
    adapter->WaitIdle();
    EXPECT_EQ((adapter->Node().written[{0x2002, 0}]), data) << size;
  }
  ASSERT_EQ(prot->SetStrObj(5, 0x2003, 0, "", &abortCode), 0);
  adapter->WaitIdle();
  EXPECT_EQ((adapter->Node().written[{0x2003, 0}]), std::vector<uint8_t>{0});
  ASSERT_EQ(prot->SetObj(5, 0x2004, 0, 0x1234, 1, &abortCode), 0);
  adapter->WaitIdle();
  EXPECT_EQ((adapter->Node().written[{0x2004, 0}]), std::vector<uint8_t>{0x34});
}

TEST_F(ProtCan, AbortAndTimeout) {
  Open();
  adapter->Node().aborts[{0x2000, 0}] = 0x06020000;
  adapter->Node().silentObjects.insert({0x2001, 0});
  History();
  uint32_t value = 0, abortCode = 0;
  EXPECT_EQ(prot->GetObj(5, 0x2000, 0, &value, &abortCode), -3);
  EXPECT_EQ(abortCode, 0x06020000u);
  EXPECT_EQ(prot->GetObj(5, 0x2001, 0, &value, &abortCode), -2);
  EXPECT_EQ(abortCode, 0u);
  const auto history = History();
  ASSERT_EQ(history.size(), 5u);  // the last one: the client's abort after the timeout
  EXPECT_EQ(history[1].status, HistoryError);
  EXPECT_EQ(history[1].text,
            history[0].text + " = Request aborted: Object does not exist in the object dictionary (Abort Code = 0x06020000)");
  EXPECT_EQ(history[3].status, HistoryTimeout);
  EXPECT_TRUE(history[3].frames.empty());
  EXPECT_EQ(history[4].kind, HistorySent);
}

TEST_F(ProtCan, AnswersThatDoNotFitAreNotResults) {
  Open();
  // The node first answers with a download acknowledge and a stray segment, then properly.
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId != 0x605 || r.data[0] != 0x40 || r.data[1] != 0x00 || r.data[2] != 0x30) return std::nullopt;
    return std::vector<CanFrame>{MakeFrame(0x585, {0x00, 1, 2, 3, 4, 5, 6, 7}),
                                 MakeFrame(0x585, {0x43, 0x00, 0x30, 0x01, 9, 9, 9, 9}),
                                 MakeFrame(0x585, {0x43, 0x00, 0x30, 0x00, 0x11, 0x22, 0x33, 0x44}),
                                 MakeFrame(0x585, {0x43, 0x00, 0x30, 0x00, 0x55, 0x55, 0x55, 0x55})};
  };
  uint32_t value = 0, abortCode = 0;
  ASSERT_EQ(prot->GetObj(5, 0x3000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x44332211u);
  // The duplicate behind the answer went to the event path, not to the next request.
  adapter->WaitIdle();
  adapter->Node().override = nullptr;
  adapter->Node().objects[{0x3000, 0}] = {0x01, 0x00, 0x00, 0x00};
  ASSERT_EQ(prot->GetObj(5, 0x3000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 1u);
  CanFrame left{};
  EXPECT_FALSE(prot->CanTransport()->PopExchangeFrame(left));

  // A stray download-segment acknowledge does not complete an expedited write.
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId == 0x605 && (r.data[0] & 0xE0) == 0x20) return std::vector<CanFrame>{MakeFrame(0x585, {0x20})};
    return std::nullopt;
  };
  EXPECT_EQ(prot->SetObj(5, 0x3001, 0, 1, 4, &abortCode), -2);
  adapter->WaitIdle();
  // A download acknowledge does not complete an upload.
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId == 0x605) return std::vector<CanFrame>{MakeFrame(0x585, {0x60, r.data[1], r.data[2], r.data[3]})};
    return std::nullopt;
  };
  EXPECT_EQ(prot->GetObj(5, 0x3000, 0, &value, &abortCode), -1);
}

IProt* gProtToLeave = nullptr;
void OnBootupCtx(void* ctx, int32_t node, const char* text) {
  static_cast<CRecorder*>(ctx)->Add("bootup " + std::to_string(node) + " " + text);
}
CRecorder* gPortRecorder = nullptr;
void OnBootupPort(int32_t portId, int32_t node, const char*) {
  gPortRecorder->Add("port " + std::to_string(portId) + " node " + std::to_string(node));
}
void OnEmcyCtx(void* ctx, int32_t node, int32_t value, const char*) {
  static_cast<CRecorder*>(ctx)->Add("emcy " + std::to_string(node) + " " + std::to_string(value));
}
void OnNmtCtx(void* ctx, int32_t node, int32_t value, const char*) {
  static_cast<CRecorder*>(ctx)->Add("nmt " + std::to_string(node) + " " + std::to_string(value));
}
void OnAsyncCtx(void* ctx, int32_t node, const char*) { static_cast<CRecorder*>(ctx)->Add("async " + std::to_string(node)); }
void ThrowingListener(void*, int32_t, const char*) { throw std::runtime_error("listener failed"); }
void OnTraceCtx(void* ctx, int32_t cobId, const uint8_t*, int32_t length) {
  static_cast<CRecorder*>(ctx)->Add("trace " + std::to_string(cobId) + " " + std::to_string(length));
}
// Reads every byte it is given, as a listener that copies the trace data does.
void OnTraceBytesCtx(void* ctx, int32_t cobId, const uint8_t* data, int32_t length) {
  std::string text = "trace " + std::to_string(cobId) + ":";
  for (int32_t i = 0; i < length; ++i) text += " " + std::to_string(data[i]);
  static_cast<CRecorder*>(ctx)->Add(text);
}

TEST_F(ProtCan, ReceivedEventsReachTheirListeners) {
  Open();
  gPortRecorder = &portRecorder;
  prot->AddBootupHandler(&ThrowingListener, nullptr);
  prot->AddBootupHandler(&OnBootupCtx, &recorder);
  prot->RegisterOnBootup(&OnBootupPort);
  prot->AddEmcyHandler(&OnEmcyCtx, &recorder);
  prot->AddNMTHandler(&OnNmtCtx, &recorder);
  prot->AddAsyncHandler(&OnAsyncCtx, &recorder);
  adapter->Inject(MakeFrame(0x705, {0x00}));
  adapter->Inject(MakeFrame(0x85, {0x10, 0x81, 0, 0, 0, 0, 0, 0}));
  adapter->Inject(MakeFrame(0x705, {0x05}));
  adapter->Inject(MakeFrame(0x181, {1, 2}));
  ASSERT_TRUE(recorder.Wait(4));
  ASSERT_TRUE(portRecorder.Wait(1));
  EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"bootup 5 " + BuildBootupText(5, ""), "emcy 5 33040",
                                                        "nmt 5 5", "async 385"}));
  EXPECT_EQ(portRecorder.Calls(), std::vector<std::string>{"port 7 node 5"});
  gPortRecorder = nullptr;
}

TEST_F(ProtCan, TraceFramesBypassTheQueues) {
  Open();
  prot->AddTraceDataHandler(&OnTraceCtx, &trace);
  prot->AddAsyncHandler(&OnAsyncCtx, &async);
  prot->DisableEvents(true);
  prot->TraceLogger(0x185, true);
  adapter->Inject(MakeFrame(0x185, {1, 2, 3}));
  ASSERT_TRUE(trace.Wait(1));
  EXPECT_EQ(trace.Calls(), std::vector<std::string>{"trace 389 3"});
  prot->DisableEvents(false);
  prot->TraceLogger(0x185, false);
  adapter->Inject(MakeFrame(0x185, {1}));
  ASSERT_TRUE(async.Wait(1));
  EXPECT_EQ(trace.Calls().size(), 1u);
  prot->TraceRequest(0x185);
  const auto sent = adapter->Sent();
  EXPECT_EQ(sent.back().cobId, 0x185u);
  EXPECT_EQ(sent.back().length, 255);
  prot->TraceRequest(-1);  // not an id the adapter takes
  EXPECT_EQ(adapter->Sent().size(), sent.size());
}

TEST_F(ProtCan, TraceDataNeverReachesBeyondTheFrameBytes) {
  Open();
  prot->AddTraceDataHandler(&OnTraceBytesCtx, &trace);
  prot->TraceLogger(0x185, true);
  // An adapter may pass a data-length code above 8 through; the frame still holds 8 bytes.
  CanFrame frame = MakeFrame(0x185, {1, 2, 3, 4, 5, 6, 7, 8});
  frame.length = 15;
  adapter->Inject(frame);
  ASSERT_TRUE(trace.Wait(1));
  EXPECT_EQ(trace.Calls(), std::vector<std::string>{"trace 389: 1 2 3 4 5 6 7 8"});
}

void OnSdoCtx(void* ctx, SSdoio result, uint32_t abortCode, bool failed) {
  auto* r = static_cast<SSdoResult*>(ctx);
  {
    std::lock_guard lock(r->mutex);
    r->results.emplace_back(result, abortCode, failed);
  }
  r->recorder.Add("sdo");
}
void OnSendCmdCtx(void* ctx, const char* text) { static_cast<CRecorder*>(ctx)->Add(text); }

TEST_F(ProtCan, QueuedRequests) {
  Open();
  prot->AddSDOHandler(&OnSdoCtx, &sdo);
  prot->AddSendCmdHandler(&OnSendCmdCtx, &sendCmd);
  adapter->Node().aborts[{0x2000, 0}] = 0x06090011;
  SSdoio read{};
  read.node = 5;
  read.index = 0x1000;
  prot->RequestSDO(read);
  SSdoio tooLong{};
  tooLong.node = 5;
  tooLong.index = 0x2002;
  tooLong.length = 40;
  prot->RequestSDO(tooLong);
  SSdoio aborted{};
  aborted.node = 5;
  aborted.index = 0x2000;
  prot->RequestSDO(aborted);
  SSdoio write{};
  write.node = 5;
  write.index = 0x2005;
  write.length = 2;
  write.data[0] = 0x34;
  write.data[1] = 0x12;
  prot->RequestSDO(write);
  ASSERT_TRUE(sdo.recorder.Wait(4));
  std::unique_lock lock(sdo.mutex);
  const auto& [r0, a0, f0] = sdo.results[0];
  EXPECT_FALSE(f0);
  EXPECT_EQ(r0.length, 4);
  EXPECT_EQ(r0.data[0], 0x92);
  const auto& [r1, a1, f1] = sdo.results[1];
  EXPECT_TRUE(f1);
  EXPECT_EQ(r1.length, 40);
  const auto& [r2, a2, f2] = sdo.results[2];
  EXPECT_TRUE(f2);
  EXPECT_EQ(a2, 0x06090011u);
  const auto& [r3, a3, f3] = sdo.results[3];
  EXPECT_FALSE(f3);
  lock.unlock();
  adapter->WaitIdle();
  EXPECT_EQ((adapter->Node().written[{0x2005, 0}]), (std::vector<uint8_t>{0x34, 0x12}));
  EXPECT_EQ(adapter->SentCount(0x600 + 5) , 3);  // read, aborted read, write; nothing for the long one
  ASSERT_TRUE(sendCmd.Wait(1));  // the completed write's text

  EXPECT_FALSE(prot->SendTelegram(0x181, write.data, 65));
  EXPECT_FALSE(prot->SendTelegram(0x181, write.data, static_cast<uint32_t>(-1)));
  EXPECT_TRUE(prot->SendTelegram(0x181, write.data, 2));
  EXPECT_TRUE(prot->SendTelegram(0x701, nullptr, 255));
  SSdoio sync{};
  sync.node = 5;
  sync.index = 0x1000;
  prot->RequestSDO(sync);
  ASSERT_TRUE(sdo.recorder.Wait(5));
  // Telegrams are served after SDO requests.
  ASSERT_TRUE(WaitFor([&] { return adapter->SentCount(0x701) == 1; }));
  EXPECT_EQ(adapter->SentCount(0x181), 1);
  // Raw telegrams raise no send-command text.
  EXPECT_EQ(sendCmd.Calls().size(), 1u);
}

TEST_F(ProtCan, DisabledEventsDiscardQueuedRequests) {
  Open();
  prot->AddSDOHandler(&OnSdoCtx, &sdo);
  prot->DisableEvents(true);
  SSdoio read{};
  read.node = 5;
  read.index = 0x1000;
  const uint64_t taken = prot->RequestsTaken();
  prot->RequestSDO(read);
  // The events come on again only once the worker has taken the request: one taken afterwards
  // would be served.
  ASSERT_TRUE(ks::test::PumpUntil([&] { return prot->RequestsTaken() > taken; }, ks::test::Pause));
  prot->DisableEvents(false);
  prot->RequestSDO(read);
  ASSERT_TRUE(sdo.recorder.Wait(1));
  EXPECT_EQ(sdo.recorder.Calls().size(), 1u);
}

TEST_F(ProtCan, ResetWaitBootup) {
  Open();
  prot->AddBootupHandler(&OnBootupCtx, &bootups);
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId == 0 && r.data[0] == 0x82 && r.data[1] == 7) return std::vector<CanFrame>{MakeFrame(0x705, {0x00})};
    return std::nullopt;
  };
  // Command to node 7, boot-up awaited from node 5.
  EXPECT_TRUE(prot->ResetWaitBootup(5, 0x0782, 0));
  const auto sent = adapter->Sent();
  const auto nmt = std::find_if(sent.begin(), sent.end(), [](const CanFrame& f) { return f.cobId == 0; });
  ASSERT_NE(nmt, sent.end());
  EXPECT_EQ(nmt->data[0], 0x82);
  EXPECT_EQ(nmt->data[1], 7);
  // The awaited boot-up reached no listener; the next one of the same node does.
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(bootups.Wait(1));
  EXPECT_EQ(bootups.Calls().size(), 1u);
}

TEST_F(ProtCan, ResetObjWaitBootupWriteFails) {
  Open();
  adapter->Node().silentObjects.insert({0x1010, 1});
  uint32_t abortCode = 0;
  // The caller's own time-out holds for its transfers after the restart's write.
  prot->SetObjTimeout(3000);
  EXPECT_EQ(prot->ResetObjWaitBootup(5, 0x1010, 1, 0x65766173, 4, &abortCode, 0), -2);
  EXPECT_TRUE(prot->IsConnected(5));
  EXPECT_EQ(prot->CanTransport()->GetTimeout(), 3000);
  prot->SetObjTimeout(0);
  EXPECT_EQ(prot->ResetObjWaitBootup(5, 0x1010, 1, 0x65766173, 4, &abortCode, 0), -2);
  EXPECT_TRUE(prot->IsConnected(5));
  EXPECT_EQ(prot->CanTransport()->GetTimeout(), 500);
  prot->AddBootupHandler(&OnBootupCtx, &bootups);
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(bootups.Wait(1));
}

// An NMT command goes to one node or to all: a number beyond 127 sends nothing, where the
// frame's node byte would have reset drive 1 for 257.
TEST_F(ProtCan, NmtCommandsForNoNodeSendNothing) {
  Open();
  adapter->ClearSent();
  for (const int32_t node : {128, 200, 255, 257, 385, -1}) {
    SCOPED_TRACE(node);
    prot->NMTCommand(node, 0x81);
    EXPECT_FALSE(prot->ResetWaitBootup(node, 0x81, 0));
  }
  // The old number in the command's high byte is the one the reset goes to.
  EXPECT_FALSE(prot->ResetWaitBootup(5, (200 << 8) | 0x82, 0));
  adapter->WaitIdle();
  EXPECT_TRUE(adapter->Sent().empty());
  prot->NMTCommand(0, 0x01);
  adapter->WaitIdle();
  EXPECT_EQ(adapter->SentCount(0), 1);
}

TEST_F(ProtCan, ResetWaitBootupOnClosedPort) {
  EXPECT_FALSE(prot->ResetWaitBootup(5, 0x81, 0));
  EXPECT_EQ(adapter->SentCount(0x605), 0);
}

TEST_F(ProtCan, ScanNode) {
  Open();
  const std::string name = "VX5";
  adapter->Node().objects[{0x1008, 0}] = std::vector<uint8_t>(name.begin(), name.end());
  adapter->Node().objects[{0x1023, 0}] = {1};
  adapter->Node().objects[{0x100A, 0}] = {'1', '.', '2'};
  adapter->Node().objects[{0x1009, 0}] = {'B'};
  SNode record;
  ASSERT_TRUE(prot->ScanNode(5, record));
  EXPECT_EQ(record.nodeId, 5);
  EXPECT_EQ(record.deviceName, "VX5");
  EXPECT_EQ(record.serialNumber, 12345u);
  EXPECT_EQ(record.deviceMode, 1);
  EXPECT_EQ(record.softwareVersion, "1.2");
  EXPECT_EQ(record.hardwareVersion, "B");

  // A CiA 402 drive of another maker.
  adapter->Node().objects[{0x1000, 0}] = {0x92, 0x01, 0x02, 0x00};
  adapter->Node().objects[{0x1018, 1}] = {0x01, 0x02, 0x00, 0x00};
  adapter->Node().objects[{0x1008, 0}] = {'X', 0xFF};
  ASSERT_TRUE(prot->ScanNode(5, record));
  EXPECT_EQ(record.deviceMode, 3);
  EXPECT_EQ(record.deviceName, "Nameless Device");

  // No 0x1008, device type top byte 1, profile 0.
  adapter->Node().objects.erase({0x1008, 0});
  adapter->Node().objects[{0x1000, 0}] = {0x00, 0x00, 0x00, 0x01};
  ASSERT_TRUE(prot->ScanNode(5, record));
  EXPECT_EQ(record.deviceName, "TERVANI VX4");
  EXPECT_EQ(record.deviceMode, 2);
}

TEST_F(ProtCan, LssServices) {
  Open();
  adapter->Node().lssConfigState = true;
  int32_t node = -1;
  ASSERT_TRUE(prot->LSSGetNodeNr(&node));
  EXPECT_EQ(node, 5);
  EXPECT_EQ(prot->CanTransport()->CurrentNode(), 5);
  // Configure node-ID 9: nobody answers 0x1000 at node 9.
  EXPECT_TRUE(prot->LSSChangeNodeNr(9));
  EXPECT_EQ(adapter->Node().lssNodeId, 9);
  // A device already answers at node 5.
  adapter->Node().nodeId = 5;
  EXPECT_FALSE(prot->LSSChangeNodeNr(5));
  EXPECT_TRUE(prot->LSSChangeBaudrate(125000, 0));
  EXPECT_FALSE(prot->LSSChangeBaudrate(9600, 0));
  adapter->WaitIdle();
  adapter->Node().lssConfigState = false;
  EXPECT_FALSE(prot->LSSGetNodeNr(&node));
  EXPECT_EQ(node, 0);
  EXPECT_EQ(prot->UnconfiguredSlavesCount(), 0);
  adapter->WaitIdle();
  adapter->Node().lssNodeId = 0xFF;
  EXPECT_EQ(prot->UnconfiguredSlavesCount(), 1);
  EXPECT_EQ(prot->NetworkService(7, 0, 0, 0, 0), -1);
}

// The LSS service carries one byte: a number no node can have is refused before anything goes
// out, instead of configuring its low byte (383 would give 127, 511 the unconfigured 255).
TEST_F(ProtCan, LssRefusesNodeNumbersNoNodeCanHave) {
  Open();
  adapter->Node().lssConfigState = true;
  adapter->Node().lssNodeId = 5;
  adapter->WaitIdle();
  for (int32_t node : {0, -1, 128, 383, 511, 99999}) {
    adapter->ClearSent();
    EXPECT_FALSE(prot->LSSChangeNodeNr(node)) << node;
    adapter->WaitIdle();
    EXPECT_TRUE(adapter->Sent().empty()) << node;
    EXPECT_EQ(adapter->Node().lssNodeId, 5) << node;
  }
}

TEST_F(ProtCan, MessageFilter) {
  Open();
  adapter->Node().objects[{0x1014, 0}] = {0x85, 0x00, 0x00, 0x00};
  adapter->Node().objects[{0x1800, 1}] = {0x85, 0x01, 0x00, 0x40};
  adapter->Node().objects[{0x1801, 1}] = {0x85, 0x02, 0x00, 0x40};
  prot->SetupMessageFilter(5, 1, {0x181});
  EXPECT_EQ(adapter->FilterIds(), (std::vector<int32_t>{0x181, 0x85, 0x40000185, 0x40000285}));
  EXPECT_TRUE(adapter->LastFilter().useIdList);
  prot->SetupMessageFilter(5, 0, {0x181});
  EXPECT_TRUE(adapter->FilterIds().empty());
  EXPECT_FALSE(adapter->LastFilter().useIdList);
}

TEST_F(ProtCan, ConnectSearchesTheBitRate) {
  adapter->Node().bitRate = 125000;
  adapter->Node().lssConfigState = false;
  int32_t rate = 250000;
  EXPECT_EQ(prot->Connect(&rate, true), 5);
  EXPECT_EQ(rate, 125000);
  EXPECT_EQ(prot->GetBaudrate(), 125000);
  EXPECT_TRUE(prot->IsOpen());
}

TEST_F(ProtCan, FailedSearchLeavesTheRateTheCallerAskedFor) {
  adapter->Node().lssPresent = false;
  int32_t rate = 250000;
  EXPECT_EQ(prot->Connect(&rate, true), -1);
  EXPECT_EQ(rate, 250000);
  EXPECT_EQ(prot->GetBaudrate(), 250000);
  EXPECT_EQ(adapter->GetBaudrate(), 250000);
  EXPECT_TRUE(prot->IsOpen());
}

TEST_F(ProtCan, ConnectWhoseOpenFails) {
  adapter->openResult = -1;
  int32_t rate = 500000;
  EXPECT_EQ(prot->Connect(&rate, false), -1);
  EXPECT_FALSE(prot->IsOpen());
}

TEST_F(ProtCan, NmtAndRawTelegramsInTheHistory) {
  Open();
  History();
  prot->NMTCommand(5, 0x81);
  const auto sent = adapter->Sent();
  EXPECT_EQ(sent.back().cobId, 0u);
  EXPECT_EQ(sent.back().data[0], 0x81);
  EXPECT_EQ(sent.back().data[1], 5);
  auto history = History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].frames, "Id: 0x000   Transmit-Data: 81 05");
  prot->WriteHistory(false);
  prot->NMTCommand(5, 0x81);
  history = History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].text, "Hidden communication...");
}

TEST_F(ProtCan, HiddenHistoryNestsAcrossCallers) {
  Open();
  History();
  prot->WriteHistory(false);
  prot->WriteHistory(false);  // a second module hides its own secret write inside the first
  prot->WriteHistory(true);
  prot->NMTCommand(5, 0x81);
  auto history = History();
  ASSERT_EQ(history.size(), 1u) << "the inner end uncovers nothing";
  EXPECT_EQ(history[0].text, "Hidden communication...");
  prot->WriteHistory(true);
  prot->WriteHistory(true);  // one too many changes nothing
  prot->NMTCommand(5, 0x81);
  history = History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].frames, "Id: 0x000   Transmit-Data: 81 05");
  prot->WriteHistory(false);
  prot->NMTCommand(5, 0x81);
  EXPECT_EQ(History().size(), 1u) << "hidden again after the extra end";
}

using ksCreateProtFn = IProt* (*)(int32_t, IAdapter*);
using ksDestroyProtFn = void (*)(IProt*);

TEST(ProtoCanModule, ExportsCreateAndDestroy) {
  const std::string path = std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so";
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto create = reinterpret_cast<ksCreateProtFn>(dlsym(module, "ksCreateProt"));
  auto destroy = reinterpret_cast<ksDestroyProtFn>(dlsym(module, "ksDestroyProt"));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  EXPECT_EQ(create(1, nullptr), nullptr);
  destroy(nullptr);
  CFakeCanAdapter adapter(3, 1);
  IProt* prot = create(3, &adapter);
  ASSERT_NE(prot, nullptr);
  EXPECT_EQ(prot->GetPortId(), 3);
  EXPECT_FALSE(prot->IsOpen());
  destroy(prot);
  dlclose(module);
}

}  // namespace

namespace {

TEST_F(ProtCan, BootupDuringAutobaudIsLoggedOnceAndDeliveredAfterIt) {
  std::atomic<bool> booted{false};
  adapter->Node().override = [&booted](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId == 0x7EE && !booted.exchange(true)) {
      return std::vector<CanFrame>{MakeFrame(0x85, {0x10, 0x81}), MakeFrame(0x705, {0x00})};
    }
    return std::nullopt;
  };
  prot->AddBootupHandler(&OnBootupCtx, &bootups);
  prot->AddEmcyHandler(&OnEmcyCtx, &recorder);
  SCanTimings timings;
  timings.openDelayMs = 0;
  timings.autoBaudMs = 100;
  timings.autoBaudSliceMs = 5;
  prot->CanTransport()->SetTimings(timings);
  Open();
  ASSERT_TRUE(bootups.Wait(1));
  ASSERT_TRUE(recorder.Wait(1));
  const auto history = History();
  const auto bootupRecords = std::count_if(history.begin(), history.end(), [](const SHistoryRecord& r) {
    return r.kind == HistoryReceived && r.text == BuildBootupText(5, "");
  });
  EXPECT_EQ(bootupRecords, 1);
  EXPECT_LE(adapter->SentCount(0x7EE), 24);
}

TEST_F(ProtCan, RemoteRequestsToErrorControlIdsAreGuarded) {
  Open();
  ASSERT_TRUE(prot->SendTelegram(0x705, nullptr, 255));
  ASSERT_TRUE(prot->SendTelegram(0x705, nullptr, 255));
  ASSERT_TRUE(prot->SendTelegram(0x181, nullptr, 255));
  ASSERT_TRUE(WaitFor([&] { return adapter->SentCount(0x181) == 1; }));
  const auto guards = prot->CanTransport()->GuardEntries();
  ASSERT_EQ(guards.size(), 1u);
  EXPECT_EQ(guards[0].cobId, 0x705u);
  EXPECT_EQ(guards[0].pending, 2);
  // The guarding answer is told from a heartbeat.
  prot->AddNMTHandler(&OnNmtCtx, &recorder);
  adapter->Inject(MakeFrame(0x705, {0x05}));
  ASSERT_TRUE(recorder.Wait(1));
  const auto history = History();
  EXPECT_TRUE(Contains(history, HistoryReceived, BuildNmtText(5, 5)));
}

TEST_F(ProtCan, DestroyWithQueuedRequestsCallsNoListener) {
  Open();
  adapter->Node().silentObjects.insert({0x2000, 0});
  prot->AddSDOHandler(&OnSdoCtx, &sdo);
  SSdoio read{};
  read.node = 5;
  read.index = 0x2000;
  for (int i = 0; i < 3; ++i) prot->RequestSDO(read);
  prot.reset();  // the transfer in progress ends by its timeout; the rest are discarded
  EXPECT_LE(sdo.recorder.Calls().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ProtCan, NetworkServiceRetriesWithExtraVendorIds) {
  Open();
  adapter->Node().identity[0] = 0x4711;
  EXPECT_EQ(prot->NetworkService(2, 0x004B5300, 0x30, 0x10000, 12345), -1);
  EXPECT_EQ(prot->NetworkService(4, 0x4711, 0, 0, 0), 0);
  EXPECT_EQ(prot->NetworkService(2, 0x004B5300, 0x30, 0x10000, 12345), 0);
  adapter->WaitIdle();
  EXPECT_TRUE(adapter->Node().lssConfigState);
  EXPECT_EQ(prot->NetworkService(0, 0, 0, 0, 0), 0);
}

// Each set-up of a port registers its vendor ids again; a refused request then tries each once.
TEST_F(ProtCan, AVendorIdRegisteredAgainIsTriedOnce) {
  Open();
  adapter->Node().identity[0] = 0x4711;
  for (int setup = 0; setup < 3; ++setup)
    EXPECT_EQ(prot->NetworkService(4, 0x1234, 0, 0, 0), 0);
  EXPECT_EQ(prot->NetworkService(4, 0x4711, 0, 0, 0), 0);
  adapter->ClearSent();
  EXPECT_EQ(prot->NetworkService(2, 0x004B5300, 0x30, 0x10000, 12345), 0);
  adapter->WaitIdle();
  int tries = 0;
  for (const CanFrame& f : adapter->Sent())
    if (f.cobId == 0x7E5 && f.data[0] == 0x40 && f.data[1] == 0x34 && f.data[2] == 0x12)
      ++tries;
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(prot->NetworkService(0, 0, 0, 0, 0), 0);
}

}  // namespace

namespace {

TEST_F(ProtCan, ListenerListsAllowDuplicatesAndRemoveThemTogether) {
  Open();
  CRecorder other;
  prot->AddBootupHandler(&OnBootupCtx, &recorder);
  prot->AddBootupHandler(&OnBootupCtx, &recorder);
  prot->AddBootupHandler(&OnBootupCtx, &other);
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(recorder.Wait(2));
  ASSERT_TRUE(other.Wait(1));
  prot->RemoveBootupHandler(&OnBootupCtx, &recorder);
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(other.Wait(2));
  EXPECT_EQ(recorder.Calls().size(), 2u);
  prot->RemoveBootupHandler(&OnBootupCtx, &other);
  prot.reset();  // other goes out of scope after the workers have ended
}

// A listener held inside its call until the test lets it go.
struct SHeldListener {
  std::mutex mutex;
  std::condition_variable changed;
  bool inside = false;  // guarded by mutex
  bool release = false;  // guarded by mutex
  bool WaitInside() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, ks::test::kHangGuard, [&] { return inside; });
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    changed.notify_all();
  }
  static void OnBootup(void* ctx, int32_t, const char*) {
    auto* self = static_cast<SHeldListener*>(ctx);
    std::unique_lock lock(self->mutex);
    self->inside = true;
    self->changed.notify_all();
    self->changed.wait(lock, [&] { return self->release; });
  }
};

TEST_F(ProtCan, RemovingAListenerWaitsForItsCallUnderWay) {
  Open();
  SHeldListener held;
  prot->AddBootupHandler(&SHeldListener::OnBootup, &held);
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(held.WaitInside());
  std::atomic<bool> removed{false};
  std::thread remover([&] {
    prot->RemoveBootupHandler(&SHeldListener::OnBootup, &held);
    removed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(removed.load()) << "returned while the listener still ran";
  held.Release();
  remover.join();
  EXPECT_TRUE(removed.load());
}

void RemoveItself(void* ctx, int32_t node, const char* text) {
  auto* recorder = static_cast<CRecorder*>(ctx);
  recorder->Add("bootup " + std::to_string(node) + " " + text);
  gProtToLeave->RemoveBootupHandler(&RemoveItself, ctx);
}

TEST_F(ProtCan, AListenerMayRemoveItselfDuringItsCall) {
  Open();
  gProtToLeave = prot.get();
  prot->AddBootupHandler(&RemoveItself, &recorder);
  prot->AddBootupHandler(&OnBootupCtx, &bootups);
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(bootups.Wait(1));
  adapter->Inject(MakeFrame(0x705, {0x00}));
  ASSERT_TRUE(bootups.Wait(2));
  EXPECT_EQ(recorder.Calls().size(), 1u);
  gProtToLeave = nullptr;
}

TEST_F(ProtCan, ConnectionStateOfTheBusAndOfNodes) {
  Open();
  EXPECT_TRUE(prot->IsConnected(5));
  EXPECT_FALSE(prot->IsConnected(0));
  EXPECT_TRUE(prot->IsConnected(-1));
  adapter->busError = true;
  EXPECT_FALSE(prot->IsConnected(-1));
  EXPECT_EQ(prot->GetAbortMessage(0), "");
  EXPECT_EQ(prot->GetEmcyMessage(0), "");
  // The time-out set goes to the transfers that follow, 500 ms at least.
  prot->SetObjTimeout(100);
  EXPECT_TRUE(prot->IsConnected(5));
  EXPECT_EQ(prot->CanTransport()->GetTimeout(), 500);
  prot->SetObjTimeout(2000);
  EXPECT_TRUE(prot->IsConnected(5));
  EXPECT_EQ(prot->CanTransport()->GetTimeout(), 2000);
  prot->SetObjTimeout(0);
}

// A thread's time-out is its own: a store given three seconds keeps them although another
// thread gave its own write the default just before the store and again while the store
// runs. The drive notes the time-out of the transfer it answers.
TEST_F(ProtCan, ATransfersTimeOutIsThatOfItsOwnThread) {
  Open();
  std::atomic<int> storeTimeout{0};
  std::atomic<int> afterOtherThread{0};
  adapter->Node().objects[{0x1010, 1}] = {0, 0, 0, 0};
  adapter->Node().override = [&](const CanFrame& f) -> std::optional<std::vector<CanFrame>> {
    const int index = f.data[1] | f.data[2] << 8;
    if (f.cobId == 0x605 && (f.data[0] & 0xE0) == 0x20 && index == 0x1010) {
      storeTimeout = prot->CanTransport()->GetTimeout();
      // the adapter's thread is another one than the store's
      prot->SetObjTimeout(0);
      afterOtherThread = prot->CanTransport()->GetTimeout();
    }
    return std::nullopt;
  };
  prot->SetObjTimeout(3000);
  std::thread other([&] {
    uint32_t abortCode = 0;
    prot->SetObjTimeout(0);
    EXPECT_EQ(prot->SetObj(5, 0x2005, 0, 1, 4, &abortCode), 0);
    prot->SetObjTimeout(0);
  });
  other.join();
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->SetObj(5, 0x1010, 1, 0x65766173, 4, &abortCode), 0);
  prot->SetObjTimeout(0);
  adapter->WaitIdle();
  EXPECT_EQ(storeTimeout.load(), 3000);
  EXPECT_EQ(afterOtherThread.load(), 3000);
}

}  // namespace

namespace {

std::vector<CanFrame> SentOn(CFakeCanAdapter& adapter, uint32_t cobId) {
  std::vector<CanFrame> frames;
  for (const auto& f : adapter.Sent()) {
    if (f.cobId == cobId) frames.push_back(f);
  }
  return frames;
}

std::vector<uint8_t> Data(const CanFrame& f) { return std::vector<uint8_t>(f.data, f.data + 8); }

// New data with the previous toggle bit is not a repeat:
// the client aborts with 0x05030000 at once instead of waiting for its timeout.
TEST_F(ProtCan, UploadSegmentWithStaleToggleIsAbortedAtOnce) {
  Open();
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId != 0x605) return std::nullopt;
    if (r.data[0] == 0x40 && r.data[1] == 0x08 && r.data[2] == 0x10)
      return std::vector<CanFrame>{MakeFrame(0x585, {0x41, 0x08, 0x10, 0x00, 0x28, 0x00, 0x00, 0x00})};
    if (r.data[0] == 0x60) return std::vector<CanFrame>{MakeFrame(0x585, {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g'})};
    if (r.data[0] == 0x70) return std::vector<CanFrame>{MakeFrame(0x585, {0x00, 'h', 'i', 'j', 'k', 'l', 'm', 'n'})};
    return std::nullopt;
  };
  // A wait for the time-out would end in a time-out (-2), not in the client's abort.
  prot->SetObjTimeout(ks::test::kHangGuardMs);
  adapter->ClearSent();
  History();
  std::string text;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetStrObj(5, 0x1008, 0, text, &abortCode), -3) << "no wait for the timeout";
  EXPECT_EQ(abortCode, 0x05030000u);
  adapter->WaitIdle();
  const auto frames = SentOn(*adapter, 0x605);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(Data(frames[3]), (std::vector<uint8_t>{0x80, 0x08, 0x10, 0x00, 0x00, 0x00, 0x03, 0x05}));
  const auto history = History();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().status, HistoryError);
  EXPECT_NE(history.back().text.find("Toggle bit not alternated"), std::string::npos) << history.back().text;
}

// A download acknowledge with the wrong toggle that is no repeat ends the write.
TEST_F(ProtCan, DownloadAcknowledgeWithWrongToggleIsAbortedAtOnce) {
  Open();
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId != 0x605) return std::nullopt;
    if (r.data[0] == 0x20) return std::vector<CanFrame>{MakeFrame(0x585, {0x60, 0x02, 0x20, 0x00})};
    if ((r.data[0] & 0xE0) == 0x00) return std::vector<CanFrame>{MakeFrame(0x585, {0x30})};  // toggle 1 for segment 0
    return std::nullopt;
  };
  prot->SetObjTimeout(ks::test::kHangGuardMs);  // a wait for it would end in -2
  adapter->ClearSent();
  const std::vector<uint8_t> data(10, 0x11);
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->SetBufObj(5, 0x2002, 0, data, &abortCode), -3);
  EXPECT_EQ(abortCode, 0x05030000u);
  adapter->WaitIdle();
  const auto frames = SentOn(*adapter, 0x605);
  ASSERT_EQ(frames.size(), 3u) << "initiate, segment 0, abort; no second segment";
  EXPECT_EQ(Data(frames[2]), (std::vector<uint8_t>{0x80, 0x02, 0x20, 0x00, 0x00, 0x00, 0x03, 0x05}));
}

// A timeout leaves no server inside its transfer: the client aborts with 0x05040000.
TEST_F(ProtCan, TimeoutSendsAbortForTheObject) {
  Open();
  adapter->Node().silentObjects.insert({0x2001, 3});
  prot->SetObjTimeout(100);
  adapter->ClearSent();
  History();
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(5, 0x2001, 3, &value, &abortCode), -2);
  adapter->WaitIdle();
  auto frames = SentOn(*adapter, 0x605);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Data(frames[1]), (std::vector<uint8_t>{0x80, 0x01, 0x20, 0x03, 0x00, 0x00, 0x04, 0x05}));
  const auto history = History();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[1].status, HistoryTimeout);
  EXPECT_EQ(history[2].kind, HistorySent);
  EXPECT_EQ(history[2].frames, CProtocolCAN::TransmitFrameText(frames[1]));

  // A segmented upload that stops in the middle, and a write.
  adapter->Node().objects[{0x1008, 0}] = std::vector<uint8_t>(20, 'x');
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId == 0x605 && r.data[0] == 0x70) return std::vector<CanFrame>{};
    return std::nullopt;
  };
  adapter->ClearSent();
  std::string text;
  EXPECT_EQ(prot->GetStrObj(5, 0x1008, 0, text, &abortCode), -2);
  adapter->WaitIdle();
  frames = SentOn(*adapter, 0x605);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(Data(frames[3]), (std::vector<uint8_t>{0x80, 0x08, 0x10, 0x00, 0x00, 0x00, 0x04, 0x05}));
  adapter->Node().silentObjects.insert({0x2005, 0});
  adapter->ClearSent();
  EXPECT_EQ(prot->SetObj(5, 0x2005, 0, 1, 4, &abortCode), -2);
  adapter->WaitIdle();
  frames = SentOn(*adapter, 0x605);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Data(frames[1]), (std::vector<uint8_t>{0x80, 0x05, 0x20, 0x00, 0x00, 0x00, 0x04, 0x05}));

  // The abort transfer itself is not confirmed: its timeout sends no second abort.
  adapter->ClearSent();
  EXPECT_EQ(prot->AbortSDO(5, 0x2000, 1, 0x08000000), -2);
  adapter->WaitIdle();
  EXPECT_EQ(SentOn(*adapter, 0x605).size(), 1u);
}

// A node that answers every segment request but never sends the last segment. It gives up by
// itself after `limit` segments, so that a client without bounds ends by timeout, not never.
std::function<std::optional<std::vector<CanFrame>>(const CanFrame&)> EndlessUpload(
    std::initializer_list<uint8_t> initiate, std::atomic<int>* segments, int delayMs, int limit) {
  const std::vector<uint8_t> first(initiate);
  return [first, segments, delayMs, limit](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId != 0x605) return std::nullopt;
    if (r.data[0] == 0x40 && r.data[1] == 0x08 && r.data[2] == 0x10) {
      CanFrame f = MakeFrame(0x585, {});
      std::copy(first.begin(), first.end(), f.data);
      return std::vector<CanFrame>{f};
    }
    if ((r.data[0] & 0xEF) != 0x60) return std::nullopt;
    if (segments->fetch_add(1) >= limit) return std::vector<CanFrame>{};
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    return std::vector<CanFrame>{MakeFrame(0x585, {static_cast<uint8_t>(r.data[0] & 0x10), 1, 2, 3, 4, 5, 6, 7})};
  };
}

// The upload ends at the client's bound, and a stop written meanwhile from another thread goes
// out as soon as the port is free.
TEST_F(ProtCan, AnUploadThatNeverEndsIsCutOffAndAStopGetsThrough) {
  Open();
  adapter->Node().objects[{0x6040, 0}] = {0x0F, 0x00};
  std::atomic<int> segments{0};
  const int limit = 3 * static_cast<int>(kSdoMaxUploadBytes / 7);
  adapter->Node().override = EndlessUpload({0x40, 0x08, 0x10, 0x00}, &segments, 0, limit);
  std::atomic<int> stop{1};
  std::thread halt([&] {
    while (segments.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    uint32_t abortCode = 0;
    stop = prot->SetObj(5, 0x6040, 0, 0x0002, 2, &abortCode);  // quick stop
  });
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetBufObj(5, 0x1008, 0, data, &abortCode), -3);
  halt.join();
  EXPECT_EQ(abortCode, kSdoAbortTooLong);
  EXPECT_EQ(data.size(), kSdoMaxUploadBytes);
  EXPECT_LT(segments.load(), limit);
  EXPECT_EQ(stop.load(), 0);
  adapter->WaitIdle();
  EXPECT_EQ((adapter->Node().written[{0x6040, 0}]), (std::vector<uint8_t>{0x02, 0x00}));
}

// The node's answer waits for a stop to be asked on the port; a port that never asks one (the
// stop not wired to the transfers) gets it at the hang guard, so the test fails instead of hanging.
void HoldUntilStopAsked(CProtocolCAN& transport) {
  ks::test::PumpUntil([&] { return transport.IsStopAsked(); }, ks::test::Pause);
}

// A stop on the port while an upload without announced size runs: the port's close, or an abort
// through the protocol object, ends the upload at its next segment with the client's abort, and
// the read fails. Without it the stop would wait for 64 KiB of segments. From the 20th segment
// on, the node answers only once the stop is asked.
TEST_F(ProtCan, ACloseOrAnAbortEndsAnUploadAtItsNextSegment) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "close" : "abort");
    Open();
    std::atomic<int> segments{0};
    const auto endless = EndlessUpload({0x40, 0x08, 0x10, 0x00}, &segments, 0, 3 * int(kSdoMaxUploadBytes / 7));
    CProtocolCAN* transport = prot->CanTransport();
    adapter->Node().override = [&, endless](const CanFrame& r) {
      if (r.cobId == 0x605 && (r.data[0] & 0xEF) == 0x60 && segments.load() >= 20) HoldUntilStopAsked(*transport);
      return endless(r);
    };
    adapter->ClearSent();
    std::thread stopper([&] {
      while (segments.load() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (close)
        prot->CloseCom();
      else
        prot->AbortSDO(5, 0x1008, 0, 0x05040000);
    });
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    EXPECT_EQ(prot->GetBufObj(5, 0x1008, 0, data, &abortCode), -3);
    stopper.join();
    EXPECT_EQ(abortCode, kSdoAbortGeneral);
    EXPECT_LE(segments.load(), 21) << "no segment asked for after the stop";
    EXPECT_LE(data.size(), 21u * 7u);
    adapter->WaitIdle();
    const auto frames = SentOn(*adapter, 0x605);
    const std::vector<uint8_t> stopAbort{0x80, 0x08, 0x10, 0x00, 0x00, 0x00, 0x00, 0x08};
    EXPECT_NE(std::find_if(frames.begin(), frames.end(), [&](const CanFrame& f) { return Data(f) == stopAbort; }),
              frames.end());
    adapter->Node().override = nullptr;
    if (!close) prot->CloseCom();
  }
}

// The same for a segmented download: the next segment does not go out, the node is told. From
// the tenth segment on, the node acknowledges only once the close is asked.
TEST_F(ProtCan, ACloseEndsASegmentedDownloadAtItsNextSegment) {
  Open();
  std::atomic<int> segments{0};
  CProtocolCAN* transport = prot->CanTransport();
  adapter->Node().override = [&](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId != 0x605) return std::nullopt;
    if (r.data[0] == 0x21 || r.data[0] == 0x20)
      return std::vector<CanFrame>{MakeFrame(0x585, {0x60, r.data[1], r.data[2], r.data[3]})};
    if ((r.data[0] & 0xE0) != 0x00) return std::nullopt;
    if (segments.fetch_add(1) + 1 >= 10) HoldUntilStopAsked(*transport);
    return std::vector<CanFrame>{MakeFrame(0x585, {static_cast<uint8_t>(0x20 | (r.data[0] & 0x10))})};
  };
  adapter->ClearSent();
  std::thread stopper([&] {
    while (segments.load() < 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    prot->CloseCom();
  });
  const std::vector<uint8_t> data(7 * 1000, 0x55);
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->SetBufObj(5, 0x2002, 0, data, &abortCode), -3);
  stopper.join();
  EXPECT_EQ(abortCode, kSdoAbortGeneral);
  EXPECT_EQ(segments.load(), 10);
  adapter->WaitIdle();
  const auto frames = SentOn(*adapter, 0x605);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(Data(frames.back()), (std::vector<uint8_t>{0x80, 0x02, 0x20, 0x00, 0x00, 0x00, 0x00, 0x08}));
  adapter->Node().override = nullptr;
}

// A node that keeps sending segments just within the SDO timeout is cut off at the upload's
// overall deadline, long before its segments would end it.
TEST_F(ProtCan, ASlowUploadEndsAtItsOverallDeadline) {
  Open();
  std::atomic<int> segments{0};
  // 70 bytes indicated: ten segments would fit, the deadline comes after about seven.
  adapter->Node().override = EndlessUpload({0x41, 0x08, 0x10, 0x00, 70, 0, 0, 0}, &segments, 300, 20);
  adapter->ClearSent();
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetBufObj(5, 0x1008, 0, data, &abortCode), -2);
  EXPECT_LT(segments.load(), 10);
  adapter->WaitIdle();
  const auto frames = SentOn(*adapter, 0x605);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(Data(frames.back()), (std::vector<uint8_t>{0x80, 0x08, 0x10, 0x00, 0x00, 0x00, 0x04, 0x05}));
}

// The overall deadline follows the port's bit rate: at 1 Mbit/s a node that takes 20 ms for
// every segment of 1400 bytes is cut off after about two and a half seconds, before its
// segments would run into the size bound.
TEST_F(ProtCan, ADawdlingUploadEndsAtTheDeadlineOfTheBusRate) {
  adapter->Node().bitRate = 1000000;
  Open(1000000);
  std::atomic<int> segments{0};
  adapter->Node().override = EndlessUpload({0x41, 0x08, 0x10, 0x00, 0x78, 0x05, 0, 0}, &segments, 20, 400);
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetBufObj(5, 0x1008, 0, data, &abortCode), -2);
  EXPECT_EQ(abortCode, 0u);
  EXPECT_LT(segments.load(), 200);
  adapter->WaitIdle();
}

// A server's abort with index and sub-index 0 during a transfer ends it with its code.
TEST_F(ProtCan, ServerAbortWithoutObjectEndsTheTransfer) {
  Open();
  adapter->Node().objects[{0x1008, 0}] = std::vector<uint8_t>(20, 'x');
  adapter->Node().override = [](const CanFrame& r) -> std::optional<std::vector<CanFrame>> {
    if (r.cobId == 0x605 && r.data[0] == 0x70)
      return std::vector<CanFrame>{MakeFrame(0x585, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x05})};
    return std::nullopt;
  };
  prot->SetObjTimeout(ks::test::kHangGuardMs);  // a wait for it would end in -2
  std::string text;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetStrObj(5, 0x1008, 0, text, &abortCode), -3);
  EXPECT_EQ(abortCode, 0x05040000u);
}

TEST_F(ProtCan, CompletionTextsOfSegmentedUploads) {
  Open();
  std::vector<uint8_t> control = {'A', 'B', 0x01, 'C', 'D', 'E'};
  std::vector<uint8_t> longText(60, 'x');
  std::vector<uint8_t> padded = {'V', 'X', '5', 0, 0, 0, 0, 0};
  adapter->Node().objects[{0x2010, 0}] = control;
  adapter->Node().objects[{0x2011, 0}] = longText;
  adapter->Node().objects[{0x2012, 0}] = padded;
  History();
  std::vector<uint8_t> bytes;
  std::string text;
  uint32_t abortCode = 0, value = 0;
  ASSERT_EQ(prot->GetBufObj(5, 0x2010, 0, bytes, &abortCode), 0);  // read of a buffer object
  ASSERT_EQ(prot->GetObj(5, 0x2010, 0, &value, &abortCode), 0);    // plain read of the same object
  ASSERT_EQ(prot->GetBufObj(5, 0x2011, 0, bytes, &abortCode), 0);
  ASSERT_EQ(prot->GetStrObj(5, 0x2012, 0, text, &abortCode), 0);  // a text padded with zeros
  EXPECT_EQ(text, "VX5");
  const auto history = History();
  ASSERT_EQ(history.size(), 8u);
  EXPECT_EQ(history[1].text, history[0].text + " = ...");
  // Bytes from the drive that are not printable would break the line where it is shown or
  // exported: they appear as dots, as in every other history line.
  EXPECT_EQ(history[3].text, history[2].text + " = AB.CDE");
  EXPECT_EQ(history[5].text, history[4].text + " = " + std::string(50, 'x') + "...");
  EXPECT_NE(history[5].frames.find("\n..."), std::string::npos);
  EXPECT_EQ(history[7].text, history[6].text + " = VX5.....");
  for (const auto& record : history) EXPECT_EQ(record.text.find('\0'), std::string::npos) << record.text;
}

TEST_F(ProtCan, ExpeditedWriteAndAbortFrames) {
  Open();
  adapter->ClearSent();
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->SetObj(5, 0x2000, 1, 0x00332211, 3, &abortCode), 0);
  auto frames = SentOn(*adapter, 0x605);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(std::vector<uint8_t>(frames[0].data, frames[0].data + 8),
            (std::vector<uint8_t>{0x27, 0x00, 0x20, 0x01, 0x11, 0x22, 0x33, 0x00}));
  History();
  EXPECT_EQ(prot->AbortSDO(5, 0x2000, 1, 0x08000000), -2);
  const auto history = History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].kind, HistorySent);
  EXPECT_EQ(history[0].index, 0);
  EXPECT_EQ(history[0].subIndex, 0);
  EXPECT_EQ(history[1].status, HistoryTimeout);
}

TEST_F(ProtCan, AWriteOfNoBytesIsRefusedAndSendsNothing) {
  // Sent, it would write four zero bytes into the object and report success.
  Open();
  adapter->ClearSent();
  History();
  uint32_t abortCode = 7;
  EXPECT_EQ(prot->SetObj(5, 0x2000, 1, 0x1234, 0, &abortCode), -4);
  EXPECT_EQ(abortCode, 0u);
  const std::vector<uint8_t> none;
  EXPECT_EQ(prot->CanTransport()->WriteObject(5, 0x2000, 1, &none, &abortCode), eTransferNotSent);
  EXPECT_EQ(prot->CanTransport()->WriteObject(5, 0x2000, 1, nullptr, &abortCode), eTransferNotSent);
  EXPECT_TRUE(adapter->Sent().empty());
  EXPECT_TRUE(History().empty());
}

TEST_F(ProtCan, LssFramesOfDetectionAndIdentification) {
  Open();
  adapter->Node().lssPresent = false;
  adapter->ClearSent();
  History();
  int32_t rate = 500000;
  EXPECT_EQ(prot->Connect(&rate, false), -1);  // no SDO probe yet: the current node is unknown
  EXPECT_EQ(adapter->SentCount(0x605), 0);
  auto lss = SentOn(*adapter, 0x7E5);
  ASSERT_EQ(lss.size(), 3u);
  EXPECT_EQ(lss[0].data[0], 0x04);
  EXPECT_EQ(lss[0].data[1], 1);
  EXPECT_EQ(lss[1].data[0], 0x5E);
  EXPECT_EQ(lss[2].data[0], 0x04);
  EXPECT_EQ(lss[2].data[1], 0);
  const auto history = History();
  EXPECT_TRUE(Contains(history, HistorySent, "LSS inquire node-ID"));
  EXPECT_EQ(std::count_if(history.begin(), history.end(),
                          [](const SHistoryRecord& r) { return r.status == HistoryTimeout; }),
            1);

  adapter->ClearSent();
  EXPECT_EQ(prot->NetworkService(3, 0x004B5300, 0x30, 0, 1234), 0);
  lss = SentOn(*adapter, 0x7E5);
  ASSERT_EQ(lss.size(), 6u);
  auto value = [](const CanFrame& f) {
    return static_cast<uint32_t>(f.data[1] | f.data[2] << 8 | f.data[3] << 16) | static_cast<uint32_t>(f.data[4]) << 24;
  };
  const uint8_t commands[] = {0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B};
  const uint32_t values[] = {0x004B5300, 0x30, 0, 0xFFFFFFFF, 1234, 1234};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lss[i].data[0], commands[i]);
    EXPECT_EQ(value(lss[i]), values[i]);
  }
}

}  // namespace
