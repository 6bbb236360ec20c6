// The exports of the cockpit plug-in: ksCreate3 (owner, the drive's IVX) gives the window,
// ksDestroy takes it back: at once, or once a handler of it that waits for the drive has
// returned (the host keeps the library and the controller until the window is gone). No
// exception leaves them: a window that cannot be built is shown with its reason and reported
// as null.
#include <QWidget>

#include <cstdio>
#include <exception>
#include <string>

#include "ISys.h"
#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFormCockpit.h"

namespace {

constexpr int kTextNoCockpit = 15500;

// The library's messages belong to the GUI thread; installed with the first window.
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
    return new TFormCockpit(qobject_cast<QWidget*>(owner), static_cast<IVX*>(controller));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cockpit: %s\n", e.what());
    // The host gets null and frees the library: the user reads why here.
    try {
      GetSys().ShowMessage(LoadText(kTextNoCockpit) + "\n\n" + e.what(), eMsgError, eMsgOk);
    } catch (...) {
    }
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    // A window whose handler still waits for the drive goes once that handler has returned.
    if (object != nullptr)
      static_cast<TFormCockpit*>(object)->Release();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cockpit: %s\n", e.what());
  }
}
