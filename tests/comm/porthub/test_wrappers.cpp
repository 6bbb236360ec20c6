// PortHub's wrappers over the interface libraries' C API and its protocol library binding,
// over the test interface and protocol libraries.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Adaptercanintf.h"
#include "Adaptercomintf.h"
#include "Adapterinfointf.h"
#include "Adapternetintf.h"
#include "Commprot.h"
#include "PortHubTestPaths.h"

using namespace porthubtest;

namespace {

// Runs make and gives back the text of the std::runtime_error it throws. An object built inside
// the lambda is destroyed before the text is compared. An exception of another type passes through
// and fails the test.
template <class F>
std::string ErrorOf(F make) {
  try {
    make();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(IntfWrappers, UnusableLibrariesAreRefusedWithThePath) {
  const std::string missing = kInterfaceFolder + "CAN/NoSuch.so";
  EXPECT_EQ(ErrorOf([&] { CAdapterCANIntf w(missing, 1, 0); }), "Init interface plugin failed: " + missing);
  EXPECT_EQ(ErrorOf([&] { CAdapterInfoIntf w(missing); }), "Init interface plugin failed: " + missing);
  // A CAN library lacks the ksCom and ksNet families.
  EXPECT_EQ(ErrorOf([&] { CAdapterCOMIntf w(kCanLink, 1, 0); }), "Init interface plugin failed: " + kCanLink);
  EXPECT_EQ(ErrorOf([&] { CAdapterNETIntf w(kCanLink, 1, 0); }), "Init interface plugin failed: " + kCanLink);
  // No destructor runs for an object whose constructor threw, so the refusing constructor itself
  // has to let go of the library it had loaded.
  EXPECT_FALSE(IsLoaded(kCanLink));
}

// The wrapper takes bit/s while the library works in whole kbit/s, so 83333 arrives as 83 and 999
// as 0. A refused rate leaves the last accepted one, 125000, in place.
TEST(IntfWrappers, CanRatesAreConverted) {
  CAdapterCANIntf can(kCanLink, 1, 0);
  EXPECT_EQ(can.GetBaudrate(), 0);
  EXPECT_EQ(can.SetBaudrate(125000), 0);
  EXPECT_EQ(can.GetBaudrate(), 125000);
  EXPECT_EQ(can.SetBaudrate(83333), -3);  // 83 kbit/s is not supported
  EXPECT_EQ(can.SetBaudrate(999), -3);    // reaches the library as 0
  EXPECT_EQ(can.GetBaudrate(), 125000);
}

TEST(IntfWrappers, PortSettingAndReadDataPassThrough) {
  CAdapterCANIntf can(kCanLink, 3, 1);
  std::string kind;
  int port = 0;
  int channel = 0;
  // Port and channel start at 0, so 3 and 1 can only have come from this call.
  can.GetPortSetting(kind, &port, &channel);
  EXPECT_EQ(kind, "CAN");
  EXPECT_EQ(port, 3);
  EXPECT_EQ(channel, 1);
  CanFrame frame{};
  // The preset identifier shows that a read with nothing waiting returns false and also leaves the
  // caller's frame alone.
  frame.cobId = 0x77;
  EXPECT_FALSE(can.ReadData(&frame));
  EXPECT_EQ(frame.cobId, 0x77u);
  EXPECT_EQ(can.SendData(0x605, nullptr, 255), -1);  // closed
  EXPECT_EQ(can.Open(), 0);
  EXPECT_EQ(can.SendData(0x701, nullptr, 255), 0);
  EXPECT_FALSE(can.BusError());
}

TEST(IntfWrappers, TwoWrappersShareOneLibrary) {
  // Held by pointer so that it can be destroyed while the second wrapper is still in use.
  auto first = std::make_unique<CAdapterCOMIntf>(kComLink, 1, 0);
  CAdapterCOMIntf second(kComLink, 2, 0);
  EXPECT_EQ(first->SetBaudrate(9600), 0);
  EXPECT_EQ(second.SetBaudrate(19200), 0);
  first.reset();
  // The library has to stay loaded until its last wrapper is gone, and port and rate belong to the
  // wrapper: 19200 on port 2 survives the end of the 9600 one.
  EXPECT_TRUE(IsLoaded(kComLink));
  EXPECT_EQ(second.GetBaudrate(), 19200);
  std::string kind;
  int port = 0;
  int channel = 0;
  second.GetPortSetting(kind, &port, &channel);
  EXPECT_EQ(port, 2);
}

TEST(IntfWrappers, InfoListsAndTestsPorts) {
  CAdapterInfoIntf info(kCanLink);
  // The old entry shows that the list is replaced, not appended to: three ports come back, not
  // four.
  std::vector<PortInfo> ports{{9, 9, "old"}};
  info.EnumPorts(ports);
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].portNumber, 1);
  EXPECT_EQ(ports[1].text, "TestLinkCan port 2");
  // A text of 255 characters has to arrive uncut.
  EXPECT_EQ(ports[2].text, std::string(255, 'x'));
  std::vector<FoundPort> found{{"a", "b"}};
  info.FindPorts(found);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(info.IsPortAvailable(1, 0), 0);
  EXPECT_EQ(info.IsPortAvailable(2, 0), -2);
  EXPECT_EQ(info.IsPortAvailable(7, 0), -1);
}

TEST(IntfWrappers, NetSdoPassesThroughAndIgnoresTheDataCallback) {
  CAdapterNETIntf net(kInterfaceFolder + "NET/TestLinkNet.so", 1, 3);
  net.SetDataCallback(nullptr);
  std::string kind;
  int port = 0;
  int channel = -1;
  net.GetPortSetting(kind, &port, &channel);
  EXPECT_EQ(kind, "NET");
  // The wrapper was made with channel 3 but reports 0; the start value of -1 proves that the 0 was
  // written.
  EXPECT_EQ(channel, 0);
  ASSERT_EQ(net.Open(), 0);
  const uint8_t value[4] = {1, 2, 3, 4};
  // A stale code, to show that a successful access sets it to 0.
  uint32_t abort = 77;
  EXPECT_TRUE(net.SDOWrite(5, 0x2004, 0, 4, value, &abort));
  EXPECT_EQ(abort, 0u);
  uint8_t buffer[4] = {};
  // The result of a read is the number of bytes, here the four just written.
  EXPECT_EQ(net.SDORead(5, 0x2004, 0, 4, buffer, &abort), 4);
  EXPECT_EQ(buffer[3], 4);
  EXPECT_FALSE(net.SDOWrite(9, 0x2004, 0, 4, value, &abort));
  EXPECT_EQ(abort, 0x06020000u);
}

TEST(ProtocolLibrary, MissingFileOrExportIsRefused) {
  CAdapterCANIntf adapter(kCanLink, 1, 0);
  const std::string missing = kProtocolFolder + "CAN/NoSuch.so";
  EXPECT_EQ(ErrorOf([&] { CProtocolLibrary p(missing, 1, &adapter); }), "Init protocol plugin failed: " + missing);
  // This library's factory returns null. The expected text lacks "(no protocol object)", so the
  // missing export has to be noticed before the factory's result matters.
  const std::string noDestroy = kProtocolFolder + "CAN/TestProtNoDestroy.so";
  EXPECT_EQ(ErrorOf([&] { CProtocolLibrary p(noDestroy, 1, &adapter); }),
            "Init protocol plugin failed: " + noDestroy);
  EXPECT_FALSE(IsLoaded(noDestroy));
}

TEST(ProtocolLibrary, NullOrThrowingFactoryFailsAndUnloads) {
  struct SCase {
    int port;
    std::string error;
  };
  for (const SCase& c : {SCase{66, "Init protocol plugin failed: " + kTestProt + " (no protocol object)"},
                         SCase{67, "error setPort TestProt refuses port 67"}}) {
    SCOPED_TRACE(c.port);
    // ksCreateProt reads the port number from the adapter, so the number given here picks the
    // failure: 66 returns null, 67 throws.
    CAdapterCANIntf adapter(kCanLink, c.port, 0);
    EXPECT_EQ(ErrorOf([&] { CProtocolLibrary p(kTestProt, 1, &adapter); }), c.error);
    EXPECT_FALSE(IsLoaded(kTestProt));
  }
}

TEST(ProtocolLibrary, CreatesAndDestroysTheProtocolObject) {
  CAdapterCANIntf adapter(kCanLink, 1, 0);
  {
    // Id 7 differs from the adapter's port number 1, so GetPortId shows which of the two reached
    // the object.
    CProtocolLibrary library(kTestProt, 7, &adapter);
    ASSERT_NE(library.GetProt(), nullptr);
    EXPECT_EQ(library.GetProt()->GetPortId(), 7);
    EXPECT_TRUE(IsLoaded(kTestProt));
  }
  EXPECT_FALSE(IsLoaded(kTestProt));
}

}  // namespace
