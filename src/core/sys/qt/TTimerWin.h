#pragma once
// ITimer over a QTimer that lives on the GUI thread.

#include <memory>

#include "TSysWin.h"

class QTimer;

class TTimerWin final : public ITimer
{
public:
  TTimerWin(TSysCallback callback, void* context, int intervalMs);
  ~TTimerWin() override;

  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override;
  void SetInterval(int ms) override;
  void Restart() override;

private:
  void OnTimeout();
  // Runs on the GUI thread, waiting when called from elsewhere.
  void OnGuiThread(const TSysCall& call) const;

  const TSysWin m_sys;  // its own: the creating TSysWin may be a temporary
  const TSysCallback m_callback;
  void* const m_context;
  std::unique_ptr<QTimer> m_timer;  // used on the GUI thread only
  bool* m_destroyed = nullptr;      // GUI thread only: set while a callback runs
};
