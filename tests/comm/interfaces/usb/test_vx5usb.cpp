// VX5Usb's adapter over a double of the USB backend (the libusb boundary), and the real
// library and libusb with no device of the family present.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "Adaptervx5usb.h"
#include "HangGuard.h"
#include "SharedLibrary.h"
#include "UsbInStream.h"
#include "ksIntfApi.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr SUsbIds kIds{0x1234, 0x0030};

class CFakeUsbBackend : public IUsbBackend {
 public:
  class CLink : public IUsbDeviceLink {
   public:
    explicit CLink(CFakeUsbBackend& backend) : backend_(backend) {}
    ~CLink() override {
      std::lock_guard lock(backend_.mutex);
      backend_.onReceive = nullptr;
    }
    int Write(const uint8_t* data, int length, unsigned limitMs) override {
      std::lock_guard lock(backend_.mutex);
      backend_.written.emplace_back(data, data + length);
      backend_.lastLimitMs = limitMs;
      return backend_.writeResult;
    }

   private:
    CFakeUsbBackend& backend_;
  };

  bool List(uint16_t vid, uint16_t pid, std::vector<SUsbDevice>& list, std::string& error) override {
    std::lock_guard lock(mutex);
    if (!listError.empty()) {
      error = listError;
      return false;
    }
    if (vid == kIds.vid && pid == kIds.pid) list = devices;
    return true;
  }
  std::unique_ptr<IUsbDeviceLink> Open(uint16_t, uint16_t, const std::string& serialNumber, ReceiveFn fn, int& result,
                                       std::string& error) override {
    std::lock_guard lock(mutex);
    opened.push_back(serialNumber);
    result = openResult;
    if (result != 0) {
      error = "refused";
      return nullptr;
    }
    onReceive = std::move(fn);
    return std::make_unique<CLink>(*this);
  }
  int Probe(uint16_t, uint16_t, const std::string& serialNumber) override {
    std::lock_guard lock(mutex);
    const auto it = probes.find(serialNumber);
    return it == probes.end() ? 0 : it->second;
  }
  bool WatchChanges(uint16_t, uint16_t, std::function<void()> fn) override {
    std::lock_guard lock(mutex);
    changed = std::move(fn);
    return watchSupported;
  }
  void StopWatching() override {}

  // The device delivers one transfer.
  void Deliver(int status, const Bytes& bytes) {
    ReceiveFn fn;
    {
      std::lock_guard lock(mutex);
      fn = onReceive;
    }
    ASSERT_TRUE(fn) << "no stream running";
    fn(status, bytes.data(), int(bytes.size()));
  }
  void SetDevices(std::vector<SUsbDevice> list) {
    std::lock_guard lock(mutex);
    devices = std::move(list);
  }

  std::mutex mutex;
  std::vector<SUsbDevice> devices;
  std::string listError;
  int openResult = 0;
  int writeResult = 0;
  bool watchSupported = true;
  std::map<std::string, int> probes;
  std::vector<std::string> opened;
  std::vector<Bytes> written;
  unsigned lastLimitMs = 0;
  ReceiveFn onReceive;
  std::function<void()> changed;
};

// Callbacks are plain functions: one recorder for the process.
struct SPlug {
  int port;
  bool arrived;
  uint32_t serial;
  bool operator==(const SPlug& o) const { return port == o.port && arrived == o.arrived && serial == o.serial; }
};
std::mutex g_mutex;
std::condition_variable g_plugged;  // with g_mutex: g_plugs grew
std::vector<SPlug> g_plugs;         // guarded by g_mutex
std::atomic<int> g_data{0};
void OnPlug(int port, bool arrived, uint32_t serial) {
  {
    std::lock_guard lock(g_mutex);
    g_plugs.push_back({port, arrived, serial});
  }
  g_plugged.notify_all();
}
void OnData(int, int) { ++g_data; }
std::vector<SPlug> TakePlugs() {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_plugs, {});
}

class VX5UsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TakePlugs();
    g_data = 0;
    backend->devices = {{"A00000012"}, {"short"}, {"VX5-0000BEEF"}, {"XX-G0000001"}};
  }
  std::shared_ptr<CFakeUsbBackend> backend = std::make_shared<CFakeUsbBackend>();
  std::shared_ptr<CUsbService> service = std::make_shared<CUsbService>(backend, kIds, std::chrono::milliseconds(20));
};

