#include "TTimerWin.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>

#include "SysCommon.h"

TTimerWin::TTimerWin(TSysCallback callback, void* context, int intervalMs)
  : m_callback(callback), m_context(context)
{
  OnGuiThread([&] {
    m_timer = std::make_unique<QTimer>();
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(intervalMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { OnTimeout(); });
  });
}

TTimerWin::~TTimerWin()
{
  OnGuiThread([&] {
    m_timer->stop();
    QObject::disconnect(m_timer.get(), nullptr, nullptr, nullptr);
    if (m_destroyed)
    {
      // Destroyed from its own callback: the QTimer is still emitting.
      *m_destroyed = true;
      m_timer.release()->deleteLater();
    }
    m_timer.reset();
  });
}

void TTimerWin::OnTimeout()
{
  bool destroyed = false;
  m_destroyed = &destroyed;
  try
  {
    m_callback(m_context);
  }
  catch (...)
  {
    syscommon::ReportUnhandled("Timer", std::current_exception());
  }
  if (!destroyed)
    m_destroyed = nullptr;
}

void TTimerWin::OnGuiThread(const TSysCall& call) const
{
  if (m_sys.IsMainThread() || !QCoreApplication::instance())
    call();
  else
    m_sys.Synchronize(call);
}

void TTimerWin::SetEnabled(bool enabled)
{
  OnGuiThread([&] {
    if (enabled && !m_timer->isActive())
      m_timer->start();
    else if (!enabled)
      m_timer->stop();
  });
}

bool TTimerWin::IsEnabled() const
{
  bool active = false;
  OnGuiThread([&] { active = m_timer->isActive(); });
  return active;
}

void TTimerWin::SetInterval(int ms)
{
  OnGuiThread([&] {
    if (ms != m_timer->interval())
      m_timer->setInterval(ms);  // an active QTimer starts counting again
  });
}

void TTimerWin::Restart()
{
  SetEnabled(false);
  SetEnabled(true);
}
