// The USB protocol object: no bit rates, connect without search, hot plug.
#include <chrono>
#include <future>
#include <thread>

#include "ProtProtoUsb.h"
#include "SerialFixture.h"

namespace protocol::test {
namespace {

class UsbFixture : public SerialFixtureT<CProtProtoUsb> {
 protected:
  std::string Kind() const override { return "USB"; }
  void SetUp() override {
    SerialFixtureT<CProtProtoUsb>::SetUp();
    // The USB stream has no bit rate; the in-memory drive listens at the adapter's 0.
    adapter->Drive().bitRate = 0;
  }
};

void RecordHotPlug(void* context, bool arrived, int32_t info) {
  static_cast<CRecorder*>(context)->Add((arrived ? "arrived:" : "left:") + std::to_string(info));
}

TEST_F(UsbFixture, NoBitRatesAndConnectWithoutSearch) {
  std::vector<int32_t> rates{1};
  prot->GetSupportedBaudrates(rates);
  EXPECT_TRUE(rates.empty());
  EXPECT_TRUE(prot->SetBaudrate(57600));
  EXPECT_EQ(prot->GetBaudrate(), 0);

  int32_t rate = 115200;
  EXPECT_EQ(prot->Connect(&rate, true), 1);
  EXPECT_EQ(rate, 0);
  EXPECT_TRUE(prot->IsOpen());
  EXPECT_EQ(DrainHistory(*prot).at(1).text, "USB3 opened");

  adapter->Drive().silent = true;
  rate = 115200;
  EXPECT_EQ(prot->Connect(&rate, true), -1);
  EXPECT_EQ(rate, 0);
  int32_t node = 3;
  EXPECT_FALSE(prot->LSSGetNodeNr(&node));
  EXPECT_EQ(node, 0);
  EXPECT_EQ(prot->UnconfiguredSlavesCount(), 0);
}

TEST_F(UsbFixture, UnplugClosesThePortAndTellsTheListeners) {
  prot->AddHotPlugHandler(&RecordHotPlug, &hotPlugs);
  ASSERT_EQ(prot->OpenCom(), 0);
  adapter->HotPlug(false);
  adapter->HotPlug(true);
  ASSERT_TRUE(hotPlugs.Wait(2));
  EXPECT_EQ(hotPlugs.Calls(), (std::vector<std::string>{"left:1234", "arrived:1234"}));
  EXPECT_FALSE(prot->IsOpen());
  EXPECT_FALSE(adapter->IsOpen());
}

TEST_F(UsbFixture, TheDevicesReturnEndsARestartWaitWithoutTellingTheListeners) {
  prot->AddHotPlugHandler(&RecordHotPlug, &hotPlugs);
  // Far longer than the test may take: only the device's return can end the wait in time.
  prot->SetBootupAllowance(60000, 60000);
  ASSERT_EQ(prot->OpenCom(), 0);
  adapter->ClearSent();
  auto restart = std::async(std::launch::async, [&] { return prot->ResetWaitBootup(1, 129, 0); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (adapter->Sent().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(adapter->Sent().empty());

  adapter->HotPlug(false);
  adapter->HotPlug(true);
  ASSERT_EQ(restart.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(restart.get());
  adapter->WaitIdle();
  EXPECT_TRUE(hotPlugs.Calls().empty());
  EXPECT_FALSE(prot->IsOpen());
}

TEST_F(UsbFixture, ObjectAccessAndReset) {
  ASSERT_EQ(prot->OpenCom(), 0);
  uint32_t value = 0;
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->GetObj(1, 0x1000, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x00020192u);
  prot->NMTCommand(1, 129);
  EXPECT_EQ(adapter->Sent().back(), (Bytes{0x53, 0x04, 0x01, 0x00, 0x50, 0x45}));
}

TEST(UsbHotPlug, AReportForAnotherPortReachesNoTransport) {
  CFakeComAdapter adapter(3, 1, "USB");  // a second value other than 0 matches no transport
  CProtProtoUsb prot(1, &adapter);
  CRecorder calls;
  prot.AddHotPlugHandler(&RecordHotPlug, &calls);
  adapter.HotPlug(true);
  adapter.WaitIdle();
  EXPECT_TRUE(calls.Calls().empty());
}

}  // namespace
}  // namespace protocol::test
