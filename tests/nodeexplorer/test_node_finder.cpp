// Port discovery over the installation's plug-in folders and the drive search against
// emulated drives on V-USB ports. Runs under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CNodeFinder.h"
#include "E2eVirtualDevice.h"
#include "ExplorerFixture.h"
#include "PortHub.h"
#include "Settings.h"

namespace {

constexpr uint32_t kSerial = 999900201;
constexpr int kNode = 2;

struct SResults
{
  std::vector<protocol::SNode> Found;
  std::vector<std::pair<std::string, eOpenPortResult>> Finished;
  std::vector<std::string> States;
  bool OffMain = false;
};

class NodeFinder : public ::testing::Test
{
protected:
  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSerial, kNode, "USB,CAN", "VX5-CORS"}));
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Portman = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    OnMain([this] { Finder = MakeFinder(); });
  }
  void TearDown() override
  {
    OnMain([this] { Finder.reset(); });
    ksDestroyPortman();
    EXPECT_FALSE(R.OffMain);
  }
  std::unique_ptr<CNodeFinder> MakeFinder()
  {
    auto main = [this] { R.OffMain = R.OffMain || !GetSys().IsMainThread(); };
    return std::make_unique<CNodeFinder>(
      Portman, [this, main](CNodePort, protocol::SNode n) { main(); R.Found.push_back(n); },
      [this, main](CNodePort p, eOpenPortResult r) { main(); R.Finished.emplace_back(p.GetName(), r); },
      [this, main](std::string s) { main(); R.States.push_back(s); });
  }
  CNodePort VUsbPort(uint32_t serial = kSerial)
  {
    CNodePort port(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(serial), 0, ""});
    port.SetProtocol("ProtoUsb");
    return port;
  }
  void Settle()
  {
    OnMain([this] { Finder->WaitForScan(); });
    OnMain([] {});
  }

  IPortManager* Portman = nullptr;
  std::unique_ptr<CNodeFinder> Finder;
  SResults R;
};

TEST_F(NodeFinder, DiscoversTheVirtualPortType)
{
  const auto types = CNodeFinder::GetInterfaceTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), portmanager::eIntfVUSB), types.end());
  EXPECT_EQ(CNodeFinder::GetInterfaceLibraries(portmanager::eIntfVUSB), (std::vector<std::string>{"VUsbLink"}));
  EXPECT_TRUE(CNodeFinder::IsVirtualInterfaceType(portmanager::eIntfVUSB));
  const auto protocols = CNodeFinder::GetProtocols(portmanager::eIntfVUSB, "VUsbLink");
  ASSERT_EQ(protocols.size(), 1U);
  EXPECT_EQ(protocols[0].GetName(), "ProtoUsb");
  EXPECT_TRUE(CNodeFinder::HasNoNetworkSupport(portmanager::eIntfVUSB));
  EXPECT_TRUE(CNodeFinder::GetInterfaceLibraries(kIntfNone).empty());

  std::vector<CNodePort> ports;
  OnMain([&] { ports = Finder->EnumeratePorts(portmanager::eIntfVUSB); });
  ASSERT_FALSE(ports.empty());
  EXPECT_EQ(ports[0].GetPortNo(), int32_t(kSerial));
  EXPECT_TRUE(CNodeFinder::AssignDefaultProtocols(ports));
  EXPECT_EQ(ports[0].GetProtocolDesc().GetName(), "ProtoUsb");
}

TEST_F(NodeFinder, RangeScanReportsTheDriveAndClosesThePort)
{
  OnMain([this] { Finder->StartRangeScan(VUsbPort(), kNode, kNode); });
  Settle();
  ASSERT_EQ(R.Found.size(), 1U);
  EXPECT_EQ(R.Found[0].serialNumber, kSerial);
  EXPECT_EQ(R.Found[0].deviceName, "VX5-CORS");
  EXPECT_EQ(R.Finished.size(), 1U);
  EXPECT_EQ(R.Finished[0].second, OpenOk);
  EXPECT_EQ(R.States.back(), "Scanne Node " + std::to_string(kNode));
  EXPECT_EQ(R.States.front().rfind("Öffne Schnittstelle V-USB", 0), 0U) << R.States.front();
  CNodePort port = VUsbPort();
  OnMain([&] { EXPECT_FALSE(Finder->SetupPort(port)); });  // closed again after the scan
}

