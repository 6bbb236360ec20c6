/*
 * Builds the window that records up to four drive signals as curves, either streamed by the logger
 * or captured by the drive's recorder, on a chart frame loaded from a plugin. Init must succeed
 * before anything can be traced: it binds the drive, the settings and the chart frame, then fills
 * the widgets from the active configuration. A start arms the drive through FTrace, registers the
 * frame as listener for samples and then starts the chart; a stop goes the other way. FSettings
 * holds the active configuration and the running state, which the handlers read before they change
 * anything. A change of source or mode, or an accepted settings dialog, stops a running trace
 * first and rebuilds FCurves, whose entries point into the active configuration's channel mapping.
 */
#include "TFormTrace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <exception>

#include "CDeviceSettings.h"
#include "CPDOMapping.h"
#include "CTrace.h"
#include "CTraceSettings.h"
#include "HandlerGuard.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IFrameRecorder.h"
#include "INMT.h"
#include "IPort.h"
#include "ISys.h"
#include "ITraceData.h"
#include "IVX.h"
#include "PluginLoader.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFormTraceConfig.h"
#include "TFrameCurve.h"
#include "TFrameCurveSettings.h"
#include "VirtualDrive.h"

namespace {

constexpr int kTracePanel = 5;
constexpr int kEventUnitsUpdated = 8;
constexpr int kRecorderWatchMs = 100;
constexpr int kTextEngineBusyFor = 16500;
constexpr int kTextEngineBusy = 16501;
constexpr int kTextNodeStaysOperational = 16502;
constexpr int kTextRecorderNotStopped = 16503;
constexpr int kTextNotConnected = 18721;
// Indexed by channel number, so the size has to match the limit of four in BuildCurvePanel and the
// count given to SetChannelCount. A fifth channel would read past the end.
const QColor kCurveColours[4] = {QColor(255, 72, 80), QColor(31, 179, 0), QColor(244, 171, 0), QColor(0, 128, 192)};
const char* kHintNormal = "background: rgb(252, 251, 218);";
const char* kHintTooFew = "background: rgb(254, 224, 224);";

// The frame's sample sink as a trace listener; runs on the receive or the polling thread.
void PushSink(void* frame, int32_t id, const int32_t* values, int32_t counter)
{
  IFrameRecorder::PushSampleEntry(frame, id, values, counter);
}

// Gives the controller's method the shape of a plain function. Init passes it to CTrace together
// with the controller, which comes back here as the untyped first argument.
void SetObjectLogging(void* controller, bool on) { static_cast<IVX*>(controller)->SetObjectLogging(on); }

// Takes the first vertical axis attached to the series. The result is null when there is none or
// when it is not a value axis, so callers test it before use.
QValueAxis* VerticalAxis(QLineSeries* series)
{
  for (QAbstractAxis* axis : series->attachedAxes())
    if (axis->orientation() == Qt::Vertical)
      return qobject_cast<QValueAxis*>(axis);
  return nullptr;
}

// Restores the cursor on every way out.
struct SHourglass
{
  SHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~SHourglass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Only builds the widgets and connects them; drive, settings and chart frame come with Init. Until
// then FSettings is null, and the handlers of the three combo boxes return at once.
TFormTrace::TFormTrace(QWidget* owner, void* host) : TFormTraceBase(owner, kTracePanel, 0, false), FHost(host)
{
  setObjectName(QStringLiteral("FormTrace"));
  setWindowTitle(QStringLiteral("Grafische Analyse"));
  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  Splitter1 = splitter;
  main->addWidget(splitter);

  // The settings panel with its collapse button on the right edge.
  PanelMain = new QWidget(splitter);
  PanelMain->setObjectName(QStringLiteral("PanelMain"));
  auto* panelMain = new QHBoxLayout(PanelMain);
  panelMain->setContentsMargins(0, 0, 0, 0);
  panelMain->setSpacing(0);
  PanelSettings = new QWidget(PanelMain);
  panelMain->addWidget(PanelSettings, 1);
  ToolBarPanel = new QToolBar(PanelMain);
  ToolBarPanel->setObjectName(QStringLiteral("ToolBarPanel"));
  ToolBarPanel->setOrientation(Qt::Vertical);
  panelMain->addWidget(ToolBarPanel);
  ActionCollapsePanel = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Kurvenauswahl ausblenden"), this);
  ActionCollapsePanel->setObjectName(QStringLiteral("ActionCollapsePanel"));
  ActionCollapsePanel->setToolTip(ActionCollapsePanel->text());
  ActionExpandPanel = new QAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Kurvenauswahl einblenden"), this);
  ActionExpandPanel->setObjectName(QStringLiteral("ActionExpandPanel"));
  ActionExpandPanel->setToolTip(ActionExpandPanel->text());
  ToolButtonPanel = new QToolButton(ToolBarPanel);
  ToolButtonPanel->setObjectName(QStringLiteral("ToolButtonPanel"));
  ToolButtonPanel->setDefaultAction(ActionCollapsePanel);
  ToolButtonPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  ToolBarPanel->addWidget(ToolButtonPanel);
  // What the user chooses holds: the panel gives way by itself only until then.
  connect(ActionCollapsePanel, &QAction::triggered, this, [this] {
    FPanelGaveWay = false;
    ActionCollapsePanelExecute();
  });
  connect(ActionExpandPanel, &QAction::triggered, this, [this] {
    FPanelGaveWay = false;
    ActionExpandPanelExecute();
  });

  PanelSettings->setObjectName(QStringLiteral("PanelSettings"));
  auto* settings = new QVBoxLayout(PanelSettings);
  settings->setContentsMargins(0, 0, 0, 0);
  // The options and the curve entries scroll together: the panel fits any height of the window.
  ScrollBoxCurveOptions = new QScrollArea(PanelSettings);
  ScrollBoxCurveOptions->setObjectName(QStringLiteral("ScrollBoxCurveOptions"));
  ScrollBoxCurveOptions->setWidgetResizable(true);
  ScrollBoxCurveOptions->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(ScrollBoxCurveOptions);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(12, 12, 6, 6);
  contentLayout->setSpacing(5);
  auto* options = new QFormLayout;
  ComboBoxConfig = new QComboBox(content);
  ComboBoxConfig->setObjectName(QStringLiteral("ComboBoxConfig"));
  options->addRow(QStringLiteral("Quelle"), ComboBoxConfig);
  ComboBoxMode = new QComboBox(content);
  ComboBoxMode->setObjectName(QStringLiteral("ComboBoxMode"));
  // The order of the items is part of the data: the index is stored as the configuration's mode,
  // so 0 is the logger and 1 the recorder throughout this class.
  ComboBoxMode->addItems({QStringLiteral("Logger"), QStringLiteral("Recorder")});
  options->addRow(QStringLiteral("Modus"), ComboBoxMode);
  StackPanelTrigger = new QWidget(content);
  auto* trigger = new QHBoxLayout(StackPanelTrigger);
  trigger->setContentsMargins(0, 0, 0, 0);
  trigger->addWidget(new QLabel(QStringLiteral("Trigger"), StackPanelTrigger));
  ComboBoxTrigMode = new QComboBox(StackPanelTrigger);
  ComboBoxTrigMode->setObjectName(QStringLiteral("ComboBoxTrigMode"));
  // The index is stored as TrigMode. 0 keeps showEvent from resuming a recording, and 1 is handed
  // to StartRecording as the single-shot flag.
  ComboBoxTrigMode->addItems({QStringLiteral("Deaktiviert"), QStringLiteral("Single-Shot"), QStringLiteral("Wiederholend")});
  trigger->addWidget(ComboBoxTrigMode, 1);
  options->addRow(StackPanelTrigger);
  contentLayout->addLayout(options);
  LinkLabel4 = new QLabel(QStringLiteral("<a href=\"#\">Einstellungen bearbeiten</a>"), content);
  LinkLabel4->setObjectName(QStringLiteral("LinkLabel4"));
  LinkLabel4->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(LinkLabel4, &QLabel::linkActivated, this, [this] { ActionConfigExecute(); });
  contentLayout->addWidget(LinkLabel4);
  CurveLayout = new QVBoxLayout;
  CurveLayout->setSpacing(10);
  // The stretch stays the last item and pushes the curve entries to the top. BuildCurvePanel
  // relies on it when it inserts at count() - 1.
  CurveLayout->addStretch(1);
  contentLayout->addLayout(CurveLayout, 1);
  ScrollBoxCurveOptions->setWidget(content);
  settings->addWidget(ScrollBoxCurveOptions, 1);

  PanelPdoHint = new QWidget(PanelSettings);
  auto* hint = new QHBoxLayout(PanelPdoHint);
  LabelPdoHint = new QLabel(PanelPdoHint);
  LabelPdoHint->setObjectName(QStringLiteral("LabelPdoHint"));
  LabelPdoHint->setWordWrap(true);
  hint->addWidget(LabelPdoHint);
  PanelPdoHint->setAutoFillBackground(true);
  PanelPdoHint->hide();
  settings->addWidget(PanelPdoHint);

  auto* chart = new QWidget(splitter);
  chart->setObjectName(QStringLiteral("PanelChart"));
  ChartLayout = new QVBoxLayout(chart);
  ChartLayout->setContentsMargins(0, 0, 0, 0);
  LabelNotConnected = new QLabel(QString::fromStdString(platform::LoadString(kTextNotConnected)), chart);
  LabelNotConnected->setObjectName(QStringLiteral("LabelNotConnected"));
  LabelNotConnected->setWordWrap(true);
  LabelNotConnected->setContentsMargins(6, 6, 6, 6);
  LabelNotConnected->hide();
  ChartLayout->addWidget(LabelNotConnected);
  splitter->setStretchFactor(1, 1);
  // Neither side is ever squeezed away: the chart keeps the frame's minimum size.
  splitter->setCollapsible(0, false);
  splitter->setCollapsible(1, false);
  // The minimum also decides when FitCurvePanel hides the panel. With an average character width
  // of 7 pixels the panel needs at least 210 and starts with 280.
  PanelSettings->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
  PanelSettings->resize(fontMetrics().averageCharWidth() * 40, PanelSettings->height());
  FPanelWidth = PanelSettings->width();

  TimerRecorderWatch = new QTimer(this);
  TimerRecorderWatch->setObjectName(QStringLiteral("TimerRecorderWatch"));
  TimerRecorderWatch->setInterval(kRecorderWatchMs);
  connect(TimerRecorderWatch, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerRecorderWatchTimer(); }); });

  // The activated signal comes only from a choice by the user, not from setCurrentIndex. The code
  // can therefore set the three boxes to match a configuration without setting off a stop and
  // restart.
  connect(ComboBoxConfig, qOverload<int>(&QComboBox::activated), this, [this] { ComboBoxConfigSelect(); });
  connect(ComboBoxMode, qOverload<int>(&QComboBox::activated), this, [this] { ComboBoxModeSelect(); });
  connect(ComboBoxTrigMode, qOverload<int>(&QComboBox::activated), this, [this] { ComboBoxTrigModeSelect(); });
}

