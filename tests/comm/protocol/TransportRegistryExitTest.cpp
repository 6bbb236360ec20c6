// A port still open when the process ends: the adapter's receive thread keeps delivering
// while the process's statics are destroyed, and each delivery looks its transport up in the
// library's registry, which must therefore outlive them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "FakeCanAdapter.h"
#include "ProtProtoCan.h"

namespace protocol::test {
namespace {

// Never freed: the port is left open, as a program that ends without freeing it leaves it.
CFakeCanAdapter* g_adapter = nullptr;
CProtProtoCan* g_prot = nullptr;
std::atomic<int> g_delivered{0};

[[noreturn]] void EndWithDeliveriesUnderWay() {
  g_adapter = new CFakeCanAdapter(1, 0);
  g_prot = new CProtProtoCan(7, g_adapter);
  std::thread([] {
    CanFrame heartbeat{};
    heartbeat.cobId = 0x705;
    heartbeat.length = 1;
    heartbeat.data[0] = 0x05;
    for (;;) {
      g_adapter->Inject(heartbeat);
      g_adapter->WaitIdle();
      ++g_delivered;
    }
  }).detach();
  while (g_delivered.load() < 50) std::this_thread::yield();
  std::exit(0);
}

TEST(TransportRegistryAtExit, DeliveriesWhileTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int round = 0; round < 3; ++round)
    EXPECT_EXIT(EndWithDeliveriesUnderWay(), ::testing::ExitedWithCode(0), "") << round;
}

}  // namespace
}  // namespace protocol::test
