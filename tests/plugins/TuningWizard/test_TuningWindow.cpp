// The tuning window on the VX5 controller against the scripted drive, under the offscreen
// platform: a velocity step recorded and evaluated, a gain changed with its slider, a second
// step, the comparison of both and the apply; closing the window during a step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <thread>

#include "CCfgTuningVX5.h"
#include "CChartFunctions.h"
#include "FailureSweep.h"
#include "HangGuard.h"
#include "IFrameRecorder.h"
#include "KsPluginApi.h"
#include "Settings.h"
#include "SharedLibrary.h"
#include "TFormTuningWizard.h"
#include "TFrameWin10PageControl.h"
#include "STuningParams.h"
#include "TNumberBox.h"
#include "TuningDriveFixture.h"

namespace ctrltest {
namespace {

constexpr int8_t kHomingMode = 6;  // drive modes of 0x6060
const SObjRef kModes{0x6060, 0, eObjDataTypeInteger8, -128, 127};

class TuningWindow : public TuningOnScriptedDrive
{
protected:
  void SetUp() override
  {
    TuningOnScriptedDrive::SetUp();
    if (HasFatalFailure())
      return;
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    Group = std::make_unique<CCfgTuningVX5>(Controller.get(), Controller.get());
    Owner = std::make_unique<QWidget>();
    new QVBoxLayout(Owner.get());
    Form = new TFormTuningWizard(Owner.get(), Controller.get(), &Sys);
    Owner->layout()->addWidget(Form);
    Form->TimerMain->stop();  // the test ticks
  }
  void TearDown() override
  {
    delete Form;
    Form = nullptr;
    Owner.reset();
    Group.reset();
    TuningOnScriptedDrive::TearDown();
  }
  // One tick; false while the read-out still runs on its own thread in real time: such ticks
  // give it a moment and do not count against a bound of ticks, however long it takes.
  bool Tick()
  {
    Advance();
    Form->TimerMainTimer();
    if (Form->Sequence().State() != 8)
      return true;
    ks::test::Pause();
    return false;
  }
  bool Record(bool single = true)
  {
    // The move back to the start of the previous step ends first: the start buttons wait for it.
    for (int i = 0; i < 300 && Form->Sequence().IsReturning(); ++i) {
      EXPECT_FALSE(Form->ButtonSeqSingle->isEnabled());
      Tick();
    }
    Form->ActionSeqStartExecute(single);
    if (!Form->Sequence().IsRunning())
      return false;
    for (int i = 0; i < 300 && Form->Sequence().IsRunning();)
      i += Tick() ? 1 : 0;
    QApplication::processEvents();
    return !Form->Sequence().IsRunning();
  }
  bool AnalysisTabVisible()
  {
    for (const auto& tab : Form->FrameWin10PageControl1->GetTabs())
      if (tab.PageIndex == 1)
        return tab.Label->isVisibleTo(Form->FrameWin10PageControl1);
    return false;
  }
  std::vector<std::string> Messages()
  {
    std::vector<std::string> out;
    for (const auto& m : Sys.Inner.Messages)
      out.push_back(m.Text);
    return out;
  }
  // A message with the text of id was shown.
  bool Told(int id)
  {
    for (const std::string& m : Messages())
      if (m.find(Sys.LoadText(id)) != std::string::npos)
        return true;
    return false;
  }
  TFormTuningWizard* NewForm()
  {
    Form = new TFormTuningWizard(Owner.get(), Controller.get(), &Sys);
    Owner->layout()->addWidget(Form);
    Form->TimerMain->stop();  // the test ticks
    return Form;
  }
  void WaitForTheReturn()
  {
    for (int i = 0; i < 300 && Form->Sequence().IsReturning(); ++i)
      Tick();
  }
  bool PoweredOn() { return Drive().StateMachine().State() == CCiA402Responder::OperationEnabled; }

