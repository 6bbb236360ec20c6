// The network protocol object and its transport over an in-memory network adapter whose
// interface library answers every SDO call at once.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ProtProtoNet.h"

namespace protocol::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Key = std::pair<int, int>;

// An SDO peer: objects that read back, objects that abort, objects whose call fails.
class CFakeNetAdapter : public IAdapterNET {
 public:
  void SetDataCallback(DataCallback) override {}
  int Open() override { return openResult; }
  void Close() override {}
  void GetPortSetting(std::string& kind, int* a, int* b) override {
    kind = "NET";
    *a = 1;
    *b = 0;
  }
  int SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) override {
    std::lock_guard lock(mutex);
    ++calls;
    const Key key{index, subindex};
    if (node != nodeId || failing.count(key)) return -1;
    if (auto it = aborts.find(key); it != aborts.end()) {
      *abortCode = it->second;
      return 0;
    }
    auto it = objects.find(key);
    if (it == objects.end()) {
      *abortCode = 0x06020000;
      return 0;
    }
    std::fill(buffer, buffer + size, 0);
    std::copy_n(it->second.begin(), std::min<size_t>(it->second.size(), static_cast<size_t>(size)), buffer);
    return static_cast<int>(overstateCount ? it->second.size() + 100 : it->second.size());
  }
  bool SDOWrite(int node, int index, int subindex, int size, const uint8_t* data, uint32_t* abortCode) override {
    std::lock_guard lock(mutex);
    ++calls;
    const Key key{index, subindex};
    if (node != nodeId || failing.count(key)) return false;
    if (auto it = aborts.find(key); it != aborts.end()) {
      *abortCode = it->second;
      return false;
    }
    objects[key].assign(data, data + size);
    return true;
  }

  std::mutex mutex;  // guards everything below
  int openResult = 0;
  int nodeId = 5;
  int calls = 0;
  bool overstateCount = false;  // a library that reports more bytes than it may place
  std::map<Key, Bytes> objects;
  std::map<Key, uint32_t> aborts;
  std::map<Key, bool> failing;
};

class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    adapter.objects[{0x1000, 0}] = {0x92, 0x01, 0x02, 0x00};
    prot = std::make_unique<CProtProtoNet>(4, &adapter);
  }
  void TearDown() override { prot.reset(); }

  CProtocolNET& Net() { return *prot->NetTransport(); }
  std::vector<SHistoryRecord> History() {
    std::vector<SHistoryRecord> records;
    SHistoryRecord record;
    while (prot->GetCommunicationHistory(record)) records.push_back(record);
    return records;
  }
  std::string AnswerLineOfRead(const Bytes& object, bool dataRead) {
    adapter.objects[{0x2000, 1}] = object;
    History();
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    const int result = dataRead ? Net().ReadObjectData(5, 0x2000, 1, &data, &abortCode)
                                : Net().ReadObject(5, 0x2000, 1, &data, &abortCode);
    EXPECT_EQ(result, eTransferDone);
    EXPECT_EQ(data, object);
    return History().at(1).text;
  }

  CFakeNetAdapter adapter;
  std::unique_ptr<CProtProtoNet> prot;
};

TEST_F(NetFixture, OpenAndCloseLines) {
  EXPECT_EQ(prot->OpenCom(), 0);
  prot->CloseCom();
  const auto history = History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].text, "NET1 opened");
  EXPECT_EQ(history[0].kind, HistoryInfo);
  EXPECT_EQ(history[1].text, "NET closed");

  adapter.openResult = -2;
  EXPECT_EQ(prot->OpenCom(), -5);
  adapter.openResult = -1;
  EXPECT_EQ(prot->OpenCom(), -1);
  EXPECT_EQ(Net().Open(), 1);
  EXPECT_TRUE(History().empty());
}

