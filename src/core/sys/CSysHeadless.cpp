#include "CSysHeadless.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "SysCommon.h"
#include "TThreadWin.h"

namespace {

using TClock = std::chrono::steady_clock;

struct STimerState
{
  TSysCallback Callback = nullptr;
  void* Context = nullptr;
  // All below guarded by the dispatcher's mutex.
  int IntervalMs = 0;
  bool Enabled = false;
  bool Alive = true;
  bool Running = false;  // its callback runs now (never re-entered)
  TClock::time_point Due;
};

}  // namespace

class CSysHeadless::CDispatcher
{
public:
  // The thread keeps its dispatcher alive until it has returned.
  static std::shared_ptr<CDispatcher> Create()
  {
    auto dispatcher = std::make_shared<CDispatcher>();
    dispatcher->m_thread = std::thread([dispatcher] { dispatcher->Run(); });
    return dispatcher;
  }

  ~CDispatcher()
  {
    if (m_thread.joinable())
      m_thread.detach();  // only when the last owner is the dispatcher itself
  }

  void Stop()
  {
    std::deque<SItem> dropped;
    {
      std::lock_guard lock(m_mutex);
      if (m_stopped)
        return;
      m_stopped = true;
    }
    m_cond.notify_all();
    if (IsDispatcher())
      m_thread.detach();  // stopped from one of its own calls: it ends by itself
    else if (m_thread.joinable())
      m_thread.join();
    {
      std::lock_guard lock(m_mutex);
      dropped.swap(m_queue);
    }
    for (SItem& item : dropped)
      if (item.Done)
        item.Done->Finish(false, nullptr);
  }

  bool IsDispatcher() const { return std::this_thread::get_id() == m_id.load(); }

  // One blocking Synchronize waiting for its call.
  struct SDone
  {
    std::mutex Mutex;
    std::condition_variable Cond;
    bool Finished = false;  // guarded by Mutex
    bool Ran = false;       // guarded by Mutex
    std::exception_ptr Error;  // guarded by Mutex

    void Finish(bool ran, std::exception_ptr error)
    {
      {
        std::lock_guard lock(Mutex);
        Finished = true;
        Ran = ran;
        Error = std::move(error);
      }
      Cond.notify_all();
    }
  };

  bool Post(TSysCall call, std::shared_ptr<SDone> done)
  {
    {
      std::lock_guard lock(m_mutex);
      if (m_stopped)
        return false;
      m_queue.push_back(SItem{std::move(call), std::move(done)});
    }
    m_cond.notify_all();
    return true;
  }

  void AddTimer(const std::shared_ptr<STimerState>& timer)
  {
    std::lock_guard lock(m_mutex);
    m_timers.push_back(timer);
  }

  // Changes a timer under the lock and wakes the dispatcher to reschedule.
  template <typename F>
  auto WithTimer(F&& change)
  {
    std::lock_guard lock(m_mutex);
    struct SWake
    {
      std::condition_variable& Cond;
      ~SWake() { Cond.notify_all(); }
    } wake{m_cond};
    return change();
  }

  void RemoveTimer(const std::shared_ptr<STimerState>& timer)
  {
    std::unique_lock lock(m_mutex);
    timer->Alive = false;
    timer->Enabled = false;
    std::erase(m_timers, timer);
    // No callback after destruction: wait for one running on the dispatcher,
    // unless this is the dispatcher (the callback destroys its own timer).
    if (!IsDispatcher())
      m_idle.wait(lock, [&] { return !timer->Running; });
  }

  // Dispatches until `until`, or for good when until is max(). What waits in the queue when the
  // pump begins runs in it however late its thread gets the core, as a Qt event loop first
  // hands on what was posted: a nested loop of Delay never skips the calls queued before it.
  void Pump(TClock::time_point until)
  {
    std::unique_lock lock(m_mutex);
    size_t waiting = until == TClock::time_point::max() ? 0 : m_queue.size();
    while (!m_stopped && (waiting > 0 || TClock::now() < until))
    {
      if (!m_queue.empty())
      {
        if (waiting > 0)
          --waiting;
        SItem item = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        RunItem(item);
        lock.lock();
        continue;
      }
      waiting = 0;
      const auto now = TClock::now();
      std::shared_ptr<STimerState> due;
      auto wakeAt = until;
      for (const auto& timer : m_timers)
      {
        if (!timer->Enabled || timer->Running)
          continue;
        if (timer->Due <= now)
        {
          due = timer;
          break;
        }
        if (timer->Due < wakeAt)
          wakeAt = timer->Due;
      }
      if (due)
      {
        due->Running = true;
        due->Due = now + std::chrono::milliseconds(due->IntervalMs);
        lock.unlock();
        try
        {
          due->Callback(due->Context);
        }
        catch (...)
        {
          syscommon::ReportUnhandled("Timer", std::current_exception());
        }
        lock.lock();
        due->Running = false;
        m_idle.notify_all();
        // Fair among timers: a fired timer goes behind the others.
        if (due->Alive && std::erase(m_timers, due) != 0)
          m_timers.push_back(due);
        continue;
      }
      if (wakeAt == TClock::time_point::max())
        m_cond.wait(lock);
      else
        m_cond.wait_until(lock, wakeAt);
    }
  }

private:
  struct SItem
  {
    TSysCall Call;
    std::shared_ptr<SDone> Done;  // set for a blocking call
  };

