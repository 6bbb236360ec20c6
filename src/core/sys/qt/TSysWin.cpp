#include "TSysWin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <exception>
#include <thread>
#include <utility>

#include "SysCommon.h"
#include "TThreadWin.h"
#include "TTimerWin.h"

namespace {

// The waits of every module, on the application object that they share.
constexpr const char* kWaitsProperty = "ksMainThreadWaits";

int AddWaits(int delta)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr)
    return 0;
  const int waits = std::max(0, app->property(kWaitsProperty).toInt() + delta);
  if (delta != 0)
    app->setProperty(kWaitsProperty, waits);
  return waits;
}

// This module's calls held until no wait runs. GUI thread only.
class CHeldCalls
{
public:
  static CHeldCalls& Instance()
  {
    static CHeldCalls held;
    return held;
  }

  void Hold(TSysCall call)
  {
    m_calls.push_back(std::move(call));
    if (m_poll == nullptr) {
      m_poll = new QTimer(QCoreApplication::instance());  // owned by the application, or deleted here
      m_poll->setInterval(50);
      QObject::connect(m_poll, &QTimer::timeout, m_poll, [this] { RunIfIdle(); });
    }
    m_poll->start();
  }

  bool Empty() const { return m_calls.empty(); }

  // No wait runs, and no nested loop either (a message box of an operation that goes on after it).
  static bool Idle() { return AddWaits(0) == 0 && QThread::currentThread()->loopLevel() <= 1; }

  void RunIfIdle()
  {
    while (Idle() && !m_calls.empty()) {
      TSysCall call = std::move(m_calls.front());
      m_calls.pop_front();
      try {
        call();
      } catch (...) {
        syscommon::ReportUnhandled("Held call", std::current_exception());
      }
    }
    if (m_calls.empty() && m_poll != nullptr)
      m_poll->stop();
  }

private:
  CHeldCalls() = default;
  // A plug-in module that is unloaded takes its timer out of the application.
  ~CHeldCalls() { delete m_poll.data(); }

  std::deque<TSysCall> m_calls;
  QPointer<QTimer> m_poll;
};

}  // namespace

void TSysWin::BeginWait() const
{
  if (IsMainThread())
    AddWaits(1);
}

void TSysWin::EndWait() const
{
  if (IsMainThread() && AddWaits(-1) == 0 && !CHeldCalls::Instance().Empty())
    Queue([] { CHeldCalls::Instance().RunIfIdle(); });
}

bool TSysWin::IsWaiting() const
{
  return IsMainThread() ? AddWaits(0) > 0 : false;
}

void TSysWin::AfterWaits(TSysCall call) const
{
  if (!IsMainThread()) {
    Queue([this, call = std::move(call)] { AfterWaits(call); });
    return;
  }
  if (CHeldCalls::Idle() && CHeldCalls::Instance().Empty()) {
    call();
    return;
  }
  CHeldCalls::Instance().Hold(std::move(call));
}

