#pragma once
// The live transports of one kind in a protocol library. Adapter callbacks carry only the
// port's two numbers and find their transport here. A found transport stays pinned while
// the callback uses it, so removing a transport waits for the callbacks in flight without
// the registry lock being held during a delivery.

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace protocol {

template <class TTransport>
class CTransportRegistry {
 public:
  // Releases its transport when it goes out of scope.
  class CPin {
   public:
    CPin(CTransportRegistry* registry, TTransport* transport) : registry_(registry), transport_(transport) {}
    CPin(const CPin&) = delete;
    CPin& operator=(const CPin&) = delete;
    ~CPin() {
      if (transport_) registry_->Release(transport_);
    }
    explicit operator bool() const { return transport_ != nullptr; }
    TTransport* operator->() const { return transport_; }

   private:
    CTransportRegistry* registry_;
    TTransport* transport_;
  };

  // Never destroyed: a port left open when the process ends still receives, and its
  // adapter's thread looks the transport up here while the exit handlers run. It lives in
  // the library's own storage, so that unloading the library leaves nothing behind.
  static CTransportRegistry& Instance() {
    alignas(CTransportRegistry) static unsigned char storage[sizeof(CTransportRegistry)];
    static CTransportRegistry* const registry = new (storage) CTransportRegistry();
    return *registry;
  }

  void Add(TTransport* transport) {
    std::lock_guard lock(mutex_);
    entries_.push_back({transport, 0, false});
  }

  // Takes the transport out; returns once no callback uses it any more. Callbacks that
  // come after this call no longer find it.
  void Remove(TTransport* transport) {
    std::unique_lock lock(mutex_);
    auto it = Find(transport);
    if (it == entries_.end()) return;
    it->removed = true;
    idle_.wait(lock, [&] { return Find(transport)->inFlight == 0; });
    entries_.erase(Find(transport));
    // No memory is kept once the last transport is gone: the library may be unloaded next.
    if (entries_.empty()) std::vector<SEntry>().swap(entries_);
  }

  // The first transport whose adapter reports the port (first, second); adapterOf(transport)
  // gives the adapter.
  template <class TAdapterOf>
  CPin Acquire(int first, int second, TAdapterOf adapterOf) {
    std::lock_guard lock(mutex_);
    for (SEntry& entry : entries_) {
      if (entry.removed) continue;
      std::string kind;
      int a = 0;
      int b = 0;
      adapterOf(entry.transport)->GetPortSetting(kind, &a, &b);
      if (a == first && b == second) {
        ++entry.inFlight;
        return CPin(this, entry.transport);
      }
    }
    return CPin(this, nullptr);
  }

 private:
  struct SEntry {
    TTransport* transport;
    int inFlight;  // callbacks using the transport now
    bool removed;  // being taken out: no longer found
  };

  typename std::vector<SEntry>::iterator Find(TTransport* transport) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const SEntry& e) { return e.transport == transport; });
  }

  void Release(TTransport* transport) {
    // Signalled under the lock: once the count is 0 the transport, and with it the library,
    // may go away at once.
    std::lock_guard lock(mutex_);
    auto it = Find(transport);
    if (it != entries_.end()) --it->inFlight;
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<SEntry> entries_;  // guarded by mutex_, in the order the transports were made
};

}  // namespace protocol
