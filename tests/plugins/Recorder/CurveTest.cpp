// A recorder curve's points: kept in time order, cut and merged as the recording flow does, and
// reduced to what a plot of a given width shows without losing a peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "CCurve.h"
#include "CurveRuns.h"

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
  curve.Prepend(archive);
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

namespace {

// Lowest and highest value of points first .. end - 1, point by point.
void ScanMinMax(const CCurve& curve, int first, int end, double& low, double& high)
{
  low = curve.Y(first);
  high = low;
  for (int i = first + 1; i < end; ++i)
  {
    low = std::min(low, curve.Y(i));
    high = std::max(high, curve.Y(i));
  }
}

// Compares the pyramid's answer with a scan for runs of many lengths and places, the whole
// curve, runs ending at the last point and the runs of single points included.
void ExpectPyramidMatchesScan(const CCurve& curve, const char* step)
{
  const int n = curve.Count();
  ASSERT_GT(n, 0) << step;
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
  };
  std::vector<std::pair<int, int>> runs = {{0, n}, {n - 1, n}, {0, 1}, {std::max(0, n - 40), n}};
  for (int k = 0; k < 200; ++k)
  {
    const int a = next();
    const int b = next();
    runs.emplace_back(std::min(a, b), std::max(a, b) + 1);
  }
  for (const auto& [first, end] : runs)
  {
    double low = 0;
    double high = 0;
    double scanLow = 0;
    double scanHigh = 0;
    curve.MinMax(first, end, low, high);
    ScanMinMax(curve, first, end, scanLow, scanHigh);
    ASSERT_EQ(low, scanLow) << step << ": points " << first << " .. " << end;
    ASSERT_EQ(high, scanHigh) << step << ": points " << first << " .. " << end;
  }
}

double Noise(int i)
{
  return static_cast<double>((static_cast<unsigned>(i) * 2654435761u) >> 20) - 2048;
}

}  // namespace

TEST(RecorderCurve, ExtremesOfAnyRunStayRightThroughEveryChangeTheRecordingMakes)
{
  // Each step changes the curve the way one road of the frame does, then every answer of the
  // pyramid is checked against a scan of the points.
  CCurve curve;
  CCurve archive;
  int t = 0;
  auto append = [&](int count) {
    for (int k = 0; k < count; ++k, ++t)
      curve.Add(t, Noise(t));
  };
  append(5000);
  ExpectPyramidMatchesScan(curve, "appended");
  append(1);
  append(777);  // a partly filled last node, filled up later
  ExpectPyramidMatchesScan(curve, "appended again");

  // Another pass over a fixed buffer writes slots in place, spikes and dips included.
  curve.Replace(4321, curve.X(4321), 1e6);
  curve.Replace(17, curve.X(17), -1e6);
  curve.Replace(curve.Count() - 1, curve.MaxX(), 5e5);
  ExpectPyramidMatchesScan(curve, "written over in place");
  EXPECT_EQ(curve.Y(4321), 1e6);
  curve.Replace(4321, curve.X(4321), 0);  // the spike goes again
  ExpectPyramidMatchesScan(curve, "spike written over");

  // The rolling window moves old points to the archive, the total buffer drops the oldest.
  curve.MoveFirstTo(3000, archive);
  ExpectPyramidMatchesScan(curve, "moved to the archive");
  ExpectPyramidMatchesScan(archive, "archive");
  curve.DeleteFirst(1234);
  append(3000);
  ExpectPyramidMatchesScan(curve, "oldest dropped, more appended");
  for (int k = 0; k < 20; ++k)
  {
    curve.DeleteFirst(300);  // far beyond the kept points: the deleted ones are dropped
    append(250);
  }
  ExpectPyramidMatchesScan(curve, "dropped and appended in turn");

  // A point out of order, a deleted one, a cut end, and the archive back in front.
  curve.Add(curve.X(100) + 0.5, 3e6);
  curve.Delete(7);
  curve.DeleteFrom(curve.Count() - 10);
  ExpectPyramidMatchesScan(curve, "inserted, deleted, cut");
  const int before = curve.Count();
  curve.Prepend(archive);
  EXPECT_EQ(curve.Count(), before + archive.Count());
  for (int i = 1; i < curve.Count(); ++i)
    ASSERT_LE(curve.X(i - 1), curve.X(i)) << i;
  ExpectPyramidMatchesScan(curve, "archive prepended");
}

TEST(RecorderCurve, WritingASlotOverIsTheDeleteAndAddItStandsFor)
{
  // (times of the curve, slot written, new time): in place only where Delete and Add would
  // put the point back at the same place.
  struct SCase
  {
    std::vector<double> Times;
    int Slot;
    double X;
  } const cases[] = {
    {{0, 10, 20, 30}, 2, 20},    // same time: in place
    {{0, 10, 20, 30}, 3, 30},    // the last one
    {{0, 0, 0, 0}, 1, 0},        // every point at 0: Add puts it after the others
    {{0, 10, 20, 30}, 1, 25},    // another time: moves
    {{0, 10, 20, 30}, 9, 5},     // no such slot: added
  };
  for (const SCase& c : cases)
  {
    CCurve replaced;
    CCurve expected;
    for (size_t i = 0; i < c.Times.size(); ++i)
    {
      replaced.Add(c.Times[i], static_cast<double>(i));
      expected.Add(c.Times[i], static_cast<double>(i));
    }
    replaced.Replace(c.Slot, c.X, 99);
    expected.Delete(c.Slot);
    expected.Add(c.X, 99);
    ASSERT_EQ(replaced.Count(), expected.Count()) << "slot " << c.Slot;
    for (int i = 0; i < expected.Count(); ++i)
    {
      EXPECT_EQ(replaced.X(i), expected.X(i)) << "slot " << c.Slot << " point " << i;
      EXPECT_EQ(replaced.Y(i), expected.Y(i)) << "slot " << c.Slot << " point " << i;
    }
  }
}

