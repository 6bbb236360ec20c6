// CAN ports through nothing but PortHub's C API: PortHub loads PcanLink or VciLink and
// ProtoCan from the installation's plug-in folders; the driver stand-in's seam leads to a bus
// on which an emulated drive's CANopen stack answers. Only the wire is stood in for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CanSeamBus.h"
#include "E2eVirtualDevice.h"
#include "EmuCanBridge.h"
#include "PCANBasic.h"
#include "PortHub.h"
#include "VciNpl.h"

namespace {

using namespace e2e;

// Runs the same object accesses over two CAN interface libraries, with the link as the test
// parameter. For each test the fixture creates a virtual drive, a simulated bus registered at the
// link's seam and a bridge joining the two, then starts the port manager. Tests pick their port
// from PortHub's own list, set a baud rate and open it. The bus must exist before ports are listed
// and must outlive the port manager.
constexpr int32_t PortCan = 0;
constexpr uint32_t Serial = 999900061;
constexpr int Node = 5;

struct SLink {
  const char* name;  // as a port description names it
  const char* portSuffix;
  std::function<void(const socketcan::SCanInterface&, int)> seamAdd;
  std::function<void()> seamClear;
  const char* driver;
};

// The suffix is the part of a listed port's text that identifies it: a channel for the first link,
// the interface's serial number for the second.
const SLink kLinks[] = {
    {"PcanLink", "Ch. 0x51", PcanSeamAdd, PcanSeamClear, "peak_usb"},
    {"VciLink.dll", "HW4711", VciSeamAdd, VciSeamClear, "ixx_usb"},  // a name from a Windows-made file
};

class CanPortThroughPortHub : public ::testing::TestWithParam<SLink> {
 protected:
  // The order matters: the virtual drive must exist before the bridge looks it up by serial
  // number, and the seam is cleared first so that no interface of an earlier test is listed.
  void SetUp() override {
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({Serial, Node, "CAN", "VX5-CO"}));
    GetParam().seamClear();
    // The interface runs at 500000 only, which the test of a refused rate relies on.
    socketcan::SCanInterface itf = cantest::Interface("can0", GetParam().driver, 500000);
    itf.serial = "HW4711";
    itf.product = "USB";
    bus_ = std::make_unique<cantest::CSeamBus>(itf, GetParam().seamAdd);
    bridge_ = std::make_unique<CEmuCanBridge>(bus_->Fd(), std::vector<uint32_t>{Serial});
    ASSERT_TRUE(bridge_->Missing().empty()) << "the emulator has no CAN drive " << Serial;
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    ASSERT_NE(ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str()), nullptr);
  }
  // Takes things down from the user to the used: the port manager with its ports, then the bridge,
  // which works on the bus's descriptor, then the bus.
  void TearDown() override {
    ksDestroyPortman();
    bridge_.reset();
    bus_.reset();
    GetParam().seamClear();
  }

  // Finds the port by its text, as numbers and channels differ between the links. A failed listing
  // returns a negative count, which skips the loop and ends in the failure below with handle 0.
  int32_t SetUpPort() {
    PortInfoRecord ports[8] = {};
    const int32_t n = ksEnumeratePorts(PortCan, GetParam().name, ports, 8);
    for (int32_t i = 0; i < n && i < 8; ++i) {
      const std::string text = ports[i].text;
      if (text.find(GetParam().portSuffix) == std::string::npos) continue;
      int32_t status = -1;
      const int32_t port =
          ksSetupPort(PortCan, ports[i].portNumber, ports[i].channel, GetParam().name, "ProtoCan", &status);
      EXPECT_EQ(status, 0);
      return port;
    }
    ADD_FAILURE() << "PortHub lists no port " << GetParam().portSuffix;
    return 0;
  }

  std::unique_ptr<cantest::CSeamBus> bus_;
  std::unique_ptr<CEmuCanBridge> bridge_;
};

TEST_P(CanPortThroughPortHub, ObjectsAreReadAndWrittenOnTheDrive) {
  const int32_t port = SetUpPort();
  ASSERT_GT(port, 0);
  ASSERT_TRUE(ksProtSetBaudrate(port, 500000));
  ASSERT_EQ(ksProtOpenCom(port), 0);

  uint32_t value = 0;
  uint32_t abortCode = 1;
  ASSERT_EQ(ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode), 0) << std::hex << abortCode;
  EXPECT_EQ(value, Serial);
  ASSERT_EQ(ksProtSetObj(port, Node, 0x2610, 2, 0x12345678, 4, &abortCode), 0) << std::hex << abortCode;
  ASSERT_EQ(ksProtGetObj(port, Node, 0x2610, 2, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x12345678u);
  char text[256] = {};
  // Six characters do not fit the four data bytes of an expedited answer.
  ASSERT_EQ(ksProtGetStrObj(port, Node, 0x1008, 0, text, &abortCode), 0);  // segmented upload
  EXPECT_STREQ(text, "VX5-CO");
  EXPECT_EQ(ksProtGetObj(port, Node, 0x5FFF, 0, &value, &abortCode), -3);
  EXPECT_EQ(abortCode, 0x06020000u);

  ScanNodeRecord node{};
  ASSERT_TRUE(ksProtScanNode(port, Node, &node));
  EXPECT_EQ(node.serialNumber, Serial);
  ksFreePort(port);
}

TEST_P(CanPortThroughPortHub, ARateTheInterfaceDoesNotRunIsRefused) {
  const int32_t port = SetUpPort();
  ASSERT_GT(port, 0);
  // Setting the rate succeeds even though the interface cannot run it; the refusal comes on
  // opening. The same handle must then open at 500000, so a failed attempt may leave nothing
  // behind that blocks the next.
  ASSERT_TRUE(ksProtSetBaudrate(port, 250000));
  EXPECT_EQ(ksProtOpenCom(port), -1);
  EXPECT_FALSE(ksProtIsOpen(port));
  ASSERT_TRUE(ksProtSetBaudrate(port, 500000));
  EXPECT_EQ(ksProtOpenCom(port), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, CanPortThroughPortHub, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<SLink>& info) {
                           // Test names may hold only letters, digits and underscores, so the name
                           // is cut at the dot: VciLink.dll becomes VciLink. PcanLink has no dot
                           // and stays whole, as substr takes npos as up to the end.
                           return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
                         });

}  // namespace
