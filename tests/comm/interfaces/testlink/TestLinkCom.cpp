// TestLinkCom: an interface library of the COM family whose adapters loop every sent byte
// back to the receive side, delivered on a receive thread in chunks like a serial port.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Immortal.h"
#include "IntfFrame.h"

namespace {

// Listing behaviour, set by the test program.
std::atomic<int> g_portCount{5};
std::atomic<bool> g_failListing{false};

class CTestLinkCom;
// Every adapter of a port; used by Close also while the exit handlers run.
struct SAll {
  std::mutex Mutex;
  std::set<CTestLinkCom*> Adapters;  // guarded by Mutex
};
// Unlike the CAN library's set, this one holds adapters from construction to destruction, open or
// not.
SAll& All() { return ks::test::Immortal<SAll>(); }

class CTestLinkCom final : public IAdapterCOM, public IAdapterInfo {
 public:
  // The info adapter passes registered as false, so the hooks never find it.
  CTestLinkCom(int32_t portNumber, int32_t channel, bool registered)
      : portNumber_(portNumber), channel_(channel), registered_(registered) {
    if (registered_) {
      std::lock_guard lock(All().Mutex);
      All().Adapters.insert(this);
    }
  }
  ~CTestLinkCom() override {
    // Ends the receive thread before the adapter goes, and outside the All lock, so the join
    // cannot block a callback that waits for that lock.
    Close();
    if (registered_) {
      std::lock_guard lock(All().Mutex);
      All().Adapters.erase(this);
    }
  }

  void SetDataCallback(DataCallback fn) override { dataCallback_ = fn; }
  void SetHotPlugCallback(HotPlugCallback fn) override { hotPlugCallback_ = fn; }

  // Ports 1, 2, 3 and 5 open; 4 answers -2 as IsPortAvailable does, and others -1. Opening an open
  // adapter changes nothing and returns 0.
  int Open() override {
    std::lock_guard openLock(openMutex_);
    if (thread_) return 0;
    if (portNumber_ == 4) return -2;
    if (portNumber_ < 1 || portNumber_ > 5) return -1;
    {
      std::lock_guard lock(mutex_);
      // Cleared before the thread starts, or ReceiveLoop would return at once.
      stop_ = false;
    }
    thread_ = std::make_unique<std::thread>([this] { ReceiveLoop(); });
    open_ = true;
    return 0;
  }

  void Close() override {
    std::lock_guard openLock(openMutex_);
    if (!thread_) return;
    open_ = false;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    // The loop must be able to take mutex_ to see stop_, so it is not held here. A data callback
    // must not call Close, as the thread would join itself.
    thread_->join();
    thread_.reset();
    std::lock_guard lock(mutex_);
    // Cleared after the join, when the loop can no longer move bytes between the two. Sent and
    // unread bytes are both lost.
    pending_.clear();
    received_.clear();
  }

  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override {
    kind = "COM";
    *portNumber = portNumber_;
    *channel = channel_;
  }

  int SetBaudrate(int baud) override {
    if (baud <= 0) return -1;
    baud_ = baud;
    return 0;
  }
  int GetBaudrate() override { return baud_; }

  // Only queues the bytes; the receive thread hands them back. A length of 0 succeeds but causes
  // no callback, as the loop's wait condition stays false.
  int SendData(const uint8_t* data, int length) override {
    if (!open_ || length < 0) return -1;
    {
      std::lock_guard lock(mutex_);
      pending_.insert(pending_.end(), data, data + length);
    }
    wake_.notify_all();
    return 0;
  }

