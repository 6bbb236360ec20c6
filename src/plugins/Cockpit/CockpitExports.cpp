// The exports of the cockpit plug-in. No exception leaves them.
#include <QWidget>

#include <exception>

#include "KsPluginApi.h"
#include "TFormCockpit.h"

KS_PLUGIN_EXPORT void* ksCreate3(QObject* owner, void* controller)
{
  if (controller == nullptr)
    return nullptr;
  try {
    return new TFormCockpit(qobject_cast<QWidget*>(owner), static_cast<IVX*>(controller));
  } catch (const std::exception&) {
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void ksDestroy(void* object)
{
  try {
    delete static_cast<TFormCockpit*>(object);
  } catch (const std::exception&) {
  }
}
