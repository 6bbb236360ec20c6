// The exports of the firmware update plug-in. ksCreate1 lets a std::exception of the dialog's
// construction reach its caller ("Init Firmware Loader failed!" for a drive that is no
// catalogue product): the host's plug-in loader shows its text and has no dialog. Nothing
// else leaves them.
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
    auto* form = new TFormFirmwareLoader(qobject_cast<QWidget*>(owner), static_cast<IDevice*>(device));
    return static_cast<TFormFirmwareLoaderBase*>(form);
  } catch (const std::exception&) {
    throw;
  } catch (...) {
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<TFormFirmwareLoader*>(static_cast<TFormFirmwareLoaderBase*>(object));
  } catch (...) {
  }
}
