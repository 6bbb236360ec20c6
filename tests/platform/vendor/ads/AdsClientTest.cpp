// The ADS client: its wire format byte for byte, the receive path against bad input, and a
// connection to a loopback AMS/TCP server that answers well, badly, late or not at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "AdsConnection.h"
#include "AdsTestServer.h"

namespace ads {
namespace {

using namespace std::chrono_literals;
using test::AnswerPacket;
using test::CAdsTestServer;
using test::PutLe32;
using test::SReply;
using test::SRequest;
using Bytes = std::vector<uint8_t>;

const AmsAddr kTarget{{{5, 80, 201, 232, 1, 1}}, 1001};
const AmsAddr kSource{{{127, 0, 0, 1, 1, 1}}, 32905};

TEST(AmsPacketTest, ReadRequestOnTheWire) {
  SAdsRequest request{kTarget, kSource, kCmdRead, 0x01020304, ReadData(0xF302, 0x60410000, 2)};
  const Bytes expected = {
      0x00, 0x00, 0x2C, 0x00, 0x00, 0x00,                    // AMS/TCP: reserved, length 44
      5,    80,   201,  232,  1,    1,    0xE9, 0x03,        // target 5.80.201.232.1.1:1001
      127,  0,    0,    1,    1,    1,    0x89, 0x80,        // source 127.0.0.1.1.1:32905
      0x02, 0x00, 0x04, 0x00,                                // command Read, flags: ADS command
      0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // data length 12, error 0
      0x04, 0x03, 0x02, 0x01,                                // invoke id
      0x02, 0xF3, 0x00, 0x00, 0x00, 0x00, 0x41, 0x60,        // index group, index offset
      0x02, 0x00, 0x00, 0x00};                               // length
  EXPECT_EQ(BuildPacket(request), expected);
  EXPECT_EQ(kTarget.netId.ToString(), "5.80.201.232.1.1");
}

// An answer packet (AMS header and data) from the target to the source.
Bytes Answer(uint16_t command, uint32_t invokeId, const Bytes& data, uint32_t amsError = 0) {
  SRequest request;
  request.target = kTarget;
  request.source = kSource;
  request.command = command;
  request.invokeId = invokeId;
  Bytes packet = AnswerPacket(request, data, amsError);
  return Bytes(packet.begin() + 6, packet.end());
}

Bytes ReadAnswerData(uint32_t result, uint32_t length, const Bytes& bytes) {
  Bytes data;
  PutLe32(data, result);
  PutLe32(data, length);
  data.insert(data.end(), bytes.begin(), bytes.end());
  return data;
}

TEST(AmsPacketTest, AnswersAreCheckedBeforeTheirDataIsUsed) {
  const SAdsExpect expect{kTarget, kSource, kCmdRead, 7, 4};
  auto withDataLength = [](Bytes packet, uint32_t length) {
    std::memcpy(packet.data() + 20, &length, 4);
    return packet;
  };
  auto withByte = [](Bytes packet, size_t at, uint8_t value) {
    packet[at] = value;
    return packet;
  };
  const Bytes good = Answer(kCmdRead, 7, ReadAnswerData(0, 2, {0x37, 0x06}));
  const struct {
    const char* what;
    Bytes packet;
    eParse outcome;
  } cases[] = {
      {"a sound answer", good, eParse::Answer},
      {"shorter than an AMS header", Bytes(good.begin(), good.begin() + 31), eParse::Refused},
      {"AMS data length beyond the packet", withDataLength(good, 11), eParse::Refused},
      {"AMS data length short of the packet", withDataLength(good, 9), eParse::Refused},
      {"ADS length beyond the packet", Answer(kCmdRead, 7, ReadAnswerData(0, 3, {1, 2})), eParse::Refused},
      {"ADS length beyond the request", Answer(kCmdRead, 7, ReadAnswerData(0, 5, {1, 2, 3, 4, 5})),
       eParse::Refused},
      {"no room for the ADS length", Answer(kCmdRead, 7, {0, 0, 0, 0, 2}), eParse::Refused},
      {"no result at all", Answer(kCmdRead, 7, {}), eParse::Refused},
      {"another invoke id", Answer(kCmdRead, 8, ReadAnswerData(0, 2, {1, 2})), eParse::Foreign},
      {"another command", Answer(kCmdWrite, 7, {0, 0, 0, 0}), eParse::Foreign},
      {"a request, not an answer", withByte(good, 18, 0x04), eParse::Foreign},
      {"from another AMS port", withByte(good, 14, 0xEA), eParse::Foreign},
      {"to another AMS port", withByte(good, 6, 0x8A), eParse::Foreign},
  };
  for (const auto& c : cases) {
    SAdsResponse response;
    EXPECT_EQ(ParseResponse(c.packet.data(), c.packet.size(), expect, response), c.outcome) << c.what;
  }

  SAdsResponse response;
  ASSERT_EQ(ParseResponse(good.data(), good.size(), expect, response), eParse::Answer);
  ASSERT_EQ(response.length, 2u);
  EXPECT_EQ(response.data[0], 0x37);
  EXPECT_EQ(response.Error(), 0u);
  // A failed request may answer with its result alone, or only with the router's error.
  const Bytes refused = Answer(kCmdRead, 7, {0x03, 0x07, 0, 0});
  ASSERT_EQ(ParseResponse(refused.data(), refused.size(), expect, response), eParse::Answer);
  EXPECT_EQ(response.Error(), 0x703u);
  const Bytes unreachable = Answer(kCmdRead, 7, {}, 0x6);
  ASSERT_EQ(ParseResponse(unreachable.data(), unreachable.size(), expect, response), eParse::Answer);
  EXPECT_EQ(response.Error(), 0x6u);
}

Bytes OnTcp(const Bytes& packet, uint16_t reserved = 0) {
  Bytes out{uint8_t(reserved), uint8_t(reserved >> 8)};
  PutLe32(out, uint32_t(packet.size()));
  out.insert(out.end(), packet.begin(), packet.end());
  return out;
}

TEST(AmsPacketTest, TheStreamReaderRefusesShortPacketsAndStopsAtOversizedOnes) {
  const Bytes good = Answer(kCmdWrite, 1, {0, 0, 0, 0});
  Bytes stream = OnTcp(Bytes(10, 0xAA));                 // too short for an AMS header
  const Bytes router = OnTcp(Bytes(8, 0x55), 0x1001);  // the router's own message
  stream.insert(stream.end(), router.begin(), router.end());
  const Bytes tcpGood = OnTcp(good);
  stream.insert(stream.end(), tcpGood.begin(), tcpGood.end());

  // Byte by byte, as TCP may deliver it.
  CAmsTcpReader reader;
  std::vector<CAmsTcpReader::eStatus> seen;
  Bytes packet;
  for (const uint8_t byte : stream) {
    reader.Append(&byte, 1);
    for (auto s = reader.Next(packet); s != CAmsTcpReader::eStatus::NeedMore; s = reader.Next(packet))
      seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector{CAmsTcpReader::eStatus::Refused, CAmsTcpReader::eStatus::Packet}));
  EXPECT_EQ(packet, good);
  EXPECT_EQ(reader.Counters().refusedPackets, 1u);

