// PortHub's C exports as an outside program uses them: the real PortHub library over the
// test interface library's scripted drive (node 5) and the test protocol library.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "HangGuard.h"
#include "IPortManager.h"
#include "IProt.h"
#include "PortHub.h"
#include "PortHubTestPaths.h"
#include "SharedLibrary.h"

using namespace porthubtest;

namespace {

constexpr int kNode = 5;

std::mutex g_mutex;
std::condition_variable g_wake;
int g_bootups = 0;  // guarded by g_mutex
int g_lastBootupPort = 0;
std::vector<ksSdoio> g_sdoResults;  // guarded by g_mutex
std::vector<bool> g_sdoFailed;

void OnBootup(int32_t port, int32_t node, const char*) {
  std::lock_guard lock(g_mutex);
  ++g_bootups;
  g_lastBootupPort = port;
  g_wake.notify_all();
}

void OnSdo(int32_t port, ksSdoio result, uint32_t abortCode, bool failed) {
  std::lock_guard lock(g_mutex);
  g_sdoResults.push_back(result);
  g_sdoFailed.push_back(failed);
  g_wake.notify_all();
}

template <class Pred>
bool WaitFor(Pred done) {
  std::unique_lock lock(g_mutex);
  return g_wake.wait_for(lock, ks::test::kHangGuard, done);
}

class PortHubCApi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ksCreatePortman(kInterfaceFolder.c_str(), kProtocolFolder.c_str()), nullptr);
    std::lock_guard lock(g_mutex);
    g_bootups = 0;
    g_sdoResults.clear();
    g_sdoFailed.clear();
  }
  void TearDown() override { ksDestroyPortman(); }

  // A CAN port on the scripted drive, opened.
  int32_t OpenCanPort() {
    int32_t status = -1;
    const int32_t port = ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ksProtOpenCom(port), 0);
    return port;
  }
};

TEST(PortHubCApiWithoutManager, EveryExportGivesItsNoPortResult) {
  PortInfoRecord records[1];
  FoundPortRecord found[1];
  int32_t status = 77;
  EXPECT_EQ(ksEnumeratePorts(0, "TestLinkCan", records, 1), -1);
  EXPECT_EQ(ksFindPorts(0, "TestLinkCan", found, 1), -1);
  EXPECT_EQ(ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status), 0);
  EXPECT_EQ(status, 77);
  ksFreePort(1);
  ksDestroyPortman();
  uint32_t value = 9;
  uint32_t abort = 9;
  EXPECT_EQ(ksProtGetObj(1, kNode, 0x1000, 0, &value, &abort), -4);
  EXPECT_EQ(value, 9u);
  EXPECT_FALSE(ksProtIsOpen(1));
}

TEST_F(PortHubCApi, CreateKeepsTheManagerAndSetsFolders) {
  IPortManager* first = ksCreatePortman(kInterfaceFolder.c_str(), kProtocolFolder.c_str());
  EXPECT_EQ(ksCreatePortman((kPlugins + "/Interface").c_str(), kProtocolFolder.c_str()), first);
  int32_t status = -1;
  EXPECT_EQ(ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status), 1);  // folder without final '/'
  EXPECT_EQ(status, 0);
}

TEST_F(PortHubCApi, EnumerateFillsMaxRecordsAndCountsAll) {
  PortInfoRecord records[3];
  std::memset(records, 0x55, sizeof records);
  EXPECT_EQ(ksEnumeratePorts(1, "TestLinkCom", records, 2), 5);
  EXPECT_EQ(records[1].portNumber, 2);
  EXPECT_STREQ(records[1].text, "TestLinkCom COM2");
  EXPECT_EQ(records[2].portNumber, 0x55555555);
  EXPECT_EQ(ksEnumeratePorts(0, "TestLinkCan", records, 3), 3);
  EXPECT_EQ(strnlen(records[2].text, 256), 255u);
  EXPECT_EQ(ksEnumeratePorts(0, "NoSuchLink", records, 3), -1);
  FoundPortRecord found[1];
  EXPECT_EQ(ksFindPorts(0, "TestLinkCan", found, 1), 0);
}