TEST(VX5UsbSerialValue, LastEightCharactersAsHex) {
  struct SCase {
    const char* serial;
    bool has;
    uint32_t value;
  };
  for (const SCase& c : {SCase{"0000ABCD", true, 0xABCD}, SCase{"XYZ12345678", true, 0x12345678},
                         SCase{"ffffffff", true, 0xFFFFFFFF}, SCase{"12ab34zz", true, 0x12AB34},
                         SCase{"1234567", false, 0}, SCase{"", false, 0}, SCase{"AAG1234567", false, 0}}) {
    uint32_t value = 7;
    EXPECT_EQ(CAdapterVX5Usb::SerialValue(c.serial, value), c.has) << c.serial;
    if (c.has) {
      EXPECT_EQ(value, c.value) << c.serial;
    }
  }
}

TEST_F(VX5UsbTest, ListsTheDevicesThatHaveASerialValue) {
  std::vector<PortInfo> ports{{1, 1, "kept"}};
  CAdapterVX5Usb(service).EnumPorts(ports);
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[1].portNumber, 0x12);
  EXPECT_EQ(ports[1].channel, 0);
  EXPECT_EQ(ports[1].text, "TERVANI VX5 S/NA00000012");
  EXPECT_EQ(ports[2].portNumber, 0xBEEF);
  EXPECT_EQ(ports[2].text, "TERVANI VX5 S/NVX5-0000BEEF");

  // Without a vendor id, or when USB cannot be used, there is nothing to list or open, and
  // every attempt says why: a list that could not be made is no empty list.
  auto unset = std::make_shared<CUsbService>(backend, SUsbIds{0, 0x0030});
  ports.clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      CAdapterVX5Usb(unset).EnumPorts(ports);
      ADD_FAILURE() << "a list without vendor id";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("VendorId"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(ports.empty());
  CAdapterVX5Usb adapter(unset, 0xBEEF, 0);
  EXPECT_EQ(adapter.Open(), -1);
  EXPECT_NE(adapter.LastError().find("VendorId"), std::string::npos) << adapter.LastError();
  backend->listError = "Error initializing wrapper library: no USB";
  EXPECT_THROW(CAdapterVX5Usb(service).EnumPorts(ports), std::runtime_error);
  EXPECT_TRUE(ports.empty());
  CAdapterVX5Usb broken(service, 0xBEEF, 0);
  EXPECT_EQ(broken.Open(), -1);
  EXPECT_EQ(broken.LastError(), backend->listError);
  CAdapterVX5Usb info(service);
  EXPECT_EQ(info.IsPortAvailable(0xBEEF, 0), -1);
  EXPECT_EQ(info.LastError(), backend->listError);
}

std::string g_reported;
void Report(const std::string& text) { g_reported = text; }

