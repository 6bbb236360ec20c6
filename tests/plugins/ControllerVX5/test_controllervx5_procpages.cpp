// The measurement procedures' pages offscreen on the scripted VX5 drive: the encoder
// compensation page in its dialog (run, cancel, window closed during a run, table export and
// import), and both procedures opened from the controller page's actions, the encoder
// compensation with the installed Recorder library.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "CEncCompensation.h"
#include "CHallAdaptRZ.h"
#include "CRecorder.h"
#include "ControllerFixture.h"
#include "FailureSweep.h"
#include "ISys.h"
#include "ITraceData.h"
#include "ScriptedVX5Encoder.h"
#include "TFormAlgProc.h"
#include "TFormController.h"
#include "TFrameEncComp.h"
#include "TFrameHallAdapt.h"

using namespace ctrltest;
using e2e::CFailureSweep;
using e2e::SSweepCase;
using e2e::SSweepRequest;

namespace {

void PushToEngine(void* engine, int32_t, const int32_t* values, int32_t counter)
{
  static_cast<IRecorder*>(engine)->PushSample(0, values, counter);
}

class ProcedurePages : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    Folder = std::filesystem::temp_directory_path() / ("vx5proc_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    Device->Folder = Folder.string() + "/";
    MakeController();
    Encoder = std::make_unique<CScriptedVX5Encoder>(Drive(), 100.0, [](double t) { return 0.02 * std::sin(t); });
    Sys.OnDelay = [this](unsigned ms) {
      Encoder->Tick(int(ms));
      if (OnDelay)
        OnDelay(ms);
    };
    Drive().Store(0x2605, 0, CScriptedVX5::Bytes(0x0C, 4));
    Drive().OnWrite(0x2605, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    ASSERT_TRUE(Shared->ActivateOperatingMode(1));
    Drive().ClearRequests();
  }
  // A controller on the drive, with the VX5's types at the Hall objects and a rotary motor.
  void MakeController()
  {
    Shared = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
    // The test drive's description differs from a VX5's at the Hall objects: the VX5's types.
    using namespace halladapt;
    for (const SObjRef& ref : {DutyRef[0], DutyRef[1], DutyRef[2], PhaseOffsetRef, SpeedRef, SensedAngleRef,
                               DirectOutputRef, VoltageLimitRef, DcLinkRef, TestFactor1Ref, TestFactor2Ref,
                               AmplitudeAdjustRef, OffsetAdjustRef, Ref2331, Ref2331Sub3, PhaseOutputRef})
      if (SObjEntry* e = Shared->GetObjDictn()->FindObject(ref.Index, ref.SubIndex)) {
        e->DataType = ref.DataType;
        e->Size = ObjDataTypeSize(ref.DataType);
        e->LowLimit = ref.LowLimit;
        e->HighLimit = ref.HighLimit;
        e->Access = eObjAccessRead | eObjAccessWrite;
      }
    CDriveData* data = Shared->GetDeviceSettings()->GetDriveData();
    SMotor motor = data->GetMotor();
    motor.Name = "Motor";
    motor.Data.Type = eMotorBrushless;
    motor.Data.Values[0] = 24.0;
    motor.Data.Values[4] = 100.0;
    motor.Data.Values[5] = 10.0;
    motor.Data.PolePairs = 10;
    data->SetMotor(motor);
  }
  void TearDown() override
  {
    Sys.OnDelay = nullptr;
    Encoder.reset();
    Shared.reset();
    SetSys(Previous);
    std::filesystem::remove_all(Folder);
    ControllerOnScriptedDrive::TearDown();
  }
  std::vector<SWrite> WritesTo(uint16_t index)
  {
    std::vector<SWrite> out;
    for (const auto& w : Drive().Writes())
      if (std::get<0>(w) == index)
        out.push_back(w);
    return out;
  }
  int64_t Kept(uint16_t index, uint8_t sub)
  {
    const auto kept = Drive().Stored(index, sub);
    return kept ? int64_t(CScriptedVX5::Unsigned(*kept)) : -1;
  }
  bool PowerOff() { return Drive().StateMachine().State() != CCiA402Responder::OperationEnabled; }

  ISys* Previous = nullptr;
  std::filesystem::path Folder;
  std::shared_ptr<CController> Shared;
  std::unique_ptr<CScriptedVX5Encoder> Encoder;
  std::function<void(unsigned)> OnDelay;
};

// The page in its dialog with the engine of the test.
class EncCompPage : public ProcedurePages
{
protected:
  void SetUp() override
  {
    ProcedurePages::SetUp();
    Engine = std::make_unique<CRecorder>(Sys);
    Engine->SetSampleCallback(&TraceDataPoll, Shared->GetTraceData());
    Shared->GetTraceData()->AddListener(&PushToEngine, Engine.get());
    Procedure = std::make_unique<CEncCompensation>(Shared.get(), Engine.get());
    Frame = new TFrameEncComp(nullptr, Procedure.get());
    Form = new TFormAlgProc(nullptr, Frame);
    Form->show();
  }
  void TearDown() override
  {
    delete Form.data();
    Procedure.reset();
    Shared->GetTraceData()->RemoveListener(&PushToEngine, Engine.get());
    Engine.reset();
    ProcedurePages::TearDown();
  }
  bool TableButtonsShown() { return Frame->ButtonExport->isVisibleTo(Frame) && Frame->ButtonResetTable->isVisibleTo(Frame); }

