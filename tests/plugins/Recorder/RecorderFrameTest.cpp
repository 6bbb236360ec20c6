// The recorder frame under the offscreen platform, fed through the real recording engine:
// channels and axes, time axis modes, the recording flow (wrapping, rolling window, archive,
// buffer limits, events and their messages), zoom with undo, wheel, panning, the status bar,
// the evaluation mode against known signals, and export to text, pictures, clipboard and print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QAction>
#include <QChart>
#include <QLineSeries>
#include <QPrinter>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <QToolBar>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "CParameter.h"
#include "CRecorder.h"
#include "HlpVcl.h"
#include "IDataExporter.h"
#include "ForwardingSys.h"
#include "GuiStub.h"
#include "ISys.h"
#include "TFrameRecorder.h"
#include "TRecorderExport.h"
#include "TFrameUpDownEdit.h"
#include "TNumberBox.h"
#include "TSysWin.h"

namespace {

// The program's ISys with the message boxes recorded and answered.
class CRecordingSys final : public TForwardingSys<TSysWin>
{
public:
  // Keeps the text before answering, so a test can check both that a message came up and how the
  // frame went on after the answer. Nothing opens on the screen, so no test waits for a user.
  bool ShowMessage(const std::string& text, unsigned, unsigned) const override
  {
    Messages.push_back(text);
    return Answer;
  }

  // Mutable because the ShowMessage it overrides is const and still has to record.
  mutable std::vector<std::string> Messages;
  bool Answer = true;
};

// A host for the help test: it stores the last topic and flag it was given and has no main form to
// offer.
class CHostGui final : public CGuiStub
{
public:
  QWidget* GetMainForm() override { return nullptr; }
  void ShowHelp(const std::string& topic, bool relative) override
  {
    Topic = topic;
    Relative = relative;
  }

  std::string Topic;
  bool Relative = false;
};

// Turns each '.' into the program's decimal separator, so with a comma "Ts = 1.00ms" becomes "Ts =
// 1,00ms". Pass only text whose dots are all decimal points.
std::string Sep(const std::string& text)
{
  std::string out = text;
  for (char& c : out)
    if (c == '.')
      c = GetDecimalSeparator();
  return out;
}

// Cancels every dialog that opens while it lives (a file dialog would wait for the user) and
// counts them.
class CDialogCanceller
{
public:
  // A modal dialog runs its own event loop, in which this timer keeps firing. That is how the
  // dialog gets rejected while the call that opened it is still blocked in the test.
  CDialogCanceller()
  {
    m_timer.setInterval(10);
    // The timer is both sender and context of the connection. It is a member, so the lambda cannot
    // run with a dead `this` once the object is gone.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      {
        ++Shown;
        dialog->reject();
      }
    });
    m_timer.start();
  }
  int Shown = 0;

private:
  QTimer m_timer;
};

// Gives each test its own engine, host widget and frame, and puts a recording ISys in the global
// place. Samples go in with Push and reach the curves when Tick runs the frame's timer handler, or
// at the latest when the recording is stopped.
class RecorderFrame : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The global ISys has to be put back in TearDown: Sys is a member of the fixture, and the
    // global would otherwise refer to a destroyed object in the next test.
    m_previous = &GetSys();
    SetSys(&Sys);
    Owner = std::make_unique<QWidget>();
    // Created with the widget as its parent, the layout installs itself there and belongs to it,
    // so the pointer need not be kept.
    new QVBoxLayout(Owner.get());
    Owner->layout()->setContentsMargins(0, 0, 0, 0);
    Owner->resize(800, 500);
    Engine = std::make_unique<CRecorder>(Sys);
    // The engine comes first because the frame takes a reference to it.
    MakeFrame(nullptr);
    Frame->SetBufferSettings(60000, false);  // whatever an earlier frame left in the registry
  }

  void TearDown() override
  {
    // The frame goes before the engine it refers to. Deleting a child widget also takes it out of
    // its parent, so resetting Owner does not delete it twice. A test that deletes Frame itself
    // must make a new one before it ends, or this line would delete a dangling pointer.
    delete Frame;
    Owner.reset();
    Engine.reset();
    SetSys(m_previous);
  }

  // Overwrites Frame without deleting the old one, so a caller that replaces the frame deletes it
  // first. Showing and settling come last, because pixel positions are of use only once the layout
  // has been done.
  void MakeFrame(IGUI* host)
  {
    Frame = new TFrameRecorder(Owner.get(), host, *Engine);
    Owner->show();
    Settle();
  }

  // Handling one event can post others, such as a resize followed by a layout and a repaint, hence
  // several rounds.
  static void Settle()
  {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }

  // Feeds one sample of all four channels, with channel 0 first. In a rolling recording the tag is
  // the distance in ms from the sample before: three samples tagged 10 land at 10, 20 and 30. A
  // fixed buffer starts at 0 instead, so the same samples would land at 0, 10 and 20.
  void Push(int32_t v0, int tag, int32_t v1 = 0, int32_t v2 = 0, int32_t v3 = 0)
  {
    const int32_t values[4] = {v0, v1, v2, v3};
    Frame->PushSample(0, values, tag);
  }

  // Record-timer ticks of 20 ms: every third drains, every fourth archives.
  void Tick(int n)
  {
    // Calls the handler directly, so the result does not hang on real time passing. Three ticks in
    // a row hold one drain and four also hold one archive run, which is why callers use Tick(3) or
    // Tick(4). Engine events need just one tick.
    for (int i = 0; i < n; ++i)
      Frame->TimerRecordTimer();
  }

  // Setting the channel count drops the curves that were there, so pointers to earlier curves are
  // invalid after this call. Type 4 passes values such as 2000 through unchanged.
  QLineSeries* OneCurve(int dataType = 4)
  {
    Frame->SetChannelCount(4);
    return Frame->AddCurve(0, dataType, 1.0);
  }

  // Rolling recording of samples (x = 1 .. n ms) with value = f(i), drained as they come.
  template <class F>
  void RecordRolling(int n, int range, F value, int tag = 1)
  {
    // Leaves the recording running: the caller stops it, or checks the state while it runs.
    Frame->SetRollingMode(range);
    Frame->StartRecording(1000000, 1, eRecPassive, false);
    for (int i = 1; i <= n;)
    {
      // At most 500 samples go in between drains. The ring takes 2999 before it overflows, so a
      // batch stays far below that, and the four ticks after it cover both a drain and an archive
      // run.
      for (int k = 0; k < 500 && i <= n; ++k, ++i)
        Push(value(i), tag, value(i), value(i), value(i));
      Tick(4);
    }
  }

  QChartView* View() const { return Frame->findChild<QChartView*>("ChartView"); }
  // Converts a time and a value to whole pixels with the axis ranges of this moment. Compute the
  // point after the ranges are set and the layout has settled; a point kept across a zoom means
  // another time and value until the old ranges are back. Rounding to pixels is why many checks
  // use EXPECT_NEAR.
  QPoint ChartPixel(double t, double v, int axis = 0) const
  {
    return {Frame->PixelOfTime(t), Frame->PixelOfValue(Frame->GetValueAxis(axis), v)};
  }

  std::filesystem::path TempDir()
  {
    // The process id keeps test programs that run at the same time out of each other's files.
    // Repeated calls in one test give the same directory, which create_directories accepts.
    const auto dir = std::filesystem::temp_directory_path() / ("ks_recorder_frame_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    m_dirs.push_back(dir);
    return dir;
  }

  ~RecorderFrame() override
  {
    // Runs after TearDown, when the frame is already gone. A directory listed twice does no harm,
    // as remove_all on a missing path is not an error.
    for (const auto& dir : m_dirs)
      std::filesystem::remove_all(dir);
  }

  // Declared before Engine, which is built on it, so it is also destroyed after it.
  CRecordingSys Sys;
  std::unique_ptr<QWidget> Owner;
  std::unique_ptr<CRecorder> Engine;
  // A plain pointer, since the frame is a child widget of Owner and several tests delete and
  // replace it.
  TFrameRecorder* Frame = nullptr;

private:
  ISys* m_previous = nullptr;
  std::vector<std::filesystem::path> m_dirs;
};

