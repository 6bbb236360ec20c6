#pragma once
// The family-independent half of a drive's controller page: the CANopen NMT and CiA 402
// device-control commands with the power-stage switch and the drive reboot, the error menu,
// the tool actions for the main window, and the one-shot check that brings a drive back
// online after a reset. Owns the drive's controller (shared with whoever else holds it).

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "IControllerPlugin.h"
#include "TFormDockable.h"

class CController;
class IGUI;
class QAction;
class QMenu;
class QTimer;
struct SObjEntry;

class TFormControllerBase : public QWidget, public IControllerPlugin
{
  Q_OBJECT

public:
  TFormControllerBase(QWidget* owner, std::shared_ptr<CController>&& controller, IGUI* gui);
  ~TFormControllerBase() override;

  QMenu* GetDeviceControlMenu() override { return PopupMenuDeviceControl; }
  QMenu* GetErrorMenu() override { return PopupMenuError; }
  void Activate() override;
  void Deactivate() override;
  void Save() override;
  // The configuration overview is not part of this page.
  bool SaveDriveConfiguration() override { return false; }
  bool ApplyDriveConfiguration() override { return false; }
  std::string GetDocumentLink(const std::string&) override { return {}; }
  bool ImportDriveSettings(const std::string&) override { return false; }
  bool ChangeNodeNumber(int32_t node) override;
  bool GetProgramFolder(std::string& folder) override;
  bool TakeOverSettings(IObjDictn*) override { return false; }
  bool ImportSettingsFile(const std::string&) override { return false; }
  bool ChangeBaudrate(uint32_t bitRate, bool save) override;

  virtual void CreateToolWindows() {}
  virtual void ReleaseToolWindows() {}
  virtual int DownloadPendingProgram() { return 0; }
  virtual void ExecuteHostAction(int action);

  CController* GetController() const { return Controller.get(); }
  bool IsActivated() const { return Activated; }
  // The drive's Cockpit and Trace windows from their plug-ins, loaded at the first activation;
  // null until then or while a library is missing.
  TFormDockable* GetCockpitPage() const { return CockpitPage; }
  TFormDockable* GetTracePage() const { return TracePage; }

  // Actions (named as the host and the tests find them).
  QAction* ActionStartRemoteNode;
  QAction* ActionStopRemoteNode;
  QAction* ActionEnterPreOp;
  QAction* ActionResetNode;
  QAction* ActionStartAllRemoteNodes;
  QAction* ActionRebootDrive;
  QAction* ActionShutDown;
  QAction* ActionSwitchOn;
  QAction* ActionDisableVoltage;
  QAction* ActionQuickStop;
  QAction* ActionDisableOperation;
  QAction* ActionEnableOperation;
  QAction* ActionFaultReset;
  QAction* ActionEnable;
  QAction* ActionDisable;
  QAction* ActionObjectBrowser;
  QAction* ActionTerminal;
  QAction* ActionOpenMaintenance;
  QAction* ActionCockpit;
  QAction* ActionTrace;
  QMenu* PopupMenuDeviceControl;
  QMenu* PopupMenuError;
  QMenu* MenuNMT;
  QMenu* MenuDeviceControl;
  QTimer* TimerCheckOnline;

protected:
  // The drive's state changed: which commands are possible now.
  void UpdateActions();
  virtual void OnNotify(eNotify event);
  // Tool actions of the main window while the page is active.
  void AddTool(QAction* action, int group);
  // Opens the maintenance window; the page supplies it.
  virtual void OpenMaintenance() {}

  std::shared_ptr<CController> Controller;
  IGUI* Gui;
  bool Activated = false;
  int TriggerChannelCount = 0;  // trigger sources per trace configuration

private:
  static void OnNotifyCallback(void* context, eNotify event);
  void RunNMT(QAction* action);
  void RunDeviceControl(QAction* action);
  void TimerCheckOnlineTimer();

  void LoadCockpit();
  void LoadTrace();
  QWidget* ToolOwner() const;
  void UnloadPages();

  std::vector<std::pair<QAction*, int>> Tools;
  bool NMTRegistered = false;
  void* CockpitLibrary = nullptr;  // TPluginModule
  void* TraceLibrary = nullptr;
  // The plug-ins' windows; the main window may take them down first at program end.
  QPointer<TFormDockable> CockpitPage;
  QPointer<TFormDockable> TracePage;
  bool PagesAdded = false;
  std::vector<SObjEntry*> DefaultTraceObjects;  // dictionary entries, borrowed
};