  std::unique_ptr<CCfgTuningVX5> Group;
  std::unique_ptr<QWidget> Owner;
  TFormTuningWizard* Form = nullptr;
};

TEST_F(TuningWindow, RecordChangeAGainRecordAgainCompareAndApply)
{
  const bool firstUse = !hlp::settings::KeyExists("ContTuning");
  ASSERT_TRUE(Form->Init(Group.get()));
  Owner->resize(1100, 820);
  Owner->show();
  QApplication::processEvents();
  EXPECT_EQ(Form->BaseKpVel(), CScriptedVX5Tuning::kBaseKpVel);
  EXPECT_EQ(Form->TrackBarKpVel->value(), 1000) << "the drive's gain is the default: 1x";
  EXPECT_FALSE(AnalysisTabVisible());

  const int8_t modeBefore = Drive().Motion().Mode;
  Form->ComboBoxContMode->setCurrentIndex(1);
  EXPECT_EQ(Drive().Motion().Mode, modeBefore) << "the drive's mode is the step's, not the choice's";
  EXPECT_FALSE(Form->StackPanelActValue->isVisibleTo(Form));
  EXPECT_FALSE(Form->NumberBoxKpPos->isEnabled());
  if (firstUse) {
    EXPECT_EQ(Form->NumberBoxTargetVal->Value(), 1000) << "1000 units of the velocity factor 1";
    EXPECT_EQ(Form->DurationOfMode(), 150);
  }
  Form->NumberBoxTargetVal->SetValueInt64(1000);

  ASSERT_TRUE(Record());
  EXPECT_EQ(Form->ResponseCount(), 1);
  EXPECT_EQ(Drive().Motion().TargetVelocity, 0) << "left standing";
  EXPECT_TRUE(AnalysisTabVisible());

  // Twice the velocity gain with the slider: written at the next pass.
  Form->TrackBarKpVel->setValue(1301);
  Tick();
  Tick();
  EXPECT_EQ(KeptValue(0x2344, 1), 2 * CScriptedVX5Tuning::kBaseKpVel);
  ASSERT_TRUE(Record());
  ASSERT_EQ(Form->ResponseCount(), 2);
  EXPECT_EQ(Form->SelectedResponse(), 1);

  SStepResponse first, second;
  ASSERT_TRUE(Form->ChartFunctions()->GetResponse(0, first));
  ASSERT_TRUE(Form->ChartFunctions()->GetResponse(1, second));
  EXPECT_EQ(first.Params.KpVel, uint32_t(CScriptedVX5Tuning::kBaseKpVel));
  EXPECT_EQ(second.Params.KpVel, uint32_t(2 * CScriptedVX5Tuning::kBaseKpVel));
  EXPECT_LT(second.Overshoot, first.Overshoot);

  // The analysis page shows the newest; back to the first one, whose gain the drive had at the start.
  Form->FrameWin10PageControl1->SelectPage(1);
  QApplication::processEvents();
  EXPECT_FALSE(Form->NumberBoxKpVel->isEnabled()) << "read-only while a response is shown";
  EXPECT_EQ(Form->LabelValue->text(), "Geschwindigkeit");
  EXPECT_EQ(Form->LabelTAnr->text(), QString::number(second.RiseTime) + " ms");
  EXPECT_FALSE(Form->ButtonNextStep->isEnabled());
  Form->ButtonPrevStep->click();
  EXPECT_EQ(Form->SelectedResponse(), 0);
  EXPECT_EQ(Form->LabelError->text(), QString::number(first.Overshoot) + " " + Form->LabelUnit1->text());
  EXPECT_EQ(Form->TrackBarKpVel->value(), 1000);
  EXPECT_EQ(KeptValue(0x2344, 1), 2 * CScriptedVX5Tuning::kBaseKpVel) << "showing writes nothing";
  Form->ButtonNextStep->click();
  EXPECT_EQ(Form->TrackBarKpVel->value(), 1301);
  EXPECT_TRUE(Group->GetTuningData().IsContParamsModified());

  QTemporaryDir dir;
  const QString folder = qEnvironmentVariableIsSet("KS_SCREENSHOT_DIR") ? qEnvironmentVariable("KS_SCREENSHOT_DIR") : dir.path();
  EXPECT_TRUE(Owner->grab().save(folder + "/tuning-comparison.png"));

  // A drive that refuses the position gain: the apply fails and says what the drive holds and
  // what it did not get; the set in force is what the drive holds, and nothing counts as applied.
  // (The page's apply comes once the move back to the start has ended.)
  WaitForTheReturn();
  Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return write && index == 0x2348 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
  });
  std::string failure;
  EXPECT_FALSE(Form->ApplyParameters(failure));
  Drive().SetFaultHook(nullptr);
  EXPECT_EQ(Form->AppliedParams().KpVel, uint32_t(CScriptedVX5Tuning::kBaseKpVel));
  EXPECT_EQ(Form->Params().KpVel, uint32_t(2 * CScriptedVX5Tuning::kBaseKpVel)) << "written before the refusal";
  EXPECT_NE(failure.find(Sys.LoadText(16102)), std::string::npos) << failure;
  EXPECT_NE(failure.find(Sys.LoadText(16104) + " "), std::string::npos) << failure;
  EXPECT_NE(failure.find("0x2348.01"), std::string::npos) << failure;

