// TestLinkCan: an interface library of the CAN family whose adapters loop every sent frame
// to a scripted drive (node 5) and deliver its answers through the real receive path:
// trace list, message filter, receive ring and data callback on a receive thread.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include "Adaptercan.h"
#include "Immortal.h"
#include "IntfFrame.h"
#include "TestDrive.h"

namespace {

constexpr size_t kRingLimit = 1000;
constexpr int kBitRates[] = {10, 20, 50, 100, 125, 250, 500, 800, 1000};  // kbit/s

// One drive serves the adapters of all ports, so they share its objects and its single segmented
// transfer.
CTestDrive& Drive() {
  static CTestDrive drive(5);
  return drive;
}

class CTestLinkCan;

// Open adapters, for the test hooks that inject frames.
struct SOpen {
  // Taken before an adapter's mutex_, as ForOpenPort does when it calls Inject; never lock it
  // while holding mutex_.
  std::mutex Mutex;
  std::set<CTestLinkCan*> Adapters;  // guarded by Mutex
};
SOpen& OpenAdapters() { return ks::test::Immortal<SOpen>(); }

class CTestLinkCan final : public CAdapterCAN {
 public:
  using CAdapterCAN::CAdapterCAN;
  // The receive thread and the set of open adapters both use this object, so they must let go of
  // it before its members are destroyed.
  ~CTestLinkCan() override { Close(); }

  int Open() override {
    std::lock_guard openLock(openMutex_);
    if (receiveThread_) return 0;
    if (PortNumber() == 2) return -2;  // held by another user
    if (PortNumber() > 3 || PortNumber() < 1) return -1;
    {
      std::lock_guard lock(mutex_);
      // Must come before the thread starts, because ReceiveLoop returns as soon as it sees stop_
      // set.
      stop_ = false;
    }
    receiveThread_ = std::make_unique<std::thread>([this] { ReceiveLoop(); });
    open_ = true;
    std::lock_guard lock(OpenAdapters().Mutex);
    OpenAdapters().Adapters.insert(this);
    return 0;
  }

  // Shuts the sources first: SendData refuses once open_ is false, and leaving the set waits for a
  // hook under way. Must not be called from a callback on the receive thread, which would then
  // join itself.
  void Close() override {
    std::lock_guard openLock(openMutex_);
    if (!receiveThread_) return;
    open_ = false;
    {
      std::lock_guard lock(OpenAdapters().Mutex);
      OpenAdapters().Adapters.erase(this);
    }
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      incoming_.clear();
    }
    wake_.notify_all();
    // Joined without mutex_ held, since the loop needs that mutex to wake and see stop_.
    receiveThread_->join();
    receiveThread_.reset();
    std::lock_guard lock(mutex_);
    // Only after the join, as a last Deliver may still have added a frame. Unread frames do not
    // survive into the next Open.
    ring_.clear();
  }

  int SetBaudrate(int kbit) override {
    if (std::find(std::begin(kBitRates), std::end(kBitRates), kbit) == std::end(kBitRates)) return -3;
    kbit_ = kbit;
    return 0;
  }
  int GetBaudrate() override { return kbit_; }

  int SendData(int cobId, const uint8_t* data, int length) override {
    if (!IsOpen()) return -1;
    // Length 255 marks a remote request, which carries no data.
    if (length < 0 || (length > 8 && length != 255)) return -1;
    CanFrame frame{};
    frame.cobId = static_cast<uint32_t>(cobId);
    frame.length = static_cast<uint8_t>(length);
    if (length != 255 && data) std::copy(data, data + length, frame.data);
    {
      std::lock_guard lock(mutex_);
      ++sent_;
      lastSent_ = frame;
    }
    // No lock is held here because Inject takes mutex_ itself. The answers are only queued;
    // callbacks run later on the receive thread, not inside SendData.
    for (const CanFrame& answer : Drive().Process(frame)) Inject(answer);
    return 0;
  }

  bool ReadData(CanFrame* frame) override {
    std::lock_guard lock(mutex_);
    if (ring_.empty()) return false;
    *frame = ring_.front();
    ring_.pop_front();
    return true;
  }

  bool BusError() override { return false; }

  void EnumPorts(std::vector<PortInfo>& ports) override {
    ports.clear();
    ports.push_back({1, 0, "TestLinkCan port 1"});
    ports.push_back({2, 0, "TestLinkCan port 2"});
    ports.push_back({3, 0, std::string(300, 'x')});
  }

  int IsPortAvailable(int portNumber, int channel) override {
    if (portNumber == 1 || portNumber == 3) return 0;
    if (portNumber == 2) return -2;
    return -1;
  }

  void ReceiveLoop() override {
    std::unique_lock lock(mutex_);
    for (;;) {
      // The predicate also catches frames queued before the wait began, so no wake-up is lost.
      wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
      // A stop wins over frames still queued.
      if (stop_) return;
      CanFrame frame = incoming_.front();
      incoming_.pop_front();
      // Deliver locks mutex_ itself and calls callbacks that may call ReadData or SendData.
      lock.unlock();
      Deliver(frame);
      lock.lock();
    }
  }

