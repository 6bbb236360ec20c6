// The drive search on a CAN port through the real port manager: PortHub loads PcanLink and
// ProtoCan from the installation; the driver stand-in's seam leads to a bus with emulated
// drives behind it. A range scan asks all nodes at once and then queries only the nodes that
// answered; what it reports is what asking node after node reports. Runs under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CNodeFinder.h"
#include "CanSeamBus.h"
#include "E2eVirtualDevice.h"
#include "EmuCanBridge.h"
#include "ExplorerFixture.h"
#include "PCANBasic.h"
#include "PortHub.h"
#include "VciNpl.h"

namespace {

constexpr uint32_t kFirstSerial = 999900401;
// Drives at the ends of the range and between; 127 lies outside the short range.
const std::vector<int> kNodes = {1, 4, 10, 127};

struct SResults
{
  std::vector<protocol::SNode> Found;
  std::vector<eOpenPortResult> Finished;
  std::vector<std::string> States;
};

void ExpectSameNodes(const std::vector<protocol::SNode>& got, const std::vector<protocol::SNode>& want)
{
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
  {
    EXPECT_EQ(got[i].nodeId, want[i].nodeId) << i;
    EXPECT_EQ(got[i].serialNumber, want[i].serialNumber) << i;
    EXPECT_EQ(got[i].deviceName, want[i].deviceName) << i;
    EXPECT_EQ(got[i].softwareVersion, want[i].softwareVersion) << i;
    EXPECT_EQ(got[i].hardwareVersion, want[i].hardwareVersion) << i;
    EXPECT_EQ(got[i].deviceMode, want[i].deviceMode) << i;
  }
}

class CanNodeFinder : public ::testing::Test
{
protected:
  // The adapter of the port: its interface library, a text of its port's description, its
  // driver stand-in's seam and the Linux driver of its interfaces.
  struct SLink
  {
    const char* Name;
    const char* PortText;
    void (*SeamAdd)(const socketcan::SCanInterface&, int);
    void (*SeamClear)();
    const char* Driver;
  };
  static inline const SLink kPcan{"PcanLink", "0x51", PcanSeamAdd, PcanSeamClear, "peak_usb"};
  static inline const SLink kVci{"VciLink", "HW4711", VciSeamAdd, VciSeamClear, "ixx_usb"};

  explicit CanNodeFinder(int sendBuffer = 0, const SLink& link = kPcan) : SendBuffer(sendBuffer), Link(link) {}

  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    std::vector<uint32_t> serials;
    for (size_t i = 0; i < kNodes.size(); ++i)
    {
      serials.push_back(kFirstSerial + static_cast<uint32_t>(i));
      ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({serials.back(), kNodes[i], "CAN", "VX5-CO"}));
    }
    Link.SeamClear();
    socketcan::SCanInterface itf = cantest::Interface("can0", Link.Driver, 500000);
    itf.serial = "HW4711";
    itf.product = "USB";
    Bus = std::make_unique<cantest::CSeamBus>(itf, Link.SeamAdd, SendBuffer);
    Bridge = std::make_unique<e2e::CEmuCanBridge>(Bus->Fd(), serials);
    ASSERT_TRUE(Bridge->Missing().empty());
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Portman = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    ASSERT_NE(Portman, nullptr);
    OnMain([this] {
      Finder = std::make_unique<CNodeFinder>(
        Portman, [this](CNodePort, protocol::SNode n) { R.Found.push_back(n); },
        [this](CNodePort, eOpenPortResult r) { R.Finished.push_back(r); },
        [this](std::string s) { R.States.push_back(s); });
      for (CNodePort& port : Finder->EnumeratePorts(portmanager::eIntfCAN))
        if (port.GetInterface().GetName() == Link.Name && port.GetInfo().find(Link.PortText) != std::string::npos)
          Port = port;
    });
    ASSERT_EQ(Port.GetInterface().GetName(), Link.Name) << Link.Name << " lists no port of the seam's interface";
    Port.SetProtocol("ProtoCan");
    Port.SetBaudrate(500000);  // the rate the interface runs at
  }
  void TearDown() override
  {
    OnMain([this] { Finder.reset(); });
    ksDestroyPortman();
    Bridge.reset();
    Bus.reset();
    Link.SeamClear();
  }
  void Scan(int first, int last)
  {
    OnMain([&] { Finder->StartRangeScan(Port, first, last); });
    Settle();
  }
  void Settle()
  {
    OnMain([this] { Finder->WaitForScan(); });
    OnMain([] {});
  }
  // What asking node after node finds: each node's query on the port, in ascending order.
  std::vector<protocol::SNode> AskOneByOne(int first, int last)
  {
    std::vector<protocol::SNode> found;
    CNodePort port = Port;
    OnMain([&] { EXPECT_EQ(Finder->OpenPort(port), OpenOk); });
    for (int n = first; n <= last; ++n)
    {
      protocol::SNode node{-1, 0, "", "", "", 0};
      if (port.GetProtocol()->ScanNode(n, node))
        found.push_back(node);
    }
    OnMain([&] { port.Close(); });
    return found;
  }
  static std::vector<std::string> LoopStates(int first, int last)
  {
    std::vector<std::string> states;
    for (int n = first; n <= last; ++n)
      states.push_back("Scanne Node " + std::to_string(n));
    return states;
  }

  const int SendBuffer;
  const SLink Link;
  std::unique_ptr<cantest::CSeamBus> Bus;
  std::unique_ptr<e2e::CEmuCanBridge> Bridge;
  IPortManager* Portman = nullptr;
  std::unique_ptr<CNodeFinder> Finder;
  CNodePort Port;
  SResults R;
};

