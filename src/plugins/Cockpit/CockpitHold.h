#pragma once
// The cockpit window's handlers wait for the drive with events let through (power on, the
// halt, the sending's stop, a stop after a failed send): a removed drive or the program's end
// may release the window meanwhile. The window and its pages count their handlers here while
// they run; a window released meanwhile is hidden at once and deleted once the last of them
// has returned, so none of them returns into freed objects. Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

#include "HandlerGuard.h"

class CCockpitHold
{
public:
  // One running handler, for as long as it lives.
  class CScope
  {
  public:
    explicit CScope(std::shared_ptr<CCockpitHold> hold) : Hold(std::move(hold)) { ++Hold->Count; }
    ~CScope();
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;

  private:
    std::shared_ptr<CCockpitHold> Hold;
  };

  explicit CCockpitHold(QWidget* window) : Window(window) {}

  bool IsBusy() const { return Count > 0; }
  bool IsReleased() const { return Released; }
  // The window goes: true when no handler runs (the caller deletes it at once); else it is
  // deleted once the last handler has returned.
  bool Release();

  // A user's handler: counted, its exceptions shown; nothing once the window was released.
  template <class F>
  static void Run(const std::shared_ptr<CCockpitHold>& hold, F&& body)
  {
    if (hold->IsReleased())
      return;
    const CScope scope(hold);
    RunGuarded(std::forward<F>(body));
  }

private:
  QPointer<QWidget> Window;
  int Count = 0;
  bool Released = false;
};
