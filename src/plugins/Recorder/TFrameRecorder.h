#pragma once
// The recorder frame: up to four channels drawn as curves over time on four value axes, fed
// from the shared recording engine, with automatic time scaling, a time range box, scroll bar,
// rubber-band zoom with undo, panning, wheel zoom, distance measurement (evaluation mode), a
// status bar of the values under the mouse, and export as text, picture, clipboard and print.
//
// Each curve's points live in the channel (CCurve). Qt Charts draws the axes, grid and legend
// and keeps each curve's series (name, pen, visibility, axes) without points; the frame draws
// the curves itself over the plot area from their traces, brought up to date whenever the
// visible time window or the points change. Pictures and printouts render the same chart, and
// the evaluation mode finds curves and points on the same traces.
// The window's parts are classes of their own beside it: the status bar (TRecorderStatusBar),
// the chart view (TRecorderChartView), the curves' item (TRecorderCurveItem, drawing the
// channels of SRecorderChannel.h), the chart helper's axes (CRecorderChartAxes) and the export
// (TRecorderExport).
// Main thread only, except PushSample and OnRecorderEvent.

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CChartHelper.h"
#include "CCurve.h"
#include "CRecorderLibrary.h"
#include "IFrameRecorder.h"
#include "SRecorderChannel.h"

class IGUI;
class QAction;
class QActionGroup;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineF;
class QLineSeries;
class QMenu;
class QScatterSeries;
class QScrollBar;
class QTimer;
class QToolBar;
class QToolButton;
class QValueAxis;
class CRecorderChartAxes;
class TFrameUpDownEdit;
class TRecorderChartView;
class TRecorderCurveItem;
class TRecorderExport;
class TRecorderStatusBar;

class KS_RECORDER_API TFrameRecorder final : public IFrameRecorder, public IRecorderFrame
{
  Q_OBJECT

public:
  // host: the main window's services (help only); may be null.
  TFrameRecorder(QWidget* owner, IGUI* host, IRecorder& recorder);
  ~TFrameRecorder() override;

  // IFrameRecorder
  void SetChannelCount(int count) override;
  QLineSeries* AddCurve(int channel, int dataType, double factor) override;
  QLineSeries* AddCurveOnAxis(int channel, int axis, int dataType, double factor) override;
  void SetStartStopHandlers(std::function<void()> start, std::function<void()> stop) override;
  void ShowStartStop(bool start, bool stop) override;
  void RemoveCurve(QAbstractSeries* series) override;
  void SetTimeFactor(double factor) override { FTimeFactor = factor; }
  void RequestRefresh() override;
  void StartRecording(int blockSamples, int sampleInterval, int mode, bool stopWhenRead) override;
  void StopRecording(bool discardPending) override;
  void Stop() override;
  void LeaveEvalMode() override;
  void SetBufferSettings(int totalBuf, bool totalBufLin) override;
  void GetBufferSettings(int& totalBuf, bool& totalBufLin) override;
  void PushSample(int unused, const int32_t* values, int timeTag) override;
  int GetTimeRange() override { return static_cast<int>(FTimeRange); }
  void SetAutoScaleX(bool on) override;
  bool GetAutoScaleX() override;
  bool IsEvalMode() override;
  bool IsDestroying() const override { return FDestroying; }
  IRecorder* GetRecorder() override { return &FRecorder; }
  void SetFixedBuffer(int samples, int interval) override;
  void SetRollingMode(int timeRange) override;
  int GetCurveCount() override;
  void SetFinishedCallback(TRecFinishedCallback callback, void* context) override;
  void ClearRecording() override;
  double GetRecordedTime() override { return FRecordedTime; }
  int GetSampleIndex() override { return FSampleIndex; }
  QChart* GetChart() override { return Chart1; }
  QValueAxis* GetValueAxis(int axis) override;
  std::vector<QPointF> GetShownPoints(const QAbstractSeries* curve) override;
  void AddShownPointsListener(QObject* context, std::function<void(bool added)> listener) override;
  bool IsRecording() override;
  bool IsEngineBusy(std::string& user) override;
  void SetUserName(const std::string& name) override { FUserName = name; }
  void SetStartEnabled(bool enabled) override;

  // The time window; the curves are reduced to it at once.
  void SetTimeRange(int range);
  void SyncScrollBar();
  void UpdateStatusPanels();
  void ShowLiveValues();
  void ShowMousePosition(int x, int y);

