#include "TFormControllerBase.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

#include "CCfgDrive.h"
#include "CCfgLimits.h"
#include "CCfgOperation.h"
#include "CCfgOptional.h"
#include "CCfgSystem.h"
#include "CCfgTuning.h"
#include "CController.h"
#include "CHandlerHold.h"
#include "HandlerGuard.h"
#include "IDriveSetupPlugin.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "ISys.h"
#include "IDeviceControl.h"
#include "IGUI.h"
#include "INMT.h"
#include "IPort.h"
#include "IProt.h"
#include "VirtualDrive.h"
#include "PluginLoader.h"
#include "ProgramImage.h"
#include "Settings.h"
#include "TFormDockable.h"
#include "TFormTraceBase.h"
#include "TraceDefaults.h"
#include "WaitCursor.h"

namespace {

namespace fs = std::filesystem;

std::atomic<int> g_pageCounter{0};

constexpr int kPortTypeNetwork = 3;  // the port manager's "NET" ports
// The drive answers the statusword after a device-control command only once it switched.
constexpr unsigned kStatuswordDelayMs = 100;
constexpr int kTextRebootQuestion = 2012;
constexpr int kTextPowerOffUnconfirmed = 15007;
constexpr int kTextPowerOnUnconfirmed = 17107;
constexpr int kTextCommandRefused = 17108;
constexpr int kTextStoreFailed = 13500;
constexpr int kTextProgramNotDownloaded = 13501;

// What a page that goes leaves to its overview while the overview is still busy; the groups go
// before their controller.
struct SHeldGroups
{
  std::shared_ptr<CController> Controller;
  std::unique_ptr<CCfgDrive> Drive;
  std::unique_ptr<CCfgSystem> System;
  std::unique_ptr<CCfgLimits> Limits;
  std::unique_ptr<CCfgTuning> Tuning;
  std::unique_ptr<CCfgOperation> Operation;
  std::unique_ptr<CCfgOptional> Optional;
};

QAction* NewAction(QWidget* owner, const char* name, const char* caption, const char* hint = nullptr)
{
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  action->setObjectName(name);
  if (hint) {
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
  }
  return action;
}

}  // namespace

