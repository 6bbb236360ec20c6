#pragma once
// The controller tuning window of one drive, embedded in DriveSetup's Tuning page: records step
// responses of the velocity or position controller ("Aufzeichnung"), compares the stored ones
// ("Analyse") and adjusts gains, feed-forward, profile and target windows. The drive is reached
// through the controller interface only; the chart is the Recorder library's frame.
//
// Main thread only, except the trace-data listener of the test, which fills the sample buffer.
// The test runs on TimerMain (50 ms) and never blocks longer than 100 ms at a time.

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CControllerMode.h"
#include "CHandlerHold.h"
#include "COperatingModeSwitch.h"
#include "CParameter.h"
#include "CStepSequence.h"
#include "CTuningParamsApply.h"
#include "DefaultGains.h"
#include "GainAdjust.h"
#include "IObjDictn.h"
#include "ITuningWizard.h"
#include "ITraceData.h"
#include "STuningParams.h"
#include "TuningParamSet.h"
#include "eNotify.h"

class CCfgTuning;
class CChartFunctions;
class CConfig;
class CNumberInputHandler;
class IDevice;
class IFrameRecorder;
class IUpdateElement;
class ISys;
class IVX;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class TFrameWin10PageControl;
class TNumberBox;
struct SObjEntry;
struct SStepResponse;

class TFormTuningWizard : public QWidget, public ITuningWizard, private ISequenceHost
{
  Q_OBJECT

public:
  // Throws std::runtime_error "Couldn't create Recorder-Plugin!" without a recorder frame.
  TFormTuningWizard(QWidget* owner, IVX* controller, ISys* sys = nullptr);
  ~TFormTuningWizard() override;

  // The host is done with the window (ksDestroy): deleted at once, or, while one of its
  // handlers waits for the drive, hidden now with the drive stopped and deleted once that
  // handler has returned.
  void Release();

  // The host's calls (ITuningWizard).
  QWidget* GetWindow() override { return this; }
  bool Init(CCfgTuning* tuningGroup) override;
  bool ApplyParameters(std::string& failure) override;
  bool ApplyParameters()
  {
    std::string failure;
    return ApplyParameters(failure);
  }

  // Handlers (public for the host and tests).
  void PageControl1Change();
  void ComboBoxContModeChange();
  void TrackBarTuneChange(QSlider* slider);
  void ToggleSwitchParamsAdvClick();
  void ActionSeqStartExecute(bool single);
  void ActionSeqStopExecute();
  void TimerMainTimer();
  void CheckBoxDurAutoClick();
  void NumberBoxTargetValChangeValue();
  void CheckBoxClick();
  void ButtonPrevStepClick();
  void ButtonNextStepClick();
  void ButtonDeleteClick();

  // Read by tests.
  const CStepSequence& Sequence() const { return *m_Sequence; }
  const STuningParams& Params() const { return m_Params; }
  const STuningParams& AppliedParams() const { return m_Apply.Applied(); }
  int SelectedResponse() const { return m_SelectedResponse; }
  int ResponseCount() const { return m_ResponseCount; }
  CChartFunctions* ChartFunctions() const { return m_ChartFunctions.get(); }
  IFrameRecorder* Recorder() const { return m_Recorder; }
  int32_t BaseKpVel() const { return m_BaseKpVel; }
  int32_t DurationOfMode() const { return m_ControllerMode.Pick(m_DurationPos, m_DurationVel); }
  const SGainLimits& GainLimitsInForce() const { return m_GainLimits; }

