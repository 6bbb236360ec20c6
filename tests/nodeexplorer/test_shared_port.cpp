// The presence refresh and the drive search against one protocol object that the project's port
// shares with the search's copies, as the port manager hands one object per physical port.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BusPortManager.h"
#include "CNodeExplorer.h"
#include "CNodeFinder.h"
#include "ExplorerFixture.h"
#include "FakeDrive.h"
#include "ForwardingProt.h"
#include "HangGuard.h"
#include "IPortManager.h"

namespace {

// A CAN bus with drives 1 and 2 behind one protocol object whose open state and rate are real.
// A held scan of node 1 waits until the test lets it go.
class CBusProt final : public CForwardingProt
{
public:
  CBusProt() : CForwardingProt(&Inner) {}
  bool IsOpen() override { return Open.load(); }
  int32_t OpenCom() override
  {
    Open = true;
    return 0;
  }
  void CloseCom() override
  {
    ++Closes;
    Open = false;
  }
  int32_t GetBaudrate() override { return Rate.load(); }
  bool SetBaudrate(int32_t rate) override
  {
    Rate = rate;
    return true;
  }
  int32_t Connect(int32_t*, bool) override { return -1; }
  int32_t UnconfiguredSlavesCount() override { return 0; }
  bool ScanNode(int32_t node, protocol::SNode& record) override
  {
    if (node == 1) {
      std::unique_lock<std::mutex> lock(M);
      if (Hold) {
        InScan = true;
        Changed.notify_all();
        Changed.wait(lock, [this] { return !Hold; });
      }
    }
    if (!Open.load() || (node != 1 && node != 2))
      return false;
    record = protocol::SNode{node, uint32_t(10 + node), "VX5-CO", "1.0", "A", 0};
    return true;
  }
  // False only at the hang guard.
  bool WaitInScan()
  {
    std::unique_lock<std::mutex> lock(M);
    return Changed.wait_for(lock, ks::test::kHangGuard, [this] { return InScan; });
  }
  void Release()
  {
    std::lock_guard<std::mutex> lock(M);
    Hold = false;
    Changed.notify_all();
  }

  CFakeProt Inner;
  std::atomic<bool> Open{false};
  std::atomic<int32_t> Rate{500000};
  std::atomic<int> Closes{0};
  std::mutex M;
  std::condition_variable Changed;
  bool Hold = false;    // M
  bool InScan = false;  // M
};

int g_offline = 0;  // main thread
void CountOffline(void*, eNotify event)
{
  if (event == eNotifyOffline)
    ++g_offline;
}

CNodePort CanPort() { return CNodePort(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "PCAN"}); }

// The project: CAN1-0 with drives 1 and 2, the port open, both drives online.
struct SProject
{
  CBusProt Prot;
  CBusPortManager Manager{&Prot};
  CTestExplorer Explorer;
  CNodePort* Port = nullptr;
  std::vector<CDevice*> Drives;

  void Build()
  {
    CNodePort can = CanPort();
    int status = 7;
    ASSERT_TRUE(can.SetupPort(&Manager, &status, {}));
    for (int n = 1; n <= 2; ++n) {
      protocol::SNode node{n, uint32_t(10 + n), "VX5-CO", "1.0", "A", 0};
      Drives.push_back(Explorer.AddDevice(&can, node));
    }
    Port = Explorer.GetPorts().front();
    ASSERT_TRUE(Port->Open());
    g_offline = 0;
    for (CDevice* d : Drives) {
      d->SetOnline(true);
      d->Register(&CountOffline, nullptr);
    }
  }
};

TEST(SharedPort, ARefreshUnderWayLeavesClosedAPortTheUserDisconnected)
{
  SProject p;
  OnMain([&] { p.Build(); });
  {
    std::lock_guard<std::mutex> lock(p.Prot.M);
    p.Prot.Hold = true;
  }
  OnMain([&] { p.Explorer.RefreshAllDevices(); });
  if (!p.Prot.WaitInScan()) {
    p.Prot.Release();  // a scan that comes late must not hold the refresh for good
    FAIL() << "the refresh never scanned node 1";
  }
  OnMain([&] { p.Port->Close(); });  // the tile's or the drive menu's disconnect
  p.Prot.Release();
  OnMain([&] { p.Explorer.WaitForRefresh(); });
  OnMain([] {});
  OnMain([&] {
    EXPECT_FALSE(p.Prot.IsOpen()) << "the refresh opened the connection the user closed";
    EXPECT_FALSE(p.Port->IsOnline()) << "the port shows connected again";
    for (CDevice* d : p.Drives)
      EXPECT_FALSE(d->IsOnline()) << "drive " << d->GetNodeNumber() << " shows online again";
  });
  // A refresh the user starts afterwards connects again.
  OnMain([&] { p.Explorer.RefreshAllDevices(); });
  OnMain([&] { p.Explorer.WaitForRefresh(); });
  OnMain([] {});
  OnMain([&] {
    EXPECT_TRUE(p.Port->IsOnline());
    for (CDevice* d : p.Drives)
      EXPECT_TRUE(d->IsOnline());
    p.Explorer.DeleteChildren();
  });
}

