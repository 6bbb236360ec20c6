#pragma once
// The one recording engine of the Recorder library.
//
// Threads: the worker paces the client's poll; the watchdog timer fires on the main thread;
// PushSample runs on the producer's thread, PopSample on the main thread. They share the
// engine's state only under m_lock, which is never held while the client's callback, an
// observer or a timer runs. Stopping and replacing the callback wait for a call of it under way,
// so that its context may go once they have returned. The timer is touched on the main thread only: other threads that
// stop the engine queue its disabling there, and a push restarts the watchdog by time stamp.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "CLifeGuard.h"
#include "IRecorder.h"
#include "ISys.h"

class KS_RECORDER_API CRecorder final : public IRecorder
{
public:
  static constexpr int kRingSize = 3000;

  explicit CRecorder(ISys& sys = GetSys());
  // Aborts a running recording (event Aborted) and ends the worker.
  ~CRecorder() override;
  CRecorder(const CRecorder&) = delete;
  CRecorder& operator=(const CRecorder&) = delete;

  void SetSampleCallback(TRecSampleCallback callback, void* context) override;
  void Start(int blockSamples, int period, double timeFactor, int mode, bool stopWhenRead) override;
  void Stop() override;
  void Reset() override;
  bool IsRunning() const override;
  int Poll(int arg) override;
  void PushSample(int unused, const int32_t* values, int timeTag) override;
  bool PopSample(int32_t* values, int& timeStep) override;
  int GetState() const override;
  int GetBufferedCount() const override;
  void RegisterObserver(TRecObserver observer, void* context) override;
  void UnregisterObserver(TRecObserver observer, void* context) override;
  void RemoveSampleCallback(TRecSampleCallback callback, void* context) override;

  // Stops or callback changes waiting for the callback under way to return (for tests).
  int GetCallbackWaiters() const;
  // Unregisters waiting for a call of their observer under way to return (for tests).
  int GetObserverWaiters() const;

  // The worker's pacing state and poll period (ms), for the frame's status and for tests.
  bool IsPacing() const;
  int GetPeriod() const;

private:
  static void WorkerStep(void* self);
  static void OnWatchdogTimer(void* self);
  void DoWorkerStep();
  void DoWatchdog();
  // wait false: a poll already running elsewhere is skipped (*skipped = true) and the last
  // state returned, so that the main thread never waits for the worker's poll. whileRunning:
  // the engine's own polls, which a stop that came first ends.
  int DoPoll(int arg, bool wait, bool whileRunning, bool* skipped = nullptr);
  // Under m_lock (held by lock): until the call of the callback under way (of this pair, when
  // given) has returned; at once on the thread that runs it.
  void WaitForCallbackLocked(std::unique_lock<std::mutex>& lock, TRecSampleCallback callback = nullptr,
                             void* context = nullptr);
  // The call has returned: its waiters go on.
  void EndCallback();
  // Under m_lock: true when this call ended a running recording.
  bool StopLocked();
  // After a stop: the timer goes off on the main thread.
  void DisableWatchdog();
  double PacingExtraLocked();
  // Every registered observer, the newest first; one that throws is dropped.
  void NotifyObservers(int event);

  ISys& m_sys;

  mutable std::mutex m_lock;
  std::condition_variable m_wake;  // the worker's waits: a block completed, started, stopped
  bool m_running = false;          // guarded by m_lock
  bool m_pacing = false;           // guarded by m_lock
  bool m_stopWhenRead = false;     // guarded by m_lock
  int m_mode = eRecRequest;        // guarded by m_lock
  int m_lastState = 0;             // guarded by m_lock
  int m_period = 0;                // guarded by m_lock
  int m_blockSamples = 0;          // guarded by m_lock
  int m_pushedSinceRequest = 0;    // guarded by m_lock
  int m_watchdogCount = 0;         // guarded by m_lock
  int m_watchdogInterval = 100;    // guarded by m_lock
  double m_watchdogSince = 0;      // guarded by m_lock: last push, start or watchdog poll
  double m_lastPollTime = 0;       // guarded by m_lock
  double m_timeFactor = 0;         // guarded by m_lock
  int m_writeIndex = 1;            // guarded by m_lock
  int m_readIndex = 1;             // guarded by m_lock
  TRecSampleCallback m_callback = nullptr;  // guarded by m_lock
  void* m_callbackContext = nullptr;        // guarded by m_lock
  // The call of the callback under way: its pair, its thread and its number.
  bool m_inCallback = false;                    // guarded by m_lock
  TRecSampleCallback m_runningCallback = nullptr;  // guarded by m_lock
  void* m_runningContext = nullptr;             // guarded by m_lock
  std::thread::id m_callbackThread;             // guarded by m_lock
  unsigned m_callbackCalls = 0;                 // guarded by m_lock
  int m_callbackWaiters = 0;                    // guarded by m_lock
  std::condition_variable m_callbackDone;       // a call of the callback has returned
  std::array<std::array<int32_t, 4>, kRingSize> m_values{};  // guarded by m_lock
  std::array<int32_t, kRingSize> m_tags{};                     // guarded by m_lock
  std::array<double, kRingSize> m_times{};                     // guarded by m_lock

  std::mutex m_pollLock;  // one run of the client's callback at a time

  // Observers are called without any lock held; an unregister waits for the calls of its pair
  // under way on other threads, so its context may go once it has returned (a call on a thread
  // that itself waits in an unregister is not waited for).
  struct SObserver
  {
    TRecObserver Function;
    void* Context;
  };
  struct SObserverCall
  {
    TRecObserver Function;
    void* Context;
    std::thread::id Thread;
    uint64_t Number;  // in the order the calls began
  };
  mutable std::mutex m_observerLock;
  std::condition_variable m_observerDone;                     // a call of an observer has returned
  std::vector<std::shared_ptr<const SObserver>> m_observers;  // guarded by m_observerLock
  std::vector<SObserverCall> m_observerCalls;                 // guarded by m_observerLock: under way
  std::vector<std::thread::id> m_observerWaiters;             // guarded by m_observerLock: threads in an unregister
  uint64_t m_observerCallNumber = 0;                          // guarded by m_observerLock: the last call begun

  CLifeGuard m_life;                   // queued timer calls end with the engine
  std::unique_ptr<ITimer> m_watchdog;  // main thread only
  std::unique_ptr<IThread> m_worker;   // last: runs on everything above
};