  // Controls, with the names of the form.
  TFrameWin10PageControl* FrameWin10PageControl1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheetStep = nullptr;
  QWidget* TabSheetAnalysis = nullptr;
  QStackedWidget* CurvyPanelTrace = nullptr;
  QComboBox* ComboBoxContMode = nullptr;
  TNumberBox* NumberBoxTargetVal = nullptr;
  QLabel* LabelUnit1 = nullptr;
  QWidget* StackPanelActValue = nullptr;
  QLabel* LabelActValue = nullptr;
  QLabel* LabelUnit3 = nullptr;
  QPushButton* ButtonSeqSingle = nullptr;
  QPushButton* ButtonSeq = nullptr;
  QCheckBox* ToggleSwitchRecOptions = nullptr;
  QWidget* StackPanelRecOptionsAdv = nullptr;
  QWidget* StackPanelSources = nullptr;
  TNumberBox* NumberBoxDuration = nullptr;
  QCheckBox* CheckBoxDurAuto = nullptr;
  QCheckBox* CheckBoxGoToStart = nullptr;
  QLabel* LabelValue = nullptr;
  QLabel* LabelEndValue = nullptr;
  QLabel* LabelTAnr = nullptr;
  QLabel* LabelTAusr = nullptr;
  QLabel* LabelError = nullptr;
  QPushButton* ButtonPrevStep = nullptr;
  QPushButton* ButtonNextStep = nullptr;
  QPushButton* ButtonDelete = nullptr;
  TNumberBox* NumberBoxKpVel = nullptr;
  QLabel* LabelKpVelUnit = nullptr;
  QSlider* TrackBarKpVel = nullptr;
  TNumberBox* NumberBoxKpPos = nullptr;
  QLabel* LabelKpPosUnit = nullptr;
  QSlider* TrackBarKpPos = nullptr;
  QComboBox* ComboBoxProfileType = nullptr;
  TNumberBox* NumberBoxProfileVel = nullptr;
  QLabel* LabelProfileVelUnit = nullptr;
  TNumberBox* NumberBoxProfileAcc = nullptr;
  QLabel* LabelProfileAccUnit = nullptr;
  TNumberBox* NumberBoxProfileDec = nullptr;
  QLabel* LabelProfileDecUnit = nullptr;
  QCheckBox* ToggleSwitchParamsAdv = nullptr;
  QWidget* StackPanelTuningParamsAdv = nullptr;
  QSlider* TrackBarFFVel = nullptr;
  QSlider* TrackBarFFCur = nullptr;
  TNumberBox* NumberBoxFFVel = nullptr;
  TNumberBox* NumberBoxFFCur = nullptr;
  QWidget* StackPanelPosWindow = nullptr;
  TNumberBox* NumberBoxPosWindow = nullptr;
  TNumberBox* NumberBoxPosWindowTime = nullptr;
  QLabel* LabelPosWindowUnit = nullptr;
  QWidget* StackPanelVelWindow = nullptr;
  TNumberBox* NumberBoxVelWindow = nullptr;
  TNumberBox* NumberBoxVelWindowTime = nullptr;
  QLabel* LabelVelWindowUnit = nullptr;
  QTimer* TimerMain = nullptr;
  std::vector<QCheckBox*> m_SourceChecks;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // ISequenceHost
  bool StartRecording() override;
  // The shared recorder engine records for another window: said, and true.
  bool RefuseOnBusyRecorder();
  bool IsRecorderRunning() override;
  int PollRecorder(int kind) override;
  int ReadRecording() override;
  void StopRecording() override;
  void TraceData(const int32_t* values, int32_t counter) override;
  int ExpectedDuration(uint32_t mode, int64_t from, int64_t to) override;
  bool GoToStart() override;
  void ScaleAxes() override;
  void SetProfileVelocityBound(bool bound) override;
  int64_t ProfileVelocityBox() override;
  void SequenceStopping() override;
  void SequenceStopped(int messageId) override;
  void ModeNotPutBack() override;
  void ReturnFinished(bool profileRestored) override;

