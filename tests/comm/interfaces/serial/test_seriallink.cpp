// SerialLink's adapter and COM port table over real pseudo-terminals: the adapter opens the
// terminal side through the table, the test plays the device on the other side.
#include <gtest/gtest.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Adapterseriallink.h"
#include "HangGuard.h"
#include "Namespacedevmgr.h"
#include "PtyPair.h"
#include "Registry.h"
#include "Reginiwin.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

const std::string kTableKey = "\\Software\\Tervani\\Kinetra Studio\\InterfaceCOM";

void ClearTable() {
  platform::CRegistry reg(platform::eRootKey::CurrentUser);
  reg.DeleteKey(kTableKey);
}

// Which callbacks arrived, by port.
std::atomic<int> g_callbacks{0};
std::atomic<int> g_callbackPort{0};
std::atomic<int> g_callbackSecond{-1};
void OnData(int port, int second) {
  g_callbackPort = port;
  g_callbackSecond = second;
  ++g_callbacks;
}

class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearTable();
    ASSERT_TRUE(pty.Valid());
    number = devmgr::GetComPortNumber(pty.Path());
    ASSERT_GE(number, 1);
    g_callbacks = 0;
  }

  // Bytes the adapter received, waiting for `count` up to the hang guard.
  Bytes Received(CAdapterSerialLink& adapter, size_t count) {
    Bytes bytes;
    const auto deadline = Clock::now() + ks::test::kHangGuard;
    while (bytes.size() < count && Clock::now() < deadline) {
      uint8_t buffer[64];
      const int n = adapter.ReadReceivedData(int(sizeof buffer), buffer);
      if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
  }

  CPtyPair pty;
  int32_t number = 0;
};