TEST_F(PortHubCApi, SetupAfterAFailureAndFree) {
  int32_t status = -1;
  EXPECT_EQ(ksSetupPort(0, 1, 0, "NoSuchLink", "TestProt", &status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status), 1);
  EXPECT_EQ(status, 0);
  ksFreePort(0);
  ksFreePort(42);
  EXPECT_EQ(ksProtOpenCom(1), 0);
  ksFreePort(1);
  EXPECT_EQ(ksProtOpenCom(1), -4);
  EXPECT_EQ(ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status), 2);
  ksDestroyPortman();
  EXPECT_EQ(ksProtOpenCom(2), -4);
  EXPECT_EQ(ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status), 0);
  ksCreatePortman(kInterfaceFolder.c_str(), kProtocolFolder.c_str());
  EXPECT_EQ(ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status), 1);  // a fresh manager
}

TEST_F(PortHubCApi, ObjectAccessThroughTheDrive) {
  const int32_t port = OpenCanPort();
  uint32_t value = 0;
  uint32_t abort = 0;
  EXPECT_EQ(ksProtGetObj(port, kNode, 0x1018, 4, &value, &abort), 0);
  EXPECT_EQ(value, 12345u);
  EXPECT_EQ(ksProtSetObj(port, kNode, 0x2000, 0, 0xCAFE, 2, &abort), 0);
  EXPECT_EQ(ksProtGetObj(port, kNode, 0x2000, 0, &value, &abort), 0);
  EXPECT_EQ(value, 0xCAFEu);
  EXPECT_EQ(ksProtSetObj(port, kNode, 0x1000, 0, 1, 4, &abort), -3);
  EXPECT_EQ(abort, 0x06010002u);
  EXPECT_STREQ(ksProtGetAbortMessage(port, abort), "SDO abort 0x06010002");
  EXPECT_STREQ(ksProtGetAbortMessage(999, 0), "SDO abort 0x06010002");  // unknown port: the previous text

  char text[256];
  EXPECT_EQ(ksProtGetStrObj(port, kNode, 0x1008, 0, text, &abort), 0);
  EXPECT_STREQ(text, "VX5 Test Drive");
  const std::string longText(300, 'L');
  EXPECT_EQ(ksProtSetStrObj(port, kNode, 0x2001, 0, longText.c_str(), &abort), 0);
  std::memset(text, 0x55, sizeof text);
  EXPECT_EQ(ksProtGetStrObj(port, kNode, 0x2001, 0, text, &abort), 0);
  EXPECT_EQ(std::string(text), std::string(255, 'L'));

  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(ksProtSetBufObj(port, kNode, 0x2002, 0, bytes, 6, &abort), 0);
  const uint8_t* data = nullptr;
  int32_t length = 0;
  EXPECT_EQ(ksProtGetBufObj(port, kNode, 0x2002, 0, &data, &length, &abort), 0);
  ASSERT_EQ(length, 6);
  EXPECT_EQ(std::memcmp(data, bytes, 6), 0);
  EXPECT_EQ(ksProtGetBufObj(port, kNode, 0x1018, 4, &data, &length, &abort), 0);
  EXPECT_EQ(length, 4);

  EXPECT_EQ(ksProtGetObj(port, kNode, 0x3000, 0, &value, &abort), -3);
  EXPECT_EQ(abort, 0x06020000u);
}