  std::unique_ptr<CRecorder> Engine;
  std::unique_ptr<CEncCompensation> Procedure;
  TFrameEncComp* Frame = nullptr;
  QPointer<TFormAlgProc> Form;
};

TEST_F(EncCompPage, RunToSuccessShowsTheTableButtons)
{
  EXPECT_FALSE(TableButtonsShown()) << "no active table in the drive yet";
  EXPECT_TRUE(Frame->ButtonLoadFromFile->isVisibleTo(Frame));
  bool disabledDuringRun = true;
  OnDelay = [&](unsigned) {
    disabledDuringRun = disabledDuringRun && !Frame->ButtonLoadFromFile->isEnabled() && !Form->ButtonCancel->isEnabled();
  };
  QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  EXPECT_TRUE(disabledDuringRun);
  EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
  EXPECT_TRUE(TableButtonsShown());
  EXPECT_TRUE(Frame->ButtonLoadFromFile->isEnabled());
  EXPECT_TRUE(Form->ButtonCancel->isEnabled());
  EXPECT_EQ(WritesTo(0x2506).size(), 64u);
  EXPECT_EQ(Kept(0x2315, 1) & 0x8000, 0x8000);
  EXPECT_TRUE(PowerOff());

  // Reset: zeros, enable bit off, buttons hidden.
  Drive().ClearRequests();
  QTest::mouseClick(Frame->ButtonResetTable, Qt::LeftButton);
  EXPECT_EQ(Kept(0x2315, 1) & 0x8000, 0);
  const auto zeros = WritesTo(0x2506);
  ASSERT_EQ(zeros.size(), 64u);
  for (const auto& w : zeros)
    EXPECT_EQ(std::get<2>(w), 0);
  EXPECT_FALSE(TableButtonsShown());
}

// The table's import and export are off while a run turns the motor, their shortcuts too: an
// import would write the table and switch it on under the turning motor.
TEST_F(EncCompPage, NoImportOrExportWhileARunTurnsTheMotor)
{
  const std::string file = (Folder / "table.csv").string();
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 64; ++i)
      out << (i % 7) << "\r\n";
  }
  Frame->ChooseFile = [&](bool) { return QString::fromStdString(file); };
  int delays = 0;
  bool offDuringRun = true;
  OnDelay = [&](unsigned) {
    if (++delays % 5 != 0)
      return;
    offDuringRun = offDuringRun && !Frame->FileOpen1->isEnabled() && !Frame->FileSaveAs1->isEnabled();
    Frame->FileOpen1->trigger();  // what Ctrl+O does
    Frame->FileOpen1Accept(QString::fromStdString(file));
    QTest::mouseClick(Frame->ButtonLoadFromFile, Qt::LeftButton);
  };
  QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  OnDelay = nullptr;
  EXPECT_TRUE(offDuringRun);
  ASSERT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
  // Only the run's own table: 64 entries and one switch-on.
  EXPECT_EQ(WritesTo(0x2506).size(), 64u);
  size_t switchedOn = 0;
  for (const auto& w : WritesTo(0x2315))
    switchedOn += std::get<1>(w) == 1 && (std::get<2>(w) & 0x8000) != 0 ? 1 : 0;
  EXPECT_EQ(switchedOn, 1u);
  EXPECT_TRUE(Frame->FileOpen1->isEnabled());
  EXPECT_TRUE(Frame->FileSaveAs1->isEnabled());
}

