#include "CDevicePlugin.h"

#include <QWidget>

#include "CDevice.h"
#include "CNodePort.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IGUI.h"
#include "IProt.h"
#include "ISys.h"
#include "Settings.h"
#include "TFormControllerError.h"

CDevicePlugin::CDevicePlugin(IGUI* gui, IPortManager* portManager, CDevice* device)
  : CDevicePlugin(gui, portManager, device, hlp::settings::GetPaths()->Plugin.Root,
                  hlp::settings::GetPaths()->Plugin.Controller)
{
}

CDevicePlugin::CDevicePlugin(IGUI* gui, IPortManager* portManager, CDevice* device, const std::string& pluginFolder,
                             const std::string& controllerFolder)
  : IDevicePlugin(device), Gui(gui), PluginFolder(pluginFolder), ControllerFolder(controllerFolder)
{
  CNodePort* port = device->GetPortNode();
  int status = 3;
  if (!port || !port->SetupPort(portManager, &status))
    throw std::runtime_error("Error setup port " + (port ? port->GetDisplayText() : std::string()));
  port->Open();
  if (device->GetProductState() == 2 || device->GetProductRow()->Controller.empty())
    throw std::runtime_error("Unknown device: " + device->GetName());
  if (!LoadCANopenPlugin())
    throw std::runtime_error("Couldn't load CANopen plugin");
  LoadControllerPlugin();
}

CDevicePlugin::~CDevicePlugin()
{
  if (ControllerErrorShown && Gui && ControllerErrorPage)
    Gui->RemoveWindow(ControllerErrorPage);
  delete ControllerErrorPage.data();
  UnloadController();
  UnloadCANopen();
}

bool CDevicePlugin::LoadCANopenPlugin()
{
  QObject* owner = Gui ? Gui->GetMainForm() : nullptr;
  void* created = CreatePluginObject1(PluginFolder + PluginLibraryName("CANopen.dll"), CANopenLib, owner, Gui,
                                      static_cast<IDevice*>(Device));
  CANopen = static_cast<ICANopenPlugin*>(created);
  if (!CANopen)
    UnloadPlugin(CANopenLib, nullptr, owner);  // a library whose ksInitLib failed is still loaded
  return CANopen != nullptr;
}

bool CDevicePlugin::LoadControllerPlugin()
{
  std::string file;
  try {
    file = PluginLibraryName(Device->GetProductRow()->Controller + ".dll");
  } catch (const std::invalid_argument& e) {
    ControllerError = std::string("MotionControllers.tab: ") + e.what();
    GetSys().ShowMessage(ControllerError, eMsgError, eMsgOk);
    return false;
  }
  QObject* owner = Gui ? Gui->GetMainForm() : nullptr;
  void* created =
    CreatePluginObject2(ControllerFolder + file, ControllerLib, owner, Gui, static_cast<IDevice*>(Device),
                        CANopen ? CANopen->GetCANopen() : nullptr, &ControllerError);
  Controller = static_cast<IControllerPlugin*>(created);
  if (!Controller)
    UnloadPlugin(ControllerLib, nullptr, owner);
  return Controller != nullptr;
}

TFormControllerError* CDevicePlugin::GetControllerErrorPage() const { return ControllerErrorPage; }

void CDevicePlugin::ShowControllerError(bool show)
{
  if (!Gui || show == ControllerErrorShown)
    return;
  if (show && !ControllerErrorPage)
    ControllerErrorPage = new TFormControllerError(Gui->GetMainForm(), Device->GetDriveName(), ControllerError);
  ControllerErrorShown = show;
  if (show)
    Gui->AddWindow(ControllerErrorPage);
  else
    Gui->RemoveWindow(ControllerErrorPage);
}

void CDevicePlugin::UnloadController()
{
  if (!ControllerLib)
    return;
  void* owner = Gui ? Gui->GetMainForm() : nullptr;
  UnloadPlugin(ControllerLib, Controller, owner);
  Controller = nullptr;
}

void CDevicePlugin::UnloadCANopen()
{
  if (!CANopenLib)
    return;
  void* owner = Gui ? Gui->GetMainForm() : nullptr;
  UnloadPlugin(CANopenLib, CANopen, owner);
  CANopen = nullptr;
}

void CDevicePlugin::Activate(bool active)
{
  if (Controller) {
    if (active)
      Controller->Activate();
    else
      Controller->Deactivate();
  } else if (!ControllerError.empty()) {
    ShowControllerError(active);
  }
  if (Gui)
    Gui->RefreshPage();
}

void CDevicePlugin::Save()
{
  if (Controller)
    Controller->Save();
}

void CDevicePlugin::DisableEvents(bool disable)
{
  CNodePort* port = Device->GetPortNode();
  IProt* prot = port ? port->GetProtocol() : nullptr;
  if (!prot)
    return;
  prot->DisableEvents(disable);
  if (CANopen)
    CANopen->SetUpdatesPaused(disable);
}

void* CDevicePlugin::GetControllerComponent() { return Controller; }

void* CDevicePlugin::GetCANopenComponent() { return CANopen; }