TEST(RecorderCurve, EachColumnOfADenseTraceHoldsItsSamplesFirstLastLowestAndHighest)
{
  // Unevenly spaced samples with a gap, so that columns differ in size and some stay empty.
  CCurve curve;
  for (int i = 0; i < 60000; ++i)
  {
    const double x = i < 30000 ? i * 0.5 : 20000.0 + (i - 30000) * 1.7;
    curve.Add(x, Noise(i) + (i == 41234 ? 1e5 : 0));
  }
  const double xMin = 1000.25;
  const double xMax = 60000;
  const int columns = 700;
  SCurveTrace trace;
  curve.Trace(xMin, xMax, columns, trace);
  ASSERT_TRUE(trace.Dense);
  ASSERT_TRUE(trace.HasBefore);
  EXPECT_EQ(trace.Before.X, curve.X(curve.LowerBound(xMin) - 1));
  ASSERT_TRUE(trace.HasAfter);
  EXPECT_EQ(trace.After.X, curve.X(curve.LastAtOrBefore(xMax) + 1));

  // The same columns, sample by sample.
  const double width = (xMax - xMin) / columns;
  std::vector<SCurveColumn> expected;
  for (int i = curve.LowerBound(xMin); i <= curve.LastAtOrBefore(xMax); ++i)
  {
    const int column = std::min(static_cast<int>((curve.X(i) - xMin) / width), columns - 1);
    const double y = curve.Y(i);
    if (expected.empty() || expected.back().Column != column)
      expected.push_back({column, curve.X(i), curve.X(i), y, y, y, y});
    SCurveColumn& c = expected.back();
    c.LastX = curve.X(i);
    c.Last = y;
    c.Low = std::min(c.Low, y);
    c.High = std::max(c.High, y);
  }
  ASSERT_EQ(trace.Columns.size(), expected.size());
  EXPECT_LT(trace.Columns.size(), static_cast<size_t>(columns));  // the gap's columns are empty
  for (size_t k = 0; k < expected.size(); ++k)
  {
    const SCurveColumn& got = trace.Columns[k];
    const SCurveColumn& want = expected[k];
    ASSERT_EQ(got.Column, want.Column) << k;
    EXPECT_EQ(got.FirstX, want.FirstX) << k;
    EXPECT_EQ(got.LastX, want.LastX) << k;
    EXPECT_EQ(got.First, want.First) << k;
    EXPECT_EQ(got.Last, want.Last) << k;
    EXPECT_EQ(got.Low, want.Low) << k;
    EXPECT_EQ(got.High, want.High) << k;
  }
}

TEST(RecorderCurveRuns, TheRectanglesFillExactlyThePixelsOfTheRuns)
{
  // A band of noisy columns as a dense curve draws them, columns all over the place, a second
  // run in a column that touches the first, one apart from it, a gap between columns, empty
  // runs, unsorted.
  constexpr int kWidth = 2;
  constexpr int kColumns = 300;
  constexpr int kRows = 400;
  std::vector<SPixelRun> runs;
  unsigned seed = 7;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
  };
  for (int x = 0; x < kColumns; ++x)
  {
    if (x >= 150 && x < 153)
      continue;
    const int top = x < 200 ? 50 + next(10) : 150 + next(100);
    runs.push_back({x, top, top + (x < 200 ? 200 + next(10) : 20 + next(120))});
    if (x % 37 == 0)
      runs.push_back({x, runs.back().Bottom, runs.back().Bottom + 5});  // touches
    if (x % 41 == 0)
      runs.push_back({x, 390, 395});  // apart
    if (x % 13 == 0)
      runs.push_back({x, 30, 30});  // empty
  }
  std::reverse(runs.begin(), runs.end());
  std::vector<bool> expected(kColumns * 2 * kRows, false);
  auto paint = [&](std::vector<bool>& pixels, int left, int top, int width, int height) {
    for (int x = left; x < left + width; ++x)
      for (int y = top; y < top + height; ++y)
        pixels[static_cast<size_t>(x * kRows + y)] = true;
  };
  for (const SPixelRun& r : runs)
    paint(expected, r.Left, r.Top, kWidth, r.Bottom - r.Top);

  long long runArea = 0;
  for (const SPixelRun& r : runs)
    runArea += static_cast<long long>(kWidth) * (r.Bottom - r.Top);

  std::vector<SPixelRect> rects;
  FillRuns(runs, kWidth, rects);
  std::vector<bool> filled(expected.size(), false);
  long long area = 0;
  for (const SPixelRect& r : rects)
  {
    ASSERT_GT(r.Width, 0);
    ASSERT_GT(r.Height, 0);
    paint(filled, r.Left, r.Top, r.Width, r.Height);
    area += static_cast<long long>(r.Width) * r.Height;
  }
  EXPECT_EQ(filled, expected);
  // Side by side the runs overlap by a pixel; the shared rectangles fill those rows once.
  EXPECT_LT(area, runArea * 3 / 4);
}