// An import over an active table that the drive refuses half-way leaves no mix of old and new
// entries switched on: the compensation is off, the table cleared, and the refusal shown.
TEST_F(EncCompPage, AnImportRefusedHalfWayLeavesNoMixedTableOn)
{
  std::vector<int> old(64, 11);
  ASSERT_TRUE(Procedure->WriteTable(old));
  ASSERT_TRUE(Procedure->EnableCompensation());
  const std::string file = (Folder / "table.csv").string();
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 64; ++i)
      out << 22 << "\r\n";
  }
  Drive().OnWrite(0x2506, 33, [](const std::vector<uint8_t>& data) {
    return CScriptedVX5::Unsigned(data) == 22 ? SSdoReply::Refused(kAbortValueRange) : SSdoReply::Accepted();
  });
  Sys.Inner.Messages.clear();
  Frame->FileOpen1Accept(QString::fromStdString(file));
  EXPECT_FALSE(Sys.Inner.Messages.empty()) << "the refusal is shown";
  EXPECT_EQ(Kept(0x2315, 1) & 0x8000, 0) << "a mixed table switched on";
  for (int sub = 1; sub <= 64; ++sub)
    EXPECT_EQ(Kept(0x2506, uint8_t(sub)), 0) << sub;
  EXPECT_FALSE(TableButtonsShown());
}

// The table's import over an active table and its reset, with each request refused and each
// written object never answered in turn (of the 64 entries the first, a middle and the last).
// Afterwards a table that is switched on is wholly the old or wholly the new one (the reset's
// zeros), and an import or reset that did not reach its end is told.
TEST_F(EncCompPage, FailureSweepOfTheTableImportAndReset)
{
  const std::string file = (Folder / "table.csv").string();
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 64; ++i)
      out << 22 << "\r\n";
  }
  const auto table = [&] {
    std::vector<int64_t> entries;
    for (int sub = 1; sub <= 64; ++sub)
      entries.push_back(Kept(0x2506, uint8_t(sub)));
    return entries;
  };
  for (const bool import : {true, false}) {
    SCOPED_TRACE(import ? "import" : "reset");
    const int64_t wanted = import ? 22 : 0;
    CFailureSweep sweep(Drive());
    sweep.Select = [](size_t, const SSweepRequest& q) {
      return q.Index != 0x2506 || q.SubIndex == 1 || q.SubIndex == 33 || q.SubIndex == 64;
    };
    sweep.Reset = [&] {
      Drive().SetFaultHook(nullptr);
      ASSERT_TRUE(Procedure->WriteTable(std::vector<int>(64, 11)));
      ASSERT_TRUE(Procedure->EnableCompensation());
      Sys.Inner.Messages.clear();
      Drive().ClearRequests();
    };
    sweep.Run = [&](const SSweepCase&) {
      if (import)
        Frame->FileOpen1Accept(QString::fromStdString(file));
      else
        QTest::mouseClick(Frame->ButtonResetTable, Qt::LeftButton);
    };
    sweep.Check = [&](const SSweepCase& c) {
      const std::vector<int64_t> now = table();
      const bool on = (Kept(0x2315, 1) & 0x8000) != 0;
      const bool done = (import ? on : !on) && now == std::vector<int64_t>(64, wanted);
      if (on) {
        EXPECT_TRUE(now == std::vector<int64_t>(64, 11) || now == std::vector<int64_t>(64, wanted))
            << "a mixed table switched on";
      }
      if (!done) {
        EXPECT_FALSE(Sys.Inner.Messages.empty()) << "an import or reset the drive did not take, untold";
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_TRUE(done);
        EXPECT_TRUE(Sys.Inner.Messages.empty());
      }
    };
    sweep.SweepRequests();
  }
}

