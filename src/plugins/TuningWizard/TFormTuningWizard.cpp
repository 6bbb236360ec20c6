/*
 * Builds and runs the tuning window: it records step responses of a drive, compares the stored
 * ones and applies a parameter set. A timer ticks the step sequence, which calls back into the
 * window to start, poll and stop the recorder; samples arrive in TraceData under a lock and become
 * a stored response in SequenceStopped. Object changes reach the sliders through ParamChanged,
 * while slider moves are only marked and written later by the timer. Init must succeed before the
 * window is used, and the destructor puts back the drive state saved there.
 */
#include "TFormTuningWizard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <strings.h>

#include "CCfgTuning.h"
#include "CCfgUnits.h"
#include "CChartFunctions.h"
#include "CConfig.h"
#include "CDeviceSettings.h"
#include "CFactorGroup.h"
#include "CNumberInputHandler.h"
#include "CSysData.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IFrameRecorder.h"
#include "IObjUpdater.h"
#include "ISys.h"
#include "IVX.h"
#include "PluginLoader.h"
#include "RecordingSetup.h"
#include "SObjEntry.h"
#include "Settings.h"
#include "TFrameWin10PageControl.h"
#include "TNumberBox.h"
#include "WaitCursor.h"
#include "VirtualDrive.h"

namespace
{
constexpr const char* kSection = "ContTuning";
constexpr int kTextNoGains = 5509;
constexpr int kTextProfileNotRestored = 15004;
constexpr int kTextPowerOffUnconfirmed = 15007;
constexpr int kTextModeNotPutBack = 16101;
constexpr int kTextApplyDuringStep = 17100;
constexpr int kTextEngineBusyFor = 16500;
constexpr int kTextEngineBusy = 16501;
constexpr int kTextWindowName = 17101;
constexpr int kTextAccUnit = 1615;
constexpr int kTextAccUnitLinear = 1617;
// Object 0x608F sub-index 1 is the encoder increments of the CiA 402 position encoder resolution.
// Init reads it once; the default position target and the duration estimate build on it.
const SObjRef kEncoderResolution{0x608F, 1, 7, 0, 0xFFFFFFFF};

// Throws rather than returns, so it can guard the constructor's initialiser list. Members are
// initialised in order of declaration, so m_ModeAtInit has to stay declared ahead of m_Apply,
// which dereferences the raw pointer without a check.
IVX& Controller(IVX* controller)
{
  if (controller == nullptr)
    throw std::runtime_error("No controller");
  return *controller;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

TNumberBox* NumberBox(QWidget* parent)
{
  auto* box = new TNumberBox(parent);
  box->setMinimumWidth(90);
  return box;
}

QSlider* Slider(int max, QWidget* parent)
{
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, max);
  slider->setMinimumWidth(160);
  return slider;
}

// A row of a form: caption, control and unit label.
QLabel* Row(QFormLayout* form, const QString& caption, QWidget* control)
{
  auto* row = new QWidget();
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  // Adding the control to this layout makes row its parent, whatever parent it was created with.
  h->addWidget(control, 1);
  auto* unit = new QLabel(row);
  unit->setTextFormat(Qt::PlainText);  // the drive's unit text
  h->addWidget(unit);
  form->addRow(caption, row);
  return unit;
}

// The captions under a slider, each centred on its position (0..max of the slider's range).
class CSliderScale final : public QWidget
{
public:
  // Captions and positions belong together by index, and positions count in slider units, so max
  // has to be the maximum of the slider above. Surplus entries of the longer list are not placed.
  CSliderScale(const QStringList& captions, const std::vector<int>& positions, int max)
    : m_Positions(positions), m_Max(max)
  {
    for (const QString& c : captions) {
      auto* l = new QLabel(c, this);
      l->setStyleSheet(QStringLiteral("font-size: 9px; color: gray;"));
      // The labels sit in no layout, so nothing else sizes them; resizeEvent relies on their width
      // to centre them.
      l->adjustSize();
      m_Labels.push_back(l);
    }
    setMinimumHeight(m_Labels.empty() ? 0 : m_Labels.front()->sizeHint().height());
  }

protected:
  void resizeEvent(QResizeEvent*) override
  {
    // The slider's handle keeps half a handle width from each end.
    const int margin = 8;
    const int span = std::max(1, width() - 2 * margin);
    for (size_t i = 0; i < m_Labels.size() && i < m_Positions.size(); ++i) {
      QLabel* l = m_Labels[i];
      // With a width of 216 the span is 200; position 100 of 2000 then gives centre 8 + 200 * 100
      // / 2000 = 18. A label 40 wide would start at -2 and is clamped to 0.
      const int centre = margin + span * m_Positions[i] / std::max(1, m_Max);
      const int x = std::clamp(centre - l->width() / 2, 0, std::max(0, width() - l->width()));
      l->move(x, 0);
    }
  }

private:
  std::vector<QLabel*> m_Labels;
  std::vector<int> m_Positions;
  int m_Max;
};

QWidget* GainScale()
{
  // The ticks come from GainTick, so the captions follow the slider's own scale instead of
  // repeating it in numbers. The 2000 below must equal the range given to the gain sliders in
  // BuildForm.
  std::vector<int> ticks;
  for (double f : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0})
    ticks.push_back(GainTick(f));
  return new CSliderScale({"0.1x", "0.2x", "0.5x", "1x", "2x", "5x", "10x"}, ticks, 2000);
}

QWidget* PercentScale() { return new CSliderScale({"0%", "50%", "100%"}, {0, 50, 100}, 100); }

// Casting NaN or a value outside the target range to an integer is undefined, so those give
// INT64_MIN; v == v fails for NaN alone. The bound of 9.2e18 lies a little inside the int64 range,
// so the last values before the limit count as out of range too. Otherwise the fraction is cut:
// -3.7 gives -3.
int64_t Trunc64(long double v)
{
  if (!(v == v) || v >= 9.2e18L || v <= -9.2e18L)
    return INT64_MIN;
  return static_cast<int64_t>(v);
}

int32_t Trunc32(long double v)
{
  if (!(v == v) || v >= 2147483648.0L || v <= -2147483649.0L)
    return INT32_MIN;
  return static_cast<int32_t>(v);
}
}  // namespace

// The order of the body matters: the form comes first because the recorder is created inside
// CurvyPanelTrace, and the sequence comes before the timer because each tick uses it. No drive
// state is saved or changed on purpose here; that begins with Init.
TFormTuningWizard::TFormTuningWizard(QWidget* owner, IVX* controller, ISys* sys)
  : QWidget(owner), m_Sys(sys != nullptr ? *sys : GetSys()), m_ModeAtInit(Controller(controller)),
    m_Controller(controller), m_Apply(*controller, m_Sys), m_Hold(std::make_shared<CHandlerHold>(this))
{
  setObjectName(QStringLiteral("FormTuningWizard"));
  setWindowTitle(QStringLiteral("FormTuningWizard"));
  m_Device = controller->GetDevice();
  BuildForm();
  m_ParamConfig = std::make_unique<CConfig>(controller->GetObjDictn(), 2, &TFormTuningWizard::OnParamChanged, this);
  if (!LoadRecorder())
    throw std::runtime_error("Couldn't create Recorder-Plugin!");
  m_LinearMotor = IsLinearMotor(*controller);
  m_GainLimits = SGainLimits{0, -1};
  m_DurationInput = std::make_unique<CNumberInputHandler>(NumberBoxDuration, m_DurationParam, 50, true);
  // The page handler can be called from here on, before the sequence exists, which is why
  // PageControl1Change returns while m_Sequence is null.
  FrameWin10PageControl1->Attach(PageControl1, [this](QTabWidget*) { PageControl1Change(); });
  m_Sequence = std::make_unique<CStepSequence>(*controller, m_Sys, static_cast<ISequenceHost&>(*this));
  TimerMain = new QTimer(this);
  TimerMain->setInterval(CStepSequence::kTickMs);
  connect(TimerMain, &QTimer::timeout, this, Held([this] { TimerMainTimer(); }));
  TimerMain->start();
}