TFormControllerBase::TFormControllerBase(QWidget* owner, std::shared_ptr<CController>&& controller, IGUI* gui)
  : QWidget(nullptr), Controller(std::move(controller)), Gui(gui)
{
  // The host inserts the page where it shows it and destroys it through ksDestroy only;
  // the owner's own destruction must not take the page (and its drive) with it.
  (void)owner;
  setObjectName(QString("FormController%1").arg(++g_pageCounter));

  ActionStartRemoteNode = NewAction(this, "ActionStartRemoteNode", "Start Remote Node",
    "Knoten starten und in den Zustand 'Operational' versetzen (alle Kommunikationsobjekte verfügbar)");
  ActionStopRemoteNode = NewAction(this, "ActionStopRemoteNode", "Stop Remote Node",
    "Knoten stoppen und in den Zustand 'Stopped' versetzen");
  ActionEnterPreOp = NewAction(this, "ActionEnterPreOp", "Enter Pre-Operational",
    "Knoten in den Zustand 'Pre-Operational' versetzen");
  ActionResetNode = NewAction(this, "ActionResetNode", "Reset Node", "Knoten zurücksetzen (neu initialisieren)");
  ActionStartAllRemoteNodes = NewAction(this, "ActionStartAllRemoteNodes", "Start all Remote Nodes",
    "Alle Knoten starten und in den Zustand 'Operational' setzen (alle Kommunikationsobjekte verfügbar)");
  ActionRebootDrive = NewAction(this, "ActionRebootDrive", "Antrieb neu starten");
  ActionShutDown = NewAction(this, "ActionShutDown", "Shutdown",
    "Antrieb in den Zustand 'Ready to Switch On' versetzen (Startvoraussetzung)");
  ActionSwitchOn = NewAction(this, "ActionSwitchOn", "Switch on",
    "Leistungsverstärker des Antriebs einschalten und in den Zustand 'Switched On' wechseln");
  ActionDisableVoltage = NewAction(this, "ActionDisableVoltage", "Disable Voltage",
    "Leistungsverstärker des Antriebs ausschalten und in den Zustand 'Switch On Disabled' wechseln");
  ActionQuickStop = NewAction(this, "ActionQuickStop", "Quick Stop", "Antrieb schnell stoppen");
  ActionDisableOperation = NewAction(this, "ActionDisableOperation", "Disable Operation",
    "Aktuelle Operation des Antriebs beenden und in den Zustand 'Switched On' wechseln");
  ActionEnableOperation = NewAction(this, "ActionEnableOperation", "Enable Operation",
    "Antriebsfunktion freigeben und in den Zustand 'Operation Enable' wechseln");
  ActionFaultReset = NewAction(this, "ActionFaultReset", "Fault Reset",
    "Fehlerzustand zurücksetzen und wechseln in den Zustand 'Switch On Disabled'");
  ActionEnable = NewAction(this, "ActionEnable", "Endstufe einschalten");
  ActionDisable = NewAction(this, "ActionDisable", "Endstufe ausschalten");
  ActionObjectBrowser = NewAction(this, "ActionObjectBrowser", "Objekt-Browser");
  ActionTerminal = NewAction(this, "ActionTerminal", "Terminal");
  ActionOpenMaintenance = NewAction(this, "ActionOpenMaintenance", "Details anzeigen");
  ActionCockpit = NewAction(this, "ActionCockpit", "Drive Cockpit");
  ActionTrace = NewAction(this, "ActionTrace", "Grafische Analyse");

  for (QAction* a : {ActionStartRemoteNode, ActionStopRemoteNode, ActionEnterPreOp, ActionResetNode,
                     ActionStartAllRemoteNodes})
    connect(a, &QAction::triggered, this, [this, a] { RunDriveCommand([this, a] { RunNMT(a); }); });
  for (QAction* a : {ActionShutDown, ActionSwitchOn, ActionDisableVoltage, ActionQuickStop, ActionDisableOperation,
                     ActionEnableOperation, ActionFaultReset})
    connect(a, &QAction::triggered, this, [this, a] { RunDriveCommand([this, a] { RunDeviceControl(a); }); });
  connect(ActionEnable, &QAction::triggered, this, [this] {
    if (Commands->Running || RefuseOnVirtualDrive(Controller->GetDevice()))
      return;
    RunDriveCommand([controller = Controller.get(), state = Commands] {
      CWaitCursor wait;
      state->PoweringOn = true;
      state->OffAsked = false;
      bool on = false;
      try {
        on = controller->EnablePowerStage();
      } catch (...) {
        state->PoweringOn = false;
        throw;
      }
      state->PoweringOn = false;
      // Switched off while it waited: the power-on may have gone on behind the power-off.
      if (state->OffAsked) {
        if (!controller->DisablePowerStage())
          GetSys().ShowMessage(GetSys().LoadText(kTextPowerOffUnconfirmed), eMsgWarning, eMsgOk);
        return;
      }
      if (!on)
        GetSys().ShowMessage(GetSys().LoadText(kTextPowerOnUnconfirmed), eMsgWarning, eMsgOk);
    });
  });
  connect(ActionDisable, &QAction::triggered, this, [this] {
    // The power-on under way ends with the power stage off.
    if (Commands->PoweringOn) {
      Commands->OffAsked = true;
      return;
    }
    RunDriveCommand([controller = Controller.get()] {
      CWaitCursor wait;
      if (!controller->DisablePowerStage())
        GetSys().ShowMessage(GetSys().LoadText(kTextPowerOffUnconfirmed), eMsgWarning, eMsgOk);
    });
  });
  connect(ActionRebootDrive, &QAction::triggered, this, [this] { RunDriveCommand([this] { RebootDrive(); }); });
  connect(ActionObjectBrowser, &QAction::triggered, this, [this] {
    if (ICANopen* canopen = Controller->GetCANopen())
      canopen->ShowObjectBrowser();
  });
  connect(ActionTerminal, &QAction::triggered, this, [this] {
    if (ICANopen* canopen = Controller->GetCANopen())
      canopen->ShowTerminal();
  });
  connect(ActionOpenMaintenance, &QAction::triggered, this, [this] { RunGuarded([this] { OpenMaintenance(); }); });
  connect(ActionCockpit, &QAction::triggered, this, [this] {
    if (CockpitPage)
      ShowDockableForm(CockpitPage);
  });
  connect(ActionTrace, &QAction::triggered, this, [this] {
    if (TracePage)
      ShowDockableForm(TracePage);
  });
  AddTool(ActionCockpit, eToolGroupControl);
  AddTool(ActionTrace, eToolGroupAnalyze);
  AddTool(ActionObjectBrowser, eToolGroupAdvanced);
  AddTool(ActionTerminal, eToolGroupAdvanced);

  PopupMenuDeviceControl = new QMenu(this);
  PopupMenuDeviceControl->setObjectName("PopupMenuDeviceControl");
  PopupMenuDeviceControl->addAction(ActionEnable);
  PopupMenuDeviceControl->addAction(ActionRebootDrive);
  PopupMenuDeviceControl->addSeparator();
  MenuNMT = PopupMenuDeviceControl->addMenu("NMT");
  for (QAction* a : {ActionResetNode, ActionEnterPreOp, ActionStartRemoteNode, ActionStopRemoteNode,
                     ActionStartAllRemoteNodes})
    MenuNMT->addAction(a);
  MenuDeviceControl = PopupMenuDeviceControl->addMenu("Device Control");
  for (QAction* a : {ActionShutDown, ActionSwitchOn, ActionDisableOperation, ActionEnableOperation,
                     ActionDisableVoltage, ActionFaultReset, ActionQuickStop})
    MenuDeviceControl->addAction(a);

  PopupMenuError = new QMenu(this);
  PopupMenuError->setObjectName("PopupMenuError");
  PopupMenuError->addAction(ActionOpenMaintenance);
  // The fault reset under its own caption, usable exactly when ActionFaultReset is.
  ActionOpenMaintenance1 = PopupMenuError->addAction(QString::fromUtf8("Fehlerzustand zurücksetzen"));
  ActionOpenMaintenance1->setObjectName("ActionOpenMaintenance1");
  connect(ActionOpenMaintenance1, &QAction::triggered, ActionFaultReset, &QAction::trigger);
  connect(ActionFaultReset, &QAction::changed, ActionOpenMaintenance1,
          [this] { ActionOpenMaintenance1->setEnabled(ActionFaultReset->isEnabled()); });

  TimerCheckOnline = new QTimer(this);
  TimerCheckOnline->setSingleShot(true);
  TimerCheckOnline->setInterval(2000);
  connect(TimerCheckOnline, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerCheckOnlineTimer(); }); });

  if (ICANopen* canopen = Controller->GetCANopen()) {
    canopen->GetNMT()->Register(&TFormControllerBase::OnNotifyCallback, this);
    NMTRegistered = true;
  }
  Controller->Register(&TFormControllerBase::OnNotifyCallback, this);

  IDevice* device = Controller->GetDevice();
  IPort* port = device ? device->GetPort() : nullptr;
  RebootAllowed = !(port && port->GetType() == kPortTypeNetwork);
  if (device && (device->GetNodeNumber() != 255 || device->GetConnectionKind() != 0)) {
    MenuNMT->menuAction()->setVisible(device->GetConnectionKind() == 0);
    MenuDeviceControl->menuAction()->setVisible(device->IsApplicationMode());
    UpdateActions();
  } else {
    MenuNMT->menuAction()->setVisible(false);
    MenuDeviceControl->menuAction()->setVisible(false);
    ActionRebootDrive->setEnabled(RebootAllowed);
  }
}