  // A length beyond any answer: nothing after it can be trusted.
  Bytes huge{0, 0};
  PutLe32(huge, uint32_t(kMaxAmsPacket + 1));
  huge.insert(huge.end(), tcpGood.begin(), tcpGood.end());
  reader.Append(huge.data(), huge.size());
  EXPECT_EQ(reader.Next(packet), CAmsTcpReader::eStatus::Broken);
  EXPECT_EQ(reader.Next(packet), CAmsTcpReader::eStatus::Broken);
  EXPECT_EQ(reader.Counters().refusedPackets, 2u);
}

// A target that answers from a small object store: AMS port 1001 holds objects, port 10000 is
// the system service. Tests add their own twists through `twist`.
class AdsConnectionTest : public ::testing::Test {
 protected:
  SReply Handle(const SRequest& r) {
    std::lock_guard lock(mutex);
    if (twist) {
      // A copy: a twist may replace itself.
      const auto fn = twist;
      return fn(r);
    }
    Bytes data;
    switch (r.command) {
      case kCmdReadDeviceInfo:
        PutLe32(data, 0);
        data.insert(data.end(), {3, 1, 0xB8, 0x0F});
        for (const char c : std::string("TwinCAT System\0\0", 16)) data.push_back(uint8_t(c));
        break;
      case kCmdRead:
      case kCmdReadWrite: {
        const uint32_t length = r.U32(8);
        if (r.command == kCmdReadWrite) written.assign(r.data.begin() + 16, r.data.end());
        PutLe32(data, 0);
        const uint32_t n = std::min<uint32_t>(length, uint32_t(stored.size()));
        PutLe32(data, n);
        data.insert(data.end(), stored.begin(), stored.begin() + n);
        break;
      }
      case kCmdWrite:
        written.assign(r.data.begin() + 12, r.data.end());
        PutLe32(data, 0);
        break;
    }
    return {AnswerPacket(r, data), false};
  }