TEST_F(CanNodeFinder, AllAtOnceFindsWhatNodeAfterNodeFinds)
{
  Scan(1, 10);
  ASSERT_EQ(R.Finished, std::vector<eOpenPortResult>{OpenOk});
  ASSERT_FALSE(R.States.empty());
  EXPECT_EQ(R.States.front().rfind("Öffne Schnittstelle", 0), 0U) << R.States.front();
  EXPECT_EQ(std::vector<std::string>(R.States.begin() + 1, R.States.end()), LoopStates(1, 10));
  const std::vector<protocol::SNode> oneByOne = AskOneByOne(1, 10);
  ASSERT_EQ(oneByOne.size(), 3U);  // 1, 4 and 10
  ExpectSameNodes(R.Found, oneByOne);
}

TEST_F(CanNodeFinder, TheWholeRangeAsksEachSilentNodeOnce)
{
  Scan(1, 127);
  ASSERT_EQ(R.Finished, std::vector<eOpenPortResult>{OpenOk});
  EXPECT_EQ(std::vector<std::string>(R.States.begin() + 1, R.States.end()), LoopStates(1, 127));
  ASSERT_EQ(R.Found.size(), kNodes.size());
  for (size_t i = 0; i < kNodes.size(); ++i)
  {
    EXPECT_EQ(R.Found[i].nodeId, kNodes[i]);
    EXPECT_EQ(R.Found[i].serialNumber, kFirstSerial + static_cast<uint32_t>(i));
  }
  // The uploads of the device type go to all nodes back to back before any node is queried.
  std::vector<can_frame> sdo;
  for (const can_frame& frame : Bridge->Sent())
    if ((frame.can_id & 0x780) == 0x600)
      sdo.push_back(frame);
  ASSERT_GE(sdo.size(), 127U);
  for (int n = 1; n <= 127; ++n)
  {
    const can_frame& upload = sdo[static_cast<size_t>(n - 1)];
    EXPECT_EQ(upload.can_id, static_cast<canid_t>(0x600 + n));
    EXPECT_EQ(std::vector<uint8_t>(upload.data, upload.data + 4), (std::vector<uint8_t>{0x40, 0x00, 0x10, 0x00})) << n;
  }
  // Then a silent node gets only the client's abort after its timeout; a drive its query.
  EXPECT_EQ(Bridge->SentCount(0x600 + 50), 2);
  EXPECT_EQ(Bridge->SentCount(0x600 + 126), 2);
  EXPECT_GT(Bridge->SentCount(0x600 + 4), 2);
}