  void BuildForm();
  bool LoadRecorder();
  void InitControls();
  void BindParamControls();
  void BuildSourceChecks(const std::vector<SObjRef>& list, uint32_t mask);
  bool SetupRecording();
  void StartSequence();
  void SetRecordingInputsEnabled(bool enabled);
  void SetParamControlsEnabled(bool enabled);
  void ShowParams(const STuningParams& params);
  STuningParams ParamsFromBoxes() const;
  void UpdateAutoDuration();
  void ShowSelectedResponse();
  void ShowResponse(const SStepResponse& response);
  void UpdateStepButtons();
  void SliderPass();
  void SetSlider(QSlider* slider, int position);
  void ShowError(int id);
  void ShowErrorText(const std::string& text);
  void StopForTeardown();
  // What the teardown could not put back, told in one message once the window has gone.
  void TellAfterTeardown(const std::vector<std::string>& texts);
  std::string PositionUnit() const;
  std::string VelocityUnit() const;
  static void OnParamChanged(void* context, SObjEntry* entry);
  static void OnControllerNotify(void* context, eNotify event);
  static void OnDeviceNotify(void* context, eNotify event);
  void ParamChanged(SObjEntry* entry);
  void ReadSettings();
  void WriteSettings();
  // A handler that may wait for the drive, counted while it runs (see CHandlerHold).
  template <class F>
  auto Held(F body)
  {
    return [this, body] { CHandlerHold::Run(m_Hold, body); };
  }

  ISys& m_Sys;
  bool m_LinearMotor = false;
  bool m_AutoDurationVel = true, m_AutoDurationPos = true;
  bool m_Initialised = false;
  bool m_Registered = false;
  bool m_ProfileVelBound = true;  // NumberBoxProfileVel follows 0x6081 (off during a return move)
  int32_t m_TargetPos = 0, m_TargetVel = 0;
  int32_t m_DefaultTargetPos = 0, m_DefaultTargetVel = 0;
  int32_t m_BaseKpVel = 0, m_BaseKpPos = 0;
  double m_FFCurScale = 0, m_FFVelScale = 0;
  int32_t m_SelectedResponse = 0, m_ResponseCount = 0;
  CControllerMode m_ControllerMode;
  int32_t m_DurationVel = 150, m_DurationPos = 500;
  SDefaultProfile m_DefaultProfile;
  uint32_t m_SourcesVel = 3, m_SourcesPos = 3;
  SGainLimits m_GainLimits;
  COperatingModeSwitch m_ModeAtInit;  // the mode found at Init, put back by the teardown
  bool m_SavedPowerStage = false;
  uint32_t m_EncoderResolution = 0;
  bool m_GoToStartSetting = true;
  IVX* m_Controller;
  IDevice* m_Device = nullptr;
  std::unique_ptr<CChartFunctions> m_ChartFunctions;
  IFrameRecorder* m_Recorder = nullptr;
  void* m_RecorderLib = nullptr;  // TPluginModule
  IUpdateElement* m_Subscription = nullptr;
  std::unique_ptr<CConfig> m_ActValueConfig, m_ParamConfig, m_TargetConfig;
  STraceRequest m_TraceSetup;
  bool m_TraceArmed = false;  // the drive's trace was configured by this window's last start
  STraceTrigger m_TraceTrigger;
  CParameter m_DurationParam{int64_t{0}, int64_t{50}, int64_t{12500}};
  std::unique_ptr<CNumberInputHandler> m_DurationInput;
  STuningParamValues m_Values;  // m_Params and the actual values
  STuningParams& m_Params = m_Values.Params;
  CTuningParamsApply m_Apply;  // and the applied set
  CCfgTuning* m_TuningGroup = nullptr;
  CSliderPass m_SliderPass;
  std::unique_ptr<CStepSequence> m_Sequence;
  bool m_AdjustingSlider = false;
  // The samples of the recording in progress (actual and demand value), from the listener.
  std::mutex m_SampleLock;
  std::vector<double> m_SamplesActual, m_SamplesDemand;  // guarded by m_SampleLock
  std::shared_ptr<char> m_Life = std::make_shared<char>();
  std::shared_ptr<CHandlerHold> m_Hold;
};
