#pragma once
// The trace window of one drive ("Grafische Analyse"): choice of configuration, mode and
// trigger mode and one curve entry per channel on the left, the recorder frame on the right.
// Recorder mode arms the drive's recorder and reads its buffer back; logger mode streams up to
// four channels. Main thread only; samples reach the chart through the recorder frame.

#include <QPointer>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "RecorderIdleWatch.h"
#include "TFormTraceBase.h"
#include "eNotify.h"

class CMappingTrace;
class CTrace;
class CTraceConfig;
class CTraceSettings;
class CTraceSource;
class ICANopen;
class IDevice;
class IFrameRecorder;
class IVX;
class QAbstractSeries;
class QAction;
class QSplitter;
class QToolBar;
class QToolButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class TFrameCurve;
class TFrameCurveSettings;
class QWidget;
struct SObjEntry;

class TFormTrace : public TFormTraceBase
{
  Q_OBJECT

public:
  TFormTrace(QWidget* owner, void* host);
  ~TFormTrace() override;

  bool Init(IVX* controller, ICANopen* canopen, const std::vector<SObjEntry*>& proposedSources) override;
  void StopTrace() override;
  // What the window needs at the least: the curve selection gives way while the place is too
  // narrow for it, so the chart with its tool bars is the least.
  QSize minimumSizeHint() const override;

  // For the host and tests: the window's own actions.
  void ActionStartExecute();
  void ActionStopExecute();
  // Opens the trace settings dialog on a clone of the settings; OK takes the clone over.
  void ActionConfigExecute();
  // The window's place (its parent) is watched for its width.
  void WatchPlace();
  void FitCurvePanel(int available);
  // The chart with its tool bars beside it: what the window needs once the curve selection
  // has given way.
  int ChartWidth() const;
  void ActionCollapsePanelExecute();
  void ActionExpandPanelExecute();
  QAction* GetCollapseAction() const { return ActionCollapsePanel; }
  QAction* GetExpandAction() const { return ActionExpandPanel; }
  QToolButton* GetPanelButton() const { return ToolButtonPanel; }
  QWidget* GetSettingsPanel() const { return PanelSettings; }
  QLabel* GetConfigLink() const { return LinkLabel4; }
  IFrameRecorder* GetRecorderFrame() const { return FRecorderFrame; }
  QComboBox* GetConfigBox() const { return ComboBoxConfig; }
  QComboBox* GetModeBox() const { return ComboBoxMode; }
  QComboBox* GetTrigModeBox() const { return ComboBoxTrigMode; }
  QLabel* GetPdoHint() const { return LabelPdoHint; }
  int GetCurveCount() const { return static_cast<int>(FCurves.size()); }
  QCheckBox* GetCurveCheckBox(int i) const;
  TFrameCurve* GetCurveFrame(int i) const;
  TFrameCurveSettings* GetCurveSettings(int i) const;
  // Watches a recorder-mode recording until the drive shows that its recorder runs.
  QTimer* GetRecorderWatchTimer() const { return TimerRecorderWatch; }

protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  struct STraceCurve
  {
    TFrameCurve* Curve = nullptr;            // owns Settings
    TFrameCurveSettings* Settings = nullptr;
    CTraceSource* Source = nullptr;          // the settings'
    QLineSeries* Series = nullptr;           // the recorder frame's
  };

  bool BindRecorder();
  void ReleaseRecorder();
  void FillConfigList();
  void ApplyMode(CTraceConfig* config);
  void SaveChartRange();
  void BuildCurvePanel(CMappingTrace* channels);
  bool AddChannelCurve(STraceCurve& record, int index);
  void UpdateCurveTitles();
  void CheckBoxSourceClick(QCheckBox* sender);
  std::string CurveTitle(CTraceSource& source);
  void OnCurveSettingsChanged();
  void ComboBoxConfigSelect();
  void ComboBoxModeSelect();
  void ComboBoxTrigModeSelect();
  void RegisterSink();
  void RemoveSink();
  // Clears the engine's sample callback when it is still this drive's trace data.
  void ClearSampleCallback();
  void StartRecorderWatch();
  void TimerRecorderWatchTimer();
  bool ShowError(const std::string& text);
  void StartTrace();
  // The checks of a start that write nothing (run again after a question); false, after
  // telling the user where there is something to tell, when the start must not go on.
  bool CanStartNow(CTraceConfig*& config);
  // True, after saying who records, when the shared engine records for another client.
  bool RefuseOnBusyEngine();
  // After a start that failed: the node the start had started goes back to pre-operational;
  // the text to add when that failed too.
  std::string PutNodeBack();
  // The chart stops, the sample sink goes and the engine's poll of this drive with it.
  void StopChart();
  // The message of a stop or detach the drive did not take.
  std::string StopFailure(const std::exception& e);
  static void OnBeforeSave(void* context, int);
  static void OnControllerEvent(void* context, eNotify event);
  static void OnDeviceEvent(void* context, eNotify event);
  // No recording is started while the drive is offline; the note says why.
  void ShowConnection();

  void* FHost;
  IVX* FController = nullptr;
  ICANopen* FCANopen = nullptr;
  IDevice* FDevice = nullptr;
  CTraceSettings* FSettings = nullptr;
  std::unique_ptr<CTrace> FTrace;
  IFrameRecorder* FRecorderFrame = nullptr;
  void* FRecorderModule = nullptr;  // TPluginModule
  std::vector<SObjEntry*> FProposedSources;
  std::vector<STraceCurve> FCurves;
  bool FInitialised = false;
  bool FRegistered = false;
  bool FDeviceRegistered = false;
  bool FStarting = false;  // a start runs (it may wait in a question or a message)
  bool FClosed = false;    // closed since it was last shown

  int FPanelWidth = 0;  // PanelSettings' width to restore on expanding
  // The curve selection is hidden only because the window's place is too narrow for it.
  bool FPanelGaveWay = false;
  QPointer<QWidget> FPlace;  // the parent whose width decides that
  CRecorderIdleWatch FRecorderWatch;
  QTimer* TimerRecorderWatch = nullptr;

  QSplitter* Splitter1 = nullptr;
  QWidget* PanelMain = nullptr;
  QToolBar* ToolBarPanel = nullptr;
  QToolButton* ToolButtonPanel = nullptr;
  QAction* ActionCollapsePanel = nullptr;
  QAction* ActionExpandPanel = nullptr;
  QLabel* LinkLabel4 = nullptr;
  QWidget* PanelSettings = nullptr;
  QComboBox* ComboBoxConfig = nullptr;
  QComboBox* ComboBoxMode = nullptr;
  QWidget* StackPanelTrigger = nullptr;
  QComboBox* ComboBoxTrigMode = nullptr;
  QScrollArea* ScrollBoxCurveOptions = nullptr;
  QVBoxLayout* CurveLayout = nullptr;
  QWidget* PanelPdoHint = nullptr;
  QLabel* LabelPdoHint = nullptr;
  QLabel* LabelNotConnected = nullptr;  // shown while the drive is offline
  QVBoxLayout* ChartLayout = nullptr;
};
