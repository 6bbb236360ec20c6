// The procedure dialog with the homing page, offscreen, running homing on the scripted drive:
// "Schließen" follows the run, and closing the window during a run cancels it cleanly.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "CHoming.h"
#include "ControllerFixture.h"
#include "ISys.h"
#include "TFormAlgProc.h"
#include "TFrameHoming.h"

using namespace ctrltest;

namespace {

class ProcedureDialog : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    MakeController();
    SetUpDriveSystem();
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Homing = std::make_unique<CHoming>(Controller.get(), 35);
    Frame = new TFrameHoming(nullptr, Homing.get());
    Form = new TFormAlgProc(nullptr, Frame);
    Form->show();
    Drive().ClearRequests();
  }
  void TearDown() override
  {
    delete Form.data();
    Homing.reset();
    SetSys(Previous);
    ControllerOnScriptedDrive::TearDown();
  }
  void NeverAttains()
  {
    Drive().OnRead(0x6041, 0, [this] {
      return SSdoReply::Value(CScriptedVX5::Bytes(Drive().Statusword() & ~0x1000, 2));
    });
  }
  std::vector<SWrite> ModeWrites()
  {
    std::vector<SWrite> out;
    for (const auto& w : Drive().Writes())
      if (std::get<0>(w) == 0x6060)
        out.push_back(w);
    return out;
  }

  ISys* Previous = nullptr;
  std::unique_ptr<CHoming> Homing;
  TFrameHoming* Frame = nullptr;
  QPointer<TFormAlgProc> Form;
};

TEST_F(ProcedureDialog, CloseButtonFollowsTheRun)
{
  EXPECT_TRUE(Form->ButtonCancel->isEnabled());
  EXPECT_EQ(Form->ButtonCancel->text(), "Schließen");
  EXPECT_EQ(Frame->parentWidget(), Form->PanelMain);
  EXPECT_GE(Form->width(), Frame->width());
  bool enabledDuringRun = true;
  int maximumDuringRun = -1;
  Sys.OnDelay = [&](unsigned) {
    enabledDuringRun = enabledDuringRun && Form->ButtonCancel->isEnabled();
    maximumDuringRun = Frame->ProgressBarOpt->maximum();
  };
  QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_EQ(maximumDuringRun, 0) << "an activity bar while homing";
  EXPECT_TRUE(Form->ButtonCancel->isEnabled());
  EXPECT_EQ(Frame->ProgressBarOpt->maximum(), 100);
  EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
}

TEST_F(ProcedureDialog, CancelWithTheFrameButtonReenablesClose)
{
  NeverAttains();
  int waits = 0;
  Sys.OnDelay = [&](unsigned ms) {
    if (ms == 500 && ++waits == 2)
      QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  };
  QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  EXPECT_TRUE(Form->ButtonCancel->isEnabled());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde abgebrochen.");
  EXPECT_EQ(ModeWrites().back(), (SWrite{0x6060, 0, 1}));
  EXPECT_NE(Drive().StateMachine().State(), CCiA402Responder::OperationEnabled);
}

TEST_F(ProcedureDialog, ClosingTheWindowDuringARunCancelsAndRestores)
{
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "window closed");
    NeverAttains();
    Form->show();
    Drive().ClearRequests();
    int waits = 0;
    Sys.OnDelay = [&](unsigned ms) {
      if (ms == 500 && ++waits == 2) {
        if (escape)
          QTest::keyClick(Form, Qt::Key_Escape);
        else
          Form->close();
      }
    };
    QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
    Sys.OnDelay = nullptr;
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Frame->IsRunning());
    EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde abgebrochen.");
    EXPECT_EQ(ModeWrites().back(), (SWrite{0x6060, 0, 1}));
    EXPECT_NE(Drive().StateMachine().State(), CCiA402Responder::OperationEnabled);
  }
}

}  // namespace