  // The export of the curves and of the chart (its actions call it; tests drive its *To parts).
  TRecorderExport& Export() { return *FExport; }

  // Chart events, in chart pixels; the view forwards the mouse to them.
  void ChartTraceMouseDown(Qt::MouseButton button, int x, int y);
  void ChartTraceMouseMove(int x, int y);
  // rectangle: the release ends a rubber band that spans some width.
  void ChartTraceMouseUp(Qt::MouseButton button, int x, int y, bool rectangle = false);
  // Ends a rubber band from (x0, y0) to (x1, y1): a zoom, or undo when drawn leftwards.
  void ChartTraceRubberBand(int x0, int y0, int x1, int y1);
  void ChartTraceZoom(int left, int top, int right, int bottom);
  void ChartTraceUndoZoom();
  // Pans by a mouse move of dx, dy pixels; false when refused.
  bool ChartTracePan(int dx, int dy);
  void ChartTraceMouseWheel(int delta, int x, int y);
  void ScrollBarChartScroll(int position);
  // The engine's observer (any thread).
  static void OnRecorderEvent(void* context, int event);
  // One record-timer tick; tests step the frame with it.
  void TimerRecordTimer();
  void TimerRefreshGUITimer();
  void ProcessRecorderEvents();

  // Evaluation mode.
  void SeriesMouseEnter(QLineSeries* series);
  void SeriesMouseLeave(QLineSeries* series);
  std::string SeriesGetMarkText(const QAbstractSeries* series, int index) const;
  QScatterSeries* CursorA() const { return FCursorA; }
  QScatterSeries* CursorB() const { return FCursorB; }
  QLineSeries* DeltaLine() const { return FDeltaLine; }
  QScatterSeries* HoverMarker() const { return FHoverMarker; }
  QLineSeries* SelectedCurve() const { return FSelectedCurve; }

  // Pixels and values of the chart (chart pixels).
  double TimeAtPixel(int x) const;
  double ValueAtPixel(const QValueAxis* axis, int y) const;
  int PixelOfTime(double t) const;
  int PixelOfValue(const QValueAxis* axis, double v) const;
  QRectF PlotArea() const;
  void SetTimeWindow(double minimum, double maximum);
  // The points the chart shows of a channel's curve.
  const SRecorderChannel* Channel(int channel) const;
  QString StatusText(int panel) const;
  int StatusWidth(int panel) const;
  // Brings the curves' traces up to the visible window and redraws them.
  void ReduceCurves();
  // The lines that draw a channel's trace on the plot, in chart pixels (empty without a curve
  // or its axis).
  void CurveLines(const SRecorderChannel& channel, std::vector<QLineF>& lines) const;
  // The topmost visible curve that passes within a few pixels of (x, y); null when none does.
  QLineSeries* CurveAt(int x, int y) const;

  // Components as the frame's form names them.
  QAction* ActionStart = nullptr;
  QAction* ActionStop = nullptr;
  QAction* ActionSaveAsBMP = nullptr;
  QAction* ActionSaveAllAsCSV = nullptr;
  QAction* ActionSaveViewAsCSV = nullptr;
  QAction* ActionSave = nullptr;
  QAction* ActionAutoScaleX = nullptr;
  QAction* ActionEvalMode = nullptr;
  QAction* ActionZoom = nullptr;
  QAction* ActionPrint = nullptr;
  QAction* acSpeichernToClipboard = nullptr;
  QAction* ActionHelp = nullptr;
  QToolButton* ToolButtonStart = nullptr;
  QToolButton* ToolButtonStop = nullptr;
  QAction* ToolButton2 = nullptr;
  QToolButton* ToolButtonXAxis = nullptr;
  TFrameUpDownEdit* FrameTimeRange = nullptr;
  QChart* Chart1 = nullptr;
  QScrollBar* ScrollBarChart = nullptr;
  QLabel* LabelSelectCurve = nullptr;
  QLabel* LabelNewCurve = nullptr;
  QMenu* PopupMenuMore = nullptr;
  QTimer* TimerRecord = nullptr;
  QTimer* TimerRefreshGUI = nullptr;

private:
  friend class CRecorderChartAxes;
  friend class TRecorderChartView;
  friend class TRecorderCurveItem;
  friend class TRecorderExport;