  void RunItem(SItem& item)
  {
    std::exception_ptr error;
    try
    {
      item.Call();
    }
    catch (...)
    {
      error = std::current_exception();
    }
    if (item.Done)
      item.Done->Finish(true, std::move(error));
    else if (error)
      syscommon::ReportUnhandled("Queued call", error);
  }

  void Run()
  {
    m_id = std::this_thread::get_id();
    Pump(TClock::time_point::max());
  }

  std::mutex m_mutex;
  std::condition_variable m_cond;  // new work, timer changes, stop
  std::condition_variable m_idle;  // a timer callback ended
  std::deque<SItem> m_queue;                          // guarded by m_mutex
  std::vector<std::shared_ptr<STimerState>> m_timers;  // guarded by m_mutex
  bool m_stopped = false;                             // guarded by m_mutex
  std::atomic<std::thread::id> m_id;                  // the dispatcher's, once it runs
  std::thread m_thread;                               // set once by Create
};

namespace {

class CTimerHeadless final : public ITimer
{
public:
  CTimerHeadless(std::shared_ptr<CSysHeadless::CDispatcher> dispatcher, TSysCallback callback, void* context,
                 int intervalMs)
    : m_dispatcher(std::move(dispatcher)), m_state(std::make_shared<STimerState>())
  {
    m_state->Callback = callback;
    m_state->Context = context;
    m_state->IntervalMs = intervalMs;
    m_dispatcher->AddTimer(m_state);
  }

  ~CTimerHeadless() override { m_dispatcher->RemoveTimer(m_state); }

  void SetEnabled(bool enabled) override
  {
    m_dispatcher->WithTimer([&] {
      if (enabled && !m_state->Enabled)
        m_state->Due = TClock::now() + std::chrono::milliseconds(m_state->IntervalMs);
      m_state->Enabled = enabled;
    });
  }

  bool IsEnabled() const override
  {
    return m_dispatcher->WithTimer([&] { return m_state->Enabled; });
  }

  void SetInterval(int ms) override
  {
    m_dispatcher->WithTimer([&] {
      if (ms == m_state->IntervalMs)
        return;
      m_state->IntervalMs = ms;
      m_state->Due = TClock::now() + std::chrono::milliseconds(ms);
    });
  }

  void Restart() override
  {
    SetEnabled(false);
    SetEnabled(true);
  }

private:
  std::shared_ptr<CSysHeadless::CDispatcher> m_dispatcher;
  std::shared_ptr<STimerState> m_state;
};

}  // namespace

CSysHeadless::CSysHeadless() : m_dispatcher(CDispatcher::Create())
{
}

CSysHeadless::~CSysHeadless()
{
  m_dispatcher->Stop();
}

void CSysHeadless::Delay(unsigned ms, bool sleep) const
{
  if (sleep || !m_dispatcher->IsDispatcher())
  {
    if (ms == 0)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  if (ms == 0)
    return;
  const CWaitScope wait(*this);
  m_dispatcher->Pump(TClock::now() + std::chrono::milliseconds(ms));
}




bool CSysHeadless::ShowMessage(const std::string& text, unsigned type, unsigned buttons) const
{
  if (!syscommon::IsKnownMessage(type, buttons))
    return true;
  static const char* const kKinds[] = {"Information", "Confirmation", "Error", "Warning"};
  const bool answer = m_messageAnswer.load();
  std::fprintf(stderr, "%s: %s [%s]\n", kKinds[type], text.c_str(),
               buttons == eMsgOk ? (answer ? "OK" : "-") : (answer ? "Yes" : "No"));
  return answer;
}


std::unique_ptr<ITimer> CSysHeadless::CreateTimer(TSysCallback callback, void* context, int intervalMs) const
{
  return std::make_unique<CTimerHeadless>(m_dispatcher, callback, context, intervalMs);
}

std::unique_ptr<IThread> CSysHeadless::CreateThread(TSysCallback callback, void* context, int mode) const
{
  return std::make_unique<TThreadWin>(callback, context, mode);
}

bool CSysHeadless::IsMainThread() const
{
  return m_dispatcher->IsDispatcher();
}

void CSysHeadless::Queue(TSysCall call) const
{
  m_dispatcher->Post(std::move(call), nullptr);
}

bool CSysHeadless::Synchronize(TSysCall call) const
{
  if (m_dispatcher->IsDispatcher())
  {
    call();
    return true;
  }
  auto done = std::make_shared<CDispatcher::SDone>();
  if (!m_dispatcher->Post(std::move(call), done))
    return false;
  std::unique_lock lock(done->Mutex);
  done->Cond.wait(lock, [&] { return done->Finished; });
  // Taken out here: the exception object ends on this thread.
  if (std::exception_ptr error = std::exchange(done->Error, nullptr))
    std::rethrow_exception(error);
  return done->Ran;
}

void CSysHeadless::SetMessageAnswer(bool answer)
{
  m_messageAnswer = answer;
}
