#include "TFormSetupWizard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CInertiaIdentV2.h"
#include "CSysData.h"
#include "EObjError.h"
#include "HlpContParams.h"
#include "HlpVcl.h"
#include "IFrameRecorder.h"
#include "ISys.h"
#include "ITraceData.h"
#include "IVX.h"
#include "Settings.h"
#include "TFormAdjustDrive.h"
#include "TFormInertiaIdentV2.h"
#include "TNumberBox.h"
#include "WaitCursor.h"

namespace {

constexpr SObjRef kRunUpFunction{0x2381, 8, eObjDataTypeUnsigned32, 0, UINT32_MAX};

QString FormatOneDecimal(double value)
{
  const double tenths = std::round(value * 10.0);
  if (std::fmod(tenths, 10.0) == 0.0)
    return QLocale().toString(static_cast<qlonglong>(tenths / 10.0));
  return QLocale().toString(tenths / 10.0, 'f', 1);
}

// One info line: an icon and a word-wrapped text in the given colour.
QWidget* InfoLine(QWidget* parent, QStyle::StandardPixmap icon, const QString& text, const QString& colour,
                  QLabel** label)
{
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto* image = new QLabel(panel);
  const int size = panel->style()->pixelMetric(QStyle::PM_SmallIconSize);
  image->setPixmap(panel->style()->standardIcon(icon).pixmap(size, size));
  row->addWidget(image, 0, Qt::AlignTop);
  *label = new QLabel(text, panel);
  (*label)->setWordWrap(true);
  if (!colour.isEmpty())
    (*label)->setStyleSheet(QStringLiteral("color: ") + colour);
  row->addWidget(*label, 1);
  return panel;
}

}  // namespace

// The recorder library with its frame, and the identification that records through it. Freed
// in that order: the identification first, the library last.
struct TFormSetupWizard::SRunParts {
  explicit SRunParts(IVX* controller, QWidget* recorderParent) : Controller(controller), RecorderParent(recorderParent)
  {
  }
  ~SRunParts()
  {
    Ident.reset();
    if (Listening) {
      // The engine is shared with other recording windows: it must not poll this drive's
      // trace data once the wizard has gone.
      Frame->GetRecorder()->RemoveSampleCallback(&TraceDataPoll, Controller->GetTraceData());
      Controller->GetTraceData()->RemoveListener(&IFrameRecorder::PushSampleEntry, Frame);
    }
    if (Module != nullptr)
      UnloadPlugin(Module, Frame, RecorderParent);
    if (OwnsParent)
      delete RecorderParent;
  }
  SRunParts(const SRunParts&) = delete;
  SRunParts& operator=(const SRunParts&) = delete;

  void Load(const std::string& path)
  {
    Module = LoadPlugin(path);
    if (Module == nullptr)
      return;
    void (*init)() = nullptr;
    try {
      init = GetPluginProc<void (*)()>(Module, kKsInitLib);
    } catch (const std::runtime_error&) {
      init = nullptr;  // optional export
    }
    if (init != nullptr)
      init();
    Frame = static_cast<IFrameRecorder*>(CallCreate(Module, RecorderParent));
    if (Frame == nullptr)
      FreePlugin(Module);
  }

  IVX* Controller;
  QWidget* RecorderParent;  // the dialog's until the dialog goes during a run
  bool OwnsParent = false;
  TPluginModule Module = nullptr;
  IFrameRecorder* Frame = nullptr;  // owned by the recorder library
  bool Listening = false;
  std::unique_ptr<CInertiaIdentV2> Ident;
};