  void BuildForm();
  void ActionAutoScaleXExecute();
  void ActionZoomExecute();
  void ActionEvalModeExecute();
  void ActionHelpExecute();
  void ChartTraceAddSeries(QLineSeries* series);
  void ChartTraceRemoveSeries();
  void StopFrame();
  void DrainSamples();
  void ArchiveAndTrim();
  void MoveArchiveToSeries(SRecorderChannel& channel);
  void ApplyAutoScaleX();
  void DeleteCurveSeries(SRecorderChannel& channel);
  bool IsRunning() const { return FRecorder.IsRunning(); }
  int ChannelOf(const QAbstractSeries* series) const;
  QValueAxis* AxisOf(const QAbstractSeries* series) const;
  void SetPanning(bool allowed) { FPanningAllowed = allowed; }
  // The failure, that the recording was cancelled, and what the user can do (hintId, 0 none).
  void ShowMessage(int textId, int hintId = 0);
  // Evaluation mode.
  void CreateEvalSeries();
  void DestroyEvalSeries();
  void EvalRelease(int x, int y);
  void EvalClick(int x, int y);
  void BuildDeltaLine();
  void UpdateHoverMarker(int x, int y);
  void UpdateMarks();
  void SetCurveMarked(QLineSeries* series, bool marked);
  void RepaintCurves();
  // The chart view's least width: room for the labels of every shown value axis in full.
  void FitChartToAxes();
  // Whole-number labels where the ticks allow them; room for the value axes' labels when they
  // would be cut (see the .cpp).
  void FitValueAxisFormat(QValueAxis* axis);
  void FitValueAxisLabels();
  void FitValueAxisLabelsNow();

  IGUI* FHost;
  IRecorder& FRecorder;
  std::vector<SRecorderChannel> FChannels;
  bool FFixedBuffer = false;
  bool FWrapped = false;
  bool FDiscardPending = false;
  bool FDestroying = false;
  bool FStopWhenRead = false;
  bool FPanningAllowed = true;
  double FRecordedTime = 0;
  int FSampleIndex = 0;
  int FBufferSamples = 1;
  int FSampleInterval = 0;
  double FBufferTime = 0;
  double FTimeRange = 0;
  int FScrollPage = 0;
  int FTotalBuf = 60000;
  bool FTotalBufLin = false;
  double FTimeFactor = 1.0;
  std::mutex FEventLock;
  std::deque<int> FEventQueue;  // guarded by FEventLock
  TRecFinishedCallback FFinishedCallback = nullptr;
  void* FFinishedContext = nullptr;
  unsigned FTickTransfer = 0;
  unsigned FTickArchive = 0;
  unsigned FTickLive = 0;
  std::function<void()> FStartHandler;
  std::function<void()> FStopHandler;

  bool FZoomed = false;
  bool FZoomArmed = false;
  bool FScrollDone = false;
  int FZoomBottomMin = 0;
  int FZoomBottomMax = 0;
  std::vector<double> FZoomAxisMinima;
  std::vector<double> FZoomAxisMaxima;

  QScatterSeries* FCursorA = nullptr;
  QScatterSeries* FCursorB = nullptr;
  QLineSeries* FDeltaLine = nullptr;
  QScatterSeries* FHoverMarker = nullptr;
  QLineSeries* FSelectedCurve = nullptr;
  QLineSeries* FMarkedCurve = nullptr;
  bool FCurveSelected = false;
  bool FSuspendRemoveEvent = false;
  std::vector<QGraphicsSimpleTextItem*> FMarks;  // A, B, delta X, delta Y; owned by the chart

  QValueAxis* FTimeAxis = nullptr;
  QValueAxis* FAxes[4] = {};
  TRecorderChartView* FChartView = nullptr;
  TRecorderStatusBar* StatusBar1 = nullptr;
  QToolBar* ToolBarLeft = nullptr;
  QToolBar* ToolBarRight = nullptr;
  std::unique_ptr<CRecorderChartAxes> FChartAxes;
  std::unique_ptr<CChartHelper> FChartHelper;
  std::unique_ptr<TRecorderExport> FExport;
  bool FReducing = false;
  bool FSyncingScrollBar = false;
  TRecorderCurveItem* FCurveItem = nullptr;  // owned by the chart
  bool FValueTitlesHidden = false;
  bool FFitPending = false;
  qreal FTitlesHiddenWidth = 0;
  std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> FShownPointsListeners;
  bool FSamplesAdded = false;  // since the listeners were last called
  float FAverageStep = 0;
  std::string FUserName;
};
