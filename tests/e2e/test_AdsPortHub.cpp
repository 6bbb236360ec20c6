// A network port through nothing but PortHub's C API: the installation's AdsLink and ProtoNet,
// a connection profile in the user's folder, and a loopback target whose drive answers CoE
// requests from an emulated drive's dictionary.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "AdsCoeDrive.h"
#include "HangGuard.h"
#include "PortHub.h"
#include "ProfileFile.h"

namespace {

using namespace adstest;
using namespace std::chrono_literals;

// Exercises a network port end to end: the tests write a connection profile naming a loopback
// server, open ports through the C API and check object accesses against an emulated drive. The
// server hands its requests to that drive, so a value written through the port can be checked by
// reading it back or by looking into the drive. Profiles have to be written before ports are
// listed or opened. The server's connection counts show whether ports really connect and let go.
constexpr int32_t PortNet = 3;
constexpr const char* Link = "AdsLink";
constexpr const char* Protocol = "ProtoNet";
constexpr const char* NetId = "5.80.201.232.1.1";
const ads::AmsNetId TargetNetId{{5, 80, 201, 232, 1, 1}};
constexpr int Node = 1001;

constexpr uint32_t AbortNoObject = 0x06020000;

// False only at the hang guard.
template <class F>
bool Eventually(F condition) {
  return ks::test::PumpUntil(condition, ks::test::Pause);
}

class AdsThroughPortHub : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    ASSERT_NE(ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str()), nullptr);
  }

  // Runs before the fixture's members are destroyed, so the port manager closes its remaining
  // ports while the server and the drive still exist.
  void TearDown() override {
    ksDestroyPortman();
    RemoveProfileFile();
  }

  // The profile carries the TCP port of this fixture's own server, which is constructed before
  // SetUp and so already known here.
  std::string Line(const std::string& netPort, const std::string& name) const {
    return Profile("AdsLink", NetId, netPort, name,
                   " IpAddress=\"127.0.0.1\" TcpPort=\"" + std::to_string(server.Port()) + "\"");
  }

  // Returns 0 only when the set-up gives no handle. A failed opening is recorded as a test
  // failure, but the positive handle still comes back, so a caller's check for a port above 0 does
  // not prove that it is open.
  int32_t OpenPort(int32_t number) {
    int32_t status = -1;
    const int32_t port = ksSetupPort(PortNet, number, 0, Link, Protocol, &status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(port, 0);
    if (port <= 0) return 0;
    EXPECT_EQ(ksProtOpenCom(port), 0);
    EXPECT_TRUE(ksProtIsOpen(port));
    return port;
  }

  uint32_t Read(int32_t port, int index, int subIndex) {
    uint32_t value = 0;
    uint32_t abortCode = 0;
    EXPECT_EQ(ksProtGetObj(port, Node, index, subIndex, &value, &abortCode), 0)
        << std::hex << index << "." << subIndex << " abort " << abortCode;
    return value;
  }

  // Declared before the server, whose handler calls into it: members are destroyed in reverse
  // order, so the server goes first and no request can reach a destroyed drive.
  CAdsCoeDrive drive{std::string(KS_TEST_DATA_DIR) + "/ads/ads_drive.xdc", TargetNetId, Node};
  ads::test::CAdsTestServer server{[this](const ads::test::SRequest& r) { return drive.Handle(r); }};
};