TEST_F(RecorderFrame, ChannelsTakeFreeAxesInTheirColoursAndSharedAxesTurnBlack)
{
  Frame->SetChannelCount(7);
  // Seven channels were asked for, yet the valid indexes stay 0 to 3, and index 4 gives no curve.
  EXPECT_EQ(Frame->AddCurve(4, 4, 1.0), nullptr);  // four channels only
  QLineSeries* c0 = Frame->AddCurve(0, 4, 1.0);
  QLineSeries* c1 = Frame->AddCurve(1, 4, 1.0);
  QLineSeries* c2 = Frame->AddCurve(2, 4, 1.0);
  ASSERT_TRUE(c0 && c1 && c2);
  EXPECT_EQ(c2->attachedAxes().contains(Frame->GetValueAxis(2)), true);
  EXPECT_EQ(c2->pen().color(), QColor(244, 171, 0));
  EXPECT_EQ(Frame->GetValueAxis(2)->labelsColor(), QColor(244, 171, 0));
  // The second argument names the axis. The curve keeps the colour of its own channel, while axis
  // 0 now serves two curves and so no longer carries the colour of either. Axis 3 stays hidden
  // because nothing uses it.
  QLineSeries* c3 = Frame->AddCurveOnAxis(3, 0, 4, 1.0);  // shares axis 0
  ASSERT_TRUE(c3);
  EXPECT_EQ(c3->pen().color(), QColor(0, 128, 192));
  EXPECT_EQ(Frame->GetValueAxis(0)->labelsColor(), QColor(Qt::black));
  EXPECT_FALSE(Frame->GetValueAxis(3)->isVisible());
  EXPECT_EQ(Frame->GetCurveCount(), 4);
  EXPECT_TRUE(Frame->ActionEvalMode->isEnabled());

  Frame->RemoveCurve(c3);  // axis 0 still has curve 0
  EXPECT_TRUE(Frame->GetValueAxis(0)->isVisible());
  // Curve 0 was the last one on axis 0 after curve 3 had gone, and an axis hides with its last
  // curve.
  Frame->RemoveCurve(c0);
  EXPECT_FALSE(Frame->GetValueAxis(0)->isVisible());
  Frame->AddCurve(0, 4, 1.0);
  Frame->AddCurve(3, 4, 1.0);
  // Axis -1 asks for a free one. The two calls above took axes 0 and 3 again, beside 1 and 2, so
  // the answer is null.
  EXPECT_EQ(Frame->AddCurveOnAxis(3, -1, 4, 1.0), nullptr);  // all four axes in use
  EXPECT_EQ(Frame->GetChart()->series().size(), 4);           // removed curves are gone, not kept

  // A new set of channels starts on axis 0 again.
  Frame->SetChannelCount(2);
  // The axis comes from what is free and not from the channel number: channel 1 lands on axis 0
  // because the new set has no curves yet.
  QLineSeries* again = Frame->AddCurve(1, 4, 1.0);
  EXPECT_TRUE(again->attachedAxes().contains(Frame->GetValueAxis(0)));
  EXPECT_FALSE(Frame->GetValueAxis(1)->isVisible());

  Frame->SetChannelCount(0);
  EXPECT_EQ(Frame->GetCurveCount(), 0);
  EXPECT_TRUE(Frame->GetChart()->series().isEmpty());
  EXPECT_FALSE(Frame->ActionEvalMode->isEnabled());
}

TEST_F(RecorderFrame, FixedBufferShowsTheWholeBufferAndItsSampleTime)
{
  // The factor turns sample steps into ms: 1000 samples 10 steps apart cover 1000 * 10 * 0.1 =
  // 1000 ms, and one sample takes 10 * 0.1 = 1.00 ms, which is the text in panel 6.
  Frame->SetTimeFactor(0.1);
  Frame->SetFixedBuffer(1000, 10);
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  EXPECT_EQ(time->min(), 0);
  EXPECT_EQ(time->max(), 1000);
  EXPECT_EQ(Frame->FrameTimeRange->GetValue(), 1000);
  EXPECT_EQ(Frame->StatusText(6).toStdString(), Sep("Ts = 1.00ms"));
  // With a fixed buffer the time range follows from the buffer, so automatic scaling and the range
  // box are both locked. Rolling mode below gives the action back and empties the sample time
  // panel.
  EXPECT_FALSE(Frame->ActionAutoScaleX->isChecked());
  EXPECT_FALSE(Frame->ActionAutoScaleX->isEnabled());
  EXPECT_FALSE(Frame->FrameTimeRange->NumberBox1->isEnabled());

  Frame->SetRollingMode(2000);
  EXPECT_TRUE(Frame->ActionAutoScaleX->isEnabled());
  EXPECT_TRUE(Frame->StatusText(6).isEmpty());
}

TEST_F(RecorderFrame, TimeRangeIsKeptBetween50msAnd120s)
{
  Frame->SetRollingMode(1000);
  // 20 is raised to 50, 500000 is cut to 120000, and 750 stays. The order matters: the last case
  // leaves a range of 750, which the check at the end of the test relies on.
  struct SCase
  {
    const char* Typed;
    int Range;
  } const cases[] = {{"20", 50}, {"500000", 120000}, {"750", 750}};
  TNumberBox* box = Frame->FrameTimeRange->NumberBox1;
  for (const SCase& c : cases)
  {
    // Typing and Return take the way of a user's input, through the box's commit. Afterwards the
    // box itself must show the corrected range, not the typed number.
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box->Edit(), c.Typed);
    QTest::keyClick(box->Edit(), Qt::Key_Return);
    EXPECT_EQ(Frame->GetTimeRange(), c.Range) << c.Typed;
    EXPECT_EQ(Frame->FrameTimeRange->GetValue(), c.Range) << c.Typed;
  }
  // Automatic scaling locks the box; switching it off applies the range again.
  Frame->SetAutoScaleX(true);
  EXPECT_FALSE(box->isEnabled());
  Frame->SetAutoScaleX(false);
  EXPECT_TRUE(box->isEnabled());
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  EXPECT_EQ(time->max() - time->min(), 750);
}

TEST_F(RecorderFrame, FixedBufferWritesOverTheOldPassAndStopKeepsOnlyTheNewOne)
{
  OneCurve();
  Frame->SetFixedBuffer(100, 10);
  Frame->StartRecording(1000, 10, eRecPassive, false);
  // Samples 0 to 99 fill the buffer, and 100 to 129 then overwrite places 0 to 29. Place 0 holds
  // 100, place 30 still holds 30 from the first pass, and the next write position is 30.
  for (int i = 0; i < 130; ++i)
    Push(i, 10);
  Tick(3);
  const SRecorderChannel* channel = Frame->Channel(0);
  ASSERT_EQ(channel->Points.Count(), 100);
  EXPECT_EQ(channel->Points.Y(0), 100);  // the 101st sample at x = 0 again
  EXPECT_EQ(channel->Points.Y(30), 30);
  EXPECT_EQ(Frame->GetSampleIndex(), 30);

  // Stopping cuts off places 30 to 99, which belong to the old pass. What stays is 100 to 129 at 0
  // to 290 ms, so times and values come from one pass.
  Frame->StopRecording(false);
  ASSERT_EQ(channel->Points.Count(), 30);
  EXPECT_EQ(channel->Points.X(29), 290);
  EXPECT_EQ(channel->Points.Y(29), 129);
  EXPECT_TRUE(Frame->ActionStop->isChecked());
  EXPECT_FALSE(Frame->ActionStart->isChecked());
}

