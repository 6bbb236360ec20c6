#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HangGuard.h"
#include "ISys.h"
#include "TComboVector.h"
#include "UiTestSys.h"

namespace {

struct SConn
{
  int Type = 0;
  int Nr = 0;
  std::string Name;  // not part of the identity
  bool operator==(const SConn& o) const { return Type == o.Type && Nr == o.Nr; }
};

class ComboVectorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    combo = std::make_unique<QComboBox>();
    combo->addItem("stale");
    binding = std::make_unique<TComboVector<int>>(combo.get(), [this](const int& v) { picked.push_back(v); },
                                                  [](const int& v) { return "Node " + std::to_string(v); });
    combo->show();
  }
  // The user opens the list, moves to the entry and presses Enter.
  void UserPicks(int index) { PickInPopup(combo.get(), index); }

public:
  static void PickInPopup(QComboBox* box, int index)
  {
    PickInPopupOnly(box, index);
    // Picks are reported from the event loop once the key's handling is over.
    QCoreApplication::sendPostedEvents();
  }
  // The key only, without the events that follow it.
  static void PickInPopupOnly(QComboBox* box, int index)
  {
    box->showPopup();
    QAbstractItemView* list = box->view();
    list->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
  }

  std::unique_ptr<QComboBox> combo;
  std::unique_ptr<TComboVector<int>> binding;
  std::vector<int> picked;
};

TEST_F(ComboVectorTest, ConstructionTakesOverTheBox)
{
  EXPECT_EQ(combo->count(), 0);
  EXPECT_FALSE(combo->isEditable());
}

TEST_F(ComboVectorTest, SetItemsShowsFirstAndEnablesOnlyForAChoice)
{
  struct SCase
  {
    std::vector<int> values;
    int count;
    bool enabled;
    const char* shown;
  };
  const SCase cases[] = {{{3, 5, 7}, 3, true, "Node 3"}, {{9}, 1, false, "Node 9"}, {{}, 0, false, ""}};
  for (const SCase& c : cases) {
    binding->SetItems(c.values);
    EXPECT_EQ(combo->count(), c.count);
    EXPECT_EQ(combo->isEnabled(), c.enabled);
    EXPECT_EQ(combo->currentText().toStdString(), c.shown);
    if (c.count > 0) {
      EXPECT_EQ(combo->toolTip().toStdString(), c.shown);
    }
  }
  EXPECT_TRUE(picked.empty());
  int out = -1;
  EXPECT_FALSE(binding->GetSelected(out));
  EXPECT_EQ(out, -1);
  EXPECT_THROW(binding->SelectedItem(), std::runtime_error);
}

TEST_F(ComboVectorTest, OnlyAUserPickOfAnotherEntryCallsBack)
{
  binding->SetItems({1, 2, 3});
  UserPicks(0);
  EXPECT_TRUE(picked.empty());
  UserPicks(2);
  EXPECT_EQ(picked, std::vector<int>{3});
  EXPECT_EQ(combo->toolTip(), "Node 3");
  EXPECT_EQ(binding->GetSelected(), 3);
  binding->notifyAlways = true;
  UserPicks(2);
  EXPECT_EQ(picked, (std::vector<int>{3, 3}));
}

TEST_F(ComboVectorTest, SelectByValue)
{
  binding->SetItems({10, 20, 30});
  EXPECT_TRUE(binding->Select(30));
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_FALSE(binding->Select(99));
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->toolTip(), "Node 30");
  binding->SelectOrFirst(99);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_TRUE(picked.empty());
  // Selecting by program takes the index over: the user's pick of that entry is no change.
  binding->Select(20);
  UserPicks(1);
  EXPECT_TRUE(picked.empty());
}

TEST_F(ComboVectorTest, NotifyingSelectionsReportTheShownValue)
{
  binding->SetItems({10, 20, 30});
  binding->SelectAndNotify(20);
  binding->SelectAndNotify(20);  // also when unchanged
  binding->SelectAndNotify(99);  // not held: reports what stays shown
  binding->SelectTextAndNotify("Node 30");
  binding->SelectTextAndNotify("nothing");  // falls back to the first entry
  binding->SelectFirstAndNotify();
  EXPECT_EQ(picked, (std::vector<int>{20, 20, 20, 30, 10, 10}));
  binding->SelectText("Node 20");
  EXPECT_EQ(picked.size(), 6u);
  EXPECT_EQ(binding->GetSelected(), 20);
}

TEST_F(ComboVectorTest, ItemByText)
{
  binding->SetItems({10, 20});
  EXPECT_EQ(binding->ItemByText("Node 20"), 20);
  EXPECT_EQ(binding->GetByText("Node 10"), 10);
  try {
    binding->ItemByText("Node 30");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no item");
  }
}