  int ReadReceivedData(int maxCount, uint8_t* buffer) override {
    std::lock_guard lock(mutex_);
    // A negative maxCount counts as 0. With 5 bytes waiting and maxCount 3, 3 are returned and 2
    // stay for the next call.
    const size_t n = std::min(received_.size(), static_cast<size_t>(std::max(maxCount, 0)));
    std::copy_n(received_.begin(), n, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
  }

  int GetBufCount(int which) override {
    // Only buffer 0, the receive side, is counted; bytes still pending are not included.
    if (which != 0) return 0;
    std::lock_guard lock(mutex_);
    return static_cast<int>(received_.size());
  }

  void SetXonXoff(bool on) override { xonXoff_ = on; }
  bool XonXoff() const { return xonXoff_; }

  void EnumPorts(std::vector<PortInfo>& ports) override {
    // Thrown before the clear, so a failed listing leaves the caller's list as it was.
    if (g_failListing) throw std::runtime_error("listing failed");
    ports.clear();
    // The count is set by the test and is independent of Open: the default 5 includes port 4,
    // which Open refuses.
    for (int i = 1; i <= g_portCount; ++i) ports.push_back({i, 0, "TestLinkCom COM" + std::to_string(i)});
  }
  void FindPorts(std::vector<FoundPort>& found) override { found.clear(); }
  int IsPortAvailable(int portNumber, int channel) override {
    if (portNumber == 4) return -2;
    return portNumber >= 1 && portNumber <= 5 ? 0 : -1;
  }

  void HotPlug(bool arrived) {
    // The pointer is loaded once, so the null check and the call use the same value even if it is
    // cleared meanwhile. The port number doubles as the serial value.
    if (HotPlugCallback fn = hotPlugCallback_) fn(portNumber_, arrived, static_cast<uint32_t>(portNumber_));
  }
  int32_t PortNumber() const { return portNumber_; }

 private:
  void ReceiveLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      if (stop_) return;
      // Takes all pending bytes in one go, so two quick sends of 3 bytes may arrive as one
      // callback with 6 to read.
      received_.insert(received_.end(), pending_.begin(), pending_.end());
      pending_.clear();
      // The callback may call ReadReceivedData or SendData, which lock mutex_ themselves.
      lock.unlock();
      if (DataCallback fn = dataCallback_) fn(portNumber_, channel_);
      lock.lock();
    }
  }

  const int32_t portNumber_;
  const int32_t channel_;
  const bool registered_;
  std::atomic<DataCallback> dataCallback_{nullptr};
  std::atomic<HotPlugCallback> hotPlugCallback_{nullptr};
  std::atomic<int> baud_{0};
  std::atomic<bool> xonXoff_{false};
  std::atomic<bool> open_{false};
  std::mutex openMutex_;  // serialises Open and Close
  std::unique_ptr<std::thread> thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = true;              // guarded by mutex_
  std::vector<uint8_t> pending_;  // sent, not yet looped back; guarded by mutex_
  std::deque<uint8_t> received_;  // guarded by mutex_
};

}  // namespace

namespace intf {
// Ports 68 and 69 stand for hardware whose adapter cannot be made; 69 fails with no
// std::exception.
std::unique_ptr<IAdapter> CreateAdapter(int32_t portNumber, int32_t channel) {
  if (portNumber == 68) throw std::runtime_error("TestLinkCom cannot serve port 68");
  if (portNumber == 69) throw 69;
  return std::make_unique<CTestLinkCom>(portNumber, channel, true);
}
// Port 0 is outside the range Open accepts, so this adapter can only list and query.
std::unique_ptr<IAdapterInfo> CreateInfoAdapter() { return std::make_unique<CTestLinkCom>(0, 0, false); }
}  // namespace intf

// Hooks of the test program.
extern "C" {

KS_INTF_EXPORT void ksTestComHotPlug(int32_t portNumber, int32_t arrived) {
  // Held during the callbacks, so a callback must not create or destroy a registered adapter: its
  // constructor and destructor take the same lock.
  std::lock_guard lock(All().Mutex);
  for (CTestLinkCom* a : All().Adapters) {
    if (a->PortNumber() == portNumber) a->HotPlug(arrived != 0);
  }
}

// Applies to every adapter from its next EnumPorts on, until set again.
KS_INTF_EXPORT void ksTestComSetListing(int32_t portCount, int32_t fail) {
  g_portCount = portCount;
  g_failListing = fail != 0;
}

// -1 when no adapter serves the port, else its XON/XOFF flag.
KS_INTF_EXPORT int32_t ksTestComXonXoff(int32_t portNumber) {
  std::lock_guard lock(All().Mutex);
  for (CTestLinkCom* a : All().Adapters) {
    // If several adapters serve the port, the first in the set's pointer order answers.
    if (a->PortNumber() == portNumber) return a->XonXoff() ? 1 : 0;
  }
  return -1;
}
}