TEST_F(NetFixture, ValueReadLines) {
  adapter.objects[{0x2000, 1}] = {0x05};
  uint32_t value = 0;
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->GetObj(5, 0x2000, 1, &value, &abortCode), 0);
  EXPECT_EQ(value, 5u);
  const auto history = History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].kind, HistorySent);
  EXPECT_EQ(history[0].text, "5 GOBJ 2000.01");
  EXPECT_EQ(history[0].frames, "N/A");
  EXPECT_EQ(history[0].index, 0x2000);
  EXPECT_EQ(history[0].subIndex, 1);
  EXPECT_EQ(history[1].kind, HistoryAnswer);
  EXPECT_EQ(history[1].text, "5 GOBJ 2000.01 = 5 (0x05)");
  EXPECT_EQ(history[1].status, HistoryOk);

  EXPECT_EQ(AnswerLineOfRead({0x37, 0x06}, false), "5 GOBJ 2000.01 = 1591 (0x0637)");
  EXPECT_EQ(AnswerLineOfRead({0xFF, 0xFF, 0xFF, 0xFF}, false), "5 GOBJ 2000.01 = -1 (0xFFFFFFFF)");
}

TEST_F(NetFixture, DataReadLines) {
  struct SCase {
    Bytes object;
    std::string tail;
  };
  const std::string sixty(60, 'p');
  const std::string fifty(50, 'q');
  const SCase cases[] = {
      {Bytes(sixty.begin(), sixty.end()), " = " + sixty.substr(0, 50) + "..."},
      {Bytes(fifty.begin(), fifty.end()), " = " + fifty},
      {{'A', 'B', 'C', 0, 0}, " = ABC"},
      {{'A', 'B', 0, 'C'}, " = ..."},
      {{'A', 0xE4}, " = ..."},
      {{}, " = "},  // an empty object is read successfully
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnswerLineOfRead(c.object, true), "5 GLOBJ 2000.01" + c.tail);
  }
}

TEST_F(NetFixture, FailedReads) {
  adapter.aborts[{0x2000, 2}] = 0x06020000;
  adapter.failing[{0x2000, 3}] = true;
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  EXPECT_EQ(Net().ReadObject(5, 0x2000, 2, &data, &abortCode), eTransferAborted);
  EXPECT_EQ(abortCode, 0x06020000u);
  EXPECT_EQ(Net().ReadObject(5, 0x2000, 3, &data, &abortCode), eTransferTimeout);
  EXPECT_EQ(abortCode, 0u);
  EXPECT_TRUE(data.empty());
  const auto history = History();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[1].text,
            "5 GOBJ 2000.02 = Request aborted: Object does not exist in the object dictionary (Abort Code = 0x06020000)");
  EXPECT_EQ(history[1].status, HistoryError);
  EXPECT_TRUE(history[3].text.empty());
  EXPECT_EQ(history[3].status, HistoryTimeout);

  uint32_t value = 0;
  EXPECT_EQ(prot->GetObj(5, 0x2000, 2, &value, &abortCode), -3);
  EXPECT_EQ(prot->GetObj(5, 0x2000, 3, &value, &abortCode), -2);
}

TEST_F(NetFixture, ACountBeyondTheBufferIsCut) {
  adapter.overstateCount = true;
  adapter.objects[{0x2000, 1}] = {1, 2, 3, 4};
  std::vector<uint8_t> data;
  uint32_t abortCode = 0;
  EXPECT_EQ(Net().ReadObject(5, 0x2000, 1, &data, &abortCode), eTransferDone);
  EXPECT_EQ(data, (Bytes{1, 2, 3, 4}));
}

TEST_F(NetFixture, WriteLines) {
  struct SCase {
    Bytes bytes;
    std::string line;
  };
  const SCase cases[] = {
      {{0x0F, 0x00}, "5 SOBJ 2000.01 000F (15) = ..."},
      {{'A'}, "5 SOBJ 2000.01 41 (65) = A"},
      {{1, 2, 3, 4}, "5 SOBJ 2000.01 04030201 (67305985) = OK"},
  };
  for (const auto& c : cases) {
    History();
    uint32_t abortCode = 0;
    EXPECT_EQ(Net().WriteObject(5, 0x2000, 1, &c.bytes, &abortCode), eTransferDone);
    EXPECT_EQ(History().at(1).text, c.line);
  }
  // A long block travels whole; its request line shows the first eight bytes.
  Bytes block(20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i + 1);
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->SetBufObj(5, 0x2000, 2, block, &abortCode), 0);
  EXPECT_EQ((adapter.objects[{0x2000, 2}]), block);
  const auto history = History();
  EXPECT_EQ(history.at(0).text.rfind("5 SOBJ 2000.02 0807060504030201", 0), 0u);
  EXPECT_EQ(history.at(1).text, history.at(0).text + " = OK");

  // No bytes are no write: nothing reaches the drive, nothing is logged, and it is no success.
  const int calls = adapter.calls;
  EXPECT_EQ(prot->SetBufObj(5, 0x2000, 3, Bytes{}, &abortCode), -1);
  EXPECT_EQ(adapter.calls, calls);
  EXPECT_EQ(adapter.objects.count({0x2000, 3}), 0u);
  EXPECT_TRUE(History().empty());
}