TEST_F(AdsThroughPortHub, ObjectsOfTheDriveBehindTheTarget) {
  // A profile as the connection editor leaves it: not numbered yet.
  WriteProfileFile(Connections(Line("0", "Hall 2 line")));
  PortInfoRecord ports[4] = {};
  ASSERT_EQ(ksEnumeratePorts(PortNet, Link, ports, 4), 1);
  // The profile was written with port number 0; listing gives it number 1, and that number is what
  // opens it below.
  EXPECT_EQ(ports[0].portNumber, 1);
  EXPECT_EQ(ports[0].channel, 0);
  EXPECT_STREQ(ports[0].text, "Hall 2 line");

  const int32_t port = OpenPort(ports[0].portNumber);
  ASSERT_GT(port, 0);
  EXPECT_EQ(Read(port, 0x1000, 0), 0x00020192u);
  EXPECT_EQ(Read(port, 0x1018, 4), 30000000u);
  // The link probe reads the device type of the node accessed last.
  int32_t rate = 125000;
  EXPECT_EQ(ksProtConnect(port, &rate, false), Node);
  // The rate goes in as 125000 and comes back as 0: a network port has no baud rate to report.
  EXPECT_EQ(rate, 0);

  char text[256];
  uint32_t abortCode = 1;
  ASSERT_EQ(ksProtGetStrObj(port, Node, 0x1008, 0, text, &abortCode), 0);
  EXPECT_STREQ(text, "VX5");

  EXPECT_EQ(ksProtSetObj(port, Node, 0x2610, 2, 0x12345678, 4, &abortCode), 0);
  EXPECT_EQ(abortCode, 0u);
  EXPECT_EQ(Read(port, 0x2610, 2), 0x12345678u);
  EXPECT_EQ(ksProtSetObj(port, Node, 0x100C, 0, 0xBEEF, 2, &abortCode), 0);
  EXPECT_EQ(Read(port, 0x100C, 0), 0xBEEFu);

  // A text of 200 bytes is one CoE request each way.
  std::string name;
  // The letters cycle through the alphabet, so a lost or shifted piece shows up in the comparison:
  // index 25 gives Z, 26 gives A again and the last one, 199, gives R.
  for (int i = 0; i < 200; ++i) name += char('A' + i % 26);
  ASSERT_EQ(ksProtSetStrObj(port, Node, 0x2610, 1, name.c_str(), &abortCode), 0) << std::hex << abortCode;
  // Only the first 200 bytes are compared, so whatever the object holds behind the text does not
  // matter. The same goes for the raw buffer read below.
  EXPECT_EQ(drive.ValueText(0x2610, 1).substr(0, 200), name);
  ASSERT_EQ(ksProtGetStrObj(port, Node, 0x2610, 1, text, &abortCode), 0);
  EXPECT_EQ(std::string(text), name);
  const uint8_t* data = nullptr;
  int32_t size = 0;
  ASSERT_EQ(ksProtGetBufObj(port, Node, 0x2610, 1, &data, &size, &abortCode), 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size_t(size)).substr(0, 200), name);

  uint32_t value = 0;
  // A result of -3 means that the drive itself refused, with its reason in the abort code.
  EXPECT_EQ(ksProtGetObj(port, Node, 0x5FFF, 0, &value, &abortCode), -3);
  EXPECT_EQ(abortCode, AbortNoObject);
  EXPECT_GT(std::strlen(ksProtGetAbortMessage(port, abortCode)), 0u);

  // The history opens with the port's line.
  const char* stamp = nullptr;
  const char* line = nullptr;
  const char* extra = nullptr;
  int32_t kind = 0;
  int32_t status = 0;
  ASSERT_TRUE(ksProtGetCommunicationHistory(port, &stamp, &kind, &line, &extra, &status));
  EXPECT_STREQ(line, "NET1 opened");

  ksFreePort(port);
  // The server notices the closed connection on its own time, so the count is polled instead of
  // read once.
  EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 0; }));
}

TEST_F(AdsThroughPortHub, FreeingOneNetworkPortLeavesTheOtherConnected) {
  WriteProfileFile(Connections(Line("1", "Line 1") + Line("2", "Line 2")));
  const int32_t first = OpenPort(1);
  const int32_t second = OpenPort(2);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // Both profiles lead to the same server, yet two connections are expected: the ports do not
  // share one.
  EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 2; }));

  ksFreePort(first);
  EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 1; }));
  EXPECT_TRUE(ksProtIsOpen(second));
  EXPECT_EQ(Read(second, 0x1000, 0), 0x00020192u);
}

TEST_F(AdsThroughPortHub, APortThatCannotReachItsTargetDoesNotOpen) {
  // The profile names this port, but the target's TwinCAT does not run.
  WriteProfileFile(Connections(Line("1", "Line 1")));
  drive.SetSystemServiceRunning(false);
  int32_t status = -1;
  const int32_t port = ksSetupPort(PortNet, 1, 0, Link, Protocol, &status);
  ASSERT_GT(port, 0);
  // Setting up succeeds without a reachable target; only opening reports the failure, and the
  // connection made for the attempt must be gone afterwards.
  EXPECT_EQ(ksProtOpenCom(port), -1);
  EXPECT_FALSE(ksProtIsOpen(port));
  EXPECT_TRUE(Eventually([&] { return server.OpenConnections() == 0; }));
  // A port number without a profile: set up, but it opens nowhere.
  const int32_t stray = ksSetupPort(PortNet, 7, 0, Link, Protocol, &status);
  ASSERT_GT(stray, 0);
  EXPECT_EQ(ksProtOpenCom(stray), -1);
  // The one accepted connection belongs to the first port's attempt. Port 7 has no profile and so
  // must not have connected at all.
  EXPECT_EQ(server.AcceptedConnections(), 1);
}

}  // namespace