// A drive the refresh finds absent takes the connection down as the last one online; the
// other drive's probe of the same refresh still opens it.
TEST(SharedPort, ADriveGoneOfflineInTheRefreshIsNoDisconnectOfTheUsers)
{
  SProject p;
  OnMain([&] {
    p.Build();
    p.Port->Close();
    p.Drives[0]->SetNodeNumber(3);  // nobody answers there
  });
  OnMain([&] { p.Explorer.RefreshAllDevices(); });
  OnMain([&] { p.Explorer.WaitForRefresh(); });
  OnMain([] {});
  OnMain([&] {
    EXPECT_FALSE(p.Drives[0]->IsOnline());
    EXPECT_TRUE(p.Drives[1]->IsOnline());
    p.Explorer.DeleteChildren();
  });
}

// The connection wizard's range search of the project's own port at another rate: the port
// node takes the project's drives offline (their pages stop what they run) before the search
// switches the shared connection's rate, and the project shows the port offline after it.
TEST(SharedPort, ASearchOfTheProjectsPortAtAnotherRateTakesItsDrivesOfflineFirst)
{
  SProject p;
  OnMain([&] { p.Build(); });
  std::unique_ptr<CNodeFinder> finder;
  OnMain([&] {
    finder = std::make_unique<CNodeFinder>(&p.Manager, [](CNodePort, protocol::SNode) {},
                                           [](CNodePort, eOpenPortResult) {}, [](std::string) {});
    CNodePort search = CanPort();
    search.SetBaudrate(250000);
    p.Explorer.ReleasePortForSearch(search);
    finder->StartRangeScan(search, 3, 5);
  });
  OnMain([&] { finder->WaitForScan(); });
  OnMain([] {});
  OnMain([&] {
    EXPECT_TRUE(p.Prot.IsOpen() || !p.Port->IsOnline()) << "project port online over a closed connection";
    EXPECT_TRUE(p.Prot.Closes == 0 || g_offline == 2) << "connection closed with no drive told (no page halted)";
    finder.reset();
    p.Explorer.DeleteChildren();
  });
}

// At the rate the project uses, the search shares the open connection and leaves it open.
TEST(SharedPort, ASearchOfTheProjectsPortAtItsRateLeavesItOpen)
{
  SProject p;
  OnMain([&] { p.Build(); });
  std::unique_ptr<CNodeFinder> finder;
  OnMain([&] {
    finder = std::make_unique<CNodeFinder>(&p.Manager, [](CNodePort, protocol::SNode) {},
                                           [](CNodePort, eOpenPortResult) {}, [](std::string) {});
    CNodePort search = CanPort();
    search.SetBaudrate(500000);
    p.Explorer.ReleasePortForSearch(search);
    finder->StartRangeScan(search, 3, 5);
  });
  OnMain([&] { finder->WaitForScan(); });
  OnMain([] {});
  OnMain([&] {
    EXPECT_TRUE(p.Prot.IsOpen());
    EXPECT_EQ(p.Prot.Closes, 0);
    EXPECT_TRUE(p.Port->IsOnline());
    EXPECT_EQ(g_offline, 0);
    finder.reset();
    p.Explorer.DeleteChildren();
  });
}

// A new search replaces the one under way without the main thread waiting for it: the old
// scan is held inside its node, and the start still returns. Only the new search reports.
TEST(SharedPort, StartingAScanDoesNotWaitForTheOldOne)
{
  SProject p;
  OnMain([&] { p.Build(); });
  std::vector<int32_t> found;
  int finished = 0;
  std::unique_ptr<CNodeFinder> finder;
  {
    std::lock_guard<std::mutex> lock(p.Prot.M);
    p.Prot.Hold = true;
  }
  OnMain([&] {
    finder = std::make_unique<CNodeFinder>(
      &p.Manager, [&](CNodePort, protocol::SNode n) { found.push_back(n.nodeId); },
      [&](CNodePort, eOpenPortResult) { ++finished; }, [](std::string) {});
    finder->StartRangeScan(CanPort(), 1, 2);
  });
  if (!p.Prot.WaitInScan()) {
    p.Prot.Release();
    OnMain([&] { finder.reset(); });
    FAIL() << "the first search never scanned node 1";
  }
  auto second = std::async(std::launch::async, [&] { OnMain([&] { finder->StartRangeScan(CanPort(), 2, 2); }); });
  const bool returned = second.wait_for(ks::test::kHangGuard) == std::future_status::ready;
  p.Prot.Release();  // lets a start that waits return too
  second.get();
  EXPECT_TRUE(returned) << "the start waited for the search under way";
  OnMain([&] { finder->WaitForScan(); });
  OnMain([] {});
  OnMain([&] {
    EXPECT_EQ(found, std::vector<int32_t>{2}) << "the replaced search reported";
    EXPECT_EQ(finished, 1);
    finder.reset();
    p.Explorer.DeleteChildren();
  });
}

}  // namespace
