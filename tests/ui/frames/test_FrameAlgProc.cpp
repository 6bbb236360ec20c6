// The procedure frame runs a real procedure whose waits pump the event loop (ISys Delay), so
// cancel, progress and closing the window happen nested inside the start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "FakeVX.h"
#include "ForwardingSys.h"
#include "HangGuard.h"
#include "ISys.h"
#include "TFrameAlgProc.h"
#include "TSysWin.h"

namespace {

// A procedure of ten steps of 10 ms each, waiting without sleep as drive procedures do.
class CStepProc final : public CAlgProcVX
{
public:
  using CAlgProcVX::CAlgProcVX;
  bool Result = true;
  bool Throw = false;
  std::function<void(int)> OnStep;

protected:
  // The frame's tests drive DoExecute directly; the runner's steps are not used here.
  void ReadConfiguration() override {}
  void Initialize() override {}
  void RestoreConfiguration() override {}
  bool Process() override { return Result; }
  bool DoExecute() override
  {
    for (int step = 1; step <= 10; ++step) {
      if (!IsRunning())
        return false;
      Delay(10, false);
      if (OnStep)
        OnStep(step);
      if (!IsRunning())
        return false;
      SetProgress(step * 10);
      SetStatusText("Schritt " + std::to_string(step));
      if (Throw && step == 3)
        throw std::runtime_error("Der Antrieb antwortet nicht");
    }
    return Result;
  }
};

// The program's ISys, with message boxes recorded instead of shown.
class CQuietSys final : public TForwardingSys<TSysWin>
{
public:
  bool ShowMessage(const std::string& text, unsigned, unsigned) const override
  {
    Messages.push_back(text);
    return true;
  }
  mutable std::vector<std::string> Messages;
};

class FrameAlgProcTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Previous = &GetSys();
    SetSys(&Sys);
    Frame = new TFrameAlgProc(&Window, &Proc);
    Frame->SetOnChanged([this](eAlgProcState s) { States.push_back(s); });
    Window.show();
  }
  void TearDown() override { SetSys(Previous); }

  ISys* Previous = nullptr;
  CQuietSys Sys;
  CFakeVX Controller;
  CStepProc Proc{&Controller};
  QWidget Window;
  QPointer<TFrameAlgProc> Frame;
  std::vector<eAlgProcState> States;
};

TEST_F(FrameAlgProcTest, SuccessfulRun)
{
  std::vector<QString> buttonDuringRun;
  Proc.OnStep = [&](int) { buttonDuringRun.push_back(Frame->ButtonStartStop->text()); };
  QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  EXPECT_EQ(States, (std::vector<eAlgProcState>{eAlgProcStarted, eAlgProcSucceeded}));
  EXPECT_EQ(buttonDuringRun.front(), "Vorgang abbrechen");
  EXPECT_EQ(Frame->GetButtonAction(), Frame->ActionStart);
  EXPECT_EQ(Frame->ProgressBarOpt->value(), 100);
  EXPECT_FALSE(Frame->ProgressBarOpt->property("error").toBool());
  EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde erfolgreich beendet.");
  EXPECT_TRUE(Frame->LabelStatusOpt->isVisible());
  EXPECT_EQ(Controller.Refreshes, 1);
}

TEST_F(FrameAlgProcTest, FailedRun)
{
  Proc.Result = false;
  Frame->ActionStart->trigger();
  EXPECT_EQ(States, (std::vector<eAlgProcState>{eAlgProcStarted, eAlgProcFailed}));
  EXPECT_TRUE(Frame->ProgressBarOpt->property("error").toBool());
}

TEST_F(FrameAlgProcTest, CancelDuringTheRun)
{
  // The user presses the button (now cancel) while the procedure waits for the drive.
  Proc.OnStep = [&](int step) {
    if (step == 2)
      QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  };
  QTest::mouseClick(Frame->ButtonStartStop, Qt::LeftButton);
  EXPECT_EQ(States, (std::vector<eAlgProcState>{eAlgProcStarted, eAlgProcCancelled, eAlgProcFailed}));
  EXPECT_EQ(Frame->LabelStatusOpt->text(), "Der Vorgang wurde abgebrochen.");
  EXPECT_EQ(Frame->GetButtonAction(), Frame->ActionStart);
}

TEST_F(FrameAlgProcTest, PendingConfigurationBlocksTheStart)
{
  Controller.SetConfigModified(true);
  EXPECT_TRUE(Frame->PanelCfgPending->isVisible()) << "event 31 shows the hint at once";
  Frame->ActionStart->trigger();
  EXPECT_TRUE(States.empty());
  EXPECT_EQ(Frame->GetButtonAction(), Frame->ActionStart);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A configuration group that applies the changes on the refresh request.
  Controller.Register(
    [](void* c, eNotify e) {
      if (e == eNotifyCfgRefresh)
        static_cast<CFakeVX*>(c)->SetConfigModified(false);
    },
    &Controller);
  Frame->ActionStart->trigger();
  EXPECT_EQ(States.back(), eAlgProcSucceeded);
}

TEST_F(FrameAlgProcTest, ExceptionOfTheProcedureEndsTheRun)
{
  Proc.Throw = true;
  Frame->ActionStart->trigger();
  EXPECT_EQ(States, (std::vector<eAlgProcState>{eAlgProcStarted, eAlgProcFailed}));
  EXPECT_EQ(Frame->GetButtonAction(), Frame->ActionStart) << "not left in the running view";
  EXPECT_FALSE(Frame->IsRunning());
  EXPECT_EQ(Sys.Messages, (std::vector<std::string>{"Der Antrieb antwortet nicht"}));
  // A new run can start.
  Proc.Throw = false;
  Frame->ActionStart->trigger();
  EXPECT_EQ(States.back(), eAlgProcSucceeded);
}

TEST_F(FrameAlgProcTest, ClosingTheWindowDuringTheRun)
{
  // The host closes the page while the procedure waits; the run ends on its own.
  Proc.OnStep = [&](int step) {
    if (step == 2)
      QTimer::singleShot(0, &Window, [this] { delete Frame.data(); });
  };
  QTimer::singleShot(0, &Window, [this] { Frame->ActionStart->trigger(); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return Frame.isNull() && !Proc.IsRunning(); }, ks::test::kHangGuardMs));
  EXPECT_TRUE(Frame.isNull());
  EXPECT_FALSE(Proc.IsRunning());
  EXPECT_EQ(States, (std::vector<eAlgProcState>{eAlgProcStarted}));
  // The procedure no longer reports to the frame.
  Proc.Execute();
}

TEST_F(FrameAlgProcTest, NotifyChangedWithoutCallbackDoesNothing)
{
  Frame->SetOnChanged(nullptr);
  Frame->NotifyChanged(eAlgProcSucceeded);
  EXPECT_TRUE(States.empty());
}

}  // namespace
