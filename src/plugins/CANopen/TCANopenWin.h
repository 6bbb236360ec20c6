#pragma once
// The drive's CANopen object in the desktop program: the model plus what needs the main
// window (support-file item, window registration, loading of the description).

#include <QPointer>

#include <string>

#include "CCANopen.h"
#include "IDataExporter.h"

class IGUI;
#include "TFormObjectBrowser.h"
#include "TFormTerminal.h"

class TCANopenWin : public CCANopen
{
public:
  TCANopenWin(IGUI* gui, IDevice* device);
  ~TCANopenWin() override;

  void ShowObjectBrowser() override;
  void ShowTerminal() override;
  void RegisterWindows() override;
  void UnregisterWindows() override;
  bool LoadConfigurationFile() override;

  // The support-file item's routine: the drive's configuration into folder.
  static void ExportConfiguration(void* object, const std::string& folder);

  TFormObjectBrowser* GetObjectBrowser() const { return ObjectBrowserWindow; }
  TFormTerminal* GetTerminalWindow() const { return TerminalWindow; }

private:
  IGUI* Gui;  // not owned
  // The windows belong to the host's main form as well; guarded in case it went first.
  QPointer<TFormObjectBrowser> ObjectBrowserWindow;
  QPointer<TFormTerminal> TerminalWindow;
  SExportItem ExportItem;
  bool WindowsRegistered = false;
};