TEST_F(VX5UsbTest, ReceivesIntoTheRingAndSendsWithALimit) {
  CAdapterVX5Usb adapter(service, 0xBEEF, 9, &Report);
  adapter.SetDataCallback(&OnData);
  std::string kind;
  int first = 0;
  int second = 1;
  adapter.GetPortSetting(kind, &first, &second);
  EXPECT_EQ(kind, "USB");
  EXPECT_EQ(first, 0xBEEF);
  EXPECT_EQ(second, 0);

  const Bytes telegram{0x53, 0x04, 0x01, 0x09, 0x00, 0x45};
  EXPECT_EQ(adapter.SendData(telegram.data(), int(telegram.size())), -1) << "not open";
  ASSERT_EQ(adapter.Open(), 0) << adapter.LastError();
  EXPECT_EQ(backend->opened, std::vector<std::string>{"VX5-0000BEEF"});
  EXPECT_EQ(adapter.Open(), 0);
  EXPECT_EQ(backend->opened.size(), 1u) << "a second Open keeps the link";

  EXPECT_EQ(adapter.SendData(telegram.data(), int(telegram.size())), 0);
  EXPECT_EQ(backend->written.back(), telegram);
  EXPECT_EQ(backend->lastLimitMs, CAdapterVX5Usb::kSendLimitMs);
  backend->writeResult = -1;  // unplugged, or the device takes nothing in time
  EXPECT_EQ(adapter.SendData(telegram.data(), int(telegram.size())), -1);
  EXPECT_EQ(adapter.SendData(nullptr, 2), -1);

  backend->Deliver(0, {1, 2, 3});
  backend->Deliver(0, {});
  EXPECT_EQ(g_data.load(), 2) << "an empty transfer still tells the receiver";
  backend->Deliver(-1, {9, 9});  // a failed transfer: refused and counted
  EXPECT_EQ(adapter.RefusedTransfers(), 1u);
  EXPECT_EQ(g_data.load(), 2);
  EXPECT_EQ(adapter.GetBufCount(0), 3);
  EXPECT_EQ(adapter.GetBufCount(1), 0);
  uint8_t buffer[4096];
  EXPECT_EQ(adapter.ReadReceivedData(0, buffer), 0);
  EXPECT_EQ(adapter.ReadReceivedData(1, buffer), 1);
  EXPECT_EQ(buffer[0], 1);

  // Bytes left before a Close come first after the next Open.
  adapter.Close();
  EXPECT_EQ(adapter.SendData(telegram.data(), int(telegram.size())), -1);
  ASSERT_EQ(adapter.Open(), 0);
  EXPECT_EQ(adapter.ReadReceivedData(10, buffer), 2);
  EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{2, 3}));

  // More than the ring holds: the unread bytes stay, the rest is counted.
  Bytes block(64);
  for (int i = 0; i < 40; ++i) {
    for (size_t k = 0; k < block.size(); ++k) block[k] = uint8_t(i + k);
    backend->Deliver(0, block);
  }
  EXPECT_EQ(adapter.GetBufCount(0), CAdapterVX5Usb::kRingSize - 1);
  EXPECT_EQ(adapter.OverrunCount(), 40u * 64u - (CAdapterVX5Usb::kRingSize - 1));
  EXPECT_EQ(g_reported, "USB 48879: 64 received bytes dropped, the receive buffer was full");
  EXPECT_EQ(adapter.ReadReceivedData(4096, buffer), CAdapterVX5Usb::kRingSize - 1);
  EXPECT_EQ(buffer[64], 1) << "the second transfer's first byte, unchanged";
  EXPECT_EQ(adapter.SetBaudrate(115200), 0);
  EXPECT_EQ(adapter.GetBaudrate(), 0);
}

TEST_F(VX5UsbTest, OpenTakesItsDeviceOrSaysWhy) {
  CAdapterVX5Usb any(service, 0, 0);
  ASSERT_EQ(any.Open(), 0);
  EXPECT_EQ(backend->opened.back(), "A00000012") << "port 0: the first device of the family";
  CAdapterVX5Usb missing(service, 0x99, 0);
  EXPECT_EQ(missing.Open(), -1);
  EXPECT_NE(missing.LastError().find("153"), std::string::npos) << missing.LastError();
  backend->openResult = -2;
  CAdapterVX5Usb held(service, 0x12, 0);
  EXPECT_EQ(held.Open(), -2);
  EXPECT_EQ(held.LastError(), "refused");
}

TEST_F(VX5UsbTest, AvailabilityAnswersForThePortAskedAbout) {
  backend->probes = {{"A00000012", -2}, {"VX5-0000BEEF", 0}};
  CAdapterVX5Usb info(service);
  EXPECT_EQ(info.IsPortAvailable(0x12, 0), -2);
  EXPECT_EQ(info.IsPortAvailable(0xBEEF, 0), 0);
  EXPECT_EQ(info.IsPortAvailable(0x99, 0), -1);
}

