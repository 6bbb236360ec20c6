// PortHub with the installation's real CAN protocol library over the test CAN interface
// library's scripted drive (node 5), through the C exports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "HangGuard.h"
#include "PortHub.h"
#include "PortHubTestPaths.h"
#include "SharedLibrary.h"

using namespace porthubtest;

namespace {

std::mutex g_mutex;
std::condition_variable g_wake;
int g_bootups = 0;  // guarded by g_mutex
int g_bootupPort = 0;
int g_bootupNode = 0;

void OnBootup(int32_t port, int32_t node, const char*) {
  std::lock_guard lock(g_mutex);
  ++g_bootups;
  g_bootupPort = port;
  g_bootupNode = node;
  g_wake.notify_all();
}

// A callback that frees its own port, or the whole port manager, as a C program does on a
// boot-up or an unplug. Its thread is one that the port's release has to wait for.
enum class eFreeBy { FreePort, DestroyPortman };
std::atomic<eFreeBy> g_freeBy{eFreeBy::FreePort};
bool g_freed = false;        // guarded by g_mutex
bool g_openAfter = true;     // guarded by g_mutex: ksProtIsOpen right after the free
int32_t g_readAfter = 0;     // guarded by g_mutex: ksProtGetObj right after the free

void FreeFromCallback(int32_t port) {
  if (g_freeBy == eFreeBy::FreePort) {
    ksFreePort(port);
  } else {
    ksDestroyPortman();
  }
  const bool open = ksProtIsOpen(port);
  uint32_t value = 0;
  const int32_t read = ksProtGetObj(port, 5, 0x1018, 4, &value, nullptr);
  std::lock_guard lock(g_mutex);
  g_freed = true;
  g_openAfter = open;
  g_readAfter = read;
  g_wake.notify_all();
}
void FreeOnBootup(int32_t port, int32_t, const char*) { FreeFromCallback(port); }
void FreeOnTraceData(int32_t port, int32_t, const uint8_t*, int32_t) { FreeFromCallback(port); }

class PortHubProtoCan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ksCreatePortman(kInterfaceFolder.c_str(), (std::string(KS_DIST_DIR) + "/Plugin/Protocol").c_str()),
              nullptr);
    int32_t status = -1;
    port_ = ksSetupPort(0, 1, 0, "TestLinkCan", "ProtoCan", &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(ksProtSetBaudrate(port_, 500000));
    ASSERT_EQ(ksProtOpenCom(port_), 0);
  }
  void TearDown() override { ksDestroyPortman(); }

  // Frees the port from inside one of its callbacks, started by a frame from node 5; the
  // process lives on, the handle names no port at once, and the next port manager's end
  // waits for the release, which unloads both libraries.
  void FreeFromInside(eFreeBy by, bool trace, int32_t cobId) {
    {
      std::lock_guard lock(g_mutex);
      g_freed = false;
    }
    g_freeBy = by;
    if (trace) {
      ksProtRegisterOnTraceData(port_, &FreeOnTraceData);
      ksProtTraceLogger(port_, cobId, true);
    } else {
      ksProtRegisterOnBootup(port_, &FreeOnBootup);
    }
    {
      platform::CSharedLibrary link(kCanLink);
      const uint8_t data = 0;
      link.Function<void (*)(int32_t, int32_t, const uint8_t*, int32_t)>("ksTestCanInject")(1, cobId, &data, 1);
      std::unique_lock lock(g_mutex);
      ASSERT_TRUE(g_wake.wait_for(lock, ks::test::kHangGuard, [] { return g_freed; }));
      EXPECT_FALSE(g_openAfter);
      EXPECT_EQ(g_readAfter, -4) << "no port";
    }
    EXPECT_FALSE(ksProtIsOpen(port_));
    ASSERT_NE(ksCreatePortman(kInterfaceFolder.c_str(), kProtocolDist.c_str()), nullptr);
    ksDestroyPortman();
    EXPECT_FALSE(IsLoaded(kProtocolDist + "/CAN/ProtoCan.so"));
    EXPECT_FALSE(IsLoaded(kCanLink));
  }

  const std::string kProtocolDist = std::string(KS_DIST_DIR) + "/Plugin/Protocol";
  int32_t port_ = 0;
};

TEST_F(PortHubProtoCan, APortFreedFromItsBootupCallbackIsReleasedAfterIt) {
  FreeFromInside(eFreeBy::FreePort, false, 0x705);
}

// Trace data comes on the adapter's receive thread, which the release also ends.
TEST_F(PortHubProtoCan, APortFreedFromItsTraceCallbackIsReleasedAfterIt) {
  FreeFromInside(eFreeBy::FreePort, true, 0x185);
}

TEST_F(PortHubProtoCan, ThePortManagerDestroyedFromACallbackReleasesThatPortAfterIt) {
  FreeFromInside(eFreeBy::DestroyPortman, false, 0x705);
}

TEST_F(PortHubProtoCan, ObjectsAndTexts) {
  uint32_t value = 0;
  uint32_t abort = 0;
  EXPECT_EQ(ksProtGetObj(port_, 5, 0x1018, 4, &value, &abort), 0);
  EXPECT_EQ(value, 12345u);
  EXPECT_EQ(ksProtSetObj(port_, 5, 0x2000, 0, 0xBEEF, 2, &abort), 0);
  EXPECT_EQ(ksProtGetObj(port_, 5, 0x2000, 0, &value, &abort), 0);
  EXPECT_EQ(value, 0xBEEFu);
  char text[256];
  EXPECT_EQ(ksProtGetStrObj(port_, 5, 0x1008, 0, text, &abort), 0);
  EXPECT_STREQ(text, "VX5 Test Drive");
  EXPECT_NE(ksProtGetObj(port_, 5, 0x3000, 0, &value, &abort), 0);
  EXPECT_EQ(abort, 0x06020000u);
  EXPECT_GT(std::strlen(ksProtGetAbortMessage(port_, abort)), 0u);
  int32_t rates[9];
  EXPECT_EQ(ksProtGetSupportedBaudrates(port_, rates, 9), 9);
}

TEST_F(PortHubProtoCan, BootupReachesTheRegisteredCallback) {
  ksProtRegisterOnBootup(port_, &OnBootup);
  EXPECT_TRUE(ksProtResetWaitBootup(port_, 5, 0x81, ks::test::kHangGuardMs));  // the awaited boot-up is the wait's own
  // A boot-up nobody waits for goes to the listeners, with the port handle first.
  platform::CSharedLibrary link(kCanLink);
  const uint8_t bootup = 0;
  link.Function<void (*)(int32_t, int32_t, const uint8_t*, int32_t)>("ksTestCanInject")(1, 0x705, &bootup, 1);
  std::unique_lock lock(g_mutex);
  ASSERT_TRUE(g_wake.wait_for(lock, ks::test::kHangGuard, [] { return g_bootups >= 1; }));
  EXPECT_EQ(g_bootupPort, port_);
  EXPECT_EQ(g_bootupNode, 5);
}

}  // namespace
