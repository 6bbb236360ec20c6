// The exports of the VX5 controller plug-in: one page per drive, each with its own controller.
#include <QWidget>

#include <exception>
#include <memory>

#include "CController.h"
#include "IGUI.h"
#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFormController.h"

KS_PLUGIN_EXPORT void ksInitLib()
{
  InstallSysWin();
}

KS_PLUGIN_EXPORT void ksDeInitLib(void*)
{
  UninstallSysWin();
}

// No exception leaves the library: a page that cannot be built is reported as none.
KS_PLUGIN_EXPORT void* ksCreate2(QObject* owner, void* gui, void* device, void* canopen)
{
  try {
    auto controller =
      std::make_shared<CController>(static_cast<IDevice*>(device), static_cast<ICANopen*>(canopen));
    auto* page = new TFormController(qobject_cast<QWidget*>(owner), std::move(controller), static_cast<IGUI*>(gui));
    return static_cast<IControllerPlugin*>(page);
  } catch (const std::exception&) {
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<IControllerPlugin*>(object);
  } catch (const std::exception&) {
  }
}
