#pragma once
// A drive's two plug-ins: the CANopen page ("CANopen" in the plug-in folder) and the
// controller page of its family (column 2 of its catalogue row, in "Controller/"). Loaded in
// the constructor, unloaded controller first by the destructor. Main thread.
//
// A controller plug-in that is missing or fails leaves the CANopen page loaded, so the drive
// stays usable through it; the loader has told the user which library failed and why, and
// while the drive is the active one its page area says so again (TFormControllerError).

#include <QPointer>

#include <stdexcept>
#include <string>

#include "IDevicePlugin.h"
#include "PluginLoader.h"

class CDevice;
class ICANopenPlugin;
class IControllerPlugin;
class IGUI;
class IPortManager;
class TFormControllerError;

class CDevicePlugin : public IDevicePlugin
{
public:
  // Throws std::runtime_error: "Error setup port ...", "Unknown device: ...",
  // "Couldn't load CANopen plugin".
  CDevicePlugin(IGUI* gui, IPortManager* portManager, CDevice* device);
  // The same with other plug-in folders (each ending with '/').
  CDevicePlugin(IGUI* gui, IPortManager* portManager, CDevice* device, const std::string& pluginFolder,
                const std::string& controllerFolder);
  ~CDevicePlugin() override;

  bool LoadCANopenPlugin();
  bool LoadControllerPlugin();

  void Activate(bool active) override;
  void Save() override;
  void DisableEvents(bool disable) override;
  void* GetControllerComponent() override;
  void* GetCANopenComponent() override;

  // Why the controller page is missing, as the loader said it; empty when it is loaded.
  const std::string& GetControllerError() const { return ControllerError; }
  // What stands in the page's place; null while the page is loaded or the drive was never active.
  TFormControllerError* GetControllerErrorPage() const;

private:
  // The reason in the page's place while the drive is the active one.
  void ShowControllerError(bool show);
  void UnloadController();
  void UnloadCANopen();

  IGUI* Gui;
  std::string PluginFolder;
  std::string ControllerFolder;
  IControllerPlugin* Controller = nullptr;  // destroyed by its library
  TPluginModule ControllerLib = nullptr;
  ICANopenPlugin* CANopen = nullptr;  // destroyed by its library
  TPluginModule CANopenLib = nullptr;
  std::string ControllerError;
  QPointer<TFormControllerError> ControllerErrorPage;  // owned, made at the first activation
  bool ControllerErrorShown = false;                   // the page is one of the main window's
};