  // Puts a frame in the receive queue as if it came from the bus, without asking the drive.
  void Inject(const CanFrame& frame) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(frame);
    }
    wake_.notify_all();
  }

  bool IsOpen() const { return open_; }

  int SentCount() {
    std::lock_guard lock(mutex_);
    return sent_;
  }

  CanFrame LastSent() {
    std::lock_guard lock(mutex_);
    return lastSent_;
  }

 private:
  // On the receive thread.
  void Deliver(const CanFrame& frame) {
    const auto first = static_cast<int8_t>(frame.data[0]);
    // Trace frames go to the trace callback alone and never enter the ring.
    if (IsTraceFrame(static_cast<int32_t>(frame.cobId), first)) {
      if (TraceDataCallback fn = GetTraceDataCallback()) fn(PortNumber(), Channel(), &frame);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // With 1000 unread frames the new one is dropped without a callback. The check still holds
      // at the push below, because only this thread adds to the ring.
      if (ring_.size() >= kRingLimit) return;
    }
    if (IsFiltered(static_cast<int32_t>(frame.cobId), first)) return;
    {
      std::lock_guard lock(mutex_);
      ring_.push_back(frame);
    }
    // Called after the push and outside the lock, so the receiver can read the frame at once.
    if (DataCallback fn = GetDataCallback()) fn(PortNumber(), Channel());
  }

  std::mutex openMutex_;  // serialises Open and Close
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = true;               // guarded by mutex_
  std::deque<CanFrame> incoming_;  // guarded by mutex_
  std::deque<CanFrame> ring_;      // guarded by mutex_
  int sent_ = 0;                   // guarded by mutex_
  CanFrame lastSent_{};            // guarded by mutex_
  std::atomic<int> kbit_{0};
  std::atomic<bool> open_{false};
};

// Calls fn for each open adapter of the port, and not at all if there is none. The set stays
// locked meanwhile, which keeps the adapters alive, so fn must not open or close one.
template <class Fn>
void ForOpenPort(int portNumber, Fn fn) {
  std::lock_guard lock(OpenAdapters().Mutex);
  for (CTestLinkCan* a : OpenAdapters().Adapters) {
    std::string kind;
    int port = 0;
    int channel = 0;
    a->GetPortSetting(kind, &port, &channel);
    if (port == portNumber) fn(*a);
  }
}

}  // namespace

namespace intf {
// Port 68 stands for hardware whose adapter cannot be made.
std::unique_ptr<IAdapter> CreateAdapter(int32_t portNumber, int32_t channel) {
  if (portNumber == 68) throw std::runtime_error("TestLinkCan cannot serve port 68");
  return std::make_unique<CTestLinkCan>(portNumber, channel);
}
std::unique_ptr<IAdapterInfo> CreateInfoAdapter() { return std::make_unique<CTestLinkCan>(); }
}  // namespace intf

// Hooks of the test program.
extern "C" {

KS_INTF_EXPORT void ksTestCanInject(int32_t portNumber, int32_t cobId, const uint8_t* data, int32_t length) {
  CanFrame frame{};
  frame.cobId = static_cast<uint32_t>(cobId);
  frame.length = static_cast<uint8_t>(length);
  // Copies at most 8 bytes while the frame keeps the given length; data must hold min(length, 8)
  // bytes.
  std::copy(data, data + std::min(length, 8), frame.data);
  ForOpenPort(portNumber, [&](CTestLinkCan& a) { a.Inject(frame); });
}

// Sums over the adapters open now. An adapter's count runs from its creation and is not reset by
// Close.
KS_INTF_EXPORT int32_t ksTestCanSentCount(int32_t portNumber) {
  int count = 0;
  ForOpenPort(portNumber, [&](CTestLinkCan& a) { count += a.SentCount(); });
  return count;
}

// Returns 0 and leaves the frame alone if no adapter of the port is open.
KS_INTF_EXPORT int32_t ksTestCanLastSent(int32_t portNumber, CanFrame* frame) {
  int found = 0;
  ForOpenPort(portNumber, [&](CTestLinkCan& a) {
    *frame = a.LastSent();
    found = 1;
  });
  return found;
}

KS_INTF_EXPORT void ksTestCanSetObject(int32_t index, int32_t subIndex, const uint8_t* data, int32_t length) {
  Drive().SetObject(index, subIndex, std::vector<uint8_t>(data, data + length));
}

KS_INTF_EXPORT int32_t ksTestCanGetObject(int32_t index, int32_t subIndex, uint8_t* data, int32_t max) {
  std::vector<uint8_t> value;
  if (!Drive().GetObject(index, subIndex, value)) return -1;
  std::copy_n(value.begin(), std::min<size_t>(value.size(), static_cast<size_t>(max)), data);
  // The full size, even if fewer bytes were copied: 14 stored bytes with max 4 copy 4 and return
  // 14.
  return static_cast<int32_t>(value.size());
}
}
