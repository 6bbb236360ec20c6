#pragma once
// Base of every protocol object: listener lists, event switches, access lock, port state.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "IProt.h"

namespace protocol {

// One listener list: context pairs and port-id functions, in registration order.
template <class Fn, class PortFn>
struct SEventList {
  std::vector<std::pair<Fn, void*>> handlers;
  int32_t portId = 0;
  std::vector<PortFn> portHandlers;
};

class CProt : public IProt {
 public:
  explicit CProt(int32_t portId);
  ~CProt() override;

  void AddBootupHandler(OnBootup fn, void* context) override { Add(bootupList_, fn, context); }
  void RemoveBootupHandler(OnBootup fn, void* context) override { Remove(bootupList_, fn, context); }
  void RegisterOnBootup(OnBootupPortId fn) override { Register(bootupList_, fn); }
  void UnregisterOnBootup(OnBootupPortId fn) override { Unregister(bootupList_, fn); }
  void AddHotPlugHandler(OnHotPlug fn, void* context) override { Add(hotPlugList_, fn, context); }
  void RemoveHotPlugHandler(OnHotPlug fn, void* context) override { Remove(hotPlugList_, fn, context); }
  void RegisterOnHotPlug(OnHotPlugPortId fn) override { Register(hotPlugList_, fn); }
  void UnregisterOnHotPlug(OnHotPlugPortId fn) override { Unregister(hotPlugList_, fn); }
  void AddEmcyHandler(OnEmcy fn, void* context) override { Add(emcyList_, fn, context); }
  void RemoveEmcyHandler(OnEmcy fn, void* context) override { Remove(emcyList_, fn, context); }
  void RegisterOnEmcy(OnEmcyPortId fn) override { Register(emcyList_, fn); }
  void UnregisterOnEmcy(OnEmcyPortId fn) override { Unregister(emcyList_, fn); }
  void AddNMTHandler(OnNMT fn, void* context) override { Add(nmtList_, fn, context); }
  void RemoveNMTHandler(OnNMT fn, void* context) override { Remove(nmtList_, fn, context); }
  void RegisterOnNMT(OnNMTPortId fn) override { Register(nmtList_, fn); }
  void UnregisterOnNMT(OnNMTPortId fn) override { Unregister(nmtList_, fn); }
  void AddSDOHandler(OnSDO fn, void* context) override { Add(sdoList_, fn, context); }
  void RemoveSDOHandler(OnSDO fn, void* context) override { Remove(sdoList_, fn, context); }
  void RegisterOnSDO(OnSDOPortId fn) override { Register(sdoList_, fn); }
  void UnregisterOnSDO(OnSDOPortId fn) override { Unregister(sdoList_, fn); }
  void AddAsyncHandler(OnAsync fn, void* context) override { Add(asyncList_, fn, context); }
  void RemoveAsyncHandler(OnAsync fn, void* context) override { Remove(asyncList_, fn, context); }
  void RegisterOnAsync(OnAsyncPortId fn) override { Register(asyncList_, fn); }
  void UnregisterOnAsync(OnAsyncPortId fn) override { Unregister(asyncList_, fn); }
  void AddTraceDataHandler(OnTraceData fn, void* context) override { Add(traceDataList_, fn, context); }
  void RemoveTraceDataHandler(OnTraceData fn, void* context) override { Remove(traceDataList_, fn, context); }
  void RegisterOnTraceData(OnTraceDataPortId fn) override { Register(traceDataList_, fn); }
  void UnregisterOnTraceData(OnTraceDataPortId fn) override { Unregister(traceDataList_, fn); }
  void AddSendCmdHandler(OnSendCmd fn, void* context) override { Add(sendCmdList_, fn, context); }
  void RemoveSendCmdHandler(OnSendCmd fn, void* context) override { Remove(sendCmdList_, fn, context); }
  void RegisterOnSendCmd(OnSendCmdPortId fn) override { Register(sendCmdList_, fn); }
  void UnregisterOnSendCmd(OnSendCmdPortId fn) override { Unregister(sendCmdList_, fn); }

  int32_t GetPortId() override { return portId_; }
  void DisableEvents(bool disable) override { eventsDisabled_.store(disable); }
  void EnableSendCmdEvents(bool enable) override { sendCmdEventsEnabled_.store(enable); }
  bool IsOpen() override;
  void GetSupportedBaudrates(std::vector<int32_t>& rates) override;
  int32_t GetBaudrate() override { return baudrate_.load(); }

  void SetBaudrateList(const int32_t* table, int32_t count);
  // True while the calling thread runs one of this object's listeners: destroying the object
  // from there would wait for that very thread.
  bool RunsListenerOnThisThread();