TEST_F(SerialLinkTest, TalksToTheDeviceBehindItsNumber) {
  CAdapterSerialLink adapter(number, 7);
  adapter.SetDataCallback(&OnData);
  ASSERT_EQ(adapter.SetBaudrate(115200), 0);
  ASSERT_EQ(adapter.Open(), 0) << adapter.LastError();
  EXPECT_EQ(adapter.LastError(), "");

  // The line setting reached the terminal: raw 8N1 at the rate, no flow control.
  termios tio{};
  ASSERT_EQ(tcgetattr(pty.Master(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
  EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  adapter.SetXonXoff(true);
  ASSERT_EQ(tcgetattr(pty.Master(), &tio), 0);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  adapter.SetXonXoff(false);
  ASSERT_EQ(tcgetattr(pty.Master(), &tio), 0);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);

  const Bytes request{0x53, 0x07, 0x01, 0x01, 0x00, 0x10, 0x00, 0x9A, 0x45};
  ASSERT_EQ(adapter.SendData(request.data(), int(request.size())), 0);
  EXPECT_EQ(pty.Read(request.size(), ks::test::kHangGuardMs), request);

  // Every byte value passes unchanged, CR, LF, XON and XOFF included.
  Bytes answer;
  for (int i = 0; i < 256; ++i) answer.push_back(uint8_t(i));
  pty.Write(answer);
  EXPECT_EQ(Received(adapter, answer.size()), answer);
  EXPECT_GE(g_callbacks.load(), 1);
  EXPECT_EQ(g_callbackPort.load(), number);
  EXPECT_EQ(g_callbackSecond.load(), 7);
  EXPECT_EQ(adapter.OverrunCount(), 0u);

  std::string kind;
  int first = 0;
  int second = 0;
  adapter.GetPortSetting(kind, &first, &second);
  EXPECT_EQ(kind, "COM");
  EXPECT_EQ(first, number);
  EXPECT_EQ(second, 7);
  adapter.Close();
  adapter.Close();
  EXPECT_EQ(adapter.SendData(request.data(), int(request.size())), -1);
}

TEST_F(SerialLinkTest, OpenFailsWithoutALineSettingAndLeavesThePortFree) {
  CAdapterSerialLink adapter(number, 0);
  // No rate set yet, and a rate that no terminal knows: no open port, no handle kept.
  for (const int rate : {0, 12345}) {
    SCOPED_TRACE(rate);
    adapter.SetBaudrate(rate);
    EXPECT_EQ(adapter.Open(), -1);
    EXPECT_NE(adapter.LastError().find("not supported"), std::string::npos) << adapter.LastError();
    EXPECT_EQ(adapter.SendData(reinterpret_cast<const uint8_t*>("x"), 1), -1);
    EXPECT_EQ(CAdapterSerialLink().IsPortAvailable(number, 0), 0);
  }
  adapter.SetBaudrate(9600);
  EXPECT_EQ(adapter.Open(), 0) << adapter.LastError();
  EXPECT_EQ(adapter.GetBaudrate(), 9600);
}

TEST_F(SerialLinkTest, APortHasOneUserAtATime) {
  CAdapterSerialLink info;
  EXPECT_EQ(info.IsPortAvailable(number, 0), 0);
  CAdapterSerialLink first(number, 0);
  first.SetBaudrate(115200);
  ASSERT_EQ(first.Open(), 0);
  EXPECT_EQ(first.Open(), 0) << "a second Open keeps the port";
  EXPECT_EQ(info.IsPortAvailable(number, 0), -2);

  CAdapterSerialLink second(number, 0);
  second.SetBaudrate(115200);
  const auto start = Clock::now();
  EXPECT_EQ(second.Open(), -1);
  // Attempts for about a second, as for a port that another program is closing.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  first.Close();
  EXPECT_EQ(info.IsPortAvailable(number, 0), 0);
  EXPECT_EQ(second.Open(), 0);
}

TEST_F(SerialLinkTest, NumbersWithoutAUsablePort) {
  CAdapterSerialLink info;
  EXPECT_EQ(info.IsPortAvailable(number + 1, 0), -1) << "no device for the number";
  EXPECT_EQ(info.IsPortAvailable(0, 0), -1);
  EXPECT_EQ(info.IsPortAvailable(-3, 0), -1);
  for (const int outside : {0, 256, -1}) {
    CAdapterSerialLink adapter(outside, 0);
    adapter.SetBaudrate(115200);
    const auto start = Clock::now();
    EXPECT_EQ(adapter.Open(), -1);
    // An attempt would retry for a second.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << "no attempt for " << outside;
  }
  // A number that names a file, not a terminal.
  const fs::path file = fs::temp_directory_path() / ("ks_serial_plain_" + std::to_string(getpid()));
  std::ofstream(file) << "x";
  const int32_t plain = devmgr::GetComPortNumber(file.string());
  EXPECT_EQ(info.IsPortAvailable(plain, 0), -1);
  CAdapterSerialLink adapter(plain, 0);
  adapter.SetBaudrate(115200);
  EXPECT_EQ(adapter.Open(), -1);
  fs::remove(file);
}

TEST_F(SerialLinkTest, SendGivesUpWhenTheDeviceTakesNothing) {
  CAdapterSerialLink adapter(number, 0);
  adapter.SetBaudrate(115200);
  ASSERT_EQ(adapter.Open(), 0);
  // Nobody reads the other side: the terminal's buffer fills and the send stops after 100 ms.
  const Bytes block(1 << 20, 0x55);
  const auto start = Clock::now();
  EXPECT_EQ(adapter.SendData(block.data(), int(block.size())), -1);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(adapter.SendData(nullptr, 3), -1);
  EXPECT_EQ(adapter.SendData(block.data(), -1), -1);
}

TEST_F(SerialLinkTest, UnpluggedDeviceLeavesAPortThatCloses) {
  CAdapterSerialLink adapter(number, 0);
  adapter.SetBaudrate(115200);
  ASSERT_EQ(adapter.Open(), 0);
  pty.Write({1, 2, 3});
  EXPECT_EQ(Received(adapter, 3), (Bytes{1, 2, 3}));
  pty.CloseMaster();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  adapter.Close();
  EXPECT_EQ(adapter.GetBufCount(0), 0);
}

std::string g_reported;
void Report(const std::string& text) { g_reported = text; }

TEST(SerialLinkRing, ReadsInPiecesAndCountsWhatDidNotFit) {
  CAdapterSerialLink adapter(3, 0, &Report);
  Bytes ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  adapter.TakeReceived(ten.data(), ten.size());
  uint8_t buffer[2048];
  EXPECT_EQ(adapter.ReadReceivedData(4, buffer), 4);
  EXPECT_EQ(adapter.GetBufCount(0), 6);
  EXPECT_EQ(adapter.GetBufCount(1), 0);
  EXPECT_EQ(adapter.ReadReceivedData(0, buffer), 0);
  EXPECT_EQ(adapter.ReadReceivedData(20, buffer), 6);
  EXPECT_EQ(Bytes(buffer, buffer + 6), (Bytes{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(adapter.ReadReceivedData(20, buffer), 0);

  // More than the ring holds: the unread bytes stay, the rest is counted, nothing is lost
  // without a trace. The indexes have moved on, so this also wraps.
  Bytes many(1030);
  for (size_t i = 0; i < many.size(); ++i) many[i] = uint8_t(i * 3);
  adapter.TakeReceived(many.data(), many.size());
  EXPECT_EQ(adapter.GetBufCount(0), CAdapterSerialLink::kRingSize - 1);
  EXPECT_EQ(adapter.OverrunCount(), 1030u - (CAdapterSerialLink::kRingSize - 1));
  EXPECT_EQ(g_reported, "COM3: 7 received bytes dropped, the receive buffer was full");
  EXPECT_EQ(adapter.ReadReceivedData(2048, buffer), CAdapterSerialLink::kRingSize - 1);
  EXPECT_EQ(Bytes(buffer, buffer + CAdapterSerialLink::kRingSize - 1),
            Bytes(many.begin(), many.begin() + CAdapterSerialLink::kRingSize - 1));
}

TEST(ComPortTable, NumbersStayWithTheirDevice) {
  ClearTable();
  // A by-id folder of the test's own: links named after the adapter, as udev makes them.
  const fs::path byId = fs::temp_directory_path() / ("ks_serial_byid_" + std::to_string(getpid())) / "";
  fs::remove_all(byId);
  fs::create_directories(byId);
  const fs::path device = byId.parent_path().parent_path() / ("ks_serial_dev_" + std::to_string(getpid()));
  std::ofstream(device) << "";
  fs::create_symlink(device, byId / "usb-FTDI_FT232R_USB_UART_A5013-if00-port0");

  const std::string ident = devmgr::DeviceIdent(device.string(), byId.string());
  EXPECT_EQ(ident, "usb-FTDI_FT232R_USB_UART_A5013-if00-port0");
  EXPECT_EQ(devmgr::DeviceIdent("/dev/ttyS0", byId.string()), "/dev/ttyS0") << "no link: the path";

  const int32_t first = devmgr::GetComPortNumber("/dev/ttyS0");
  const int32_t second = devmgr::GetComPortNumber(ident);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(devmgr::GetComPortNumber(ident), 2) << "the same number again";
  EXPECT_EQ(devmgr::ComDevicePath(2, byId.string()), byId.string() + ident);
  EXPECT_EQ(devmgr::ComDevicePath(1, byId.string()), "/dev/ttyS0");
  EXPECT_EQ(devmgr::ComDevicePath(3, byId.string()), "");

  // Numbers freed or set by hand: the lowest free one is next; a name may not leave the folder.
  TRegIniWin reg("Software\\Tervani\\Kinetra Studio\\InterfaceCOM");
  reg.WriteInteger("SerialLink", "/dev/ttyS0", 5);
  reg.WriteInteger("SerialLink", "../../etc/passwd", 9);
  EXPECT_EQ(devmgr::GetComPortNumber("/dev/ttyUSB3"), 1);
  EXPECT_EQ(devmgr::ComDevicePath(9, byId.string()), "");
  reg.WriteInteger("SerialLink", "/dev/ttyACM0", 0);
  EXPECT_EQ(devmgr::GetComPortNumber("/dev/ttyACM0"), 3) << "no number stored: a new one";

  // All 255 numbers taken: no number, nothing stored.
  for (int i = 1; i <= devmgr::kMaxComPort; ++i) reg.WriteInteger("SerialLink", "/dev/x" + std::to_string(i), i);
  EXPECT_EQ(devmgr::GetComPortNumber("/dev/another"), 0);
  std::string found;
  EXPECT_FALSE(devmgr::FindComPortIdent(256, found));
  EXPECT_TRUE(devmgr::FindComPortIdent(255, found));
  fs::remove_all(byId);
  fs::remove(device);
}

TEST(ComPortTable, ListingShowsPortsGivenByPath) {
  ClearTable();
  CPtyPair pty;
  ASSERT_TRUE(pty.Valid());
  const int32_t number = devmgr::GetComPortNumber(pty.Path());
  devmgr::GetComPortNumber("/dev/no-such-terminal");
  std::vector<PortInfo> ports{{99, 9, "old"}};
  CAdapterSerialLink().EnumPorts(ports);
  std::vector<PortInfo> mine;
  for (const PortInfo& port : ports) {
    EXPECT_GE(port.portNumber, 1);
    EXPECT_LE(port.portNumber, 255);
    EXPECT_NE(port.text, "old");
    EXPECT_NE(port.text, "/dev/no-such-terminal");
    if (port.text == pty.Path()) mine.push_back(port);
  }
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].portNumber, number);
  EXPECT_EQ(mine[0].channel, 0);
  // Filters with only one id take nothing.
  std::vector<devmgr::ComDeviceInfo> devices;
  devmgr::FindComDevices(0x0403, 0, devices);
  devmgr::FindComDevices(0, 0x6001, devices);
  EXPECT_TRUE(devices.empty());
}

}  // namespace
