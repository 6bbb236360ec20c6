#include "CHandlerHold.h"

#include <QCoreApplication>
#include <QTimer>

CHandlerHold::CScope::~CScope()
{
  // The handler's own frames are still on the stack: the window goes from the event loop.
  if (--Hold->Count == 0 && Hold->Released && Hold->Window)
    Hold->Window->deleteLater();
}

bool CHandlerHold::Release()
{
  Released = true;
  return Count == 0;
}

void CHandlerHold::DestroyAndUnload(TPluginModule& module, void* object, QObject* window, std::shared_ptr<void> keep)
{
  const QPointer<QObject> alive = window;
  CallDestroy(module, object);
  if (!alive) {
    UnloadPlugin(module, nullptr, nullptr);
    return;
  }
  TPluginModule library = module;
  module = nullptr;
  QObject::connect(alive.data(), &QObject::destroyed, [library, keep] {
    QTimer::singleShot(0, QCoreApplication::instance(), [library, keep]() mutable { UnloadPlugin(library, nullptr, nullptr); });
  });
}