TEST_F(VX5UsbTest, EachPlugEventReachesEachMatchingAdapterOnce) {
  backend->devices = {{"VX5-0000BEEF"}};
  CAdapterVX5Usb first(service, 0x12, 0);
  CAdapterVX5Usb second(service, 0xBEEF, 0);
  CAdapterVX5Usb any(service, 0, 0);
  for (CAdapterVX5Usb* a : {&first, &second, &any}) a->SetHotPlugCallback(&OnPlug);
  // What was there when the watch began is no news; neither is a look without change.
  service->Rescan();
  EXPECT_TRUE(TakePlugs().empty());

  backend->SetDevices({{"VX5-0000BEEF"}, {"A00000012"}});
  service->Rescan();
  service->Rescan();
  EXPECT_EQ(TakePlugs(), (std::vector<SPlug>{{0x12, true, 0x12}, {0, true, 0x12}}));

  backend->SetDevices({{"A00000012"}});
  service->Rescan();
  EXPECT_EQ(TakePlugs(), (std::vector<SPlug>{{0xBEEF, false, 0xBEEF}, {0, false, 0xBEEF}}));

  // A failed listing says nothing about the devices.
  backend->listError = "gone";
  service->Rescan();
  EXPECT_TRUE(TakePlugs().empty());
}

// Waits for `count` plug events (the watch's thread delivers them), up to the hang guard.
std::vector<SPlug> WaitPlugs(size_t count) {
  std::unique_lock lock(g_mutex);
  g_plugged.wait_for(lock, ks::test::kHangGuard, [&] { return g_plugs.size() >= count; });
  return std::exchange(g_plugs, {});
}

TEST_F(VX5UsbTest, NoticesAndPollingBothReachTheAdapters) {
  for (const bool native : {true, false}) {
    SCOPED_TRACE(native);
    auto fake = std::make_shared<CFakeUsbBackend>();
    fake->watchSupported = native;
    auto watched = std::make_shared<CUsbService>(fake, kIds, std::chrono::milliseconds(20));
    CAdapterVX5Usb adapter(watched, 0, 0);
    adapter.SetHotPlugCallback(&OnPlug);
    fake->SetDevices({{"A00000012"}});
    if (native) {
      std::function<void()> changed;
      {
        std::lock_guard lock(fake->mutex);
        changed = fake->changed;
      }
      ASSERT_TRUE(changed);
      changed();
    }
    EXPECT_EQ(WaitPlugs(1), (std::vector<SPlug>{{0, true, 0x12}}));
  }
}

// A stream that stops for good (its last transfer failed) would leave the port open with
// nothing ever received: the watch takes it offline as for an unplug, with the reason.
TEST_F(VX5UsbTest, AStreamThatEndsTakesThePortOfflineOnce) {
  g_reported.clear();
  CAdapterVX5Usb adapter(service, 0xBEEF, 0, &Report);
  CAdapterVX5Usb other(service, 0x12, 0);
  adapter.SetHotPlugCallback(&OnPlug);
  other.SetHotPlugCallback(&OnPlug);
  ASSERT_EQ(adapter.Open(), 0) << adapter.LastError();
  backend->Deliver(IUsbBackend::kStreamEnded, {});
  EXPECT_EQ(WaitPlugs(1), (std::vector<SPlug>{{0xBEEF, false, 0xBEEF}})) << "only the adapter whose stream ended";
  EXPECT_EQ(adapter.LastError(), "USB 48879: the device stopped sending, the port goes offline");
  EXPECT_EQ(g_reported, adapter.LastError());
  EXPECT_EQ(adapter.RefusedTransfers(), 0u);
  service->Rescan();
  EXPECT_TRUE(TakePlugs().empty()) << "told once; the device itself is still there";
}

// The bulk IN stream over hooks in place of libusb: what goes out again, what clears a halt
// first, and when the stream has ended.
class UsbInStreamTest : public ::testing::Test {
 protected:
  struct SHeard {
    int status;
    int length;
  };
  std::mutex mutex;
  std::vector<void*> submitted;  // guarded by mutex
  int clears = 0;                // guarded by mutex
  bool submitWorks = true;       // guarded by mutex
  bool clearWorks = true;        // guarded by mutex
  std::vector<SHeard> heard;     // guarded by mutex
  CUsbInStream stream{{[this](void* t) {
                         std::lock_guard lock(mutex);
                         if (submitWorks) submitted.push_back(t);
                         return submitWorks;
                       },
                       [this] {
                         std::lock_guard lock(mutex);
                         ++clears;
                         return clearWorks;
                       },
                       [this](int status, const uint8_t*, int length) {
                         std::lock_guard lock(mutex);
                         heard.push_back({status, length});
                       }}};
  int a = 0, b = 0;  // two transfers, told apart by address
  std::vector<int> Statuses() {
    std::lock_guard lock(mutex);
    std::vector<int> out;
    for (const SHeard& h : heard) out.push_back(h.status);
    heard.clear();
    return out;
  }
  size_t Submitted() {
    std::lock_guard lock(mutex);
    return std::exchange(submitted, {}).size();
  }
  void StopWithCancelled() {
    std::thread completer;
    stream.Stop([&] {
      // Cancelled transfers complete on the event thread, after the cancel.
      completer = std::thread([this] {
        stream.Completed(&a, eInTransfer::Cancelled, 3, nullptr, 0);
        stream.Completed(&b, eInTransfer::Cancelled, 3, nullptr, 0);
      });
    });
    completer.join();
  }
};

