#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "HangGuard.h"
#include "ISys.h"
#include "TFrameBaudrateSelector.h"

TEST(FrameBaudrateSelector, ReportsOnlyPicksOfTheUser)
{
  std::vector<std::pair<int, int>> picks;
  QWidget window;
  auto* frame = new TFrameBaudrateSelector(&window, {125000, 250000, 500000, 1000000}, true,
                                           [&](int rate, int index) { picks.emplace_back(rate, index); });
  EXPECT_EQ(frame->LabelBaud->text(), "kBit/s");
  ASSERT_EQ(frame->ComboBoxBaudrate->count(), 5);
  EXPECT_EQ(frame->ComboBoxBaudrate->itemText(3), "1000");
  EXPECT_EQ(frame->ComboBoxBaudrate->currentIndex(), -1);

  frame->SetItemIndex(2);
  EXPECT_TRUE(picks.empty());
  window.show();
  frame->ComboBoxBaudrate->setFocus();
  // Keyboard: Up selects the entry before, End the last one ("AutoBaud").
  QTest::keyClick(frame->ComboBoxBaudrate, Qt::Key_Up);
  QTest::keyClick(frame->ComboBoxBaudrate, Qt::Key_End);
  EXPECT_TRUE(picks.empty()) << "reported once the keys' handling is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(picks, (std::vector<std::pair<int, int>>{{250000, 1}, {0, 4}}));
}

// The page asks the user or waits for the drive on a pick, and meanwhile its window removes the
// frame: neither the frame nor the combo box that took the key may be read after that (run it
// optimised as well: the box's own code after its signal is not instrumented).
TEST(FrameBaudrateSelector, ACallbackThatRemovesTheFrameIsSafe)
{
  QWidget window;
  int calls = 0;
  QPointer<TFrameBaudrateSelector> frame;
  frame = new TFrameBaudrateSelector(&window, {125000, 250000}, false, [&](int, int) {
    ++calls;
    QTimer::singleShot(0, &window, [&] { delete frame.data(); });
    GetSys().Delay(30, false);
  });
  QPointer<QComboBox> box = frame->ComboBoxBaudrate;
  window.show();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(calls, 0) << "not while the combo box still handles the key";
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, ks::test::kHangGuardMs));
  EXPECT_TRUE(box.isNull());
  EXPECT_EQ(calls, 1);
}

TEST(FrameBaudrateSelector, APickOfAFrameRemovedBeforeItsReportIsDropped)
{
  QWidget window;
  int calls = 0;
  auto* frame = new TFrameBaudrateSelector(&window, {125000, 250000}, false, [&](int, int) { ++calls; });
  window.show();
  frame->ComboBoxBaudrate->setFocus();
  QTest::keyClick(frame->ComboBoxBaudrate, Qt::Key_Down);
  delete frame;
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0);
}

TEST(FrameBaudrateSelector, FramesGetUniqueNames)
{
  QWidget window;
  auto* a = new TFrameBaudrateSelector(&window, {9600}, false, nullptr);
  auto* b = new TFrameBaudrateSelector(&window, {9600}, false, nullptr);
  EXPECT_NE(a->objectName(), b->objectName());
  EXPECT_EQ(a->LabelBaud->text(), "Bit/s");
}