void TSysWin::Delay(unsigned ms, bool sleep) const
{
  if (sleep || !IsMainThread())
  {
    if (ms == 0)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  if (ms == 0)
    return;
  // Both live on this stack frame: nested delays and handlers that destroy
  // windows or quit the application during the wait cannot reach them.
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
  timer.start(static_cast<int>(ms > 0x7FFFFFFFu ? 0x7FFFFFFFu : ms));
  const CWaitScope wait(*this);
  loop.exec();
}




bool TSysWin::ShowMessage(const std::string& text, unsigned type, unsigned buttons) const
{
  if (!syscommon::IsKnownMessage(type, buttons))
    return true;
  bool answer = false;
  const auto show = [&] {
    static const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Question,
                                               QMessageBox::Critical, QMessageBox::Warning};
    static const QMessageBox::StandardButtons kButtons[] = {
      QMessageBox::Ok, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    QMessageBox box(kIcons[type], QCoreApplication::applicationName(), QString::fromUtf8(text), kButtons[buttons]);
    // Messages carry drive texts, file names and library reasons: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    const int result = box.exec();
    answer = result == (buttons == eMsgOk ? QMessageBox::Ok : QMessageBox::Yes);
  };
  if (IsMainThread())
    show();
  else
    Synchronize(show);
  return answer;
}


std::unique_ptr<ITimer> TSysWin::CreateTimer(TSysCallback callback, void* context, int intervalMs) const
{
  return std::make_unique<TTimerWin>(callback, context, intervalMs);
}

std::unique_ptr<IThread> TSysWin::CreateThread(TSysCallback callback, void* context, int mode) const
{
  return std::make_unique<TThreadWin>(callback, context, mode);
}

bool TSysWin::IsMainThread() const
{
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

namespace {

// Calls for the GUI thread wait here, under a standard mutex. Workers wake
// the GUI thread through an eventfd watched by a socket notifier there, so no
// Qt object is made or freed on a worker. Each wake-up runs the oldest call
// and re-arms itself while calls remain, so a call that runs a nested event
// loop lets the following calls run inside it, in order.
class CMainQueue
{
public:
  static CMainQueue& Instance()
  {
    static CMainQueue queue;
    return queue;
  }

  // On the GUI thread, when an application object is made.
  void Attach(QCoreApplication* app)
  {
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, app);  // owned by app
    QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { RunNext(); });
    m_appConnection = QObject::connect(app, &QObject::destroyed, [this] { Detach(); });
    std::lock_guard lock(m_mutex);
    m_attached = true;
    if (!m_calls.empty())
      Wake();
  }

  bool Post(TSysCall call)
  {
    {
      std::lock_guard lock(m_mutex);
      if (!m_attached || m_fd < 0)
        return false;  // no main thread (any more)
      m_calls.push_back(std::move(call));
    }
    Wake();
    return true;
  }

private:
  CMainQueue() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

  // A plug-in module that is unloaded takes its handlers out of the application.
  ~CMainQueue()
  {
    QObject::disconnect(m_appConnection);
    delete m_notifier.data();
  }

  void Wake()
  {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof one);
  }

  void RunNext()
  {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(m_fd, &count, sizeof count);
    TSysCall call;
    {
      std::lock_guard lock(m_mutex);
      if (m_calls.empty())
        return;
      call = std::move(m_calls.front());
      m_calls.pop_front();
      if (!m_calls.empty())
        Wake();
    }
    call();
  }

  // Calls still waiting when the application goes are dropped.
  void Detach()
  {
    std::deque<TSysCall> dropped;
    std::lock_guard lock(m_mutex);
    m_attached = false;
    dropped.swap(m_calls);
  }

  const int m_fd;  // eventfd, open for the life of the process
  std::mutex m_mutex;
  std::deque<TSysCall> m_calls;  // guarded by m_mutex
  bool m_attached = false;       // guarded by m_mutex: an application watches m_fd
  QPointer<QSocketNotifier> m_notifier;      // GUI thread only
  QMetaObject::Connection m_appConnection;  // GUI thread only
};

void AttachMainQueue()
{
  CMainQueue::Instance().Attach(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AttachMainQueue)

namespace {

// Hands one blocking call's end to the waiting thread, also when the call is
// dropped without running.
class CCompletion
{
public:
  // The first end counts.
  void Finish(bool ran, std::exception_ptr error)
  {
    std::lock_guard lock(m_mutex);
    if (m_finished)
      return;
    m_finished = true;
    m_ran = ran;
    m_error = std::move(error);
    m_cond.notify_all();
  }

  // Waits for the end; rethrows the call's exception.
  bool Wait()
  {
    std::unique_lock lock(m_mutex);
    m_cond.wait(lock, [this] { return m_finished; });
    // Taken out here: the exception object ends on this thread.
    if (std::exception_ptr error = std::exchange(m_error, nullptr))
      std::rethrow_exception(error);
    return m_ran;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  bool m_finished = false;  // guarded by m_mutex
  bool m_ran = false;       // guarded by m_mutex
  std::exception_ptr m_error;  // guarded by m_mutex
};

// Owned by the queued call: ends the wait when the call is dropped unrun.
struct SDropGuard
{
  std::shared_ptr<CCompletion> Completion;
  explicit SDropGuard(std::shared_ptr<CCompletion> completion) : Completion(std::move(completion)) {}
  SDropGuard(const SDropGuard&) = delete;
  SDropGuard& operator=(const SDropGuard&) = delete;
  ~SDropGuard() { Completion->Finish(false, nullptr); }
};

}  // namespace

void TSysWin::Queue(TSysCall call) const
{
  CMainQueue::Instance().Post([call = std::move(call)] {
    try
    {
      call();
    }
    catch (...)
    {
      syscommon::ReportUnhandled("Queued call", std::current_exception());
    }
  });
}

bool TSysWin::Synchronize(TSysCall call) const
{
  if (IsMainThread())
  {
    call();
    return true;
  }
  auto completion = std::make_shared<CCompletion>();
  auto guard = std::make_shared<SDropGuard>(completion);
  const bool posted = CMainQueue::Instance().Post([completion, guard = std::move(guard), call = std::move(call)] {
    std::exception_ptr error;
    try
    {
      call();
    }
    catch (...)
    {
      error = std::current_exception();
    }
    // After the handler: this thread keeps no hold on the exception.
    completion->Finish(true, std::move(error));
  });
  return posted && completion->Wait();
}
