#pragma once
// A window whose handlers wait for the drive with events let through (the cockpit's power-on,
// halt and stop of the sending; the tuning step's power-on): a removed drive, a page left or
// the program's end may release the window meanwhile. The window and its pages count their
// handlers here while they run; a window released meanwhile is hidden at once and deleted once
// the last of them has returned, so none of them returns into freed objects. Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

#include "HandlerGuard.h"
#include "PluginLoader.h"

class CHandlerHold
{
public:
  // One running handler, for as long as it lives.
  class CScope
  {
  public:
    explicit CScope(std::shared_ptr<CHandlerHold> hold) : Hold(std::move(hold)) { ++Hold->Count; }
    ~CScope();
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;

  private:
    std::shared_ptr<CHandlerHold> Hold;
  };

  explicit CHandlerHold(QWidget* window) : Window(window) {}

  bool IsBusy() const { return Count > 0; }
  bool IsReleased() const { return Released; }
  // The window goes: true when no handler runs (the caller deletes it at once); else it is
  // deleted once the last handler has returned.
  bool Release();

  // A user's handler: counted, its exceptions shown; nothing once the window was released.
  template <class F>
  static void Run(const std::shared_ptr<CHandlerHold>& hold, F&& body)
  {
    if (hold->IsReleased())
      return;
    const CScope scope(hold);
    RunGuarded(std::forward<F>(body));
  }

  // The host is done with a library's window: ksDestroy(object), and the library is freed once
  // the window has gone (at once, or, when one of its handlers still waits on the stack, once
  // the window is destroyed and its code has left the stack). keep stays alive as long as the
  // library (what the window borrows from the host). The handle is null afterwards.
  static void DestroyAndUnload(TPluginModule& module, void* object, QObject* window, std::shared_ptr<void> keep = {});

private:
  QPointer<QWidget> Window;
  int Count = 0;
  bool Released = false;
};