TFormControllerBase::~TFormControllerBase()
{
  // Before the controller goes: a cockpit that moved the drive stops it on its way out.
  UnloadPages();
  Controller->Unregister(&TFormControllerBase::OnNotifyCallback, this);
  if (NMTRegistered && Controller->GetCANopen())
    Controller->GetCANopen()->GetNMT()->Unregister(&TFormControllerBase::OnNotifyCallback, this);
  // The overview goes before the groups it borrows.
  if (CfgOptional)
    CfgOptional->Unregister(&TFormControllerBase::OnNotifyCallback, this);
  if (Overview) {
    if (Gui && OverviewAdded)
      Gui->RemoveWindow(Overview.data());
    ksDestroyCfgOverview(Overview.data());
    // Still there: one of its steps waits for the drive further up the stack. The groups it
    // works on, and their controller, stay until it is gone.
    if (Overview) {
      auto held = std::make_shared<SHeldGroups>(SHeldGroups{Controller, std::move(CfgDrive), std::move(CfgSystem),
                                                            std::move(CfgLimits), std::move(CfgTuning),
                                                            std::move(CfgOperation), std::move(CfgOptional)});
      QObject::connect(Overview.data(), &QObject::destroyed, [held] {});
    }
    Overview = nullptr;
  }
}

