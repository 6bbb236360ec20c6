// The exports of the Trace plug-in: the trace window's factory and its destroy function. No
// exception leaves them.
#include <QWidget>

#include <cstdio>
#include <exception>

#include "ISys.h"
#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFormTrace.h"

namespace {

// The library's messages and timers belong to the GUI thread; installed with the first window.
struct SSysInstall
{
  bool Installed = false;
  ~SSysInstall()
  {
    if (Installed)
      UninstallSysWin();
  }
} g_sys;

}  // namespace

KS_PLUGIN_EXPORT void* ksCreate4(QObject* owner, void* host)
{
  try {
    if (!g_sys.Installed) {
      InstallSysWin();
      g_sys.Installed = true;
    }
    return static_cast<TFormTrace*>(new TFormTrace(qobject_cast<QWidget*>(owner), host));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Trace: no window: %s\n", e.what());
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<TFormTrace*>(object);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Trace: %s\n", e.what());
  }
}
