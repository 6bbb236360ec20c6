// The exports of the tuning wizard: ksCreate3 (owner, the drive's IVX) gives the window as an
// ITuningWizard, ksDestroy takes it back: at once, or once a handler of it that waits for the
// drive has returned (the host keeps the library until the window is gone). No exception
// leaves them: the window's own failure to start is shown and reported as null.
#include <QWidget>

#include <string>

#include "ITuningWizard.h"
#include "KsPluginApi.h"
#include "PluginWindow.h"
#include "TFormTuningWizard.h"

KS_PLUGIN_EXPORT void* ksCreate3(QObject* owner, void* controller)
{
  if (controller == nullptr)
    return nullptr;
  return MakePluginWindow(
    "TuningWizard",
    [&]() -> void* {
      auto* form = new TFormTuningWizard(qobject_cast<QWidget*>(owner), static_cast<IVX*>(controller));
      return static_cast<ITuningWizard*>(form);
    },
    [](const std::string& reason) { return reason; });
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  DestroyPluginWindow("TuningWizard", [&] {
    if (object != nullptr)
      static_cast<TFormTuningWizard*>(static_cast<ITuningWizard*>(object))->Release();
  });
}
