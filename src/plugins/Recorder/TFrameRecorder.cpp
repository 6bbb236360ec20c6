/*
 * Shows up to four recorded channels as curves over one time axis and records them with an engine
 * that other frames share. The engine's events go into a locked queue; a timer on the GUI thread
 * drains the samples into each channel's Points, moves those left of the window to Archive and
 * handles the queued events. A changed window or new samples end in ReduceCurves, which traces the
 * points for the plot's pixel columns, repaints and tells the listeners. StopRecording joins the
 * archive to the points again; zoom, panning and the evaluation mode belong to the time between
 * recordings.
 */
#include "TFrameRecorder.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "CParameter.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IGUI.h"
#include "ISys.h"
#include "Settings.h"
#include "CRecorderChartAxes.h"
#include "TFrameUpDownEdit.h"
#include "TRecorderChartView.h"
#include "TRecorderCurveItem.h"
#include "TRecorderExport.h"
#include "TRecorderStatusBar.h"
#include "WaitCursor.h"

namespace {

// Both the timer's interval and the amount TimerRecordTimer adds to its counters per tick, so the
// counters stay in milliseconds when this changes.
constexpr int kTimerRecordMs = 20;
constexpr int kTimerRefreshMs = 25;
constexpr int kAverageWindow = 21;
constexpr int kMinTimeRange = 50;
constexpr int kMaxTimeRange = 120000;
constexpr int kStatusPanels = TRecorderStatusBar::kPanels;
// The smallest chart, in average characters and lines of the frame's font.
constexpr int kChartMinChars = 36;
constexpr int kChartMinLines = 15;
// What to do when the drive sends nothing.
constexpr int kNoDataHint = 13703;

// The labels of a value axis as the chart draws them: with the axis's format, or without one
// with one decimal more than the step between the ticks needs.
QStringList ValueAxisLabels(const QValueAxis& axis)
{
  QStringList labels;
  const double minimum = axis.min();
  const double maximum = axis.max();
  const int ticks = axis.tickCount();
  // No labels for an empty or reversed range; written as a negation so that a NaN limit ends here
  // too. Fewer than two ticks would divide by zero in the step.
  if (!(maximum > minimum) || ticks < 2)
    return labels;
  const double step = (maximum - minimum) / (ticks - 1);
  const QByteArray format = axis.labelFormat().toLatin1();
  // A step of 2.5 has the logarithm 0.4, floor 0, and gets 1 decimal; 0.25 has -0.6, floor -1, and
  // gets 2; for 50 the negative count is raised to 0, which again leaves 1.
  const int decimals = std::max(static_cast<int>(-std::floor(std::log10(step))), 0) + 1;
  for (int i = 0; i < ticks; ++i)
  {
    const double value = minimum + i * step;
    labels << (format.isEmpty() ? QString::number(value, 'f', decimals) : QString::asprintf(format.constData(), value));
  }
  return labels;
}

// Channel colours: red, green, orange, blue.
const QColor kChannelColours[4] = {QColor(255, 72, 80), QColor(31, 179, 0), QColor(244, 171, 0), QColor(0, 128, 192)};

const char* const kSection = "Recorder";

QString Text(int id)
{
  return QString::fromStdString(LoadText(id));
}

// "0.#" / "0.###" with the shown decimal separator.
QString FormatFloat(double value, int decimals)
{
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  // Negative zero compares equal to 0, and the assignment drops its sign: -0.04 with one decimal
  // shows "0", not "-0".
  if (rounded == 0)
    rounded = 0;
  QString text = QString::number(rounded, 'f', decimals);
  if (text.contains('.'))
  {
    // Zeros go only behind a decimal point, so 100 without decimals stays "100"; "2.500" becomes
    // "2.5", and "3.000" becomes "3." and then "3". The shown separator is put in last because
    // this search relies on the point.
    while (text.endsWith('0'))
      text.chop(1);
    if (text.endsWith('.'))
      text.chop(1);
  }
  return text.replace('.', QChar::fromLatin1(GetDecimalSeparator()));
}

// "0.00" / "0.0": always that many decimals.
QString FormatFloatFixed(double value, int decimals)
{
  return QString::number(value, 'f', decimals).replace('.', QChar::fromLatin1(GetDecimalSeparator()));
}

// Halves to even, as the value shown under the mouse rounds.
long long RoundEven(double value)
{
  // Relies on the default rounding mode of the floating-point environment: 2.5 gives 2 and 3.5
  // gives 4.
  return static_cast<long long>(std::nearbyint(value));
}

// The frame whose recording the one engine runs (main thread only, like every frame).
TFrameRecorder* g_recordingFrame = nullptr;

}  // namespace

// The form comes first, since the chart helper and the export work on this frame and its chart.
// Signals connected in BuildForm can fire before the helper exists, which is why the plot area
// handler tests it for null.
TFrameRecorder::TFrameRecorder(QWidget* owner, IGUI* host, IRecorder& recorder)
  : IFrameRecorder(owner), FHost(host), FRecorder(recorder)
{
  BuildForm();
  FChartAxes = std::make_unique<CRecorderChartAxes>(*this);
  FChartHelper = std::make_unique<CChartHelper>(*FChartAxes, kAverageWindow, logicalDpiX() > 0 ? logicalDpiX() : 96);
  FExport = std::make_unique<TRecorderExport>(*this);
  // From here on the engine may report events with this frame as context. The destructor has to
  // unregister with the same pair of function and context.
  FRecorder.RegisterObserver(&TFrameRecorder::OnRecorderEvent, this);
  // The edit field delivers 64 bits; clamping before the cast keeps a large entry from wrapping to
  // a negative number. 3000000000 becomes INT_MAX, which SetTimeRange then limits to
  // kMaxTimeRange.
  FrameTimeRange->SetOnChange([this](int64_t value) { SetTimeRange(static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX))); },
                              nullptr);
  try
  {
    FTotalBuf = hlp::settings::ReadInteger(kSection, "TotalBuf", 60000);
    FTotalBufLin = hlp::settings::ReadInteger(kSection, "TotalBufLin", 0) != 0;
  }
  catch (const std::exception& e)
  {
    // A value of another type keeps the defaults; the destructor writes good ones back.
    std::fprintf(stderr, "Recorder: buffer settings not read: %s\n", e.what());
  }
  ActionHelp->setVisible(host != nullptr);
}

// Takes the frame apart in the order of its dependencies: the evaluation mode needs the chart, the
// curves and the labels, and the series go while the chart still exists.
TFrameRecorder::~TFrameRecorder()
{
  FDestroying = true;
  LeaveEvalMode();
  delete FCurveItem;  // it draws from the channels
  // Removing the series below can still ask for a repaint or change the plot area; both handlers
  // skip an item that is null.
  FCurveItem = nullptr;
  TimerRecord->stop();
  TimerRefreshGUI->stop();
  for (SRecorderChannel& channel : FChannels)
    DeleteCurveSeries(channel);
  FChannels.clear();
  FChartHelper.reset();
  FExport.reset();
  // Done before the members die: a report after that would write into the queue of a deleted
  // frame.
  FRecorder.UnregisterObserver(&TFrameRecorder::OnRecorderEvent, this);
  // IsEngineBusy of another frame dereferences this pointer, so it must not outlive the frame.
  if (g_recordingFrame == this)
    g_recordingFrame = nullptr;
  // An exception that left a destructor would end the program, so a failed write is only logged.
  try
  {
    hlp::settings::WriteInteger(kSection, "TotalBuf", FTotalBuf);
    hlp::settings::WriteInteger(kSection, "TotalBufLin", FTotalBufLin ? 1 : 0);
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "Recorder: settings not written: %s\n", e.what());
  }
  const std::lock_guard<std::mutex> lock(FEventLock);
  FEventQueue.clear();
}

