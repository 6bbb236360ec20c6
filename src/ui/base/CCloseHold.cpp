#include "CCloseHold.h"

#include <QApplication>
#include <QTimer>

#include "ISys.h"
#include "HandlerGuard.h"

bool MustHoldClose()
{
  return GetSys().IsWaiting() || QApplication::activeModalWidget() != nullptr;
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
