// The other nodes of a CAN bus: emulated drives whose CANopen stacks get every frame the
// adapter sends on the bus end of the driver stand-ins' seam (CanSeamBus.h), and whose answers
// go back on it, as on a real bus where every node hears every frame. Only the wire is stood
// in for. Header only and without test macros, so that benchmarks use it too.
#pragma once

#include <linux/can.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "EmuApi.h"

namespace e2e {

class CEmuCanBridge {
 public:
  // One emulated drive per serial number (its node number is the one its virtual device has).
  CEmuCanBridge(int busFd, const std::vector<uint32_t>& serials)
      : bus_(busFd), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    for (uint32_t serial : serials) {
      IEmuMgr* mgr = CreateEmuMgr("CAN", &CEmuCanBridge::OnAnswers, this, serial);
      if (mgr == nullptr || !mgr->Open()) {
        if (mgr != nullptr) DeInitLib(mgr);
        missing_.push_back(serial);
        continue;
      }
      mgrs_.push_back(mgr);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~CEmuCanBridge() {
    {
      const std::lock_guard<std::mutex> lock(stallLock_);
      stop_ = true;
    }
    stallEnd_.notify_all();
    Wake();
    if (thread_.joinable()) thread_.join();
    for (IEmuMgr* mgr : mgrs_) DeInitLib(mgr);
    close(wake_);
  }
  CEmuCanBridge(const CEmuCanBridge&) = delete;
  CEmuCanBridge& operator=(const CEmuCanBridge&) = delete;

  // The serial numbers the emulator has no CAN drive for.
  const std::vector<uint32_t>& Missing() const { return missing_; }
  // Frames the adapter sent with this COB-ID.
  int SentCount(uint32_t cobId) {
    const std::lock_guard<std::mutex> lock(countLock_);
    const auto it = counts_.find(cobId);
    return it == counts_.end() ? 0 : it->second;
  }
  // The first frames the adapter sent, in order (at most kKept).
  std::vector<can_frame> Sent() {
    const std::lock_guard<std::mutex> lock(countLock_);
    return sent_;
  }
  static constexpr size_t kKept = 4096;
  // Once the adapter sent this COB-ID, the bus takes nothing for `pause` (as when nobody
  // acknowledges) or until the bridge goes away: the adapter's transmit queue runs full.
  void StallAfter(uint32_t cobId, std::chrono::milliseconds pause) {
    stallPause_ = pause;
    stallId_ = cobId;
  }

 private:
  static void OnAnswers(void* context) { static_cast<CEmuCanBridge*>(context)->Wake(); }
  void Wake() {
    const uint64_t one = 1;
    if (write(wake_, &one, sizeof one) < 0) {
      // The counter is full: the bridge is awake anyway.
    }
  }

  void Run() {
    while (!stop_) {
      pollfd fds[2] = {{bus_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (poll(fds, 2, 100) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        can_frame frame{};
        if (recv(bus_, &frame, sizeof frame, 0) == sizeof frame && !(frame.can_id & CAN_RTR_FLAG)) {
          {
            const std::lock_guard<std::mutex> lock(countLock_);
            ++counts_[frame.can_id & CAN_SFF_MASK];
            if (sent_.size() < kKept) sent_.push_back(frame);
          }
          SEmuFrame request{frame.can_id & CAN_SFF_MASK, std::vector<uint8_t>(frame.data, frame.data + frame.can_dlc)};
          for (IEmuMgr* mgr : mgrs_) mgr->Send(&request);
          if (stallId_.load() == (frame.can_id & CAN_SFF_MASK)) {
            stallId_ = kNoStall;
            std::unique_lock<std::mutex> lock(stallLock_);
            stallEnd_.wait_for(lock, stallPause_.load(), [this] { return stop_.load(); });
          }
        }
      }
      if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        if (read(wake_, &count, sizeof count) < 0) count = 0;
      }
      for (IEmuMgr* mgr : mgrs_) {
        SEmuFrame answer;
        while (mgr->Receive(&answer)) {
          can_frame frame{};
          frame.can_id = answer.Id;
          frame.can_dlc = static_cast<uint8_t>(std::min<size_t>(answer.Data.size(), CAN_MAX_DLEN));
          std::memcpy(frame.data, answer.Data.data(), frame.can_dlc);
          send(bus_, &frame, sizeof frame, MSG_NOSIGNAL);
        }
      }
    }
  }

  const int bus_;
  const int wake_;
  std::vector<IEmuMgr*> mgrs_;  // set before the thread starts, freed after it ended
  std::vector<uint32_t> missing_;
  std::atomic<bool> stop_{false};
  static constexpr uint32_t kNoStall = 0xFFFFFFFF;
  std::atomic<uint32_t> stallId_{kNoStall};
  std::atomic<std::chrono::milliseconds> stallPause_{std::chrono::milliseconds(0)};
  std::mutex stallLock_;  // with stallEnd_: a stall ends early when the bridge goes away
  std::condition_variable stallEnd_;
  std::mutex countLock_;
  std::map<uint32_t, int> counts_;  // guarded by countLock_
  std::vector<can_frame> sent_;     // guarded by countLock_
  std::thread thread_;
};

}  // namespace e2e
