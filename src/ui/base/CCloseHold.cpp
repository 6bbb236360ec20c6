#include "CCloseHold.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include "ISys.h"
#include "HandlerGuard.h"

bool MustHoldClose()
{
  // A nested loop (a modal window's, a menu's) runs inside code that goes on after it: the
  // program's own loop is the first one.
  return GetSys().IsWaiting() || QApplication::activeModalWidget() != nullptr ||
         QThread::currentThread()->loopLevel() > 1;
}

void CloseWhenFree(QObject* context, std::function<void()> close)
{
  auto* poll = new QTimer(context);  // goes with its context
  poll->setInterval(100);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, close = std::move(close)] {
    if (MustHoldClose())
      return;
    poll->stop();
    poll->deleteLater();
    RunGuarded(close);
  });
  poll->start();
}
