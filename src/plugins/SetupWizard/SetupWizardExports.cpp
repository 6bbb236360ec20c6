// The exports of the configuration wizard: ksCreate3 (owner, the drive's IVX) gives the load
// identification dialog as an ISetupWizard, ksDestroy takes it back. No exception leaves them.
#include <QWidget>

#include <exception>

#include "EObjError.h"
#include "ISetupWizard.h"
#include "IVX.h"
#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFormSetupWizard.h"

KS_PLUGIN_EXPORT void* ksCreate3(QObject* owner, void* controller)
{
  auto* vx = static_cast<IVX*>(controller);
  if (vx == nullptr)
    return nullptr;
  try {
    // The library has no init export: its waits and timers join the GUI thread here.
    InstallSysWin();
    auto* form = new TFormSetupWizard(qobject_cast<QWidget*>(owner), vx);
    return static_cast<ISetupWizard*>(form);
  } catch (const EGetObjError& e) {
    try {
      vx->GetObjDictn()->ShowError(e);
    } catch (...) {
    }
  } catch (...) {
  }
  return nullptr;
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<ISetupWizard*>(object);
  } catch (...) {
  }
}