TFormTrace::~TFormTrace()
{
  // Stopping the trace below may wait for the drive and run events meanwhile.
  TimerRecorderWatch->stop();
  // An exception that left a destructor would end the program, so failures in the teardown are
  // shown here instead.
  try {
    if (FSettings != nullptr && FSettings->IsRunning())
      StopTrace();
    // The curve panels go before the recorder is released, because the settings widgets inside
    // them were given pointers to the recorder frame and its series.
    for (STraceCurve& c : FCurves)
      delete c.Curve;
    FCurves.clear();
    if (FSettings != nullptr) {
      // The handler was registered with this object as context and has to be withdrawn before the
      // object is gone. The chart range it would have stored is saved directly by the next call,
      // while the frame still exists.
      FSettings->SetBeforeSaveHandler(nullptr, nullptr);
      SaveChartRange();
    }
    if (FController != nullptr && FRecorderFrame != nullptr)
      RemoveSink();
    if (FController != nullptr && FRegistered)
      FController->Unregister(&TFormTrace::OnControllerEvent, this);
    if (FDevice != nullptr && FDeviceRegistered)
      FDevice->Unregister(&TFormTrace::OnDeviceEvent, this);
    FTrace.reset();
    ReleaseRecorder();
    // A window whose Init failed has no user choice to keep, so the stored panel width and
    // visibility stay as they were.
    if (FInitialised) {
      // A collapsed panel keeps the width it had before; one that only gave way to a narrow
      // place is still the user's choice of shown.
      const bool shown = !PanelSettings->isHidden() || FPanelGaveWay;
      hlp::settings::WriteInteger("Trace", "CurvePanelWidth", shown ? PanelSettings->width() : FPanelWidth);
      hlp::settings::WriteInteger("Trace", "CurvePanelVisible", shown ? 1 : 0);
    }
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
}

// Returns false so that a failing method can report and leave in one statement, as Init does.
bool TFormTrace::ShowError(const std::string& text)
{
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
  return false;
}

// Order matters here: settings and trace first, then the recorder frame, then the widgets that
// write to the frame, and the event registrations last. On failure it returns false with
// FInitialised still unset, and the destructor cleans up whatever had been set by then.
bool TFormTrace::Init(IVX* controller, ICANopen* canopen, const std::vector<SObjEntry*>& proposedSources)
{
  if (controller == nullptr) {
    GetSys().ShowMessage("Trace: Invalid initialization!", eMsgInformation, eMsgOk);
    return false;
  }
  try {
    FController = controller;
    FCANopen = canopen;
    FDevice = controller->GetDevice();
    CDeviceSettings* deviceSettings = controller->GetDeviceSettings();
    ITraceData* data = controller->GetTraceData();
    if (FDevice == nullptr || deviceSettings == nullptr || deviceSettings->GetTraceSettings() == nullptr || data == nullptr) {
      GetSys().ShowMessage("Trace: Invalid initialization!", eMsgInformation, eMsgOk);
      FController = nullptr;
      return false;
    }
    FTrace = std::make_unique<CTrace>(
      STraceDrive{FDevice, controller->GetObjDictn(), deviceSettings->GetTraceSettings(), data, &SetObjectLogging, controller});
    FSettings = deviceSettings->GetTraceSettings();
    FSettings->SetBeforeSaveHandler(&TFormTrace::OnBeforeSave, this);
    FProposedSources = proposedSources;
    // Without any configuration there would be nothing to select or trace, so one is created
    // before the active one is read below.
    if (FSettings->GetConfigCount() == 0)
      FSettings->EnsureConfigs("Trace", 1);

    if (!BindRecorder())
      return false;
    ChartLayout->addWidget(FRecorderFrame);
    FRecorderFrame->SetStartStopHandlers([this] { ActionStartExecute(); }, [this] { ActionStopExecute(); });
    FRecorderFrame->SetChannelCount(4);
    FRecorderFrame->SetUserName(windowTitle().toStdString() + " (" + FDevice->GetDispName() + ")");
    CTraceConfig* active = FSettings->GetActiveConfig();
    if (active != nullptr && active->GetMode() == 1) {
      FRecorderFrame->SetTimeFactor(0.1);
      FRecorderFrame->SetFixedBuffer(active->GetRecorder()->GetRecBuf(), active->GetRecorder()->GetRecTs());
    } else if (active != nullptr) {
      FRecorderFrame->SetTimeFactor(1.0);
      FRecorderFrame->SetRollingMode(active->GetXRange());
      FRecorderFrame->SetAutoScaleX(active->GetXAuto());
    }
    int totalBuf = 0;
    bool totalLin = false;
    FRecorderFrame->GetBufferSettings(totalBuf, totalLin);
    FSettings->SetTotBufSize(totalBuf);
    FSettings->SetTotBufIsLin(totalLin);

    // A stored width below the minimum is raised to it: with a minimum of 210, a stored 80 becomes
    // 210 and a stored 300 stays.
    FPanelWidth = std::max(PanelSettings->minimumWidth(),
                           hlp::settings::ReadInteger("Trace", "CurvePanelWidth", PanelSettings->width()));
    PanelSettings->resize(FPanelWidth, PanelSettings->height());
    Splitter1->setSizes({FPanelWidth + ToolBarPanel->sizeHint().width(), width()});
    if (hlp::settings::ReadInteger("Trace", "CurvePanelVisible", 1) == 0)
      ActionCollapsePanelExecute();

    // A drive that offers just one of the two methods fixes the mode, and the box is locked. The
    // forced mode is set before FillConfigList, because the selection made there passes it on to
    // the frame and the curve panel through ApplyMode.
    if (data->HasRecorder() && !data->HasLogger()) {
      ComboBoxMode->setEnabled(false);
      if (active != nullptr)
        active->SetMode(1);
    } else if (!data->HasRecorder()) {
      ComboBoxMode->setEnabled(false);
      if (active != nullptr)
        active->SetMode(0);
    }
    FillConfigList();
    // Set only after FillConfigList. Otherwise the selection made there would run SaveChartRange
    // and overwrite the stored time range with that of a chart which has shown nothing yet.
    FInitialised = true;
    FController->Register(&TFormTrace::OnControllerEvent, this);
    // Each flag is set right after its own registration, so the destructor withdraws exactly what
    // was registered even if the second call throws.
    FRegistered = true;
    FDevice->Register(&TFormTrace::OnDeviceEvent, this);
    FDeviceRegistered = true;
    ShowConnection();
    return true;
  } catch (const std::exception& e) {
    return ShowError(e.what());
  }
}

// Loads the recorder plugin and lets it create the chart frame. If the module is loaded but no
// frame comes about, the module is released again, so after a false result neither pointer is left
// in use.
bool TFormTrace::BindRecorder()
{
  const std::string path = hlp::settings::GetPaths()->Plugin.Root + "Recorder.so";
  TPluginModule module = LoadPlugin(path);
  if (module == nullptr)
    return false;
  FRecorderModule = module;
  try {
    void (*init)() = nullptr;
    try {
      init = GetPluginProc<void (*)()>(FRecorderModule, "ksInitLib");
    } catch (const std::runtime_error&) {
      init = nullptr;  // optional export
    }
    // Called outside the inner try: an error thrown by the initialisation itself must reach the
    // outer handler and not pass for a missing export.
    if (init != nullptr)
      init();
    FRecorderFrame = static_cast<IFrameRecorder*>(CallCreate4(FRecorderModule, this, FHost));
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    FRecorderFrame = nullptr;
  }
  if (FRecorderFrame == nullptr) {
    ReleaseRecorder();
    return false;
  }
  return true;
}

void TFormTrace::ReleaseRecorder()
{
  // The callback is withdrawn through the frame's engine, so this has to come before the frame
  // pointer is cleared and the module unloaded.
  ClearSampleCallback();
  FRecorderFrame = nullptr;
  UnloadPlugin(FRecorderModule, nullptr, this);
}

void TFormTrace::RegisterSink()
{
  // Function and frame pointer together identify the listener. RemoveSink has to pass the same
  // pair, so it must run while FRecorderFrame is still set.
  FController->GetTraceData()->AddListener(&PushSink, FRecorderFrame);
}

void TFormTrace::RemoveSink()
{
  FController->GetTraceData()->RemoveListener(&PushSink, FRecorderFrame);
}

void TFormTrace::StartRecorderWatch()
{
  FRecorderWatch.Start();
  TimerRecorderWatch->start();
}

// Ends itself as soon as the trace or the engine no longer runs, so a tick that comes after a stop
// does nothing else. Otherwise it feeds the engine state and the current time to FRecorderWatch,
// which decides when the recorder counts as stuck.
void TFormTrace::TimerRecorderWatchTimer()
{
  IRecorder* engine = FRecorderFrame != nullptr ? FRecorderFrame->GetRecorder() : nullptr;
  if (FSettings == nullptr || !FSettings->IsRunning() || engine == nullptr || !engine->IsRunning()) {
    TimerRecorderWatch->stop();
    return;
  }
  if (!FRecorderWatch.Observe(engine->GetState(), GetSys().GetTimeMs()))
    return;
  // The drive took the configuration but its recorder stays idle: no sample will ever come.
  TimerRecorderWatch->stop();
  // The timer is already off at this point. Stopping may wait for the drive and run events
  // meanwhile, and a further tick would enter this method a second time.
  ActionStopExecute();
  ShowError(platform::LoadString(13700) + "\n\n" +
            platform::LoadString(IsVirtualDrive(FDevice) ? kTextVirtualDriveNoMotion : 13702));
}

void TFormTrace::FillConfigList()
{
  ComboBoxConfig->clear();
  CTraceConfig* active = FSettings->GetActiveConfig();
  // If the active configuration is not in the list, the first entry is selected and becomes the
  // active one through ComboBoxConfigSelect.
  int selected = 0;
  for (int i = 0; i < FSettings->GetConfigCount(); ++i) {
    CTraceConfig* config = FSettings->GetConfig(i);
    ComboBoxConfig->addItem(QString::fromStdString(config->GetDispName()));
    if (config == active)
      selected = i;
  }
  if (ComboBoxConfig->count() > 0) {
    ComboBoxConfig->setCurrentIndex(selected);
    // Setting the index does not emit activated, so the selection is carried out by hand. This is
    // also how the curve panel is first built during Init.
    ComboBoxConfigSelect();
  }
}

// Brings the frame, the trigger row and the PDO hint in line with the configuration's mode. It
// does not touch the drive, and callers stop a running trace beforehand.
void TFormTrace::ApplyMode(CTraceConfig* config)
{
  if (config == nullptr)
    return;
  if (config->GetMode() == 1) {
    // The time range is read before SetFixedBuffer gives the axis a recorder buffer. A later
    // return to the logger hands the stored range to SetRollingMode.
    if (FInitialised && FRecorderFrame != nullptr)
      config->SetXRange(FRecorderFrame->GetTimeRange());
    if (FRecorderFrame != nullptr) {
      FRecorderFrame->SetTimeFactor(0.1);
      FRecorderFrame->SetFixedBuffer(config->GetRecorder()->GetRecBuf(), config->GetRecorder()->GetRecTs());
    }
    CMappingTrace* trigger = config->GetTriggerMapping();
    StackPanelTrigger->setVisible(trigger != nullptr && trigger->GetEntryCount() > 0);
    ComboBoxTrigMode->setCurrentIndex(config->GetRecorder()->GetTrigger().TrigMode);
    PanelPdoHint->hide();
  } else {
    if (FRecorderFrame != nullptr) {
      FRecorderFrame->SetTimeFactor(1.0);
      FRecorderFrame->SetRollingMode(config->GetXRange());
    }
    StackPanelTrigger->hide();
    CMappingTrace* channels = config->GetChannelMapping();
    // The hint on PDOs applies to logging over connection kind 0 with at least one mapped signal.
    // Its text is prepared in BuildCurvePanel.
    PanelPdoHint->setVisible(FDevice->GetConnectionKind() == 0 && channels != nullptr && channels->GetMappedSize() != 0);
  }
}

// Copies the time range on display into the active configuration. It must therefore run before
// another configuration is made active, or the range would land in the wrong one.
void TFormTrace::SaveChartRange()
{
  if (FRecorderFrame == nullptr || FSettings == nullptr)
    return;
  if (CTraceConfig* active = FSettings->GetActiveConfig()) {
    active->SetXRange(FRecorderFrame->GetTimeRange());
    active->SetXAuto(FRecorderFrame->GetAutoScaleX());
  }
}

void TFormTrace::OnBeforeSave(void* context, int) { static_cast<TFormTrace*>(context)->SaveChartRange(); }

void TFormTrace::OnControllerEvent(void* context, eNotify event)
{
  // Titles contain the unit, so they are rebuilt when the units change; the curves and their
  // recorded data stay.
  if (static_cast<int>(event) == kEventUnitsUpdated)
    static_cast<TFormTrace*>(context)->UpdateCurveTitles();
}

void TFormTrace::OnDeviceEvent(void* context, eNotify event)
{
  if (event == eNotifyOnline || event == eNotifyOffline)
    static_cast<TFormTrace*>(context)->ShowConnection();
}

void TFormTrace::ShowConnection()
{
  const bool connected = FDevice != nullptr && FDevice->IsOnline();
  if (FRecorderFrame != nullptr)
    FRecorderFrame->SetStartEnabled(connected);
  LabelNotConnected->setVisible(!connected);
}

void TFormTrace::ComboBoxConfigSelect()
{
  if (FSettings == nullptr)
    return;
  // Has to be read before the stop, which ends the running state. It decides whether the trace
  // starts again with the new configuration.
  const bool running = FSettings->IsRunning();
  ActionStopExecute();
  const int index = ComboBoxConfig->currentIndex();
  CTraceConfig* config = index >= 0 ? FSettings->GetConfig(index) : nullptr;
  if (config == nullptr)
    return;
  if (FInitialised)
    SaveChartRange();
  // From here on GetActiveConfig returns the new selection, which BuildCurvePanel reads for the
  // trigger row. That is why the switch comes before the rebuild.
  FSettings->SetActiveConfig(config);
  BuildCurvePanel(config->GetChannelMapping());
  ComboBoxMode->setCurrentIndex(config->GetMode());
  ApplyMode(config);
  if (running)
    ActionStartExecute();
}

void TFormTrace::ComboBoxModeSelect()
{
  if (FSettings == nullptr)
    return;
  SHourglass hourglass;
  CTraceConfig* config = FSettings->GetActiveConfig();
  // Choosing the current mode again also emits activated. Leaving here keeps a running trace and
  // the recorded curves untouched.
  if (config == nullptr || ComboBoxMode->currentIndex() == config->GetMode())
    return;
  const bool running = FSettings->IsRunning();
  if (running)
    ActionStopExecute();
  // Changed only after the stop, since StopFailure picks its text by the mode of the active
  // configuration, which must still be the one that was running.
  config->SetMode(ComboBoxMode->currentIndex());
  ApplyMode(config);
  BuildCurvePanel(config->GetChannelMapping());
  if (running)
    ActionStartExecute();
}

void TFormTrace::ComboBoxTrigModeSelect()
{
  if (FSettings == nullptr)
    return;
  const bool running = FSettings->IsRunning();
  ActionStopExecute();
  if (CTraceConfig* config = FSettings->GetActiveConfig())
    config->GetRecorder()->GetTrigger().TrigMode = ComboBoxTrigMode->currentIndex();
  if (running)
    ActionStartExecute();
}

// Checks everything a start needs and reports what is missing. The configuration is handed out
// anew on each call, because StartTrace calls this again after its question, when an earlier
// answer may no longer hold. The caller may use config only if the result is true.
bool TFormTrace::CanStartNow(CTraceConfig*& config)
{
  config = nullptr;
  if (FSettings == nullptr || FSettings->IsRunning() || FRecorderFrame == nullptr || FClosed)
    return false;
  config = FSettings->GetActiveConfig();
  IPort* port = FDevice->GetPort();
  if (config == nullptr || port == nullptr || !port->IsConnected(FDevice->GetNodeNumber(), false)) {
    ActionStopExecute();
    return false;
  }
  // An empty chart has nothing to record, so the user is told before the drive is touched.
  if (FRecorderFrame->GetCurveCount() == 0) {
    ShowError(platform::LoadString(3511));
    ActionStopExecute();
    return false;
  }
  return !RefuseOnBusyEngine();
}

bool TFormTrace::RefuseOnBusyEngine()
{
  std::string user;
  if (FRecorderFrame == nullptr || !FRecorderFrame->IsEngineBusy(user))
    return false;
  // The other recording goes on: this window neither stops it nor takes its engine.
  std::string reason = platform::LoadString(user.empty() ? kTextEngineBusy : kTextEngineBusyFor);
  // Puts the name of the other user in place of the first %s: "in use by %s" with "Axis 2" becomes
  // "in use by Axis 2". The text chosen for an empty name is used as it is if it has no
  // placeholder.
  if (const size_t at = reason.find("%s"); at != std::string::npos)
    reason.replace(at, 2, user);
  ShowError(platform::LoadString(3512) + "\n\n" + reason);
  return true;
}

void TFormTrace::ActionStartExecute()
{
  // A click that comes while this start asks or tells something reaches nothing.
  if (FStarting)
    return;
  // showEvent reads this flag as well, so showing the window while a question of the start is open
  // does not resume a recording in between.
  FStarting = true;
  StartTrace();
  FStarting = false;
}

// Arms the drive first and starts the chart last, and takes back what was done when a step fails.
// Failure texts are collected and shown after the cleanup. The node is put back only if this very
// start had started it.
void TFormTrace::StartTrace()
{
  if (FSettings == nullptr || FSettings->IsRunning() || FRecorderFrame == nullptr || !FDevice->IsOnline())
    return;
  // The emulator keeps the objects but records nothing: said before anything is written.
  if (RefuseOnVirtualDrive(FDevice))
    return;
  bool nodeStarted = false;
  try {
    CTraceConfig* config = nullptr;
    if (!CanStartNow(config))
      return;
    // A CANopen node sends PDOs only in the Operational state, so the logger would receive nothing
    // from a node in another state. The recorder does not need this check, nor does another kind
    // of connection.
    if (FDevice->GetConnectionKind() == 0 && config->GetMode() == 0 && FCANopen != nullptr && FCANopen->GetNMT() != nullptr &&
        !FCANopen->GetNMT()->IsOperational()) {
      if (!GetSys().ShowMessage(platform::LoadString(3515), eMsgConfirmation, eMsgYesNo)) {
        ActionStopExecute();
        return;
      }
      // While the question was open the window may have been closed, or another recording
      // may have taken the engine.
      if (!CanStartNow(config))
        return;
      FCANopen->GetNMT()->Start();
      nodeStarted = true;
    }
    ITraceData* data = FController->GetTraceData();
    // Set before the trace starts, so that the engine can poll the drive's data from the first
    // sample. StopChart withdraws it with the same function and data pointer.
    FRecorderFrame->GetRecorder()->SetSampleCallback(&TraceDataPoll, data);
    const int code = FTrace->Start();
    if (code != eTraceStarted) {
      std::string text = platform::LoadString(3512);
      if (code == eTracePdoMapFailed)
        text += "\n\n" + platform::LoadString(3513);
      // The mapping was partly written and could not be put back: the drive keeps it.
      if (!FTrace->LastRestoreSucceeded())
        text += "\n" + platform::LoadString(3516);
      else if (code == eTraceTooFewPdos)
        text += "\n\n" + platform::LoadString(3514);
      // Disarmed and put back before the message, so nothing runs while it is read.
      ActionStopExecute();
      if (nodeStarted)
        text += PutNodeBack();
      ShowError(text);
      return;
    }
    // Registered only once the drive has accepted the trace, but before the chart starts, so the
    // chart does not miss the first samples.
    RegisterSink();
    if (config->GetMode() == 1) {
      FRecorderFrame->StartRecording(config->GetRecorder()->GetRecBuf(), config->GetRecorder()->GetRecTs(), 1,
                                     config->GetRecorder()->GetTrigger().TrigMode == 1);
      StartRecorderWatch();
    } else {
      CSettingsLog* log = config->GetLogger();
      // The logger's sample time is passed only when the PC gives the time base; otherwise 0 is
      // passed in its place.
      FRecorderFrame->StartRecording(1, log->GetLogTimebasePC() ? log->GetLogTs() : 0, 0, false);
    }
    if (!FRecorderFrame->IsRecording()) {
      // The chart did not start after all: nothing may stay armed or mapped.
      ActionStopExecute();
      RefuseOnBusyEngine();
    }
  } catch (const std::exception& e) {
    // A write that failed half-way: the drive is disarmed and its mapping put back first.
    std::string text = e.what();
    // A second error during the cleanup is swallowed, so the user reads the reason for the failed
    // start. The run state is then reset by hand, in case the cleanup did not get that far.
    try {
      ActionStopExecute();
    } catch (const std::exception&) {
    }
    FSettings->SetRunState(0);
    if (nodeStarted)
      text += PutNodeBack();
    ShowError(text);
  }
}

// Returns an empty text on success, so callers can append the result to their message without a
// test. If there is no NMT object or the command throws, the text says that the node stays
// operational.
std::string TFormTrace::PutNodeBack()
{
  // The start asked for the node's start; the trace did not come about, so the node goes
  // back to where it was.
  try {
    if (FCANopen != nullptr && FCANopen->GetNMT() != nullptr) {
      FCANopen->GetNMT()->EnterPreOperational();
      return std::string();
    }
  } catch (const std::exception&) {
  }
  return "\n\n" + platform::LoadString(kTextNodeStaysOperational);
}

// The full stop: it ends the trace on the drive and then always goes through StopTrace, even if
// the drive refused or threw. The chart, timer and callbacks are thus released in either case, and
// the first failure is shown last.
void TFormTrace::ActionStopExecute()
{
  if (FSettings == nullptr)
    return;
  std::string failure;
  try {
    if (FSettings->IsRunning() && !FTrace->Stop())
      failure = platform::LoadString(3516);
  } catch (const std::exception& e) {
    failure = StopFailure(e);
  }
  StopTrace();
  if (!failure.empty())
    ShowError(failure);
}

std::string TFormTrace::StopFailure(const std::exception& e)
{
  // What the drive keeps of the trace, then the drive's own reason.
  CTraceConfig* config = FSettings->GetActiveConfig();
  const bool recorder = config != nullptr && config->GetMode() == 1;
  return platform::LoadString(recorder ? kTextRecorderNotStopped : 3516) + "\n\n" + e.what();
}

// The lighter stop, used when the window closes or goes: it calls Detach where ActionStopExecute
// calls Stop. It is the counterpart of Resume in showEvent. After ActionStopExecute it detaches
// only if the settings still report a running trace.
void TFormTrace::StopTrace()
{
  if (FSettings == nullptr)
    return;
  TimerRecorderWatch->stop();
  std::string failure;
  try {
    if (FSettings->IsRunning() && !FTrace->Detach())
      failure = platform::LoadString(3516);
  } catch (const std::exception& e) {
    failure = StopFailure(e);
  }
  StopChart();
  // Told once the chart has stopped, so nothing is shown running while it is read.
  if (!failure.empty())
    ShowError(failure);
}

void TFormTrace::StopChart()
{
  if (FRecorderFrame != nullptr) {
    // A recording of another client on the shared engine goes on.
    std::string user;
    if (!FRecorderFrame->IsEngineBusy(user))
      FRecorderFrame->StopRecording(false);
    // Listener and callback are this window's own and are removed even when the engine is left
    // running for another client.
    RemoveSink();
    ClearSampleCallback();
  }
}

void TFormTrace::ClearSampleCallback()
{
  // The engine outlives this window while another client holds a frame: once this returns, it
  // neither polls this drive's trace data nor is inside a poll of it.
  if (FRecorderFrame != nullptr && FController != nullptr)
    if (ITraceData* data = FController->GetTraceData())
      FRecorderFrame->GetRecorder()->RemoveSampleCallback(&TraceDataPoll, data);
}

void TFormTrace::ActionConfigExecute()
{
  if (FSettings == nullptr)
    return;
  // The dialog works on a copy, so cancelling leaves the settings and a running trace as they are.
  std::unique_ptr<CTraceSettings> clone = FSettings->Clone();
  int txPdoCount = 0;
  IObjDictn* dictn = FCANopen != nullptr ? FCANopen->GetObjDictn() : FController->GetObjDictn();
  if (FDevice->GetConnectionKind() == 0 && FCANopen != nullptr && FCANopen->GetObjDictn() != nullptr) {
    CPDOMapping mapping(FCANopen->GetObjDictn());
    if (CPDOList* tx = mapping.ReadTxPDOs(false))
      txPdoCount = static_cast<int>(tx->GetMappingCount());
  }
  int result = 2;
  {
    TFormTraceConfig dialog(this, txPdoCount, FProposedSources, dictn, clone.get(), hlp::settings::IsTvnMode());
    result = dialog.exec();
  }
  // The dialog's result 1 is QDialog::Accepted. The block above has already destroyed the dialog,
  // so it no longer holds the copy when that is merged.
  if (result != 1)
    return;
  setUpdatesEnabled(false);
  ActionStopExecute();
  // The window keeps its own configuration, whatever the dialog's tree showed last.
  int activeIndex = 0;
  for (int i = 0; i < FSettings->GetConfigCount(); ++i)
    if (FSettings->GetConfig(i) == FSettings->GetActiveConfig())
      activeIndex = i;
  // The copy dates from before the stop and may still carry the old run state, and the dialog may
  // have changed its selection. Both values are therefore taken from this window's settings and
  // set again after the merge.
  const int runState = FSettings->GetRunState();
  FSettings->Merge(clone.get(), true, true, true);
  FSettings->SetRunState(runState);
  FSettings->SetActiveConfig(FSettings->GetConfig(activeIndex));
  CTraceConfig* active = FSettings->GetActiveConfig();
  if (FRecorderFrame != nullptr) {
    FRecorderFrame->LeaveEvalMode();
    FRecorderFrame->SetBufferSettings(FSettings->GetTotBufSize(), FSettings->GetTotBufIsLin());
    if (active != nullptr && active->GetMode() == 1) {
      FRecorderFrame->SetTimeFactor(0.1);
      FRecorderFrame->SetFixedBuffer(active->GetRecorder()->GetRecBuf(), active->GetRecorder()->GetRecTs());
    }
  }
  // The curve entries hold plain pointers to the sources of the old mapping and have to be rebuilt
  // after the merge. Without an active configuration null is passed, which leaves the panel empty.
  BuildCurvePanel(active != nullptr ? active->GetChannelMapping() : nullptr);
  setUpdatesEnabled(true);
}

void TFormTrace::ActionCollapsePanelExecute()
{
  // isHidden tells whether the panel itself was hidden, not whether the window is on screen, so it
  // also works during Init. A second collapse does not overwrite the remembered width.
  if (!PanelSettings->isHidden())
    FPanelWidth = PanelSettings->width();
  PanelSettings->hide();
  Splitter1->handle(1)->hide();
  Splitter1->setSizes({ToolBarPanel->sizeHint().width(), std::max(width(), 1)});
  ToolButtonPanel->setDefaultAction(ActionExpandPanel);
}

void TFormTrace::ActionExpandPanelExecute()
{
  PanelMain->setUpdatesEnabled(false);
  PanelSettings->show();
  PanelSettings->resize(FPanelWidth, PanelSettings->height());
  Splitter1->handle(1)->show();
  // With a window of 800, a panel of 280 and a tool bar of 20 this asks for 300 and 520. In a
  // window narrower than the panel the chart gets 1 instead of a negative size.
  Splitter1->setSizes({ToolBarPanel->sizeHint().width() + FPanelWidth, std::max(width() - FPanelWidth, 1)});
  ToolButtonPanel->setDefaultAction(ActionCollapsePanel);
  PanelMain->setUpdatesEnabled(true);
}

// Keeps the resize filter on the current parent and takes it off the former one, so only the place
// that now holds the window decides on the panel. An unchanged parent is left alone.
void TFormTrace::WatchPlace()
{
  QWidget* place = parentWidget();
  if (place == FPlace)
    return;
  if (FPlace != nullptr)
    FPlace->removeEventFilter(this);
  FPlace = place;
  if (FPlace != nullptr)
    FPlace->installEventFilter(this);
}

bool TFormTrace::event(QEvent* event)
{
  if (event->type() == QEvent::ParentChange)
    WatchPlace();
  return TFormTraceBase::event(event);
}

bool TFormTrace::eventFilter(QObject* watched, QEvent* event)
{
  // The parent's width is used, not the window's own: a place narrower than the window's minimum
  // would not show in the latter. The event is only observed and goes on to the base class.
  if (watched == FPlace && event->type() == QEvent::Resize)
    RunGuarded([this] { FitCurvePanel(FPlace->width()); });
  return TFormTraceBase::eventFilter(watched, event);
}

// The width needed for the chart, the splitter handle and the tool bar, without the curve
// selection. A result of 0 means the parts do not exist yet, and callers then leave sizes alone.
int TFormTrace::ChartWidth() const
{
  // From the parts, not from the layouts: those go on counting the curve selection until they
  // have run after it gave way (or the other way round).
  QWidget* chart = Splitter1 != nullptr ? Splitter1->widget(1) : nullptr;
  if (chart == nullptr || ToolBarPanel == nullptr)
    return 0;
  const int least = chart->minimumWidth() > 0 ? chart->minimumWidth() : chart->minimumSizeHint().width();
  return ToolBarPanel->sizeHint().width() + Splitter1->handleWidth() + least;
}

QSize TFormTrace::minimumSizeHint() const
{
  QSize hint = TFormTraceBase::minimumSizeHint();
  const int chart = ChartWidth();
  if (chart == 0)
    return hint;
  const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
  // The curve selection is left out of the minimum on purpose: a narrow place may shrink the
  // window this far, and FitCurvePanel then hides the selection.
  hint.setWidth(margins.left() + chart + margins.right());
  return hint;
}

void TFormTrace::FitCurvePanel(int available)
{
  // Docked in a narrow panel the chart with its start, stop and "..." menu stays in sight: the
  // curve selection gives way while the place is too narrow for both, and comes back with room.
  const int chart = ChartWidth();
  if (chart == 0)
    return;
  // Both sides are minimums that do not depend on whether the panel is shown, so hiding and
  // showing share one threshold. With 210 for the panel and 330 for the chart, a width of 539
  // hides it and 540 brings it back. A panel the user collapsed stays collapsed, because
  // FPanelGaveWay is not set then.
  const int both = PanelSettings->minimumWidth() + chart;
  if (!FPanelGaveWay && !PanelSettings->isHidden() && available < both) {
    ActionCollapsePanelExecute();
    FPanelGaveWay = true;
  } else if (FPanelGaveWay && available >= both) {
    FPanelGaveWay = false;
    ActionExpandPanelExecute();
  }
}

void TFormTrace::showEvent(QShowEvent* event)
{
  // A parent given to the constructor causes no ParentChange event, so the filter is installed
  // here at the latest. The size is checked at once because the place may have changed while the
  // window was hidden.
  WatchPlace();
  if (FPlace != nullptr)
    FitCurvePanel(FPlace->width());
  TFormTraceBase::showEvent(event);
  if (FRecorderFrame != nullptr)
    FRecorderFrame->RequestRefresh();
  FClosed = false;
  // FInitialised also guarantees that settings, trace and recorder frame exist, which the lines
  // below use without a test.
  if (!FInitialised || FSettings->IsRunning() || FStarting)
    return;
  CTraceConfig* config = FSettings->GetActiveConfig();
  // Only a recorder with an active trigger is picked up again. A logger trace, or a recorder
  // without trigger, waits for the user to press start.
  if (config == nullptr || config->GetMode() != 1 || config->GetRecorder()->GetTrigger().TrigMode == 0)
    return;
  // Another client records on the shared engine, or the drive records nothing: not resumed.
  std::string user;
  if (FRecorderFrame->IsEngineBusy(user) || IsVirtualDrive(FDevice))
    return;
  try {
    FRecorderFrame->GetRecorder()->SetSampleCallback(&TraceDataPoll, FController->GetTraceData());
    if (FTrace->Resume()) {
      RegisterSink();
      FRecorderFrame->StartRecording(config->GetRecorder()->GetRecBuf(), config->GetRecorder()->GetRecTs(), 1,
                                     config->GetRecorder()->GetTrigger().TrigMode == 1);
      StartRecorderWatch();
    }
  } catch (const std::exception&) {
    FSettings->SetRunState(0);  // not resumed: the user starts again
  }
}

void TFormTrace::closeEvent(QCloseEvent* event)
{
  // Set before the trace is stopped, so a start that is still waiting for an answer is turned down
  // by its second CanStartNow.
  FClosed = true;
  if (FSettings != nullptr && FSettings->IsRunning())
    StopTrace();
  TFormTraceBase::closeEvent(event);
}

// ---- channel panel ----

QCheckBox* TFormTrace::GetCurveCheckBox(int i) const
{
  // The index counts the entries of FCurves, not the channels: if channel 0 has no source, index 0
  // is the curve of channel 1. An index out of range gives null.
  return i >= 0 && i < static_cast<int>(FCurves.size()) ? FCurves[static_cast<size_t>(i)].Curve->CheckBoxCurve : nullptr;
}

TFrameCurve* TFormTrace::GetCurveFrame(int i) const
{
  return i >= 0 && i < static_cast<int>(FCurves.size()) ? FCurves[static_cast<size_t>(i)].Curve : nullptr;
}

TFrameCurveSettings* TFormTrace::GetCurveSettings(int i) const
{
  return i >= 0 && i < static_cast<int>(FCurves.size()) ? FCurves[static_cast<size_t>(i)].Settings : nullptr;
}

// Replaces all curves by those of the given mapping; null just clears them. A running trace is
// stopped first, since its samples go to the series removed here. Recorded data is discarded as
// well.
void TFormTrace::BuildCurvePanel(CMappingTrace* channels)
{
  if (FSettings == nullptr)
    return;
  CTraceConfig* active = FSettings->GetActiveConfig();
  CMappingTrace* trigger = active != nullptr ? active->GetTriggerMapping() : nullptr;
  StackPanelTrigger->setVisible(active != nullptr && active->GetMode() == 1 && trigger != nullptr &&
                                trigger->GetEntryCount() > 0);
  if (FDevice->GetConnectionKind() == 0) {
    PanelPdoHint->setStyleSheet(QString::fromLatin1(kHintNormal));
    // One PDO carries up to 8 bytes. A mapped size of 10 gives 10 / 8 = 1.25, rounded up to 2
    // PDOs. With PDOs 1 and 3 configured both are listed, joined by a comma, and needed ends at 0;
    // with only one configured it ends at 1 and the warning is shown.
    int needed = channels != nullptr ? static_cast<int>(std::ceil(channels->GetMappedSize() / 8.0)) : 0;
    std::string list;
    const std::vector<int>& pdos = FSettings->GetTxPdos();
    for (size_t i = 0; i < pdos.size() && needed > 0; ++i) {
      list += platform::LoadString(3505) + std::to_string(pdos[i]);
      if (--needed > 0 && i + 1 < pdos.size())
        list += ", ";
    }
    if (needed >= 1) {
      PanelPdoHint->setStyleSheet(QString::fromLatin1(kHintTooFew));
      LabelPdoHint->setText(QString::fromStdString(platform::LoadString(3507)));
    } else {
      LabelPdoHint->setText(QString::fromStdString(platform::LoadString(3506) + " " + list));
    }
  }
  setUpdatesEnabled(false);
  if (FSettings->IsRunning())
    StopTrace();
  if (FRecorderFrame != nullptr)
    FRecorderFrame->LeaveEvalMode();
  for (STraceCurve& c : FCurves) {
    if (FRecorderFrame != nullptr)
      FRecorderFrame->RemoveCurve(c.Series);
    // The settings widget was created as a child of this panel and is deleted with it. The series
    // belongs to the chart and is removed separately above.
    delete c.Curve;
  }
  FCurves.clear();
  if (FRecorderFrame != nullptr)
    FRecorderFrame->ClearRecording();
  if (channels != nullptr) {
    for (unsigned i = 0; i < channels->GetEntryCount() && i < 4; ++i) {
      CTraceSource* source = channels->GetSource(i);
      if (source == nullptr)
        continue;
      STraceCurve record;
      record.Source = source;
      record.Curve = new TFrameCurve(nullptr, source->GetUseSourceMode(), kCurveColours[i],
                                     QString::fromStdString(source->GetName()));
      record.Curve->setObjectName(QStringLiteral("CurvePanel%1").arg(i));
      // Inserts in front of the closing stretch: the first curve goes to index 0, the next to
      // index 1, so the panel keeps the order of the channels.
      CurveLayout->insertWidget(CurveLayout->count() - 1, record.Curve);
      QCheckBox* check = record.Curve->CheckBoxCurve;
      connect(check, &QCheckBox::clicked, this, [this, check] { CheckBoxSourceClick(check); });
      // Only complete entries get into FCurves, so the loops over it may use Series without a
      // test. On failure the panel is deleted again, which also removes it from the layout.
      if (AddChannelCurve(record, static_cast<int>(i)))
        FCurves.push_back(record);
      else
        delete record.Curve;
    }
  }
  if (FRecorderFrame != nullptr)
    FRecorderFrame->RequestRefresh();
  setUpdatesEnabled(true);
}

// Builds for example "Speed [rpm]", or just the name if the source has no unit. The unit is looked
// up in the object dictionary each time, which lets UpdateCurveTitles pick up a changed one; the
// source's own text remains if the object is not found.
std::string TFormTrace::CurveTitle(CTraceSource& source)
{
  std::string title = source.GetName();
  std::string unit = source.GetUnitText();
  if (!unit.empty()) {
    const SObjEntry& e = source.GetObjEntry();
    if (IObjDictn* dictn = FController->GetObjDictn())
      if (const SObjEntry* entry = dictn->FindObject(e.Index, e.SubIndex))
        unit = entry->Unit;
    title += " [" + unit + "]";
  }
  return title;
}

bool TFormTrace::AddChannelCurve(STraceCurve& record, int index)
{
  QLineSeries* series =
    FRecorderFrame != nullptr ? FRecorderFrame->AddCurve(index, record.Source->GetObjEntry().DataType, 1.0) : nullptr;
  if (series == nullptr) {
    GetSys().ShowMessage("Trace: Couldn't create curve!", eMsgInformation, eMsgOk);
    return false;
  }
  record.Series = series;
  series->setColor(kCurveColours[index]);
  if (QValueAxis* axis = VerticalAxis(series)) {
    // Widens the axis first, so the new minimum cannot lie above the old maximum. Going from 0..10
    // to 100..200, a minimum of 100 would otherwise meet a maximum of 10.
    axis->setMax(std::numeric_limits<double>::max());
    axis->setMin(static_cast<double>(record.Source->GetYMin()));
    axis->setMax(static_cast<double>(record.Source->GetYMax()));
  }
  const QString title = QString::fromStdString(CurveTitle(*record.Source));
  series->setName(title);
  if (QValueAxis* axis = VerticalAxis(series))
    axis->setTitleText(title);

  record.Settings = new TFrameCurveSettings(
    record.Curve, [this](TFrameCurveSettings*) { OnCurveSettingsChanged(); }, FRecorderFrame, series);
  record.Settings->setObjectName(QStringLiteral("CurveSettings%1").arg(FRecorderFrame->GetCurveCount()));
  record.Curve->layout()->addWidget(record.Settings);
  // The record is not in FCurves yet, so a change callback raised while its settings are being
  // filled does not write half-loaded values back to this source.
  record.Settings->SetRange(record.Source->GetYMin(), record.Source->GetYMax());
  if (record.Source->GetYAuto())
    record.Settings->EnableAutoScale();
  if (record.Source->GetYSync())
    record.Settings->EnableSynchronization();
  const bool shown = record.Curve->CheckBoxCurve->isChecked();
  // The curve, its axis and its settings follow the check box together, here and in
  // CheckBoxSourceClick. An axis left visible would stand in the chart without a curve.
  series->setVisible(shown);
  if (QValueAxis* axis = VerticalAxis(series))
    axis->setVisible(shown);
  record.Settings->setVisible(shown);
  return true;
}

void TFormTrace::CheckBoxSourceClick(QCheckBox* sender)
{
  for (STraceCurve& c : FCurves)
    if (c.Curve->CheckBoxCurve == sender) {
      const bool on = sender->isChecked();
      c.Series->setVisible(on);
      if (QValueAxis* axis = VerticalAxis(c.Series))
        axis->setVisible(on);
      c.Settings->setVisible(on);
    }
  if (FRecorderFrame != nullptr)
    FRecorderFrame->RequestRefresh();
}

// The callback does not say which curve changed, so the settings of every curve are written back
// to their sources. The sources belong to the active configuration, which is how a range or
// scaling choice lasts when the panel is rebuilt.
void TFormTrace::OnCurveSettingsChanged()
{
  for (STraceCurve& c : FCurves) {
    if (c.Settings == nullptr)
      continue;
    c.Source->SetYMin(c.Settings->GetMinimum());
    c.Source->SetYMax(c.Settings->GetMaximum());
    c.Source->SetYAuto(c.Settings->IsAutoScale());
    c.Source->SetYSync(c.Settings->IsSynchronized());
  }
  if (FSettings != nullptr && !FSettings->IsRunning() && FRecorderFrame != nullptr)
    FRecorderFrame->RequestRefresh();
}

void TFormTrace::UpdateCurveTitles()
{
  for (STraceCurve& c : FCurves) {
    const QString title = QString::fromStdString(CurveTitle(*c.Source));
    c.Series->setName(title);
    if (QValueAxis* axis = VerticalAxis(c.Series))
      axis->setTitleText(title);
  }
}