// Creates the actions, the header, the chart with its axes, the scroll bar, the status bar and the
// timers. The axes get their first ranges before their signals are connected, so building them
// does not yet trace curves.
void TFrameRecorder::BuildForm()
{
  setObjectName("FrameRecorder");
  if (parentWidget() && parentWidget()->layout())
    parentWidget()->layout()->addWidget(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Actions.
  auto action = [this](const QString& name, const QString& caption, const QString& hint) {
    // Makes an action that belongs to the frame as well as to any menu or bar. Adding it to the
    // widget makes its shortcut work without a visible button, and the shortcut context limits it
    // to a focus inside this frame, so two frames in one window do not compete for Ctrl+S.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  ActionStart = action("ActionStart", "&Start", "Aufzeichnung starten");
  ActionStart->setCheckable(true);
  ActionStart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ActionStart->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  ActionStop = action("ActionStop", "Sto&p", "Aufzeichnung stoppen");
  ActionStop->setCheckable(true);
  ActionStop->setChecked(true);
  // The stop action holds Ctrl+P; printing is on the menu.
  ActionStop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  ActionStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  // The group lets only one of the two be checked, so checking Stop releases Start. The handlers
  // hang on triggered, which setChecked does not emit: code may move the buttons without starting
  // or stopping anything, and code that switches another checkable action has to call its Execute
  // method itself.
  auto* group = new QActionGroup(this);
  group->addAction(ActionStart);
  group->addAction(ActionStop);
  ActionSaveAsBMP = action("ActionSaveAsBMP", "als &Bitmap", "Als Bitmap speichern");
  ActionSaveAllAsCSV = action("ActionSaveAllAsCSV", "&alles als CSV-Datei", "Alles als CSV-Datei speichern");
  ActionSaveViewAsCSV = action("ActionSaveViewAsCSV", "&Fensterinhalt als CSV-Datei",
                               "Aktuelle Ansicht als CSV-Datei speichern");
  ActionSave = action("ActionSave", "Exportieren", QString());
  ActionAutoScaleX = action("ActionAutoScaleX", "Automatisch skalieren", "X-Achse automatisch skalieren");
  ActionAutoScaleX->setCheckable(true);
  ActionEvalMode = action("ActionEvalMode", "Abstände berechnen", "Abstände berechnen");
  ActionEvalMode->setCheckable(true);
  // Stays off until ChartTraceAddSeries reports a curve to measure.
  ActionEvalMode->setEnabled(false);
  ActionZoom = action("ActionZoom", "&Zoom", "Zoom (Zoomen mit linker Maustaste, Scrollen mit rechter Maustaste)");
  ActionZoom->setCheckable(true);
  ActionPrint = action("ActionPrint", "Drucken", "Drucken");
  acSpeichernToClipboard = action("acSpeichernToClipboard", "In die Zwischenablage kopieren", QString());
  acSpeichernToClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
  ActionHelp = action("ActionHelp", "Hilfe", QString());
  ActionHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

  connect(ActionAutoScaleX, &QAction::triggered, this, [this] { ActionAutoScaleXExecute(); });
  connect(ActionZoom, &QAction::triggered, this, [this] { ActionZoomExecute(); });
  connect(ActionEvalMode, &QAction::triggered, this, [this] { ActionEvalModeExecute(); });
  connect(ActionHelp, &QAction::triggered, this, [this] { ActionHelpExecute(); });
  // Export failures (a file that cannot be written, a printer that fails) are shown.
  connect(ActionSaveAsBMP, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      // The recording ends before the export opens: StopRecording fetches the samples still
      // waiting and joins the archived points, so the curves are complete and stand still.
      Stop();
      FExport->SaveAsPicture();
    });
  });
  connect(ActionSaveAllAsCSV, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      Stop();
      FExport->SaveAsCsv(true);
    });
  });
  connect(ActionSaveViewAsCSV, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      Stop();
      FExport->SaveAsCsv(false);
    });
  });
  connect(ActionPrint, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      Stop();
      FExport->Print();
    });
  });
  connect(acSpeichernToClipboard, &QAction::triggered, this, [this] { RunGuarded([this] { FExport->CopyToClipboard(); }); });

  // Header: the "..." menu, left tool bar, time range box, right tool bar.
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(0);
  ToolBarLeft = new QToolBar(this);
  ToolBarLeft->setObjectName("ToolBarLeft");
  ToolBarLeft->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBarLeft->addAction(ActionStart);
  ToolBarLeft->addAction(ActionStop);
  ToolButton2 = ToolBarLeft->addSeparator();
  ToolBarLeft->addAction(ActionAutoScaleX);
  ToolButtonStart = qobject_cast<QToolButton*>(ToolBarLeft->widgetForAction(ActionStart));
  ToolButtonStop = qobject_cast<QToolButton*>(ToolBarLeft->widgetForAction(ActionStop));
  ToolButtonXAxis = qobject_cast<QToolButton*>(ToolBarLeft->widgetForAction(ActionAutoScaleX));
  // Export, print and help stay in reach however narrow the panel, at its left edge: the
  // button is no item of a tool bar, whose overflow would hide it (a tool bar's "»" lists its
  // actions, not its widgets), and a window wider than its panel scrolls from the left.
  auto* more = new QToolButton(this);
  header->addWidget(more);
  header->addWidget(ToolBarLeft);
  FrameTimeRange = new TFrameUpDownEdit(this);
  FrameTimeRange->setObjectName("FrameTimeRange");
  header->addWidget(FrameTimeRange);
  ToolBarRight = new QToolBar(this);
  ToolBarRight->setObjectName("ToolBarRight");
  ToolBarRight->addSeparator();
  ToolBarRight->addAction(ActionZoom);
  ToolBarRight->addAction(ActionEvalMode);
  PopupMenuMore = new QMenu(this);
  PopupMenuMore->setObjectName("PopupMenuMore");
  QMenu* exportMenu = PopupMenuMore->addMenu("Exportieren");
  exportMenu->addAction(ActionSaveAsBMP);
  exportMenu->addAction(ActionSaveAllAsCSV);
  exportMenu->addAction(ActionSaveViewAsCSV);
  PopupMenuMore->addAction(ActionPrint);
  PopupMenuMore->addSeparator();
  PopupMenuMore->addAction(ActionHelp);
  more->setObjectName("ToolButtonMore");
  more->setText("...");
  more->setToolTip("Mehr");
  more->setMenu(PopupMenuMore);
  more->setPopupMode(QToolButton::InstantPopup);
  more->setAutoRaise(true);
  header->addWidget(ToolBarRight, 1);
  layout->addLayout(header);

  // Chart: a time axis and four value axes, 0 and 2 on the left, 1 and 3 on the right.
  Chart1 = new QChart;
  Chart1->setObjectName("Chart1");
  Chart1->legend()->setVisible(false);
  Chart1->legend()->setAlignment(Qt::AlignBottom);
  Chart1->setAnimationOptions(QChart::NoAnimation);
  Chart1->setBackgroundRoundness(0);
  Chart1->setBackgroundBrush(palette().color(QPalette::Base));
  Chart1->setMargins(QMargins(ScaleToDpi(20), ScaleToDpi(25), ScaleToDpi(20), ScaleToDpi(5)));
  FTimeAxis = new QValueAxis;
  FTimeAxis->setObjectName("BottomAxis");
  FTimeAxis->setTitleText("t [ms]");
  FTimeAxis->setLabelFormat("%.0f");
  FTimeAxis->setRange(0, 1000);
  QPen grid(QColor(200, 200, 200));
  grid.setStyle(Qt::DotLine);
  FTimeAxis->setGridLinePen(grid);
  Chart1->addAxis(FTimeAxis, Qt::AlignBottom);
  for (int i = 0; i < 4; ++i)
  {
    FAxes[i] = new QValueAxis;
    FAxes[i]->setObjectName(QString("CustomAxis%1").arg(i));
    FAxes[i]->setGridLinePen(grid);
    // Grid lines of the first axis alone; four sets with different steps would cover the plot.
    FAxes[i]->setGridLineVisible(i == 0);
    // A hidden value axis counts as free: AddCurveOnAxis takes the first hidden one and shows it,
    // RemoveCurve hides it again after its last curve.
    FAxes[i]->setVisible(false);
    FitValueAxisFormat(FAxes[i]);
    Chart1->addAxis(FAxes[i], i % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
  }
  FCurveItem = new TRecorderCurveItem(Chart1, *this);
  // A new time window changes which samples fall into which pixel column, so the curves are traced
  // anew. Callers that move the window through SetTimeWindow need not do this themselves.
  connect(FTimeAxis, &QValueAxis::rangeChanged, this, [this] {
    ReduceCurves();
    UpdateMarks();
  });
  for (QValueAxis* axis : FAxes)
  {
    // A new value range leaves the trace as it is, since Trace depends on the time window and the
    // column count; repainting is enough. The labels may have become longer, so their format and
    // the view's smallest width are fitted as well.
    connect(axis, &QValueAxis::rangeChanged, this, [this, axis] {
      FitValueAxisFormat(axis);
      RepaintCurves();
      UpdateMarks();
      FitChartToAxes();
    });
    connect(axis, &QAbstractAxis::visibleChanged, this, [this] { FitChartToAxes(); });
    connect(axis, &QAbstractAxis::labelsTruncatedChanged, this, [this] { FitValueAxisLabels(); });
  }
  connect(Chart1, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
    if (FCurveItem)
      FCurveItem->SetPlotArea(plot);
    FitValueAxisLabels();
    // The plot has its size now: from here on the helper may arrange the axes.
    if (FChartHelper)
      FChartHelper->OnChartNotify();
    ReduceCurves();
    UpdateMarks();
  });
  FChartView = new TRecorderChartView(Chart1, *this);
  FChartView->setObjectName("ChartView");
  // However small the window gets, the plot keeps room for its axes and some curve.
  FChartView->setMinimumSize(fontMetrics().averageCharWidth() * kChartMinChars,
                             fontMetrics().lineSpacing() * kChartMinLines);
  layout->addWidget(FChartView, 1);

  LabelSelectCurve = new QLabel("Kurve auswählen ...", FChartView);
  LabelSelectCurve->move(3, 3);
  LabelSelectCurve->setStyleSheet("color: #0066cc");
  LabelSelectCurve->hide();
  LabelNewCurve = new QLabel("Rechtsklick für neue Kurve", FChartView);
  LabelNewCurve->move(3, 3);
  LabelNewCurve->setStyleSheet("color: #0066cc");
  LabelNewCurve->hide();

  ScrollBarChart = new QScrollBar(Qt::Horizontal, this);
  ScrollBarChart->setObjectName("ScrollBarChart");
  ScrollBarChart->setPageStep(0);
  // Range and value changes made by SyncScrollBar and StopRecording arrive here too; the flag
  // keeps them from moving the time window that they were derived from.
  connect(ScrollBarChart, &QScrollBar::valueChanged, this, [this](int value) {
    if (!FSyncingScrollBar)
      ScrollBarChartScroll(value);
  });
  layout->addWidget(ScrollBarChart);

  StatusBar1 = new TRecorderStatusBar(this);
  layout->addWidget(StatusBar1);

  TimerRecord = new QTimer(this);
  TimerRecord->setObjectName("TimerRecord");
  TimerRecord->setInterval(kTimerRecordMs);
  // Guarded, because an exception must not pass through Qt's event loop.
  connect(TimerRecord, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerRecordTimer(); }); });
  TimerRefreshGUI = new QTimer(this);
  TimerRefreshGUI->setObjectName("TimerRefreshGUI");
  TimerRefreshGUI->setInterval(kTimerRefreshMs);
  TimerRefreshGUI->setSingleShot(true);
  connect(TimerRefreshGUI, &QTimer::timeout, this, [this] { TimerRefreshGUITimer(); });
}

// --- channels and curves ---------------------------------------------------------------

void TFrameRecorder::DeleteCurveSeries(SRecorderChannel& channel)
{
  if (!channel.Series)
    return;
  QLineSeries* series = channel.Series;
  // The channel and the evaluation mode drop the pointer before the series goes, so nothing that
  // runs during the removal finds a curve that is about to die.
  channel.Series = nullptr;
  if (FSelectedCurve == series)
    FSelectedCurve = nullptr;
  if (FMarkedCurve == series)
    FMarkedCurve = nullptr;
  // removeSeries hands the ownership back from the chart, hence the delete.
  Chart1->removeSeries(series);
  delete series;
}

void TFrameRecorder::SetChannelCount(int count)
{
  for (SRecorderChannel& channel : FChannels)
    DeleteCurveSeries(channel);
  FChannels.clear();
  // Axes without a curve go too, or each new set of channels would start on the next free axis.
  for (QValueAxis* axis : FAxes)
    axis->setVisible(false);
  const unsigned n = std::min(static_cast<unsigned>(count), 4u);
  FChannels.resize(n);
  // With no curve left, this leaves the evaluation mode and undoes a zoom, which both refer to
  // curves that are gone.
  if (!FDestroying)
    ChartTraceRemoveSeries();
}

QLineSeries* TFrameRecorder::AddCurve(int channel, int dataType, double factor)
{
  return AddCurveOnAxis(channel, -1, dataType, factor);
}

