// The item page base offscreen: header from the item, the switch collapsing the content, the
// height following the content after the short delay, hiding a page switching it off first.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "CCfgItem.h"
#include "HangGuard.h"
#include "TFrameCfgItem.h"

namespace {

class TestItem : public CCfgItem
{
};

class TestPage : public TFrameCfgItem
{
public:
  TestPage(QWidget* owner, CCfgItem* item) : TFrameCfgItem(owner, item)
  {
    Button = new QPushButton("Eins");
    PlaceControl(Button, StackPanelMain);
    Extra = new QLabel("Zwei\nZeilen\nmehr");
    PlaceControl(Extra, StackPanelMain);
    Extra->hide();
  }
  void OnSwitch(bool on) override { Calls.push_back(on ? "on" : "off"); }
  void RefreshContent() override { Calls.push_back("refresh"); }
  void AfterSwitch() override { Calls.push_back("after"); }
  void SetUpdating(bool updating) { m_updating = updating; }

  QPushButton* Button;
  QLabel* Extra;
  std::vector<std::string> Calls;
};

class FrameCfgItem : public ::testing::Test
{
protected:
  FrameCfgItem()
  {
    Item.SetInfo({3, "Kommutierung"});
    Page = new TestPage(nullptr, &Item);
    Page->resize(400, 100);
    Page->show();
  }
  ~FrameCfgItem() override { delete Page; }
  void WaitForHeight()
  {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Page->IsHeightUpdatePending(); }, ks::test::kHangGuardMs));
  }

  TestItem Item;
  TestPage* Page;
};

TEST_F(FrameCfgItem, HeaderShowsTheItemAndTheSwitchIsHidden)
{
  EXPECT_EQ(Page->GetCfgItem(), &Item);
  EXPECT_EQ(Page->LabelHeader->text(), "Kommutierung");
  EXPECT_TRUE(Page->ToggleSwitch1->isHidden());
  Page->Refresh();
  EXPECT_EQ(Page->Calls, std::vector<std::string>{"refresh"});
  EXPECT_FALSE(Page->IsContentCollapsed()) << "without a switch the content always shows";
}

TEST_F(FrameCfgItem, HeightFollowsTheContentAfterTheDelay)
{
  Page->Refresh();
  WaitForHeight();
  const int before = Page->height();
  EXPECT_GE(before, Page->PanelHeader->sizeHint().height() + Page->Button->sizeHint().height());

  Page->Extra->show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Page->height() > before; }, ks::test::kHangGuardMs));
  WaitForHeight();
  EXPECT_GE(Page->height(), before + Page->Extra->sizeHint().height());
  EXPECT_GE(Page->StackPanelMain->height(), Page->Button->sizeHint().height() + Page->Extra->sizeHint().height());

  Page->Extra->hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Page->height() == before; }, ks::test::kHangGuardMs));
  // Once settled no further re-layout is pending: the page's own resize does not loop.
  WaitForHeight();
  QTest::qWait(60);
  EXPECT_FALSE(Page->IsHeightUpdatePending());
}

TEST_F(FrameCfgItem, SwitchCollapsesAndRestoresTheContent)
{
  Page->ToggleSwitch1->show();
  Page->ToggleSwitch1->setChecked(true);
  Page->Refresh();
  const int open = Page->height();
  Page->Calls.clear();

  QTest::mouseClick(Page->ToggleSwitch1, Qt::LeftButton);
  EXPECT_EQ(Page->Calls, (std::vector<std::string>{"off", "refresh", "after"}));
  EXPECT_TRUE(Page->IsContentCollapsed());
  EXPECT_TRUE(Page->StackPanelMain->isHidden()) << "Tab must not reach controls of a collapsed page";
  EXPECT_LT(Page->height(), open);

  Page->Calls.clear();
  QTest::mouseClick(Page->ToggleSwitch1, Qt::LeftButton);
  EXPECT_EQ(Page->Calls, (std::vector<std::string>{"on", "refresh", "after"}));
  EXPECT_FALSE(Page->IsContentCollapsed());
  EXPECT_EQ(Page->height(), open);
}

TEST_F(FrameCfgItem, UpdatingPageSkipsTheReloadButStillLaysOut)
{
  Page->SetUpdating(true);
  Page->Refresh();
  EXPECT_TRUE(Page->Calls.empty());
  Page->SetUpdating(false);
  Page->Refresh();
  EXPECT_EQ(Page->Calls, std::vector<std::string>{"refresh"});
}

TEST_F(FrameCfgItem, HidingAPageSwitchesItOffOnce)
{
  TFrameCfgItem::SetPageVisible(Page, true);
  EXPECT_TRUE(Page->Calls.empty()) << "already visible";
  TFrameCfgItem::SetPageVisible(Page, false);
  EXPECT_EQ(Page->Calls, std::vector<std::string>{"off"});
  EXPECT_TRUE(Page->isHidden());
  TFrameCfgItem::SetPageVisible(Page, false);
  EXPECT_EQ(Page->Calls.size(), 1u) << "already hidden";
  TFrameCfgItem::SetPageVisible(Page, true);
  EXPECT_FALSE(Page->isHidden());
  EXPECT_EQ(Page->Calls.size(), 1u);
}

TEST_F(FrameCfgItem, PlacedControlsCanBeMovedWithinTheStack)
{
  auto* first = new QLabel("Erste");
  TStackPanelItem place = TFrameCfgItem::PlaceControl(first, Page->StackPanelMain);
  EXPECT_EQ(first->parentWidget(), Page->StackPanelMain);
  EXPECT_EQ(place.GetIndex(), 2) << "appended at the end";
  place.SetIndex(0);
  EXPECT_EQ(place.GetIndex(), 0);
  EXPECT_EQ(Page->StackPanelMain->layout()->itemAt(1)->widget(), Page->Button);
  place.SetIndex(99);
  EXPECT_EQ(place.GetIndex(), 2);
}

}  // namespace