bool TFormControllerBase::CreateOverview()
{
  if (Overview)
    return true;
  if (!CfgDrive || !CfgSystem || !CfgLimits || !CfgTuning || !CfgOperation || !CfgOptional)
    return false;
  Overview = ksCreateCfgOverview(Gui ? Gui->GetMainForm() : nullptr, Gui, CfgDrive.get(), CfgSystem.get(),
                                 CfgLimits.get(), CfgTuning.get(), CfgOperation.get(), CfgOptional.get());
  if (!Overview)
    return false;
  CfgOptional->Register(&TFormControllerBase::OnNotifyCallback, this);
  if (Gui && Activated && !OverviewAdded) {
    OverviewAdded = true;
    Gui->AddWindow(Overview.data());
  }
  return true;
}

bool TFormControllerBase::SaveDriveConfiguration()
{
  return CreateOverview() && Overview->SaveConfigurationFile();
}

bool TFormControllerBase::ApplyDriveConfiguration()
{
  return CreateOverview() && Overview->ApplyConfigurationFile();
}

std::string TFormControllerBase::GetDocumentLink(const std::string& productName)
{
  return CreateOverview() ? Overview->GetDatasheetLink(productName) : std::string();
}

bool TFormControllerBase::TakeOverSettings(IObjDictn* source)
{
  return CreateOverview() && Overview->ImportValues(source);
}

bool TFormControllerBase::ImportSettingsFile(const std::string& configFile)
{
  return CreateOverview() && Overview->ImportConfiguration(configFile);
}

bool TFormControllerBase::RestoreFactorySettings()
{
  return CreateOverview() && Overview->RestoreFactorySettings();
}

void TFormControllerBase::OnNotifyCallback(void* context, eNotify event)
{
  static_cast<TFormControllerBase*>(context)->OnNotify(event);
}

void TFormControllerBase::OnNotify(eNotify)
{
  UpdateActions();
}

void TFormControllerBase::UpdateActions()
{
  ICANopen* canopen = Controller->GetCANopen();
  IDevice* device = Controller->GetDevice();
  // Commands need a drive that answers; offline everything waits for it.
  const bool online = device && device->IsOnline();
  INMT* nmt = canopen ? canopen->GetNMT() : nullptr;
  IDeviceControl* control = canopen ? canopen->GetDeviceControl() : nullptr;
  const bool can = device && device->GetConnectionKind() == 0;
  // NMT states only exist on CAN; over other links the node is always ready.
  ActionStartRemoteNode->setEnabled(online && nmt && (!can || nmt->CanStart()));
  ActionStopRemoteNode->setEnabled(online && nmt);
  ActionEnterPreOp->setEnabled(online && nmt && (!can || nmt->CanEnterPreOperational()));
  ActionResetNode->setEnabled(online && nmt && (!can || nmt->CanReset()));
  ActionStartAllRemoteNodes->setEnabled(online && nmt);
  ActionRebootDrive->setEnabled(RebootAllowed && online && nmt);
  MenuDeviceControl->menuAction()->setEnabled(
    !can || (nmt && (nmt->IsOperational() || nmt->GetControlOutsideOperational())));
  ActionShutDown->setEnabled(online && control && control->CanShutdown());
  ActionSwitchOn->setEnabled(online && control && control->CanSwitchOn());
  ActionDisableVoltage->setEnabled(online && control && control->CanDisableVoltage());
  ActionQuickStop->setEnabled(online && control && control->CanQuickStop());
  ActionDisableOperation->setEnabled(online && control && control->CanDisableOperation());
  ActionEnableOperation->setEnabled(online && control && control->CanEnableOperation());
  ActionFaultReset->setEnabled(online && control);
  // The menu's power-stage item switches between the two actions.
  const bool enabled = online && control && control->IsOperationEnabled();
  QList<QAction*> items = PopupMenuDeviceControl->actions();
  QAction* shown = enabled ? ActionDisable : ActionEnable;
  if (!items.isEmpty() && items.first() != shown) {
    PopupMenuDeviceControl->removeAction(items.first());
    PopupMenuDeviceControl->insertAction(PopupMenuDeviceControl->actions().value(0), shown);
  }
  ActionEnable->setEnabled(online && control);
  ActionDisable->setEnabled(online && control);
}