  uint32_t Connect(CAdsConnection& c) { return c.Connect("127.0.0.1", server.Port(), {}); }

  std::mutex mutex;  // guards the three below, used on the server's thread
  std::function<SReply(const SRequest&)> twist;
  Bytes stored{0x11, 0x22, 0x33};
  Bytes written;
  CAdsTestServer server{[this](const SRequest& r) { return Handle(r); }};
};

TEST_F(AdsConnectionTest, ReadsWritesAndAsksForDeviceInfo) {
  CAdsConnection connection(2s);
  ASSERT_EQ(Connect(connection), kErrNone);
  // Without a Net ID of our own we are this PC's address followed by .1.1.
  EXPECT_EQ(connection.LocalAddress().netId.ToString(), "127.0.0.1.1.1");

  std::string name;
  std::array<uint8_t, 4> version{};
  ASSERT_EQ(connection.ReadDeviceInfo(kTarget, &name, &version), kErrNone);
  EXPECT_EQ(name, "TwinCAT System");
  EXPECT_EQ(version[0], 3);

  uint8_t buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  uint32_t read = 99;
  ASSERT_EQ(connection.Read(kTarget, 0xF302, 0x10000000, 8, buffer, &read), kErrNone);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0x11, 0x22, 0x33, 0xEE}));

  const uint8_t value[] = {0xAB, 0xCD};
  ASSERT_EQ(connection.Write(kTarget, 0xF302, 0x60400000, 2, value), kErrNone);
  ASSERT_EQ(connection.ReadWrite(kTarget, 0xF302, 0x10000000, 2, buffer, &read, 2, value), kErrNone);
  EXPECT_EQ(read, 2u);
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(written, (Bytes{0xAB, 0xCD}));
  }

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  for (const SRequest& r : requests) {
    EXPECT_EQ(r.target, kTarget);
    EXPECT_EQ(r.source, connection.LocalAddress());
    EXPECT_EQ(r.flags, kStateAdsCommand);
  }
  EXPECT_EQ(requests[1].U32(0), 0xF302u);
  EXPECT_EQ(requests[1].U32(4), 0x10000000u);
  EXPECT_NE(requests[1].invokeId, requests[2].invokeId);

  // A Net ID given for this PC is used as it stands.
  CAdsConnection named(2s);
  ASSERT_EQ(named.Connect("127.0.0.1", server.Port(), AmsNetId{{192, 168, 9, 9, 1, 1}}), kErrNone);
  ASSERT_EQ(named.Read(kTarget, 0xF302, 0, 1, buffer, &read), kErrNone);
  EXPECT_EQ(server.Requests().back().source.netId.ToString(), "192.168.9.9.1.1");
  EXPECT_NE(named.LocalAddress().port, connection.LocalAddress().port);
}

