#pragma once
// ISys of processes without windows and of tests: its own dispatcher thread
// is the main thread. Queued calls run there in order and timers fire there;
// Delay without sleep on that thread keeps dispatching, nested.
// Message boxes go to stderr and get the configured answer.

#include <atomic>
#include <memory>

#include "ISys.h"

class CSysHeadless final : public ISys
{
public:
  CSysHeadless();
  // Stops the dispatcher; calls still queued are dropped (waiting
  // Synchronize callers get false). Timers created here stop firing.
  ~CSysHeadless() override;
  CSysHeadless(const CSysHeadless&) = delete;
  CSysHeadless& operator=(const CSysHeadless&) = delete;

  void Delay(unsigned ms, bool sleep) const override;
  bool ShowMessage(const std::string& text, unsigned type, unsigned buttons) const override;
  std::unique_ptr<ITimer> CreateTimer(TSysCallback callback, void* context, int intervalMs) const override;
  std::unique_ptr<IThread> CreateThread(TSysCallback callback, void* context, int mode) const override;

  bool IsMainThread() const override;
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override;
  bool Synchronize(TSysCall call) const override;

  // The answer of every shown message: true means OK or Yes.
  void SetMessageAnswer(bool answer);

  class CDispatcher;

private:
  std::shared_ptr<CDispatcher> m_dispatcher;
  std::atomic<bool> m_messageAnswer{true};
};