// Puts a channel's curve on the given axis or on the first free one. The series carries name, pen,
// visibility and the link to its axis; the samples stay in the channel. Nothing is changed when
// the channel or axis does not exist or, for -1, when all four axes are taken.
QLineSeries* TFrameRecorder::AddCurveOnAxis(int channel, int axis, int dataType, double factor)
{
  if (channel < 0 || channel >= static_cast<int>(FChannels.size()))
    return nullptr;
  QValueAxis* valueAxis = nullptr;
  if (axis == -1)
  {
    for (QValueAxis* a : FAxes)
      if (!a->isVisible())
      {
        valueAxis = a;
        break;
      }
  }
  else if (axis >= 0 && axis < 4)
    valueAxis = FAxes[axis];
  if (!valueAxis)
    return nullptr;
  // The channel is also the index of the colour; SetChannelCount allows at most four channels, so
  // it stays inside the table.
  const QColor colour = kChannelColours[channel];
  if (valueAxis->isVisible())
  {
    // Shared by curves of several colours: black.
    valueAxis->setLabelsColor(Qt::black);
    valueAxis->setTitleBrush(QBrush(Qt::black));
  }
  else
  {
    valueAxis->setLabelsColor(colour);
    valueAxis->setTitleBrush(QBrush(colour));
    valueAxis->setVisible(true);
  }
  auto* series = new QLineSeries;
  series->setObjectName(QString("Curve%1").arg(channel));
  // The series has to be in the chart before an axis can be attached to it.
  Chart1->addSeries(series);
  series->attachAxis(FTimeAxis);
  series->attachAxis(valueAxis);
  QPen pen(colour);
  pen.setWidth(ScaleToDpi(2));
  series->setPen(pen);
  // Clients and the evaluation mode change these on the series: the frame draws with them.
  connect(series, &QXYSeries::penChanged, this, [this] { RepaintCurves(); });
  connect(series, &QAbstractSeries::visibleChanged, this, [this] { RepaintCurves(); });
  SRecorderChannel& record = FChannels[static_cast<size_t>(channel)];
  record.Series = series;
  record.DataType = dataType;
  record.Factor = factor;
  ChartTraceAddSeries(series);
  ReduceCurves();
  UpdateStatusPanels();
  RequestRefresh();
  return series;
}

void TFrameRecorder::RemoveCurve(QAbstractSeries* series)
{
  if (!series)
    return;
  // Looked up before the series is deleted, since its link to the axis goes with it.
  QValueAxis* axis = AxisOf(series);
  const int channel = ChannelOf(series);
  if (channel >= 0)
  {
    SRecorderChannel& record = FChannels[static_cast<size_t>(channel)];
    record.Archive.Clear();
    record.Points.Clear();
    DeleteCurveSeries(record);
  }
  else
  {
    Chart1->removeSeries(series);
    delete series;
  }
  // Another curve may share the axis. Only the last one leaving hides it, which makes it free for
  // the next AddCurve.
  if (axis)
  {
    bool used = false;
    for (const SRecorderChannel& c : FChannels)
      used = used || (c.Series && AxisOf(c.Series) == axis);
    if (!used)
      axis->setVisible(false);
  }
  ChartTraceRemoveSeries();
  RequestRefresh();
  UpdateStatusPanels();
}

int TFrameRecorder::GetCurveCount()
{
  return static_cast<int>(std::count_if(FChannels.begin(), FChannels.end(),
                                        [](const SRecorderChannel& c) { return c.Series != nullptr; }));
}

// Returns -1 for null and for series that are no curves, such as the cursors of the evaluation
// mode. Loops over the chart's series use this to pick out the curves.
int TFrameRecorder::ChannelOf(const QAbstractSeries* series) const
{
  for (size_t i = 0; i < FChannels.size(); ++i)
    if (series && FChannels[i].Series == series)
      return static_cast<int>(i);
  return -1;
}

// Returns null for a null series and for one that has only the time axis, as the cursors have
// until they are placed; UpdateMarks hides their labels by that. The cast is needed because
// attachedAxes is not a const method.
QValueAxis* TFrameRecorder::AxisOf(const QAbstractSeries* series) const
{
  if (!series)
    return nullptr;
  for (QAbstractAxis* axis : const_cast<QAbstractSeries*>(series)->attachedAxes())
    if (axis != FTimeAxis && axis->orientation() == Qt::Vertical)
      return qobject_cast<QValueAxis*>(axis);
  return nullptr;
}

const SRecorderChannel* TFrameRecorder::Channel(int channel) const
{
  return channel >= 0 && channel < static_cast<int>(FChannels.size()) ? &FChannels[static_cast<size_t>(channel)] : nullptr;
}

QValueAxis* TFrameRecorder::GetValueAxis(int axis)
{
  return axis >= 0 && axis < 4 ? FAxes[axis] : nullptr;
}

void TFrameRecorder::SetStartStopHandlers(std::function<void()> start, std::function<void()> stop)
{
  FStartHandler = std::move(start);
  FStopHandler = std::move(stop);
  // Without this, each further call would add a connection and one click would run the handler
  // several times.
  disconnect(ActionStart, &QAction::triggered, this, nullptr);
  disconnect(ActionStop, &QAction::triggered, this, nullptr);
  if (FStartHandler)
    connect(ActionStart, &QAction::triggered, this, [this] {
      // Runs from a copy, because the client may set new handlers while this one runs, which would
      // destroy the function being executed. The guarded pointer covers a client that deletes the
      // frame during its start.
      const auto handler = FStartHandler;
      const QPointer<TFrameRecorder> alive(this);
      RunGuarded(handler);
      // A start the client refused or could not make leaves Start up again.
      if (alive && !TimerRecord->isActive())
        ActionStop->setChecked(true);
    });
  if (FStopHandler)
    connect(ActionStop, &QAction::triggered, this, [this] {
      const auto handler = FStopHandler;
      RunGuarded(handler);
    });
}

void TFrameRecorder::ShowStartStop(bool start, bool stop)
{
  ActionStart->setVisible(start);
  ActionStop->setVisible(stop);
  ToolButton2->setVisible(start || stop);
}

void TFrameRecorder::SetStartEnabled(bool enabled)
{
  ActionStart->setEnabled(enabled);
}

void TFrameRecorder::RequestRefresh()
{
  // Starting a running single-shot timer begins its interval again: several requests in a row give
  // one refresh, kTimerRefreshMs after the last.
  TimerRefreshGUI->start();
}

// With a client handler the frame does not stop anything itself: the handler has to reach
// StopRecording, or the record timer goes on. Other methods call Stop or StopFrame, not
// StopRecording, so that the client learns of every such end.
void TFrameRecorder::Stop()
{
  if (FStopHandler)
  {
    ActionStop->setChecked(true);
    const auto handler = FStopHandler;
    handler();
  }
  else
    StopRecording(false);
}

void TFrameRecorder::StopFrame()
{
  Stop();
}

void TFrameRecorder::LeaveEvalMode()
{
  if (ActionEvalMode->isChecked())
  {
    // setChecked does not run the action's handler, so the clean-up is called directly.
    ActionEvalMode->setChecked(false);
    ActionEvalModeExecute();
  }
}

void TFrameRecorder::SetBufferSettings(int totalBuf, bool totalBufLin)
{
  FTotalBuf = totalBuf;
  FTotalBufLin = totalBufLin;
}

void TFrameRecorder::GetBufferSettings(int& totalBuf, bool& totalBufLin)
{
  totalBuf = FTotalBuf;
  totalBufLin = FTotalBufLin;
}

void TFrameRecorder::PushSample(int unused, const int32_t* values, int timeTag)
{
  // Touches no member except the engine, which lets it run beside the GUI thread. A time tag of -1
  // goes on as -2, so the engine is not handed -1 from here.
  FRecorder.PushSample(unused, values, timeTag == -1 ? -2 : timeTag);
}

void TFrameRecorder::SetAutoScaleX(bool on)
{
  if (ActionAutoScaleX->isChecked() != on)
  {
    ActionAutoScaleX->setChecked(on);
    ActionAutoScaleXExecute();
  }
}

bool TFrameRecorder::GetAutoScaleX()
{
  return ActionAutoScaleX->isChecked();
}

bool TFrameRecorder::IsEvalMode()
{
  return ActionEvalMode->isChecked();
}

void TFrameRecorder::SetFinishedCallback(TRecFinishedCallback callback, void* context)
{
  FFinishedCallback = callback;
  FFinishedContext = context;
}

// Sets up a time axis of fixed length. The time factor has to be set before, since the buffer time
// is worked out here and not renewed later: 1000 samples at interval 2 and factor 0.5 give 1000
// ms.
void TFrameRecorder::SetFixedBuffer(int samples, int interval)
{
  FFixedBuffer = true;
  FBufferSamples = samples;
  FSampleInterval = interval;
  // Switching automatic scaling off applies the previous time range, so it has to come before the
  // buffer's own window is set below.
  SetAutoScaleX(false);
  ActionAutoScaleX->setEnabled(false);
  FrameTimeRange->SetEnabled(false);
  // The cast makes the whole product floating point; samples times interval could exceed an int.
  FBufferTime = static_cast<double>(samples) * interval * FTimeFactor;
  FrameTimeRange->SetValue(static_cast<int64_t>(std::llround(FBufferTime)));
  SetTimeWindow(0, FBufferTime);
  StatusBar1->Panels[6].Text = "Ts = " + FormatFloatFixed(FTimeFactor * interval, 2) + "ms";
  StatusBar1->update();
}

void TFrameRecorder::SetRollingMode(int timeRange)
{
  // Time now comes from the samples' own steps, not from a slot number. The range is applied
  // before the edit field is unlocked; with automatic scaling on, SetTimeRange stores it without
  // moving the window.
  FFixedBuffer = false;
  FBufferSamples = 1;
  FSampleInterval = 0;
  SetTimeRange(timeRange);
  ActionAutoScaleX->setEnabled(true);
  FrameTimeRange->SetEnabled(!ActionAutoScaleX->isChecked());
  StatusBar1->Panels[6].Text.clear();
  StatusBar1->update();
}

// --- time axis ---------------------------------------------------------------------------

QRectF TFrameRecorder::PlotArea() const
{
  return Chart1->plotArea();
}

double TFrameRecorder::TimeAtPixel(int x) const
{
  const QRectF plot = PlotArea();
  if (plot.width() <= 0)
    return FTimeAxis->min();
  // For a window of 0 to 1000 ms and a plot that starts at pixel 100 and is 500 wide, pixel 350 is
  // 250 * 1000 / 500 = 500 ms. Without a plot width the window's start is returned instead of
  // dividing by zero.
  return FTimeAxis->min() + (x - plot.left()) * (FTimeAxis->max() - FTimeAxis->min()) / plot.width();
}

double TFrameRecorder::ValueAtPixel(const QValueAxis* axis, int y) const
{
  const QRectF plot = PlotArea();
  if (!axis || plot.height() <= 0)
    return 0;
  // Pixels count downwards and values upwards, so the distance from the top is taken off the
  // maximum: on an axis from -100 to 100, 100 pixels below the top of a 400 pixel plot is 50.
  return axis->max() - (y - plot.top()) * (axis->max() - axis->min()) / plot.height();
}