TEST_F(EncCompPage, CancelOrClosingDuringARunRestoresAndSwitchesOff)
{
  for (const int how : {0, 1, 2}) {
    SCOPED_TRACE(how == 0 ? "cancel button" : how == 1 ? "window closed" : "Escape");
    Form->show();
    Drive().ClearRequests();
    int delays = 0;
    OnDelay = [&](unsigned) {
      if (++delays != 5)
        return;
      if (how == 0)
        QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
      else if (how == 1)
        Form->close();
      else
        QTest::keyClick(Form, Qt::Key_Escape);
    };
    QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
    OnDelay = nullptr;
    EXPECT_FALSE(Frame->IsRunning());
    EXPECT_EQ(Form->isVisible(), how == 0);
    EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde abgebrochen.");
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Drive().Motion().Mode, 1);
    EXPECT_EQ(Kept(0x2331, 1), 4);
    EXPECT_TRUE(WritesTo(0x2506).empty());
    EXPECT_FALSE(TableButtonsShown());
  }
}

// A well-formed table file of the given size: its values, each written with leading zeros.
std::string PaddedTable(const std::vector<int>& table, size_t bytes)
{
  std::string text;
  for (int v : table)
    text += std::to_string(v) + "\r\n";
  const size_t pad = bytes - text.size();
  std::string out;
  for (size_t i = 0; i < table.size(); ++i) {
    const int v = table[i];
    const size_t zeros = pad / table.size() + (i < pad % table.size() ? 1 : 0);
    out += (v < 0 ? "-" : "") + std::string(zeros, '0') + std::to_string(std::abs(v)) + "\r\n";
  }
  return out;
}