  // The page's apply takes the shown set over.
  EXPECT_TRUE(Form->ApplyParameters(failure)) << failure;
  EXPECT_EQ(Form->AppliedParams().KpVel, uint32_t(2 * CScriptedVX5Tuning::kBaseKpVel));
  EXPECT_EQ(KeptValue(0x2344, 1), 2 * CScriptedVX5Tuning::kBaseKpVel);

  // Deleting both returns to the recording page with the live chart.
  Form->ButtonDeleteClick();
  EXPECT_EQ(Form->ResponseCount(), 1);
  EXPECT_EQ(Form->SelectedResponse(), 0);
  Form->ButtonDeleteClick();
  EXPECT_EQ(Form->ResponseCount(), 0);
  EXPECT_FALSE(AnalysisTabVisible());
  EXPECT_EQ(Form->PageControl1->currentIndex(), 0);
  EXPECT_EQ(Form->CurvyPanelTrace->currentWidget(), static_cast<QWidget*>(Form->Recorder()));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TuningWindow, BrowsingMarksOnlyWhatDiffersAndDeletingMovesTheNextIntoPlace)
{
  ASSERT_TRUE(Form->Init(Group.get()));
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(1000);
  ASSERT_TRUE(Record());
  Form->NumberBoxTargetVal->SetValueInt64(600);
  ASSERT_TRUE(Record());
  // The third with another profile velocity and the applied gains.
  Form->NumberBoxProfileVel->SetValueInt64(int64_t(Form->AppliedParams().ProfileVel) + 500);
  Form->NumberBoxTargetVal->SetValueInt64(800);
  ASSERT_TRUE(Record());
  ASSERT_EQ(Form->ResponseCount(), 3);
  Group->GetTuningData().SetContParamsModified(false);
  Group->GetTuningData().SetProfileParamsModified(false);

  Form->FrameWin10PageControl1->SelectPage(1);
  EXPECT_EQ(Form->SelectedResponse(), 2);
  EXPECT_TRUE(Form->LabelEndValue->text().startsWith("800 "));
  EXPECT_FALSE(Group->GetTuningData().IsContParamsModified());
  EXPECT_TRUE(Group->GetTuningData().IsProfileParamsModified());

  // The second deleted: the former third takes its place.
  Form->ButtonPrevStepClick();
  EXPECT_TRUE(Form->LabelEndValue->text().startsWith("600 "));
  Form->ButtonDeleteClick();
  EXPECT_EQ(Form->ResponseCount(), 2);
  EXPECT_EQ(Form->SelectedResponse(), 1);
  EXPECT_TRUE(Form->LabelEndValue->text().startsWith("800 "));
  EXPECT_FALSE(Form->ButtonNextStep->isEnabled());
  EXPECT_TRUE(Form->ButtonPrevStep->isEnabled());
  // The last deleted: the one before it is shown.
  Form->ButtonDeleteClick();
  EXPECT_EQ(Form->SelectedResponse(), 0);
  EXPECT_TRUE(Form->LabelEndValue->text().startsWith("1000 "));
  EXPECT_FALSE(Form->ButtonPrevStep->isEnabled());
  // Back on the recording page the parameter boxes take the drive's set again.
  Form->FrameWin10PageControl1->SelectPage(0);
  EXPECT_TRUE(Form->NumberBoxKpVel->isEnabled());
  EXPECT_EQ(Form->CurvyPanelTrace->currentWidget(), static_cast<QWidget*>(Form->Recorder()));
}