TFormSetupWizard::TFormSetupWizard(QWidget* owner, IVX* controller) : QDialog(owner), Controller(controller)
{
  setObjectName(QStringLiteral("FormSetupWizard"));
  setWindowTitle(QStringLiteral("Last automatisch identifizieren"));
  BuildForm();
  BindButton(ActionInertiaIdent);
  PanelStatus->hide();
  SetProgressError(false);
  NumberBoxPosRange->SetValue(PositionFactor * 10.0);
  LinkLabelInertiaIdentAdvanced->setVisible(hlp::settings::IsTvnMode());
  PanelCfgPending->setVisible(Controller->IsConfigModified());
  const bool supported = Controller->GetObjDictn()->ObjectExistsByRef(kRunUpFunction);
  PanelFWUpdateNeeded->setVisible(!supported);
  if (!supported) {
    SetControlsEnabled(StackPanelPosRange, false);
    ButtonInertiaIdent->setEnabled(false);
    ActionInertiaIdent->setEnabled(false);
  }
  // Whatever fails below leaves nothing loaded: the parts free what they got so far.
  auto parts = std::make_shared<SRunParts>(Controller, PanelRecParent);
  parts->Load(hlp::settings::GetPaths()->Plugin.Root + "Recorder.so");
  if (parts->Frame == nullptr)
    throw std::runtime_error("Couldn't load recorder!");
  IRecorder* recorder = parts->Frame->GetRecorder();
  ITraceData* traceData = Controller->GetTraceData();
  traceData->AddListener(&IFrameRecorder::PushSampleEntry, parts->Frame);
  parts->Listening = true;
  recorder->SetSampleCallback(&TraceDataPoll, traceData);
  parts->Ident = std::make_unique<CInertiaIdentV2>(Controller, recorder);
  Parts = parts;
  InertiaIdent = std::shared_ptr<CInertiaIdentV2>(parts, parts->Ident.get());
  InertiaIdent->Register(&TFormSetupWizard::OnIdentEvent, this);
  Controller->Register(&TFormSetupWizard::OnIdentEvent, this);
  Registered = true;
}

TFormSetupWizard::~TFormSetupWizard()
{
  if (Registered) {
    InertiaIdent->Unregister(&TFormSetupWizard::OnIdentEvent, this);
    Controller->Unregister(&TFormSetupWizard::OnIdentEvent, this);
  }
  if (InertiaIdent && InertiaIdent->IsRunning()) {
    // The run is further down the stack and still uses the identification and the recorder:
    // stop the drive now and let the run free them when it returns.
    InertiaIdent->Cancel();
    PanelRecParent->setParent(nullptr);
    Parts->OwnsParent = true;
  }
  InertiaIdent.reset();
  Parts.reset();
}