TEST_F(UsbInStreamTest, DataAndPassingFailuresGoOutAgain) {
  ASSERT_TRUE(stream.Start({&a, &b}));
  EXPECT_EQ(Submitted(), 2u);
  const uint8_t bytes[3] = {1, 2, 3};
  struct SCase {
    eInTransfer kind;
    int status;
    int heard;
  };
  for (const SCase c : {SCase{eInTransfer::Completed, 0, 0}, SCase{eInTransfer::TimedOut, 2, -2},
                        SCase{eInTransfer::Overflow, 6, -6}}) {
    stream.Completed(&a, c.kind, c.status, c.kind == eInTransfer::Completed ? bytes : nullptr,
                     c.kind == eInTransfer::Completed ? 3 : 0);
    EXPECT_EQ(Statuses(), std::vector<int>{c.heard});
    EXPECT_EQ(Submitted(), 1u);
  }
  StopWithCancelled();
  EXPECT_TRUE(Statuses().empty()) << "a stop is no end of the stream";
  EXPECT_EQ(Submitted(), 0u);
}

TEST_F(UsbInStreamTest, AHaltedPipeIsClearedAndTakenAgain) {
  ASSERT_TRUE(stream.Start({&a, &b}));
  Submitted();
  stream.Completed(&a, eInTransfer::Stall, 4, nullptr, 0);
  EXPECT_EQ(Statuses(), std::vector<int>{-4});
  EXPECT_EQ(Submitted(), 1u);
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(clears, 1);
    clearWorks = false;
  }
  // A halt that cannot be cleared ends that transfer; the last one's end ends the stream.
  stream.Completed(&a, eInTransfer::Stall, 4, nullptr, 0);
  EXPECT_EQ(Statuses(), std::vector<int>{-4});
  EXPECT_EQ(Submitted(), 0u);
  stream.Completed(&b, eInTransfer::Failed, 1, nullptr, 0);
  EXPECT_EQ(Statuses(), (std::vector<int>{-1, IUsbBackend::kStreamEnded}));
  stream.Stop([] {});
}

TEST_F(UsbInStreamTest, TheStreamEndsWhenItsLastTransferEnds) {
  ASSERT_TRUE(stream.Start({&a, &b}));
  Submitted();
  stream.Completed(&a, eInTransfer::Failed, 5, nullptr, 0);  // the device is gone
  EXPECT_EQ(Statuses(), std::vector<int>{-5}) << "one transfer still runs";
  {
    std::lock_guard lock(mutex);
    submitWorks = false;
  }
  stream.Completed(&b, eInTransfer::Completed, 0, nullptr, 0);  // taken, but not out again
  EXPECT_EQ(Statuses(), (std::vector<int>{0, IUsbBackend::kStreamEnded}));
  stream.Stop([] {});  // nothing left under way: returns at once
  EXPECT_TRUE(Statuses().empty());
}

// A hot-plug callback that stays inside until the test lets it go.
std::mutex g_heldMutex;
std::condition_variable g_heldChanged;
bool g_heldInside = false;   // guarded by g_heldMutex
bool g_heldRelease = false;  // guarded by g_heldMutex
void OnPlugHeld(int, bool, uint32_t) {
  std::unique_lock lock(g_heldMutex);
  g_heldInside = true;
  g_heldChanged.notify_all();
  g_heldChanged.wait(lock, [] { return g_heldRelease; });
}

