#pragma once
// ISys of programs with windows: the Qt GUI thread is the main thread.
// Stateless: construct one wherever needed, or install one with SetSys.
// Needs a QApplication for ShowMessage, a QCoreApplication for the rest.

#include "ISys.h"

class TSysWin final : public ISys
{
public:
  TSysWin() = default;
  ~TSysWin() override = default;

  // Without sleep on the GUI thread: a local event loop for ms; it also ends
  // when the application quits. Elsewhere it sleeps.
  void Delay(unsigned ms, bool sleep) const override;
  // Shown on the GUI thread (a worker waits for the answer).
  bool ShowMessage(const std::string& text, unsigned type, unsigned buttons) const override;
  std::unique_ptr<ITimer> CreateTimer(TSysCallback callback, void* context, int intervalMs) const override;
  std::unique_ptr<IThread> CreateThread(TSysCallback callback, void* context, int mode) const override;

  bool IsMainThread() const override;
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override;
  bool Synchronize(TSysCall call) const override;

  // Counted on the application object, so that every module sees the waits of all. Held calls
  // stay in this module and run when the count is back at 0 and no nested event loop runs (a
  // modal window's, looked at every 50 ms while any is held); a module that is unloaded drops
  // its held calls.
  void BeginWait() const override;
  void EndWait() const override;
  bool IsWaiting() const override;
  void AfterWaits(TSysCall call) const override;
};
