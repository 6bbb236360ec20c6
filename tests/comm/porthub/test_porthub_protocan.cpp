// PortHub with the installation's real CAN protocol library over the test CAN interface
// library's scripted drive (node 5), through the C exports.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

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
  int32_t port_ = 0;
};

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
  EXPECT_TRUE(ksProtResetWaitBootup(port_, 5, 0x81, 3000));  // the awaited boot-up is the wait's own
  // A boot-up nobody waits for goes to the listeners, with the port handle first.
  platform::CSharedLibrary link(kCanLink);
  const uint8_t bootup = 0;
  link.Function<void (*)(int32_t, int32_t, const uint8_t*, int32_t)>("ksTestCanInject")(1, 0x705, &bootup, 1);
  std::unique_lock lock(g_mutex);
  ASSERT_TRUE(g_wake.wait_for(lock, std::chrono::seconds(5), [] { return g_bootups >= 1; }));
  EXPECT_EQ(g_bootupPort, port_);
  EXPECT_EQ(g_bootupNode, 5);
}

}  // namespace