TEST_F(PortHubCApi, ScanNodeAndRates) {
  const int32_t port = OpenCanPort();
  ScanNodeRecord record;
  std::memset(&record, 0x55, sizeof record);
  ksProtSetObjTimeout(port, 50);
  EXPECT_FALSE(ksProtScanNode(port, 9, &record));  // nobody answers
  EXPECT_EQ(record.nodeNr, 0x55555555);
  ASSERT_TRUE(ksProtScanNode(port, kNode, &record));
  EXPECT_EQ(record.nodeNr, kNode);
  EXPECT_EQ(record.serialNumber, 12345u);
  EXPECT_STREQ(record.deviceName, "VX5 Test Drive");

  int32_t rates[9] = {};
  EXPECT_EQ(ksProtGetSupportedBaudrates(port, rates, 9), 9);
  EXPECT_EQ(rates[8], 1000000);
  EXPECT_EQ(ksProtGetSupportedBaudrates(port, rates, 8), -1);
  EXPECT_EQ(ksProtGetSupportedBaudrates(port, rates, -1), -1);
  EXPECT_FALSE(ksProtSetBaudrate(port, 500000));  // open
  ksProtCloseCom(port);
  EXPECT_FALSE(ksProtIsOpen(port));
  EXPECT_TRUE(ksProtSetBaudrate(port, 500000));
  EXPECT_FALSE(ksProtSetBaudrate(port, 83333));
}

TEST_F(PortHubCApi, CallbacksCarryThePortHandle) {
  const int32_t port = OpenCanPort();
  ksProtRegisterOnBootup(port, &OnBootup);
  ksProtRegisterOnBootup(port, &OnBootup);  // listed twice: called twice
  EXPECT_TRUE(ksProtResetWaitBootup(port, kNode, 0x81, ks::test::kHangGuardMs));
  ASSERT_TRUE(WaitFor([] { return g_bootups == 2; }));
  EXPECT_EQ(g_lastBootupPort, port);
  ksProtUnregisterOnBootup(port, &OnBootup);  // removes both
  ksProtNMTCommand(port, kNode, 0x82);
  EXPECT_TRUE(ksProtResetWaitBootup(port, kNode, 0x81, ks::test::kHangGuardMs));
  EXPECT_EQ(g_bootups, 2);

  ksProtRegisterOnSDO(port, &OnSdo);
  ksSdoio request{};
  request.node = kNode;
  request.index = 0x1018;
  request.subIndex = 4;
  ksProtRequestSDO(port, request);
  ASSERT_TRUE(WaitFor([] { return g_sdoResults.size() == 1; }));
  EXPECT_FALSE(g_sdoFailed[0]);
  EXPECT_EQ(g_sdoResults[0].index, 0x1018);
  EXPECT_EQ(g_sdoResults[0].length, 4);
  EXPECT_EQ(g_sdoResults[0].data[0] | (g_sdoResults[0].data[1] << 8), 12345);
}

TEST_F(PortHubCApi, HistoryAndFilterArguments) {
  const int32_t port = OpenCanPort();
  uint32_t value = 0;
  uint32_t abort = 0;
  ASSERT_EQ(ksProtGetObj(port, kNode, 0x1000, 0, &value, &abort), 0);
  const char* t1 = nullptr;
  const char* t2 = nullptr;
  const char* t3 = nullptr;
  int32_t kind = -1;
  int32_t value2 = -1;
  ASSERT_TRUE(ksProtGetCommunicationHistory(port, &t1, &kind, &t2, &t3, &value2));
  EXPECT_STREQ(t2, "SDO read 0x1000/0");
  EXPECT_EQ(value2, 0);
  EXPECT_FALSE(ksProtGetCommunicationHistory(port, &t1, &kind, &t2, &t3, &value2));
  EXPECT_STREQ(t2, "");

  // Node 5 with the id list: only 0x181 of the PDOs reaches the protocol object.
  const int32_t ids[1] = {0x181};
  ksProtSetupMessageFilter(port, kNode, 1, ids, 1);
  ksProtSetupMessageFilter(port, kNode, 1, nullptr, 0);  // empty list
  EXPECT_TRUE(ksProtSendTelegram(port, 0x701, nullptr, 255));
  EXPECT_FALSE(ksProtSendTelegram(port, 0x701, nullptr, 65));
  int32_t nodeNr = 0;
  EXPECT_TRUE(ksProtLSSGetNodeNr(port, &nodeNr));
  EXPECT_EQ(nodeNr, 5);
  EXPECT_TRUE(ksProtIsConnected(port, kNode));
}