void TFormControllerBase::RunDriveCommand(const std::function<void()>& command)
{
  // Commands wait for the drive while events run, and the host may destroy the page
  // meanwhile: the controller stays for the command, and the page is updated only when it is
  // still there.
  const QPointer<TFormControllerBase> alive(this);
  const std::shared_ptr<CController> held = Controller;
  // One command at a time: a second one from the menus while the first waits would interleave
  // their controlwords.
  const std::shared_ptr<SDriveCommands> state = Commands;
  if (state->Running)
    return;
  state->Running = true;
  RunGuarded(command);
  state->Running = false;
  if (alive)
    RunGuarded([this] { UpdateActions(); });
}

void TFormControllerBase::RunNMT(QAction* action)
{
  ICANopen* canopen = Controller->GetCANopen();
  if (!canopen)
    return;
  CWaitCursor wait;
  const QPointer<TFormControllerBase> alive(this);
  INMT* nmt = canopen->GetNMT();
  if (action == ActionStartRemoteNode)
    nmt->Start();
  else if (action == ActionStopRemoteNode)
    nmt->Stop();
  else if (action == ActionEnterPreOp)
    nmt->EnterPreOperational();
  else if (action == ActionStartAllRemoteNodes)
    nmt->StartAll();
  else if (action == ActionResetNode) {
    nmt->ResetNode();
    if (alive)
      TimerCheckOnline->start();
  }
  // The node's answer brings its new state.
  nmt->RequestState();
}

void TFormControllerBase::RebootDrive()
{
  const QPointer<TFormControllerBase> alive(this);
  CController* controller = Controller.get();
  ICANopen* canopen = controller->GetCANopen();
  // The question runs events: a page gone meanwhile leaves its drive alone.
  if (!canopen || !GetSys().ShowMessage(GetSys().LoadText(kTextRebootQuestion), eMsgConfirmation, eMsgYesNo) ||
      !alive)
    return;
  CWaitCursor wait;
  INMT* nmt = canopen->GetNMT();
  nmt->ResetNode();
  nmt->RequestState();
  // The drive starts with what it stored: whatever was not stored is gone.
  if (IDevice* device = controller->GetDevice())
    device->SetModified(false);
  if (alive)
    TimerCheckOnline->start();
}

void TFormControllerBase::OpenMaintenance()
{
  if (!Gui)
    return;
  CWaitCursor wait;
  // Activating the drive docks its tool windows, the maintenance window among them, even when
  // another drive was the active one. The host's switch runs nested: nothing of the page is
  // touched after it.
  IGUI* gui = Gui;
  gui->SetActiveDevice(Controller->GetDevice());
  gui->SetActivePage(ePageMaintenance);
}

