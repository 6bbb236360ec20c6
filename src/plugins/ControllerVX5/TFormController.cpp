#include "TFormController.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "CCfgDriveVX5.h"
#include "CCfgLimitsVX5.h"
#include "CCfgOperationVX5.h"
#include "CCfgOptionalVX5.h"
#include "CCfgSystemVX5.h"
#include "CCfgTuningVX5.h"
#include "CController.h"
#include "CDeviceSettings.h"
#include "CProgFiles.h"
#include "DeviceManual.h"
#include "HandlerGuard.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "IEditorMgr.h"
#include "IGUI.h"
#include "ISys.h"
#include "ProgramImage.h"
#include "TFormContParams.h"
#include "TFormDeviceState.h"
#include "TFormMaintenance.h"
#include "TFormProgramMemoryAccess.h"
#include "TFrameHintBar.h"

namespace {

constexpr int kTextFactorySettings = 2028;
// Firmware up to this revision needs the older workbench.
constexpr int32_t kLastOutdatedFirmware = 2821;

QToolButton* ToolButton(QAction* action)
{
  auto* button = new QToolButton;
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

TFormController::TFormController(QWidget* owner, std::shared_ptr<CController> controller, IGUI* gui)
  : TFormControllerBase(owner, std::shared_ptr<CController>(controller), gui)
{
  TriggerChannelCount = 1;
  // The drive's six configuration groups, for the configuration overview.
  CfgDrive = std::make_unique<CCfgDriveVX5>(Controller.get(), Controller.get());
  CfgSystem = std::make_unique<CCfgSystemVX5>(Controller.get(), Controller.get());
  CfgLimits = std::make_unique<CCfgLimitsVX5>(Controller.get(), Controller.get());
  CfgTuning = std::make_unique<CCfgTuningVX5>(Controller.get(), Controller.get());
  CfgOperation = std::make_unique<CCfgOperationVX5>(Controller.get(), Controller.get());
  CfgOptional = std::make_unique<CCfgOptionalVX5>(Controller.get(), Controller.get());

  ActionProgSeqStart = new QAction("Programm ausführen", this);
  ActionProgSeqStart->setObjectName("ActionProgSeqStart");
  ActionProgSeqStart->setEnabled(false);
  ActionProgSeqStop = new QAction("Programm beenden", this);
  ActionProgSeqStop->setObjectName("ActionProgSeqStop");
  ActionProgSeqStop->setEnabled(false);
  ActionDeviceState = new QAction("Statusanzeige", this);
  ActionDeviceState->setObjectName("ActionDeviceState");
  ActionContParams = new QAction("Reglerparameter", this);
  ActionContParams->setObjectName("ActionContParams");
  ActionHallAdapt = new QAction("Sensorsignale optimieren", this);
  ActionHallAdapt->setObjectName("ActionHallAdapt");
  ActionEncComp = new QAction("Encodersignale optimieren", this);
  ActionEncComp->setObjectName("ActionEncComp");
  connect(ActionHallAdapt, &QAction::triggered, this, &TFormController::ActionHallAdaptExecute);
  connect(ActionEncComp, &QAction::triggered, this, &TFormController::ActionEncCompExecute);
  // The measurement procedures from the drive's menu; the configuration pages that recommend
  // them request the same actions through the controller.
  PopupMenuDeviceControl->addSeparator();
  PopupMenuDeviceControl->addAction(ActionHallAdapt);
  PopupMenuDeviceControl->addAction(ActionEncComp);

  PopupMenuProgSeq = new QMenu(this);
  PopupMenuProgSeq->setObjectName("PopupMenuProgSeq");
  PopupMenuProgSeq->addAction(ActionProgSeqStart);
  PopupMenuProgSeq->addAction(ActionProgSeqStop);

  connect(ActionProgSeqStart, &QAction::triggered, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Controller->GetProgSeq()->Run();
    QApplication::restoreOverrideCursor();
    UpdateProgSeqActions();
  });
  connect(ActionProgSeqStop, &QAction::triggered, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Controller->GetProgSeq()->Stop();
    QApplication::restoreOverrideCursor();
    UpdateProgSeqActions();
  });
  connect(ActionDeviceState, &QAction::triggered, this, [this] {
    CreateToolWindows();
    ShowDockableForm(FormDeviceState);
  });
  connect(ActionContParams, &QAction::triggered, this, [this] {
    CreateToolWindows();
    ShowDockableForm(FormContParams);
  });
  AddTool(ActionDeviceState, eToolGroupAnalyze);
  AddTool(ActionContParams, eToolGroupAdvanced);

