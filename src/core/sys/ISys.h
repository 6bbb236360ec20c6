#pragma once
// System services of the model code: waits, texts, message boxes, a clock,
// timers, worker threads and the main thread. Model code reaches timers,
// workers and the main thread only through ISys (GetSys() or an injected one).
//
// "Main thread": the GUI thread in a program with windows; in a process
// without windows (and in tests) the dispatcher thread of the headless
// implementation. Timers fire there and queued calls run there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLifeGuard.h"

#define KS_SYS_API __attribute__((visibility("default")))

// Plain callbacks of timers and workers: called with the context given at creation.
using TSysCallback = void (*)(void* context);
// A call handed to the main thread.
using TSysCall = std::function<void()>;

// ShowMessage kinds and button sets.
enum eMsgType : unsigned
{
  eMsgInformation = 0,
  eMsgConfirmation = 1,
  eMsgError = 2,
  eMsgWarning = 3,
};

enum eMsgButtons : unsigned
{
  eMsgOk = 0,           // true for OK
  eMsgYesNo = 1,        // true for Yes
  eMsgYesNoCancel = 2,  // true for Yes
};

// Worker loop modes of CreateThread.
enum eThreadMode : int
{
  eThreadFreeRunning = 0,  // calls again at once; the callback blocks by itself
  eThreadPolling = 1,      // calls after each wait of at most 1 ms for a signal
  eThreadSignalled = 2,    // calls once per signal
};

class KS_SYS_API ITimer
{
public:
  virtual ~ITimer() = default;  // stops the timer: no callback runs afterwards
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetInterval(int ms) = 0;  // an enabled timer counts again from now
  virtual void Restart() = 0;            // SetEnabled(false), SetEnabled(true)
};

class KS_SYS_API IThread
{
public:
  virtual ~IThread() = default;  // stops and joins the worker; not from the worker itself
  virtual void Signal() = 0;     // auto-reset: signals before the next wait count once
};

class KS_SYS_API ISys
{
public:
  virtual ~ISys() = default;

  // sleep true: blocks the calling thread. sleep false: on the main thread the
  // event loop keeps running for ms (queued calls, timers and window events
  // run nested, so callers must tolerate re-entry); elsewhere it sleeps.
  virtual void Delay(unsigned ms, bool sleep) const = 0;
  // The string-table text of id (UTF-8); empty when there is none.
  virtual std::string LoadText(int id) const;
  // The text used as a printf format with int arguments.
  virtual std::string LoadTextFmt1(int id, int a) const;
  virtual std::string LoadTextFmt2(int id, int a, int b) const;
  // Modal message; true for OK or Yes. An unknown type or button set gives
  // true without showing anything.
  virtual bool ShowMessage(const std::string& text, unsigned type, unsigned buttons) const = 0;
  // Monotonic milliseconds with sub-millisecond resolution, arbitrary zero.
  virtual double GetTimeMs() const;
  // Created disabled; fires on the main thread.
  virtual std::unique_ptr<ITimer> CreateTimer(TSysCallback callback, void* context, int intervalMs) const = 0;
  // Starts at once; mode is an eThreadMode (other values never call back).
  virtual std::unique_ptr<IThread> CreateThread(TSysCallback callback, void* context, int mode) const = 0;

  virtual bool IsMainThread() const = 0;
  // Runs the call later on the main thread, in queue order; returns at once.
  virtual void Queue(TSysCall call) const = 0;
  // Runs the call on the main thread and waits for it (at once when called
  // there); its exception reaches the caller. False when it could not run
  // because the main thread has stopped. Never call it while the main thread
  // waits for the calling thread.
  virtual bool Synchronize(TSysCall call) const = 0;

  // As above, but the call is dropped when the token's owner is gone by then.
  void Queue(const CLifeToken& token, TSysCall call) const;
  bool Synchronize(const CLifeToken& token, TSysCall call) const;

  // Waits for the drive on the main thread: a nested event loop (Delay, a background step, a
  // progress loop) or a whole operation that waits in several of them and in message boxes.
  // While one runs, what could remove what it uses (removing a drive, closing the program) is
  // refused or held until the last has ended (AfterWaits). Calls off the main thread count
  // nothing. A program with windows counts the waits of all its modules together. Pair them
  // with CWaitScope.
  virtual void BeginWait() const;
  virtual void EndWait() const;
  virtual bool IsWaiting() const;
  // Runs call on the main thread once no wait runs: at once when called there and none runs,
  // else queued behind the last wait (in order). Held calls must not throw.
  virtual void AfterWaits(TSysCall call) const;

private:
  void RunHeld() const;

  mutable int m_waits = 0;                  // main thread only
  mutable std::vector<TSysCall> m_held;     // main thread only
};

// One wait for the drive on the main thread, for as long as the object lives.
class KS_SYS_API CWaitScope
{
public:
  explicit CWaitScope(const ISys& sys);
  CWaitScope();  // the module's GetSys()
  ~CWaitScope();
  CWaitScope(const CWaitScope&) = delete;
  CWaitScope& operator=(const CWaitScope&) = delete;

private:
  const ISys& Sys;
  const bool Counted;
};

// The module's system services: the one installed with SetSys, else a
// process-wide headless one. A program with windows installs its TSysWin at
// start (and every plug-in module in its init export).
ISys& GetSys();
// Borrows sys until replaced; nullptr returns to the headless default.
void SetSys(ISys* sys);

// Free forms of the same services, through GetSys().
void Delay(unsigned ms, bool sleep);
std::string LoadText(int id);
std::string LoadTextFmt1(int id, int a);
std::string LoadTextFmt2(int id, int a, int b);
double GetTimeMs();