void TFormControllerBase::RunDeviceControl(QAction* action)
{
  ICANopen* canopen = Controller->GetCANopen();
  if (!canopen)
    return;
  CWaitCursor wait;
  IDeviceControl* control = canopen->GetDeviceControl();
  bool sent = false;
  if (action == ActionShutDown)
    sent = control->Shutdown();
  else if (action == ActionSwitchOn)
    sent = control->SwitchOn();
  else if (action == ActionDisableVoltage)
    sent = control->DisableVoltage();
  else if (action == ActionQuickStop)
    sent = control->QuickStop();
  else if (action == ActionDisableOperation)
    sent = control->DisableOperation();
  else if (action == ActionEnableOperation)
    sent = control->EnableOperation();
  else if (action == ActionFaultReset)
    sent = control->FaultReset();
  const std::string name = action->text().toStdString();
  GetSys().Delay(kStatuswordDelayMs, true);
  control->RefreshStatusword();
  // The state shown is the drive's; a command it did not take is said, with its name.
  if (!sent)
    GetSys().ShowMessage(GetSys().LoadText(kTextCommandRefused) + " (" + name + ")", eMsgWarning, eMsgOk);
}

void TFormControllerBase::TimerCheckOnlineTimer()
{
  TimerCheckOnline->stop();
  IDevice* device = Controller->GetDevice();
  if (device && !device->IsOnline()) {
    // The reset may have taken the port's connection with it: connect again at its rate.
    IPort* port = device->GetPort();
    if (IProt* prot = port ? port->GetProtocol() : nullptr) {
      int32_t rate = prot->GetBaudrate();
      prot->Connect(&rate, false);
    }
    device->Reconnect();
  }
  UpdateActions();
}

void TFormControllerBase::AddTool(QAction* action, int group)
{
  Tools.emplace_back(action, group);
}

void TFormControllerBase::LoadCockpit()
{
  const std::string path = hlp::settings::GetPaths()->Plugin.Root + "Cockpit.so";
  try {
    auto* vx = static_cast<IVX*>(Controller.get());
    CockpitPage = static_cast<TFormDockable*>(CreatePluginObject3(path, CockpitLibrary, ToolOwner(), vx));
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    CockpitPage = nullptr;
  }
  if (!CockpitPage)
    UnloadPlugin(CockpitLibrary, nullptr, nullptr);
}

void TFormControllerBase::LoadTrace()
{
  const std::string path = hlp::settings::GetPaths()->Plugin.Root + "Trace.so";
  TFormTraceBase* trace = nullptr;
  try {
    trace = static_cast<TFormTraceBase*>(static_cast<TFormDockable*>(
      CreatePluginObject4(path, TraceLibrary, ToolOwner(), static_cast<void*>(Gui))));
    if (trace) {
      tracedefaults::STexts texts{GetSys().LoadText(2005), GetSys().LoadText(2026), GetSys().LoadText(2027)};
      ICANopen* canopen = Controller->GetCANopen();
      tracedefaults::InitTraceSettings(*Controller->GetDeviceSettings()->GetTraceSettings(),
                                       canopen ? Controller->GetObjDictn() : nullptr, 4, 4, TriggerChannelCount,
                                       texts, DefaultTraceObjects);
      TracePage = trace;
      if (!trace->Init(static_cast<IVX*>(Controller.get()), canopen, DefaultTraceObjects)) {
        TracePage = nullptr;
        UnloadPlugin(TraceLibrary, trace, nullptr);
        return;
      }
    }
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    TracePage = nullptr;
    UnloadPlugin(TraceLibrary, trace, nullptr);
    return;
  }
  if (!TracePage)
    UnloadPlugin(TraceLibrary, nullptr, nullptr);
}

void TFormControllerBase::UnloadPages()
{
  // A page the main window already took down is not destroyed twice.
  // A window whose handler still waits for the drive further up the stack goes once that has
  // returned; the controller it works on stays until then.
  if (CockpitLibrary)
    CHandlerHold::DestroyAndUnload(CockpitLibrary, CockpitPage.data(), CockpitPage.data(), Controller);
  CockpitPage = nullptr;
  if (TraceLibrary)
    UnloadPlugin(TraceLibrary, static_cast<TFormTraceBase*>(TracePage.data()), nullptr);
  TracePage = nullptr;
}

QWidget* TFormControllerBase::ToolOwner() const { return Gui ? Gui->GetMainForm() : nullptr; }