int TFrameRecorder::PixelOfTime(double t) const
{
  const QRectF plot = PlotArea();
  const double span = FTimeAxis->max() - FTimeAxis->min();
  // The inverse of TimeAtPixel, rounded to the nearest pixel. Times outside the window give pixels
  // outside the plot; callers that draw have to test for that.
  return span > 0 ? static_cast<int>(std::lround(plot.left() + (t - FTimeAxis->min()) * plot.width() / span))
                  : static_cast<int>(plot.left());
}

int TFrameRecorder::PixelOfValue(const QValueAxis* axis, double v) const
{
  const QRectF plot = PlotArea();
  // The axis must not be null here, unlike in ValueAtPixel; the callers test it first.
  const double span = axis->max() - axis->min();
  return span > 0 ? static_cast<int>(std::lround(plot.top() + (axis->max() - v) * plot.height() / span))
                  : static_cast<int>(plot.top());
}

void TFrameRecorder::SetTimeWindow(double minimum, double maximum)
{
  // An unchanged window returns without a signal, so nothing is traced. Code that changed the
  // points has to call ReduceCurves itself.
  if (minimum == FTimeAxis->min() && maximum == FTimeAxis->max())
    return;
  FTimeAxis->setRange(minimum, maximum);
}

// Traces each curve for the current time window and plot width, repaints, then tells the
// listeners. Called after each change of points, window or plot size.
void TFrameRecorder::ReduceCurves()
{
  // A listener may scale an axis, which can move the plot area and call this method again from the
  // signal. The inner call ends here; the comparison at the end catches up on the new plot.
  if (FReducing)
    return;
  FReducing = true;
  // Clears the flag on leaving, also when a listener throws; a flag left set would freeze the
  // curves for good.
  struct SDone
  {
    bool& Flag;
    ~SDone() { Flag = false; }
  } done{FReducing};
  auto trace = [this] {
    const QRectF plot = PlotArea();
    // Until the chart is laid out the plot has no width. The view's width stands in for it, at
    // least 100 columns, so the trace is usable before the first layout.
    const int columns = plot.width() >= 1 ? static_cast<int>(plot.width()) : std::max(FChartView->width(), 100);
    for (SRecorderChannel& channel : FChannels)
      if (channel.Series)
        channel.Points.Trace(FTimeAxis->min(), FTimeAxis->max(), columns, channel.Trace);
    return plot;
  };
  const QRectF plot = trace();
  RepaintCurves();
  // A listener may remove itself: the listeners run from a copy of the list. One that scales
  // an axis may change the plot's layout: the curves are traced for the new plot once more,
  // without asking the listeners again (they would scale again).
  std::erase_if(FShownPointsListeners, [](const auto& listener) { return listener.first.isNull(); });
  const auto listeners = FShownPointsListeners;
  // Taken and reset in one step, so new samples are reported as added once, and a later call for a
  // mere window change reports false.
  const bool added = std::exchange(FSamplesAdded, false);
  for (const auto& [context, listener] : listeners)
    if (!context.isNull() && listener)
      listener(added);
  if (PlotArea() != plot)
    trace();
}

void TFrameRecorder::FitChartToAxes()
{
  // The chart gives its value axes together at most this share of its width and cuts their
  // labels to "..." beyond it.
  constexpr int kAxesShareInPercent = 40;
  int axes = 0;
  for (const QValueAxis* axis : FAxes)
  {
    if (!axis->isVisible())
      continue;
    const QFontMetrics labels(axis->labelsFont());
    int widest = 0;
    for (const QString& label : ValueAxisLabels(*axis))
      widest = std::max(widest, labels.horizontalAdvance(label));
    // The gap between the labels and the axis line. The titles are not counted: where the
    // chart is too narrow for them they give way to the labels (FitValueAxisLabelsNow).
    axes += widest + labels.averageCharWidth();
  }
  const QMargins margins = Chart1->margins();
  // Turns the share around: labels of 200 pixels together need 200 * 100 / 40 = 500 pixels of
  // chart, to which the margins and the view's frame are added. The minimum set when the form was
  // built remains the lower limit.
  const int least = std::max(fontMetrics().averageCharWidth() * kChartMinChars,
                             axes * 100 / kAxesShareInPercent + margins.left() + margins.right() + 2 * FChartView->frameWidth());
  if (FChartView->minimumWidth() != least)
    FChartView->setMinimumWidth(least);
}

void TFrameRecorder::FitValueAxisFormat(QValueAxis* axis)
{
  // The curves hold whole numbers: so do the labels wherever every tick is one, which keeps
  // them short enough for four axes beside a narrow plot. Other ranges keep Qt's decimals.
  const QString format = TicksAreWhole(axis->min(), axis->max(), axis->tickCount() - 1) ? QStringLiteral("%.0f") : QString();
  if (axis->labelFormat() != format)
    axis->setLabelFormat(format);
}

void TFrameRecorder::FitValueAxisLabels()
{
  // Judged once the chart's layout has settled: on the way there the axes may be cut for a
  // moment.
  if (FDestroying || FFitPending)
    return;
  // Requests that come before the event loop runs are merged into one. The timer has the frame as
  // context, so a deleted frame is not called.
  FFitPending = true;
  QTimer::singleShot(0, this, [this] {
    FFitPending = false;
    if (!FDestroying)
      FitValueAxisLabelsNow();
  });
}

void TFrameRecorder::FitValueAxisLabelsNow()
{
  // A longer label waits for the layout that widens its axis: that comes first.
  if (QGraphicsLayout* layout = Chart1->layout())
    layout->activate();
  const qreal width = Chart1->size().width();
  const bool truncated = std::any_of(std::begin(FAxes), std::end(FAxes),
                                     [](const QValueAxis* a) { return a->isVisible() && a->labelsTruncated(); });
  // Qt Charts gives the value axes at most a share of the chart's width and cuts labels that do
  // not fit. Their titles (the curves' names, also in their colours beside the chart) give way
  // first; they come back when the chart has grown beyond the width at which they went.
  if (truncated && !FValueTitlesHidden)
  {
    FValueTitlesHidden = true;
    FTitlesHiddenWidth = width;
  }
  else if (FValueTitlesHidden && width > FTitlesHiddenWidth)
    FValueTitlesHidden = false;
  // A title runs along its axis and is cut to "..." where the plot is not high enough for it:
  // then the titles give way as well, until the plot is.
  const qreal high = Chart1->plotArea().height();
  const bool titlesFit = std::all_of(std::begin(FAxes), std::end(FAxes), [high](const QValueAxis* a) {
    const QFontMetricsF title(a->titleFont());
    return !a->isVisible() || a->titleText().isEmpty() ||
           title.horizontalAdvance(a->titleText()) + title.averageCharWidth() <= high;
  });
  const bool show = !FValueTitlesHidden && titlesFit;
  for (QValueAxis* axis : FAxes)
  {
    // Written only on a change, as each change of visibility asks for another layout.
    if (axis->isTitleVisible() != show)
      axis->setTitleVisible(show);
  }
}

void TFrameRecorder::RepaintCurves()
{
  if (FCurveItem)
    FCurveItem->update();
}

std::vector<QPointF> TFrameRecorder::GetShownPoints(const QAbstractSeries* curve)
{
  std::vector<QPointF> points;
  const int c = ChannelOf(curve);
  if (c < 0)
    return points;
  const std::vector<SCurvePoint> shown = FChannels[static_cast<size_t>(c)].Trace.ShownPoints();
  points.reserve(shown.size());
  for (const SCurvePoint& p : shown)
    points.emplace_back(p.X, p.Y);
  return points;
}

void TFrameRecorder::AddShownPointsListener(QObject* context, std::function<void(bool added)> listener)
{
  if (context && listener)
    FShownPointsListeners.emplace_back(context, std::move(listener));
}

void TFrameRecorder::CurveLines(const SRecorderChannel& channel, std::vector<QLineF>& lines) const
{
  TRecorderCurveItem::CurveLines(channel, AxisOf(channel.Series), PlotArea(), lines);
}

// Finds the curve under the mouse by the lines that are drawn, not by the samples, so it also hits
// between two distant points. Hidden curves and series without a channel are passed over.
QLineSeries* TFrameRecorder::CurveAt(int x, int y) const
{
  const QPointF mouse(x, y);
  const double tolerance = ScaleToDpi(4);
  // The distance of the mouse from a line, within the tolerance box around it.
  auto near = [&](const QLineF& line) {
    const QRectF box = QRectF(line.p1(), line.p2()).normalized().adjusted(-tolerance, -tolerance, tolerance, tolerance);
    if (!box.contains(mouse))
      return false;
    const QPointF d = line.p2() - line.p1();
    const double length2 = d.x() * d.x() + d.y() * d.y();
    // Projects the mouse onto the line and limits the foot to its two ends; a line of length zero
    // counts as its point. For a line from (0,0) to (10,0) and the mouse at (5,3), t is 0.5 and
    // the squared gap 9, which is inside a tolerance of 4 (16). Comparing squares saves the root.
    double t = length2 > 0 ? QPointF::dotProduct(mouse - line.p1(), d) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF gap = mouse - (line.p1() + t * d);
    return gap.x() * gap.x() + gap.y() * gap.y() <= tolerance * tolerance;
  };
  std::vector<QLineF> lines;
  const QList<QAbstractSeries*> series = Chart1->series();
  // From the last series to the first, so where curves cross, the one added later is found.
  for (auto it = series.rbegin(); it != series.rend(); ++it)
  {
    const int c = ChannelOf(*it);
    if (c < 0 || !(*it)->isVisible())
      continue;
    CurveLines(FChannels[static_cast<size_t>(c)], lines);
    if (std::any_of(lines.begin(), lines.end(), near))
      return FChannels[static_cast<size_t>(c)].Series;
  }
  return nullptr;
}

void TFrameRecorder::ApplyAutoScaleX()
{
  double minimum = DBL_MAX;
  double maximum = -DBL_MAX;
  for (const SRecorderChannel& channel : FChannels)
  {
    if (!channel.Series)
      continue;
    // During a recording the older part of a curve may lie in the archive, so both parts count for
    // the extent.
    for (const CCurve* curve : {&channel.Archive, &channel.Points})
      if (!curve->Empty())
      {
        minimum = std::min(minimum, curve->MinX());
        maximum = std::max(maximum, curve->MaxX());
      }
  }
  // The start values are still in place when no curve has a point; the window then stays as it is.
  if (minimum > maximum)
    return;
  // A single sample would give an empty range, so the window gets a width of 1 ms.
  if (maximum <= minimum)
    maximum = minimum + 1;
  SetTimeWindow(minimum, maximum);
}

