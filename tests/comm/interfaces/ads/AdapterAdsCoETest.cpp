// The ADS adapter against a loopback target whose drive answers CoE requests from an emulated
// drive's dictionary; its profiles are real files in the test's home.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Adapteradscoe.h"
#include "AdsCoeDrive.h"
#include "ConvertToNumber.h"
#include "HangGuard.h"
#include "ProfileFile.h"

namespace {

using namespace adstest;
using namespace std::chrono_literals;

constexpr const char* kNetId = "5.80.201.232.1.1";
const ads::AmsNetId kTargetNetId{{5, 80, 201, 232, 1, 1}};
constexpr int kNode = 1001;  // the drive's EtherCAT address, its AMS port
constexpr int kPort = 3;

constexpr uint32_t kAbortNoObject = 0x06020000;
constexpr uint32_t kAbortReadOnly = 0x06010002;
constexpr uint32_t kAbortLength = 0x06070010;

// Waits until the server has seen what the client did; false only at the hang guard.
template <class F>
bool Eventually(F condition) {
  return ks::test::PumpUntil(condition, ks::test::Pause);
}

class AdapterAdsCoETest : public ::testing::Test {
 protected:
  void SetUp() override { WriteProfileFile(Connections(Line(kNetId, std::to_string(kPort)))); }
  void TearDown() override { RemoveProfileFile(); }

  // A profile of this target on the loopback server.
  std::string Line(const std::string& netId, const std::string& netPort, const std::string& name = "Line",
                   bool withAddress = true) const {
    const std::string address =
        withAddress ? " IpAddress=\"127.0.0.1\" TcpPort=\"" + std::to_string(server.Port()) + "\"" : "";
    return Profile("AdsLink", netId, netPort, name, address);
  }

  // An open adapter on the test profile's port.
  std::unique_ptr<CAdapterAdsCoE> Opened() {
    auto adapter = std::make_unique<CAdapterAdsCoE>(kPort, 0, 2s);
    EXPECT_EQ(adapter->Open(), 0);
    return adapter;
  }