TEST_F(ComboVectorTest, SetsMapsAndRecordEquality)
{
  binding->SetItems(std::set<int>{5, 1, 3});
  EXPECT_EQ(binding->Items(), (std::vector<int>{1, 3, 5}));
  binding->SetItemsFromKeys(std::map<int, std::string>{{8, "x"}, {2, "y"}});
  EXPECT_EQ(binding->Items(), (std::vector<int>{2, 8}));
  binding->SetItemsFromValues(std::map<std::string, int>{{"b", 7}, {"a", 6}});
  EXPECT_EQ(binding->Items(), (std::vector<int>{6, 7}));

  QComboBox box;
  TComboVector<SConn> conns(&box, nullptr, [](const SConn& c) { return c.Name; });
  conns.SetItems({{1, 1, "X1"}, {1, 2, "X2"}});
  EXPECT_TRUE(conns.Select({1, 2, "renamed"}));
  EXPECT_EQ(conns.SelectedItem().Name, "X2");
}

TEST_F(ComboVectorTest, IntFormShowsDecimal)
{
  QComboBox box;
  TComboVector<int> numbers(&box, nullptr);
  numbers.SetItems({1, 127});
  EXPECT_EQ(box.itemText(1), "127");
}

// The callback may wait for the drive with a pumped event loop; the binding can be
// destroyed meanwhile and the handler must not touch it afterwards.
TEST_F(ComboVectorTest, BindingDestroyedInsideItsCallback)
{
  std::vector<std::string> seen;
  std::unique_ptr<TComboVector<SConn>> owned;
  owned = std::make_unique<TComboVector<SConn>>(
    combo.get(),
    [&](const SConn& c) {
      owned.reset();
      seen.push_back(c.Name);  // the value is a copy that outlives the binding
    },
    [](const SConn& c) { return c.Name; });
  owned->SetItems({{1, 1, "A"}, {1, 2, "B"}});
  UserPicks(1);
  EXPECT_EQ(seen, std::vector<std::string>{"B"});
  EXPECT_EQ(owned, nullptr);
  UserPicks(0);  // no binding listens any more
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ComboVectorTest, CallbackErrorIsShownNotThrownIntoQt)
{
  CUiTestSys sys;
  QComboBox box;
  box.show();
  TComboVector<int> failing(&box, [](const int&) { throw std::runtime_error("drive refused"); });
  failing.SetItems({1, 2});
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Down);  // a step with the arrow key is a pick as well
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(sys.Messages, std::vector<std::string>{"drive refused"});
}

// A window with one bound box, as the windows hold them.
struct SBoxWindow : QWidget
{
  SBoxWindow() : Box(new QComboBox(this))
  {
    Binding = std::make_unique<TComboVector<int>>(Box, [this](const int& v) {
      if (OnPick)
        OnPick(v);
    });
    Binding->SetItems({1, 2, 3});
  }
  QComboBox* Box;
  std::unique_ptr<TComboVector<int>> Binding;
  std::function<void(int)> OnPick;
};

// The window waits for the drive on a pick, and meanwhile the box's window is removed. Neither
// the binding nor the combo box that took the key or click may be read after that (run it
// optimised as well: the box's own code after its signal is not instrumented).
TEST(ComboVectorWindow, ACallbackThatRemovesTheBoxsWindowIsSafe)
{
  CUiTestSys sys;
  struct SCase
  {
    const char* name;
    void (*pick)(QComboBox*);
  };
  const SCase cases[] = {
    {"arrow key", [](QComboBox* box) { QTest::keyClick(box, Qt::Key_Down); }},
    {"list and Enter", [](QComboBox* box) { ComboVectorTest::PickInPopupOnly(box, 2); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<SBoxWindow> window = new SBoxWindow;
    QPointer<QComboBox> box = window->Box;
    std::vector<int> picked;
    window->OnPick = [&](int v) {
      picked.push_back(v);
      QTimer::singleShot(0, [&] { delete window.data(); });
      GetSys().Delay(30, false);
    };
    window->show();
    box->setFocus();
    c.pick(box);
    EXPECT_TRUE(picked.empty()) << "not while the combo box still handles the pick";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, ks::test::kHangGuardMs));
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(picked.size(), 1u);
  }
}

// A pick whose box or binding is gone before the event loop reports it is dropped.
TEST(ComboVectorWindow, APickReportedAfterItsBindingWentIsDropped)
{
  struct SCase
  {
    const char* name;
    void (*remove)(SBoxWindow*);
  };
  const SCase cases[] = {
    {"binding", [](SBoxWindow* w) { w->Binding.reset(); }},
    {"window", [](SBoxWindow* w) { delete w; }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<SBoxWindow> window = new SBoxWindow;
    int calls = 0;
    window->OnPick = [&](int) { ++calls; };
    window->show();
    window->Box->setFocus();
    QTest::keyClick(window->Box, Qt::Key_Down);
    c.remove(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    delete window.data();
  }
}

}  // namespace