TEST_F(NodeFinder, BroadcastListReportsTheLastFailedPort)
{
  CNodePort missing(portmanager::eIntfVUSB, "NoSuchLink", PortInfo{7, 0, ""});
  OnMain([&] { Finder->StartBroadcastScan(std::vector<CNodePort>{VUsbPort(), missing, VUsbPort()}); });
  Settle();
  EXPECT_FALSE(R.Found.empty());
  ASSERT_EQ(R.Finished.size(), 1U);
  EXPECT_EQ(R.Finished[0], (std::pair<std::string, eOpenPortResult>{missing.GetName(), OpenFailed}));

  R = {};
  OnMain([&] { Finder->StartBroadcastScan(std::vector<CNodePort>{}); });
  Settle();
  ASSERT_EQ(R.Finished.size(), 1U);
  EXPECT_EQ(R.Finished[0].second, OpenOk);
}

TEST_F(NodeFinder, StoppedOrDestroyedWhileScanning)
{
  OnMain([this] {
    Finder->StartRangeScan(VUsbPort(), 1, 127);
    Finder->StopScan();
  });
  Settle();
  EXPECT_TRUE(R.Finished.empty());

  OnMain([this] {
    Finder->StartRangeScan(VUsbPort(), 1, 4);
    Finder.reset();  // waits for the worker; what it queued is dropped
    Finder = MakeFinder();
  });
  OnMain([] {});
  EXPECT_TRUE(R.Finished.empty());
}

TEST_F(NodeFinder, ResultsOfAnEarlierScanNeverArrive)
{
  constexpr uint32_t kOther = 999900202;
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kOther, 3, "USB,CAN", "VX5-CORS"}));
  std::vector<uint32_t> serials;
  Finder = nullptr;
  OnMain([&] {
    Finder = std::make_unique<CNodeFinder>(
      Portman, [&](CNodePort, protocol::SNode n) { serials.push_back(n.serialNumber); }, nullptr, nullptr);
  });
  OnMain([&] {
    // The first scan has finished and queued its results before the second starts; the
    // main thread has not run them yet.
    Finder->StartRangeScan(VUsbPort(), kNode, kNode);
    Finder->WaitForScan();
    Finder->StartRangeScan(VUsbPort(kOther), 3, 3);
  });
  Settle();
  EXPECT_EQ(serials, std::vector<uint32_t>{kOther});

  serials.clear();
  OnMain([&] {
    Finder->StartRangeScan(VUsbPort(), kNode, kNode);
    Finder->WaitForScan();
    Finder->StopScan();
  });
  Settle();
  EXPECT_TRUE(serials.empty());
}

// A new search replaces one under way on the same port: only the new one reports. That the
// start does not wait for the old search is held in the shared-port tests, on a scan held
// inside its node.
TEST_F(NodeFinder, ANewScanReplacesTheOneUnderWay)
{
  OnMain([this] {
    Finder->StartRangeScan(VUsbPort(), 1, 127);  // 126 silent nodes: about a minute
    Finder->StartRangeScan(VUsbPort(), kNode, kNode);
  });
  Settle();
  ASSERT_EQ(R.Found.size(), 1U);
  EXPECT_EQ(R.Found[0].serialNumber, kSerial);
  EXPECT_EQ(R.Finished.size(), 1U);
}

TEST_F(NodeFinder, ANewScanLeavesTheOldScansListOfAdditionalDevicesAlone)
{
  // The list comes from the settings on the main thread; each scan's worker copies it when it
  // sets up its port, while the next start on the main thread reads the settings again.
  const std::string hive = std::string(std::getenv("HOME")) + "/HKLM.reg";
  {
    std::ifstream installed(std::string(KS_DIST_DIR) + "/registry/HKLM.reg", std::ios::binary);
    std::ofstream out(hive, std::ios::binary);
    out << (installed ? std::string(std::istreambuf_iterator<char>(installed), {})
                      : std::string("Windows Registry Editor Version 5.00\n"));
    for (const char* name : {"Extra A", "Extra B"})
      out << "\n[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0\\Additional\\Devices\\" << name
          << "]\n\"Device\"=\"Antrieb\"\n\"VendorId\"=\"17\"\n";
  }
  ::setenv("KS_REGISTRY_HKLM", hive.c_str(), 1);
  std::vector<hlp::settings::SAdditionalDevice> listed;
  hlp::settings::GetAdditionalDevices(listed);
  ASSERT_EQ(listed.size(), 2u);
  OnMain([this] {
    for (int round = 0; round < 4; ++round) {
      Finder->StartRangeScan(VUsbPort(), 1, 127);
      GetSys().Delay(30, true);  // the worker sets up the port meanwhile
    }
    Finder->StopScan();
  });
  Settle();
  ::unsetenv("KS_REGISTRY_HKLM");
  EXPECT_TRUE(R.Found.empty() || R.Found[0].serialNumber == kSerial);
}

}  // namespace