void TFrameRecorder::ActionAutoScaleXExecute()
{
  const bool on = ActionAutoScaleX->isChecked();
  FrameTimeRange->SetEnabled(!on);
  if (!on)
  {
    // Has to come before SetTimeRange, whose SyncScrollBar leaves a disabled bar alone. During a
    // recording the bar stays off because the window follows the samples.
    ScrollBarChart->setEnabled(!IsRunning());
    SetTimeRange(static_cast<int>(FTimeRange));
    return;
  }
  ScrollBarChart->setEnabled(false);
  if (IsRunning())
  {
    CWaitCursor wait;
    // The whole recording comes into view, so the archived points return to the curve.
    // ArchiveAndTrim moves none out while automatic scaling is on.
    for (SRecorderChannel& channel : FChannels)
      if (channel.Series)
        MoveArchiveToSeries(channel);
    ApplyAutoScaleX();
  }
  else
  {
    // Only the chart's first series is looked at, for the start of the window. The end is the
    // recorded time, but at least 1 ms later, so the range is not empty even without a recording.
    double first = 0;
    for (QAbstractSeries* s : Chart1->series())
    {
      const int c = ChannelOf(s);
      if (c >= 0 && !FChannels[static_cast<size_t>(c)].Points.Empty())
        first = FChannels[static_cast<size_t>(c)].Points.MinX();
      break;
    }
    SetTimeWindow(first, std::max(FRecordedTime, first + 1));
  }
}

// Limits the range and keeps the window's right end: a window of 0 to 1000 with a new range of 400
// becomes 600 to 1000. With automatic scaling on, the range is only stored for the time after it.
void TFrameRecorder::SetTimeRange(int range)
{
  range = std::clamp(range, kMinTimeRange, kMaxTimeRange);
  FrameTimeRange->SetValue(range);
  if (!ActionAutoScaleX->isChecked())
  {
    SetTimeWindow(FTimeAxis->max() - range, FTimeAxis->max());
    // A wider window reaches back to points that were already archived, so they are joined again.
    // The comparison needs the old FTimeRange, which is why the member is set further down.
    if (IsRunning() && range > FTimeRange)
      for (SRecorderChannel& channel : FChannels)
        if (channel.Series)
          MoveArchiveToSeries(channel);
  }
  FTimeRange = range;
  SyncScrollBar();
}

void TFrameRecorder::SyncScrollBar()
{
  if (!ScrollBarChart->isEnabled())
    return;
  FSyncingScrollBar = true;
  // The page is the window's width and the bar's value its left edge: a window of 600 to 1000
  // gives page 400, value 600 and single step 4.
  FScrollPage = static_cast<int>(FTimeAxis->max() - FTimeAxis->min());
  const int span = ScrollBarChart->maximum() - ScrollBarChart->minimum();
  ScrollBarChart->setPageStep(std::max(std::min(FScrollPage, span), 0));
  ScrollBarChart->setSingleStep(std::max(1, FScrollPage / 100));
  ScrollBarChart->setValue(static_cast<int>(FTimeAxis->max()) - FScrollPage);
  FSyncingScrollBar = false;
}

void TFrameRecorder::ScrollBarChartScroll(int position)
{
  // When the page equals the bar's maximum, as for a recording from 0 that fits into the window,
  // there is nothing to scroll.
  if (ScrollBarChart->pageStep() == ScrollBarChart->maximum())
    return;
  // Keeps the window from passing the end of the recording: with 5000 ms recorded and a page of
  // 1000, each position above 4000 becomes 4000.
  position = std::min(position, static_cast<int>(FRecordedTime) - FScrollPage);
  SetTimeWindow(position, static_cast<double>(position) + FScrollPage);
}

// --- zoom, panning, wheel --------------------------------------------------------------

void TFrameRecorder::ActionZoomExecute()
{
  if (ActionZoom->isChecked())
    FChartView->setCursor(Qt::CrossCursor);
  else
    ChartTraceUndoZoom();
}

void TFrameRecorder::ChartTraceMouseDown(Qt::MouseButton button, int, int)
{
  // Remembers that the button went down while nothing was being recorded. A release alone does not
  // begin a zoom, for instance when the recording ended with the button held.
  if (button == Qt::LeftButton && !IsRunning())
    FZoomArmed = true;
}

// Sorts out what a release means: right restarts the pick of a curve, left saves the ranges for
// the first zoom or sets a point of the measurement.
void TFrameRecorder::ChartTraceMouseUp(Qt::MouseButton button, int x, int y, bool rectangle)
{
  if (IsRunning())
    return;
  if (button == Qt::RightButton)
  {
    // A new pick of the curve to measure.
    if (FChartHelper->VisibleValueAxisCount() >= 2 && ActionEvalMode->isChecked())
    {
      ActionEvalMode->setChecked(false);
      ActionEvalModeExecute();
      ActionEvalMode->setChecked(true);
      ActionEvalModeExecute();
    }
    return;
  }
  if (button != Qt::LeftButton)
    return;
  bool zoomRelease = false;
  // The ranges saved at the first zoom are kept through further ones, so undoing returns to the
  // state before all of them.
  if (FZoomed)
    zoomRelease = true;
  else if (ActionZoom->isChecked() && FZoomArmed)
  {
    // Saves the ranges as they are at this moment; this has to run before ChartTraceRubberBand
    // changes them.
    FZoomBottomMin = static_cast<int>(FTimeAxis->min());
    FZoomBottomMax = static_cast<int>(FTimeAxis->max());
    FZoomAxisMinima.clear();
    FZoomAxisMaxima.clear();
    for (QAbstractSeries* series : Chart1->series())
      if (const QValueAxis* axis = AxisOf(series))
      {
        FZoomAxisMinima.push_back(axis->min());
        FZoomAxisMaxima.push_back(axis->max());
      }
    FZoomed = true;
    zoomRelease = true;
  }
  FZoomArmed = false;
  // A release that ends a drawn rectangle is no click, so it must not set a cursor.
  if (zoomRelease && rectangle)
    return;
  if (ActionEvalMode->isChecked() && FChartHelper->InPlotArea(x, y))
    EvalRelease(x, y);
}

void TFrameRecorder::ChartTraceRubberBand(int x0, int y0, int x1, int y1)
{
  if (x1 < x0)
  {
    // Drawn leftwards: back to the ranges before the zoom.
    ChartTraceUndoZoom();
    return;
  }
  const QRectF plot = PlotArea();
  // Cut to the plot, since a rectangle may begin or end beside it; one that lies wholly outside
  // has no width left and changes nothing.
  const int left = std::max(x0, static_cast<int>(plot.left()));
  const int right = std::min(x1, static_cast<int>(plot.right()));
  if (right <= left)
    return;
  // Both times are read before the window changes, because TimeAtPixel works with the current
  // range.
  const double tMin = TimeAtPixel(left);
  const double tMax = TimeAtPixel(right);
  SetTimeWindow(tMin, tMax);
  ChartTraceZoom(left, std::min(y0, y1), right, std::max(y0, y1));
}

void TFrameRecorder::ChartTraceZoom(int, int top, int, int bottom)
{
  // Without a usable height the value axes keep their ranges and only the time is zoomed.
  if (top != 0 && bottom != 0 && bottom != top)
    for (QValueAxis* axis : FAxes)
      if (axis->isVisible())
      {
        // The lower pixel gives the smaller value. Both limits are read before setRange, which
        // would shift the scale under the second reading.
        const double minimum = ValueAtPixel(axis, bottom);
        const double maximum = ValueAtPixel(axis, top);
        axis->setRange(minimum, maximum);
      }
  FChartHelper->ArrangeAxes(0, 0, 0, -1, -1);
  SyncScrollBar();
}

void TFrameRecorder::ChartTraceUndoZoom()
{
  if (!FZoomed)
    return;
  size_t j = 0;
  // AxisOf gives null for a channel without a curve, so such a channel is passed over and uses up
  // no saved range.
  for (const SRecorderChannel& channel : FChannels)
  {
    if (j >= FZoomAxisMaxima.size())
      break;
    if (QValueAxis* axis = AxisOf(channel.Series))
    {
      axis->setRange(FZoomAxisMinima[j], FZoomAxisMaxima[j]);
      ++j;
    }
  }
  SetTimeWindow(FZoomBottomMin, FZoomBottomMax);
  FZoomed = false;
  RequestRefresh();
  SyncScrollBar();
}

bool TFrameRecorder::ChartTracePan(int dx, int dy)
{
  if (Chart1->series().isEmpty() || !FPanningAllowed)
    return false;
  // The button release that ends this drag also reaches EvalRelease, which uses the flag to ignore
  // it once.
  FScrollDone = true;
  const QRectF plot = PlotArea();
  if (plot.width() > 0 && dx != 0)
  {
    // The curve follows the mouse: 50 pixels to the right in a 500 pixel plot of 0 to 1000 ms
    // shift the window by 100, to -100 to 900.
    const double shift = dx * (FTimeAxis->max() - FTimeAxis->min()) / plot.width();
    SetTimeWindow(FTimeAxis->min() - shift, FTimeAxis->max() - shift);
  }
  if (plot.height() > 0 && dy != 0)
    for (QValueAxis* axis : FAxes)
      if (axis->isVisible())
      {
        // The sign is opposite to the time axis because pixels count downwards: dragging down
        // raises the range, so the curves sink.
        const double shift = dy * (axis->max() - axis->min()) / plot.height();
        axis->setRange(axis->min() + shift, axis->max() + shift);
      }
  SyncScrollBar();
  return true;
}

void TFrameRecorder::ChartTraceMouseWheel(int delta, int x, int y)
{
  if (IsRunning() || !FChartHelper->InPlotArea(x, y))
    return;
  // The fraction is cut: a window of 5.9 ms counts as 5 and cannot be zoomed in further. Zooming
  // out ends at 240000 ms; a delta of 0 does neither.
  const long long span = static_cast<long long>(FTimeAxis->max() - FTimeAxis->min());
  if (delta > 0 && span >= 6)
    FChartHelper->ZoomStep(true);
  else if (delta < 0 && span <= 239999)
    FChartHelper->ZoomStep(false);
  FChartHelper->ArrangeAxes(0, 0, 0, -1, -1);
  SyncScrollBar();
}

void TFrameRecorder::ChartTraceAddSeries(QLineSeries*)
{
  ActionEvalMode->setEnabled(true);
  if (ActionZoom->isChecked())
  {
    // Undone while the action is still checked; the ActionZoomExecute below then finds no zoom to
    // undo.
    ChartTraceUndoZoom();
    ActionZoom->setChecked(false);
    ActionZoomExecute();
  }
}

