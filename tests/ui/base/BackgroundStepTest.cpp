// A long step of a dialog on a worker while the window stays responsive: the step counts as a
// wait for the drive, so that nothing it uses is removed and the program is not closed meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "CBackgroundStep.h"
#include "CCloseHold.h"
#include "ISys.h"

namespace {

TEST(BackgroundStep, TheStepIsAWaitDuringWhichCloseAndHeldCallsWait)
{
  QWidget dialog;
  dialog.show();
  std::atomic<bool> release{false};
  bool waitingSeen = false;
  bool holdSeen = false;
  bool heldRanEarly = false;
  bool heldRan = false;
  QTimer::singleShot(20, &dialog, [&] {
    waitingSeen = GetSys().IsWaiting();
    holdSeen = MustHoldClose();
    GetSys().AfterWaits([&] { heldRan = true; });
    heldRanEarly = heldRan;
    release = true;
  });
  RunBackgroundStep(&dialog, QStringLiteral("Bitte warten..."), false, [&](const std::atomic<bool>&) {
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  EXPECT_TRUE(waitingSeen);
  EXPECT_TRUE(holdSeen);
  EXPECT_FALSE(heldRanEarly);
  EXPECT_FALSE(GetSys().IsWaiting());
  for (int i = 0; i < 200 && !heldRan; ++i)
  {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(heldRan);
}

}  // namespace