TEST_F(TuningWindow, ClosingDuringAStepHaltsTheDriveAndTakesBackUnappliedGains)
{
  ASSERT_TRUE(Form->Init(Group.get()));
  Owner->show();
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(1000);
  Form->TrackBarKpVel->setValue(1301);
  Tick();
  Tick();
  ASSERT_EQ(KeptValue(0x2344, 1), 2 * CScriptedVX5Tuning::kBaseKpVel);
  Form->ActionSeqStartExecute(false);
  ASSERT_TRUE(Form->Sequence().IsRunning());
  EXPECT_EQ(Form->ButtonSeq->text(), "Anhalten");
  EXPECT_FALSE(Form->ButtonSeqSingle->isEnabled());
  Tick();
  Tick();
  ASSERT_EQ(Drive().Motion().TargetVelocity, 1000);
  // The window goes with its page.
  delete Form;
  Form = nullptr;
  EXPECT_EQ(Drive().Motion().TargetVelocity, 0);
  EXPECT_EQ(KeptValue(0x2344, 1), CScriptedVX5Tuning::kBaseKpVel) << "the tried gain was never applied";
  EXPECT_FALSE(Controller->IsPowerStageEnabled()) << "it was off when the window opened";
  EXPECT_EQ(hlp::settings::ReadInteger("ContTuning", "Tvel", 0), 150);
}

TEST_F(TuningWindow, ADestroyedWindowLeavesTheDriveStandingWhereItWasHalted)
{
  ASSERT_TRUE(Controller->EnablePowerStage());
  ASSERT_TRUE(Form->Init(Group.get()));
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(1000);
  ASSERT_TRUE(Form->CheckBoxGoToStart->isChecked());
  Form->ActionSeqStartExecute(false);
  ASSERT_TRUE(Form->Sequence().IsRunning());
  Tick();
  Tick();
  Drive().Tick(300);
  delete Form;
  Form = nullptr;
  // No move back to the start that nobody would watch: the drive stands where it was halted.
  const int32_t halted = Drive().Motion().Position;
  Drive().Tick(2000);
  EXPECT_EQ(Drive().Motion().Velocity, 0);
  EXPECT_EQ(Drive().Motion().Position, halted);
  EXPECT_TRUE(Controller->IsPowerStageEnabled()) << "it was on when the window opened";
}

// The move back after a velocity step borrows the profile velocity (no faster than the step):
// afterwards the drive, the box and the stored response all have the user's value again.
TEST_F(TuningWindow, TheReturnOfAVelocityStepGivesTheProfileVelocityBack)
{
  Controller->GetObjDictn()->SetObjectByRef(TuningRefs::ProfileVel, 5000);
  ASSERT_TRUE(Form->Init(Group.get()));
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(1000);
  ASSERT_TRUE(Form->CheckBoxGoToStart->isChecked());
  ASSERT_EQ(Form->NumberBoxProfileVel->Value(), 5000);
  ASSERT_TRUE(Record());
  bool borrowed = false;
  for (int i = 0; i < 400 && Form->Sequence().IsReturning(); ++i) {
    borrowed = borrowed || Drive().Motion().ProfileVelocity == 1000;
    Tick();
  }
  ASSERT_FALSE(Form->Sequence().IsReturning());
  EXPECT_TRUE(borrowed) << "the return ran at the step's velocity";
  EXPECT_EQ(Drive().Motion().ProfileVelocity, 5000);
  EXPECT_EQ(Form->NumberBoxProfileVel->Value(), 5000);
  SStepResponse stored;
  ASSERT_TRUE(Form->ChartFunctions()->GetResponse(0, stored));
  EXPECT_EQ(stored.Params.ProfileVel, 5000u);
  // Bound again: the box follows the drive.
  Controller->GetObjDictn()->SetObjectByRef(TuningRefs::ProfileVel, 4000);
  EXPECT_EQ(Form->NumberBoxProfileVel->Value(), 4000);
}

// "Profiltyp" is the drive's 0x6086: a pick reaches the drive at once, and a type the box does
// not offer stays the drive's through a recording and the page's apply.
TEST_F(TuningWindow, TheProfileTypeIsTheDrives)
{
  Controller->GetObjDictn()->SetObjectByRef(TuningRefs::ProfileType, 3);
  ASSERT_TRUE(Form->Init(Group.get()));
  EXPECT_EQ(Form->ComboBoxProfileType->currentIndex(), -1);
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(1000);
  ASSERT_TRUE(Record());
  SStepResponse stored;
  ASSERT_TRUE(Form->ChartFunctions()->GetResponse(0, stored));
  EXPECT_EQ(stored.Params.ProfileType, 3);
  WaitForTheReturn();
  Drive().ClearRequests();
  Form->ApplyParameters();
  EXPECT_EQ(LastWrite(0x6086, 0), 3) << "never the box's -1";

  Drive().ClearRequests();
  Form->ComboBoxProfileType->setCurrentIndex(1);
  emit Form->ComboBoxProfileType->activated(1);
  EXPECT_EQ(LastWrite(0x6086, 0), 1);
}