void TFormControllerBase::Activate()
{
  if (Activated)
    return;
  Activated = true;
  CreateOverview();
  if (Gui && Overview && !OverviewAdded) {
    OverviewAdded = true;
    Gui->AddWindow(Overview.data());
  }
  if (!CockpitPage)
    LoadCockpit();
  if (!TracePage)
    LoadTrace();
  if (Gui && !PagesAdded) {
    PagesAdded = true;
    for (TFormDockable* page : {CockpitPage.data(), TracePage.data()})
      if (page)
        Gui->AddWindow(page);
  }
  // The drive's terminal and object browser join the main window's tool windows.
  if (ICANopen* canopen = Controller->GetCANopen())
    canopen->RegisterWindows();
  CreateToolWindows();
  if (Gui)
    for (auto& [action, group] : Tools)
      Gui->AddTool(action, eToolGroup(group));
  if (ICANopen* canopen = Controller->GetCANopen())
    canopen->SetActive(true);
  UpdateActions();
}

void TFormControllerBase::Deactivate()
{
  if (!Activated)
    return;
  Activated = false;
  if (TracePage)
    static_cast<TFormTraceBase*>(TracePage.data())->StopTrace();
  if (Gui)
    for (auto& [action, group] : Tools)
      Gui->RemoveTool(action);
  if (Gui && PagesAdded) {
    PagesAdded = false;
    for (TFormDockable* page : {CockpitPage.data(), TracePage.data()})
      if (page)
        Gui->RemoveWindow(page);
  }
  if (ICANopen* canopen = Controller->GetCANopen())
    canopen->UnregisterWindows();
  ReleaseToolWindows();
  if (Gui && Overview && OverviewAdded) {
    OverviewAdded = false;
    Gui->RemoveWindow(Overview.data());
  }
  if (ICANopen* canopen = Controller->GetCANopen())
    canopen->SetActive(false);
}

void TFormControllerBase::Save()
{
  // One save at a time; the page, its drive and the program stay until its message is read.
  if (Saving)
    return;
  const CWaitScope wait;
  Saving = true;
  struct SEnd
  {
    bool& Flag;
    ~SEnd() { Flag = false; }
  } end{Saving};
  std::string failures;
  {
    CWaitCursor wait;
    // Changes still waiting in the configuration pages go to the drive first.
    if (Controller->IsConfigModified())
      Controller->NotifyRefresh();
    if (DownloadPendingProgram() == 0)
      failures += GetSys().LoadText(kTextProgramNotDownloaded) + "\n";
    // The overview tells its own failure.
    if (CreateOverview())
      Overview->SaveConfigurationFile();
    // Clears the device's modified mark only when the drive took the command.
    if (!Controller->GetObjDictn()->StoreParameters(0)) {
      if (IDevice* device = Controller->GetDevice())
        device->Reconnect();
      failures += GetSys().LoadText(kTextStoreFailed) + "\n";
    }
  }
  if (!failures.empty()) {
    failures.pop_back();
    GetSys().ShowMessage(failures, eMsgError, eMsgOk);
  }
}

bool TFormControllerBase::ChangeNodeNumber(int32_t node)
{
  return Controller->ChangeNodeNumber(node);
}

bool TFormControllerBase::ChangeBaudrate(uint32_t bitRate, bool save)
{
  if (bitRate > uint32_t(INT32_MAX))
    return false;
  return Controller->ChangeBaudrate(int(bitRate), save);
}

bool TFormControllerBase::WriteDeviceStrings(const SDeviceStrings& strings)
{
  return Controller->WriteDeviceStrings(strings);
}

SDeviceStrings TFormControllerBase::ReadDeviceStrings()
{
  return Controller->ReadDeviceStrings();
}

bool TFormControllerBase::GetProgramFolder(std::string& folder)
{
  IDevice* device = Controller->GetDevice();
  folder.clear();
  // A drive without a folder has no program files: never a "ProgSeq" of the working folder.
  if (!device || device->GetDriveFolder().empty())
    return false;
  folder = device->GetDriveFolder() + "ProgSeq";
  // Program files worth exporting: anything but the compiled images, which the drive gives back.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError))
      continue;
    std::string extension = it->path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != progimage::kImageExtension)
      return true;
  }
  return false;
}

void TFormControllerBase::ExecuteHostAction(int) {}
