// A channel's value axis without widgets: limit boxes that refuse what the axis cannot show,
// automatic scaling while points arrive, centring, and axes that share their limits.
#include <gtest/gtest.h>

#include <vector>

#include "CCurveAxis.h"

namespace {

class CAxisView final : public ICurveAxisView
{
public:
  double GetAxisMin() const override { return Min; }
  double GetAxisMax() const override { return Max; }
  void SetAxisMin(double value) override
  {
    Min = value;
    ++Sets;
  }
  void SetAxisMax(double value) override
  {
    Max = value;
    ++Sets;
  }
  int GetPointCount() const override { return int(Points.size()); }
  double GetPointY(int index) const override { return Points[size_t(index)]; }
  int GetFirstDisplayed() const override { return 0; }
  int GetLastDisplayed() const override { return int(Points.size()) - 1; }
  void ShowLimits(int64_t minimum, int64_t maximum) override
  {
    BoxMin = minimum;
    BoxMax = maximum;
  }
  void EnableLimits(bool enabled) override { BoxesEnabled = enabled; }
  void ShowSwitches(bool autoScale, bool synchronized) override
  {
    AutoMark = autoScale;
    SyncMark = synchronized;
  }
  void Add(double y)
  {
    Points.push_back(y);
  }

  double Min = -5;
  double Max = 5;
  std::vector<double> Points;
  int64_t BoxMin = 0;
  int64_t BoxMax = 0;
  bool BoxesEnabled = true;
  bool AutoMark = false;
  bool SyncMark = false;
  int Sets = 0;  // changes of the axis
};

struct SAxis
{
  SAxis() : Axis(&View, [this](CCurveAxis*) { ++Changes; }) {}
  CAxisView View;
  CCurveAxis Axis;
  int Changes = 0;
};

TEST(CurveAxis, LimitBoxesTheAxisCannotShowAreRefused)
{
  SAxis a;
  a.Axis.SetRange(0, 100);
  EXPECT_EQ(a.View.Min, 0);
  EXPECT_EQ(a.View.Max, 100);
  EXPECT_EQ(a.Changes, 0) << "program changes report nothing";
  a.Axis.OnMaxChanged(100);
  a.Axis.OnMinChanged(100);  // same value, no automatic scaling
  EXPECT_EQ(a.Axis.GetMinimum(), 0);
  EXPECT_EQ(a.View.BoxMin, 0);
  a.Axis.OnMaxChanged(-3);  // below the minimum
  EXPECT_EQ(a.View.BoxMax, 100);
  EXPECT_EQ(a.View.Max, 100);
  a.Axis.OnMaxChanged(250);
  EXPECT_EQ(a.View.Max, 250);
  EXPECT_EQ(a.Axis.GetMaximum(), 250);
  EXPECT_EQ(a.Changes, 2);

  // A pair the axis refuses: the boxes show it, the axis keeps its range.
  a.Axis.SetRange(0, 0);
  EXPECT_EQ(a.View.BoxMin, 0);
  EXPECT_EQ(a.View.BoxMax, 0);
  EXPECT_EQ(a.View.Max, 250);
}

TEST(CurveAxis, AutomaticScalingFollowsArrivingPointsAndTheShownData)
{
  SAxis a;
  a.Axis.EnableAutoScale();
  EXPECT_FALSE(a.View.BoxesEnabled);
  struct SStep
  {
    double Y;
    double Min;
    double Max;
  };
  for (const SStep& s : {SStep{12.7, 11, 13}, {20.5, 11, 21.5}, {5, 4, 21.5}, {8, 4, 21.5}}) {
    a.View.Add(s.Y);
    a.Axis.SeriesAfterAdd(a.View.GetPointCount() - 1);
    EXPECT_DOUBLE_EQ(a.View.Min, s.Min) << s.Y;
    EXPECT_DOUBLE_EQ(a.View.Max, s.Max) << s.Y;
  }
  // Scaled to the shown points (the last one does not count), truncated.
  a.View.Points = {2.9, -1.5, 7.2, 100};
  a.Axis.CenterByUser();
  EXPECT_EQ(a.View.Min, -1);
  EXPECT_EQ(a.View.Max, 7);
  EXPECT_EQ(a.Axis.GetMinimum(), -1) << "the boxes show the axis as it now is";
  a.View.Points = {3, 3, 3, 3};
  a.Axis.CenterByUser();
  EXPECT_EQ(a.View.Min, 2);
  EXPECT_EQ(a.View.Max, 4);
}

TEST(CurveAxis, PointsAddedInABlockLeaveTheAxisAsPointAfterPointDoesWithOneChange)
{
  // The recorder frame shows new points in blocks; each block changes the axis once at most,
  // and not at all when it stays within.
  const std::vector<std::vector<double>> blocks = {{12.7, 20.5, 5, 8}, {7, 9}, {30, -40.5, 2}, {1e6}};
  SAxis one;
  SAxis all;
  one.Axis.EnableAutoScale();
  all.Axis.EnableAutoScale();
  for (const std::vector<double>& block : blocks) {
    const int first = all.View.GetPointCount();
    for (double y : block) {
      one.View.Add(y);
      one.Axis.SeriesAfterAdd(one.View.GetPointCount() - 1);
      all.View.Add(y);
    }
    const int sets = all.View.Sets;
    all.Axis.SeriesAfterAddRange(first, all.View.GetPointCount());
    EXPECT_DOUBLE_EQ(all.View.Min, one.View.Min) << "block from " << first;
    EXPECT_DOUBLE_EQ(all.View.Max, one.View.Max) << "block from " << first;
    EXPECT_LE(all.View.Sets - sets, 3) << "block from " << first;
    if (first == 4) {
      EXPECT_EQ(all.View.Sets, sets) << "inside the axis: unchanged";
    }
  }
}

TEST(CurveAxis, CentringKeepsTheSpan)
{
  SAxis a;
  a.Axis.SetRange(0, 100);
  a.View.Points = {40, 50, 60, 1000};
  a.Axis.CenterByUser();
  EXPECT_EQ(a.View.Min, 0);
  EXPECT_EQ(a.View.Max, 100);
  a.Axis.SetRange(0, 10);
  a.View.Points = {37};  // one point: the series' last value
  a.Axis.CenterByUser();
  EXPECT_EQ(a.View.Min, 32);
  EXPECT_EQ(a.View.Max, 42);
  SAxis empty;
  empty.View.Min = -5;
  empty.Axis.SetRange(0, 10);
  empty.View.Points.clear();
  empty.Axis.CenterByUser();
  EXPECT_EQ(empty.View.Min, 0);
}

TEST(CurveAxis, SynchronisedAxesShareTheFirstOnesLimits)
{
  SAxis a;
  SAxis b;
  a.Axis.SetRange(-10, 10);
  b.Axis.SetRange(0, 500);
  b.Axis.EnableAutoScale();
  a.Axis.SetSynchronizedByUser(true);
  b.Axis.SetSynchronizedByUser(true);
  // b's automatic scaling went off, its mark stayed, it took a's limits.
  EXPECT_FALSE(b.Axis.IsAutoScale());
  EXPECT_TRUE(b.Axis.IsSynchronized());
  EXPECT_TRUE(b.View.BoxesEnabled);
  EXPECT_EQ(b.Axis.GetMinimum(), -10);
  EXPECT_EQ(b.Axis.GetMaximum(), 10);
  EXPECT_EQ(b.View.Max, 10);
  // Now b's maximum goes to a.
  b.Axis.OnMaxChanged(40);
  EXPECT_EQ(a.Axis.GetMaximum(), 40);
  EXPECT_EQ(a.View.Max, 40);
  EXPECT_GT(b.Changes, 0);

  // Automatic scaling takes an axis out of the group.
  a.Axis.SetAutoScaleByUser(true);
  EXPECT_FALSE(a.Axis.IsSynchronized());
  b.Axis.OnMaxChanged(60);
  EXPECT_EQ(a.Axis.GetMaximum(), 40);
  {
    SAxis c;
    c.Axis.EnableSynchronization();
    EXPECT_EQ(c.Axis.GetMaximum(), 60) << "the first of the group hands its limits on";
    EXPECT_EQ(CCurveAxis::SyncedAxes().size(), 2u);
  }
  EXPECT_EQ(CCurveAxis::SyncedAxes().size(), 1u) << "a destroyed axis leaves the group";
  b.Axis.SetSynchronizedByUser(false);
  EXPECT_TRUE(CCurveAxis::SyncedAxes().empty());
}

}  // namespace