TEST_F(TuningWindow, ZeroTargetAndALostDriveAreReported)
{
  ASSERT_TRUE(Form->Init(Group.get()));
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(0);
  Drive().ClearRequests();
  Form->ActionSeqStartExecute(true);
  QApplication::processEvents();
  EXPECT_FALSE(Form->Sequence().IsRunning());
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Der Sollwert muss ungleich Null sein."}));
  for (const SWrite& w : Drive().Writes())
    ADD_FAILURE() << "written: " << std::get<0>(w);

  Form->NumberBoxTargetVal->SetValueInt64(500);
  Form->ActionSeqStartExecute(true);
  ASSERT_TRUE(Form->Sequence().IsRunning());
  Tick();
  Tick();
  Device->SetOnline(false);
  QApplication::processEvents();
  EXPECT_FALSE(Form->Sequence().IsRunning());
  EXPECT_EQ(Messages().back(), Sys.LoadText(1540));
  EXPECT_EQ(Drive().Motion().TargetVelocity, 0);
  EXPECT_TRUE(Form->ButtonSeqSingle->isEnabled());
}

// A single velocity step with something done in each wait of it in turn (the power-on's first):
// a second click on the start button, the window closed, the window released by its host (the
// page left). Whatever wait it comes in, nothing of the window is used after it has gone, the
// drive ends standing with its power stage off as it was; a start broken off in its power-on
// stores no response and says nothing, and a second click during it starts nothing.
TEST_F(TuningWindow, AStepMayBeClickedClosedOrReleasedInAnyOfItsWaits)
{
  enum eAction { eClick, eClose, eRelease, eApply };
  const struct SCase
  {
    const char* Name;
    eAction Action;
    bool GoToStart = false;
  } cases[] = {{"second click", eClick},
               {"window closed", eClose},
               {"window released", eRelease},
               {"the page's apply", eApply},
               {"second click, moving back after", eClick, true},
               {"window released, moving back after", eRelease, true},
               {"the page's apply, moving back after", eApply, true}};
  // The page's "Übernehmen" while the step or its move back has the drive: refused with its
  // reason, and none of the twelve objects written (the move back borrows the profile velocity).
  const auto gainWrites = [&] {
    size_t n = 0;
    for (const auto& [index, sub, value] : Drive().Writes())
      for (const SObjRef* ref : TuningParamWriteOrder())
        n += ref->Index == index && ref->SubIndex == sub ? 1 : 0;
    return n;
  };
  const auto applyRefused = [&](TFormTuningWizard* window) {
    const size_t before = gainWrites();
    std::string failure;
    EXPECT_FALSE(window->ApplyParameters(failure)) << "a set applied while the step has the drive";
    EXPECT_EQ(failure, Sys.LoadText(17100));
    EXPECT_EQ(gainWrites(), before) << "gains written under the step";
  };
  ASSERT_FALSE(Controller->IsPowerStageEnabled());
  // One step; the action in wait `at` (-1: none). The number of waits, or -1 without wait `at`.
  const auto step = [&](eAction action, int at, bool goToStart) {
    if (!Form) {
      Form = new TFormTuningWizard(Owner.get(), Controller.get(), &Sys);
      Owner->layout()->addWidget(Form);
    }
    Form->TimerMain->start();  // no event loop runs: the test ticks
    EXPECT_TRUE(Form->Init(Group.get()));
    Owner->show();
    Form->ComboBoxContMode->setCurrentIndex(1);
    Form->NumberBoxTargetVal->SetValueInt64(1000);
    Form->CheckBoxGoToStart->setChecked(goToStart);
    Sys.Inner.Messages.clear();
    int waits = 0;
    bool inStart = false;
    bool inStop = false;
    bool stopClickable = false;
    bool gone = false;  // closed or released: nothing ticks it any more
    QPointer<TFormTuningWizard> window = Form;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ != at || !window)
        return;
      inStart = !window->Sequence().IsRunning() && !window->Sequence().IsReturning();
      inStop = window->Sequence().IsStopping();
      stopClickable = inStop && window->ButtonSeqSingle->isEnabled();
      gone = action != eClick && action != eApply;
      switch (action) {
        case eClick: QTest::mouseClick(window->ButtonSeqSingle, Qt::LeftButton); break;
        case eApply: applyRefused(window); break;
        case eClose: window->close(); break;
        case eRelease:
          Form = nullptr;
          window->Release();
          EXPECT_TRUE(window.isNull() || window->isHidden());
          break;
      }
    };
    if (window)
      QTest::mouseClick(window->ButtonSeqSingle, Qt::LeftButton);
    for (int i = 0; i < 300 && !gone && (window->Sequence().IsRunning() || window->Sequence().IsReturning());) {
      Advance();
      window->TimerMainTimer();
      if (action == eApply && at < 0 && window->Sequence().IsReturning())
        applyRefused(window);
      // The read-out runs on its own thread in real time: its ticks do not count.
      if (!gone && window && window->Sequence().State() == 8)
        ks::test::Pause();
      else
        ++i;
    }
    Sys.OnDelay = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() == (action == eRelease && at >= 0 && at < waits)) << "released: gone once its wait ended";
    EXPECT_FALSE(stopClickable) << "\"Anhalten\" clickable while the stop halts the drive";
    if (window) {
      EXPECT_TRUE(!gone || !window->TimerMain->isActive()) << "ticks behind a closed window";
      EXPECT_FALSE(window->Sequence().IsRunning());
      EXPECT_LE(window->ResponseCount(), 1) << "one step stored as more";
      if (action == eApply) {
        std::string failure;
        EXPECT_TRUE(window->ApplyParameters(failure)) << "once the step has ended: " << failure;
      }
      if (inStop && !gone) {
        EXPECT_EQ(window->ResponseCount(), 1) << "the click in the stop ended the step";
      }
      if (inStart && !gone) {
        EXPECT_EQ(window->ResponseCount(), 1) << "the second click started nothing, the first step ran";
      } else if (inStart) {
        EXPECT_EQ(window->ResponseCount(), 0) << "a start broken off is no step";
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(window->ButtonSeqSingle->text(), "Einmal");
      }
    }
    delete Form;
    Form = nullptr;
    Drive().Tick(500);
    EXPECT_FALSE(Controller->IsPowerStageEnabled()) << "it was off when the window opened";
    EXPECT_EQ(Drive().Motion().TargetVelocity, 0);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    return at < waits ? waits : -1;
  };
  for (const SCase& c : cases) {
    const int all = step(c.Action, -1, c.GoToStart);
    ASSERT_GT(all, 0) << "the step never waited";
    for (int at = 0; at < all && !HasFatalFailure(); ++at) {
      SCOPED_TRACE(std::string(c.Name) + " in wait " + std::to_string(at));
      EXPECT_GT(step(c.Action, at, c.GoToStart), 0) << "the step ended before that wait";
    }
  }
}

