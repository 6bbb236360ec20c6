#include "CRecorder.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kN = CRecorder::kRingSize;
// Unread samples from which the worker holds requests back.
constexpr int kCongested = 1000;

int Fill(int writeIndex, int readIndex)
{
  return ((writeIndex - readIndex) % kN + kN) % kN;
}

int ClampToInt(double value)
{
  if (!(value > INT_MIN))
    return INT_MIN;
  if (value >= INT_MAX)
    return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

CRecorder::CRecorder(ISys& sys) : m_sys(sys)
{
  Reset();
  m_watchdog = m_sys.CreateTimer(&CRecorder::OnWatchdogTimer, this, 100);
  m_worker = m_sys.CreateThread(&CRecorder::WorkerStep, this, eThreadFreeRunning);
}

CRecorder::~CRecorder()
{
  m_life.Kill();
  bool aborted = false;
  {
    std::lock_guard lock(m_lock);
    aborted = StopLocked();
  }
  m_watchdog->SetEnabled(false);
  if (aborted)
    NotifyObservers(eRecAborted);
  m_worker.reset();
  m_watchdog.reset();
}

void CRecorder::SetSampleCallback(TRecSampleCallback callback, void* context)
{
  std::unique_lock lock(m_lock);
  m_callback = callback;
  m_callbackContext = context;
  WaitForCallbackLocked(lock);
}

void CRecorder::RemoveSampleCallback(TRecSampleCallback callback, void* context)
{
  std::unique_lock lock(m_lock);
  if (m_callback == callback && m_callbackContext == context)
  {
    m_callback = nullptr;
    m_callbackContext = nullptr;
  }
  WaitForCallbackLocked(lock, callback, context);
}

void CRecorder::WaitForCallbackLocked(std::unique_lock<std::mutex>& lock, TRecSampleCallback callback, void* context)
{
  if (!m_inCallback || m_callbackThread == std::this_thread::get_id())
    return;
  if (callback && (m_runningCallback != callback || m_runningContext != context))
    return;
  // Only the call under way now: a later one already sees what the caller changed.
  const unsigned call = m_callbackCalls;
  ++m_callbackWaiters;
  m_callbackDone.wait(lock, [this, call] { return !m_inCallback || m_callbackCalls != call; });
  --m_callbackWaiters;
}

void CRecorder::EndCallback()
{
  {
    std::lock_guard lock(m_lock);
    m_inCallback = false;
    m_runningCallback = nullptr;
    m_runningContext = nullptr;
  }
  m_callbackDone.notify_all();
}

int CRecorder::GetCallbackWaiters() const
{
  std::lock_guard lock(m_lock);
  return m_callbackWaiters;
}

void CRecorder::Start(int blockSamples, int period, double timeFactor, int mode, bool stopWhenRead)
{
  int watchdogMs = 0;
  {
    std::lock_guard lock(m_lock);
    if (m_running)
      return;
    m_writeIndex = m_readIndex = 1;
    m_period = period;
    m_blockSamples = blockSamples;
    m_timeFactor = timeFactor;
    m_mode = mode;
    m_stopWhenRead = stopWhenRead;
    m_pushedSinceRequest = 0;
    m_lastState = 0;
    m_pacing = false;
    if (mode == eRecContinuous)
    {
      m_pacing = true;
      const double ms = std::trunc(timeFactor * blockSamples * period / 10.0);
      m_period = std::clamp(ClampToInt(ms), 10, 200);
    }
    else if (mode == eRecRequest)
    {
      const int64_t interval = static_cast<int64_t>(blockSamples) * period + 1000;
      m_watchdogInterval = static_cast<int>(std::clamp<int64_t>(interval, 1, INT_MAX));
      watchdogMs = m_watchdogInterval;
      m_watchdogCount = 0;
      m_pacing = period > 0 && blockSamples > 0;
    }
    const double now = m_sys.GetTimeMs();
    m_lastPollTime = now;
    m_watchdogSince = now;
    m_times[0] = now;
    m_running = true;
  }
  m_wake.notify_all();
  if (mode == eRecRequest)
  {
    m_watchdog->SetEnabled(false);
    m_watchdog->SetInterval(watchdogMs);
    m_watchdog->SetEnabled(true);
  }
  if (mode != eRecPassive)
  {
    bool skipped = false;
    DoPoll(0, false, true, &skipped);
    if (skipped && mode == eRecRequest)
    {
      // A poll of the last recording still runs on the worker: let the worker send the
      // first request of this one as soon as it is free.
      std::lock_guard lock(m_lock);
      m_pushedSinceRequest = std::max(m_blockSamples, 0);
    }
  }
}

bool CRecorder::StopLocked()
{
  if (!m_running)
    return false;
  m_running = false;
  m_wake.notify_all();
  return true;
}

void CRecorder::Stop()
{
  bool stopped = false;
  {
    std::unique_lock lock(m_lock);
    stopped = StopLocked();
    WaitForCallbackLocked(lock);
  }
  if (stopped)
    DisableWatchdog();
}

void CRecorder::DisableWatchdog()
{
  if (m_sys.IsMainThread())
  {
    m_watchdog->SetEnabled(false);
    return;
  }
  m_sys.Queue(m_life.Token(), [this] {
    bool running = false;
    {
      std::lock_guard lock(m_lock);
      running = m_running;
    }
    if (!running)
      m_watchdog->SetEnabled(false);
  });
}

void CRecorder::Reset()
{
  {
    std::lock_guard lock(m_lock);
    m_writeIndex = m_readIndex = 1;
    m_running = false;
    m_stopWhenRead = false;
    m_period = 0;
    m_blockSamples = 0;
    m_pushedSinceRequest = 0;
    m_watchdogCount = 0;
    m_lastPollTime = 0;
    m_timeFactor = 0;
  }
  m_wake.notify_all();
}

bool CRecorder::IsRunning() const
{
  std::lock_guard lock(m_lock);
  return m_running;
}

int CRecorder::Poll(int arg)
{
  return DoPoll(arg, false, false);
}

int CRecorder::DoPoll(int arg, bool wait, bool whileRunning, bool* skipped)
{
  std::unique_lock poll(m_pollLock, std::defer_lock);
  if (wait)
  {
    poll.lock();
  }
  else if (!poll.try_lock())
  {
    if (skipped)
      *skipped = true;
    std::lock_guard lock(m_lock);
    return m_lastState;
  }

  TRecSampleCallback callback = nullptr;
  void* context = nullptr;
  {
    std::lock_guard lock(m_lock);
    if (!m_callback || (whileRunning && !m_running))
      return 0;
    callback = m_callback;
    context = m_callbackContext;
    m_inCallback = true;
    m_runningCallback = callback;
    m_runningContext = context;
    m_callbackThread = std::this_thread::get_id();
    ++m_callbackCalls;
    const double now = m_sys.GetTimeMs();
    m_lastPollTime = now;
    m_times[m_writeIndex] = now;
    if (m_mode == eRecRequest)
      m_pushedSinceRequest = 0;
  }
  m_wake.notify_all();

  int result = 0;
  try
  {
    result = callback(context, arg);
  }
  catch (...)
  {
    EndCallback();
    throw;
  }
  EndCallback();

  int event = -1;
  bool stopped = false;
  {
    std::lock_guard lock(m_lock);
    if (result == m_lastState)
      return result;
    m_lastState = result;
    switch (result)
    {
      case eRecStateWaitingForTrigger:
        event = eRecWaitingForTrigger;
        break;
      case eRecStateRecording:
        event = eRecRecording;
        break;
      case eRecStateBufferRead:
        m_pushedSinceRequest = 0;
        if (m_stopWhenRead)
          stopped = StopLocked();
        event = eRecBufferRead;
        break;
      case eRecStateReadFailed:
        event = eRecBufferReadFailed;
        break;
      default:
        break;
    }
  }
  if (stopped)
    DisableWatchdog();
  if (event >= 0)
    NotifyObservers(event);
  return result;
}

double CRecorder::PacingExtraLocked()
{
  if (m_mode != eRecRequest)
    return 0;
  if (Fill(m_writeIndex, m_readIndex) >= kCongested)
  {
    const double extra = m_blockSamples * 0.25;
    return m_blockSamples < 0 ? std::min(extra, m_blockSamples * 10.0) : extra;
  }
  const double extra = std::max(-m_blockSamples / 10.0, 0.0);
  if (m_blockSamples > 0 && extra == 0 && m_period == 0)
    m_pacing = false;
  return extra;
}

void CRecorder::WorkerStep(void* self)
{
  static_cast<CRecorder*>(self)->DoWorkerStep();
}

void CRecorder::DoWorkerStep()
{
  using TMs = std::chrono::duration<double, std::milli>;
  std::unique_lock lock(m_lock);
  if (!m_running || (m_mode != eRecRequest && m_mode != eRecContinuous))
  {
    m_wake.wait_for(lock, TMs(1));
    return;
  }
  if (m_pacing)
  {
    const double wait = PacingExtraLocked() + m_period;
    // Waits in steps of at most 1 ms, so a stop ends it and the poll follows to the millisecond.
    while (wait > 0)
    {
      if (!m_running)
        return;
      const double left = m_lastPollTime + wait - m_sys.GetTimeMs();
      if (left <= 0)
        break;
      m_wake.wait_for(lock, TMs(std::min(left, 1.0)));
    }
  }
  if (m_mode == eRecRequest && m_pushedSinceRequest < m_blockSamples)
  {
    m_wake.wait_for(lock, TMs(1), [this] { return !m_running || m_pushedSinceRequest >= m_blockSamples; });
    return;
  }
  lock.unlock();
  DoPoll(0, true, true);
}

void CRecorder::OnWatchdogTimer(void* self)
{
  static_cast<CRecorder*>(self)->DoWatchdog();
}

void CRecorder::DoWatchdog()
{
  std::unique_lock lock(m_lock);
  if (!m_running || m_mode != eRecRequest)
  {
    lock.unlock();
    m_watchdog->SetEnabled(false);
    return;
  }
  const int interval = m_watchdogInterval;
  const double idle = m_sys.GetTimeMs() - m_watchdogSince;
  if (idle + 0.5 < interval)
  {
    // Data came in meanwhile: the watchdog counts from the last sample.
    lock.unlock();
    m_watchdog->SetInterval(std::max(1, static_cast<int>(std::ceil(interval - idle))));
    return;
  }
  if (m_watchdogCount <= 2)
  {
    ++m_watchdogCount;
    m_watchdogSince = m_sys.GetTimeMs();
    lock.unlock();
    m_watchdog->SetInterval(interval);
    DoPoll(0, false, true);
    std::lock_guard relock(m_lock);
    m_pushedSinceRequest = 0;
    return;
  }
  StopLocked();
  lock.unlock();
  m_watchdog->SetEnabled(false);
  NotifyObservers(eRecTimeout);
}

void CRecorder::PushSample(int, const int32_t* values, int timeTag)
{
  bool overflow = false;
  {
    std::lock_guard lock(m_lock);
    if (m_pushedSinceRequest >= m_blockSamples)
      return;
    if (timeTag == -1)
      timeTag = -2;
    if (timeTag != 0)
    {
      const int next = (m_writeIndex + 1) % kN;
      if (next == m_readIndex)
      {
        // Full: the sample is refused and the unread ones stay readable.
        overflow = StopLocked();
        if (!overflow)
          return;
      }
      else
      {
        std::copy(values, values + 4, m_values[m_writeIndex].begin());
        m_tags[m_writeIndex] = timeTag;
        m_writeIndex = next;
        if (Fill(m_writeIndex, m_readIndex) >= kCongested)
          m_pacing = true;
        if (m_blockSamples >= 2 && m_pushedSinceRequest == m_blockSamples - 1)
          m_times[m_writeIndex] = m_lastPollTime;
      }
    }
    if (!overflow)
    {
      m_watchdogSince = m_sys.GetTimeMs();
      if (m_running)
        m_watchdogCount = 0;
      if (++m_pushedSinceRequest >= m_blockSamples)
        m_wake.notify_all();
    }
  }
  if (overflow)
  {
    DisableWatchdog();
    NotifyObservers(eRecOverflow);
  }
}

bool CRecorder::PopSample(int32_t* values, int& timeStep)
{
  std::lock_guard lock(m_lock);
  const int r = m_readIndex;
  if (r == m_writeIndex)
    return false;
  double m = std::max((m_times[r] - m_times[(r + kN - 1) % kN]) * m_timeFactor, 0.1);
  const int tag = m_tags[r];
  if (tag == -3)
  {
    m_readIndex = (r + 1) % kN;
    return false;
  }
  if (tag == -2)
  {
    if (m_blockSamples != 1)
      m -= static_cast<double>(m_blockSamples - 1) * m_period;
  }
  else
  {
    m = tag;
  }
  const int step = ClampToInt(std::trunc(m * 100));
  m_tags[r] = step;
  std::copy(m_values[r].begin(), m_values[r].end(), values);
  timeStep = step;
  m_readIndex = (r + 1) % kN;
  return true;
}

int CRecorder::GetState() const
{
  std::lock_guard lock(m_lock);
  return m_lastState;
}

int CRecorder::GetBufferedCount() const
{
  std::lock_guard lock(m_lock);
  return Fill(m_writeIndex, m_readIndex);
}

bool CRecorder::IsPacing() const
{
  std::lock_guard lock(m_lock);
  return m_pacing;
}

int CRecorder::GetPeriod() const
{
  std::lock_guard lock(m_lock);
  return m_period;
}

void CRecorder::RegisterObserver(TRecObserver observer, void* context)
{
  std::lock_guard lock(m_observerLock);
  m_observers.push_back(std::make_shared<const SObserver>(SObserver{observer, context}));
}

void CRecorder::UnregisterObserver(TRecObserver observer, void* context)
{
  std::unique_lock lock(m_observerLock);
  const auto it = std::find_if(m_observers.begin(), m_observers.end(), [&](const auto& o) {
    return o->Function == observer && o->Context == context;
  });
  if (it != m_observers.end())
    m_observers.erase(it);
  // By the pair, not the entry: a call may still run after the pair left the list (it unregistered
  // itself, or it threw on another thread). Only the calls under way now: later ones of a pair
  // registered again are the new owner's. A call on this thread is the caller's own, and one on a
  // thread that itself waits here is passed by: two observers that unregister each other on two
  // threads would each wait for the other's call.
  const auto self = std::this_thread::get_id();
  const uint64_t last = m_observerCallNumber;
  const auto done = [&] {
    return std::none_of(m_observerCalls.begin(), m_observerCalls.end(), [&](const SObserverCall& c) {
      return c.Function == observer && c.Context == context && c.Number <= last && c.Thread != self &&
             std::find(m_observerWaiters.begin(), m_observerWaiters.end(), c.Thread) == m_observerWaiters.end();
    });
  };
  if (done())
    return;
  m_observerWaiters.push_back(self);
  // Another unregister may be waiting for a call on this thread.
  m_observerDone.notify_all();
  m_observerDone.wait(lock, done);
  m_observerWaiters.erase(std::find(m_observerWaiters.begin(), m_observerWaiters.end(), self));
  m_observerDone.notify_all();
}

int CRecorder::GetObserverWaiters() const
{
  std::lock_guard lock(m_observerLock);
  return static_cast<int>(m_observerWaiters.size());
}

void CRecorder::NotifyObservers(int event)
{
  std::vector<std::shared_ptr<const SObserver>> observers;
  {
    std::lock_guard lock(m_observerLock);
    observers = m_observers;
  }
  const auto self = std::this_thread::get_id();
  for (auto o = observers.rbegin(); o != observers.rend(); ++o)
  {
    const std::shared_ptr<const SObserver>& observer = *o;
    uint64_t number = 0;
    {
      std::lock_guard lock(m_observerLock);
      // Unregistered by an observer called before it, or on another thread.
      if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        continue;
      number = ++m_observerCallNumber;
      m_observerCalls.push_back({observer->Function, observer->Context, self, number});
    }
    bool failed = false;
    try
    {
      observer->Function(observer->Context, event);
    }
    catch (...)
    {
      failed = true;
    }
    {
      std::lock_guard lock(m_observerLock);
      m_observerCalls.erase(std::find_if(m_observerCalls.begin(), m_observerCalls.end(),
                                         [&](const SObserverCall& c) { return c.Number == number; }));
      // A failing observer is dropped; the others still get the event.
      if (failed)
        if (const auto it = std::find(m_observers.begin(), m_observers.end(), observer); it != m_observers.end())
          m_observers.erase(it);
    }
    m_observerDone.notify_all();
  }
}