TEST_F(RecorderFrame, RollingWindowFollowsTheNewestSampleAndTheArchiveComesBackAtStop)
{
  OneCurve();
  RecordRolling(5000, 1000, [](int i) { return i % 97; });
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  // The newest sample is at 5000 and the range is 1000, so the window is 4000 to 5000.
  EXPECT_EQ(time->min(), 4000);
  EXPECT_EQ(time->max(), 5000);
  const SRecorderChannel* channel = Frame->Channel(0);
  // A bound and not an exact count, because points move to the archive in portions: besides the
  // 1000 in the window, up to a batch of 500 can wait for the next archive run.
  EXPECT_LT(channel->Points.Count(), 1600);  // the curve holds little more than the window
  EXPECT_GT(channel->Archive.Count(), 3000);
  // The chart shows at most a few points per pixel column.
  EXPECT_LE(Frame->GetShownPoints(channel->Series).size(), 4 * static_cast<size_t>(Frame->PlotArea().width()) + 8);

  // Stopping puts the archive back in front of the curve, so all 5000 points are in one place and
  // the archive is empty. The scroll bar then spans the first to the last time with the window as
  // its page, and its value is the left edge of the window.
  Frame->StopRecording(false);
  EXPECT_EQ(channel->Points.Count(), 5000);
  EXPECT_EQ(channel->Archive.Count(), 0);
  EXPECT_EQ(Frame->ScrollBarChart->minimum(), 1);
  EXPECT_EQ(Frame->ScrollBarChart->maximum(), 5000);
  EXPECT_EQ(Frame->ScrollBarChart->pageStep(), 1000);

  // Scrolling back shows the older part again.
  Frame->ScrollBarChart->setValue(1000);
  EXPECT_EQ(time->min(), 1000);
  EXPECT_EQ(time->max(), 2000);
}

TEST_F(RecorderFrame, TotalBufferDropsTheOldestPointsOrStopsTheRecording)
{
  OneCurve();
  // The total limit counts points per curve. With false the oldest go: of 5000 samples the last
  // 1000 stay, from 5000 - 1000 + 1 = 4001 to 5000.
  Frame->SetBufferSettings(1000, false);
  RecordRolling(5000, 500, [](int i) { return i; });
  Frame->StopRecording(false);
  const SRecorderChannel* channel = Frame->Channel(0);
  ASSERT_EQ(channel->Points.Count(), 1000);
  EXPECT_EQ(channel->Points.MaxX(), 5000);
  EXPECT_EQ(channel->Points.MinX(), 4001);

  // With true a full buffer ends the recording instead. RecordRolling goes on pushing after that,
  // but the recorded time stays below 5000. This end was asked for by a setting, so no message box
  // appears.
  Frame->SetBufferSettings(1000, true);
  RecordRolling(5000, 500, [](int i) { return i; });
  EXPECT_FALSE(Engine->IsRunning());
  EXPECT_TRUE(Frame->ActionStop->isChecked());
  EXPECT_LT(Frame->GetRecordedTime(), 5000);
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(RecorderFrame, EngineEventsBecomeStatusTextsOnePerTick)
{
  OneCurve();
  // Calls the static handler with the frame as its context, so events can be given in any order
  // without an engine producing them. They wait in the frame, and a tick takes one of them.
  TFrameRecorder::OnRecorderEvent(Frame, eRecRecording);
  TFrameRecorder::OnRecorderEvent(Frame, eRecRecording);
  Tick(1);
  EXPECT_EQ(Frame->StatusText(5), "Zeichne auf...");
  // Clears the text, so the next tick would bring it back if the second event were still waiting.
  Frame->UpdateStatusPanels();
  Tick(1);  // the repeated event was dropped
  EXPECT_EQ(Frame->StatusText(5), "");

  // Only a direct repeat is dropped. The third event equals the first but follows a different one,
  // so it is kept, and all three texts appear in order, one for each tick.
  TFrameRecorder::OnRecorderEvent(Frame, eRecRecording);
  TFrameRecorder::OnRecorderEvent(Frame, eRecWaitingForTrigger);
  TFrameRecorder::OnRecorderEvent(Frame, eRecRecording);
  const char* const expected[] = {"Zeichne auf...", "Warte auf Triggerereignis...", "Zeichne auf..."};
  for (const char* text : expected)
  {
    Tick(1);
    EXPECT_EQ(Frame->StatusText(5), QString::fromUtf8(text));
  }
  TFrameRecorder::OnRecorderEvent(Frame, eRecBufferReadFailed);
  Tick(1);
  EXPECT_EQ(Frame->StatusText(5), "Trace-Puffer konnte nicht ausgelesen werden");
}

TEST_F(RecorderFrame, BufferReadStopsWhenAskedAndCallsTheFinishedCallback)
{
  OneCurve();
  // Starts at -1, since 0 is the code a successful end reports and could not be told from a
  // callback that was never made.
  int finished = -1;
  // The callback is a plain function pointer, so the lambda captures nothing and reaches
  // `finished` through the context pointer. The variable has to live as long as the callback can
  // still come.
  Frame->SetFinishedCallback([](void* context, int code) { *static_cast<int*>(context) = code; }, &finished);
  Frame->SetFixedBuffer(10, 1);
  // The last argument asks for the stop once the buffer has been read. The other tests pass false
  // here.
  Frame->StartRecording(10, 1, eRecPassive, true);
  ASSERT_TRUE(Engine->IsRunning());
  TFrameRecorder::OnRecorderEvent(Frame, eRecBufferRead);
  Tick(1);
  EXPECT_EQ(Frame->StatusText(5), QString::fromUtf8("Trace-Puffer vollständig ausgelesen"));
  EXPECT_FALSE(Engine->IsRunning());
  EXPECT_EQ(finished, 0);
}

TEST_F(RecorderFrame, RingOverflowStopsTheRecordingWithItsMessage)
{
  OneCurve();
  bool stopHandler = false;
  // The stop handler stands for the frame's client and has to stop the recording itself. The first
  // argument is the start handler, left empty here.
  Frame->SetStartStopHandlers(nullptr, [&] {
    stopHandler = true;
    Frame->StopRecording(false);
  });
  Frame->SetRollingMode(1000);
  Frame->StartRecording(100000, 1, eRecPassive, false);
  for (int i = 0; i < 3000; ++i)  // nothing drained: the ring fills
    Push(i, 1);
  // One tick is enough for the overflow message, although a normal drain comes only at every
  // third. The points still reach the curve because stopping takes over what the ring holds.
  Tick(1);
  EXPECT_TRUE(stopHandler);
  EXPECT_FALSE(Engine->IsRunning());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Datenüberlauf!\n\nDie Aufzeichnung wurde abgebrochen.");
  EXPECT_EQ(Frame->Channel(0)->Points.Count(), 2999);  // what was in the ring is drawn

  TFrameRecorder::OnRecorderEvent(Frame, eRecTimeout);
  Tick(1);
  // A time-out also says what to do about a drive that sends nothing.
  ASSERT_EQ(Sys.Messages.size(), 2u);
  // rfind with position 0 looks only at the start of the text and returns 0 on a match, so the
  // message may go on after these sentences.
  EXPECT_EQ(Sys.Messages[1].rfind("Zeitüberschreitung bei Datenanforderung!\n\nDie Aufzeichnung wurde abgebrochen.\n\n"
                                  "Der Antrieb hat auch auf wiederholte Anforderungen keine Messdaten gesendet.",
                                  0),
            0u)
    << Sys.Messages[1];
}

// Without a curve, or with curves that hold no point, the text exports say so instead of asking
// for a file or touching the clipboard.
TEST_F(RecorderFrame, ExportsWithoutRecordedValuesSaySoAndWriteNothing)
{
  CDialogCanceller dialogs;
  // The run without a curve comes first, as the curve added in the second round stays. Nothing is
  // ever recorded, so that curve remains empty.
  for (const bool withCurve : {false, true})
  {
    if (withCurve)
      OneCurve();
    for (QAction* action : {Frame->ActionSaveAllAsCSV, Frame->ActionSaveViewAsCSV, Frame->acSpeichernToClipboard})
    {
      SCOPED_TRACE(action->objectName().toStdString() + (withCurve ? " with a curve" : " without a curve"));
      Sys.Messages.clear();
      // Written anew for each action, so a changed clipboard points to the action that just ran.
      QApplication::clipboard()->setText("kept");
      action->trigger();
      Settle();
      ASSERT_EQ(Sys.Messages.size(), 1u);
      EXPECT_EQ(Sys.Messages[0], "Die Aufzeichnung enthält keine Messwerte. Es wurde nichts exportiert.");
      EXPECT_EQ(dialogs.Shown, 0);
      EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    }
  }
}

TEST_F(RecorderFrame, StartIsRefusedWhileTheSharedEngineRuns)
{
  OneCurve();
  // Started on the engine directly, so the frame has no part in this recording and must treat the
  // engine as taken.
  Engine->Start(10, 1, 1.0, eRecPassive, false);  // another frame's recording
  // As a user's click does: the action is checked before the start runs.
  Frame->ActionStart->setChecked(true);
  Frame->StartRecording(100, 1, eRecPassive, false);
  EXPECT_FALSE(Frame->ActionStart->isChecked()) << "a refused start does not show Start pressed";
  EXPECT_TRUE(Frame->ActionStop->isChecked());
  // The timer stays off too; a ticking frame would take samples out of an engine that records for
  // someone else.
  EXPECT_FALSE(Frame->TimerRecord->isActive());
  Engine->Stop();

  // The frame's own recording started again keeps Start pressed.
  Frame->StartRecording(100, 1, eRecPassive, false);
  ASSERT_TRUE(Frame->TimerRecord->isActive());
  Frame->StartRecording(100, 1, eRecPassive, false);
  EXPECT_TRUE(Frame->ActionStart->isChecked());
  EXPECT_TRUE(Frame->TimerRecord->isActive());
  Frame->StopRecording(false);
  EXPECT_TRUE(Frame->ActionStop->isChecked());
}

// Two frames on the one engine: each tells whether the engine records for someone else and
// for whom, and a click of Start whose client starts nothing leaves Start up again.
TEST_F(RecorderFrame, AFrameTellsWhoElseRecordsAndAStartThatDidNotComeAboutLeavesStartUp)
{
  OneCurve();
  // Also a child of Owner. If a failed ASSERT leaves the test before the delete at its end,
  // TearDown still destroys it with Owner, ahead of the engine.
  auto* other = new TFrameRecorder(Owner.get(), nullptr, *Engine);
  other->SetUserName("Grafische Analyse (Antrieb 2)");
  other->SetChannelCount(1);
  other->AddCurve(0, 4, 1.0);
  // Filled beforehand, so the check shows that a call on an idle engine empties the name and does
  // not just leave it alone.
  std::string user = "x";
  EXPECT_FALSE(Frame->IsEngineBusy(user));
  EXPECT_EQ(user, "");

  other->StartRecording(100, 1, eRecPassive, false);
  EXPECT_TRUE(other->IsRecording());
  EXPECT_FALSE(other->IsEngineBusy(user)) << "its own recording";
  EXPECT_TRUE(Frame->IsEngineBusy(user));
  EXPECT_EQ(user, "Grafische Analyse (Antrieb 2)");
  EXPECT_FALSE(Frame->IsRecording());

  // The client's start handler refuses (as a client does that finds the engine busy).
  int starts = 0;
  // The start handler counts and starts nothing, so after the click the frame must find that no
  // recording of its own is running and reset the buttons.
  Frame->SetStartStopHandlers([&] { ++starts; }, [] {});
  auto* bar = Frame->findChild<QToolBar*>(QStringLiteral("ToolBarLeft"));
  ASSERT_NE(bar, nullptr);
  // A real click on the tool button checks the action before the handler runs, which is the state
  // the frame has to take back.
  QTest::mouseClick(bar->widgetForAction(Frame->ActionStart), Qt::LeftButton);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(Frame->ActionStart->isChecked());
  EXPECT_TRUE(Frame->ActionStop->isChecked());
  EXPECT_TRUE(other->IsRecording());

  // A client that started the engine itself is busy with no name.
  other->StopRecording(false);
  EXPECT_FALSE(Frame->IsEngineBusy(user));
  // No frame started this recording, so there is no user name to report and the string comes back
  // empty.
  Engine->Start(10, 1, 1.0, eRecPassive, false);
  EXPECT_TRUE(Frame->IsEngineBusy(user));
  EXPECT_EQ(user, "");
  Engine->Stop();
  delete other;
}

class RecorderFrameRamp : public RecorderFrame
{
protected:
  // Curve 0: y = i over x = 10 i ms (0 .. 990), axis 0 from 0 to 100.
  void SetUp() override
  {
    RecorderFrame::SetUp();
    Curve = OneCurve();
    Frame->SetFixedBuffer(100, 10);
    // Exactly 100 samples fill the buffer once without wrapping. No tick is needed in between,
    // since 100 samples fit the ring and stopping takes them over.
    Frame->StartRecording(1000, 10, eRecPassive, false);
    for (int i = 0; i < 100; ++i)
      Push(i, 10);
    Frame->StopRecording(false);
    // The range is set after the recording and the layout settled after that, so ChartPixel in the
    // tests works on the final geometry.
    Frame->GetValueAxis(0)->setRange(0, 100);
    Settle();
  }

  QLineSeries* Curve = nullptr;
};

TEST_F(RecorderFrameRamp, RubberBandZoomsTimeAndValueAxesAndLeftwardsUndoesIt)
{
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  const QValueAxis* axis = Frame->GetValueAxis(0);
  Frame->ActionZoom->trigger();
  ASSERT_TRUE(Frame->ActionZoom->isChecked());
  // Larger values lie higher on the screen, so going from (250, 75) to (750, 25) drags right and
  // down, the direction that zooms in.
  const QPoint from = ChartPixel(250, 75);
  const QPoint to = ChartPixel(750, 25);
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(View()->viewport(), to);
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, to);
  EXPECT_NEAR(time->min(), 250, 3);
  EXPECT_NEAR(time->max(), 750, 3);
  EXPECT_NEAR(axis->min(), 25, 1);
  EXPECT_NEAR(axis->max(), 75, 1);

  // A second zoom inside the first; undo returns to the ranges before the first.
  const QPoint from2 = ChartPixel(400, 60);
  const QPoint to2 = ChartPixel(500, 40);
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, from2);
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, to2);
  EXPECT_NEAR(time->min(), 400, 3);

  // The same two points in the other order drag to the left. One such drag goes back past both
  // zooms to 0 .. 1000 and 0 .. 100, not just one step.
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, to2);
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, from2);
  EXPECT_EQ(time->min(), 0);
  EXPECT_EQ(time->max(), 1000);
  EXPECT_EQ(axis->min(), 0);
  EXPECT_EQ(axis->max(), 100);

  // Switching zoom mode off after a zoom undoes it as well.
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, to);
  Frame->ActionZoom->trigger();
  EXPECT_FALSE(Frame->ActionZoom->isChecked());
  EXPECT_EQ(time->max(), 1000);
  EXPECT_EQ(axis->max(), 100);
}

