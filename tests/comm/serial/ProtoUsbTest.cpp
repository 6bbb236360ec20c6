// The USB protocol object: no bit rates, connect without search, hot plug.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "ProtProtoUsb.h"
#include "SerialFixture.h"
#include "UploadLimits.h"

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

// A drive that answers every acknowledgement of 0x1008 with one more upload segment of 57 bytes
// and never sends the last. It gives up by itself after `limit` segments, so that a transport
// without bounds ends by its time-out instead of never.
std::function<std::optional<std::vector<Bytes>>(const SSerialTelegram&)> EndlessUpload(std::atomic<int>* segments,
                                                                                       int delayMs, int limit) {
  return [segments, delayMs, limit](const SSerialTelegram& t) -> std::optional<std::vector<Bytes>> {
    if (t.command == 8) {
      Bytes first = {0x08, 0x10, 0x00, 0x00, 0x00};
      first.resize(first.size() + 53, 'x');
      return std::vector<Bytes>{Telegram(1, 8, first)};
    }
    if (t.command != 9) return std::nullopt;
    const int k = segments->fetch_add(1);
    if (k >= limit) return std::vector<Bytes>{};
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    Bytes segment(58, 'y');
    segment[0] = static_cast<uint8_t>(k % 255 + 1);
    return std::vector<Bytes>{Telegram(1, 9, segment)};
  };
}

// Every segment restarts the time-out; the upload as a whole still ends, at the bytes the PC
// takes or, for a drive that dawdles, at the deadline of the link's rate. Then a write gets
// through at once.
TEST(SerialUploads, AnUploadThatNeverEndsIsCutOff) {
  constexpr int kLimit = 1200;  // beyond the byte bound
  struct SCase {
    const char* kind;
    int delayMs;
    int32_t result;
    uint32_t abortCode;
  } cases[] = {
      {"COM", 0, -3, kUploadTooLongAbort},
      {"USB", 0, -3, kUploadTooLongAbort},
      {"USB", 20, -2, 0},  // about six seconds at the link's rate, long before the bytes run out
  };
  for (const SCase& c : cases) {
    const std::string usb = "USB";
    auto adapter = std::make_unique<CFakeComAdapter>(3, 0, c.kind);
    std::unique_ptr<CProtProtoSerial> prot;
    if (c.kind == usb) {
      adapter->Drive().bitRate = 0;
      prot = std::make_unique<CProtProtoUsb>(7, adapter.get());
    } else {
      prot = std::make_unique<CProtProtoSerial>(7, adapter.get());
      ASSERT_TRUE(prot->SetBaudrate(115200));
    }
    ASSERT_EQ(prot->OpenCom(), 0);
    std::atomic<int> segments{0};
    adapter->Drive().override = EndlessUpload(&segments, c.delayMs, kLimit);
    std::vector<uint8_t> data;
    uint32_t abortCode = 0;
    EXPECT_EQ(prot->GetBufObj(1, 0x1008, 0, data, &abortCode), c.result) << c.kind << " " << c.delayMs;
    EXPECT_EQ(abortCode, c.abortCode) << c.kind << " " << c.delayMs;
    EXPECT_LE(data.size(), kMaxUploadBytes);
    EXPECT_LT(segments.load(), kLimit) << "the PC acknowledged segments beyond its bounds";
    EXPECT_EQ(prot->SetObj(1, 0x6040, 0, 0x0002, 2, &abortCode), 0) << "the port is free again";
    adapter->WaitIdle();
    prot.reset();
  }
}

// A stop on the port while an upload without announced size runs, on COM and USB: the port's
// close, or an abort through the protocol object, ends the upload at its next segment and the
// read fails with the stop's abort code. Without it the stop would wait for 64 KiB of segments.
// The drive holds its 20th segment until the stop is asked.
TEST(SerialUploads, ACloseOrAnAbortEndsAnUploadAtItsNextSegment) {
  constexpr int kHeld = 20;
  for (const char* kind : {"COM", "USB"}) {
    for (const bool close : {false, true}) {
      SCOPED_TRACE(std::string(kind) + (close ? " close" : " abort"));
      auto adapter = std::make_unique<CFakeComAdapter>(3, 0, kind);
      std::unique_ptr<CProtProtoSerial> prot;
      if (std::string(kind) == "USB") {
        adapter->Drive().bitRate = 0;
        prot = std::make_unique<CProtProtoUsb>(7, adapter.get());
      } else {
        prot = std::make_unique<CProtProtoSerial>(7, adapter.get());
        ASSERT_TRUE(prot->SetBaudrate(115200));
      }
      ASSERT_EQ(prot->OpenCom(), 0);
      prot->SetObjTimeout(20000);  // the hold below must never look like a silent drive
      CProtocolCOM& transport = *prot->ComTransport();
      std::atomic<int> segments{0};
      std::promise<void> held;
      const auto endless = EndlessUpload(&segments, 0, 3 * int(kMaxUploadBytes / 57));
      adapter->Drive().override = [&, endless](const SSerialTelegram& t) {
        if (t.command == 9 && segments.load() == kHeld) {
          held.set_value();
          while (!transport.IsStopAsked()) std::this_thread::yield();
        }
        return endless(t);
      };
      std::thread stopper([&] {
        held.get_future().wait();
        if (close)
          prot->CloseCom();
        else
          prot->AbortSDO(1, 0x1008, 0, 0x05040000);
      });
      std::vector<uint8_t> data;
      uint32_t abortCode = 0;
      EXPECT_EQ(prot->GetBufObj(1, 0x1008, 0, data, &abortCode), -3);
      stopper.join();
      EXPECT_EQ(abortCode, kTransferStoppedAbort);
      EXPECT_EQ(segments.load(), kHeld + 1) << "no segment asked for after the stop";
      EXPECT_LE(data.size(), 53u + (kHeld + 1) * 57u);
      adapter->WaitIdle();
      adapter->Drive().override = nullptr;
      prot.reset();
    }
  }
}

// The same for a block write: the next segment does not go out, and the write fails. The drive
// holds its acknowledgement of the tenth segment until the close is asked.
TEST(SerialDownloads, ACloseEndsABlockWriteAtItsNextSegment) {
  auto adapter = std::make_unique<CFakeComAdapter>(3, 0, "COM");
  auto prot = std::make_unique<CProtProtoSerial>(7, adapter.get());
  ASSERT_TRUE(prot->SetBaudrate(115200));
  ASSERT_EQ(prot->OpenCom(), 0);
  prot->SetObjTimeout(20000);
  CProtocolCOM& transport = *prot->ComTransport();
  std::atomic<int> segments{0};
  std::promise<void> held;
  adapter->Drive().override = [&](const SSerialTelegram& t) -> std::optional<std::vector<Bytes>> {
    if (t.command == 12 && segments.fetch_add(1) + 1 == 10) {
      held.set_value();
      while (!transport.IsStopAsked()) std::this_thread::yield();
    }
    return std::nullopt;
  };
  std::thread stopper([&] {
    held.get_future().wait();
    prot->CloseCom();
  });
  const std::vector<uint8_t> block(57 * 1000, 0x55);
  uint32_t abortCode = 0;
  EXPECT_EQ(prot->SetBufObj(1, 0x2002, 0, block, &abortCode), -3);
  stopper.join();
  EXPECT_EQ(abortCode, kTransferStoppedAbort);
  EXPECT_EQ(segments.load(), 10) << "no segment sent after the stop";
  adapter->WaitIdle();
  EXPECT_EQ(adapter->Drive().written.count({0x2002, 0}), 0u);
  adapter->Drive().override = nullptr;
  prot.reset();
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
