#pragma once
// The USB adapter base: the callbacks and the two creation values of a USB port, answered the
// same way by every USB adapter. USB ports are listed, never found by an identity.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IAdapter.h"

class CAdapterUSB : public IAdapterCOM, public IAdapterInfo {
 public:
  CAdapterUSB(int32_t portNumber, int32_t secondValue) : portNumber_(portNumber), secondValue_(secondValue) {}

  void SetDataCallback(DataCallback fn) override { dataCallback_ = fn; }
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override {
    kind = "USB";
    *portNumber = portNumber_;
    *channel = secondValue_;
  }
  // Returns only when no call of the previous callback runs on another thread: the protocol
  // library that clears it is unloaded next, while the watch thread goes on.
  void SetHotPlugCallback(HotPlugCallback fn) override {
    std::unique_lock lock(hotPlugMutex_);
    hotPlugCallback_ = fn;
    const auto me = std::this_thread::get_id();
    hotPlugIdle_.wait(lock, [&] {
      return std::none_of(hotPlugCalls_.begin(), hotPlugCalls_.end(), [&](std::thread::id t) { return t != me; });
    });
  }
  void FindPorts(std::vector<FoundPort>& found) override {}

 protected:
  // Calls the hot-plug callback, if any, as a call under way that SetHotPlugCallback waits for.
  void DeliverHotPlug(bool arrived, uint32_t value) {
    HotPlugCallback callback;
    {
      std::lock_guard lock(hotPlugMutex_);
      callback = hotPlugCallback_;
      if (callback == nullptr) return;
      hotPlugCalls_.push_back(std::this_thread::get_id());
    }
    try {
      callback(portNumber_, arrived, value);
    } catch (...) {
    }
    {
      std::lock_guard lock(hotPlugMutex_);
      hotPlugCalls_.erase(std::find(hotPlugCalls_.begin(), hotPlugCalls_.end(), std::this_thread::get_id()));
    }
    hotPlugIdle_.notify_all();
  }

  std::atomic<DataCallback> dataCallback_{nullptr};
  std::mutex hotPlugMutex_;
  std::condition_variable hotPlugIdle_;        // with hotPlugMutex_: a call has ended
  HotPlugCallback hotPlugCallback_ = nullptr;  // guarded by hotPlugMutex_
  std::vector<std::thread::id> hotPlugCalls_;  // guarded by hotPlugMutex_: threads inside the callback
  const int32_t portNumber_;
  const int32_t secondValue_;
};