TEST_F(AdsConnectionTest, BadAnswersAreRefusedAndCounted) {
  CAdsConnection connection(300ms);
  ASSERT_EQ(Connect(connection), kErrNone);
  // Before the real answer: a short AMS packet, an answer with an ADS length beyond its
  // packet, and an answer with a stale invoke id.
  {
    std::lock_guard lock(mutex);
    twist = [this](const SRequest& r) {
      SReply reply;
      reply.bytes = {0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
      const Bytes lying = AnswerPacket(r, ReadAnswerData(0, 1000, {1, 2}));
      reply.bytes.insert(reply.bytes.end(), lying.begin(), lying.end());
      SRequest stale = r;
      stale.invokeId -= 1;
      const Bytes late = AnswerPacket(stale, ReadAnswerData(0, 1, {9}));
      reply.bytes.insert(reply.bytes.end(), late.begin(), late.end());
      twist = nullptr;  // the real answer follows
      std::vector<uint8_t> data;
      PutLe32(data, 0);
      PutLe32(data, 1);
      data.push_back(0x42);
      const Bytes real = AnswerPacket(r, data);
      reply.bytes.insert(reply.bytes.end(), real.begin(), real.end());
      return reply;
    };
  }
  uint8_t buffer[4] = {};
  uint32_t read = 0;
  ASSERT_EQ(connection.Read(kTarget, 0xF302, 0, 4, buffer, &read), kErrNone);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(buffer[0], 0x42);
  const SAmsCounters counters = connection.Counters();
  EXPECT_EQ(counters.refusedPackets, 2u);
  EXPECT_EQ(counters.foreignPackets, 1u);
  EXPECT_TRUE(connection.IsConnected());
}

TEST_F(AdsConnectionTest, EveryRequestEndsWithinItsTimeOut) {
  CAdsConnection connection(200ms);
  ASSERT_EQ(Connect(connection), kErrNone);
  std::vector<SRequest> held;
  {
    std::lock_guard lock(mutex);
    twist = [&held](const SRequest& r) {
      held.push_back(r);
      return SReply{};
    };
  }
  uint8_t buffer[4] = {};
  uint32_t read = 0;
  EXPECT_EQ(connection.Read(kTarget, 0xF302, 0, 4, buffer, &read), kErrClientSyncTimeout);
  EXPECT_EQ(connection.Counters().timeouts, 1u);

  // The late answer arrives together with the next one: it is not taken for it.
  {
    std::lock_guard lock(mutex);
    twist = [this, &held](const SRequest& r) {
      Bytes late = AnswerPacket(held.front(), ReadAnswerData(0, 1, {0x99}));
      const Bytes real = AnswerPacket(r, ReadAnswerData(0, 1, {0x42}));
      late.insert(late.end(), real.begin(), real.end());
      twist = nullptr;
      return SReply{late, false};
    };
  }
  ASSERT_EQ(connection.Read(kTarget, 0xF302, 0, 4, buffer, &read), kErrNone);
  EXPECT_EQ(buffer[0], 0x42);
  EXPECT_EQ(connection.Counters().foreignPackets, 1u);
}

TEST_F(AdsConnectionTest, ABrokenStreamOrAClosedPeerEndsTheConnection) {
  const struct {
    const char* what;
    std::function<SReply(const SRequest&)> twist;
    uint32_t error;
  } cases[] = {
      {"an AMS/TCP length beyond any answer",
       [](const SRequest&) { return SReply{{0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, false}; },
       kErrClientInvalidResponse},
      {"the peer closes", [](const SRequest&) { return SReply{{}, true}; }, kErrClientPortNotOpen},
  };
  for (const auto& c : cases) {
    CAdsConnection connection(2s);
    ASSERT_EQ(Connect(connection), kErrNone) << c.what;
    {
      std::lock_guard lock(mutex);
      twist = c.twist;
    }
    uint8_t buffer[4];
    uint32_t read = 0;
    EXPECT_EQ(connection.Read(kTarget, 0xF302, 0, 4, buffer, &read), c.error) << c.what;
    EXPECT_FALSE(connection.IsConnected()) << c.what;
    // Nothing goes out on a connection that is gone.
    const size_t sent = server.Requests().size();
    EXPECT_EQ(connection.Write(kTarget, 0xF302, 0, 1, buffer), kErrClientPortNotOpen) << c.what;
    EXPECT_EQ(server.Requests().size(), sent) << c.what;
  }
}

TEST_F(AdsConnectionTest, ConnectingNeedsANumericAddressThatAnswers) {
  CAdsConnection connection(500ms);
  // Names are not looked up: a profile holds an address.
  EXPECT_EQ(connection.Connect("localhost", server.Port(), {}), kErrClientInvalidParm);
  EXPECT_EQ(connection.Connect("", server.Port(), {}), kErrClientInvalidParm);
  // A loopback port that nobody listens on (ours, once the server is gone).
  uint16_t closedPort = 0;
  {
    CAdsTestServer gone([](const SRequest&) { return SReply{}; });
    closedPort = gone.Port();
  }
  EXPECT_EQ(connection.Connect("127.0.0.1", closedPort, {}), kErrClientPortNotOpen);
  EXPECT_FALSE(connection.IsConnected());
  uint8_t buffer[1];
  uint32_t read = 0;
  EXPECT_EQ(connection.Read(kTarget, 0xF302, 0, 1, buffer, &read), kErrClientPortNotOpen);
  // More than any CoE object: refused before anything is sent.
  ASSERT_EQ(Connect(connection), kErrNone);
  EXPECT_EQ(connection.Read(kTarget, 0xF302, 0, uint32_t(kMaxAdsData + 1), buffer, &read), kErrClientInvalidParm);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace ads