// Creates the controls with their start values and connects the signals at the end, so that
// setting a start value runs no handler. The controls are Qt children of the window and live until
// the QWidget base is destroyed, after the body of the destructor.
void TFormTuningWizard::BuildForm()
{
  auto* content = new QVBoxLayout(this);  // StackPanelContent
  content->setSpacing(12);
  FrameWin10PageControl1 = new TFrameWin10PageControl(this);
  content->addWidget(FrameWin10PageControl1);

  auto* stepRec = new QHBoxLayout();  // StackPanelStepRec
  stepRec->setSpacing(12);
  content->addLayout(stepRec, 1);
  PageControl1 = new QTabWidget(this);
  PageControl1->tabBar()->hide();
  PageControl1->setMinimumWidth(300);
  PageControl1->setMaximumWidth(360);
  stepRec->addWidget(PageControl1);
  CurvyPanelTrace = new QStackedWidget(this);
  // As wide as the recorder's chart needs for its axes (the recorder's own least), so that the
  // page fits beside the cockpit on a laptop's screen instead of being cut at the right.
  CurvyPanelTrace->setMinimumHeight(320);
  stepRec->addWidget(CurvyPanelTrace, 1);

  // Page "Aufzeichnung".
  auto* scroll1 = new QScrollArea();  // ScrollBox1
  scroll1->setWidgetResizable(true);
  TabSheetStep = new QWidget();
  scroll1->setWidget(TabSheetStep);
  PageControl1->addTab(scroll1, QStringLiteral("Aufzeichnung"));
  auto* rec = new QVBoxLayout(TabSheetStep);
  auto* recForm = new QFormLayout();
  rec->addLayout(recForm);
  ComboBoxContMode = new QComboBox(TabSheetStep);
  // The item order is part of the logic: the index is passed to m_ControllerMode.Choose, and
  // ShowResponse looks up an item's text by a stored response's mode. Position must stay first and
  // velocity second.
  ComboBoxContMode->addItems({QStringLiteral("Position (relativ)"), QStringLiteral("Geschwindigkeit")});
  recForm->addRow(QStringLiteral("Vorgabe"), ComboBoxContMode);
  NumberBoxTargetVal = NumberBox(TabSheetStep);
  NumberBoxTargetVal->SetSpinButtons(true);
  LabelUnit1 = Row(recForm, QStringLiteral("Sollwert"), NumberBoxTargetVal);
  StackPanelActValue = new QWidget(TabSheetStep);
  auto* act = new QHBoxLayout(StackPanelActValue);
  act->setContentsMargins(0, 0, 0, 0);
  act->addWidget(new QLabel(QStringLiteral("Aktuelle Position"), StackPanelActValue));
  LabelActValue = new QLabel(StackPanelActValue);
  act->addWidget(LabelActValue, 1, Qt::AlignRight);
  LabelUnit3 = new QLabel(StackPanelActValue);
  LabelUnit3->setTextFormat(Qt::PlainText);
  act->addWidget(LabelUnit3);
  rec->addWidget(StackPanelActValue);
  auto* seqBox = new QGroupBox(QStringLiteral("Sprungantwort aufzeichnen"), TabSheetStep);
  auto* seq = new QVBoxLayout(seqBox);
  auto* buttons = new QHBoxLayout();
  ButtonSeqSingle = new QPushButton(QStringLiteral("Einmal"), seqBox);
  ButtonSeq = new QPushButton(QStringLiteral("Kontinuierlich"), seqBox);
  buttons->addWidget(ButtonSeqSingle);
  buttons->addWidget(ButtonSeq);
  seq->addLayout(buttons);
  auto* note = new QLabel(QStringLiteral("Antrieb wird eingeschaltet und in Bewegung versetzt"), seqBox);
  note->setWordWrap(true);
  seq->addWidget(note);
  rec->addWidget(seqBox);
  ToggleSwitchRecOptions = new QCheckBox(QStringLiteral("Weitere Optionen"), TabSheetStep);
  rec->addWidget(ToggleSwitchRecOptions);
  StackPanelRecOptionsAdv = new QWidget(TabSheetStep);
  auto* adv = new QVBoxLayout(StackPanelRecOptionsAdv);
  adv->setContentsMargins(0, 0, 0, 0);
  adv->addWidget(new QLabel(QStringLiteral("Zusätzliche Datenquellen"), StackPanelRecOptionsAdv));
  StackPanelSources = new QWidget(StackPanelRecOptionsAdv);
  new QVBoxLayout(StackPanelSources);
  StackPanelSources->layout()->setContentsMargins(0, 0, 0, 0);
  adv->addWidget(StackPanelSources);
  auto* durForm = new QFormLayout();
  NumberBoxDuration = NumberBox(StackPanelRecOptionsAdv);
  Row(durForm, QStringLiteral("Aufzeichnungsdauer"), NumberBoxDuration)->setText(QStringLiteral("ms"));
  adv->addLayout(durForm);
  CheckBoxDurAuto = new QCheckBox(QStringLiteral("Automatisch ermitteln"), StackPanelRecOptionsAdv);
  CheckBoxDurAuto->setChecked(true);
  adv->addWidget(CheckBoxDurAuto);
  CheckBoxGoToStart = new QCheckBox(QStringLiteral("Ursprüngliche Position nach jeder Aufzeichnung wieder anfahren"),
                                    StackPanelRecOptionsAdv);
  CheckBoxGoToStart->setChecked(true);
  adv->addWidget(CheckBoxGoToStart);
  StackPanelRecOptionsAdv->setVisible(false);
  rec->addWidget(StackPanelRecOptionsAdv);
  rec->addStretch(1);

  // Page "Analyse".
  auto* scroll2 = new QScrollArea();  // ScrollBox2
  scroll2->setWidgetResizable(true);
  TabSheetAnalysis = new QWidget();
  scroll2->setWidget(TabSheetAnalysis);
  PageControl1->addTab(scroll2, QStringLiteral("Analyse"));
  auto* ana = new QVBoxLayout(TabSheetAnalysis);
  auto* stepBox = new QGroupBox(QStringLiteral("Sprungantwort"), TabSheetAnalysis);
  auto* stepForm = new QFormLayout(stepBox);
  LabelValue = new QLabel(stepBox);
  LabelEndValue = new QLabel(stepBox);
  stepForm->addRow(QStringLiteral("Vorgabe"), LabelValue);
  stepForm->addRow(QStringLiteral("Sollwert"), LabelEndValue);
  ana->addWidget(stepBox);
  auto* evalBox = new QGroupBox(QStringLiteral("Auswertung"), TabSheetAnalysis);
  auto* evalForm = new QFormLayout(evalBox);
  LabelTAnr = new QLabel(evalBox);
  LabelTAnr->setToolTip(
    QStringLiteral("Zeitraum zwischen der Änderung des Sollwerts und dem Eintritt des Istwerts in den Zielkorridor."));
  LabelTAusr = new QLabel(evalBox);
  LabelTAusr->setToolTip(QStringLiteral(
    "Zeitraum zwischen der Änderung des Sollwerts und dem letztem Eintritt des Istwerts in den Zielkorridor."));
  LabelError = new QLabel(evalBox);
  evalForm->addRow(QStringLiteral("Anregelzeit"), LabelTAnr);
  evalForm->addRow(QStringLiteral("Ausregelzeit"), LabelTAusr);
  evalForm->addRow(QStringLiteral("Überschwingweite"), LabelError);
  ana->addWidget(evalBox);
  auto* cmpBox = new QGroupBox(QStringLiteral("Vergleich"), TabSheetAnalysis);
  auto* cmp = new QHBoxLayout(cmpBox);
  ButtonPrevStep = new QPushButton(QStringLiteral("<"), cmpBox);
  ButtonNextStep = new QPushButton(QStringLiteral(">"), cmpBox);
  ButtonDelete = new QPushButton(QStringLiteral("Löschen"), cmpBox);
  cmp->addWidget(ButtonPrevStep);
  cmp->addWidget(ButtonNextStep);
  cmp->addWidget(ButtonDelete);
  ana->addWidget(cmpBox);
  ana->addStretch(1);

  // Parameters (CurvyPanelTuning, StackPanelTuningParams).
  auto* tuning = new QHBoxLayout();
  tuning->setSpacing(24);
  content->addLayout(tuning);
  auto* contBox = new QGroupBox(QStringLiteral("Reglerparameter"), this);
  auto* contForm = new QFormLayout(contBox);
  NumberBoxKpVel = NumberBox(contBox);
  LabelKpVelUnit = Row(contForm, QStringLiteral("Verstärkung Geschwindigkeitsregler"), NumberBoxKpVel);
  TrackBarKpVel = Slider(2000, contBox);
  contForm->addRow(QString(), TrackBarKpVel);
  contForm->addRow(QString(), GainScale());
  NumberBoxKpPos = NumberBox(contBox);
  LabelKpPosUnit = Row(contForm, QStringLiteral("Verstärkung Positionsregler"), NumberBoxKpPos);
  TrackBarKpPos = Slider(2000, contBox);
  contForm->addRow(QString(), TrackBarKpPos);
  contForm->addRow(QString(), GainScale());
  TrackBarKpVel->setValue(100);
  TrackBarKpPos->setValue(100);
  tuning->addWidget(contBox);

  auto* profBox = new QGroupBox(QStringLiteral("Profilparameter"), this);
  auto* profForm = new QFormLayout(profBox);
  ComboBoxProfileType = new QComboBox(profBox);
  ComboBoxProfileType->addItems({QStringLiteral("Trapez"), QStringLiteral("Sinus²")});
  profForm->addRow(QStringLiteral("Profiltyp"), ComboBoxProfileType);
  NumberBoxProfileVel = NumberBox(profBox);
  LabelProfileVelUnit = Row(profForm, QStringLiteral("Geschwindigkeit"), NumberBoxProfileVel);
  NumberBoxProfileAcc = NumberBox(profBox);
  LabelProfileAccUnit = Row(profForm, QStringLiteral("Beschleunigung"), NumberBoxProfileAcc);
  NumberBoxProfileDec = NumberBox(profBox);
  LabelProfileDecUnit = Row(profForm, QStringLiteral("Verzögerung "), NumberBoxProfileDec);
  tuning->addWidget(profBox);

  auto* advMain = new QVBoxLayout();  // PanelAdvParamsMain
  ToggleSwitchParamsAdv = new QCheckBox(QStringLiteral("Erweiterte Einstellungen"), this);
  advMain->addWidget(ToggleSwitchParamsAdv);
  StackPanelTuningParamsAdv = new QWidget(this);
  auto* advParams = new QHBoxLayout(StackPanelTuningParamsAdv);
  advParams->setContentsMargins(0, 0, 0, 0);
  auto* ffBox = new QGroupBox(QStringLiteral("Vorsteuerung"), StackPanelTuningParamsAdv);
  auto* ffForm = new QFormLayout(ffBox);
  TrackBarFFVel = Slider(100, ffBox);
  TrackBarFFVel->setTickInterval(10);
  TrackBarFFVel->setTickPosition(QSlider::TicksBelow);
  ffForm->addRow(QStringLiteral("Geschwindigkeit"), TrackBarFFVel);
  ffForm->addRow(QString(), PercentScale());
  TrackBarFFCur = Slider(100, ffBox);
  TrackBarFFCur->setTickInterval(10);
  TrackBarFFCur->setTickPosition(QSlider::TicksBelow);
  ffForm->addRow(QStringLiteral("Strom"), TrackBarFFCur);
  ffForm->addRow(QString(), PercentScale());
  NumberBoxFFVel = NumberBox(ffBox);
  NumberBoxFFCur = NumberBox(ffBox);
  // The two boxes stay hidden but are in use: they are bound to the feed-forward objects,
  // SliderPass compares and sets them, and ParamsFromBoxes reads the feed-forward values from
  // them.
  NumberBoxFFVel->hide();
  NumberBoxFFCur->hide();
  advParams->addWidget(ffBox);
  StackPanelPosWindow = new QGroupBox(QStringLiteral("Zielkorridor"), StackPanelTuningParamsAdv);
  auto* posForm = new QFormLayout(StackPanelPosWindow);
  NumberBoxPosWindow = NumberBox(StackPanelPosWindow);
  LabelPosWindowUnit = Row(posForm, QStringLiteral("Fenster"), NumberBoxPosWindow);
  NumberBoxPosWindowTime = NumberBox(StackPanelPosWindow);
  Row(posForm, QStringLiteral("Verweilzeit"), NumberBoxPosWindowTime)->setText(QStringLiteral("ms"));
  advParams->addWidget(StackPanelPosWindow);
  StackPanelVelWindow = new QGroupBox(QStringLiteral("Zielkorridor"), StackPanelTuningParamsAdv);
  auto* velForm = new QFormLayout(StackPanelVelWindow);
  NumberBoxVelWindow = NumberBox(StackPanelVelWindow);
  LabelVelWindowUnit = Row(velForm, QStringLiteral("Fenster"), NumberBoxVelWindow);
  NumberBoxVelWindowTime = NumberBox(StackPanelVelWindow);
  Row(velForm, QStringLiteral("Verweilzeit"), NumberBoxVelWindowTime)->setText(QStringLiteral("ms"));
  advParams->addWidget(StackPanelVelWindow);
  StackPanelTuningParamsAdv->setVisible(false);
  advMain->addWidget(StackPanelTuningParamsAdv);
  advMain->addStretch(1);
  tuning->addLayout(advMain, 1);

  // Before Init has saved the drive's state a change of the selection does nothing; InitControls
  // calls the handler directly once the settings are read.
  connect(ComboBoxContMode, qOverload<int>(&QComboBox::currentIndexChanged), this, Held([this] {
    if (m_Initialised)
      ComboBoxContModeChange();
  }));
  for (QSlider* s : {TrackBarKpVel, TrackBarKpPos, TrackBarFFCur, TrackBarFFVel})
    connect(s, &QSlider::valueChanged, this, [this, s] { TrackBarTuneChange(s); });
  connect(ToggleSwitchParamsAdv, &QCheckBox::toggled, this, [this] { ToggleSwitchParamsAdvClick(); });
  connect(ToggleSwitchRecOptions, &QCheckBox::toggled, this,
          [this] { StackPanelRecOptionsAdv->setVisible(ToggleSwitchRecOptions->isChecked()); });
  // The same button starts and stops. The sequence's state decides which, not the caption, which
  // StartSequence and SequenceStopped change.
  connect(ButtonSeqSingle, &QPushButton::clicked, this, Held([this] {
    if (m_Sequence->IsRunning())
      ActionSeqStopExecute();
    else
      ActionSeqStartExecute(true);
  }));
  connect(ButtonSeq, &QPushButton::clicked, this, Held([this] {
    if (m_Sequence->IsRunning())
      ActionSeqStopExecute();
    else
      ActionSeqStartExecute(false);
  }));
  // clicked is emitted for the user's clicks but not for setChecked, so ComboBoxContModeChange can
  // restore the box without the handler storing the flag again.
  connect(CheckBoxDurAuto, &QCheckBox::clicked, this, [this] { CheckBoxDurAutoClick(); });
  connect(NumberBoxTargetVal, &TNumberBox::ChangeValue, this, [this] { NumberBoxTargetValChangeValue(); });
  connect(ButtonPrevStep, &QPushButton::clicked, this, [this] { ButtonPrevStepClick(); });
  connect(ButtonNextStep, &QPushButton::clicked, this, [this] { ButtonNextStepClick(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { ButtonDeleteClick(); });
  // The height the chart and the parameters need; the width is what the layout's parts need.
  setMinimumHeight(700);
}

// Needs the stack from BuildForm. On success the library, the frame and the chart functions all
// exist; when no frame could be made the library is unloaded again and m_RecorderLib is null, so
// the destructor would have nothing to unload.
bool TFormTuningWizard::LoadRecorder()
{
  const std::string path = hlp::settings::GetPaths()->Plugin.Root + "Recorder.so";
  TPluginModule module = LoadPlugin(path);
  if (module == nullptr)
    return false;
  m_RecorderLib = module;
  try {
    // The library's init function is optional: GetPluginProc throws when it is not exported, and
    // that is taken as nothing to call. An exception from init itself reaches the outer handler
    // and counts as a failed creation.
    void (*init)() = nullptr;
    try {
      init = GetPluginProc<void (*)()>(module, "ksInitLib");
    } catch (const std::runtime_error&) {
      init = nullptr;
    }
    if (init != nullptr)
      init();
    TPluginModule lib = module;
    m_Recorder = static_cast<IFrameRecorder*>(CallCreate(lib, CurvyPanelTrace));
  } catch (const std::exception& e) {
    m_Sys.ShowMessage(e.what(), eMsgError, eMsgOk);
    m_Recorder = nullptr;
  }
  if (m_Recorder == nullptr) {
    TPluginModule lib = m_RecorderLib;
    UnloadPlugin(lib, nullptr, CurvyPanelTrace);
    m_RecorderLib = nullptr;
    return false;
  }
  CurvyPanelTrace->addWidget(m_Recorder);
  CurvyPanelTrace->setCurrentWidget(m_Recorder);
  m_Recorder->setContentsMargins(6, 6, 6, 6);
  // The engine is shared with the trace window: the sample callback is set with each start.
  m_Recorder->SetUserName(m_Sys.LoadText(kTextWindowName) +
                          (m_Device != nullptr ? " (" + m_Device->GetDispName() + ")" : std::string()));
  m_Recorder->ShowStartStop(false, false);
  // Four channels are the upper limit that SetupRecording keeps to when it collects the checked
  // sources.
  m_Recorder->SetChannelCount(4);
  m_Recorder->SetTimeFactor(0.1);
  // Made after the recorder frame has joined the stack, as the chart functions keep pointers to
  // both. They must also go before the library is unloaded, which the destructor sees to.
  m_ChartFunctions = std::make_unique<CChartFunctions>(m_Recorder, CurvyPanelTrace);
  CurvyPanelTrace->setCurrentWidget(m_Recorder);
  return true;
}

// Saves the operating mode and the power stage before anything can change them, then reads the
// drive, binds the controls and registers the callbacks. Any standard exception on the way becomes
// a false return, and what was set up until then is left for the destructor to undo.
bool TFormTuningWizard::Init(CCfgTuning* tuningGroup)
{
  m_TuningGroup = tuningGroup;
  try {
    if (m_Device != nullptr)
      m_Device->LockModified(true);
    m_Controller->SetObjectLogging(false);
    m_ModeAtInit.Save();
    m_SavedPowerStage = m_Controller->IsPowerStageEnabled();
    m_Initialised = true;  // from here the teardown restores the drive
    IObjDictn* dictn = m_Controller->GetObjDictn();
    m_EncoderResolution = static_cast<uint32_t>(dictn->GetObjectByRef(kEncoderResolution));
    SDefaultGains gains;
    // Leaving here keeps m_Initialised set and m_Registered clear: the destructor puts the drive
    // back but has no notifications to unregister.
    if (!CalcDefaultGains(*m_Controller, gains)) {
      ShowError(kTextNoGains);
      return false;
    }
    m_BaseKpVel = gains.KpVel;
    m_BaseKpPos = gains.KpPos;
    m_DefaultProfile = gains.Profile;
    // The set read from the drive becomes the applied one. ShowSelectedResponse compares stored
    // responses with it, and the destructor uses it to tell whether parameters have to be put
    // back.
    if (ReadParams(*m_Controller, m_Params))
      m_Apply.SetApplied(m_Params);
    UpdateAutoDuration();
    BindParamControls();
    m_ParamConfig->UpdateControls(true);
    m_GainLimits = GainLimits(MotorGainLimitValue(*m_Controller));
    // The subscription reports to the same callback as the bound controls, so a change of these
    // objects takes one path, through ParamChanged, whichever side reports it. The destructor
    // gives it back to the controller.
    m_Subscription = m_Controller->SubscribeObjects(
      &TFormTuningWizard::OnParamChanged, this,
      {TuningRefs::KpVel, TuningRefs::KpPos, TuningRefs::PosWindow, TuningRefs::PosWindowTime, TuningRefs::VelWindow,
       TuningRefs::VelWindowTime});
    if (m_Subscription != nullptr) {
      m_Subscription->SetActive(true);
      m_Subscription->Update(true);
    }
    InitControls();
    m_Controller->Register(&TFormTuningWizard::OnControllerNotify, this);
    if (m_Device != nullptr)
      m_Device->Register(&TFormTuningWizard::OnDeviceNotify, this);
    m_Registered = true;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TFormTuningWizard::BindParamControls()
{
  // The drive's own upper limit wins; the one written in the reference serves when the drive does
  // not have the object.
  const auto high = [this](const SObjRef& ref) {
    SObjEntry* e = m_Controller->GetObject(ref);
    return e != nullptr ? static_cast<double>(e->HighLimit) : static_cast<double>(ref.HighLimit);
  };
  // Object units per slider step: a high limit of 1000 on a slider up to 100 gives 10.
  // ParamChanged and SliderPass use the same scale for the two directions, so it has to be set
  // before either handles a feed-forward value.
  m_FFCurScale = high(TuningRefs::FFCur) / TrackBarFFCur->maximum();
  m_FFVelScale = high(TuningRefs::FFVel) / TrackBarFFVel->maximum();
  const std::pair<QWidget*, const SObjRef*> bindings[] = {
    {NumberBoxKpVel, &TuningRefs::KpVel},           {NumberBoxKpPos, &TuningRefs::KpPos},
    {NumberBoxFFCur, &TuningRefs::FFCur},           {NumberBoxFFVel, &TuningRefs::FFVel},
    {ComboBoxProfileType, &TuningRefs::ProfileType}, {NumberBoxProfileVel, &TuningRefs::ProfileVel},
    {NumberBoxProfileAcc, &TuningRefs::ProfileAcc}, {NumberBoxProfileDec, &TuningRefs::ProfileDec},
    {NumberBoxPosWindow, &TuningRefs::PosWindow},   {NumberBoxPosWindowTime, &TuningRefs::PosWindowTime},
    {NumberBoxVelWindow, &TuningRefs::VelWindow},   {NumberBoxVelWindowTime, &TuningRefs::VelWindowTime},
  };
  // The profile type's items are the drive's values 0 (trapezoid) and 1 (sin²) in this order.
  for (const auto& [control, ref] : bindings)
    m_ParamConfig->AddControlByRef(control, *ref, true);
  NumberBoxProfileVel->SetSmallStep(50);
  NumberBoxProfileAcc->SetSmallStep(100);
  NumberBoxProfileDec->SetSmallStep(100);
  const auto unitOf = [this](const SObjRef& ref) {
    SObjEntry* e = m_Controller->GetObject(ref);
    return e != nullptr ? Q(e->Unit) : QString();
  };
  LabelKpVelUnit->setText(unitOf(TuningRefs::KpVel));
  LabelKpPosUnit->setText(unitOf(TuningRefs::KpPos));
  LabelProfileVelUnit->setText(Q(VelocityUnit()));
  LabelVelWindowUnit->setText(Q(VelocityUnit()));
  LabelPosWindowUnit->setText(Q(PositionUnit()));
  // The motor alone does not settle the unit of acceleration: a load transmission of type 2 also
  // selects the linear text, even with a motor that is not linear.
  bool linear = m_LinearMotor;
  if (CDeviceSettings* settings = m_Controller->GetDeviceSettings())
    linear = linear || settings->GetSysData()->GetLoadTransmission().Type == 2;
  const QString acc = Q(m_Sys.LoadText(linear ? kTextAccUnitLinear : kTextAccUnit));
  LabelProfileAccUnit->setText(acc);
  LabelProfileDecUnit->setText(acc);
}

// Without device settings the text is empty, and the labels that show it are then blank.
std::string TFormTuningWizard::PositionUnit() const
{
  CDeviceSettings* settings = m_Controller->GetDeviceSettings();
  return settings ? CCfgUnits::GetUnitText(settings->GetSysData()->GetUnits().PositionUnit) : std::string();
}

std::string TFormTuningWizard::VelocityUnit() const
{
  CDeviceSettings* settings = m_Controller->GetDeviceSettings();
  return settings ? CCfgUnits::GetUnitText(settings->GetSysData()->GetUnits().VelocityUnit) : std::string();
}

// The default targets must have been computed before, as InitControls does, because they stand in
// for missing settings. Target, duration, automatic flag and source mask exist once per mode, so
// switching the mode brings back that mode's own values.
void TFormTuningWizard::ReadSettings()
{
  using namespace hlp::settings;
  m_TargetVel = ReadInteger(kSection, "TargetVel", m_DefaultTargetVel);
  m_TargetPos = ReadInteger(kSection, "TargetPos", m_DefaultTargetPos);
  m_DurationVel = ReadInteger(kSection, "Tvel", 150);
  m_DurationPos = ReadInteger(kSection, "Tpos", 500);
  m_AutoDurationVel = ReadInteger(kSection, "TvelAuto", 1) != 0;
  m_AutoDurationPos = ReadInteger(kSection, "TposAuto", 1) != 0;
  CheckBoxGoToStart->setChecked(ReadInteger(kSection, "GoToStart", 1) != 0);
  // The default 3 sets bits 0 and 1, the first two sources of a list. BuildSourceChecks hides
  // their boxes, and TraceData takes the actual and demand values from these two channels.
  m_SourcesVel = SourceMaskFromSetting(ReadInteger(kSection, "SrcSelVel", 3));
  m_SourcesPos = SourceMaskFromSetting(ReadInteger(kSection, "SrcSelPos", 3));
}

// The keys must match those in ReadSettings. GoToStart has no member and is read from its check
// box, so this has to run while the controls still exist.
void TFormTuningWizard::WriteSettings()
{
  using namespace hlp::settings;
  WriteInteger(kSection, "TargetVel", m_TargetVel);
  WriteInteger(kSection, "TargetPos", m_TargetPos);
  WriteInteger(kSection, "Tvel", m_DurationVel);
  WriteInteger(kSection, "Tpos", m_DurationPos);
  WriteInteger(kSection, "TvelAuto", m_AutoDurationVel ? 1 : 0);
  WriteInteger(kSection, "TposAuto", m_AutoDurationPos ? 1 : 0);
  WriteInteger(kSection, "GoToStart", CheckBoxGoToStart->isChecked() ? 1 : 0);
  WriteInteger(kSection, "SrcSelVel", static_cast<int>(m_SourcesVel));
  WriteInteger(kSection, "SrcSelPos", static_cast<int>(m_SourcesPos));
}

// Each step uses the one before: the scales give the default targets, ReadSettings falls back on
// those, and ComboBoxContModeChange shows what was read. The analysis page stays hidden until a
// response has been stored.
void TFormTuningWizard::InitControls()
{
  const SDriveScales scales = DriveScales(*m_Controller, m_EncoderResolution);
  // With a velocity factor of 1 the default is 1000. For the position, a factor of 1 and a
  // resolution of 4096 give 4096 * 0.25 = 1024. Fractions are cut, so small factors can lead to 0.
  m_DefaultTargetVel = static_cast<int32_t>(scales.VelocityFactor * 1000.0);
  m_DefaultTargetPos = static_cast<int32_t>(scales.PositionFactor * m_EncoderResolution * 0.25);
  ReadSettings();
  FrameWin10PageControl1->SelectPage(0);
  FrameWin10PageControl1->SetPageVisible(1, false);
  ComboBoxContMode->setEnabled(!m_LinearMotor || hlp::settings::IsTvnMode());
  ComboBoxContModeChange();
  PageControl1Change();
}

// Rebinds the recording page to the chosen mode and loads that mode's target, duration and sources
// from the members. Painting is off meanwhile to avoid flicker, so each way out has to switch it
// on again or the window stays frozen.
void TFormTuningWizard::ComboBoxContModeChange()
{
  setUpdatesEnabled(false);
  const bool known = m_ControllerMode.Choose(ComboBoxContMode->currentIndex());
  IObjDictn* dictn = m_Controller->GetObjDictn();
  m_TargetConfig = std::make_unique<CConfig>(dictn, 0);
  // The old configuration is destroyed before its successor is made. A plain assignment would
  // build the new one first, and two configurations with this window's callback would be alive for
  // a moment.
  m_ActValueConfig.reset();
  m_ActValueConfig = std::make_unique<CConfig>(dictn, 1, &TFormTuningWizard::OnParamChanged, this);
  if (!known) {
    setUpdatesEnabled(true);
    return;
  }
  // The drive's operating mode is left alone: it is the step's, set when a step starts.
  const bool position = m_ControllerMode.IsPosition();
  // The target box keeps the object's range; its value is the window's, written only as a step.
  const SObjRef& target = m_ControllerMode.TargetObject();
  NumberBoxTargetVal->SetMinValue(static_cast<long double>(target.LowLimit));
  NumberBoxTargetVal->SetMaxValue(static_cast<long double>(target.HighLimit));
  m_ActValueConfig->AddControlByRef(LabelActValue, m_ControllerMode.ActualObject(), false);
  StackPanelActValue->setVisible(position);
  const QString unit = Q(position ? PositionUnit() : VelocityUnit());
  LabelUnit1->setText(unit);
  LabelUnit3->setText(unit);
  // A default target cut to 0 would leave the spin buttons without effect, hence a step of at
  // least 1.
  NumberBoxTargetVal->SetSmallStep(std::max(1, position ? m_DefaultTargetPos : m_DefaultTargetVel));
  NumberBoxTargetVal->SetValueInt64(position ? m_TargetPos : m_TargetVel);
  m_DurationInput->SetValueInt(position ? m_DurationPos : m_DurationVel);
  CheckBoxDurAuto->setChecked(position ? m_AutoDurationPos : m_AutoDurationVel);
  NumberBoxDuration->setEnabled(!CheckBoxDurAuto->isChecked());
  // Has to follow the setting of the target value above, since the estimate reads the target from
  // its box.
  if (CheckBoxDurAuto->isChecked())
    UpdateAutoDuration();
  BuildSourceChecks(position ? PositionSources() : VelocitySources(), position ? m_SourcesPos : m_SourcesVel);
  StackPanelPosWindow->setVisible(position);
  StackPanelVelWindow->setVisible(!position);
  m_ActValueConfig->UpdateControls(true);
  m_ActValueConfig->SetActive(PageControl1->currentIndex() == 0);
  // The position gain needs position mode and the recording page. The velocity gain's box serves
  // as the sign for the latter, because SetParamControlsEnabled switches it with the page.
  NumberBoxKpPos->setEnabled(position && NumberBoxKpVel->isEnabled());
  TrackBarKpPos->setEnabled(NumberBoxKpPos->isEnabled());
  setUpdatesEnabled(true);
}

// Replaces the check boxes by one per source of the list, in list order. A source the drive does
// not know still gets a box, without a name, so that box i, bit i of the mask and list entry i
// keep meaning the same source.
void TFormTuningWizard::BuildSourceChecks(const std::vector<SObjRef>& list, uint32_t mask)
{
  for (QCheckBox* box : m_SourceChecks)
    delete box;
  m_SourceChecks.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    SObjEntry* entry = m_Controller->GetObject(list[i]);
    auto* box = new QCheckBox(entry != nullptr ? Q(entry->Name) : QString(), StackPanelSources);
    box->setProperty("objIndex", static_cast<int>(i));
    // Bit i stands for source i: a mask of 5 checks boxes 0 and 2. Shifting a 32-bit value by 32
    // or more is undefined, so later boxes start unchecked.
    box->setChecked(i < 32 && (mask & (1u << i)) != 0);
    box->setVisible(i > 1);
    connect(box, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    StackPanelSources->layout()->addWidget(box);
    m_SourceChecks.push_back(box);
  }
  std::vector<bool> checked;
  for (QCheckBox* box : m_SourceChecks)
    checked.push_back(box->isChecked());
  // Which boxes may be used depends on the whole selection, so it is worked out after the last box
  // has been made.
  const std::vector<bool> enabled = SourceChecksEnabled(checked);
  for (size_t i = 0; i < m_SourceChecks.size(); ++i)
    m_SourceChecks[i]->setEnabled(enabled[i]);
}

// Rebuilds the mask from all boxes rather than flipping one bit: boxes 0, 1 and 3 checked give 1 +
// 2 + 8 = 11.
void TFormTuningWizard::CheckBoxClick()
{
  uint32_t mask = 0;
  std::vector<bool> checked;
  for (size_t i = 0; i < m_SourceChecks.size(); ++i) {
    checked.push_back(m_SourceChecks[i]->isChecked());
    if (checked.back() && i < 32)
      mask |= 1u << i;
  }
  // Pick returns a reference to the first argument in position mode and to the second in velocity
  // mode, so the assignment stores the mask for the current mode and leaves the other alone.
  m_ControllerMode.Pick(m_SourcesPos, m_SourcesVel) = mask;
  const std::vector<bool> enabled = SourceChecksEnabled(checked);
  for (size_t i = 0; i < m_SourceChecks.size(); ++i)
    m_SourceChecks[i]->setEnabled(enabled[i]);
}

// Switches chart and controls between recording and analysis. On the analysis page the parameter
// controls show a stored response's set and are locked; going back shows the set in force again.
// While a step runs, neither direction changes which chart is shown.
void TFormTuningWizard::PageControl1Change()
{
  if (m_Sequence == nullptr)
    return;
  const bool analysis = PageControl1->currentIndex() == 1;
  if (m_ActValueConfig)
    m_ActValueConfig->SetActive(!analysis);
  if (analysis) {
    m_ChartFunctions->SaveAxes();
    if (!m_Sequence->IsRunning()) {
      SetParamControlsEnabled(false);
      ShowSelectedResponse();
    }
  } else {
    SetParamControlsEnabled(true);
    // With a linear motor the recording inputs are available in position mode alone, so coming
    // back to this page must not open them for velocity.
    if (m_LinearMotor)
      SetRecordingInputsEnabled(m_ControllerMode.IsPosition());
    if (!m_Sequence->IsRunning())
      m_ChartFunctions->ShowLiveSeries();
    StackPanelPosWindow->setVisible(m_ControllerMode.IsPosition());
    StackPanelVelWindow->setVisible(!m_ControllerMode.IsPosition());
  }
  if (m_Recorder->IsEvalMode())
    m_Recorder->LeaveEvalMode();
  m_Recorder->RequestRefresh();
}

// Registered with the window as context, so it has to be unregistered with the same function and
// pointer before the window goes. Only changed values matter here, as they can bring new unit
// texts.
void TFormTuningWizard::OnControllerNotify(void* context, eNotify event)
{
  auto* self = static_cast<TFormTuningWizard*>(context);
  if (event != eNotifyValuesChanged)
    return;
  const QString vel = Q(self->VelocityUnit());
  self->LabelProfileVelUnit->setText(vel);
  const QString unit = self->m_ControllerMode.IsVelocity() ? vel : Q(self->PositionUnit());
  self->LabelUnit1->setText(unit);
  self->LabelUnit3->setText(unit);
}

void TFormTuningWizard::OnDeviceNotify(void* context, eNotify event)
{
  // DriveLost runs under the hold, so a release of the window that arrives during the wait does
  // not delete it beneath this call.
  auto* self = static_cast<TFormTuningWizard*>(context);
  // The stop halts the drive and waits for it.
  if (event == eNotifyOffline)
    CHandlerHold::Run(self->m_Hold, [self] { self->m_Sequence->DriveLost(); });
}

void TFormTuningWizard::OnParamChanged(void* context, SObjEntry* entry)
{
  if (entry != nullptr)
    static_cast<TFormTuningWizard*>(context)->ParamChanged(entry);
}

// setValue emits valueChanged before it returns. The flag makes TrackBarTuneChange ignore that
// signal; without it a value reported by the drive would be marked as a user's move and written
// back.
void TFormTuningWizard::SetSlider(QSlider* slider, int position)
{
  m_AdjustingSlider = true;
  slider->setValue(position);
  m_AdjustingSlider = false;
}

void TFormTuningWizard::ParamChanged(SObjEntry* entry)
{
  const double value = static_cast<double>(entry->Value);
  // The four objects behind the sliders, in the order velocity gain, position gain, feed-forward
  // current and feed-forward velocity. The slider's present position is handed in as well, as the
  // position functions take it into account.
  if (entry->SubIndex == 1 && entry->Index == 0x2344)
    SetSlider(TrackBarKpVel, GainSliderPosition(value, m_BaseKpVel, TrackBarKpVel->value()));
  else if (entry->SubIndex == 1 && entry->Index == 0x2348)
    SetSlider(TrackBarKpPos, GainSliderPosition(value, m_BaseKpPos, TrackBarKpPos->value()));
  else if (entry->SubIndex == 1 && entry->Index == 0x2349)
    SetSlider(TrackBarFFCur, FFSliderPosition(value, m_FFCurScale, TrackBarFFCur->value()));
  else if (entry->SubIndex == 1 && entry->Index == 0x234A)
    SetSlider(TrackBarFFVel, FFSliderPosition(value, m_FFVelScale, TrackBarFFVel->value()));
  CTuningData* data = m_TuningGroup != nullptr ? &m_TuningGroup->GetTuningData() : nullptr;
  // StoreTuningParam files the value and tells what kind it was: a profile value changes the
  // expected duration, an actual value goes on to the sequence. It is told about a return move
  // because the profile velocity in the drive is then borrowed and not the user's.
  const eTuningParamChange change =
    StoreTuningParam(m_Values, entry->Index, entry->SubIndex, entry->Value, m_Sequence->IsReturnMoveActive(), data);
  if (change == eTuningParamProfile)
    UpdateAutoDuration();
  else if (change == eTuningParamActual)
    m_Sequence->SetActuals(m_Values.ActPos, m_Values.ActVel);
}

// The leading :: is required, since inside the class the name finds this member and hides the free
// function. An exception becomes -1, which the caller passes on to AutoDuration as the estimate.
int TFormTuningWizard::ExpectedDuration(uint32_t mode, int64_t from, int64_t to)
{
  try {
    return ::ExpectedDuration(mode, from, to, m_Params, m_DefaultProfile, DriveScales(*m_Controller, m_EncoderResolution));
  } catch (const std::exception&) {
    return -1;
  }
}

// Does nothing for an unknown mode or one whose duration is set by hand. The first check covers
// calls made before the constructor has created the duration input.
void TFormTuningWizard::UpdateAutoDuration()
{
  if (!m_DurationInput)
    return;
  if (!m_ControllerMode.IsKnown() || !m_ControllerMode.Pick(m_AutoDurationPos, m_AutoDurationVel))
    return;
  const uint32_t mode = m_ControllerMode.Mode();
  // The step is estimated from 0 to the target, whatever the actual position: the position target
  // is relative.
  const int t = ExpectedDuration(mode, 0, Trunc64(NumberBoxTargetVal->Value()));
  const int64_t d = AutoDuration(mode, t, static_cast<int64_t>(m_DurationParam.GetMax()), 50);
  m_DurationInput->SetValueInt64(d);
  // Read back from the input instead of storing d, so the member holds the value as the input took
  // it.
  m_ControllerMode.Pick(m_DurationPos, m_DurationVel) = static_cast<int32_t>(m_DurationInput->GetValueInt64());
}

void TFormTuningWizard::CheckBoxDurAutoClick()
{
  const bool automatic = CheckBoxDurAuto->isChecked();
  NumberBoxDuration->setEnabled(!automatic);
  // Stored before the call below, because UpdateAutoDuration returns at once while the flag of the
  // current mode is off. Switching to manual keeps the last duration in the box.
  m_ControllerMode.Pick(m_AutoDurationPos, m_AutoDurationVel) = automatic;
  if (automatic)
    UpdateAutoDuration();
}

void TFormTuningWizard::NumberBoxTargetValChangeValue()
{
  if (CheckBoxDurAuto->isChecked())
    UpdateAutoDuration();
}

void TFormTuningWizard::ToggleSwitchParamsAdvClick()
{
  StackPanelTuningParamsAdv->setVisible(ToggleSwitchParamsAdv->isChecked());
}

// A drag can emit many changes in quick succession, so a move only leaves a mark here and the
// timer writes the latest position. The drive thus gets fewer writes, and none from within the
// slider's signal.
void TFormTuningWizard::TrackBarTuneChange(QSlider* slider)
{
  if (m_AdjustingSlider)
    return;
  // The array order gives the numbers used by SliderPass: 0 and 1 are the velocity and position
  // gains, 2 and 3 the feed-forward of current and velocity.
  const QSlider* sliders[] = {TrackBarKpVel, TrackBarKpPos, TrackBarFFCur, TrackBarFFVel};
  for (int i = 0; i < 4; ++i)
    if (sliders[i] == slider)
      m_SliderPass.Mark(i);
}

void TFormTuningWizard::TimerMainTimer()
{
  if (m_Hold->IsReleased())
    return;
  const CHandlerHold::CScope scope(m_Hold);
  // Due is asked on each tick, ahead of the sequence, so its interval goes on counting. The pass
  // itself follows Tick; the scope above keeps the window alive even if it is released while Tick
  // waits.
  const bool pass = m_SliderPass.Due(CStepSequence::kTickMs);
  m_Sequence->Tick();
  if (pass)
    SliderPass();
}

// Writes at most one gain and one feed-forward value per pass, each at the slider's position now
// and not at the time of the mark. Further marks wait for later passes.
void TFormTuningWizard::SliderPass()
{
  IObjDictn* dictn = m_Controller->GetObjDictn();
  const int gain = m_SliderPass.NextGain();
  if (gain >= 0) {
    const int32_t base = gain == 0 ? m_BaseKpVel : m_BaseKpPos;
    QSlider* slider = gain == 0 ? TrackBarKpVel : TrackBarKpPos;
    TNumberBox* box = gain == 0 ? NumberBoxKpVel : NumberBoxKpPos;
    // With a base of 0 no gain can be derived from the slider, and the mark is left standing.
    // Otherwise it is cleared before the write, so a write that fails is reported once and not
    // repeated with every pass.
    if (base != 0) {
      m_SliderPass.Clear(gain);
      const uint32_t g = GainFromSlider(slider->value(), base, m_GainLimits);
      // Several slider positions can lead to the same gain, and then there is nothing to write. A
      // slider disabled since the mark was set, for instance by a change to the analysis page,
      // writes nothing either.
      if (slider->isEnabled() && static_cast<int64_t>(g) != Trunc64(box->Value())) {
        box->SetValueInt64(g);
        try {
          dictn->SetObjectByRef(gain == 0 ? TuningRefs::KpVel : TuningRefs::KpPos, g);
        } catch (const std::exception& e) {
          ShowErrorText(e.what());
        }
      }
    }
  }
  const int ff = m_SliderPass.NextFF();
  if (ff >= 0) {
    const double scale = ff == 2 ? m_FFCurScale : m_FFVelScale;
    QSlider* slider = ff == 2 ? TrackBarFFCur : TrackBarFFVel;
    TNumberBox* box = ff == 2 ? NumberBoxFFCur : NumberBoxFFVel;
    const SObjRef& ref = ff == 2 ? TuningRefs::FFCur : TuningRefs::FFVel;
    SObjEntry* entry = m_Controller->GetObject(ref);
    if (entry != nullptr && scale != 0) {
      m_SliderPass.Clear(ff);
      // The result is held within the limits of the drive's own object, which is why the entry is
      // looked up first and the mark kept when it does not exist.
      const int64_t v = FFFromSlider(slider->value(), scale, entry->LowLimit, entry->HighLimit);
      if (slider->isEnabled() && v != Trunc64(box->Value())) {
        box->SetValueInt64(v);
        try {
          dictn->SetObjectByRef(ref, v);
        } catch (const std::exception& e) {
          ShowErrorText(e.what());
        }
      }
    }
  }
}

// Locks or opens all parameter controls together with their binding to the drive's objects. The
// position gain needs position mode on top, and its slider follows its box.
void TFormTuningWizard::SetParamControlsEnabled(bool enabled)
{
  setUpdatesEnabled(false);
  NumberBoxKpVel->setEnabled(enabled);
  TrackBarKpVel->setEnabled(enabled);
  NumberBoxKpPos->setEnabled(enabled && m_ControllerMode.IsPosition());
  TrackBarKpPos->setEnabled(NumberBoxKpPos->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxProfileType, NumberBoxProfileVel, NumberBoxProfileAcc,
                                                    NumberBoxProfileDec, TrackBarFFVel, TrackBarFFCur, NumberBoxPosWindow,
                                                    NumberBoxPosWindowTime, NumberBoxVelWindow, NumberBoxVelWindowTime})
    w->setEnabled(enabled);
  m_ParamConfig->SetActive(enabled);
  // The boxes may still hold the set of a stored response from the analysis page. The set in force
  // is put back first, then the bound controls are updated. Before Init there is no set to show.
  if (enabled && m_Initialised) {
    ShowParams(m_Params);
    m_ParamConfig->UpdateControls(true);
  }
  setUpdatesEnabled(true);
}

// Fills the boxes from a set; ParamsFromBoxes goes the other way. A new field of STuningParams has
// to be added to both, or it is lost when SequenceStopped takes the set from the boxes.
void TFormTuningWizard::ShowParams(const STuningParams& p)
{
  NumberBoxKpVel->SetValueInt64(p.KpVel);
  NumberBoxKpPos->SetValueInt64(p.KpPos);
  // A profile type the box does not offer shows no item; the value stays the drive's.
  ComboBoxProfileType->setCurrentIndex(p.ProfileType >= 0 && p.ProfileType < ComboBoxProfileType->count() ? p.ProfileType : -1);
  NumberBoxProfileVel->SetValueInt64(p.ProfileVel);
  NumberBoxProfileAcc->SetValueInt64(p.ProfileAcc);
  NumberBoxProfileDec->SetValueInt64(p.ProfileDec);
  NumberBoxFFCur->SetValueInt64(p.FFCur);
  NumberBoxFFVel->SetValueInt64(p.FFVel);
  NumberBoxPosWindow->SetValueInt64(p.PosWindow);
  NumberBoxPosWindowTime->SetValueInt64(p.PosWindowTime);
  NumberBoxVelWindow->SetValueInt64(p.VelWindow);
  NumberBoxVelWindowTime->SetValueInt64(p.VelWindowTime);
}

STuningParams TFormTuningWizard::ParamsFromBoxes() const
{
  STuningParams p;
  // Unsigned values go through 64 bits: 3000000000 fits uint32 but lies outside int32, where
  // Trunc32 would turn it into INT32_MIN.
  p.KpVel = static_cast<uint32_t>(Trunc64(NumberBoxKpVel->Value()));
  p.KpPos = static_cast<uint32_t>(Trunc64(NumberBoxKpPos->Value()));
  p.FFCur = Trunc32(NumberBoxFFCur->Value());
  p.FFVel = Trunc32(NumberBoxFFVel->Value());
  // No item chosen: the drive's own type, never the box's -1.
  p.ProfileType = ComboBoxProfileType->currentIndex() >= 0 ? ComboBoxProfileType->currentIndex() : m_Params.ProfileType;
  p.ProfileVel = static_cast<uint32_t>(Trunc64(NumberBoxProfileVel->Value()));
  p.ProfileAcc = static_cast<uint32_t>(Trunc64(NumberBoxProfileAcc->Value()));
  p.ProfileDec = static_cast<uint32_t>(Trunc64(NumberBoxProfileDec->Value()));
  p.PosWindow = static_cast<uint32_t>(Trunc32(NumberBoxPosWindow->Value()));
  p.PosWindowTime = Trunc32(NumberBoxPosWindowTime->Value());
  p.VelWindow = Trunc32(NumberBoxVelWindow->Value());
  p.VelWindowTime = Trunc32(NumberBoxVelWindowTime->Value());
  return p;
}

bool TFormTuningWizard::ApplyParameters(std::string& failure)
{
  // The step drives the motor with the gains it was started with, and its move back borrows
  // the profile velocity: a set written meanwhile would change both under it.
  if (m_Sequence != nullptr && m_Sequence->IsActive()) {
    failure = m_Sys.LoadText(kTextApplyDuringStep);
    return false;
  }
  STuningParams set = m_Params;
  SStepResponse shown;
  // On the analysis page the set of the response on show is applied, on the other page the set in
  // force. If no response is stored under the selected index, the set in force is used as well.
  if (PageControl1->currentIndex() == 1 && m_ChartFunctions->GetResponse(m_SelectedResponse, shown))
    set = shown.Params;
  return m_Apply.Apply(set, m_Params, failure);
}

// ---- the test ----

bool TFormTuningWizard::SetupRecording()
{
  // The sequence keeps the divider because StartRecording and SequenceStopped need the same one
  // later. One step of it is 0.1 ms, so a divider of 5 means a sample every 0.5 ms.
  const int32_t divider = SampleDivider(static_cast<double>(NumberBoxDuration->Value()));
  m_Sequence->SetSampleDivider(divider);
  m_Recorder->SetChannelCount(4);
  const std::vector<SObjRef>& list = m_ControllerMode.IsPosition() ? PositionSources() : VelocitySources();
  std::vector<SRecordSignal> sources;
  std::vector<SObjEntry*> entries;
  for (QCheckBox* box : m_SourceChecks) {
    const size_t i = static_cast<size_t>(box->property("objIndex").toInt());
    SObjEntry* entry = i < list.size() ? m_Controller->GetObject(list[i]) : nullptr;
    // Unchecked boxes, sources the drive does not have and any beyond the fourth are passed over.
    // entries grows together with sources, so that entries[k] is the object recorded on channel k
    // below.
    if (!box->isChecked() || entry == nullptr || sources.size() == 4)
      continue;
    // An object that states no size is recorded as 4 bytes.
    sources.push_back({entry->Index, entry->SubIndex, entry->Size > 0 ? entry->Size : 4, entry->Unit});
    entries.push_back(entry);
  }
  int32_t node = m_Device != nullptr ? m_Device->GetNodeNumber() : 0;
  const SRecordChannels channels = BuildChannels(node, divider, sources);
  const std::string velocityUnitText =
    m_Controller->GetDeviceSettings() ? CSysData::GetVelocityUnitText(m_Controller->GetDeviceSettings()->GetSysData()->GetUnits())
                                      : std::string();
  for (size_t k = 0; k < channels.Axes.size(); ++k) {
    QLineSeries* curve = m_Recorder->AddCurveOnAxis(static_cast<int>(k), channels.Axes[k], entries[k]->DataType, 1.0);
    if (curve == nullptr) {
      m_Sys.ShowMessage("Internal Error: Setup recorder", eMsgInformation, eMsgOk);
      return false;
    }
    curve->setName(Q(entries[k]->Name));
    // The first two channels, actual and demand, keep solid lines; additional sources are dotted
    // to tell them apart.
    if (k >= 2) {
      QPen pen = curve->pen();
      pen.setStyle(Qt::DotLine);
      curve->setPen(pen);
    }
    if (QValueAxis* axis = m_Recorder->GetValueAxis(channels.Axes[k])) {
      const bool velocity = strcasecmp(entries[k]->Unit.c_str(), velocityUnitText.c_str()) == 0;
      axis->setTitleText(Q(velocity ? VelocityUnit() : entries[k]->Unit));
    }
  }
  m_TraceSetup = channels.Request;
  // Uses the step's start and end from the sequence, which must be known by now. That is why this
  // method is handed to Start as a callback instead of being called ahead of it.
  m_TraceTrigger = BuildStepTrigger(m_ControllerMode.Mode(), m_Sequence->StepStart(), m_Sequence->StepEnd(),
                                    m_Sequence->IsSingleRun(), m_TraceSetup.Tag[1]);
  return true;
}

// Returns true when the step must not go on, after telling the user why. It is asked before a
// start and again in StartRecording, because powering the drive on takes time in between.
bool TFormTuningWizard::RefuseOnBusyRecorder()
{
  std::string user;
  if (m_Recorder == nullptr || !m_Recorder->IsEngineBusy(user))
    return false;
  // The other window's recording goes on: a step neither stops it nor takes its engine.
  std::string reason = m_Sys.LoadText(user.empty() ? kTextEngineBusy : kTextEngineBusyFor);
  // The text for a known user holds a %s where the name belongs, and 2 is the length of that mark.
  // A text without it is shown as it stands.
  if (const size_t at = reason.find("%s"); at != std::string::npos)
    reason.replace(at, 2, user);
  ShowErrorText(m_Sys.LoadText(eSeqMsgRecordNotStarted) + "\n\n" + reason);
  return true;
}

bool TFormTuningWizard::StartRecording()
{
  // Another window may have taken the shared engine since the step began.
  if (RefuseOnBusyRecorder())
    return false;
  if (m_Recorder->IsRecording())
    m_Recorder->StopRecording(false);
  ITraceData* data = m_Controller->GetTraceData();
  if (data == nullptr)
    return false;
  // A trace window may have polled its own drive in between.
  m_Recorder->GetRecorder()->SetSampleCallback(&TraceDataPoll, data);
  // Command 1 goes with the start and 0 with the stop; the rest of the request stays as
  // SetupRecording built it, so the stop addresses the same trace.
  m_TraceSetup.Command = 1;
  // From the first write on the drive's trace is this window's to disarm.
  m_TraceArmed = true;
  // m_TraceArmed is set before this call, so a Configure that fails halfway still leads
  // StopRecording to disarm the trace.
  if (!data->Configure(m_TraceSetup, m_TraceTrigger) || m_Recorder->GetCurveCount() == 0)
    return false;
  {
    // Emptied before recording starts, so no sample of an earlier run gets into this response.
    // TraceData fills both vectors under the same lock.
    const std::lock_guard<std::mutex> lock(m_SampleLock);
    m_SamplesActual.clear();
    m_SamplesDemand.clear();
  }
  QValueAxis* axis = m_Recorder->GetValueAxis(0);
  m_ChartFunctions->SetStepValues(m_Sequence->StepStart(), m_Sequence->StepEnd(), axis);
  if (axis != nullptr)
    axis->setTitleText(LabelUnit1->text());
  m_Recorder->SetTimeFactor(0.1);
  m_Recorder->SetFixedBuffer(kStepSamples, m_Sequence->SampleDivider());
  m_Recorder->StartRecording(kStepSamples, m_Sequence->SampleDivider(), 2, m_Sequence->IsSingleRun());
  return true;
}

// Both have to be true: the engine is shared, so its running alone could be another window's
// recording.
bool TFormTuningWizard::IsRecorderRunning() { return m_Recorder->IsRecording() && m_Recorder->GetRecorder()->IsRunning(); }

int TFormTuningWizard::PollRecorder(int kind) { return m_Recorder->GetRecorder()->Poll(kind); }

int TFormTuningWizard::ReadRecording()
{
  ITraceData* data = m_Controller->GetTraceData();
  return data != nullptr ? data->Poll(2) : 0;
}

void TFormTuningWizard::StopRecording()
{
  // Only this window's own recording: another window's on the shared engine goes on, and the
  // drive's trace stays armed for it.
  if (m_Recorder->IsRecording())
    m_Recorder->StopRecording(false);
  if (!m_TraceArmed)
    return;
  // Cleared before the write, so a disarm that fails is not tried again by the next stop. Its
  // exception is dropped because stopping has to carry on, also during teardown.
  m_TraceArmed = false;
  m_TraceSetup.Command = 0;
  try {
    if (ITraceData* data = m_Controller->GetTraceData())
      data->Configure(m_TraceSetup, m_TraceTrigger);
  } catch (const std::exception&) {
  }
}

// Takes one sample of all channels. The first two values, actual and demand, are collected for the
// evaluation, so values must hold at least two; the complete sample goes to the live chart.
void TFormTuningWizard::TraceData(const int32_t* values, int32_t counter)
{
  {
    // The lock ends with this block, so the recorder is not called while it is held. Both vectors
    // are cleared and filled together, which keeps them equally long.
    const std::lock_guard<std::mutex> lock(m_SampleLock);
    // A continuous run delivers one buffer per cycle: the newest one counts.
    if (m_SamplesActual.size() >= static_cast<size_t>(kStepSamples)) {
      m_SamplesActual.clear();
      m_SamplesDemand.clear();
    }
    m_SamplesActual.push_back(values[0]);
    m_SamplesDemand.push_back(values[1]);
  }
  m_Recorder->PushSample(0, values, counter);
}

bool TFormTuningWizard::GoToStart() { return CheckBoxGoToStart->isChecked(); }

void TFormTuningWizard::ScaleAxes() { m_ChartFunctions->ScaleAxes(); }

void TFormTuningWizard::SetProfileVelocityBound(bool bound)
{
  // Off its object while the return move borrows the profile velocity: the box keeps the
  // user's value, which the return's end writes back and the stored response keeps.
  if (bound == m_ProfileVelBound)
    return;
  m_ProfileVelBound = bound;
  if (bound)
    m_ParamConfig->AddControlByRef(NumberBoxProfileVel, TuningRefs::ProfileVel, true);
  else
    m_ParamConfig->RemoveControl(NumberBoxProfileVel);
  // The other profile boxes are locked on the analysis page, so binding the box again must not
  // open it there.
  NumberBoxProfileVel->setEnabled(bound && PageControl1->currentIndex() == 0);
}

int64_t TFormTuningWizard::ProfileVelocityBox() { return Trunc64(NumberBoxProfileVel->Value()); }

// Starts a single or a continuous test with the values in the boxes. Nothing happens while a step
// or its return move is under way, before Init, or once the window has been released.
void TFormTuningWizard::ActionSeqStartExecute(bool single)
{
  if (m_Sequence->IsRunning() || m_Sequence->IsReturning() || !m_Initialised || m_Hold->IsReleased())
    return;
  const CHandlerHold::CScope scope(m_Hold);
  // The checks run in this order and stop at the first refusal, so the user gets one message and
  // not two.
  if (RefuseOnVirtualDrive(m_Controller->GetDevice(), m_Sys) || RefuseOnBusyRecorder())
    return;
  SSequenceStart s;
  s.Mode = m_ControllerMode.Mode();
  s.TargetValue = static_cast<double>(NumberBoxTargetVal->Value());
  s.Single = single;
  s.PosWindow = Trunc64(NumberBoxPosWindow->Value());
  s.PosWindowTime = Trunc64(NumberBoxPosWindowTime->Value());
  s.VelWindow = Trunc64(NumberBoxVelWindow->Value());
  s.VelWindowTime = Trunc64(NumberBoxVelWindowTime->Value());
  // The target is remembered under the current mode only if that mode is known; this is the value
  // WriteSettings saves.
  if (m_ControllerMode.IsKnown())
    m_ControllerMode.Pick(m_TargetPos, m_TargetVel) = Trunc32(NumberBoxTargetVal->Value());
  m_ControllerMode.Pick(m_DurationPos, m_DurationVel) = Trunc32(NumberBoxDuration->Value());
  // The power-on waits for the drive: no second start meanwhile.
  const bool singleEnabled = ButtonSeqSingle->isEnabled();
  const bool contEnabled = ButtonSeq->isEnabled();
  ButtonSeqSingle->setEnabled(false);
  ButtonSeq->setEnabled(false);
  // Returns 0 when the step has begun, otherwise a message number. The call can wait for the drive
  // while events are handled, which is why both buttons are off and the hold is checked
  // afterwards.
  const int result = m_Sequence->Start(s, [this] { return SetupRecording(); });
  if (m_Hold->IsReleased())
    return;  // the window goes; the start has ended with the drive halted
  // The saved states are restored, not simply set to true, because a button may have been off
  // before the start. After a success StartSequence decides which button is usable.
  if (result != 0) {
    ButtonSeqSingle->setEnabled(singleEnabled);
    ButtonSeq->setEnabled(contEnabled);
  }
  // Busy and stopped are not errors to the user and stay silent. A failed write of the corridor
  // shows the sequence's own error text; other numbers are looked up as text ids.
  switch (result) {
    case 0: StartSequence(); break;
    case eSeqMsgBusy: break;
    case eSeqMsgStopped: break;
    case eSeqMsgContMode: m_Sys.ShowMessage("Internal Error: ContMode!", eMsgInformation, eMsgOk); break;
    case eSeqMsgCorridorWrite: ShowErrorText(m_Sequence->LastError()); break;
    default: ShowError(result); break;
  }
}

// The inputs are locked first, which turns the other start button off. The pressed one was
// disabled before the start and is now enabled again as the stop button.
void TFormTuningWizard::StartSequence()
{
  FrameWin10PageControl1->SetPageVisible(1, false);
  SetRecordingInputsEnabled(false);
  QPushButton* pressed = m_Sequence->IsSingleRun() ? ButtonSeqSingle : ButtonSeq;
  pressed->setText(QStringLiteral("Anhalten"));
  pressed->setEnabled(true);
}

// Opens or locks the inputs of a recording. The mode box does not follow the argument: the kind of
// motor decides, and a step or its return move keeps it off in any case.
void TFormTuningWizard::SetRecordingInputsEnabled(bool enabled)
{
  ComboBoxContMode->setEnabled(!m_LinearMotor || hlp::settings::IsTvnMode());
  NumberBoxTargetVal->setEnabled(enabled);
  // Only the button that did not start the run is handled here; the one pressed serves as the stop
  // button and is switched by the start and stop handlers.
  QPushButton* other = m_Sequence->IsSingleRun() ? ButtonSeq : ButtonSeqSingle;
  other->setEnabled(enabled && !m_Sequence->IsReturning());
  NumberBoxDuration->setEnabled(enabled && !CheckBoxDurAuto->isChecked());
  CheckBoxDurAuto->setEnabled(enabled);
  StackPanelSources->setEnabled(enabled);
  if (m_Sequence->IsRunning() || m_Sequence->IsReturning())
    ComboBoxContMode->setEnabled(false);  // the step, with its move back, owns the drive's mode
}

// The hold is taken because the stop waits for the drive and the window could be released
// meanwhile. Message 0 means a stop without an error text.
void TFormTuningWizard::ActionSeqStopExecute()
{
  const CHandlerHold::CScope scope(m_Hold);
  if (m_Sequence->IsRunning())
    m_Sequence->Stop(0);
}

void TFormTuningWizard::SequenceStopping()
{
  // The halt waits for the drive: a second "Anhalten" would be a second stop.
  ButtonSeq->setEnabled(false);
  ButtonSeqSingle->setEnabled(false);
}

void TFormTuningWizard::ModeNotPutBack() { ShowErrorText(m_Sys.LoadText(kTextModeNotPutBack)); }

// Ends a run in the window: resets buttons and inputs, then makes a response out of the collected
// samples and the parameters on show. The analysis page is offered as soon as one response is
// stored.
void TFormTuningWizard::SequenceStopped(int messageId)
{
  const CWaitCursor wait;
  m_ChartFunctions->ScaleAxes();
  m_ChartFunctions->SaveAxes();
  ButtonSeq->setText(QStringLiteral("Kontinuierlich"));
  ButtonSeqSingle->setText(QStringLiteral("Einmal"));
  if (messageId != 0)
    ShowError(messageId);
  SetRecordingInputsEnabled(!(m_LinearMotor && m_ControllerMode.IsVelocity()));
  // A return move still under way keeps both start buttons off until it ends.
  ButtonSeq->setEnabled(!m_Sequence->IsReturning());
  ButtonSeqSingle->setEnabled(!m_Sequence->IsReturning());
  // Read from the boxes and not from the drive, because a return move may have put its own profile
  // velocity into the drive while the box keeps the user's.
  m_Params = ParamsFromBoxes();
  std::vector<double> actual, demand;
  {
    // Copied under the lock, so the evaluation works on fixed data and does not hold up TraceData.
    const std::lock_guard<std::mutex> lock(m_SampleLock);
    actual = m_SamplesActual;
    demand = m_SamplesDemand;
  }
  if (m_ChartFunctions->AddStepResponse(m_Params, m_ControllerMode.Mode(), LabelUnit1->text().toStdString(),
                                        m_Sequence->StepStart(), m_Sequence->StepEnd(), actual, demand,
                                        m_Sequence->SampleDivider() * 0.1)) {
    // A new response takes the index equal to the old count: with two stored it is selected as
    // index 2 and the count becomes 3. m_ResponseCount thus follows the list in the chart
    // functions.
    m_SelectedResponse = m_ResponseCount;
    ++m_ResponseCount;
  }
  UpdateStepButtons();
  FrameWin10PageControl1->SetPageVisible(1, m_ResponseCount > 0);
}

// Called when the drive has finished moving back. If the profile velocity could not be restored,
// the message names the value from the box, which is the one the drive should hold.
void TFormTuningWizard::ReturnFinished(bool profileRestored)
{
  if (!profileRestored)
    ShowErrorText(m_Sys.LoadTextFmt1(kTextProfileNotRestored, static_cast<int>(ProfileVelocityBox())));
  if (!m_Sequence->IsRunning()) {
    // The target box shows whether the last call of SetRecordingInputsEnabled opened the inputs,
    // so the start buttons stay off for a linear motor in velocity mode. If a new step is already
    // running, nothing is touched.
    ButtonSeq->setEnabled(NumberBoxTargetVal->isEnabled());
    ButtonSeqSingle->setEnabled(NumberBoxTargetVal->isEnabled());
    ComboBoxContMode->setEnabled(!m_LinearMotor || hlp::settings::IsTvnMode());
  }
}

void TFormTuningWizard::ShowError(int id)
{
  if (id == eSeqMsgDeviceLost)
    ShowErrorText(m_Sys.LoadText(id));
  else if (id > 0)
    ShowErrorText(m_Sys.LoadText(id));
}

// The text is queued on the window's event loop. The lambda captures the service pointer and a
// weak reference instead of this, and the destructor resets m_Life first, so a text still waiting
// then is dropped.
void TFormTuningWizard::ShowErrorText(const std::string& text)
{
  // Shown once the current tick has ended, so the test never waits inside a message box.
  std::weak_ptr<char> life = m_Life;
  ISys* sys = &m_Sys;
  QMetaObject::invokeMethod(
    this,
    [life, sys, text] {
      if (!life.expired())
        sys->ShowMessage(text, eMsgError, eMsgOk);
    },
    Qt::QueuedConnection);
}

// ---- comparison ----

void TFormTuningWizard::UpdateStepButtons()
{
  // With three responses and index 2 selected, previous is on and next is off. With none, 0 < -1
  // is false and index 0 turns previous off, so both are off.
  ButtonPrevStep->setEnabled(m_SelectedResponse != 0);
  ButtonNextStep->setEnabled(m_SelectedResponse < m_ResponseCount - 1);
}

void TFormTuningWizard::ButtonPrevStepClick()
{
  m_SelectedResponse = std::max(0, m_SelectedResponse - 1);
  UpdateStepButtons();
  ShowSelectedResponse();
}

void TFormTuningWizard::ButtonNextStepClick()
{
  m_SelectedResponse = std::min(m_ResponseCount - 1, m_SelectedResponse + 1);
  UpdateStepButtons();
  ShowSelectedResponse();
}

// Removes the response on show and moves the selection to a neighbour. The count is lowered
// together with the list, because the selection below is limited by the new count.
void TFormTuningWizard::ButtonDeleteClick()
{
  if (m_ResponseCount <= 0)
    return;
  --m_ResponseCount;
  m_ChartFunctions->DeleteResponse(m_SelectedResponse);
  if (m_ResponseCount > 0) {
    // The button still shows the state before the deletion. If there was a later response, it
    // moves up into the same index: deleting 1 of three leaves 1 selected. Deleting the last one,
    // index 2, selects 1.
    if (ButtonNextStep->isEnabled())
      m_SelectedResponse = std::min(m_ResponseCount - 1, m_SelectedResponse);
    else
      m_SelectedResponse = std::max(0, m_SelectedResponse - 1);
    UpdateStepButtons();
    ShowSelectedResponse();
  }
  UpdateStepButtons();
  // Without responses there is nothing to analyse: the page is hidden, the live chart returns and
  // the recording page is selected.
  if (m_ResponseCount == 0) {
    m_SelectedResponse = 0;
    FrameWin10PageControl1->SetPageVisible(1, false);
    m_ChartFunctions->ShowLiveSeries();
    FrameWin10PageControl1->SelectPage(0);
  }
}

void TFormTuningWizard::ShowSelectedResponse()
{
  SStepResponse r;
  if (!m_ChartFunctions->GetResponse(m_SelectedResponse, r))
    return;
  ShowResponse(r);
  if (m_TuningGroup != nullptr) {
    // A shown set that differs from the applied one marks its group as modified, so that the host
    // can have it applied. The flags are only set here, not taken back when a later response
    // matches.
    if (ContParamsDiffer(r.Params, m_Apply.Applied()))
      m_TuningGroup->GetTuningData().SetContParamsModified(true);
    if (ProfileParamsDiffer(r.Params, m_Apply.Applied()))
      m_TuningGroup->GetTuningData().SetProfileParamsModified(true);
  }
}

// Shows a stored response with the parameters it was recorded with. These are for display:
// m_Params is left alone, and SetParamControlsEnabled brings it back on the recording page.
void TFormTuningWizard::ShowResponse(const SStepResponse& r)
{
  m_ChartFunctions->ShowStepResponse(r);
  m_ChartFunctions->ShowStepResponse(r);
  const QString unit = Q(r.UnitText);
  // A rise time of 0 stands for a response without a result, and all three values become dashes. A
  // settling time of 0 next to a valid rise time turns only that one into a dash.
  if (r.RiseTime != 0) {
    LabelTAnr->setText(QString::number(r.RiseTime) + QStringLiteral(" ms"));
    LabelTAusr->setText(r.SettlingTime != 0 ? QString::number(r.SettlingTime) + QStringLiteral(" ms")
                                            : QStringLiteral("-"));
    LabelError->setText(QString::number(r.Overshoot) + QStringLiteral(" ") + unit);
  } else {
    LabelTAnr->setText(QStringLiteral("-"));
    LabelTAusr->setText(QStringLiteral("-"));
    LabelError->setText(QStringLiteral("-"));
  }
  LabelValue->setText(ComboBoxContMode->itemText(static_cast<int>(r.Mode)));
  LabelEndValue->setText(QString::number(r.TargetValue) + QStringLiteral(" ") + unit);
  // Held over all four sliders, so that none of these positions is marked as a user's move and
  // written to the drive by the timer.
  m_AdjustingSlider = true;
  // A base of 0 is excluded before the division. The slider is moved for a gain above 0: 400 with
  // a base of 200 gives 400 / 200 / 0.1 = 20 and passes, while 0 leaves the slider where it is.
  if (m_BaseKpVel != 0 && r.Params.KpVel / static_cast<double>(m_BaseKpVel) / 0.1 > 0)
    TrackBarKpVel->setValue(GainSliderPosition(r.Params.KpVel, m_BaseKpVel, TrackBarKpVel->value()));
  if (m_BaseKpPos != 0 && r.Params.KpPos / static_cast<double>(m_BaseKpPos) / 0.1 > 0)
    TrackBarKpPos->setValue(GainSliderPosition(r.Params.KpPos, m_BaseKpPos, TrackBarKpPos->value()));
  TrackBarFFCur->setValue(FFSliderPosition(r.Params.FFCur, m_FFCurScale, TrackBarFFCur->value()));
  TrackBarFFVel->setValue(FFSliderPosition(r.Params.FFVel, m_FFVelScale, TrackBarFFVel->value()));
  m_AdjustingSlider = false;
  ShowParams(r.Params);
  // The corridor box follows the mode the response was recorded in, which can differ from the one
  // chosen on the recording page now.
  StackPanelPosWindow->setVisible(r.Mode == 0);
  StackPanelVelWindow->setVisible(r.Mode != 0);
}

// ---- the end ----

void TFormTuningWizard::closeEvent(QCloseEvent* event)
{
  {
    const CHandlerHold::CScope scope(m_Hold);
    // Closing ends the test and the timer but does not yet put the drive back; operating mode,
    // power stage and gains are restored by the destructor.
    RunGuarded([this] {
      StopForTeardown();
      if (m_Recorder != nullptr)
        m_Recorder->LeaveEvalMode();
    });
  }
  QWidget::closeEvent(event);
}

void TFormTuningWizard::Release()
{
  // True means that no handler is at work, so the window can be deleted at once. Members must not
  // be touched after the delete, hence the return.
  if (m_Hold->Release()) {
    delete this;
    return;
  }
  // A handler waits for the drive further up the stack: hidden now and the drive stopped; the
  // handler finds the window whole when it returns, and the window goes then.
  hide();
  const CHandlerHold::CScope scope(m_Hold);
  RunGuarded([this] { StopForTeardown(); });
}

void TFormTuningWizard::TellAfterTeardown(const std::vector<std::string>& texts)
{
  if (texts.empty())
    return;
  std::string text;
  for (const std::string& t : texts)
    text += (text.empty() ? "" : "\n\n") + t;
  // The window is going: the program's services outlive it and show the text afterwards.
  const ISys* sys = &m_Sys;
  m_Sys.Queue([sys, text] { sys->ShowMessage(text, eMsgError, eMsgOk); });
}

// Can run more than once for a window, from closeEvent, Release and the destructor, so its steps
// must bear repetition. The timer stops first, so that no tick reaches the sequence while the stop
// waits for the drive.
void TFormTuningWizard::StopForTeardown()
{
  // A start still waiting for the power stage ends with it as it was.
  if (TimerMain != nullptr)
    TimerMain->stop();
  if (m_Sequence)
    m_Sequence->Stop(0, false);
}

// Works from the outside in: stop the test, detach from the shared engine, put the drive back,
// then free the helpers and unload the library. The body is guarded because an exception leaving a
// destructor ends the program.
TFormTuningWizard::~TFormTuningWizard()
{
  m_Life.reset();
  try {
    if (TimerMain != nullptr)
      TimerMain->stop();
    StopForTeardown();
    if (m_Recorder != nullptr) {
      m_Recorder->SetChannelCount(0);
      // The engine outlives this window while another client holds a frame: it polls this
      // drive's trace no more.
      if (ITraceData* data = m_Controller->GetTraceData())
        m_Recorder->GetRecorder()->RemoveSampleCallback(&TraceDataPoll, data);
    }
    m_ActValueConfig.reset();
    m_TargetConfig.reset();
    if (m_Initialised) {
      // What could not be put back is told in one message once the window has gone.
      std::vector<std::string> untold;
      if (!m_ModeAtInit.PutBack())
        untold.push_back(m_Sys.LoadText(kTextModeNotPutBack));
      // The power stage is switched off only if it was off when Init ran; a drive that was already
      // powered stays so.
      if (!m_SavedPowerStage && !m_Controller->DisablePowerStage())
        untold.push_back(m_Sys.LoadText(kTextPowerOffUnconfirmed));
      if (m_Subscription != nullptr)
        m_Controller->Unsubscribe(m_Subscription);
      m_Subscription = nullptr;
      // Gains tried and not applied do not stay in the drive.
      std::string failure;
      // Parameters go back when the drive reports a modified configuration or when the set in
      // force differs from the last applied one. This comes after the subscription has ended, so
      // these writes are no longer reported through it.
      if ((m_Controller->IsConfigModified() || !(m_Params == m_Apply.Applied())) && !m_Apply.PutBack(failure))
        untold.push_back(failure);
      TellAfterTeardown(untold);
      m_Controller->SetObjectLogging(true);
      if (m_Registered) {
        m_Controller->Unregister(&TFormTuningWizard::OnControllerNotify, this);
        if (m_Device != nullptr)
          m_Device->Unregister(&TFormTuningWizard::OnDeviceNotify, this);
      }
      if (m_Device != nullptr)
        m_Device->LockModified(false);
    }
    // The sequence goes first, as it holds this window as its host and calls the recorder through
    // it. The chart functions follow while the stack still exists, since their destructor takes
    // the view out of it.
    m_Sequence.reset();
    m_ChartFunctions.reset();
    if (m_RecorderLib != nullptr) {
      TPluginModule lib = m_RecorderLib;
      // The frame's code lives in the library, so the pointer is cleared before unloading and
      // cannot be used afterwards.
      m_Recorder = nullptr;
      UnloadPlugin(lib, nullptr, CurvyPanelTrace);
      m_RecorderLib = nullptr;
    }
    // The check box read by WriteSettings still exists here, because the child widgets are
    // destroyed only after this body.
    if (m_Initialised)
      WriteSettings();
    m_DurationInput.reset();
    m_ParamConfig.reset();
  } catch (...) {
  }
}