TEST_F(PortHubCApi, UnknownHandlesWriteNothing) {
  const int32_t live = OpenCanPort();
  int32_t status = 0;
  const int32_t freed = ksSetupPort(0, 3, 0, "TestLinkCan", "TestProt", &status);
  ksFreePort(freed);
  for (int32_t port : {0, freed, 999}) {
    SCOPED_TRACE(port);
    uint32_t value = 7;
    uint32_t abort = 7;
    char text[4] = "abc";
    const uint8_t* data = reinterpret_cast<const uint8_t*>(text);
    int32_t length = 7;
    int32_t rates[9] = {7};
    ScanNodeRecord record{};
    record.nodeNr = 7;
    const char* t = text;
    int32_t kind = 7;
    int32_t nodeNr = 7;
    int32_t bitRate = 7;
    EXPECT_EQ(ksProtGetObj(port, kNode, 0x1000, 0, &value, &abort), -4);
    EXPECT_EQ(ksProtGetStrObj(port, kNode, 0x1008, 0, text, &abort), -4);
    EXPECT_EQ(ksProtGetBufObj(port, kNode, 0x1008, 0, &data, &length, &abort), -4);
    EXPECT_EQ(ksProtSetObj(port, kNode, 0x2000, 0, 1, 4, &abort), -4);
    EXPECT_EQ(ksProtSetStrObj(port, kNode, 0x2000, 0, "x", &abort), -4);
    EXPECT_EQ(ksProtSetBufObj(port, kNode, 0x2000, 0, data, 1, &abort), -4);
    EXPECT_EQ(ksProtResetObjWaitBootup(port, kNode, 0x1010, 1, 0, 4, &abort, 10), -4);
    EXPECT_EQ(ksProtOpenCom(port), -4);
    EXPECT_EQ(ksProtGetSupportedBaudrates(port, rates, 9), -1);
    EXPECT_EQ(ksProtConnect(port, &bitRate, true), -1);
    EXPECT_EQ(ksProtNetworkService(port, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(ksProtUnconfiguredSlavesCount(port), 0);
    EXPECT_FALSE(ksProtScanNode(port, kNode, &record));
    EXPECT_FALSE(ksProtGetCommunicationHistory(port, &t, &kind, &t, &t, &kind));
    EXPECT_FALSE(ksProtLSSGetNodeNr(port, &nodeNr));
    EXPECT_FALSE(ksProtIsConnected(port, kNode));
    EXPECT_FALSE(ksProtResetWaitBootup(port, kNode, 0x81, 10));
    EXPECT_FALSE(ksProtSendTelegram(port, 0x181, data, 1));
    EXPECT_FALSE(ksProtIsOpen(port));
    ksProtRegisterOnBootup(port, &OnBootup);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(abort, 7u);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(length, 7);
    EXPECT_EQ(rates[0], 7);
    EXPECT_EQ(record.nodeNr, 7);
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(nodeNr, 7);
    EXPECT_EQ(bitRate, 7);
  }
  EXPECT_TRUE(ksProtIsOpen(live));
}

// Every export refuses a NULL output pointer with its failure result, on a live port, and
// takes nothing from the port for it. abortCode and status may be NULL.
TEST_F(PortHubCApi, NullOutputPointersAreRefused) {
  const int32_t port = OpenCanPort();
  EXPECT_EQ(ksEnumeratePorts(0, "TestLinkCan", nullptr, 3), -1);
  EXPECT_EQ(ksEnumeratePorts(0, "TestLinkCan", nullptr, 0), 3) << "max 0 only counts";
  EXPECT_EQ(ksFindPorts(0, "TestLinkCan", nullptr, 1), -1);
  EXPECT_EQ(ksFindPorts(0, "TestLinkCan", nullptr, 0), 0);

  uint32_t abort = 7;
  const uint8_t* data = nullptr;
  int32_t length = 7;
  EXPECT_EQ(ksProtGetObj(port, kNode, 0x1018, 4, nullptr, &abort), -4);
  EXPECT_EQ(ksProtGetStrObj(port, kNode, 0x1008, 0, nullptr, &abort), -4);
  EXPECT_EQ(ksProtGetBufObj(port, kNode, 0x1008, 0, nullptr, &length, &abort), -4);
  EXPECT_EQ(ksProtGetBufObj(port, kNode, 0x1008, 0, &data, nullptr, &abort), -4);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(abort, 7u);
  EXPECT_EQ(ksProtGetSupportedBaudrates(port, nullptr, 9), -1);
  EXPECT_EQ(ksProtConnect(port, nullptr, false), -1);
  EXPECT_FALSE(ksProtScanNode(port, kNode, nullptr));
  EXPECT_FALSE(ksProtLSSGetNodeNr(port, nullptr));

  // The history outputs: a refused call takes no record.
  uint32_t value = 0;
  ASSERT_EQ(ksProtGetObj(port, kNode, 0x1000, 0, &value, nullptr), 0) << "abortCode may be NULL";
  const char* t1 = nullptr;
  const char* t2 = nullptr;
  const char* t3 = nullptr;
  int32_t kind = -1;
  int32_t value2 = -1;
  EXPECT_FALSE(ksProtGetCommunicationHistory(port, nullptr, &kind, &t2, &t3, &value2));
  EXPECT_FALSE(ksProtGetCommunicationHistory(port, &t1, nullptr, &t2, &t3, &value2));
  EXPECT_FALSE(ksProtGetCommunicationHistory(port, &t1, &kind, nullptr, &t3, &value2));
  EXPECT_FALSE(ksProtGetCommunicationHistory(port, &t1, &kind, &t2, nullptr, &value2));
  EXPECT_FALSE(ksProtGetCommunicationHistory(port, &t1, &kind, &t2, &t3, nullptr));
  EXPECT_EQ(t1, nullptr);
  EXPECT_EQ(kind, -1);
  ASSERT_TRUE(ksProtGetCommunicationHistory(port, &t1, &kind, &t2, &t3, &value2));
  EXPECT_STREQ(t2, "SDO read 0x1000/0");

  // The optional outputs.
  EXPECT_EQ(ksProtSetObj(port, kNode, 0x2000, 0, 1, 2, nullptr), 0);
  int32_t status = -1;
  const int32_t second = ksSetupPort(0, 2, 0, "TestLinkCan", "TestProt", nullptr);
  EXPECT_GT(second, 0);
  EXPECT_EQ(ksSetupPort(0, 2, 0, "TestLinkCan", "TestProt", &status), second);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ksProtIsOpen(port));
}

// Calls waiting inside the port (a node that never answers, one call at a time) while another
// thread frees the port or destroys the port manager: the calls inside run out and the freeing
// waits for them; calls after it get the "no port" result.
TEST_F(PortHubCApi, FreeingWaitsForTheCallsInsideThePort) {
  const struct {
    const char* name;
    void (*teardown)(int32_t port);
  } cases[] = {
      {"ksFreePort", [](int32_t port) { ksFreePort(port); }},
      {"ksDestroyPortman", [](int32_t) { ksDestroyPortman(); }},
  };
  platform::CSharedLibrary testProt(kTestProt);
  auto waitCallsInside = testProt.Function<bool (*)(int32_t, int32_t)>("ksTestProtWaitCallsInside");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(ksCreatePortman(kInterfaceFolder.c_str(), kProtocolFolder.c_str()), nullptr);
    const int32_t port = OpenCanPort();
    ksProtSetObjTimeout(port, 100);
    // Each caller calls until it gets "no port"; a call begun after the teardown must get it.
    constexpr int kCallers = 3;
    std::atomic<bool> tornDown{false};
    std::vector<int32_t> results[kCallers];
    bool lateCallServed[kCallers] = {};
    std::vector<std::thread> callers;
    for (int k = 0; k < kCallers; ++k) {
      callers.emplace_back([&, k] {
        for (;;) {
          const bool late = tornDown.load();
          uint32_t value = 0;
          uint32_t abort = 0;
          results[k].push_back(ksProtGetObj(port, 9, 0x1000, 0, &value, &abort));
          if (results[k].back() == -4) break;
          if (late) {
            lateCallServed[k] = true;
            break;
          }
        }
      });
    }
    // All three inside at once: one waits for the node, two for their turn.
    EXPECT_TRUE(waitCallsInside(kCallers, ks::test::kHangGuardMs));
    c.teardown(port);
    tornDown = true;
    for (std::thread& caller : callers) caller.join();
    for (int k = 0; k < kCallers; ++k) {
      SCOPED_TRACE(k);
      EXPECT_FALSE(lateCallServed[k]);
      const std::vector<int32_t>& got = results[k];
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got.back(), -4);
      for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i], -2) << i;
    }
    EXPECT_FALSE(ksProtIsOpen(port));
  }
}

