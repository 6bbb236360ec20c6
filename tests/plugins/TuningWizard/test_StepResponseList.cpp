/*
 * Checks what a response list returns and when it lets go of its charts. The fixture fills the
 * list and keeps only weak pointers, so expired() tells whether the last shared owner of a chart
 * is gone. A copy taken out of the list is an owner too and must be emptied before such a check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CStepResponseList.h"

namespace
{
SStepResponse Entry(int32_t target)
{
  SStepResponse r;
  r.Chart = std::make_shared<CResponseChart>();
  // The one sample carries the target value, so a curve can be matched to its entry.
  r.Chart->Actual.Add(0, target);
  r.TargetValue = target;
  r.UnitText = "rpm";
  return r;
}

// The list's entries by target value; the entries hand out their charts only through the list.
class StepResponseList : public ::testing::Test
{
protected:
  void Fill(std::initializer_list<int32_t> targets)
  {
    for (int32_t t : targets) {
      SStepResponse r = Entry(t);
      Charts.push_back(r.Chart);
      List.Add(r);
    }
  }
  std::vector<int32_t> Targets() const
  {
    std::vector<int32_t> out;
    SStepResponse r;
    for (unsigned i = 0; List.Get(r, i); ++i)
      out.push_back(r.TargetValue);
    return out;
  }
  CStepResponseList List;
  // Indexed by order of adding, not by list position: once 4 and 1 are removed from {1, 2, 3, 4},
  // Charts[1] belongs to the entry at position 0.
  std::vector<std::weak_ptr<CResponseChart>> Charts;
};
}  // namespace

TEST_F(StepResponseList, GetPastTheEndLeavesTheCopyAlone)
{
  SStepResponse out = Entry(77);
  EXPECT_FALSE(List.Get(out, 0));
  Fill({1});
  EXPECT_FALSE(List.Get(out, 1));
  EXPECT_EQ(out.TargetValue, 77);
  ASSERT_TRUE(List.Get(out, 0));
  EXPECT_EQ(out.TargetValue, 1);
  EXPECT_EQ(out.UnitText, "rpm");
}

TEST_F(StepResponseList, RemoveClosesTheGapAndReleasesTheChart)
{
  Fill({1, 2, 3, 4});
  List.Remove(3);
  EXPECT_EQ(Targets(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(Charts[3].expired());
  List.Remove(0);
  EXPECT_EQ(Targets(), (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(Charts[0].expired());
  EXPECT_FALSE(Charts[1].expired());
  List.Remove(2);  // past the end
  EXPECT_EQ(Targets(), (std::vector<int32_t>{2, 3}));
}

TEST_F(StepResponseList, ClearDestroysEveryChart)
{
  Fill({1, 2, 3});
  List.Clear();
  SStepResponse out;
  EXPECT_FALSE(List.Get(out, 0));
  for (const auto& c : Charts)
    EXPECT_TRUE(c.expired());
}

// An entry added again shares its chart: removing one of the two leaves the other's curves.
TEST_F(StepResponseList, EntryAddedTwiceKeepsItsChartUntilBothAreGone)
{
  Fill({1});
  SStepResponse copy;
  ASSERT_TRUE(List.Get(copy, 0));
  List.Add(copy);
  // Gives up the local share; otherwise the chart would outlive both removals and the last check
  // would fail.
  copy = SStepResponse{};
  List.Remove(0);
  SStepResponse left;
  ASSERT_TRUE(List.Get(left, 0));
  EXPECT_EQ(left.Actual().Count(), 1);
  EXPECT_DOUBLE_EQ(left.Actual().Value(0), 1.0);
  left = SStepResponse{};
  List.Remove(0);
  EXPECT_TRUE(Charts[0].expired());
}