  // The page: the drive, its state and its commands; the factory hint at the bottom.
  auto* layout = new QVBoxLayout(this);
  LabelDrive = new QLabel;
  QFont font = LabelDrive->font();
  font.setPointSizeF(font.pointSizeF() * 1.4);
  LabelDrive->setFont(font);
  LabelState = new QLabel;
  LabelState->setObjectName("LabelState");
  layout->addWidget(LabelDrive);
  layout->addWidget(LabelState);
  auto addRow = [layout](std::initializer_list<QAction*> actions) {
    auto* row = new QHBoxLayout;
    for (QAction* action : actions)
      row->addWidget(ToolButton(action));
    row->addStretch(1);
    layout->addLayout(row);
  };
  addRow({ActionDeviceState, ActionContParams, ActionOpenMaintenance});
  addRow({ActionEnable, ActionDisable, ActionFaultReset});
  addRow({ActionProgSeqStart, ActionProgSeqStop});
  layout->addStretch(1);
  // The hint bars are shown at the bottom of the main window's content (the page itself is
  // never shown); while withdrawn they wait hidden on the page.
  FrameHintBarOldFW = new TFrameHintBar(this);
  FrameHintBarOldFW->setObjectName("FrameHintBarOldFW");
  FrameHintBarOldFW->SetHintType(1);
  FrameHintBarOldFW->SetHint(
    "Die Firmware des Antriebs ist veraltet - Führen Sie ein Firmware-Update durch oder verwenden Sie den Kinetra Studio 6");
  FrameHintBarOldFW->hide();
  FrameHintBarFactorySettings = new TFrameHintBar(this);
  FrameHintBarFactorySettings->setObjectName("FrameHintBarFactorySettings");
  FrameHintBarFactorySettings->SetHintType(0);
  // The unlock travels with its hint.
  ButtonResetFactoryMarker = new QPushButton("Entsperren", FrameHintBarFactorySettings);
  ButtonResetFactoryMarker->setObjectName("ButtonResetFactoryMarker");
  FrameHintBarFactorySettings->layout()->addWidget(ButtonResetFactoryMarker);
  connect(ButtonResetFactoryMarker, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { Controller->ResetFactoryMarker(); }); });
  FrameHintBarFactorySettings->hide();

  Controller->SetHostCallback([this](int action) { ExecuteHostAction(action); });
  Controller->Register(&TFormController::OnControllerNotify, this);
  Controller->GetProgSeq()->Register(&TFormController::OnControllerNotify, this);
  Controller->GetProgSeq()->SetKeyPrompt(
    [this](uint32_t& key, bool& erase, bool& lockMode) { return RequestProgramMemoryKey(key, erase, lockMode); });

  Controller->GetDeviceSettings()->GetProgFiles()->Register(&TFormController::OnControllerNotify, this);
  if (OpenProgSeqFolder())
    ImportDrivePrograms();
  UpdateStateLabel();
  UpdateProgSeqActions();
}

TFormController::~TFormController()
{
  // Bars shown in the main window go with the page (their button calls the page).
  WithdrawHintBar(FrameHintBarFactorySettings);
  WithdrawHintBar(FrameHintBarOldFW);
  Controller->Unregister(&TFormController::OnControllerNotify, this);
  Controller->GetDeviceSettings()->GetProgFiles()->Unregister(&TFormController::OnControllerNotify, this);
  Controller->GetProgSeq()->Unregister(&TFormController::OnControllerNotify, this);
  Controller->GetProgSeq()->SetKeyPrompt({});
  if (IEditorMgr* editor = Gui ? Gui->GetEditorMgr() : nullptr)
    editor->SetProgramFolder({});
  Controller->SetHostCallback({});
  Deactivate();
  delete FormContParams;
  delete FormDeviceState;
  delete FormMaintenance;
}