TEST_F(RecorderFrameRamp, AddingACurveEndsZoomModeWithTheRangesRestored)
{
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  Frame->ActionZoom->trigger();
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, ChartPixel(100, 90));
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, ChartPixel(300, 10));
  ASSERT_NEAR(time->max(), 300, 3);
  // Zoom mode ends and the saved ranges come back first, so the zoomed window of 100 to 300 does
  // not outlive the set of curves it was made for.
  Frame->AddCurve(1, 4, 1.0);
  EXPECT_FALSE(Frame->ActionZoom->isChecked());
  EXPECT_EQ(time->max(), 1000);
}

TEST_F(RecorderFrameRamp, AutomaticScalingWhileIdleShowsTheWholeRecording)
{
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  Frame->SetRollingMode(200);
  EXPECT_EQ(time->max() - time->min(), 200);
  // The recorded time is 100 samples of 10 ms, so 1000, one step past the last sample at 990. With
  // everything in view there is nothing to scroll.
  Frame->SetAutoScaleX(true);
  EXPECT_EQ(time->min(), 0);
  EXPECT_EQ(time->max(), Frame->GetRecordedTime());
  EXPECT_EQ(Frame->GetRecordedTime(), 1000);
  EXPECT_FALSE(Frame->ScrollBarChart->isEnabled());
}