  CAdsCoeDrive drive{std::string(KS_TEST_DATA_DIR) + "/ads/ads_drive.xdc", kTargetNetId, kNode};
  ads::test::CAdsTestServer server{[this](const ads::test::SRequest& r) { return drive.Handle(r); }};
};

std::vector<std::string> g_sunk;
void Sink(const std::string& text) { g_sunk.push_back(text); }

TEST_F(AdapterAdsCoETest, TheNetIdOfTheProfileNamesTheTarget) {
  const struct {
    const char* netId;
    std::array<uint8_t, 6> bytes;  // first byte 0: no target
    bool told;                     // the opening says that the text is no Net ID
  } cases[] = {
      {"5.80.201.232.1.1", {5, 80, 201, 232, 1, 1}, false},
      {"0x10.1.2.3.1.1", {16, 1, 2, 3, 1, 1}, false},
      {"300.1.2.3.1.1", {0}, true},  // not the 44 of its low bits: another machine
      {"5.80.201.232.1.-1", {0}, true},
      {"1.2.3.4.1", {0}, true},
      {"1.2.3.4.1.1.1", {0}, true},
      {"0.1.2.3.1.1", {0, 1, 2, 3, 1, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.netId);
    WriteProfileFile(Connections(Line(c.netId, std::to_string(kPort))));
    g_sunk.clear();
    CAdapterAdsCoE adapter(kPort, 0, 2s, &Sink);
    if (c.bytes[0] != 0) {
      EXPECT_EQ(adapter.GetTargetNetId().b, c.bytes);
    } else {
      EXPECT_EQ(adapter.GetTargetNetId().b[0], 0);
      // Without a target nothing is contacted, and the opening says why.
      EXPECT_EQ(adapter.Open(), -1);
      EXPECT_EQ(server.AcceptedConnections(), 0);
      if (c.told) {
        ASSERT_EQ(g_sunk.size(), 1U);
        EXPECT_NE(g_sunk[0].find(std::string("the NetId '") + c.netId + "'"), std::string::npos) << g_sunk[0];
      }
    }
  }
  WriteProfileFile(Connections(Line("1.x.3.4.1.1", std::to_string(kPort))));
  EXPECT_THROW(CAdapterAdsCoE(kPort, 0), EConvertToNumError);
}

TEST_F(AdapterAdsCoETest, APortWithoutItsProfileTakesNoOtherOne) {
  const std::string text = Connections(Line("5.80.201.233.1.1", "0", "Another machine"));
  WriteProfileFile(text);
  CAdapterAdsCoE adapter(7, 3);
  EXPECT_EQ(adapter.GetTargetNetId().b[0], 0);
  EXPECT_EQ(adapter.Open(), -1);
  EXPECT_EQ(server.AcceptedConnections(), 0);
  EXPECT_EQ(ReadProfileFile(), text);

  std::string kind;
  int first = 0;
  int second = -1;
  adapter.GetPortSetting(kind, &first, &second);
  EXPECT_EQ(kind, "NET");
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 0);
}

// Two connections under one number: the port takes neither target, and its opening says why
// on the library's error path; a number beyond 32 bits is not taken for the real one it wraps to.

TEST_F(AdapterAdsCoETest, TwinsUnderOneNumberGiveThePortNoTargetAndSaySo) {
  WriteProfileFile(Connections(Line(kNetId, std::to_string(kPort), "Erste") +
                               Line("5.80.201.233.1.1", std::to_string(kPort), "Zweite") +
                               Line("5.80.201.234.1.1", "4294967297", "Wrap")));
  g_sunk.clear();
  CAdapterAdsCoE twin(kPort, 0, 2s, &Sink);
  EXPECT_EQ(twin.GetTargetNetId().b[0], 0);
  EXPECT_EQ(twin.Open(), -1);
  EXPECT_EQ(server.AcceptedConnections(), 0);
  ASSERT_EQ(g_sunk.size(), 1U);
  EXPECT_NE(g_sunk[0].find("'Erste' and 'Zweite' have the same NetPort 3"), std::string::npos) << g_sunk[0];

  CAdapterAdsCoE wrapped(1, 0, 2s, &Sink);
  EXPECT_EQ(wrapped.GetTargetNetId().b[0], 0);
  std::vector<PortInfo> ports;
  CAdapterAdsCoE().EnumPorts(ports);
  EXPECT_TRUE(ports.empty());
}

TEST_F(AdapterAdsCoETest, OpenSucceedsOnlyWhenTheTargetAnswers) {
  {
    SCOPED_TRACE("no address in the profile");
    WriteProfileFile(Connections(Line(kNetId, std::to_string(kPort), "Line", false)));
    CAdapterAdsCoE adapter(kPort, 0);
    EXPECT_EQ(adapter.Open(), -1);
    EXPECT_EQ(server.AcceptedConnections(), 0);
  }
  WriteProfileFile(Connections(Line(kNetId, std::to_string(kPort))));
  {
    SCOPED_TRACE("the target's router is up but TwinCAT does not run");
    drive.SetSystemServiceRunning(false);
    CAdapterAdsCoE adapter(kPort, 0);
    EXPECT_EQ(adapter.Open(), -1);
    EXPECT_EQ(server.AcceptedConnections(), 1);
    // The failed open keeps no connection.
    EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 0; }));
    uint8_t buffer[4];
    uint32_t abortCode = 1;
    EXPECT_EQ(adapter.SDORead(kNode, 0x1000, 0, 4, buffer, &abortCode), -1);
    EXPECT_EQ(abortCode, 0u);
    drive.SetSystemServiceRunning(true);
  }
  {
    SCOPED_TRACE("opened, and opened again");
    CAdapterAdsCoE adapter(kPort, 0);
    EXPECT_EQ(adapter.Open(), 0);
    EXPECT_EQ(adapter.Open(), 0);
    EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 1; }));
    adapter.Close();
    EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 0; }));
  }
  uint16_t closedPort = 0;
  {
    ads::test::CAdsTestServer gone([](const ads::test::SRequest&) { return ads::test::SReply{}; });
    closedPort = gone.Port();
  }
  {
    SCOPED_TRACE("nothing listens at the address");
    WriteProfileFile(Connections(Profile("AdsLink", kNetId, std::to_string(kPort), "Line",
                                         " IpAddress=\"127.0.0.1\" TcpPort=\"" + std::to_string(closedPort) + "\"")));
    CAdapterAdsCoE adapter(kPort, 0, 500ms);
    EXPECT_EQ(adapter.Open(), -1);
  }
}

