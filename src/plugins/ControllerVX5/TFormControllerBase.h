#pragma once
// The family-independent half of a drive's controller page: the CANopen NMT and CiA 402
// device-control commands with the power-stage switch and the drive reboot, the error menu,
// the tool actions for the main window, and the one-shot check that brings a drive back
// online after a reset. Owns the drive's controller (shared with whoever else holds it).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "IControllerPlugin.h"
#include "IDriveSetupPlugin.h"
#include "TFormDockable.h"

class CCfgDrive;
class CCfgLimits;
class CCfgOperation;
class CCfgOptional;
class CCfgSystem;
class CCfgTuning;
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
  // Downloads a program waiting for its slot, writes the drive's configuration file and has the
  // drive store its parameters (which clears the device's modified mark); a step that fails is
  // told, and the mark stays.
  void Save() override;
  // Forwarded to the configuration overview, which is made on first use.
  bool SaveDriveConfiguration() override;
  bool ApplyDriveConfiguration() override;
  std::string GetDocumentLink(const std::string& productName) override;
  bool ImportDriveSettings(const std::string&) override { return false; }
  bool ChangeNodeNumber(int32_t node) override;
  bool GetProgramFolder(std::string& folder) override;
  bool TakeOverSettings(IObjDictn* source) override;
  bool ImportSettingsFile(const std::string& configFile) override;
  // Factory settings of the drive's application parameters, through the overview.
  bool RestoreFactorySettings();
  bool ChangeBaudrate(uint32_t bitRate, bool save) override;
  // The drive's own texts, through the controller.
  bool WriteDeviceStrings(const SDeviceStrings& strings) override;
  SDeviceStrings ReadDeviceStrings() override;

  virtual void CreateToolWindows() {}
  virtual void ReleaseToolWindows() {}
  // kNoPendingProgram, or 1 when the waiting program reached its slot and 0 when not.
  static constexpr int kNoPendingProgram = -1;
  virtual int DownloadPendingProgram() { return kNoPendingProgram; }
  virtual void ExecuteHostAction(int action);

  CController* GetController() const { return Controller.get(); }
  // The configuration overview; null until first needed.
  IDriveSetupPlugin* GetOverview() const { return Overview.data(); }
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
  QAction* ActionOpenMaintenance1;  // the error menu's fault reset, enabled as ActionFaultReset
  QMenu* MenuNMT;
  QMenu* MenuDeviceControl;
  QTimer* TimerCheckOnline;

protected:
  // The drive's state changed: which commands are possible now.
  void UpdateActions();
  virtual void OnNotify(eNotify event);
  // Tool actions of the main window while the page is active.
  void AddTool(QAction* action, int group);

  std::shared_ptr<CController> Controller;
  IGUI* Gui;
  bool Activated = false;
  int TriggerChannelCount = 0;  // trigger sources per trace configuration
  // The six configuration groups, made by the family's page; the overview borrows them.
  std::unique_ptr<CCfgDrive> CfgDrive;
  std::unique_ptr<CCfgSystem> CfgSystem;
  std::unique_ptr<CCfgLimits> CfgLimits;
  std::unique_ptr<CCfgTuning> CfgTuning;
  std::unique_ptr<CCfgOperation> CfgOperation;
  std::unique_ptr<CCfgOptional> CfgOptional;
  // Makes the configuration overview (DriveSetup) over the groups; false when it cannot be made.
  bool CreateOverview();

private:
  bool Saving = false;  // a save runs (it waits for the drive in several steps)
  // The drive commands of the menus under way; shared with a command that outlives the page.
  struct SDriveCommands
  {
    bool Running = false;     // a command waits for the drive: no second one meanwhile
    bool PoweringOn = false;  // the power-on waits
    bool OffAsked = false;    // "Endstufe ausschalten" during the power-on
  };
  std::shared_ptr<SDriveCommands> Commands = std::make_shared<SDriveCommands>();
  static void OnNotifyCallback(void* context, eNotify event);
  // A drive command from a menu, then the actions as the drive's state now allows them.
  void RunDriveCommand(const std::function<void()>& command);
  void RunNMT(QAction* action);
  void RunDeviceControl(QAction* action);
  // After the user's yes: the drive restarts with its stored parameters.
  void RebootDrive();
  // The drive becomes the active one and the main window shows its maintenance page.
  void OpenMaintenance();
  void TimerCheckOnlineTimer();

  void LoadCockpit();
  void LoadTrace();
  QWidget* ToolOwner() const;
  void UnloadPages();

  std::vector<std::pair<QAction*, int>> Tools;
  bool NMTRegistered = false;
  bool RebootAllowed = true;  // false for a drive behind a network link
  void* CockpitLibrary = nullptr;  // TPluginModule
  void* TraceLibrary = nullptr;
  // The plug-ins' windows; the main window may take them down first at program end.
  QPointer<TFormDockable> CockpitPage;
  QPointer<TFormDockable> TracePage;
  bool PagesAdded = false;
  std::vector<SObjEntry*> DefaultTraceObjects;  // dictionary entries, borrowed
  // DriveSetup's, destroyed through its export; the main window may take it down first.
  QPointer<IDriveSetupPlugin> Overview;
  bool OverviewAdded = false;
};