TEST_F(CanNodeFinder, AStopWhileAllAreAskedQueriesNoneOfThem)
{
  OnMain([this] { Finder->StartRangeScan(Port, 1, 127); });
  // The last upload went out: the scan waits for the answers.
  ASSERT_TRUE(cantest::Eventually([this] { return Bridge->SentCount(0x600 + 127) > 0; }));
  OnMain([this] { Finder->StopScan(); });
  Settle();
  EXPECT_TRUE(R.Finished.empty());
  EXPECT_TRUE(R.Found.empty());
  EXPECT_EQ(Bridge->SentCount(0x600 + 4), 1);  // the upload only, no node query

  // The next scan runs as usual.
  Scan(4, 4);
  ASSERT_EQ(R.Found.size(), 1U);
  EXPECT_EQ(R.Found[0].nodeId, 4);
}

// The adapter's transmit queue holds a few frames only, so that a pause of the bus makes it
// run full while all nodes are asked.
class CanNodeFinderShortQueue : public CanNodeFinder
{
protected:
  CanNodeFinderShortQueue() : CanNodeFinder(1) {}
};

TEST_F(CanNodeFinderShortQueue, NodesWhoseRequestFoundTheQueueFullAreQueriedOneByOne)
{
  // The bus takes nothing for a while after the upload to node 1; the uploads after the few
  // the queue holds cannot go out, and those nodes are queried on their own afterwards. (The
  // timeout aborts of the nodes asked, all but node 4, leave room for node 1's query.)
  Bridge->StallAfter(0x601, std::chrono::milliseconds(50));
  Scan(1, 12);
  ASSERT_EQ(R.Finished, std::vector<eOpenPortResult>{OpenOk});
  EXPECT_EQ(std::vector<std::string>(R.States.begin() + 1, R.States.end()), LoopStates(1, 12));
  const std::vector<can_frame> sent = Bridge->Sent();
  const std::vector<protocol::SNode> oneByOne = AskOneByOne(1, 12);
  ASSERT_EQ(oneByOne.size(), 3U);  // 1, 4 and 10
  ExpectSameNodes(R.Found, oneByOne);

  // Node 12 was not among the uploads back to back: its first request came after node 1's
  // query had begun.
  const auto first = [&](uint32_t id, size_t from) {
    for (size_t i = from; i < sent.size(); ++i)
      if ((sent[i].can_id & CAN_SFF_MASK) == id)
        return i;
    return sent.size();
  };
  const size_t upload1 = first(0x601, 0);
  const size_t query1 = first(0x601, upload1 + 1);
  ASSERT_LT(query1, sent.size());
  EXPECT_GT(first(0x60C, 0), query1);
  EXPECT_LT(first(0x60C, 0), sent.size());
}

// An IXXAT adapter with a short transmit queue: a send that finds it full waits a second for
// room.
class CanNodeFinderVci : public CanNodeFinder
{
protected:
  CanNodeFinderVci() : CanNodeFinder(1, kVci) {}
};

TEST_F(CanNodeFinderVci, OnABusWhereNobodyAcknowledgesTheNodeQueriesBeginSoonAndAStopGetsThrough)
{
  // After node 2's upload the bus takes nothing more. The probe gives up on the rest of the
  // range instead of waiting for room node after node, and the queries that follow stop.
  Bridge->StallAfter(0x602, std::chrono::minutes(10));
  OnMain([this] { Finder->StartRangeScan(Port, 1, 127); });
  const auto querying = [this] {
    bool begun = false;
    OnMain([&] { begun = R.States.size() > 1; });  // the first "Scanne Node"
    return begun;
  };
  ASSERT_TRUE(cantest::Eventually(querying));
  // The stall lasts ten minutes: a stop that waited for the bus would hang here.
  OnMain([this] { Finder->StopScan(); });
  Settle();
  EXPECT_TRUE(R.Finished.empty());
  EXPECT_TRUE(R.Found.empty());
}

}  // namespace