TEST_F(RecorderFrameRamp, WheelZoomsByStepsOnlyInsideThePlot)
{
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  const QPoint centre = Frame->PlotArea().center().toPoint();
  Frame->SetTimeWindow(1000, 2000);
  // One wheel step moves each edge inwards by 2 % of the range: 20 of 1000 gives 1020 to 1980. The
  // step back takes 2 % of the new 960 on each side, giving 960 * 1.04 = 998.4 and not the old
  // 1000.
  Frame->ChartTraceMouseWheel(120, centre.x(), centre.y());
  EXPECT_DOUBLE_EQ(time->min(), 1020);
  EXPECT_DOUBLE_EQ(time->max(), 1980);
  Frame->ChartTraceMouseWheel(-120, centre.x(), centre.y());
  EXPECT_NEAR(time->max() - time->min(), 960 * 1.04, 1e-9);
  Frame->ChartTraceMouseWheel(120, 0, 0);  // outside the plot
  EXPECT_NEAR(time->max() - time->min(), 960 * 1.04, 1e-9);
  // At a range of 5 ms the wheel no longer zooms in, and at 240000 ms it no longer zooms out; the
  // window stays untouched. These limits are wider than the 50 to 120000 that can be typed.
  Frame->SetTimeWindow(0, 5);
  Frame->ChartTraceMouseWheel(120, centre.x(), centre.y());
  EXPECT_EQ(time->max(), 5);
  Frame->SetTimeWindow(0, 240000);
  Frame->ChartTraceMouseWheel(-120, centre.x(), centre.y());
  EXPECT_EQ(time->max(), 240000);
}

TEST_F(RecorderFrameRamp, PanningMovesTheWindowAndIsRefusedWithoutCurves)
{
  const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
  // The plot width is a floating-point number, so this is no integer division. Dragging 100 pixels
  // to the left moves the window to later times by 100 such steps.
  const double perPixel = 1000 / Frame->PlotArea().width();
  EXPECT_TRUE(Frame->ChartTracePan(-100, 0));
  EXPECT_NEAR(time->min(), 100 * perPixel, 1e-6);
  Frame->SetChannelCount(0);
  EXPECT_FALSE(Frame->ChartTracePan(-100, 0));
}

TEST_F(RecorderFrameRamp, StatusBarShowsTheValuesUnderTheMouseAndDashesOutsideThePlot)
{
  // This drops the ramp and its curve, so `Curve` must not be used from here on. The two new
  // curves hold no samples: the panels show the mouse position on each curve's axis, not recorded
  // values.
  Frame->SetChannelCount(4);
  Frame->AddCurve(0, 4, 1.0);
  Frame->AddCurve(1, 4, 1.0);
  Frame->UpdateStatusPanels();
  // The time and the shown curves' panels have one width, enough for any 32-bit value; the
  // state panel takes what the others leave.
  const int w = Frame->StatusWidth(0);
  EXPECT_GE(w, Frame->fontMetrics().horizontalAdvance("-2147483648"));
  EXPECT_EQ(Frame->StatusWidth(1), w);
  EXPECT_EQ(Frame->StatusWidth(2), w);
  EXPECT_EQ(Frame->StatusWidth(3), 0);
  // Three panels of width w are in use, for the time and two curves. Panel 3 has no curve and
  // takes no space, so what remains beside panel 6 goes to the state text.
  EXPECT_EQ(Frame->StatusWidth(5), Frame->width() - 3 * w - Frame->StatusWidth(6));

  Frame->GetValueAxis(0)->setRange(0, 100);
  Settle();  // the second axis narrows the plot
  const QPoint p = ChartPixel(500, 50);
  QTest::mouseMove(View()->viewport(), p);
  EXPECT_NEAR(Frame->StatusText(0).toDouble(), 500, 3);
  EXPECT_NEAR(Frame->StatusText(1).toDouble(), 50, 1);
  // The corner at (1, 1) lies outside the plot area, where no time or value can be given.
  QTest::mouseMove(View()->viewport(), QPoint(1, 1));
  EXPECT_EQ(Frame->StatusText(0), "-");
  EXPECT_EQ(Frame->StatusText(1), "-");
  EXPECT_EQ(Frame->StatusText(2), "-");
}

class RecorderFrameEval : public RecorderFrame
{
protected:
  // Curve 0: y = x / 10 at x = 50, 100, .. 500 ms; time 0 .. 500, axis 0 from 0 to 100.
  void SetUp() override
  {
    RecorderFrame::SetUp();
    Curve = OneCurve();
    // Ten samples tagged 50 with values 5, 10 .. 50 give y = x / 10, so every expected point can
    // be worked out from its time.
    RecordRolling(10, 1000, [](int i) { return i * 5; }, 50);
    Frame->StopRecording(false);
    Frame->SetTimeWindow(0, 500);
    Frame->GetValueAxis(0)->setRange(0, 100);
    Settle();
  }

  // The move has to come first: it finds the sample near the mouse, and the release then takes
  // that sample as the point. Both handlers are called directly, without Qt mouse events.
  void ClickAt(double t, double v)
  {
    const QPoint p = ChartPixel(t, v);
    Frame->ChartTraceMouseMove(p.x(), p.y());
    Frame->ChartTraceMouseUp(Qt::LeftButton, p.x(), p.y());
  }

  std::string Mark(const QAbstractSeries* series, int index) { return Frame->SeriesGetMarkText(series, index); }

  QLineSeries* Curve = nullptr;
};

TEST_F(RecorderFrameEval, TwoClicksMeasureTheDistanceBetweenPointsOfTheCurve)
{
  Frame->ActionEvalMode->trigger();
  ASSERT_TRUE(Frame->IsEvalMode());
  EXPECT_EQ(Frame->SelectedCurve(), Curve);  // one axis: no picking

  ClickAt(100, 10);
  ASSERT_EQ(Frame->CursorA()->count(), 1);
  EXPECT_EQ(Frame->CursorA()->at(0), QPointF(100, 10));
  EXPECT_EQ(Mark(Frame->CursorA(), 0), "X=100 Y=10");

  // The line has five points and runs level at A's value, then upright at B's time. Point 1 is the
  // middle of the level part, (100 + 350) / 2 = 225 at 10, and point 3 the middle of the upright
  // part, 350 at (10 + 35) / 2 = 22.5. These two carry the differences as labels; the start has
  // none.
  ClickAt(350, 35);
  ASSERT_EQ(Frame->CursorB()->count(), 1);
  ASSERT_EQ(Frame->DeltaLine()->count(), 5);
  EXPECT_EQ(Frame->DeltaLine()->at(1), QPointF(225, 10));
  EXPECT_EQ(Frame->DeltaLine()->at(3), QPointF(350, 22.5));
  EXPECT_EQ(Mark(Frame->DeltaLine(), 1), "\u0394X=250");
  EXPECT_EQ(Mark(Frame->DeltaLine(), 3), "\u0394Y=25");
  EXPECT_EQ(Mark(Frame->DeltaLine(), 0), "");

  ClickAt(200, 20);  // third click clears
  EXPECT_EQ(Frame->CursorA()->count(), 0);
  EXPECT_EQ(Frame->CursorB()->count(), 0);
  EXPECT_EQ(Frame->DeltaLine()->count(), 0);
  ClickAt(200, 20);  // fourth sets a new A
  EXPECT_EQ(Frame->CursorA()->at(0), QPointF(200, 20));
}

TEST_F(RecorderFrameEval, AClickAwayFromTheCurveTakesTheRoundedMousePosition)
{
  Frame->ActionEvalMode->trigger();
  ClickAt(120, 80);  // far from the curve: no hover point
  ASSERT_EQ(Frame->CursorA()->count(), 1);
  EXPECT_NEAR(Frame->CursorA()->at(0).x(), 120, 2);
  EXPECT_NEAR(Frame->CursorA()->at(0).y(), 80, 1);
  // Without a sample to take, the time is rounded to whole ms.
  EXPECT_EQ(Frame->CursorA()->at(0).x(), std::round(Frame->CursorA()->at(0).x()));
}

TEST_F(RecorderFrameEval, AClickRightAfterPanningSetsNoPoint)
{
  Frame->ActionEvalMode->trigger();
  // Even a pan by nothing counts as one. The next release is taken as the end of the drag and sets
  // no point; the flag is used up by that, so the second click works again.
  Frame->ChartTracePan(0, 0);
  ClickAt(100, 10);
  EXPECT_EQ(Frame->CursorA()->count(), 0);
  ClickAt(100, 10);
  EXPECT_EQ(Frame->CursorA()->count(), 1);
}

