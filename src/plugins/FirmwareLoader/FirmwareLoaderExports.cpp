// The exports of the firmware update plug-in. No exception leaves them: a drive the dialog
// cannot serve gives no dialog, which the host already handles.
#include <QWidget>

#include <exception>

#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFormFirmwareLoader.h"

// The module's own ISys: the drive's dictionary hands its work to the GUI thread through it.
KS_PLUGIN_EXPORT void ksInitLib()
{
  InstallSysWin();
}

KS_PLUGIN_EXPORT void ksDeInitLib(void*)
{
  UninstallSysWin();
}

KS_PLUGIN_EXPORT void* ksCreate1(QObject* owner, void* /*services*/, void* device)
{
  try {
    return new TFormFirmwareLoader(qobject_cast<QWidget*>(owner), static_cast<IDevice*>(device));
  } catch (const std::exception&) {
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<TFormFirmwareLoader*>(object);
  } catch (const std::exception&) {
  }
}