void TFrameRecorder::ChartTraceRemoveSeries()
{
  // DestroyEvalSeries sets this while it takes away its cursors and line, whose removal says
  // nothing about the curves.
  if (FSuspendRemoveEvent)
    return;
  if (GetCurveCount() != 0 && !Chart1->series().isEmpty())
    return;
  LeaveEvalMode();
  ActionEvalMode->setEnabled(false);
  if (ActionZoom->isChecked())
  {
    ChartTraceUndoZoom();
    ActionZoom->setChecked(false);
  }
}

// Adapts cursor, status bar and markers to the mouse. During a recording it only shows the arrow,
// since the status bar then belongs to ShowLiveValues.
void TFrameRecorder::ChartTraceMouseMove(int x, int y)
{
  if (Chart1->series().isEmpty() || IsRunning())
  {
    FChartView->setCursor(Qt::ArrowCursor);
    return;
  }
  if (!FChartHelper->InPlotArea(x, y))
  {
    FChartView->setCursor(Qt::ArrowCursor);
    if (FMarkedCurve)
      SeriesMouseLeave(FMarkedCurve);
    UpdateStatusPanels();
    return;
  }
  ShowMousePosition(x, y);
  if (!ActionEvalMode->isChecked())
  {
    if (ActionZoom->isChecked() || FChartView->cursor().shape() == Qt::ArrowCursor)
      FChartView->setCursor(Qt::CrossCursor);
  }
  else if (FCurveSelected)
  {
    FChartView->setCursor(Qt::CrossCursor);
    // The marker shows which sample a click would take, so it follows the mouse until the second
    // cursor is set.
    if (FCursorB && FCursorB->count() == 0)
      UpdateHoverMarker(x, y);
  }
  else
  {
    FChartView->setCursor(Qt::PointingHandCursor);
    // The curve under the mouse, as drawn: it is marked for the pick.
    QLineSeries* under = CurveAt(x, y);
    if (FMarkedCurve && FMarkedCurve != under)
      SeriesMouseLeave(FMarkedCurve);
    if (under)
      SeriesMouseEnter(under);
  }
}

// --- status bar --------------------------------------------------------------------------

void TFrameRecorder::UpdateStatusPanels()
{
  // Panel 0 shows the time, 1 to 4 the channels, 5 the engine's state and 6 the sample time. This
  // resets the first six, so a text for panel 5 has to be written afterwards. A channel without a
  // visible axis gets width 0.
  const int width = StatusBar1->ValueWidth();
  StatusBar1->Panels[0].Width = width;
  StatusBar1->Panels[0].Text = "-";
  for (int k = 0; k < 4; ++k)
  {
    auto& panel = StatusBar1->Panels[k + 1];
    const SRecorderChannel* channel = Channel(k);
    const QValueAxis* axis = channel ? AxisOf(channel->Series) : nullptr;
    const bool shown = axis && axis->isVisible();
    panel.Text = "-";
    panel.Width = shown ? width : 0;
    panel.Colour = kChannelColours[k];
  }
  StatusBar1->Panels[5].Text.clear();
  StatusBar1->StatusBar1Resize();
}

void TFrameRecorder::ShowMousePosition(int x, int y)
{
  StatusBar1->Panels[0].Text = QString::number(RoundEven(TimeAtPixel(x)));
  for (int k = 0; k < static_cast<int>(FChannels.size()); ++k)
  {
    const QValueAxis* axis = AxisOf(FChannels[static_cast<size_t>(k)].Series);
    if (!axis || !axis->isVisible())
      continue;
    // Shown with seven significant digits as a float: 12345678 appears as 1.234568e+07.
    const auto value = static_cast<float>(RoundEven(ValueAtPixel(axis, y)));
    StatusBar1->Panels[k + 1].Text = QString::number(static_cast<double>(value), 'g', 7);
  }
  StatusBar1->update();
}

void TFrameRecorder::ShowLiveValues()
{
  if (!FFixedBuffer)
    StatusBar1->Panels[6].Text = "Tm = " + FormatFloatFixed(FAverageStep, 1) + "ms";
  StatusBar1->Panels[0].Text = QString::number(static_cast<long long>(FTimeAxis->max()));
  for (int k = 0; k < static_cast<int>(FChannels.size()); ++k)
  {
    const SRecorderChannel& channel = FChannels[static_cast<size_t>(k)];
    if (!channel.Series)
      continue;
    const QValueAxis* axis = AxisOf(channel.Series);
    const int last = channel.Points.LastAtOrBefore(FTimeAxis->max());
    QString text = "-";
    // A channel shows "-" until it has more than two points, and also while its axis is hidden.
    if (axis && axis->isVisible() && channel.Points.Count() > 2 && last >= 0)
      text = QString::number(RoundEven(channel.Points.Y(last)));
    StatusBar1->Panels[k + 1].Text = text;
  }
  StatusBar1->update();
}

QString TFrameRecorder::StatusText(int panel) const
{
  return panel >= 0 && panel < kStatusPanels ? StatusBar1->Panels[panel].Text : QString();
}

int TFrameRecorder::StatusWidth(int panel) const
{
  return panel >= 0 && panel < kStatusPanels ? StatusBar1->Panels[panel].Width : 0;
}

void TFrameRecorder::ActionHelpExecute()
{
  if (FHost)
    FHost->ShowHelp(LoadText(1200) + LoadText(1211), true);
}

// --- recording flow ----------------------------------------------------------------------

void TFrameRecorder::StartRecording(int blockSamples, int sampleInterval, int mode, bool stopWhenRead)
{
  if (IsRunning())
  {
    // The one engine records for another frame: this start is refused, and the buttons must
    // not claim otherwise. A repeated start of this frame's own recording keeps Start down.
    if (!TimerRecord->isActive())
      ActionStop->setChecked(true);
    return;
  }
  ActionStart->setChecked(true);
  // The zoom is undone before the recording is cleared: undoing sets the old time window, which
  // ClearRecording then replaces with the one for the new recording.
  if (ActionZoom->isChecked())
  {
    ChartTraceUndoZoom();
    ActionZoom->setChecked(false);
    ActionZoomExecute();
  }
  LeaveEvalMode();
  ActionZoom->setEnabled(false);
  ActionEvalMode->setEnabled(false);
  ScrollBarChart->setEnabled(false);
  TimerRecord->start();
  // Has to come before the engine's start, as it resets the engine and empties the event queue;
  // afterwards it would throw away the new recording's first reports.
  ClearRecording();
  SetPanning(false);
  FDiscardPending = false;
  FRecorder.Start(blockSamples, sampleInterval, FTimeFactor, mode, stopWhenRead);
  // Lets the other frames name this one as the user of the engine when their start is refused.
  g_recordingFrame = this;
  FChartHelper->ResetAverage();
  FStopWhenRead = stopWhenRead;
}

bool TFrameRecorder::IsRecording()
{
  return TimerRecord->isActive();
}

bool TFrameRecorder::IsEngineBusy(std::string& user)
{
  user.clear();
  if (!IsRunning() || IsRecording())
    return false;
  // The name is given only while the noted frame's timer still runs; otherwise the engine counts
  // as busy without a known user.
  if (g_recordingFrame != nullptr && g_recordingFrame != this && g_recordingFrame->IsRecording())
    user = g_recordingFrame->FUserName;
  return true;
}

// Ends the recording and makes the curves whole for zoom, scrolling and export. It also runs when
// the engine has already ended by itself, so the engine is stopped only if it still runs.
void TFrameRecorder::StopRecording(bool discardPending)
{
  if (IsRunning())
    FRecorder.Stop();
  // Set before the drain below, which then takes the remaining samples from the engine and drops
  // them instead of drawing them.
  FDiscardPending = discardPending;
  ActionZoom->setEnabled(true);
  ActionEvalMode->setEnabled(GetCurveCount() > 0);
  ScrollBarChart->setEnabled(true);
  TimerRecord->stop();
  // The timer no longer fetches samples, so those that came in since its last tick are taken here.
  DrainSamples();
  SetPanning(true);
  if (FFixedBuffer)
  {
    // From the write position on, the slots still hold the previous pass. Stopped at index 300 in
    // the second pass of 1000 slots, 0 to 299 are new and 300 to 999 go. At index 0 the pass has
    // just been completed and all of it stays.
    if (FWrapped && FSampleIndex > 0)
      for (SRecorderChannel& channel : FChannels)
        channel.Points.DeleteFrom(FSampleIndex);
    FWrapped = false;
  }
  else
  {
    for (SRecorderChannel& channel : FChannels)
      if (channel.Series)
        MoveArchiveToSeries(channel);
  }
  // The scroll bar spans the recording: from the first curve's oldest point to the axis' end.
  const SRecorderChannel* first = nullptr;
  for (QAbstractSeries* s : Chart1->series())
  {
    const int c = ChannelOf(s);
    if (c >= 0)
    {
      first = &FChannels[static_cast<size_t>(c)];
      break;
    }
  }
  if (first && !first->Points.Empty() && FTimeAxis->max() > first->Points.MinX())
  {
    // Changing the range can move the bar's value, which must not scroll the window. The flag is
    // released before SyncScrollBar, which sets it for itself.
    FSyncingScrollBar = true;
    ScrollBarChart->setPageStep(0);
    ScrollBarChart->setRange(static_cast<int>(first->Points.MinX()), static_cast<int>(FTimeAxis->max()));
    FSyncingScrollBar = false;
    SyncScrollBar();
  }
  ReduceCurves();
  RequestRefresh();
  UpdateStatusPanels();
  ActionStart->setChecked(false);
  ActionStop->setChecked(true);
}

void TFrameRecorder::ClearRecording()
{
  FRecordedTime = 0;
  FSampleIndex = 0;
  FWrapped = false;
  // A rolling window ends at 0, so the first samples reach its right edge and it follows them from
  // the start.
  if (FFixedBuffer)
    SetTimeWindow(0, FBufferTime);
  else
    SetTimeWindow(-FTimeRange, 0);
  for (SRecorderChannel& channel : FChannels)
  {
    channel.Points.Clear();
    channel.Archive.Clear();
  }
  FSamplesAdded = true;
  // Needed although SetTimeWindow may have traced already: that happened before the points were
  // cleared, and an unchanged window traces nothing.
  ReduceCurves();
  RequestRefresh();
  StatusBar1->Panels[5].Text.clear();
  StatusBar1->update();
  {
    // Events of the previous recording would otherwise be handled as those of the next one and
    // could stop it.
    const std::lock_guard<std::mutex> lock(FEventLock);
    FEventQueue.clear();
  }
  FRecorder.Reset();
}