TEST_F(AdapterAdsCoETest, ObjectsAreReadAndWrittenAsCoeRequests) {
  const auto adapter = Opened();
  uint8_t buffer[16384];
  uint32_t abortCode = 1;

  // A 16-bit object into a 4-byte buffer: two bytes, the rest zeroed.
  std::memset(buffer, 0xEE, 8);
  EXPECT_EQ(adapter->SDORead(kNode, 0x6041, 0, 4, buffer, &abortCode), 2);
  EXPECT_EQ(abortCode, 0u);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x50, 0x02, 0, 0, 0xEE}));
  EXPECT_EQ(adapter->SDORead(kNode, 0x1008, 0, sizeof buffer, buffer, &abortCode), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "VX5");

  const uint8_t value[] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_TRUE(adapter->SDOWrite(kNode, 0x2610, 2, 4, value, &abortCode));
  EXPECT_EQ(abortCode, 0u);
  EXPECT_EQ(drive.ValueText(0x2610, 2), std::to_string(0x12345678));

  const struct {
    const char* what;
    bool write;
    int node, index, subIndex, size;
    int result;  // SDORead's count, or SDOWrite's truth value
    uint32_t abortCode;
  } refused[] = {
      {"no such object", false, kNode, 0x5FFF, 0, 4, 0, kAbortNoObject},
      {"writing a read-only object", true, kNode, 0x6041, 0, 2, 0, kAbortReadOnly},
      {"a size that does not fit", true, kNode, 0x100C, 0, 4, 0, kAbortLength},
      // The router answers for a node it does not have: an error without an SDO abort code.
      {"a node not behind this target", false, 5, 0x1000, 0, 4, -1, 0},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    abortCode = 1;
    const int result = c.write ? int(adapter->SDOWrite(c.node, c.index, c.subIndex, c.size, value, &abortCode))
                               : adapter->SDORead(c.node, c.index, c.subIndex, c.size, buffer, &abortCode);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(abortCode, c.abortCode);
  }
}

TEST_F(AdapterAdsCoETest, TheNodeNumberIsTheAmsPort) {
  const auto adapter = Opened();
  uint8_t buffer[4];
  uint32_t abortCode = 0;
  EXPECT_EQ(adapter->SDORead(kNode, 0x1000, 0, 4, buffer, &abortCode), 4);
  adapter->SDORead(65537, 0x1000, 0, 4, buffer, &abortCode);
  EXPECT_EQ(drive.CoePorts(), (std::vector<uint16_t>{uint16_t(kNode), 1}));
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().U32(0), 0xF302u);
  EXPECT_EQ(requests.back().U32(4), 0x10000000u);
}

TEST_F(AdapterAdsCoETest, ClosingOnePortLeavesTheOthersOpen) {
  const auto first = Opened();
  const auto second = Opened();
  EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 2; }));
  first->Close();
  EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 1; }));

  uint8_t buffer[4];
  uint32_t abortCode = 0;
  EXPECT_EQ(second->SDORead(kNode, 0x1000, 0, 4, buffer, &abortCode), 4);
  // The closed one sends nothing.
  const size_t sent = server.Requests().size();
  EXPECT_EQ(first->SDORead(kNode, 0x1000, 0, 4, buffer, &abortCode), -1);
  EXPECT_FALSE(first->SDOWrite(kNode, 0x2610, 2, 4, buffer, &abortCode));
  EXPECT_EQ(server.Requests().size(), sent);
}

TEST_F(AdapterAdsCoETest, PortsAreTheProfilesUnderTheirNumbers) {
  WriteProfileFile(Connections(Line("1.1.1.1.1.1", "3", "Hall 1") + Line("2.2.2.2.1.1", "0", "Hall 2") +
                               Line("3.3.3.3.1.1", "-2", "Hall 3") +
                               Profile("OtherLink", "4.4.4.4.1.1", "9", "Elsewhere")));
  CAdapterAdsCoE lister;
  std::vector<PortInfo> ports{{99, 0, "kept"}};
  lister.EnumPorts(ports);
  ASSERT_EQ(ports.size(), 4u);
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {99, "kept"}, {3, "Hall 1"}, {10, "Hall 2"}, {11, "Hall 3"}};
  for (size_t i = 0; i < ports.size(); ++i) {
    EXPECT_EQ(ports[i].portNumber, expected[i].first) << i;
    EXPECT_EQ(ports[i].channel, 0) << i;
    EXPECT_EQ(ports[i].text, expected[i].second) << i;
  }
  std::vector<SConnectionProfile> profiles;
  CConnectionProfiles("AdsLink").ReadInterfaceProfiles(profiles);
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[1].NetPort, 10);
  EXPECT_EQ(profiles[2].NetPort, 11);

  // Availability asks the file, not the target.
  for (const auto& [port, answer] : {std::pair{3, 0}, {10, 0}, {11, 0}, {4, -1}, {9, -1}, {0, -1}})
    EXPECT_EQ(lister.IsPortAvailable(port, 0), answer) << port;
  EXPECT_EQ(server.AcceptedConnections(), 0);

  std::vector<FoundPort> found;
  lister.FindPorts(found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