 protected:
  // Calls the listeners of the list, context pairs first, then port-id functions: those there
  // when the delivery began and still there when their turn comes, so a listener may add or
  // remove listeners. A listener that throws is skipped over; its exception ends nothing here.
  // Each call is noted while it runs, so that removing that listener waits for it.
  template <class Fn, class PortFn, class... Args>
  void Deliver(SEventList<Fn, PortFn>& list, Args... args) {
    std::vector<std::pair<Fn, void*>> handlers;
    std::vector<PortFn> portHandlers;
    int32_t portId;
    {
      std::lock_guard lock(listMutex_);
      handlers = list.handlers;
      portHandlers = list.portHandlers;
      portId = list.portId;
    }
    for (const std::pair<Fn, void*>& entry : handlers) {
      const auto fn = reinterpret_cast<void (*)()>(entry.first);
      {
        std::lock_guard lock(listMutex_);
        if (std::find(list.handlers.begin(), list.handlers.end(), entry) == list.handlers.end()) continue;
        running_.push_back({&list, fn, entry.second, std::this_thread::get_id()});
      }
      try {
        entry.first(entry.second, args...);
      } catch (...) {
      }
      Finished(&list, fn, entry.second);
    }
    for (PortFn portFn : portHandlers) {
      const auto fn = reinterpret_cast<void (*)()>(portFn);
      {
        std::lock_guard lock(listMutex_);
        if (std::find(list.portHandlers.begin(), list.portHandlers.end(), portFn) == list.portHandlers.end()) continue;
        running_.push_back({&list, fn, nullptr, std::this_thread::get_id()});
      }
      try {
        portFn(portId, args...);
      } catch (...) {
      }
      Finished(&list, fn, nullptr);
    }
  }

  std::mutex accessMutex_;                   // serialises every transfer on the port
  std::atomic<bool> eventsDisabled_{false};
  std::atomic<bool> sendCmdEventsEnabled_{true};
  const int32_t* baudrateTable_ = nullptr;   // set once by the final class
  int32_t baudrateCount_ = 0;
  const int32_t portId_;
  std::atomic<bool> portOpen_{false};        // written under accessMutex_; IsOpen and SetBaudrate read it without
  std::atomic<int32_t> baudrate_{0};

  std::mutex listMutex_;  // guards the eight lists below and running_ (never held while a listener runs)
  SEventList<OnBootup, OnBootupPortId> bootupList_;
  SEventList<OnHotPlug, OnHotPlugPortId> hotPlugList_;
  SEventList<OnEmcy, OnEmcyPortId> emcyList_;
  SEventList<OnNMT, OnNMTPortId> nmtList_;
  SEventList<OnSDO, OnSDOPortId> sdoList_;
  SEventList<OnAsync, OnAsyncPortId> asyncList_;
  SEventList<OnTraceData, OnTraceDataPortId> traceDataList_;
  SEventList<OnSendCmd, OnSendCmdPortId> sendCmdList_;

 private:
  // One listener call under way.
  struct SRunning {
    const void* list;
    void (*fn)();
    const void* context;
    std::thread::id thread;
  };
  std::vector<SRunning> running_;    // guarded by listMutex_
  std::condition_variable finished_;  // with listMutex_: a call in running_ has ended

  void Finished(const void* list, void (*fn)(), const void* context);
  // Waits until no other thread runs the listener (a listener may remove itself).
  void AwaitIdle(std::unique_lock<std::mutex>& lock, const void* list, void (*fn)(), const void* context);

  template <class Fn, class PortFn>
  void Add(SEventList<Fn, PortFn>& list, Fn fn, void* context) {
    std::lock_guard lock(listMutex_);
    list.handlers.emplace_back(fn, context);
  }
  template <class Fn, class PortFn>
  void Remove(SEventList<Fn, PortFn>& list, Fn fn, void* context) {
    std::unique_lock lock(listMutex_);
    std::erase_if(list.handlers, [&](const auto& h) { return h.first == fn && h.second == context; });
    AwaitIdle(lock, &list, reinterpret_cast<void (*)()>(fn), context);
  }
  template <class Fn, class PortFn>
  void Register(SEventList<Fn, PortFn>& list, PortFn fn) {
    std::lock_guard lock(listMutex_);
    list.portId = portId_;
    list.portHandlers.push_back(fn);
  }
  template <class Fn, class PortFn>
  void Unregister(SEventList<Fn, PortFn>& list, PortFn fn) {
    std::unique_lock lock(listMutex_);
    std::erase(list.portHandlers, fn);
    AwaitIdle(lock, &list, reinterpret_cast<void (*)()>(fn), nullptr);
  }
};

}  // namespace protocol
