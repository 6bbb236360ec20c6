// The exports of the cockpit plug-in: ksCreate3 (owner, the drive's IVX) gives the window,
// ksDestroy takes it back: at once, or once a handler of it that waits for the drive has
// returned (the host keeps the library and the controller until the window is gone). No
// exception leaves them: a window that cannot be built is shown with its reason and reported
// as null.
#include <QWidget>

#include <string>

#include "ISys.h"
#include "KsPluginApi.h"
#include "PluginWindow.h"
#include "TFormCockpit.h"

namespace {

constexpr int kTextNoCockpit = 15500;

}  // namespace

KS_PLUGIN_EXPORT void* ksCreate3(QObject* owner, void* controller)
{
  if (controller == nullptr)
    return nullptr;
  return MakePluginWindow(
    "Cockpit",
    [&]() -> void* { return new TFormCockpit(qobject_cast<QWidget*>(owner), static_cast<IVX*>(controller)); },
    [](const std::string& reason) { return LoadText(kTextNoCockpit) + "\n\n" + reason; });
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  // A window whose handler still waits for the drive goes once that handler has returned.
  DestroyPluginWindow("Cockpit", [&] {
    if (object != nullptr)
      static_cast<TFormCockpit*>(object)->Release();
  });
}