TEST_F(NetFixture, LinkProbeAndConnect) {
  int32_t rate = 125000;
  // Before any access no node is known: the link is open, yet no node answers.
  EXPECT_EQ(prot->Connect(&rate, true), -1);
  EXPECT_EQ(rate, 0);
  EXPECT_TRUE(prot->IsOpen());
  EXPECT_EQ(adapter.calls, 0);
  auto history = History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].text, "NET closed");
  EXPECT_EQ(history[1].text, "NET1 opened");

  uint32_t value = 0;
  uint32_t abortCode = 0;
  ASSERT_EQ(prot->GetObj(5, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(prot->Connect(&rate, false), 5);
  EXPECT_EQ(Net().DetectNodeId(true), 5);

  adapter.openResult = -1;
  History();
  EXPECT_EQ(prot->Connect(&rate, false), -1);
  EXPECT_FALSE(prot->IsOpen());
  history = History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].text, "NET closed");
}

TEST_F(NetFixture, InertServices) {
  std::vector<int32_t> rates{1};
  prot->GetSupportedBaudrates(rates);
  EXPECT_TRUE(rates.empty());
  EXPECT_TRUE(prot->SetBaudrate(250000));
  prot->NMTCommand(5, 129);
  prot->TraceLogger(5, true);
  prot->TraceRequest(5);
  prot->SetupMessageFilter(5, 1, {});
  int32_t node = 3;
  EXPECT_FALSE(prot->LSSGetNodeNr(&node));
  EXPECT_FALSE(prot->LSSChangeNodeNr(3));
  EXPECT_FALSE(prot->LSSChangeBaudrate(125000, 0));
  EXPECT_EQ(prot->UnconfiguredSlavesCount(), 0);
  EXPECT_EQ(Net().SendAbort(5, 0x2000, 1, 1), eTransferDone);
  STelegram telegram;
  const std::string text;
  EXPECT_FALSE(Net().SendRaw(&telegram, &text, true));
  SProtEvent event;
  EXPECT_EQ(Net().ReceiveEvent(&event), eProtEventNone);
  EXPECT_EQ(Net().GetLinkKind(), 2);
  EXPECT_EQ(prot->AbortSDO(5, 0x2000, 1, 1), 0);
  EXPECT_EQ(adapter.calls, 0);
  EXPECT_TRUE(History().empty());
  // No reset command travels on this link: a reset wait cannot succeed.
  EXPECT_FALSE(prot->ResetWaitBootup(5, 129, 0));
}

using ksCreateProtFn = IProt* (*)(int32_t, IAdapter*);

TEST(ProtoNetLibrary, ExportsCreateAndDestroy) {
  void* module = dlopen((std::string(KS_DIST_DIR) + "/Plugin/Protocol/NET/ProtoNet.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto create = reinterpret_cast<ksCreateProtFn>(dlsym(module, "ksCreateProt"));
  auto destroy = reinterpret_cast<ksDestroyProtFn>(dlsym(module, "ksDestroyProt"));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  destroy(nullptr);
  // Without a network adapter the object exists but has no link.
  IProt* lonely = create(2, nullptr);
  ASSERT_NE(lonely, nullptr);
  EXPECT_EQ(lonely->OpenCom(), -1);
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(lonely->GetObj(5, 0x1000, 0, &value, &abortCode), -1);
  int32_t rate = 0;
  EXPECT_EQ(lonely->Connect(&rate, false), -1);
  destroy(lonely);

  CFakeNetAdapter adapter;
  adapter.objects[{0x1000, 0}] = {0x92, 0x01};
  IProt* prot = create(3, &adapter);
  ASSERT_NE(prot, nullptr);
  EXPECT_EQ(prot->GetPortId(), 3);
  EXPECT_EQ(prot->GetObj(5, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x192u);
  destroy(prot);
  dlclose(module);
}

}  // namespace
}  // namespace protocol::test