TEST_F(EncCompPage, ExportAndImportTheTableFile)
{
  std::vector<int> table(64);
  for (int i = 0; i < 64; ++i)
    table[i] = int(std::lround(200 * std::sin(i * 0.1))) - 3;
  ASSERT_TRUE(Procedure->WriteTable(table));
  ASSERT_TRUE(Procedure->EnableCompensation());
  delete Form.data();
  Frame = new TFrameEncComp(nullptr, Procedure.get());
  Form = new TFormAlgProc(nullptr, Frame);
  EXPECT_TRUE(TableButtonsShown()) << "an active table shows export and reset";

  const std::string file = (Folder / "table.csv").string();
  Frame->ChooseFile = [&](bool) { return QString::fromStdString(file); };
  QTest::mouseClick(Frame->ButtonExport, Qt::LeftButton);
  std::stringstream expected;
  for (int v : table)
    expected << v << "\r\n";
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected.str());

  // Reset, then import the file: the same values and the enable bit are back.
  QTest::mouseClick(Frame->ButtonResetTable, Qt::LeftButton);
  Drive().ClearRequests();
  QTest::mouseClick(Frame->ButtonLoadFromFile, Qt::LeftButton);
  std::vector<int> read;
  ASSERT_TRUE(Procedure->ReadTable(read));
  EXPECT_EQ(read, table);
  EXPECT_EQ(Kept(0x2315, 1) & 0x8000, 0x8000);
  EXPECT_TRUE(TableButtonsShown());

  // Files that are no table, or numbers no entry holds: the message, nothing written.
  const std::string rest = expected.str().substr(expected.str().find('\n') + 1);
  const std::string lines = rest.substr(0, rest.rfind('\n', rest.size() - 2) + 1);  // 62 lines
  const std::string badFile = "Ungültiges Dateiformat.";
  struct SBad
  {
    const char* Name;
    std::string Text;
    std::string Message;
  };
  const std::vector<SBad> bad = {
    {"63 values", rest, badFile},
    {"an empty line among them", "\r\n" + expected.str(), badFile},
    {"a word", "abc\r\n" + rest, badFile},
    {"a value above INTEGER16", "0\r\n40000\r\n" + lines,
     "Ungültiger Wert 40000 in Zeile 2: Die Kompensationswerte müssen zwischen -32768 und 32767 liegen. Es wurde "
     "nichts in den Antrieb geschrieben."},
    {"a value below INTEGER16", "-32769\r\n0\r\n" + lines,
     "Ungültiger Wert -32769 in Zeile 1: Die Kompensationswerte müssen zwischen -32768 und 32767 liegen. Es wurde "
     "nichts in den Antrieb geschrieben."},
    {"a huge file", expected.str() + std::string(100000, ' '), badFile},
    {"a whole table past 64 KiB", PaddedTable(table, 64 * 1024 + 1), badFile},
  };
  for (const SBad& c : bad) {
    SCOPED_TRACE(c.Name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Text;
    Drive().ClearRequests();
    Sys.Inner.Messages.clear();
    Frame->FileOpen1Accept(QString::fromStdString(file));
    ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
    EXPECT_EQ(Sys.Inner.Messages[0].Text, c.Message);
    EXPECT_TRUE(WritesTo(0x2506).empty());
  }
  // A whole table of exactly 64 KiB is still read.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << PaddedTable(table, 64 * 1024);
  Drive().ClearRequests();
  Sys.Inner.Messages.clear();
  Frame->FileOpen1Accept(QString::fromStdString(file));
  EXPECT_TRUE(Sys.Inner.Messages.empty());
  EXPECT_EQ(WritesTo(0x2506).size(), 64u);
  // The limits themselves are entries.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "32767\r\n-32768\r\n" << lines;
  Drive().ClearRequests();
  Sys.Inner.Messages.clear();
  Frame->FileOpen1Accept(QString::fromStdString(file));
  EXPECT_TRUE(Sys.Inner.Messages.empty());
  EXPECT_EQ(WritesTo(0x2506).size(), 64u);
  // A pipe is not waited on.
  const std::string fifo = (Folder / "table.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Sys.Inner.Messages.clear();
  Frame->FileOpen1Accept(QString::fromStdString(fifo));
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  EXPECT_EQ(Sys.Inner.Messages[0].Text, badFile);
}

// The controller page's actions open the dialogs modally; the test works them as a user would.
class PageActions : public ProcedurePages
{
protected:
  // Runs `act` once the action's dialog is open, then closes the dialog.
  void WithDialog(QAction* action, const std::function<void(TFormAlgProc&, TFrameAlgProc&)>& act)
  {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormAlgProc*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      seen = true;
      auto* frame = form->findChild<TFrameAlgProc*>();
      ASSERT_NE(frame, nullptr);
      act(*form, *frame);
      form->close();
    });
    action->trigger();
    EXPECT_TRUE(seen);
  }
  // The drive leaves the project during a run: the page, which holds the only reference to
  // the controller, goes at the run's given wait (from 0) and takes the dialog with it. The run
  // ends on the controller it started with, the power stage off; nothing of the page is touched
  // after. False when the run ended before that wait.
  bool PageGoesDuringTheRun(QAction* TFormController::*action, int at, int* waits = nullptr)
  {
    if (!Shared)
      MakeController();
    const std::weak_ptr<CController> controller = Shared;
    auto page = std::make_unique<TFormController>(nullptr, std::move(Shared), nullptr);
    bool started = false;
    int delays = 0;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormAlgProc*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      auto* frame = form->findChild<TFrameAlgProc*>();
      ASSERT_NE(frame, nullptr);
      OnDelay = [&](unsigned) {
        if (delays++ == at)
          page.reset();
      };
      const QPointer<TFormAlgProc> dialog = form;
      started = true;
      frame->ButtonStartStop->click();
      OnDelay = nullptr;
      if (dialog)
        dialog->close();
    });
    ((*page).*action)->trigger();
    EXPECT_TRUE(started);
    const bool removed = page == nullptr;
    if (waits)
      *waits = delays;
    page.reset();
    EXPECT_TRUE(controller.expired());
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Drive().Motion().Mode, 1) << "the previous mode comes back";
    return removed;
  }
  // The page goes in each of the run's waits in turn (every `stride`-th of a long run, whose
  // waits are alike), until a run has no such wait.
  void PageGoesInEveryWait(QAction* TFormController::*action, int stride = 1)
  {
    int waits = 0;
    ASSERT_FALSE(PageGoesDuringTheRun(action, -1, &waits));
    ASSERT_GT(waits, 0) << "the run never waited";
    for (int at = 0;; at += stride) {
      SCOPED_TRACE("page gone in wait " + std::to_string(at));
      if (!PageGoesDuringTheRun(action, at) || ::testing::Test::HasFailure())
        break;
    }
  }
};

