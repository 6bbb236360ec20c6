// PcanLink and VciLink on a real SocketCAN bus: a virtual CAN interface (vcan) that the machine
// setting offers as a port, with a raw CAN socket of the test as the other node. Creating a
// vcan interface needs an administrator, so the test runs only where one exists.
#include <linux/can.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CanLinkLib.h"
#include "CanSeamBus.h"
#include "Registry.h"

namespace {

using namespace cantest;

// The first virtual CAN interface that is up, else "".
std::string VirtualCanInterface() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    std::ifstream type(entry.path() / "type");
    int value = 0;
    type >> value;
    if (value == 280 /* ARPHRD_CAN */ && !std::filesystem::exists(entry.path() / "device")) {
      std::ifstream flags(entry.path() / "flags");
      std::string text;
      flags >> text;
      if (std::strtol(text.c_str(), nullptr, 16) & IFF_UP) return entry.path().filename().string();
    }
  }
  return "";
}

// A raw CAN socket of the test on the interface.
int OpenNode(const std::string& name) {
  const int fd = socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
  sockaddr_can address{};
  address.can_family = AF_CAN;
  address.can_ifindex = static_cast<int>(if_nametoindex(name.c_str()));
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

class CanLinkOnVcan : public ::testing::TestWithParam<const char*> {};

TEST_P(CanLinkOnVcan, FramesTravelOverTheVirtualBus) {
  const std::string name = VirtualCanInterface();
  if (name.empty()) {
    GTEST_SKIP() << "no virtual CAN interface on this machine; an administrator creates one with: "
                    "ip link add dev vcan0 type vcan; ip link set vcan0 up";
  }
  OfferVirtualCan();
  SCanLinkLib lib(GetParam());
  const PortInfoRecord port = lib.Port(std::string(GetParam()) == "PcanLink" ? "Ch. 0x801" : name);
  const int32_t handle = lib.ksCreateIntf(port.portNumber, port.channel);
  SCallbacks::Reset();
  lib.ksCanSetDataCallback(handle, &SCallbacks::OnData);
  ASSERT_EQ(lib.ksCanSetBaudrate(handle, 125), 0);  // a virtual bus runs at every rate
  ASSERT_EQ(lib.ksCanOpen(handle), 0) << lib.LastError();

  const int node = OpenNode(name);
  ASSERT_GE(node, 0);
  const uint8_t data[3] = {1, 2, 3};
  ASSERT_EQ(lib.ksCanSendData(handle, 0x605, data, 3), 0);
  pollfd p{node, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  can_frame frame{};
  ASSERT_EQ(recv(node, &frame, sizeof frame, 0), static_cast<ssize_t>(sizeof frame));
  EXPECT_EQ(frame.can_id, 0x605u);
  EXPECT_EQ(frame.can_dlc, 3);

  frame = can_frame{};
  frame.can_id = 0x585;
  frame.can_dlc = 2;
  frame.data[0] = 0x60;
  ASSERT_EQ(send(node, &frame, sizeof frame, 0), static_cast<ssize_t>(sizeof frame));
  ASSERT_TRUE(Eventually([] { return SCallbacks::data.load() >= 1; }));
  CanFrame received{};
  ASSERT_EQ(lib.ksCanReadData(handle, &received), 0);
  EXPECT_EQ(received.cobId, 0x585u);
  EXPECT_EQ(received.data[0], 0x60);
  close(node);
  lib.ksDestroyIntf(handle);
}

INSTANTIATE_TEST_SUITE_P(Links, CanLinkOnVcan, ::testing::Values("PcanLink", "VciLink"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