void TFormController::OnControllerNotify(void* context, eNotify event)
{
  auto* self = static_cast<TFormController*>(context);
  switch (int(event)) {
  case 9:
  case 10:
  case 13:
  case 14:
  case 23:
    self->UpdateProgSeqActions();
    break;
  case 20:
    if (self->FrameHintBarFactorySettings && !self->IsHintBarShown(self->FrameHintBarFactorySettings)) {
      self->FrameHintBarFactorySettings->SetHint(QString::fromStdString(GetSys().LoadText(kTextFactorySettings)));
      self->ShowHintBar(self->FrameHintBarFactorySettings);
    }
    break;
  case 21:
    self->WithdrawHintBar(self->FrameHintBarFactorySettings);
    break;
  case 41:
    self->CheckProgramFileList();
    break;
  default:
    break;
  }
}

void TFormController::OnNotify(eNotify event)
{
  TFormControllerBase::OnNotify(event);
  UpdateStateLabel();
}

void TFormController::UpdateStateLabel()
{
  IDevice* device = Controller->GetDevice();
  if (!device)
    return;
  LabelDrive->setText(QString::fromStdString(device->GetDispName()));
  QString state = device->IsOnline() ? "Online" : "Offline";
  if (ICANopen* canopen = Controller->GetCANopen()) {
    IDeviceControl* control = canopen->GetDeviceControl();
    const std::string text = GetSys().LoadText(control->GetStateTextId());
    if (device->IsOnline() && !text.empty())
      state += " - " + QString::fromStdString(text);
  }
  LabelState->setText(state);
}

void TFormController::UpdateProgSeqActions()
{
  IDevice* device = Controller->GetDevice();
  if (!device)
    return;
  CProgSeqVX5* progSeq = Controller->GetProgSeq();
  int stateValue = 0;
  if (progSeq->GetCurrentProgram() != 0) {
    // Halted counts as not running: start continues it.
    const bool running = progSeq->GetState() == 1;
    ActionProgSeqStart->setEnabled(!running);
    ActionProgSeqStop->setEnabled(running);
    stateValue = running ? 1 : 2;
  }
  // A drive that does not answer takes no command.
  if (!device->IsOnline()) {
    ActionProgSeqStart->setEnabled(false);
    ActionProgSeqStop->setEnabled(false);
  }
  device->SetStateValue(stateValue);
}

void TFormController::CreateToolWindows()
{
  QWidget* owner = Gui ? Gui->GetMainForm() : nullptr;
  if (!FormMaintenance)
    FormMaintenance = new TFormMaintenance(owner, this, Controller.get(), Gui);
  if (!FormContParams)
    FormContParams = new TFormContParams(owner, Controller.get());
  if (!FormDeviceState)
    FormDeviceState = new TFormDeviceState(owner, Controller.get());
  // The windows wait hidden for their panels; made before the main window shows, they would
  // otherwise show with it.
  for (TFormDockable* form : ToolWindows())
    if (DockableFormPanel(form) == nullptr && !form->isWindow())
      form->hide();
  if (Gui && Activated && !WindowsAdded) {
    WindowsAdded = true;
    for (TFormDockable* form : ToolWindows())
      Gui->AddWindow(form);
    if (IEditorMgr* editor = Gui->GetEditorMgr()) {
      editor->AddExecutor(Controller->GetProgSeq());
      editor->SetActiveExecutor(Controller->GetProgSeq(), CProgSeqVX5::kSlots);
    }
    UpdateDriveFileList();
  }
  if (!Activated)
    return;
  if (IsFirmwareOutdated(Controller->GetFirmwareRevision())) {
    if (!IsHintBarShown(FrameHintBarOldFW))
      ShowHintBar(FrameHintBarOldFW);
  } else {
    WithdrawHintBar(FrameHintBarOldFW);
  }
}