TEST_F(PageActions, HallAdaptationToSuccessAndToCancel)
{
  CScriptedVX5Hall hall(Drive(), 10.0, 500);
  TFormController page(nullptr, Shared, nullptr);
  // Cancelled: nothing written afterwards.
  WithDialog(page.ActionHallAdapt, [&](TFormAlgProc& form, TFrameAlgProc& frame) {
    auto* hallFrame = qobject_cast<TFrameHallAdapt*>(&frame);
    ASSERT_NE(hallFrame, nullptr);
    EXPECT_EQ(form.windowTitle(), "Sensorsignale optimieren");
    EXPECT_FALSE(hallFrame->PanelStrokePos->isVisibleTo(hallFrame));
    EXPECT_TRUE(hallFrame->PanelMotionRange->isVisibleTo(hallFrame));
    int delays = 0;
    OnDelay = [&](unsigned) {
      if (++delays == 12)
        QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    };
    QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    OnDelay = nullptr;
    EXPECT_EQ(frame.LabelStatusOpt->text(), "Der Vorgang wurde abgebrochen.");
  });
  EXPECT_TRUE(WritesTo(0x2605).empty());
  EXPECT_FALSE(Shared->GetDeviceSettings()->GetDriveData()->GetSensor().Optimized);
  EXPECT_TRUE(PowerOff());

  WithDialog(page.ActionHallAdapt, [&](TFormAlgProc&, TFrameAlgProc& frame) {
    QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    EXPECT_EQ(frame.LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
  });
  // The adaptation is recorded: the sensor flag, and bit 4 of 0x2605 with the others kept.
  EXPECT_TRUE(Shared->GetDeviceSettings()->GetDriveData()->GetSensor().Optimized);
  EXPECT_EQ(Kept(0x2605, 0), 0x1C);
  EXPECT_TRUE(PowerOff());
}

// The drive refuses to record the adaptation: the user is told, and neither the sensor record
// nor the drive counts it as done.
TEST_F(PageActions, ARefusedAdaptationFlagIsToldAndMarksNothing)
{
  CScriptedVX5Hall hall(Drive(), 10.0, 500);
  TFormController page(nullptr, Shared, nullptr);
  Drive().OnWrite(0x2605, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  Sys.Inner.Messages.clear();
  WithDialog(page.ActionHallAdapt, [&](TFormAlgProc&, TFrameAlgProc& frame) {
    QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    EXPECT_EQ(frame.LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
  });
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  EXPECT_EQ(Sys.Inner.Messages[0].Text.rfind(GetSys().LoadText(15002), 0), 0u) << Sys.Inner.Messages[0].Text;
  EXPECT_FALSE(Shared->GetDeviceSettings()->GetDriveData()->GetSensor().Optimized);
  EXPECT_EQ(Kept(0x2605, 0), 0x0C);
  EXPECT_TRUE(PowerOff());
}

// Both procedures are the drive menu's, and a configuration page reaches them through the
// controller's host actions (0 Hall sensors, 1 encoder).
TEST_F(PageActions, TheDriveMenuAndTheHostActionsRunTheProcedures)
{
  TFormController page(nullptr, Shared, nullptr);
  const QList<QAction*> menu = page.PopupMenuDeviceControl->actions();
  EXPECT_TRUE(menu.contains(page.ActionHallAdapt));
  EXPECT_TRUE(menu.contains(page.ActionEncComp));
  for (const auto& [action, title] : {std::pair{0, "Sensorsignale optimieren"}, std::pair{1, "Encodersignale optimieren"}}) {
    SCOPED_TRACE(title);
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* form = qobject_cast<TFormAlgProc*>(QApplication::activeModalWidget())) {
        shown = form->windowTitle();
        form->close();
      }
    });
    Shared->ExecuteHostAction(action);
    EXPECT_EQ(shown, title);
  }
}