// Choosing "Geschwindigkeit" or "Position (relativ)" switches nothing on the drive: with the power
// stage on and a velocity set-point of 500 left in the drive, the motor stays standing in its own
// mode until a step starts. The step sets its mode, and afterwards (after its move back too) the
// drive is in its own again.
TEST_F(TuningWindow, ChoosingTheModeMovesNothingAndAStepGivesTheDrivesModeBack)
{
  const struct SCase
  {
    const char* Name;
    int8_t DriveMode;
    int Choice;
    bool GoToStart;
  } cases[] = {
    {"velocity chosen in profile position", 1, 1, false},
    {"velocity chosen in profile position, moving back", 1, 1, true},
    {"position chosen in homing, moving back", kHomingMode, 0, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Form)
      NewForm();
    ASSERT_TRUE(Controller->EnablePowerStage());
    Controller->GetObjDictn()->SetObjectByRef(kModes, c.DriveMode);
    ASSERT_TRUE(Controller->SetTargetVelocity(500));
    ASSERT_TRUE(Form->Init(Group.get()));
    Form->ComboBoxContMode->setCurrentIndex(1 - c.Choice);
    Form->ComboBoxContMode->setCurrentIndex(c.Choice);
    Drive().Tick(500);
    EXPECT_EQ(Drive().Motion().Mode, c.DriveMode) << "the choice switched the drive's mode";
    EXPECT_EQ(Drive().Motion().Velocity, 0) << "the motor turns without a step";
    Form->NumberBoxTargetVal->SetValueInt64(c.Choice == 1 ? 1000 : 2000);
    Form->CheckBoxGoToStart->setChecked(c.GoToStart);
    Drive().ClearRequests();
    ASSERT_TRUE(Record());
    EXPECT_EQ(Form->ResponseCount(), 1);
    EXPECT_EQ(Form->Sequence().IsReturning(), c.GoToStart);
    EXPECT_EQ(Form->ComboBoxContMode->isEnabled(), !c.GoToStart) << "the mode is the step's while it moves back";
    WaitForTheReturn();
    EXPECT_TRUE(Form->ComboBoxContMode->isEnabled());
    EXPECT_EQ(Drive().Motion().Mode, c.DriveMode) << "the drive's own mode is back";
    // Never into profile velocity on the set-point of before: 0 is written first.
    int64_t setPoint = 500;
    for (const auto& [index, sub, value] : Drive().Writes()) {
      if (index == 0x60FF)
        setPoint = value;
      if (index == 0x6060 && value == 3) {
        EXPECT_EQ(setPoint, 0) << "profile velocity entered with a set-point left in the drive";
      }
    }
    Drive().Tick(500);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    EXPECT_TRUE(Messages().empty());
    delete Form;
    Form = nullptr;
    EXPECT_EQ(Drive().Motion().Mode, c.DriveMode);
    EXPECT_TRUE(PoweredOn()) << "it was on when the window opened";
  }
}