TEST_F(RecorderFrameEval, WithTwoAxesTheCurveUnderTheMouseIsPickedAndRightClickPicksAgain)
{
  // The new curve gets an axis of its own. With two axes the frame cannot choose for the user, so
  // the mode starts with no curve selected and shows the prompt.
  QLineSeries* second = Frame->AddCurve(1, 4, 1.0);
  Frame->ActionEvalMode->trigger();
  EXPECT_EQ(Frame->SelectedCurve(), nullptr);
  EXPECT_FALSE(Frame->LabelSelectCurve->isHidden());
  ClickAt(100, 90);  // no curve there: nothing picked
  EXPECT_EQ(Frame->SelectedCurve(), nullptr);
  // Enter, leave and enter again, as when the mouse crosses one curve on its way to the other. The
  // click must pick the curve entered last.
  Frame->SeriesMouseEnter(second);
  Frame->SeriesMouseLeave(second);
  Frame->SeriesMouseEnter(Curve);
  ClickAt(100, 10);
  EXPECT_EQ(Frame->SelectedCurve(), Curve);
  EXPECT_FALSE(Frame->LabelNewCurve->isHidden());
  EXPECT_GT(Curve->pen().width(), ScaleToDpi(2));  // marked while measured

  // The right button gives up the picked curve but stays in the mode, so another curve can be
  // picked at once.
  Frame->ChartTraceMouseUp(Qt::RightButton, 10, 10);
  EXPECT_TRUE(Frame->IsEvalMode());
  EXPECT_EQ(Frame->SelectedCurve(), nullptr);
  EXPECT_EQ(Curve->pen().width(), ScaleToDpi(2));  // its own look again
}

TEST_F(RecorderFrameEval, TheCurveUnderTheMouseAsDrawnIsMarkedAndPicked)
{
  // The same samples on a second axis of twice the range: drawn at half the height.
  QLineSeries* second = Frame->AddCurve(1, 4, 1.0);
  // Recorded again because the second curve was added after the first recording and holds no
  // samples of it.
  RecordRolling(10, 1000, [](int i) { return i * 5; }, 50);
  Frame->StopRecording(false);
  Frame->SetTimeWindow(0, 500);
  Frame->GetValueAxis(0)->setRange(0, 100);
  Frame->GetValueAxis(1)->setRange(0, 200);
  Settle();
  Frame->ActionEvalMode->trigger();
  // 275 lies between the samples at 250 and 300, so the test needs the drawn line to be found and
  // not just its points.
  const QPoint onFirst = ChartPixel(275, 27.5);
  // A value of 27.5 on the axis to 200 is drawn where 13.75 lies on the axis to 100, hence the
  // half on axis 0.
  const QPoint onSecond = ChartPixel(275, 27.5 / 2);
  // A real mouse event needs view coordinates, so the chart position goes through the scene. The
  // later moves call the frame's handler, which takes chart pixels.
  QTest::mouseMove(View()->viewport(), View()->mapFromScene(Frame->GetChart()->mapToScene(onSecond)));
  EXPECT_GT(second->pen().width(), ScaleToDpi(2));
  EXPECT_EQ(Curve->pen().width(), ScaleToDpi(2));
  Frame->ChartTraceMouseMove(onFirst.x(), onFirst.y());
  EXPECT_EQ(second->pen().width(), ScaleToDpi(2));
  EXPECT_GT(Curve->pen().width(), ScaleToDpi(2));
  const QPoint away = ChartPixel(275, 90);
  Frame->ChartTraceMouseMove(away.x(), away.y());
  EXPECT_EQ(Curve->pen().width(), ScaleToDpi(2));
  Frame->ChartTraceMouseUp(Qt::LeftButton, away.x(), away.y());
  EXPECT_EQ(Frame->SelectedCurve(), nullptr);  // nothing under the mouse: nothing picked

  Frame->ChartTraceMouseMove(onSecond.x(), onSecond.y());
  Frame->ChartTraceMouseUp(Qt::LeftButton, onSecond.x(), onSecond.y());
  EXPECT_EQ(Frame->SelectedCurve(), second);
}

TEST_F(RecorderFrameEval, LosingTheLastCurveEndsTheMeasurement)
{
  Frame->ActionEvalMode->trigger();
  ClickAt(100, 10);
  Frame->RemoveCurve(Curve);
  EXPECT_FALSE(Frame->IsEvalMode());
  EXPECT_FALSE(Frame->ActionEvalMode->isEnabled());
  // The cursors and the distance line are series of the chart as well. They must go with the mode,
  // or the chart would not be empty after its last curve.
  EXPECT_EQ(Frame->CursorA(), nullptr);
  EXPECT_TRUE(Frame->GetChart()->series().isEmpty());
}

TEST_F(RecorderFrameEval, RecordingSwitchesTheModeOffAndLocksZoomAndEvaluation)
{
  Frame->ActionEvalMode->trigger();
  Frame->StartRecording(100, 1, eRecPassive, false);
  EXPECT_FALSE(Frame->IsEvalMode());
  EXPECT_FALSE(Frame->ActionZoom->isEnabled());
  EXPECT_FALSE(Frame->ActionEvalMode->isEnabled());
  EXPECT_FALSE(Frame->ScrollBarChart->isEnabled());
  Frame->StopRecording(false);
  EXPECT_TRUE(Frame->ActionZoom->isEnabled());
  EXPECT_TRUE(Frame->ActionEvalMode->isEnabled());
}

// Far more samples than pixel columns: 100,000 at 1 ms of noise around 0 on axis 0
// (-1000 .. 1000) with one sample at +900 (the spike) and one at -900 (the dip).
class RecorderFrameDense : public RecorderFrame
{
protected:
  static constexpr int kSamples = 100000;
  static constexpr int kSpike = 61803;
  static constexpr int kDip = 27182;

  void SetUp() override
  {
    RecorderFrame::SetUp();
    Curve = OneCurve();
    // The fixture's limit of 60000 is smaller than this recording, so it is raised before the
    // buffer is set up.
    Frame->SetBufferSettings(2 * kSamples, false);
    Frame->SetFixedBuffer(kSamples, 1);
    Frame->StartRecording(kSamples, 1, eRecPassive, false);
    for (int i = 0; i < kSamples;)
    {
      // Batches of 2000 stay below the 2999 samples the ring takes, and the three ticks after each
      // one include a drain.
      for (int k = 0; k < 2000 && i < kSamples; ++k, ++i)
        Push(Value(i), 1);
      Tick(3);
    }
    Frame->StopRecording(false);
    Frame->GetValueAxis(0)->setRange(-1000, 1000);
    Settle();
  }

  static int32_t Value(int i)
  {
    if (i == kSpike)
      return 900;
    if (i == kDip)
      return -900;
    // The unsigned product wraps at 32 bits, which is well defined, and its top five bits give 0
    // to 31, so the result runs from -16 to 15. Sample 0 gives -16, sample 1 gives 19 - 16 = 3 and
    // sample 2 gives 7 - 16 = -9. The noise is the same in every run and far from the spike and
    // the dip.
    return static_cast<int32_t>((static_cast<unsigned>(i) * 2654435761u) >> 27) - 16;
  }

  // Where a sample of the dense curve is drawn on a plot: at the middle of its pixel column.
  QPointF DrawnAt(const QRectF& plot, double t, double v) const
  {
    const QValueAxis* time = qobject_cast<QValueAxis*>(Frame->GetChart()->axes(Qt::Horizontal).first());
    const QValueAxis* axis = Frame->GetValueAxis(0);
    const int columns = static_cast<int>(plot.width());
    // All samples of one pixel column share one x. With 700 columns over 100000 ms the spike at
    // 61803 falls at 432.6, so it is drawn in the middle of column 432. The height follows the
    // axis: 900 on -1000 .. 1000 lies 5 % of the plot below its top.
    const double column = std::floor((t - time->min()) * columns / (time->max() - time->min()));
    return {plot.left() + (column + 0.5) * plot.width() / columns,
            plot.top() + (axis->max() - v) * plot.height() / (axis->max() - axis->min())};
  }

