#include "TFormControllerBase.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <atomic>
#include <filesystem>

#include "CCfgDrive.h"
#include "CCfgLimits.h"
#include "CCfgOperation.h"
#include "CCfgOptional.h"
#include "CCfgSystem.h"
#include "CCfgTuning.h"
#include "CController.h"
#include "IDriveSetupPlugin.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "ISys.h"
#include "IDeviceControl.h"
#include "IGUI.h"
#include "INMT.h"
#include "PluginLoader.h"
#include "Settings.h"
#include "TFormDockable.h"
#include "TFormTraceBase.h"
#include "TraceDefaults.h"
#include "WaitCursor.h"

namespace {

std::atomic<int> g_pageCounter{0};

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
    connect(a, &QAction::triggered, this, [this, a] { RunNMT(a); });
  for (QAction* a : {ActionShutDown, ActionSwitchOn, ActionDisableVoltage, ActionQuickStop, ActionDisableOperation,
                     ActionEnableOperation, ActionFaultReset})
    connect(a, &QAction::triggered, this, [this, a] { RunDeviceControl(a); });
  connect(ActionEnable, &QAction::triggered, this, [this] {
    CWaitCursor wait;
    Controller->EnablePowerStage();
    UpdateActions();
  });
  connect(ActionDisable, &QAction::triggered, this, [this] {
    CWaitCursor wait;
    Controller->DisablePowerStage();
    UpdateActions();
  });
  connect(ActionRebootDrive, &QAction::triggered, this, [this] {
    ICANopen* canopen = Controller->GetCANopen();
    if (!canopen || !GetSys().ShowMessage(GetSys().LoadText(2012), eMsgConfirmation, eMsgYesNo))
      return;
    CWaitCursor wait;
    canopen->GetNMT()->ResetNode();
    TimerCheckOnline->start();
  });
  connect(ActionObjectBrowser, &QAction::triggered, this, [this] {
    if (ICANopen* canopen = Controller->GetCANopen())
      canopen->ShowObjectBrowser();
  });
  connect(ActionTerminal, &QAction::triggered, this, [this] {
    if (ICANopen* canopen = Controller->GetCANopen())
      canopen->ShowTerminal();
  });
  connect(ActionOpenMaintenance, &QAction::triggered, this, [this] { OpenMaintenance(); });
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
  QAction* reset = PopupMenuError->addAction(QString::fromUtf8("Fehlerzustand zurücksetzen"));
  connect(reset, &QAction::triggered, ActionFaultReset, &QAction::trigger);

  TimerCheckOnline = new QTimer(this);
  TimerCheckOnline->setSingleShot(true);
  TimerCheckOnline->setInterval(2000);
  connect(TimerCheckOnline, &QTimer::timeout, this, [this] { TimerCheckOnlineTimer(); });

  if (ICANopen* canopen = Controller->GetCANopen()) {
    canopen->GetNMT()->Register(&TFormControllerBase::OnNotifyCallback, this);
    NMTRegistered = true;
  }
  Controller->Register(&TFormControllerBase::OnNotifyCallback, this);

  IDevice* device = Controller->GetDevice();
  if (device && (device->GetNodeNumber() != 255 || device->GetConnectionKind() != 0)) {
    MenuNMT->menuAction()->setVisible(device->GetConnectionKind() == 0);
    MenuDeviceControl->menuAction()->setVisible(device->IsApplicationMode());
    UpdateActions();
  } else {
    MenuNMT->menuAction()->setVisible(false);
    MenuDeviceControl->menuAction()->setVisible(false);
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
  const bool online = device && device->IsOnline();
  INMT* nmt = canopen ? canopen->GetNMT() : nullptr;
  IDeviceControl* control = canopen ? canopen->GetDeviceControl() : nullptr;
  ActionStartRemoteNode->setEnabled(online && nmt && nmt->CanStart());
  ActionStopRemoteNode->setEnabled(online && nmt);
  ActionEnterPreOp->setEnabled(online && nmt && nmt->CanEnterPreOperational());
  ActionResetNode->setEnabled(online && nmt && nmt->CanReset());
  ActionStartAllRemoteNodes->setEnabled(online && nmt);
  ActionRebootDrive->setEnabled(online && nmt);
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

void TFormControllerBase::RunNMT(QAction* action)
{
  ICANopen* canopen = Controller->GetCANopen();
  if (!canopen)
    return;
  CWaitCursor wait;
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
    TimerCheckOnline->start();
  }
  UpdateActions();
}

void TFormControllerBase::RunDeviceControl(QAction* action)
{
  ICANopen* canopen = Controller->GetCANopen();
  if (!canopen)
    return;
  CWaitCursor wait;
  IDeviceControl* control = canopen->GetDeviceControl();
  if (action == ActionShutDown)
    control->Shutdown();
  else if (action == ActionSwitchOn)
    control->SwitchOn();
  else if (action == ActionDisableVoltage)
    control->DisableVoltage();
  else if (action == ActionQuickStop)
    control->QuickStop();
  else if (action == ActionDisableOperation)
    control->DisableOperation();
  else if (action == ActionEnableOperation)
    control->EnableOperation();
  else if (action == ActionFaultReset)
    control->FaultReset();
  UpdateActions();
}

void TFormControllerBase::TimerCheckOnlineTimer()
{
  Controller->CheckOnline(false);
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
  if (CockpitLibrary)
    UnloadPlugin(CockpitLibrary, CockpitPage.data(), nullptr);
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
  if (Controller->IsConfigModified())
    Controller->NotifyRefresh();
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

bool TFormControllerBase::GetProgramFolder(std::string& folder)
{
  IDevice* device = Controller->GetDevice();
  if (!device)
    return false;
  folder = device->GetDriveFolder() + "ProgSeq";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".out")
      return true;
  return false;
}

void TFormControllerBase::ExecuteHostAction(int) {}