// The window goes with a gain tried and not applied, a power stage switched on since it opened and
// the drive in another mode than it found: every request of its teardown refused or never
// answered in turn. Afterwards the drive has its applied gain, its mode and its power stage off
// back, or the user is told (once the window has gone, in one message) which not.
TEST_F(TuningWindow, FailureSweepOfTheTeardownPutsBackOrTells)
{
  STuningParams drives;
  ASSERT_TRUE(ReadParams(*Controller, drives));
  CFailureSweep sweep(Drive());
  sweep.MaxOccurrences = 3;  // the statusword's polls alike
  sweep.Reset = [&] {
    if (!Form)
      NewForm();
    Controller->DisablePowerStage();
    Controller->GetObjDictn()->SetObjectByRef(kModes, kHomingMode);
    ASSERT_TRUE(WriteParams(*Controller, drives).Complete());
    ASSERT_TRUE(Form->Init(Group.get()));
    Form->TrackBarKpVel->setValue(1301);
    Tick();
    Tick();
    ASSERT_EQ(KeptValue(0x2344, 1), 2 * CScriptedVX5Tuning::kBaseKpVel);
    ASSERT_TRUE(Controller->EnablePowerStage());
    ASSERT_TRUE(Controller->ActivateOperatingMode(2));
    Sys.Inner.Messages.clear();
  };
  sweep.Run = [&](const SSweepCase&) {
    delete Form;
    Form = nullptr;
    Sys.Inner.RunQueued();
  };
  sweep.Check = [&](const SSweepCase& c) {
    EXPECT_TRUE(KeptValue(0x2344, 1) == CScriptedVX5Tuning::kBaseKpVel || Told(16105))
      << "the tried gain stayed untold";
    EXPECT_TRUE(Drive().Motion().Mode == kHomingMode || Told(16101)) << "the mode stayed untold";
    EXPECT_TRUE(!PoweredOn() || Told(15007)) << "the power stage stayed on untold";
    EXPECT_LE(Messages().size(), 1u) << "one message for all";
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(Messages().empty());
    }
  };
  sweep.SweepRequests();
}