std::vector<TFormDockable*> TFormController::ToolWindows() const
{
  std::vector<TFormDockable*> forms;
  for (TFormDockable* form : {static_cast<TFormDockable*>(FormMaintenance.data()),
                              static_cast<TFormDockable*>(FormDeviceState.data()),
                              static_cast<TFormDockable*>(FormContParams.data())})
    if (form)
      forms.push_back(form);
  return forms;
}

bool TFormController::IsHintBarShown(const TFrameHintBar* bar) const
{
  return bar && !bar->isHidden();
}

void TFormController::ShowHintBar(TFrameHintBar* bar)
{
  // Without a main window there is nowhere to show it.
  if (!bar || !Gui)
    return;
  Gui->InsertControl(bar, eInsertMainContent);
  bar->show();
}

void TFormController::WithdrawHintBar(TFrameHintBar* bar)
{
  if (!bar)
    return;
  bar->hide();
  if (bar->parentWidget() != this)
    bar->setParent(this);
}

bool TFormController::IsFirmwareOutdated(uint32_t revision)
{
  return revision != 0 && static_cast<int32_t>(revision) <= kLastOutdatedFirmware;
}

void TFormController::ReleaseToolWindows()
{
  WithdrawHintBar(FrameHintBarOldFW);
  if (!Gui || !WindowsAdded)
    return;
  WindowsAdded = false;
  for (TFormDockable* form : ToolWindows())
    Gui->RemoveWindow(form);
  if (IEditorMgr* editor = Gui->GetEditorMgr()) {
    editor->RemoveExecutor(Controller->GetProgSeq());
    editor->SetActiveExecutor(nullptr, 0);
  }
  SaveDeviceSettings();
}

int TFormController::DownloadPendingProgram()
{
  // The first entry that waits for its slot; the others wait for the next save.
  CProgFiles* files = Controller->GetDeviceSettings()->GetProgFiles();
  int slot = 0;
  for (unsigned i = 0; i < files->GetProgCount() && slot == 0; ++i)
    if (const CProgFile* entry = files->GetProg(i); entry && entry->GetProgNr() < 0)
      slot = entry->GetSlotNumber();
  if (slot < 1)
    return kNoPendingProgram;
  // Only the image prepared for it, never the drive's current program in its place (the image
  // is gone after a restart of the workbench).
  if (Controller->GetProgSeq()->GetPending().Size == 0)
    return 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool stored = Controller->GetProgSeq()->StoreProgram(slot);
  QApplication::restoreOverrideCursor();
  UpdateProgSeqActions();
  return stored ? 1 : 0;
}

bool TFormController::DownloadProgram(const std::string& fileName, int slot)
{
  if (ProgSeqFolder.empty())
    return false;
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool done = progimage::DownloadImage(*Controller->GetProgSeq(), ProgSeqFolder, fileName, slot, error);
  QApplication::restoreOverrideCursor();
  if (!done)
    GetSys().ShowMessage(error, eMsgError, eMsgOk);
  UpdateProgSeqActions();
  return done;
}

void TFormController::ExecuteHostAction(int action)
{
  switch (action) {
  case 0: ActionHallAdapt->trigger(); break;
  case 1: ActionEncComp->trigger(); break;
  case 2:
    if (Gui && Controller->GetDevice())
      Gui->ShowHelp(devicemanual::GetDeviceManualUrl(Controller->GetModelKey(), Controller->GetDevice()->GetDispName()),
                    false);
    break;
  default: TFormControllerBase::ExecuteHostAction(action); break;
  }
}

bool TFormController::RequestProgramMemoryKey(uint32_t& key, bool& erase, bool& lockMode)
{
  TFormProgramMemoryAccess window(this, lockMode);
  if (window.exec() != QDialog::Accepted)
    return false;
  key = window.GetKey();
  erase = window.IsKeyReset();
  return true;
}
