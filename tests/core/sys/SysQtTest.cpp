#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "HangGuard.h"
#include "SysContractTests.h"
#include "TSysWin.h"

namespace {

// The test thread is the GUI thread.
class CQtEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    static int argc = 1;
    static char name[] = "ks_sys_qt_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<QApplication> m_app;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CQtEnvironment);

struct SQtMaker
{
  static std::unique_ptr<ISys> Make() { return std::make_unique<TSysWin>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(SysContractQt, SysContractTest, ::testing::Types<SQtMaker>);

// Answers the next message box with `button` once it is shown; inspect sees it first.
void AnswerNextMessage(QMessageBox::StandardButton button, std::atomic<bool>& answered,
                       std::function<void(QMessageBox*)> inspect = {})
{
  auto* poll = new QTimer();
  QObject::connect(poll, &QTimer::timeout, [poll, button, &answered, inspect] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
      return;
    if (inspect)
      inspect(box);
    box->button(button)->click();
    answered = true;
    poll->deleteLater();
  });
  poll->start(5);
}

TEST(TSysWinTest, MessageAnswersMapToTheButtonSet)
{
  TSysWin sys;
  struct SCase
  {
    unsigned Type;
    unsigned Buttons;
    QMessageBox::StandardButton Click;
    bool Result;
  };
  for (const SCase& c : {SCase{eMsgInformation, eMsgOk, QMessageBox::Ok, true},
                         SCase{eMsgConfirmation, eMsgYesNo, QMessageBox::Yes, true},
                         SCase{eMsgConfirmation, eMsgYesNo, QMessageBox::No, false},
                         SCase{eMsgWarning, eMsgYesNoCancel, QMessageBox::No, false},
                         SCase{eMsgError, eMsgYesNoCancel, QMessageBox::Cancel, false}})
  {
    std::atomic<bool> answered{false};
    AnswerNextMessage(c.Click, answered);
    EXPECT_EQ(sys.ShowMessage("Weiter?", c.Type, c.Buttons), c.Result) << c.Type << "/" << c.Buttons;
    EXPECT_TRUE(answered);
  }
}

// Messages quote drives, files and libraries: what looks like markup is shown as written.
TEST(TSysWinTest, MessagesShowTheirTextAsWritten)
{
  TSysWin sys;
  std::atomic<bool> answered{false};
  Qt::TextFormat format = Qt::AutoText;
  QString text;
  AnswerNextMessage(QMessageBox::Ok, answered, [&](QMessageBox* box) {
    format = box->textFormat();
    text = box->text();
  });
  sys.ShowMessage("Antrieb <b>Achse</b> <img src=\"x\"> antwortet nicht", eMsgError, eMsgOk);
  ASSERT_TRUE(answered);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, "Antrieb <b>Achse</b> <img src=\"x\"> antwortet nicht");
}

TEST(TSysWinTest, MessageFromAWorkerIsShownOnTheGuiThread)
{
  TSysWin sys;
  std::atomic<bool> answered{false}, done{false}, result{false};
  AnswerNextMessage(QMessageBox::Yes, answered);
  std::thread worker([&] {
    result = sys.ShowMessage("Weiter?", eMsgConfirmation, eMsgYesNo);
    done = true;
  });
  const double end = sys.GetTimeMs() + 20000;
  while (!done && sys.GetTimeMs() < end)
    sys.Delay(2, false);
  worker.join();
  EXPECT_TRUE(result);
}

TEST(TSysWinTest, TimerOutlivesTheTemporaryThatMadeIt)
{
  TSysWin installed;
  STimerProbe probe;
  probe.Sys = &installed;
  probe.Timer = TSysWin().CreateTimer(&STimerProbe::OnTimer, &probe, 2);
  probe.Timer->SetEnabled(true);
  const double end = installed.GetTimeMs() + 20000;
  while (probe.Count < 2 && installed.GetTimeMs() < end)
    installed.Delay(2, false);
  probe.Timer.reset();
  EXPECT_GE(probe.Count, 2);
  EXPECT_FALSE(probe.OffMain);
}

// During a wait a handler closes (and so destroys) a window and waits
// longer itself; the outer wait ends only after the inner one.
TEST(TSysWinTest, WindowDestroyedAndNestedLongerDelayDuringADelay)
{
  TSysWin sys;
  auto* window = new QWidget();
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  QPointer<QWidget> watch(window);
  std::atomic<bool> innerDone{false};
  QTimer::singleShot(5, [&] {
    window->close();
    sys.Delay(60, false);
    innerDone = true;
  });
  sys.Delay(20, false);
  EXPECT_TRUE(innerDone);
  // The deferred delete of the closed window needs one more pass of the loop.
  const double end = sys.GetTimeMs() + 20000;
  while (watch && sys.GetTimeMs() < end)
    sys.Delay(2, false);
  EXPECT_TRUE(watch.isNull());
}

TEST(TSysWinTest, CallsAfterWaitsAreHeldUntilTheLastWaitOfAnyInstanceHasEnded)
{
  // Each module has its own instance; the waits are counted on the application they share.
  TSysWin mine, other;
  std::vector<int> order;
  mine.AfterWaits([&] { order.push_back(1); });  // no wait: at once
  EXPECT_EQ(order, std::vector<int>{1});
  bool waitingInDelay = false;
  {
    const CWaitScope wait(other);
    EXPECT_TRUE(mine.IsWaiting());
    mine.AfterWaits([&] { order.push_back(2); });
    mine.AfterWaits([&] { order.push_back(3); });
    QTimer::singleShot(0, [&] { waitingInDelay = mine.IsWaiting(); });
    mine.Delay(150, false);  // held calls stay held inside a nested loop as well
    EXPECT_EQ(order, std::vector<int>{1});
  }
  EXPECT_TRUE(waitingInDelay);
  EXPECT_FALSE(mine.IsWaiting());
  ks::test::PumpUntil([&] { return order.size() >= 3; }, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // A Delay alone is a wait too.
  bool seen = false;
  QTimer::singleShot(0, [&] { seen = other.IsWaiting(); });
  mine.Delay(50, false);
  EXPECT_TRUE(seen);
  std::atomic<bool> offMain{true};
  std::thread([&] { offMain = mine.IsWaiting(); }).join();
  EXPECT_FALSE(offMain);
}

}  // namespace