void TFormSetupWizard::BuildForm()
{
  setFont(QFont(QStringLiteral("Segoe UI"), font().pointSize()));
  auto* layout = new QVBoxLayout(this);
  LabelWatchPosInfo = new QLabel(QStringLiteral("Zur Identifikation der Last wird der Antrieb innerhalb des verfügbaren "
                                                "Bewegungsbereichs abwechselnd in beide Richtungen beschleunigt. "),
                                 this);
  LabelWatchPosInfo->setWordWrap(true);
  layout->addWidget(LabelWatchPosInfo);
  layout->addWidget(new QLabel(QStringLiteral("Verfügbarer Bewegungsbereich (ausgehend von der aktuellen Position)"), this));

  StackPanelPosRange = new QWidget(this);
  auto* range = new QHBoxLayout(StackPanelPosRange);
  range->setContentsMargins(0, 0, 0, 0);
  range->addWidget(new QLabel(QStringLiteral("±"), StackPanelPosRange));
  NumberBoxPosRange = new TNumberBox(StackPanelPosRange);
  NumberBoxPosRange->setObjectName(QStringLiteral("NumberBoxPosRange"));
  NumberBoxPosRange->SetMode(TNumberBox::nbmInteger);
  NumberBoxPosRange->SetMinValue(0);
  range->addWidget(NumberBoxPosRange);
  LabelPosUnit = new QLabel(StackPanelPosRange);
  LabelPosUnit->setTextFormat(Qt::PlainText);
  range->addWidget(LabelPosUnit);
  range->addStretch(1);
  ButtonAdjustDrive = new QPushButton(QStringLiteral("Antrieb ausrichten"), StackPanelPosRange);
  range->addWidget(ButtonAdjustDrive);
  layout->addWidget(StackPanelPosRange);

  QLabel* label = nullptr;
  PanelStrokePos = InfoLine(this, QStyle::SP_MessageBoxInformation,
                            QStringLiteral("Das Verfahren ist nicht für vertikale Achsen (z.B. hängende Lasten) geeignet."),
                            {}, &label);
  layout->addWidget(PanelStrokePos);
  PanelCfgPending = InfoLine(this, QStyle::SP_MessageBoxWarning,
                             QStringLiteral("Vorliegende Änderungen werden vor der Identifikation übernommen"),
                             QStringLiteral("#E07000"), &label);
  layout->addWidget(PanelCfgPending);
  PanelFWUpdateNeeded = InfoLine(this, QStyle::SP_MessageBoxCritical,
                                 QStringLiteral("Für diese Funktion ist ein Firmware-Update notwendig"),
                                 QStringLiteral("red"), &label);
  PanelFWUpdateNeeded->hide();
  layout->addWidget(PanelFWUpdateNeeded);

  ActionInertiaIdent = new QAction(QStringLiteral("Identifikation starten"), this);
  ActionIdentCancel = new QAction(QStringLiteral("Abbrechen"), this);
  connect(ActionInertiaIdent, &QAction::triggered, this, [this] { ActionInertiaIdentExecute(); });
  connect(ActionIdentCancel, &QAction::triggered, this, [this] { ActionIdentCancelExecute(); });
  auto* start = new QHBoxLayout();
  ButtonInertiaIdent = new QPushButton(this);
  ButtonInertiaIdent->setAutoDefault(false);
  connect(ButtonInertiaIdent, &QPushButton::clicked, this, [this] {
    if (BoundAction != nullptr)
      BoundAction->trigger();
  });
  start->addWidget(ButtonInertiaIdent);
  start->addStretch(1);
  layout->addLayout(start);

  PanelStatus = new QWidget(this);
  auto* status = new QVBoxLayout(PanelStatus);
  status->setContentsMargins(0, 0, 0, 0);
  LabelStatusSysIdent = new QLabel(PanelStatus);
  LabelStatusSysIdent->setTextFormat(Qt::PlainText);
  LabelStatusSysIdent->setWordWrap(true);
  ProgressBarSysIdent = new QProgressBar(PanelStatus);
  ProgressBarSysIdent->setRange(0, 100);
  status->addWidget(LabelStatusSysIdent);
  status->addWidget(ProgressBarSysIdent);
  layout->addWidget(PanelStatus);

  StackPanelResult = new QWidget(this);
  auto* result = new QVBoxLayout(StackPanelResult);
  result->setContentsMargins(0, 0, 0, 0);
  auto* value = new QHBoxLayout();
  value->addWidget(new QLabel(QStringLiteral("Identifizierte Last"), StackPanelResult));
  LabelLoad = new QLabel(StackPanelResult);
  QFont bold = LabelLoad->font();
  bold.setBold(true);
  LabelLoad->setFont(bold);
  value->addWidget(LabelLoad);
  LabelLoadUnit = new QLabel(StackPanelResult);
  LabelLoadUnit->setTextFormat(Qt::PlainText);
  value->addWidget(LabelLoadUnit);
  value->addStretch(1);
  ButtonApply = new QPushButton(QStringLiteral("Übernehmen"), StackPanelResult);
  value->addWidget(ButtonApply);
  result->addLayout(value);
  LabelIdentResWarning = new QLabel(StackPanelResult);
  LabelIdentResWarning->setTextFormat(Qt::PlainText);
  LabelIdentResWarning->setWordWrap(true);
  LabelIdentResWarning->setStyleSheet(QStringLiteral("color: red"));
  LabelIdentResWarning->hide();
  result->addWidget(LabelIdentResWarning);
  StackPanelResult->hide();
  layout->addWidget(StackPanelResult);
  layout->addStretch(1);

  auto* footer = new QHBoxLayout();
  LinkLabelInertiaIdentAdvanced = new QLabel(this);
  SetLinkText(LinkLabelInertiaIdentAdvanced, QStringLiteral("Erweiterte Identifikation"));
  footer->addWidget(LinkLabelInertiaIdentAdvanced);
  footer->addStretch(1);
  ButtonCancel = new QPushButton(QStringLiteral("Schließen"), this);
  footer->addWidget(ButtonCancel);
  layout->addLayout(footer);

  PanelRecParent = new QWidget(this);
  PanelRecParent->setFixedSize(29, 27);
  PanelRecParent->hide();

  connect(ButtonAdjustDrive, &QPushButton::clicked, this, [this] { ButtonAdjustDriveClick(); });
  connect(LinkLabelInertiaIdentAdvanced, &QLabel::linkActivated, this, [this] { LinkLabelInertiaIdentAdvancedLinkClick(); });
  connect(ButtonApply, &QPushButton::clicked, this, [this] { done(1); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
  setMinimumWidth(fontMetrics().averageCharWidth() * 90);
}

void TFormSetupWizard::BindButton(QAction* action)
{
  BoundAction = action;
  ButtonInertiaIdent->setText(action->text());
}

void TFormSetupWizard::SetProgressError(bool error)
{
  // The error state of the bar: red chunk.
  ProgressBarSysIdent->setStyleSheet(error ? QStringLiteral("QProgressBar::chunk { background-color: red; }") : QString());
  ProgressBarSysIdent->setProperty("error", error);
}

int TFormSetupWizard::ShowModal() { return exec(); }

void TFormSetupWizard::SetIdentificationParams(const std::string& loadUnit, const std::string& positionUnit,
                                               double positionFactor)
{
  LabelLoadUnit->setText(QString::fromStdString(loadUnit));
  LabelPosUnit->setText(QString::fromStdString(positionUnit));
  PositionFactor = positionFactor;
  NumberBoxPosRange->SetValue(PositionFactor * 10.0);
}

long double TFormSetupWizard::GetIdentifiedLoad()
{
  return StackPanelResult->isHidden() ? 0.0L : static_cast<long double>(IdentifiedLoad);
}

int TFormSetupWizard::RangeToRevolutions(double rangeValue, double positionFactor)
{
  const double q = std::trunc(rangeValue) / positionFactor;
  if (q > 1.0)
    return q >= 2147483647.0 ? 2147483647 : static_cast<int>(std::trunc(q));
  return 1;  // also for NaN
}

double TFormSetupWizard::RoundToTenth(double value)
{
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value * 10.0) / 10.0;
  std::fesetround(mode);
  return rounded;
}

void TFormSetupWizard::OnIdentEvent(void* context, eNotify event)
{
  auto* self = static_cast<TFormSetupWizard*>(context);
  if (event == eNotifyProcChanged && self->InertiaIdent) {
    self->ProgressBarSysIdent->setValue(std::clamp(self->InertiaIdent->GetProgress(), 0, 100));
    self->LabelStatusSysIdent->setText(QString::fromStdString(self->InertiaIdent->GetStatusText()));
  } else if (event == eNotifyCfgModified) {
    self->PanelCfgPending->setVisible(self->Controller->IsConfigModified());
  } else if (event == eNotifyOffline && self->InertiaIdent && self->InertiaIdent->IsRunning()) {
    // The drive is gone: stop as far as it can still be reached.
    self->InertiaIdent->Cancel();
  }
}

void TFormSetupWizard::ActionInertiaIdentExecute()
{
  if (InertiaIdent == nullptr || InertiaIdent->IsRunning())
    return;
  if (Controller->IsConfigModified()) {
    Controller->NotifyRefresh();
    if (!PanelCfgPending->isHidden())
      return;
  }
  ButtonCancel->setEnabled(false);
  NumberBoxPosRange->setEnabled(false);
  ButtonAdjustDrive->setEnabled(false);
  PanelStatus->show();
  SetProgressError(false);
  BindButton(ActionIdentCancel);
  ButtonInertiaIdent->setEnabled(true);
  StackPanelResult->hide();

  const int revolutions = RangeToRevolutions(static_cast<double>(NumberBoxPosRange->Value()), PositionFactor);
  double load = 0.0;
  QPointer<TFormSetupWizard> alive(this);
  const std::shared_ptr<CInertiaIdentV2> ident = InertiaIdent;
  const bool ok = ident->Identify(load, revolutions);
  if (!alive)
    return;

  StackPanelResult->setVisible(ok);
  if (ok) {
    CDeviceSettings* settings = Controller->GetDeviceSettings();
    const double factor =
        CalcInertiaFactor(settings->GetDriveData()->GetGear(), settings->GetSysData()->GetLoadTransmission());
    IdentifiedLoad = RoundToTenth(load / factor);
    LabelLoad->setText(FormatOneDecimal(IdentifiedLoad));
    const std::string hint = InertiaIdent->GetResultHint();
    LabelIdentResWarning->setText(QString::fromStdString(hint));
    LabelIdentResWarning->setVisible(!hint.empty());
  } else {
    ProgressBarSysIdent->setValue(ProgressBarSysIdent->maximum());
    SetProgressError(true);
    ProgressBarSysIdent->repaint();
  }
  BindButton(ActionInertiaIdent);
  ButtonAdjustDrive->setEnabled(true);
  ButtonInertiaIdent->setEnabled(true);
  ButtonCancel->setEnabled(true);
  NumberBoxPosRange->setEnabled(true);
}

void TFormSetupWizard::ActionIdentCancelExecute()
{
  if (InertiaIdent && InertiaIdent->IsRunning())
    InertiaIdent->Cancel();
}

void TFormSetupWizard::ButtonAdjustDriveClick()
{
  // The preparation waits for the power stage with events let through: no second alignment and
  // no identification start meanwhile.
  if (Aligning || (InertiaIdent && InertiaIdent->IsRunning()))
    return;
  const QPointer<TFormSetupWizard> alive(this);
  Aligning = true;
  const bool adjustEnabled = ButtonAdjustDrive->isEnabled();
  const bool identEnabled = ButtonInertiaIdent->isEnabled();
  ButtonAdjustDrive->setEnabled(false);
  ButtonInertiaIdent->setEnabled(false);
  const auto enableAgain = qScopeGuard([&] {
    if (!alive)
      return;
    Aligning = false;
    ButtonAdjustDrive->setEnabled(adjustEnabled);
    ButtonInertiaIdent->setEnabled(identEnabled);
  });
  // A drive that refuses the preparation gets no alignment dialog; the reason is shown.
  try {
    std::unique_ptr<TFormAdjustDrive> form;
    {
      CWaitCursor wait;
      form = std::make_unique<TFormAdjustDrive>(this, Controller);
    }
    form->exec();
  } catch (const EObjError& e) {
    Controller->GetObjDictn()->ShowError(e);
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
}

void TFormSetupWizard::LinkLabelInertiaIdentAdvancedLinkClick()
{
  if (InertiaIdent == nullptr || InertiaIdent->IsRunning())
    return;
  const int revolutions = RangeToRevolutions(static_cast<double>(NumberBoxPosRange->Value()), PositionFactor);
  // On the heap: the dialog may go while the window is open, and takes the window with it.
  QPointer<TFormInertiaIdentV2> window;
  try {
    window = new TFormInertiaIdentV2(this, revolutions, Controller, InertiaIdent);
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    return;
  }
  AdvancedWindow = window;
  window->exec();
  delete window.data();
}

void TFormSetupWizard::closeEvent(QCloseEvent* event)
{
  // Closing during a run stops the drive first.
  ActionIdentCancelExecute();
  QDialog::closeEvent(event);
}

void TFormSetupWizard::reject()
{
  ActionIdentCancelExecute();
  done(2);
}
