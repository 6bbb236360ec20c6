// The exports of the Trace plug-in: the trace window's factory and its destroy function. No
// exception leaves them.
#include <QWidget>

#include "KsPluginApi.h"
#include "PluginWindow.h"
#include "TFormTrace.h"

KS_PLUGIN_EXPORT void* ksCreate4(QObject* owner, void* host)
{
  return MakePluginWindow("Trace", [&]() -> void* {
    return static_cast<TFormTrace*>(new TFormTrace(qobject_cast<QWidget*>(owner), host));
  });
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  DestroyPluginWindow("Trace", [&] { delete static_cast<TFormTrace*>(object); });
}
