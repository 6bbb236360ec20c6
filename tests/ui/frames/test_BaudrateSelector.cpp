// The bit-rate box and the node range of the port dialogs, driven by keys under offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "TBaudrateSelector.h"
#include "TNumberBox.h"
#include "TRangeInputHandler.h"

TEST(BaudrateSelector, ShowsKiloOnlyWhenEveryRateIsWholeThousands)
{
  struct
  {
    std::vector<unsigned> rates;
    std::vector<QString> texts;
    const char* unit;
  } const cases[] = {
      {{1000000, 500000, 250000, 125000}, {"1000", "500", "250", "125"}, "kBit/s"},
      {{9600, 19200, 115200}, {"9600", "19200", "115200"}, "Bit/s"},
      {{1000000, 9600}, {"1000000", "9600"}, "Bit/s"},
      {{500000, 500000}, {"500", "500"}, "kBit/s"},  // duplicates are kept
      {{}, {}, "kBit/s"},
  };
  QComboBox box;
  TBaudrateSelector selector(&box, nullptr);
  for (const auto& c : cases) {
    selector.SetBaudrates(c.rates);
    std::vector<QString> texts;
    for (int i = 0; i < box.count(); ++i)
      texts.push_back(box.itemText(i));
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(selector.GetUnitText(), c.unit);
    EXPECT_EQ(box.currentIndex(), c.rates.empty() ? -1 : 0);
    EXPECT_TRUE(box.isEnabled());  // also with one rate or none
  }
}

TEST(BaudrateSelector, ReportsThePickedRateInBitPerSecond)
{
  std::vector<unsigned> picks;
  QWidget window;
  auto* box = new QComboBox(&window);
  TBaudrateSelector selector(box, [&](const unsigned& rate) { picks.push_back(rate); });
  selector.SetBaudrates({1000000, 500000, 250000});
  EXPECT_FALSE(selector.Select(125000));
  EXPECT_EQ(selector.GetSelected(), 1000000u);
  EXPECT_TRUE(selector.Select(250000));
  EXPECT_TRUE(picks.empty());  // the program's choices are not reported
  window.show();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Up);
  QCoreApplication::sendPostedEvents();  // picks are reported from the event loop
  EXPECT_EQ(picks, std::vector<unsigned>{500000});
  // A new listing selects the first entry, and a pick of the entry selected before it counts.
  selector.SetBaudrates({1000000, 500000});
  QTest::keyClick(box, Qt::Key_Down);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(picks, (std::vector<unsigned>{500000, 500000}));
}

class RangeInput : public ::testing::Test
{
protected:
  void SetUp() override
  {
    auto* layout = new QVBoxLayout(&Window);
    Start = new TNumberBox(&Window);
    End = new TNumberBox(&Window);
    layout->addWidget(Start);
    layout->addWidget(End);
    Range = std::make_unique<TRangeInputHandler>(Start, End, [this] { ++Changes; });
    Range->SetLimits(1, 127);
    Window.show();
  }
  void Apply(TNumberBox* box, const char* text)
  {
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  QWidget Window;
  TNumberBox* Start = nullptr;
  TNumberBox* End = nullptr;
  std::unique_ptr<TRangeInputHandler> Range;
  int Changes = 0;
};

TEST_F(RangeInput, LimitsShowBothEndsAndReversedLimitsAreIgnored)
{
  EXPECT_EQ(Range->GetStart(), 1);
  EXPECT_EQ(Range->GetEnd(), 127);
  EXPECT_EQ(Start->Text(), "1");
  EXPECT_EQ(End->Text(), "127");
  Range->SetLimits(10, 5);
  EXPECT_EQ(Range->GetStart(), 1);
  EXPECT_EQ(Range->GetEnd(), 127);
  // Outside the limits the value stays; inside it is taken without reordering.
  Range->SetStart(200);
  EXPECT_EQ(Range->GetStart(), 1);
  Range->SetEnd(20);
  Range->SetStart(100);
  EXPECT_EQ(Range->GetStart(), 100);
  EXPECT_EQ(Range->GetEnd(), 20);
  EXPECT_EQ(Changes, 0);
}

TEST_F(RangeInput, TheUntouchedBoxMovesToMeetTheAppliedOne)
{
  Range->SetEnd(20);
  Apply(Start, "50");
  EXPECT_EQ(Range->GetStart(), 50);
  EXPECT_EQ(Range->GetEnd(), 50);
  EXPECT_EQ(End->Text(), "50");
  EXPECT_EQ(Changes, 1);

  Range->SetStart(10);
  Apply(End, "3");
  EXPECT_EQ(Range->GetEnd(), 3);
  EXPECT_EQ(Range->GetStart(), 3);
  EXPECT_EQ(Start->Text(), "3");
  EXPECT_EQ(Changes, 2);

  Apply(Start, "3");  // equal values: nothing moves, the change is still reported
  EXPECT_EQ(Range->GetEnd(), 3);
  EXPECT_EQ(Changes, 3);
}
