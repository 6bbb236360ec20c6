// A long step of a dialog on a worker while the window stays responsive: the step counts as a
// wait for the drive, so that nothing it uses is removed and the program is not closed meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "CBackgroundStep.h"
#include "CCloseHold.h"
#include "HangGuard.h"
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
  EXPECT_TRUE(ks::test::PumpUntil([&] { return heldRan; }, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
}

// A dialog whose button starts a step, as the port dialogs' OK does. While the first step's worker
// is held, a click on the button, typing, Enter and Escape and a close reach the dialog: none of
// them starts anything or closes it; the close is made once the step has ended, and the controls
// come back.
TEST(BackgroundStep, TheWindowTakesNoInputThatStartsAnythingFromTheStepsStart)
{
  QDialog dialog;
  auto* start = new QPushButton(QStringLiteral("Start"), &dialog);
  auto* edit = new QLineEdit(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(edit);
  layout->addWidget(start);
  start->setDefault(true);
  int starts = 0;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool boxShown = false;
  bool controlsOff = false;
  bool openInside = false;
  QObject::connect(start, &QPushButton::clicked, &dialog, [&] {
    const int mine = ++starts;
    RunBackgroundStep(&dialog, QStringLiteral("Bitte warten..."), false, [&, mine](const std::atomic<bool>&) {
      if (mine != 1)
        return;
      // Inside the first step: the window's own thread delivers the input while this waits.
      QMetaObject::invokeMethod(&dialog, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        boxShown = box && box->isVisible();
        controlsOff = !start->isEnabled();
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::keyClicks(edit, "x");
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        openInside = dialog.isVisible();
        release.set_value();
      }, Qt::QueuedConnection);
      released.wait();
    });
  });
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  edit->setFocus();
  QTest::mouseClick(start, Qt::LeftButton);

  EXPECT_EQ(starts, 1) << "a second step started inside the first";
  EXPECT_TRUE(boxShown) << "the progress box is not up from the start";
  EXPECT_TRUE(controlsOff);
  EXPECT_TRUE(openInside) << "the dialog closed while the step ran";
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_TRUE(start->isEnabled());
  // The close asked for inside comes once the step has ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, ks::test::kHangGuardMs));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