TEST_F(PageActions, LinearMotorGetsTheLinearPage)
{
  CDriveData* data = Shared->GetDeviceSettings()->GetDriveData();
  SMotor motor = data->GetMotor();
  motor.Data.Type = eMotorLinear;
  data->SetMotor(motor);
  TFormController page(nullptr, Shared, nullptr);
  WithDialog(page.ActionHallAdapt, [&](TFormAlgProc&, TFrameAlgProc& frame) {
    auto* hallFrame = qobject_cast<TFrameHallAdapt*>(&frame);
    ASSERT_NE(hallFrame, nullptr);
    EXPECT_TRUE(hallFrame->PanelStrokePos->isVisibleTo(hallFrame));
    EXPECT_FALSE(hallFrame->PanelMotionRange->isVisibleTo(hallFrame));
  });
}

TEST_F(PageActions, EncoderCompensationWithTheInstalledRecorder)
{
  TFormController page(nullptr, Shared, nullptr);
  WithDialog(page.ActionEncComp, [&](TFormAlgProc& form, TFrameAlgProc& frame) {
    EXPECT_EQ(form.windowTitle(), "Encodersignale optimieren");
    QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    EXPECT_EQ(frame.LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
  });
  EXPECT_EQ(WritesTo(0x2506).size(), 64u);
  EXPECT_EQ(Kept(0x2315, 1) & 0x8000, 0x8000);
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(Drive().Motion().Mode, 1);

  // Cancelled in the same way: the table stays as it was.
  Drive().ClearRequests();
  WithDialog(page.ActionEncComp, [&](TFormAlgProc&, TFrameAlgProc& frame) {
    int delays = 0;
    OnDelay = [&](unsigned) {
      if (++delays == 5)
        QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    };
    QTest::mouseClick(frame.ButtonStartStop, Qt::LeftButton);
    OnDelay = nullptr;
    EXPECT_EQ(frame.LabelStatusOpt->text(), "Der Vorgang wurde abgebrochen.");
  });
  EXPECT_TRUE(WritesTo(0x2506).empty());
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(Drive().Motion().Mode, 1);
}

TEST_F(PageActions, ThePageMayGoInAnyWaitOfAHallAdaptation)
{
  CScriptedVX5Hall hall(Drive(), 10.0, 500);
  PageGoesInEveryWait(&TFormController::ActionHallAdapt);
}

// Every third wait: the recordings' waits are alike.
TEST_F(PageActions, ThePageMayGoInAnyWaitOfAnEncoderCompensation)
{
  PageGoesInEveryWait(&TFormController::ActionEncComp, 3);
}

}  // namespace
