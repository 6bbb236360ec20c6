// A recorder curve's points: kept in time order, cut and merged as the recording flow does, and
// reduced to what a plot of a given width shows without losing a peak.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "CCurve.h"

namespace {

CCurve Ramp(int n, double step = 1.0)
{
  CCurve curve;
  for (int i = 0; i < n; ++i)
    curve.Add(i * step, i);
  return curve;
}

}  // namespace

TEST(RecorderCurve, RawValuesFollowTheirDataType)
{
  struct SCase
  {
    int32_t Raw;
    int DataType;
    double Expected;
  } const cases[] = {
    {65535, 3, -1},           {65535, 6, 65535},       {-1, 4, -1},  {-1, 7, 4294967295.0},
    {0x1FF, 2, -1},           {0x1FF, 5, 255},         {-1, 0, 4294967295.0},
    {INT32_MIN, 4, INT32_MIN}, {0x12348000, 3, -32768},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(ConvertRawValue(c.Raw, c.DataType), c.Expected) << c.Raw << " type " << c.DataType;
}

TEST(RecorderCurve, PointsStayInTimeOrderWhenOneIsWrittenOver)
{
  CCurve curve = Ramp(5, 10);  // 0, 10, .. 40
  curve.Delete(2);
  curve.Add(20, 99);  // a new pass writes the slot again
  ASSERT_EQ(curve.Count(), 5);
  EXPECT_EQ(curve.X(2), 20);
  EXPECT_EQ(curve.Y(2), 99);
  EXPECT_EQ(curve.IndexOfX(30), 3);
  EXPECT_EQ(curve.IndexOfX(31), -1);
  EXPECT_EQ(curve.LowerBound(11), 2);
  EXPECT_EQ(curve.LastAtOrBefore(39), 3);
  EXPECT_EQ(curve.LastAtOrBefore(-1), -1);
}

TEST(RecorderCurve, ArchiveMovesOutAndComesBackInOrder)
{
  CCurve curve = Ramp(10);
  CCurve archive;
  curve.MoveFirstTo(4, archive);
  curve.MoveFirstTo(2, archive);
  EXPECT_EQ(curve.Count(), 4);
  EXPECT_EQ(archive.Count(), 6);
  curve.Prepend(archive.Points());
  ASSERT_EQ(curve.Count(), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(curve.X(i), i);
  curve.DeleteFirst(7);
  EXPECT_EQ(curve.MinX(), 7);
  curve.DeleteFrom(1);
  EXPECT_EQ(curve.Count(), 1);
}

TEST(RecorderCurve, FewPointsAreDrawnAsTheyAreWithTheirNeighboursOutsideTheWindow)
{
  const CCurve curve = Ramp(100);
  std::vector<SCurvePoint> out;
  curve.Reduce(10, 20, 500, out);
  ASSERT_EQ(out.size(), 13u);  // 9 .. 21
  EXPECT_EQ(out.front().X, 9);
  EXPECT_EQ(out.back().X, 21);
  curve.Reduce(200, 300, 500, out);
  ASSERT_EQ(out.size(), 1u);  // only the last point left of the window
  CCurve().Reduce(0, 1, 10, out);
  EXPECT_TRUE(out.empty());
}

TEST(RecorderCurve, LongCurvesKeepEveryColumnsPeaksWithTwoPointsPerColumn)
{
  // A million samples of a slow sine with one spike that a plain thinning would skip.
  CCurve curve;
  const int n = 1000000;
  for (int i = 0; i < n; ++i)
    curve.Add(i, i == 777777 ? 5000 : 100 * std::sin(i / 20000.0));
  std::vector<SCurvePoint> out;
  const int columns = 800;
  curve.Reduce(0, n - 1, columns, out);
  EXPECT_LE(out.size(), static_cast<size_t>(2 * columns + 2));
  EXPECT_GT(out.size(), static_cast<size_t>(columns));
  double highest = -1e9;
  double lowest = 1e9;
  for (size_t i = 1; i < out.size(); ++i)
    ASSERT_LE(out[i - 1].X, out[i].X);
  for (const SCurvePoint& p : out)
  {
    highest = std::max(highest, p.Y);
    lowest = std::min(lowest, p.Y);
  }
  EXPECT_EQ(highest, 5000);
  EXPECT_NEAR(lowest, -100, 0.01);
  EXPECT_EQ(out.front().X, 0);

  // Changed points reach the next reduction: the spike goes, a dip comes.
  curve.DeleteFrom(777777);
  curve.Add(777777, -7000);
  curve.Reduce(0, n - 1, columns, out);
  highest = -1e9;
  lowest = 1e9;
  for (const SCurvePoint& p : out)
  {
    highest = std::max(highest, p.Y);
    lowest = std::min(lowest, p.Y);
  }
  EXPECT_LT(highest, 101);
  EXPECT_EQ(lowest, -7000);
  EXPECT_EQ(out.back().X, 777777);
}