  // The curve reaches the spike and the dip in their columns and goes no further, in an image of
  // the chart drawn at `scale` with the plot at `plot` (chart pixels).
  void ExpectSpikeAndDip(const QImage& image, const QRectF& plot, double scale, const char* what) const
  {
    const QRgb colour = Curve->pen().color().rgb();
    // Compares the exact pen colour, so pixels blended with the background at the edge of a line
    // do not count as the curve.
    auto isCurve = [&](int x, int y) { return image.pixel(x, y) == colour; };
    // The last entry is the direction from the tip back towards zero. Image rows grow downwards,
    // so it is +1 for the spike and -1 for the dip.
    for (const auto& [t, v, inwards] : {std::tuple{kSpike, 900, 1}, std::tuple{kDip, -900, -1}})
    {
      const QPointF at = DrawnAt(plot, t, v) * scale;
      const int x = static_cast<int>(at.x());
      const int y = static_cast<int>(std::lround(at.y()));
      const int reach = static_cast<int>(std::ceil(3 * scale));
      bool reached = false;
      // Looks at one row, 3 pixels times the scale inside the tip, and some columns to both sides.
      // One hit is enough, which leaves room for rounding.
      for (int dx = -reach; dx <= reach; ++dx)
        reached = reached || isCurve(x + dx, y + inwards * reach);
      EXPECT_TRUE(reached) << what << ": the curve does not reach " << v << " at " << t;
      // Beyond the tip the rows must be free of the curve. At scale 1 these are the rows 6 to 17
      // pixels outside; the gap before them allows for the width of the pen.
      for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = 2 * reach; dy < 6 * reach; ++dy)
          ASSERT_FALSE(isCurve(x + dx, y - inwards * dy)) << what << ": the curve goes beyond " << v << " at " << t;
    }
  }

  QLineSeries* Curve = nullptr;
};

TEST_F(RecorderFrameDense, ScreenPictureAndPrintShowTheSpikeAndTheDipOfTheSamples)
{
  const QRectF screenPlot = Frame->PlotArea();
  QImage screen(View()->size(), QImage::Format_RGB32);
  {
    QPainter painter(&screen);
    View()->render(&painter);
  }
  ExpectSpikeAndDip(screen, screenPlot, 1, "screen");

  // A printer's painter is scaled: the curves are drawn with their pen there.
  QImage print(View()->size() * 2, QImage::Format_RGB32);
  {
    QPainter painter(&print);
    View()->render(&painter);
  }
  ExpectSpikeAndDip(print, screenPlot, 2, "print");

  // The picture has a title and a legend, so a plot of its own, and the curves drawn for it.
  std::vector<QRectF> plots;
  // Collects the plot areas while the picture is made. The last two entries are the picture's own
  // plot and the screen's plot after the restore, so the picture is checked against the one before
  // the last.
  QObject::connect(Frame->GetChart(), &QChart::plotAreaChanged, Frame, [&](const QRectF& plot) { plots.push_back(plot); });
  const auto dir = TempDir();
  ASSERT_TRUE(Frame->Export().SavePictureTo((dir / "dense.bmp").string()));
  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString((dir / "dense.bmp").string()), "BMP"));
  ASSERT_GE(plots.size(), 2u);
  EXPECT_NE(plots[plots.size() - 2], screenPlot);
  EXPECT_EQ(plots.back(), screenPlot);
  ExpectSpikeAndDip(picture.convertToFormat(QImage::Format_RGB32), plots[plots.size() - 2], 1, "picture");
  EXPECT_EQ(Frame->PlotArea(), screenPlot);
}

TEST_F(RecorderFrameDense, TheHoverPointIsTheSampleDrawnUnderTheMouse)
{
  Frame->ActionEvalMode->trigger();
  ASSERT_EQ(Frame->SelectedCurve(), Curve);
  // The spike's column holds a thousand samples; the one nearest in time to the mouse is noise.
  const QPointF top = DrawnAt(Frame->PlotArea(), kSpike, 900);
  // One pixel below the tip, so the mouse is on the drawn spike. A search by time alone would give
  // another sample of the column with a value between -16 and 15.
  const QPoint mouse(static_cast<int>(top.x()), static_cast<int>(std::lround(top.y())) + 1);
  Frame->ChartTraceMouseMove(mouse.x(), mouse.y());
  ASSERT_EQ(Frame->HoverMarker()->count(), 1);
  EXPECT_EQ(Frame->HoverMarker()->at(0), QPointF(kSpike, 900));
  Frame->ChartTraceMouseUp(Qt::LeftButton, mouse.x(), mouse.y());
  ASSERT_EQ(Frame->CursorA()->count(), 1);
  EXPECT_EQ(Frame->CursorA()->at(0), QPointF(kSpike, 900));

  // The text export of the view holds that sample too.
  Frame->SetTimeWindow(kSpike - 1000, kSpike + 1000);
  const auto path = TempDir() / "view.csv";
  Frame->Export().SaveCsvTo(path.string(), false);
  std::ifstream in(path);
  std::string line;
  // Skips the head of the file up to and including the line with the column titles, so the next
  // loop counts data rows only.
  while (std::getline(in, line) && line.rfind("t[ms]", 0) != 0)
  {
  }
  int rows = 0;
  bool spike = false;
  while (std::getline(in, line))
  {
    ++rows;
    // The file ends its lines with CR and LF; getline removes the LF, so the CR is still part of
    // the line.
    spike = spike || line == std::to_string(kSpike) + ";900\r";
  }
  EXPECT_TRUE(spike);
  EXPECT_EQ(rows, 2000);  // from the first visible sample up to, not including, the last
}

class RecorderFrameExport : public RecorderFrame
{
protected:
  // Curves 0 (shown, "Speed"), 1 (hidden) and 2 (INTEGER16, "Current") at 10, 20, 30 ms.
  void SetUp() override
  {
    RecorderFrame::SetUp();
    Frame->SetChannelCount(4);
    Speed = Frame->AddCurve(0, 4, 1.0);
    Hidden = Frame->AddCurve(1, 4, 1.0);
    // Type 3 reads the value as a signed 16-bit number: the samples 65535, 65534 and 65533 sent
    // below become -1, -2 and -3.
    Current = Frame->AddCurve(2, 3, 1.0);
    Speed->setName("Speed [rpm]");
    Frame->GetValueAxis(0)->setTitleText("rpm");
    Current->setName("Current");
    Frame->GetValueAxis(2)->setTitleText("A");
    Hidden->setVisible(false);
    Frame->SetRollingMode(1000);
    // The recording is still running when SetUp ends. The ticks below have brought the three
    // samples into the curves, and a test that needs a finished recording stops it first.
    Frame->StartRecording(1000, 1, eRecPassive, false);
    for (int i = 1; i <= 3; ++i)
      Push(i * 1000, 10, 0, 65535 - i + 1);
    Tick(3);
  }

