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
  void Tick()
  {
    Advance();
    Form->TimerMainTimer();
    if (Form->Sequence().State() == 8)  // the read-out runs on its own thread in real time
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    for (int i = 0; i < 300 && Form->Sequence().IsRunning(); ++i)
      Tick();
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

  Form->ComboBoxContMode->setCurrentIndex(1);
  EXPECT_EQ(Drive().Motion().Mode, 3) << "profile velocity";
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

  // The page's apply takes the shown set over.
  Form->ApplyParameters();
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
  enum eAction { eClick, eClose, eRelease };
  const struct SCase
  {
    const char* Name;
    eAction Action;
  } cases[] = {{"second click", eClick}, {"window closed", eClose}, {"window released", eRelease}};
  ASSERT_FALSE(Controller->IsPowerStageEnabled());
  // One step; the action in wait `at` (-1: none). The number of waits, or -1 without wait `at`.
  const auto step = [&](eAction action, int at) {
    if (!Form) {
      Form = new TFormTuningWizard(Owner.get(), Controller.get(), &Sys);
      Owner->layout()->addWidget(Form);
    }
    Form->TimerMain->start();  // no event loop runs: the test ticks
    EXPECT_TRUE(Form->Init(Group.get()));
    Owner->show();
    Form->ComboBoxContMode->setCurrentIndex(1);
    Form->NumberBoxTargetVal->SetValueInt64(1000);
    Form->CheckBoxGoToStart->setChecked(false);
    Sys.Inner.Messages.clear();
    int waits = 0;
    bool inStart = false;
    bool gone = false;  // closed or released: nothing ticks it any more
    QPointer<TFormTuningWizard> window = Form;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ != at || !window)
        return;
      inStart = !window->Sequence().IsRunning();
      gone = action != eClick;
      switch (action) {
        case eClick: QTest::mouseClick(window->ButtonSeqSingle, Qt::LeftButton); break;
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
    for (int i = 0; i < 300 && !gone && (window->Sequence().IsRunning() || window->Sequence().IsReturning()); ++i) {
      Advance();
      window->TimerMainTimer();
      if (window->Sequence().State() == 8)  // the read-out runs on its own thread in real time
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Sys.OnDelay = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() == (action == eRelease && at >= 0 && at < waits)) << "released: gone once its wait ended";
    if (window) {
      EXPECT_TRUE(!gone || !window->TimerMain->isActive()) << "ticks behind a closed window";
      EXPECT_FALSE(window->Sequence().IsRunning());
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
    const int all = step(c.Action, -1);
    ASSERT_GT(all, 0) << "the step never waited";
    for (int at = 0; at < all && !HasFatalFailure(); ++at) {
      SCOPED_TRACE(std::string(c.Name) + " in wait " + std::to_string(at));
      EXPECT_GT(step(c.Action, at), 0) << "the step ended before that wait";
    }
  }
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
