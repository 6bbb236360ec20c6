#pragma once
// Worker thread with an auto-reset event; the loop of every ISys.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ISys.h"

class TThreadWin final : public IThread
{
public:
  // Starts the worker at once.
  TThreadWin(TSysCallback callback, void* context, int mode);
  // Stops the loop, wakes the worker and waits until its current call ended.
  ~TThreadWin() override;

  void Signal() override;

private:
  void Loop();
  // Waits for the event, at most `timeoutMs` when >= 0; resets it. True when set.
  bool Wait(int timeoutMs);

  const int m_mode;
  const TSysCallback m_callback;
  void* const m_context;
  std::atomic<bool> m_terminated{false};
  std::mutex m_eventMutex;
  std::condition_variable m_eventCond;
  bool m_event = false;  // guarded by m_eventMutex
  std::thread m_thread;  // last: starts after everything above exists
};
