// The chart helper's rules over a chart of plain numbers: value axes placed beside the plot and
// the margins that make room for them, zoom steps, the plot area and the mean time step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "CChartHelper.h"

namespace {

// Replaces the chart with plain records so that CChartHelper's arithmetic can be checked number by
// number. A test sets visibility, label widths, ranges or pixels in the records, calls the helper,
// and reads back the positions, margins and ranges it wrote through the IChartAxes interface.
// Arranging axes needs one OnChartNotify call first; zooming, hit tests and counting work without
// it. The tick rule at the end is a free function and uses no chart.
struct SAxis
{
  bool Visible = false;
  bool Right = false;
  int Labels = 0;
  int Width = 0;
  // Empty until the helper places the axis, which tells an axis never touched from one placed at
  // 0.
  std::optional<int> Position;
  double Min = 0;
  double Max = 100;
  int Start = 0;
  int End = 0;
};

class CAxes final : public IChartAxes
{
public:
  int GetCustomAxisCount() const override { return 4; }
  bool IsAxisVisible(int axis) const override { return At(axis).Visible; }
  bool IsOtherSide(int custom) const override { return At(custom).Right; }
  int GetMaxLabelWidth(int custom) const override { return At(custom).Labels; }
  int GetAxisWidth(int custom) const override { return At(custom).Width; }
  void SetAxisPosition(int custom, int position) override { At(custom).Position = position; }
  void SetMargins(int left, int right) override
  {
    LeftMargin = left;
    RightMargin = right;
  }
  void GetRange(int axis, double& minimum, double& maximum) const override
  {
    minimum = At(axis).Min;
    maximum = At(axis).Max;
  }
  void SetRange(int axis, double minimum, double maximum) override
  {
    At(axis).Min = minimum;
    At(axis).Max = maximum;
  }
  int GetStartPixel(int axis) const override { return At(axis).Start; }
  int GetEndPixel(int axis) const override { return At(axis).End; }

  // Custom axis 0 lies in slot 3, so the three built-in axes are reached with -3 to -1. The index
  // is not checked.
  SAxis& At(int axis) { return Axes[axis + 3]; }
  const SAxis& At(int axis) const { return Axes[axis + 3]; }

  std::array<SAxis, 7> Axes;  // time, left, right, custom 0..3
  int LeftMargin = 20;        // as the form sets them
  int RightMargin = 20;
};

class ChartHelper : public ::testing::Test
{
protected:
  ChartHelper()
  {
    // Custom axes 0 and 2 stand left, 1 and 3 right.
    for (int i = 0; i < 4; ++i)
      Chart.At(i).Right = (i % 2) == 1;
    Chart.At(IChartAxes::kTimeAxis).Visible = true;
  }
  void Show(int custom, int labels, int width)
  {
    Chart.At(custom).Visible = true;
    Chart.At(custom).Labels = labels;
    Chart.At(custom).Width = width;
  }

