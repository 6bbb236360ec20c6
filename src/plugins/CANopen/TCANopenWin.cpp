#include "TCANopenWin.h"

#include "TFormObjectBrowser.h"
#include "TFormTerminal.h"
#include "IDevice.h"
#include "IGUI.h"
#include "IPort.h"
#include "ISys.h"
#include "Settings.h"
#include "TFormDockable.h"
#include "TSettingsData.h"

namespace {
constexpr const char* kConfigurationFile = "DriveConfiguration.xdc";
}

TCANopenWin::TCANopenWin(IGUI* gui, IDevice* device) : CCANopen(device), Gui(gui)
{
  QWidget* owner = Gui != nullptr ? Gui->GetMainForm() : nullptr;
  TerminalWindow = new TFormTerminal(owner, GetTerminal(), Gui);
  ObjectBrowserWindow = new TFormObjectBrowser(owner, GetNMT(), GetCObjDictn(), Gui, device);
  // Both belong to the main window but live in its dock panels: until a panel hosts them and
  // the user opens them they must not show, least of all inside the main window's corner.
  TerminalWindow->hide();
  ObjectBrowserWindow->hide();
  const std::string folder = device->GetDriveFolder();
  std::string configuration = folder.empty() ? std::string() : folder + kConfigurationFile;
  // After a firmware change the stored configuration no longer fits the drive.
  if (device->TestFirmwareChanged(true))
    configuration.clear();
  if (ObjectBrowserWindow->LoadDeviceDescription(configuration, device->GetFirmware())) {
    device->TestFirmwareChanged(false);
    StartUpdates();
  }
  ExportItem.Group = Sys->LoadText(3001);
  ExportItem.Caption = Sys->LoadText(3002);
  ExportItem.Checked = true;
  ExportItem.Additional = false;
  ExportItem.OnExport = {&TCANopenWin::ExportConfiguration, this};
}

TCANopenWin::~TCANopenWin()
{
  UnregisterWindows();
  delete ObjectBrowserWindow.data();
  delete TerminalWindow.data();
}

void TCANopenWin::ShowObjectBrowser()
{
  if (ObjectBrowserWindow != nullptr)
    ShowDockableForm(ObjectBrowserWindow);
}

void TCANopenWin::ShowTerminal()
{
  if (TerminalWindow != nullptr)
    ShowDockableForm(TerminalWindow);
}

void TCANopenWin::RegisterWindows()
{
  if (WindowsRegistered)
    return;
  WindowsRegistered = true;
  GetTerminal()->ApplyMessageFilter();
  if (Gui == nullptr)
    return;
  if (ObjectBrowserWindow != nullptr)
    Gui->AddWindow(ObjectBrowserWindow);
  if (TerminalWindow != nullptr)
    Gui->AddWindow(TerminalWindow);
  // The support file takes the active drive's configuration and terminal: every drive of the
  // project listing its own would show the same rows again and write the same file names.
  Gui->GetDataExporter()->AddItem(ExportItem);
  if (TerminalWindow != nullptr)
    TerminalWindow->ListExportItem(true);
}

void TCANopenWin::UnregisterWindows()
{
  if (!WindowsRegistered)
    return;
  WindowsRegistered = false;
  if (Gui == nullptr)
    return;
  Gui->GetDataExporter()->RemoveItem(ExportItem);
  if (TerminalWindow != nullptr)
    TerminalWindow->ListExportItem(false);
  if (ObjectBrowserWindow != nullptr)
    Gui->RemoveWindow(ObjectBrowserWindow);
  if (TerminalWindow != nullptr)
    Gui->RemoveWindow(TerminalWindow);
}

bool TCANopenWin::LoadConfigurationFile()
{
  // The description of the firmware, never the stored configuration.
  return ObjectBrowserWindow != nullptr && ObjectBrowserWindow->LoadDeviceDescription({}, GetDevice()->GetFirmware());
}

void TCANopenWin::ExportConfiguration(void* object, const std::string& folder)
{
  auto* self = static_cast<TCANopenWin*>(object);
  IDevice* device = self->GetDevice();
  IPort* port = device->GetPort();
  // A read the drive broke off leaves values that are not all the drive's: not named as its.
  const bool read =
    port != nullptr && port->IsConnected(device->GetNodeNumber(), false) && self->GetObjDictn()->UploadAll(true);
  self->GetObjDictn()->WriteXdc(folder + (read ? "" : "Offline") + kConfigurationFile);
}
