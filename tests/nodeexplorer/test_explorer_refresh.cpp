// The background presence check against emulated drives, with drives and ports removed
// while it runs. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "E2eVirtualDevice.h"
#include "ExplorerFixture.h"
#include "PortHub.h"

namespace {

constexpr uint32_t kFirstSerial = 999900181;
constexpr int kDrives = 3;

std::atomic<int> g_offMain{0};
void MustBeMain(void*, eNotify) { g_offMain += GetSys().IsMainThread() ? 0 : 1; }

class ExplorerRefresh : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_offMain = 0;
    e2e::ClearOfflineFolder();
    for (int i = 0; i < kDrives; ++i)
      ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kFirstSerial + i, i + 1, "USB,CAN", "VX5-CORS"}));
    OnMain([this] {
      const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
      Explorer = std::make_unique<CTestExplorer>();
      Explorer->PortManager =
        ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
      for (int i = 0; i < kDrives; ++i) {
        CNodePort port(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kFirstSerial + i), 0, ""});
        port.SetProtocol("ProtoUsb");
        int status = -1;
        ASSERT_TRUE(port.SetupPort(Explorer->PortManager, &status));
        protocol::SNode node{i + 1, kFirstSerial + i, "VX5-CORS", "", "", 0};
        CDevice* device = Explorer->AddDevice(&port, node);
        device->Register(&MustBeMain, nullptr);
        device->GetPortNode()->Register(&MustBeMain, nullptr);
      }
    });
  }
  void TearDown() override
  {
    OnMain([this] { Explorer.reset(); });
    ksDestroyPortman();
    EXPECT_EQ(g_offMain, 0) << "an observer was called off the main thread";
  }

  // Runs after every result a finished refresh queued.
  void Settle()
  {
    OnMain([this] { Explorer->WaitForRefresh(); });
    OnMain([] {});
  }

  std::unique_ptr<CTestExplorer> Explorer;
};

TEST_F(ExplorerRefresh, ResultsAreAppliedOnTheMainThread)
{
  OnMain([this] { Explorer->RefreshAllDevices(); });
  Settle();
  OnMain([this] {
    for (CDevice* d : Explorer->GetDevices()) {
      EXPECT_TRUE(d->IsOnline()) << d->GetSerialNumber();
      EXPECT_FALSE(d->GetFirmware().empty());  // the scan's identity taken over
    }
    EXPECT_EQ(Explorer->FirmwareChecks, 1);
    EXPECT_TRUE(Explorer->OnMainThread);
    // A second refresh waits for nothing left running and starts again.
    Explorer->RefreshAllDevices();
    Explorer->RefreshAllDevices();
  });
  Settle();
  OnMain([this] { EXPECT_EQ(Explorer->FirmwareChecks, 3); });
}

TEST_F(ExplorerRefresh, TheFirmwareCheckComesAfterAWaitForTheDrive)
{
  // An operation waits for a drive while the refresh ends: the firmware check could reload that
  // drive's plug-ins from under it. The presence still shows at once.
  std::unique_ptr<CWaitScope> wait;
  OnMain([&] {
    wait = std::make_unique<CWaitScope>();
    Explorer->RefreshAllDevices();
  });
  Settle();
  OnMain([&] {
    for (CDevice* d : Explorer->GetDevices())
      EXPECT_TRUE(d->IsOnline()) << d->GetSerialNumber();
    EXPECT_EQ(Explorer->FirmwareChecks, 0) << "checked during the wait";
    wait.reset();
  });
  OnMain([] {});
  OnMain([this] { EXPECT_EQ(Explorer->FirmwareChecks, 1); });
  // A check held behind a wait is dropped when the explorer goes first.
  OnMain([&] {
    wait = std::make_unique<CWaitScope>();
    Explorer->RefreshAllDevices();
  });
  Settle();
  OnMain([&] {
    Explorer.reset();
    wait.reset();
  });
  OnMain([] {});
}

TEST_F(ExplorerRefresh, DrivesAndPortsRemovedWhileItRuns)
{
  OnMain([this] {
    Explorer->RefreshAllDevices();
    CDevice* second = Explorer->GetDevices()[1];
    CNodePort* port = second->GetPortNode();
    Explorer->RemoveDevice(second);
    delete port;
  });
  OnMain([this] {
    Explorer->RefreshAllDevices();
    Explorer->Clear();
  });
  Settle();
  OnMain([this] {
    EXPECT_TRUE(Explorer->GetDevices().empty());
    EXPECT_EQ(Explorer->FirmwareChecks, 2);
  });
}

TEST_F(ExplorerRefresh, DestroyedWhileItRuns)
{
  OnMain([this] {
    Explorer->RefreshAllDevices();
    Explorer.reset();
  });
  OnMain([] {});  // anything it queued is dropped
}

}  // namespace