  CAxes Chart;
  // Declared after Chart because it works on that object. The 21 is the number of time steps
  // averaged per block, as the mean test shows.
  CChartHelper Helper{Chart, 21};
};

TEST_F(ChartHelper, AxesAreNotArrangedBeforeTheChartHasLaidThemOut)
{
  Chart.At(0).Visible = true;
  Helper.ArrangeAxes(0, 0, 0, -1, -1);
  EXPECT_FALSE(Chart.At(0).Position);
  // A value the helper would not compute, so the last check proves that the margin was written and
  // not just left alone.
  Chart.LeftMargin = 7;
  Helper.OnChartNotify();
  Helper.ArrangeAxes(0, 0, 0, -1, -1);
  EXPECT_EQ(Chart.At(0).Position, 0);
  EXPECT_NE(Chart.LeftMargin, 7);
}

TEST_F(ChartHelper, VisibleAxesStandOutwardsAndWidenTheirSidesMargin)
{
  Helper.OnChartNotify();
  Show(0, 30, 10);
  Show(2, 40, 12);
  Helper.ArrangeAxes(0, 0, 0, -1, -1);
  EXPECT_EQ(Chart.At(0).Position, 0);
  // The second axis clears the first one's labels (30), its width (10) and the gap (32), so it
  // stands at -72. Its own sizes would only move an axis further out.
  EXPECT_EQ(Chart.At(2).Position, -(30 + 10 + 32));
  // Each visible axis adds a step of 25 and its label width to the default 20, which gives 140
  // here. The axis widths don't enter the margin.
  EXPECT_EQ(Chart.LeftMargin, 20 + 2 * 25 + 30 + 40);
  EXPECT_EQ(Chart.RightMargin, 20);
  EXPECT_FALSE(Chart.At(1).Position);

  Show(3, 50, 8);
  Helper.ArrangeAxes(0, 0, 0, -1, -1);
  // Axis 1 is hidden and takes no room, so axis 3 stands directly at the plot.
  EXPECT_EQ(Chart.At(3).Position, 0);
  EXPECT_EQ(Chart.RightMargin, 20 + 25 + 50);

  for (int i = 0; i < 4; ++i)
    Chart.At(i).Visible = false;
  Helper.ArrangeAxes(0, 0, 0, -1, -1);
  // Margins are computed afresh from the default on each call; adding to the current ones would
  // leave them wide once the axes are hidden.
  EXPECT_EQ(Chart.LeftMargin, 20);
  EXPECT_EQ(Chart.RightMargin, 20);
}

TEST_F(ChartHelper, SizesFollowTheScreensDpi)
{
  // 144 dpi is one and a half times the scale behind 20, 25 and 32. The step of 37.5 is rounded up
  // to 38.
  CChartHelper hiDpi(Chart, 21, 144);
  EXPECT_EQ(hiDpi.DefaultMargin(), 30);
  EXPECT_EQ(hiDpi.MarginStep(), 38);
  EXPECT_EQ(hiDpi.AxisGap(), 48);
}

TEST_F(ChartHelper, ZoomStepsShrinkOrWidenEveryVisibleAxis)
{
  Chart.At(1).Visible = true;
  Show(2, 0, 0);
  // Moving both ends inwards by any amount would turn this range round.
  Chart.At(2).Min = Chart.At(2).Max = 5;  // empty span: no zoom in
  // axis 3 is hidden: it stays
  Helper.ZoomStep(true);
  EXPECT_DOUBLE_EQ(Chart.At(IChartAxes::kTimeAxis).Min, 2);
  EXPECT_DOUBLE_EQ(Chart.At(IChartAxes::kTimeAxis).Max, 98);
  EXPECT_DOUBLE_EQ(Chart.At(1).Min, 2);
  EXPECT_DOUBLE_EQ(Chart.At(2).Min, 5);
  EXPECT_DOUBLE_EQ(Chart.At(2).Max, 5);
  EXPECT_DOUBLE_EQ(Chart.At(3).Max, 100);
  EXPECT_DOUBLE_EQ(Chart.At(IChartAxes::kLeftAxis).Max, 100);

  // Back to the full range, since the step before left 2 to 98 and the expected numbers start from
  // 0 to 100.
  Chart.At(IChartAxes::kTimeAxis).Min = 0;
  Chart.At(IChartAxes::kTimeAxis).Max = 100;
  Helper.ZoomStep(false);
  EXPECT_DOUBLE_EQ(Chart.At(IChartAxes::kTimeAxis).Min, -2);
  EXPECT_DOUBLE_EQ(Chart.At(IChartAxes::kTimeAxis).Max, 102);
}

TEST_F(ChartHelper, PlotAreaIncludesItsBorderPixels)
{
  // The time axis gives the horizontal limits and the left axis the vertical ones, although the
  // left axis is hidden in this test.
  Chart.At(IChartAxes::kTimeAxis).Start = 40;
  Chart.At(IChartAxes::kTimeAxis).End = 600;
  Chart.At(IChartAxes::kLeftAxis).Start = 10;
  Chart.At(IChartAxes::kLeftAxis).End = 300;
  EXPECT_TRUE(Helper.InPlotArea(40, 10));
  EXPECT_TRUE(Helper.InPlotArea(600, 300));
  EXPECT_FALSE(Helper.InPlotArea(39, 100));
  EXPECT_FALSE(Helper.InPlotArea(601, 100));
  EXPECT_FALSE(Helper.InPlotArea(100, 9));
  EXPECT_FALSE(Helper.InPlotArea(100, 301));
}

TEST_F(ChartHelper, VisibleValueAxesAreCounted)
{
  // The time axis is visible from the fixture's constructor on, yet it is not a value axis and
  // doesn't count.
  EXPECT_EQ(Helper.VisibleValueAxisCount(), 0);
  Chart.At(IChartAxes::kRightAxis).Visible = true;
  Chart.At(0).Visible = true;
  Chart.At(3).Visible = true;
  EXPECT_EQ(Helper.VisibleValueAxisCount(), 3);
}

TEST_F(ChartHelper, MeanTimeStepIsRenewedPerBlock)
{
  for (int i = 0; i < 20; ++i)
    EXPECT_FLOAT_EQ(Helper.AddTimeStep(1.0f), 1.0f);
  // This step fills the block: (20 * 1 + 22) / 21 = 2. The 5 after it opens a new block and leaves
  // the mean at 2; a running mean would already move. After the reset the first step is the mean
  // at once.
  EXPECT_FLOAT_EQ(Helper.AddTimeStep(22.0f), 2.0f);
  EXPECT_FLOAT_EQ(Helper.AddTimeStep(5.0f), 2.0f);
  Helper.ResetAverage();
  EXPECT_FLOAT_EQ(Helper.AddTimeStep(5.0f), 5.0f);
}

}  // namespace

// The range is split into four equal parts, and both the bounds and the step must be whole: -750
// to 750 gives steps of 375, while -52.5 to 1052.5 gives 276.25. With 0.5 to 100.5 the step of 25
// is whole, but the start is not.
TEST(RecorderChartTicks, LabelsGoWithoutDecimalsWhereEveryTickIsAWholeNumber)
{
  struct SCase
  {
    double Minimum;
    double Maximum;
    bool Whole;
  } const cases[] = {
    {0, 3000, true},       {-750, 750, true},  {-100000, 100000, true}, {-1100, 1100, true},
    {0, 10, false},        // 2.5 between the ticks
    {0.5, 100.5, false},   // every tick half-way
    {-52.5, 1052.5, false}, // a step's range with 5 % around it
    {5, 5, false},         // no range
    {3000, 0, true},       // reversed bounds
  };
  for (const SCase& c : cases)
    EXPECT_EQ(TicksAreWhole(c.Minimum, c.Maximum), c.Whole) << c.Minimum << " .. " << c.Maximum;
}
