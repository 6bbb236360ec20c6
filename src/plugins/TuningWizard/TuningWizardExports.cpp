// The exports of the tuning wizard. No exception leaves them except the window's own failure to
// start, which ksCreate3 reports as null with the reason on stderr.
#include <QWidget>

#include <cstdio>
#include <exception>

#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFormTuningWizard.h"

namespace
{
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

KS_PLUGIN_EXPORT void* ksCreate3(QObject* owner, void* controller)
{
  if (controller == nullptr)
    return nullptr;
  try {
    if (!g_sys.Installed) {
      InstallSysWin();
      g_sys.Installed = true;
    }
    return static_cast<TFormTuningWizard*>(new TFormTuningWizard(qobject_cast<QWidget*>(owner), static_cast<IVX*>(controller)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TuningWizard: %s\n", e.what());
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<TFormTuningWizard*>(object);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TuningWizard: %s\n", e.what());
  }
}