TEST_F(VX5UsbTest, ClearingTheHotPlugCallbackWaitsForItsCallUnderWay) {
  // The port manager clears the callback and then unloads the protocol library whose code it is;
  // the watch thread may be inside it at that moment.
  {
    std::lock_guard lock(g_heldMutex);
    g_heldInside = false;
    g_heldRelease = false;
  }
  backend->devices = {};
  CAdapterVX5Usb adapter(service, 0, 0);
  adapter.SetHotPlugCallback(&OnPlugHeld);
  backend->SetDevices({{"A00000012"}});
  std::thread watch([&] { service->Rescan(); });
  {
    std::unique_lock lock(g_heldMutex);
    ASSERT_TRUE(g_heldChanged.wait_for(lock, ks::test::kHangGuard, [] { return g_heldInside; }));
  }
  std::atomic<bool> cleared{false};
  std::thread release([&] {
    adapter.SetHotPlugCallback(nullptr);
    cleared = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(cleared.load()) << "cleared while the callback still ran";
  {
    std::lock_guard lock(g_heldMutex);
    g_heldRelease = true;
  }
  g_heldChanged.notify_all();
  release.join();
  watch.join();
  EXPECT_TRUE(cleared.load());
}

TEST(VX5UsbLibrary, NoDeviceOfTheFamily) {
  // The real libusb: this machine has no device with these ids, whatever else is plugged in.
  auto service = std::make_shared<CUsbService>(CreateLibUsbBackend(), SUsbIds{0xFFFE, 0x0030});
  std::vector<std::pair<uint32_t, std::string>> devices;
  std::string error;
  if (service->Devices(devices, error)) {
    EXPECT_TRUE(devices.empty());
  } else {
    EXPECT_NE(error.find("Error initializing wrapper library"), std::string::npos) << error;
  }
  CAdapterVX5Usb adapter(service, 0x1234, 0);
  EXPECT_EQ(adapter.Open(), -1);
  EXPECT_FALSE(adapter.LastError().empty());
  EXPECT_EQ(CAdapterVX5Usb(service).IsPortAvailable(0x1234, 0), -1);

  // The built library through its exports, as PortHub calls it.
  platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/Plugin/Interface/USB/VX5Usb.so");
  auto create = library.Function<decltype(&ksCreateIntf)>("ksCreateIntf");
  auto destroy = library.Function<decltype(&ksDestroyIntf)>("ksDestroyIntf");
  auto setting = library.Function<decltype(&ksIntfGetPortSetting)>("ksIntfGetPortSetting");
  auto open = library.Function<decltype(&ksComOpen)>("ksComOpen");
  auto send = library.Function<decltype(&ksComSendData)>("ksComSendData");
  auto available = library.Function<decltype(&ksIntfIsPortAvailable)>("ksIntfIsPortAvailable");
  auto enumPorts = library.Function<decltype(&ksIntfEnumPorts)>("ksIntfEnumPorts");
  auto lastError = library.Function<decltype(&ksIntfGetLastError)>("ksIntfGetLastError");
  // Without a device there is an empty list; without a vendor id (a default build) or USB, a
  // failed one whose reason the caller can read at every attempt.
  PortInfoRecord records[4] = {};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int32_t listed = enumPorts(records, 4);
    if (listed < 0) {
      char why[512] = {};
      ASSERT_GT(lastError(why, int32_t(sizeof why)), 0);
      EXPECT_TRUE(std::string(why).find("VendorId") != std::string::npos ||
                  std::string(why).find("Error initializing wrapper library") != std::string::npos)
          << why;
    } else {
      EXPECT_EQ(listed, 0);
    }
  }
  const int32_t handle = create(5, 7);
  ASSERT_GT(handle, 0);
  char kind[256] = {};
  int32_t port = 0;
  int32_t channel = -1;
  setting(handle, kind, &port, &channel);
  EXPECT_STREQ(kind, "USB");
  EXPECT_EQ(port, 5);
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(open(handle), -1);
  char text[512] = {};
  EXPECT_GT(lastError(text, int32_t(sizeof text)), 0);
  const uint8_t byte = 0;
  EXPECT_EQ(send(handle, &byte, 1), -1);
  EXPECT_EQ(available(5, 0), -1);
  destroy(handle);
}

}  // namespace