// Setting up a port that is already set up hands out its handle; a free of that port on
// another thread at the same time must not pull the port away before the handle is read.
TEST_F(PortHubCApi, SetupOfALivePortRacesItsFree) {
  std::atomic<int32_t> handle{OpenCanPort()};
  std::atomic<bool> done{false};
  int wrong = 0;
  std::thread freer([&] {
    while (!done.load()) ksFreePort(handle.load());
  });
  for (int i = 0; i < 300; ++i) {
    int32_t status = -1;
    const int32_t got = ksSetupPort(0, 1, 0, "TestLinkCan", "TestProt", &status);
    if (got <= 0 || status != 0) ++wrong;
    handle = got;
  }
  done = true;
  freer.join();
  EXPECT_EQ(wrong, 0);
}

// A COM port through the C++ interface, as Kinetra7 uses it: the protocol object's bytes go
// out through PortHub's COM wrapper and come back through the data callback.
TEST_F(PortHubCApi, ComPortThroughIPortManager) {
  IPortManager* manager = ksCreatePortman(kInterfaceFolder.c_str(), kProtocolFolder.c_str());
  int status = -1;
  IProt* prot = manager->SetupPort(1, 3, 0, "TestLinkCom", "TestProt", &status);
  ASSERT_NE(prot, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(prot->OpenCom(), 0);
  const uint8_t telegram[4] = {0x02, 0x11, 0x22, 0x03};
  ASSERT_TRUE(prot->SendTelegram(0, telegram, 4));
  platform::CSharedLibrary testProt(kProtocolFolder + "COM/TestProt.so");
  auto takeEcho = testProt.Function<int32_t (*)(IProt*, uint8_t*, int32_t, int32_t)>("ksTestProtTakeEcho");
  uint8_t echo[4] = {};
  EXPECT_EQ(takeEcho(prot, echo, 4, 5000), 4);
  EXPECT_EQ(std::memcmp(echo, telegram, 4), 0);

  IProt* held = manager->SetupPort(1, 4, 0, "TestLinkCom", "TestProt", &status);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->OpenCom(), -5);  // the adapter's -2: held by another user
  const int32_t handle = prot->GetPortId();
  EXPECT_TRUE(ksProtIsOpen(handle));
  manager->FreePort(prot);
  EXPECT_FALSE(ksProtIsOpen(handle));
}

}  // namespace
