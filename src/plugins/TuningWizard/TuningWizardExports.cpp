// The exports of the tuning wizard: ksCreate3 (owner, the drive's IVX) gives the window as an
// ITuningWizard, ksDestroy takes it back: at once, or once a handler of it that waits for the
// drive has returned (the host keeps the library until the window is gone). No exception
// leaves them: the window's own failure to start is shown and reported as null.
#include <QWidget>

#include <cstdio>
#include <exception>

#include "ISys.h"
#include "ITuningWizard.h"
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
    auto* form = new TFormTuningWizard(qobject_cast<QWidget*>(owner), static_cast<IVX*>(controller));
    return static_cast<ITuningWizard*>(form);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TuningWizard: %s\n", e.what());
    // The host gets null and frees the library: the user reads why here.
    try {
      GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    } catch (...) {
    }
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    if (object != nullptr)
      static_cast<TFormTuningWizard*>(static_cast<ITuningWizard*>(object))->Release();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TuningWizard: %s\n", e.what());
  }
}