// A window whose Init found no default gains (the drive did not answer 0x2330.02) has read no
// parameter set: the group's apply and the window's teardown write none of the twelve objects,
// least of all zeros.
TEST_F(TuningWindow, AWindowWhoseInitFailedWritesNoParameters)
{
  Drive().SetFaultHook([](bool write, uint16_t index, uint8_t sub) {
    return !write && index == 0x2330 && sub == 2 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
  });
  EXPECT_FALSE(Form->Init(Group.get()));
  Drive().SetFaultHook(nullptr);
  Drive().ClearRequests();
  std::string failure;
  EXPECT_TRUE(Form->ApplyParameters(failure)) << failure;
  Controller->SetConfigModified(true);
  delete Form;
  Form = nullptr;
  for (const SWrite& w : Drive().Writes())
    for (const SObjRef* ref : TuningParamWriteOrder())
      EXPECT_FALSE(std::get<0>(w) == ref->Index && std::get<1>(w) == ref->SubIndex)
        << "written: " << std::hex << std::get<0>(w) << " = " << std::get<2>(w);
}

// The recorder engine is one for all windows. While the trace window records, a step is refused
// before anything reaches the drive, says for whom the recorder records, and the trace's
// recording goes on; once the trace window has stopped and taken its sample callback away (as it
// does), the next step polls this drive's trace data and records.
TEST_F(TuningWindow, ATraceWindowsRecordingIsNeitherTakenNorStoppedAndTheNextStepRecords)
{
  ASSERT_TRUE(Form->Init(Group.get()));
  Form->ComboBoxContMode->setCurrentIndex(1);
  Form->NumberBoxTargetVal->SetValueInt64(1000);
  Form->CheckBoxGoToStart->setChecked(false);
  // The trace window's frame, from the same library and so on the same engine.
  platform::CSharedLibrary lib(std::string(KS_DIST_DIR) + "/Plugin/Recorder.so");
  lib.Function<void (*)()>("ksInitLib")();
  QWidget traceOwner;
  new QVBoxLayout(&traceOwner);
  auto* trace = static_cast<IFrameRecorder*>(lib.Function<void* (*)(QObject*)>("ksCreate")(&traceOwner));
  ASSERT_NE(trace, nullptr);
  trace->SetUserName("Grafische Analyse (Antrieb 1)");
  static int tracePolls = 0;
  const TRecSampleCallback traceCallback = [](void*, int) { ++tracePolls; return 0; };
  int traceContext = 0;
  trace->GetRecorder()->SetSampleCallback(traceCallback, &traceContext);
  trace->SetChannelCount(1);
  trace->AddCurve(0, eObjDataTypeInteger32, 1.0);
  trace->StartRecording(100, 1, 1, false);
  ASSERT_TRUE(trace->IsRecording());

  Drive().ClearRequests();
  Sys.Inner.Messages.clear();
  Form->ActionSeqStartExecute(true);
  QApplication::processEvents();
  EXPECT_FALSE(Form->Sequence().IsRunning());
  EXPECT_TRUE(Drive().Writes().empty()) << "the refused step wrote to the drive";
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(Sys.LoadText(5510)), std::string::npos) << Messages()[0];
  EXPECT_NE(Messages()[0].find("„Grafische Analyse (Antrieb 1)“"), std::string::npos) << Messages()[0];
  EXPECT_TRUE(trace->IsRecording());
  EXPECT_TRUE(trace->GetRecorder()->IsRunning()) << "the trace's recording was stopped under it";
  EXPECT_TRUE(Form->ButtonSeqSingle->isEnabled());

  // The trace window stops and takes its callback away.
  trace->StopRecording(false);
  trace->GetRecorder()->RemoveSampleCallback(traceCallback, &traceContext);
  Sys.Inner.Messages.clear();
  ASSERT_TRUE(Record());
  EXPECT_EQ(Form->ResponseCount(), 1) << "the step's recording polled nothing";
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  lib.Function<void (*)(void*)>("ksDeInitLib")(&traceOwner);
}

TEST_F(TuningWindow, TheModuleCreatesAndDestroysTheWindow)
{
  platform::CSharedLibrary lib(std::string(KS_DIST_DIR) + "/Plugin/TuningWizard.so");
  auto create = lib.Function<void* (*)(QObject*, void*)>("ksCreate3");
  auto destroy = lib.Function<void (*)(void*)>("ksDestroy");
  EXPECT_EQ(create(Owner.get(), nullptr), nullptr);
  void* window = create(Owner.get(), static_cast<IVX*>(Controller.get()));
  ASSERT_NE(window, nullptr);
  destroy(window);
  destroy(nullptr);
}

}  // namespace
}  // namespace ctrltest