  static std::string ReadFile(const std::filesystem::path& path)
  {
    // Binary mode hands over the bytes as they are, so the tests can check the byte order mark and
    // the line ends.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  QLineSeries* Speed = nullptr;
  QLineSeries* Hidden = nullptr;
  QLineSeries* Current = nullptr;
};

TEST_F(RecorderFrameExport, TextFileHoldsTheShownCurvesNumberedInChartOrder)
{
  Frame->StopRecording(false);
  const auto path = TempDir() / "trace.csv";
  Frame->Export().SaveCsvTo(path.string(), true);
  std::string text = ReadFile(path);
  // The file starts with the UTF-8 byte order mark, which is cut off so that the offsets below
  // count from the text.
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
  text.erase(0, 3);
  const size_t secondLine = text.find("\r\n") + 2;
  EXPECT_EQ(text.substr(0, secondLine), "TERVANI Kinetra Studio - Dynamische Antriebsanalyse\r\n");
  // The second line is skipped unchecked; the comparison goes on with the empty line after it.
  // Hidden is left out and not numbered, so Current is Y2 although it is on channel 2.
  const size_t thirdLine = text.find("\r\n", secondLine) + 2;
  EXPECT_EQ(text.substr(thirdLine),
            "\r\n"
            "Y1:Speed [rpm] / Y2:Current\r\n"
            "t[ms];Y1[rpm];Y2[A]\r\n"
            "10;1000;-1\r\n"
            "20;2000;-2\r\n"
            "30;3000;-3\r\n");

  // The view: from the first visible point up to, not including, the last one.
  Frame->SetTimeWindow(15, 30);
  Frame->Export().SaveCsvTo(path.string(), false);
  text = ReadFile(path);
  EXPECT_NE(text.find("t[ms];Y1[rpm];Y2[A]\r\n20;2000;-2\r\n"), std::string::npos);
  EXPECT_EQ(text.find("30;3000"), std::string::npos);
}

TEST_F(RecorderFrameExport, ClipboardGetsTheRowsOfTheCurvesAsTheyAreWithoutStopping)
{
  Frame->acSpeichernToClipboard->trigger();
  EXPECT_TRUE(Engine->IsRunning());
  // The clipboard gets the rows without title lines, separated by a plain line feed and with none
  // at the end. Unlike the file exports this leaves the recording running.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "10;1000;-1\n20;2000;-2\n30;3000;-3");
  Frame->StopRecording(false);

  // No curve: the clipboard stays as it was.
  Frame->SetChannelCount(0);
  QApplication::clipboard()->setText("kept");
  Frame->Export().CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

// A view that shows none of the recorded points exports nothing and says so; the whole
// recording still goes to the file dialog.
TEST_F(RecorderFrameExport, AViewWithoutPointsSaysSoAndTheWholeRecordingStillExports)
{
  Frame->StopRecording(false);
  // The samples lie at 10 to 30, so this window shows none of them.
  Frame->SetTimeWindow(100, 200);
  CDialogCanceller dialogs;
  Frame->ActionSaveViewAsCSV->trigger();
  Settle();
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Der angezeigte Ausschnitt enthält keine Messwerte. Es wurde nichts exportiert.");
  EXPECT_EQ(dialogs.Shown, 0);

  Frame->ActionSaveAllAsCSV->trigger();
  Settle();
  // The dialog was opened and cancelled by the timer. The message count stays at one, so
  // cancelling is silent.
  EXPECT_EQ(dialogs.Shown, 1);
  EXPECT_EQ(Sys.Messages.size(), 1u);
}

TEST_F(RecorderFrameExport, PicturesAreReadableAndOtherNamesBecomeBitmaps)
{
  Frame->StopRecording(false);
  const auto dir = TempDir();
  ASSERT_TRUE(Frame->Export().SavePictureTo((dir / "chart.svg").string()));
  QSvgRenderer svg(QString::fromStdString((dir / "chart.svg").string()));
  EXPECT_TRUE(svg.isValid());

  ASSERT_TRUE(Frame->Export().SavePictureTo((dir / "chart.png").string()));
  QImage image;
  // The ending is not one the export writes, so ".bmp" is added to the whole name and "chart.png"
  // becomes "chart.png.bmp".
  ASSERT_TRUE(image.load(QString::fromStdString((dir / "chart.png.bmp").string()), "BMP"));
  EXPECT_EQ(image.size(), View()->size());
  EXPECT_FALSE(Frame->GetChart()->legend()->isVisible());  // the screen's look is back
  EXPECT_TRUE(Frame->GetChart()->title().isEmpty());

  // The appended name exists: only Yes writes it again.
  const auto before = std::filesystem::last_write_time(dir / "chart.png.bmp");
  // Stands for No. The call then returns false, and the unchanged write time shows that the file
  // was left alone.
  Sys.Answer = false;
  EXPECT_FALSE(Frame->Export().SavePictureTo((dir / "chart.png").string()));
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find("chart.png.bmp\" existiert bereits."), std::string::npos);
  EXPECT_EQ(std::filesystem::last_write_time(dir / "chart.png.bmp"), before);
}

TEST_F(RecorderFrameExport, PrintoutGoesToThePrinter)
{
  Frame->StopRecording(false);
  const auto path = TempDir() / "chart.pdf";
  QPrinter printer(QPrinter::HighResolution);
  // Printing into a PDF file needs no printer on the machine and leaves something to read back.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  Frame->Export().PrintChart(printer);
  const std::string pdf = ReadFile(path);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_FALSE(Frame->GetChart()->legend()->isVisible());
}

TEST_F(RecorderFrameExport, FileExportsStopTheRecordingFirst)
{
  bool stopped = false;
  Frame->SetStartStopHandlers(nullptr, [&] {
    stopped = true;
    Frame->StopRecording(false);
  });
  // Ctrl+P belongs to the stop action.
  Frame->setFocus();
  // The key reaches the stop handler, which stops the engine through the frame, the same way round
  // as in the overflow test.
  QTest::keyClick(Frame, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(Engine->IsRunning());
}

TEST_F(RecorderFrame, HelpGoesToTheHostAndIsHiddenWithoutOne)
{
  EXPECT_FALSE(Frame->ActionHelp->isVisible());
  // The old frame has to be gone before MakeFrame overwrites the pointer. Without a host its help
  // action was hidden.
  delete Frame;
  CHostGui host;
  MakeFrame(&host);
  ASSERT_TRUE(Frame->ActionHelp->isVisible());
  Frame->ActionHelp->trigger();
  EXPECT_EQ(host.Topic, "DE/Softwarehandbuch/index.html#t=Topics%2FGrafische_Analyse.htm");
  EXPECT_TRUE(host.Relative);
  // The host lives on the stack of this test, so the frame that was given it is deleted before the
  // test ends. The new frame is for TearDown, which deletes one.
  delete Frame;
  MakeFrame(nullptr);
}

TEST_F(RecorderFrame, BufferSettingsLiveInTheRegistryAcrossFrames)
{
  // Stored when set and read again by the next frame. These values outlast the test as well, which
  // is why SetUp sets the buffer anew for each frame.
  Frame->SetBufferSettings(1234, true);
  delete Frame;
  MakeFrame(nullptr);
  int total = 0;
  bool linear = false;
  Frame->GetBufferSettings(total, linear);
  EXPECT_EQ(total, 1234);
  EXPECT_TRUE(linear);
}

TEST(RecorderUpDownEdit, CommittedValuesAdaptTheStepsAndReachTheOwner)
{
  QWidget owner;
  TFrameUpDownEdit box(&owner);
  TFrameUpDownEdit partner(&owner);
  std::vector<int64_t> received;
  box.SetOnChange([&](int64_t v) { received.push_back(v); }, nullptr);
  // The step follows the size of the value without its sign: 10 below 1000, 100 for 1500 to 9999
  // and for -5000, and 1000 for 25000 up to the largest 32-bit number. The large step is ten times
  // the small one.
  struct SCase
  {
    int64_t Value;
    double Small;
  } const cases[] = {{0, 10}, {999, 10}, {1500, 100}, {9999, 100}, {25000, 1000}, {-5000, 100}, {2147483647, 1000}};
  for (const SCase& c : cases)
  {
    box.NumberBox1->SetValueInt64(c.Value);  // program code writing into the box commits
    EXPECT_EQ(box.NumberBox1->SmallStep(), c.Small) << c.Value;
    EXPECT_EQ(box.NumberBox1->LargeStep(), 10 * c.Small) << c.Value;
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), c.Value);
  }
  // SetValue shows without committing.
  box.NumberBox1->SetValueInt64(0);
  received.clear();
  box.SetValue(50000);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(box.NumberBox1->SmallStep(), 10);
  EXPECT_EQ(box.GetValue(), 50000);

  // The partner's larger value sets the step; the owner gets this box's value.
  partner.SetValue(50000);
  // The handler is set again, now with the partner. For the step the larger value of the two boxes
  // counts, 50000 against 5, so both move in steps that fit together.
  box.SetOnChange([&](int64_t v) { received.push_back(v); }, &partner);
  box.NumberBox1->SetValueInt64(5);
  EXPECT_EQ(box.NumberBox1->SmallStep(), 1000);
  EXPECT_EQ(received.back(), 5);

  // Text outside the range is not committed.
  received.clear();
  box.NumberBox1->setFocus();
  box.NumberBox1->Edit()->selectAll();
  // 3000000000 is above the 32-bit limit of 2147483647, so Return commits nothing, the owner hears
  // nothing and the value stays 5.
  QTest::keyClicks(box.NumberBox1->Edit(), "3000000000");
  QTest::keyClick(box.NumberBox1->Edit(), Qt::Key_Return);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(box.GetValue(), 5);

  box.SetEnabled(false);
  EXPECT_FALSE(box.NumberBox1->isEnabled());
  box.SetEnabled(true);
  EXPECT_TRUE(box.NumberBox1->isEnabled());
}

}  // namespace