// Runs the periodic work with one timer and three counters. In steps of 20 ms, samples are fetched
// at every third tick (60), archived at every fourth (80), and the live values are renewed at
// every 13th (260).
void TFrameRecorder::TimerRecordTimer()
{
  if (IsRunning())
  {
    FTickTransfer += kTimerRecordMs;
    FTickArchive += kTimerRecordMs;
    FTickLive += kTimerRecordMs;
    if (FTickTransfer >= 50)
    {
      FTickTransfer = 0;
      DrainSamples();
    }
    if (FTickArchive >= 80)
    {
      FTickArchive = 0;
      ArchiveAndTrim();
    }
    if (FTickLive >= 251)
    {
      FTickLive = 0;
      ShowLiveValues();
    }
  }
  // Looked at even when the engine has stopped, since its end is itself reported as an event. The
  // lock is released before the events are processed, because that method locks the same mutex,
  // which cannot be taken twice.
  bool pending = false;
  {
    const std::lock_guard<std::mutex> lock(FEventLock);
    pending = !FEventQueue.empty();
  }
  if (pending)
    ProcessRecorderEvents();
}

// Moves the waiting samples from the engine into the curves, then adjusts the window once for all
// of them.
void TFrameRecorder::DrainSamples()
{
  try
  {
    const int n = FRecorder.GetBufferedCount();
    int drawn = 0;
    int32_t values[4] = {};
    int step = 0;
    bool any = false;
    // The count read at the start bounds the loop, so a source that keeps delivering cannot hold
    // the GUI thread. Dropped samples are not counted: with FDiscardPending set, the loop goes on
    // until the engine has none left.
    while (drawn <= n && FRecorder.PopSample(values, step))
    {
      if (FDiscardPending || step == -1)
        continue;
      ++drawn;
      any = true;
      // The step comes in hundredths of the client's time unit: 150 at a factor of 2 is 3 ms.
      const double dt = step / 100.0 * FTimeFactor;
      FAverageStep = FChartHelper->AddTimeStep(static_cast<float>(dt));
      FRecordedTime += dt;
      for (size_t i = 0; i < FChannels.size(); ++i)
      {
        SRecorderChannel& channel = FChannels[i];
        if (!channel.Series)
          continue;
        const double y = ConvertRawValue(values[i], channel.DataType);
        if (FFixedBuffer)
        {
          // In a fixed buffer the slot gives the time, not the samples' steps, so each pass writes
          // the same positions: slot 300 at factor 0.5 and interval 2 lies at 300 ms.
          const double x = FTimeFactor * FSampleInterval * FSampleIndex;
          // Another pass over the buffer writes its slot again.
          if (FWrapped && channel.Points.Count() > FSampleIndex)
            channel.Points.Replace(FSampleIndex, x, y);
          else
            channel.Points.Add(x, y);
        }
        else
          channel.Points.Add(FRecordedTime, y);
      }
      if (FFixedBuffer)
      {
        // The index runs from 0 to FBufferSamples - 1. After the last slot it returns to 0, and
        // FWrapped makes the next samples replace points instead of adding them.
        if (FSampleIndex < FBufferSamples - 1)
          ++FSampleIndex;
        else
        {
          FWrapped = true;
          FSampleIndex = 0;
        }
      }
      else if (FRecordedTime >= FTimeAxis->max())
        FWrapped = true;
    }
    if (!any)
      return;
    FSamplesAdded = true;
    if (!FFixedBuffer && FWrapped && !ActionAutoScaleX->isChecked())
      SetTimeWindow(FRecordedTime - FTimeRange, FRecordedTime);
    if (ActionAutoScaleX->isChecked() && !FFixedBuffer)
      ApplyAutoScaleX();
    // Called in any case, because new points in an unchanged window, as in a fixed buffer, bring
    // no signal from the axis.
    ReduceCurves();
  }
  catch (const std::exception& e)
  {
    // The engine is stopped and reset before Stop, since StopRecording drains once more through
    // this method. The message comes last, when the recording has ended.
    FRecorder.Stop();
    FRecorder.Reset();
    Stop();
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
}

// Keeps the curves short while recording, so that tracing stays quick, and applies the limit
// FTotalBuf. With FTotalBufLin a full buffer ends the recording; without it the oldest points are
// dropped. A fixed buffer is limited by its slots instead.
void TFrameRecorder::ArchiveAndTrim()
{
  bool limit = false;
  for (SRecorderChannel& channel : FChannels)
  {
    if (!channel.Series)
      continue;
    if (!FFixedBuffer)
    {
      if (channel.Points.Count() > FTotalBuf)
      {
        if (FTotalBufLin)
          limit = true;
        else
          channel.Points.DeleteFirst(channel.Points.Count() - FTotalBuf);
      }
      // Once the archive alone exceeds the limit, it is cut so that both parts together meet it:
      // 60100 archived and 900 current points with a limit of 60000 lose 1000, which leaves 59100
      // and 900.
      if (channel.Archive.Count() > FTotalBuf)
      {
        if (FTotalBufLin)
          limit = true;
        else
          channel.Archive.DeleteFirst(channel.Archive.Count() + channel.Points.Count() - FTotalBuf);
      }
    }
    if (!ActionAutoScaleX->isChecked())
    {
      // Keep one point left of the window so the line reaches the plot's edge.
      const int before = channel.Points.LowerBound(FTimeAxis->min()) - 1;
      // If the first point in the window has index 500, before is 499: points 0 to 498 move and
      // 499 stays.
      if (before > 0)
        channel.Points.MoveFirstTo(before, channel.Archive);
    }
  }
  ReduceCurves();
  // After the loop, because stopping joins the archives of all channels again and must not do so
  // while they are being trimmed.
  if (limit)
    StopFrame();
}

void TFrameRecorder::MoveArchiveToSeries(SRecorderChannel& channel)
{
  if (!channel.Archive.Empty())
  {
    // Archived points are older than those in the curve, so they go in front and the times stay in
    // ascending order, which the searches by time need.
    channel.Points.Prepend(channel.Archive);
    channel.Archive.Clear();
  }
  if (channel.Points.Count() > FTotalBuf)
    channel.Points.DeleteFirst(channel.Points.Count() - FTotalBuf);
  ReduceCurves();
}

// The engine's callback. It only queues the event under the lock and leaves windows and messages
// to the timer on the GUI thread.
void TFrameRecorder::OnRecorderEvent(void* context, int event)
{
  auto* frame = static_cast<TFrameRecorder*>(context);
  const std::lock_guard<std::mutex> lock(frame->FEventLock);
  // An event equal to the last one waiting is not queued again: the sequence 1, 1, 2, 1 is kept as
  // 1, 2, 1.
  if (frame->FEventQueue.empty() || frame->FEventQueue.back() != event)
    frame->FEventQueue.push_back(event);
}

void TFrameRecorder::ShowMessage(int textId, int hintId)
{
  std::string text = LoadText(textId) + "\n\n" + LoadText(4009);
  if (hintId != 0)
    text += "\n\n" + LoadText(hintId);
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
}

// Handles one event per call; the timer comes back for the next.
void TFrameRecorder::ProcessRecorderEvents()
{
  int event = 0;
  {
    // Held only while the event is taken out. The handling can stop the engine or open a message
    // box, and a report that arrives meanwhile must not wait for that or block it.
    const std::lock_guard<std::mutex> lock(FEventLock);
    if (FEventQueue.empty())
      return;
    event = FEventQueue.front();
    FEventQueue.pop_front();
  }
  int status = 0;
  switch (event)
  {
    case eRecWaitingForTrigger: status = 4007; break;
    case eRecRecording: status = 4008; break;
    case eRecBufferRead:
      status = 4006;
      if (FStopWhenRead)
        StopFrame();
      // Called after the stop, so that a client that asked for stopWhenRead gets the complete
      // curves. A callback that throws is removed and not called again.
      if (FFinishedCallback)
      {
        try
        {
          FFinishedCallback(FFinishedContext, 0);
        }
        catch (...)
        {
          FFinishedCallback = nullptr;
          FFinishedContext = nullptr;
        }
      }
      break;
    case eRecBufferReadFailed: status = 4003; break;
    case eRecAborted: StopFrame(); break;
    case eRecOverflow:
      StopFrame();
      ShowMessage(4002);
      break;
    case eRecTimeout:
      StopFrame();
      ShowMessage(4001, kNoDataHint);
      break;
    default: break;
  }
  // Written after the handling, because StopRecording clears panel 5 through UpdateStatusPanels
  // and would wipe out the text.
  if (status != 0)
  {
    StatusBar1->Panels[5].Text = Text(status);
    StatusBar1->update();
  }
}

void TFrameRecorder::TimerRefreshGUITimer()
{
  TimerRefreshGUI->stop();
  ReduceCurves();
  update();
  if (parentWidget())
    parentWidget()->update();
  FChartHelper->ArrangeAxes(0, 0, 0, -1, -1);
}

// --- evaluation mode ---------------------------------------------------------------------

void TFrameRecorder::SetCurveMarked(QLineSeries* series, bool marked)
{
  if (!series)
    return;
  QPen pen = series->pen();
  pen.setWidth(ScaleToDpi(marked ? 4 : 2));
  // The changed pen is noticed by the connection made in AddCurveOnAxis, which repaints the
  // curves.
  series->setPen(pen);
}

// Enters or leaves the measurement. With curves on two or more value axes the user first picks
// one; otherwise the first visible curve is taken at once and the next click sets a cursor.
void TFrameRecorder::ActionEvalModeExecute()
{
  const bool on = ActionEvalMode->isChecked();
  // Reset in both directions, so entering the mode again begins with a new choice. The thick line
  // of the former choice goes back to normal while the pointer to it is still known.
  FCurveSelected = false;
  if (FSelectedCurve)
    SetCurveMarked(FSelectedCurve, false);
  if (on)
  {
    CreateEvalSeries();
    if (FChartHelper->VisibleValueAxisCount() >= 2)
    {
      FSelectedCurve = nullptr;
      FChartView->setCursor(Qt::PointingHandCursor);
      LabelNewCurve->hide();
      LabelSelectCurve->show();
    }
    else
    {
      FSelectedCurve = nullptr;
      for (QAbstractSeries* s : Chart1->series())
        if (ChannelOf(s) >= 0 && s->isVisible())
        {
          FSelectedCurve = static_cast<QLineSeries*>(s);
          break;
        }
      FCurveSelected = true;
      FChartView->setCursor(Qt::CrossCursor);
    }
    return;
  }
  FChartView->setCursor(Qt::CrossCursor);
  SetPanning(true);
  if (FMarkedCurve)
    SetCurveMarked(FMarkedCurve, false);
  FMarkedCurve = nullptr;
  FSelectedCurve = nullptr;
  DestroyEvalSeries();
  LabelSelectCurve->hide();
  LabelNewCurve->hide();
}

// Creates the cursors, the marker and the connecting line, empty and on the time axis alone. They
// get the value axis of the chosen curve when a point is placed. The four text items become
// children of the chart, in the order UpdateMarks expects.
void TFrameRecorder::CreateEvalSeries()
{
  DestroyEvalSeries();
  auto point = [this](const char* name) {
    auto* s = new QScatterSeries;
    s->setObjectName(name);
    s->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    s->setMarkerSize(7);
    s->setColor(Qt::black);
    Chart1->addSeries(s);
    s->attachAxis(FTimeAxis);
    return s;
  };
  FCursorA = point("CursorA");
  FCursorB = point("CursorB");
  FHoverMarker = point("HoverMarker");
  FDeltaLine = new QLineSeries;
  FDeltaLine->setObjectName("DeltaLine");
  FDeltaLine->setColor(Qt::black);
  Chart1->addSeries(FDeltaLine);
  FDeltaLine->attachAxis(FTimeAxis);
  for (int i = 0; i < 4; ++i)
  {
    auto* mark = new QGraphicsSimpleTextItem(Chart1);
    mark->setZValue(20);
    mark->hide();
    FMarks.push_back(mark);
  }
}

void TFrameRecorder::DestroyEvalSeries()
{
  // Set during the removal so that ChartTraceRemoveSeries does not leave the evaluation mode in
  // the middle of this.
  FSuspendRemoveEvent = true;
  for (QAbstractSeries** s : {reinterpret_cast<QAbstractSeries**>(&FCursorA), reinterpret_cast<QAbstractSeries**>(&FCursorB),
                              reinterpret_cast<QAbstractSeries**>(&FDeltaLine),
                              reinterpret_cast<QAbstractSeries**>(&FHoverMarker)})
  {
    if (*s)
    {
      Chart1->removeSeries(*s);
      delete *s;
      *s = nullptr;
    }
  }
  for (QGraphicsSimpleTextItem* mark : FMarks)
    delete mark;
  FMarks.clear();
  FSuspendRemoveEvent = false;
}

void TFrameRecorder::SeriesMouseEnter(QLineSeries* series)
{
  // Marking belongs to the pick; after it the chosen curve keeps its thick line, wherever the
  // mouse goes.
  if (!ActionEvalMode->isChecked() || FCurveSelected || ChannelOf(series) < 0)
    return;
  if (FMarkedCurve && FMarkedCurve != series)
    SetCurveMarked(FMarkedCurve, false);
  FMarkedCurve = series;
  SetCurveMarked(series, true);
}

void TFrameRecorder::SeriesMouseLeave(QLineSeries* series)
{
  if (!ActionEvalMode->isChecked() || FCurveSelected || series != FMarkedCurve)
    return;
  SetCurveMarked(series, false);
  FMarkedCurve = nullptr;
}

// Takes a click of the evaluation mode. The first two points are set by EvalClick; a click after
// both removes them, and the one after that begins a new measurement.
void TFrameRecorder::EvalRelease(int x, int y)
{
  if (FScrollDone)
  {
    FScrollDone = false;
    return;
  }
  if (FCursorA && FCursorB && FCursorA->count() > 0 && FCursorB->count() > 0)
  {
    FCursorA->clear();
    FCursorB->clear();
    FDeltaLine->clear();
    UpdateMarks();
    return;
  }
  EvalClick(x, y);
}

void TFrameRecorder::EvalClick(int x, int y)
{
  if (!FCurveSelected)
  {
    // A click beside all curves picks nothing and the pick goes on.
    if (!FMarkedCurve)
      return;
    FSelectedCurve = FMarkedCurve;
    FCurveSelected = true;
    LabelSelectCurve->hide();
    LabelNewCurve->show();
    FChartView->setCursor(Qt::CrossCursor);
    return;
  }
  QValueAxis* axis = AxisOf(FSelectedCurve);
  if (!axis || !FCursorA)
    return;
  // The marked sample has priority, so the cursor sits on a real measured value. Without one, the
  // mouse position rounded to whole numbers is taken.
  QPointF p;
  if (FHoverMarker && FHoverMarker->count() > 0)
    p = FHoverMarker->at(0);
  else
    p = QPointF(static_cast<double>(RoundEven(TimeAtPixel(x))), static_cast<double>(RoundEven(ValueAtPixel(axis, y))));
  // Moves a series to the axis of the chosen curve. An axis left from an earlier measurement is
  // taken off first, as the point's value would otherwise refer to two scales.
  auto onAxis = [this, axis](QXYSeries* s) {
    for (QAbstractAxis* a : s->attachedAxes())
      if (a != FTimeAxis)
        s->detachAxis(a);
    s->attachAxis(axis);
  };
  if (FCursorA->count() == 0)
  {
    onAxis(FCursorA);
    FCursorA->append(p);
    FCursorB->clear();
  }
  else if (FCursorB->count() == 0)
  {
    onAxis(FCursorB);
    FCursorB->append(p);
    onAxis(FDeltaLine);
    BuildDeltaLine();
  }
  UpdateMarks();
}

// Draws a step from A sideways to B's time and then up or down to B. The points in the middle of
// both parts carry the labels: for A (100, 10) and B (300, 50) they are (200, 10) and (300, 30),
// with the indexes 1 and 3 that UpdateMarks uses.
void TFrameRecorder::BuildDeltaLine()
{
  const QPointF a = FCursorA->at(0);
  const QPointF b = FCursorB->at(0);
  FDeltaLine->clear();
  FDeltaLine->append(a.x(), a.y());
  FDeltaLine->append((a.x() + b.x()) * 0.5, a.y());
  FDeltaLine->append(b.x(), a.y());
  FDeltaLine->append(b.x(), (a.y() + b.y()) * 0.5);
  FDeltaLine->append(b.x(), b.y());
}

void TFrameRecorder::UpdateHoverMarker(int x, int y)
{
  if (!FSelectedCurve || !FHoverMarker)
    return;
  // Cleared before the search: when no sample is near, the marker stays empty and EvalClick falls
  // back to the mouse position.
  FHoverMarker->clear();
  const int c = ChannelOf(FSelectedCurve);
  QValueAxis* axis = AxisOf(FSelectedCurve);
  if (c < 0 || !axis)
    return;
  const CCurve& curve = FChannels[static_cast<size_t>(c)].Points;
  if (curve.Empty())
    return;
  // Of the samples drawn within a few pixels of the mouse, the nearest: with many samples per
  // pixel column that may be any of the column's, not the one nearest in time.
  const int tolerance = ScaleToDpi(4);
  // Only the samples whose time lies within the tolerance are searched, so the effort does not
  // grow with the whole recording.
  const int first = curve.LowerBound(std::min(TimeAtPixel(x - tolerance), TimeAtPixel(x + tolerance)));
  const int last = curve.LastAtOrBefore(std::max(TimeAtPixel(x - tolerance), TimeAtPixel(x + tolerance)));
  int best = -1;
  long long bestDistance = 0;
  for (int i = first; i <= last; ++i)
  {
    const long long dx = PixelOfTime(curve.X(i)) - x;
    const long long dy = PixelOfValue(axis, curve.Y(i)) - y;
    if (std::abs(dx) > tolerance || std::abs(dy) > tolerance)
      continue;
    // Distances are compared as squared pixels, so time and value count alike: 3 across and 2 down
    // (13) is nearer than 4 straight down (16). Of equal ones the earlier sample stays.
    const long long distance = dx * dx + dy * dy;
    if (best < 0 || distance < bestDistance)
    {
      best = i;
      bestDistance = distance;
    }
  }
  if (best >= 0)
  {
    for (QAbstractAxis* a : FHoverMarker->attachedAxes())
      if (a != FTimeAxis)
        FHoverMarker->detachAxis(a);
    FHoverMarker->attachAxis(axis);
    FHoverMarker->append(curve.X(best), curve.Y(best));
  }
}

// Gives the text beside a cursor or on the connecting line, such as "X=100 Y=12.5" for a cursor at
// (100, 12.5). The line has texts only for its points 1 and 3, as absolute differences; in other
// cases the result is empty.
std::string TFrameRecorder::SeriesGetMarkText(const QAbstractSeries* series, int index) const
{
  auto xy = [](const QPointF& p) {
    return ("X=" + FormatFloat(p.x(), 1) + " Y=" + FormatFloat(p.y(), 3)).toStdString();
  };
  if (!series)
    return {};
  if (series == FCursorA && FCursorA->count() > 0)
    return xy(FCursorA->at(0));
  if (series == FCursorB && FCursorB->count() > 0)
    return xy(FCursorB->at(0));
  if (series == FDeltaLine && FCursorA && FCursorB && FCursorA->count() > 0 && FCursorB->count() > 0)
  {
    const QPointF a = FCursorA->at(0);
    const QPointF b = FCursorB->at(0);
    if (index == 1)
      return (QString(QChar(0x0394)) + "X=" + FormatFloat(std::abs(a.x() - b.x()), 1)).toStdString();
    if (index == 3)
      return (QString(QChar(0x0394)) + "Y=" + FormatFloat(std::abs(a.y() - b.y()), 3)).toStdString();
  }
  return {};
}

// Places the four texts anew. Called after each change of cursors, ranges or plot area, since the
// items sit at pixels of the chart and do not move with the axes.
void TFrameRecorder::UpdateMarks()
{
  // Outside the evaluation mode neither texts nor cursors exist.
  if (FMarks.size() != 4 || !FCursorA)
    return;
  struct SMark
  {
    QXYSeries* Series;
    int Index;
  };
  const SMark marks[4] = {{FCursorA, 0}, {FCursorB, 0}, {FDeltaLine, 1}, {FDeltaLine, 3}};
  for (int i = 0; i < 4; ++i)
  {
    QGraphicsSimpleTextItem* item = FMarks[static_cast<size_t>(i)];
    const SMark& mark = marks[i];
    const QValueAxis* axis = AxisOf(mark.Series);
    // A series without a value axis or with too few points has nothing to label; the last text
    // needs the line's fourth point.
    if (!axis || mark.Series->count() <= mark.Index)
    {
      item->hide();
      continue;
    }
    const QPointF p = mark.Series->at(mark.Index);
    item->setText(QString::fromStdString(SeriesGetMarkText(mark.Series, mark.Index)));
    const QPoint at(PixelOfTime(p.x()), PixelOfValue(axis, p.y()));
    item->setPos(at.x() + 4, at.y() - item->boundingRect().height() - 4);
    // Zooming or panning can move the point out of the plot; its text would then lie over the
    // axes.
    item->setVisible(PlotArea().contains(at));
  }
}
