#pragma once
// The points of one recorder curve, kept in time order, and their reduction to what the chart
// draws: a curve of a million points reaches the chart as at most four points per pixel column
// (first, lowest, highest and last of the column), so panning and zooming cost the width of the
// plot, not the length of the recording. Main thread only.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "IRecorder.h"

// A channel's raw 32-bit value as the number its CANopen data type gives: 2 INTEGER8,
// 3 INTEGER16, 4 INTEGER32, 5 UNSIGNED8, 6 UNSIGNED16, any other code UNSIGNED32.
KS_RECORDER_API double ConvertRawValue(int32_t raw, int dataType);

struct SCurvePoint
{
  double X;
  double Y;
};

// Main thread only (the block index is rebuilt by the const Reduce).
class KS_RECORDER_API CCurve
{
public:
  int Count() const { return static_cast<int>(m_points.size()); }
  bool Empty() const { return m_points.empty(); }
  double X(int i) const { return m_points[static_cast<size_t>(i)].X; }
  double Y(int i) const { return m_points[static_cast<size_t>(i)].Y; }
  const std::vector<SCurvePoint>& Points() const { return m_points; }

  // Inserted at its place in time order (after points of the same time).
  void Add(double x, double y);
  void Clear();
  void Delete(int index);
  // Deletes from index to the end.
  void DeleteFrom(int index);
  // Deletes the oldest count points.
  void DeleteFirst(int count);
  // Moves the first count points to the end of target (both in time order).
  void MoveFirstTo(int count, CCurve& target);
  // Puts the older points of source before this curve's own.
  void Prepend(const std::vector<SCurvePoint>& older);
  std::vector<SCurvePoint> TakeFirst(int count);

  // The first point whose time equals x exactly; -1 when none does.
  int IndexOfX(double x) const;
  // The first point at or after x; Count() when none.
  int LowerBound(double x) const;
  // The last point at or before x; -1 when none.
  int LastAtOrBefore(double x) const;
  double MinX() const { return m_points.empty() ? 0 : m_points.front().X; }
  double MaxX() const { return m_points.empty() ? 0 : m_points.back().X; }

  // The points to draw between xMin and xMax on a plot of `columns` pixel columns: every point
  // when there are few, else per column its lowest and its highest (in time order), plus the
  // neighbours just outside the window so the line runs to the plot's edges.
  void Reduce(double xMin, double xMax, int columns, std::vector<SCurvePoint>& out) const;

private:
  // Lowest and highest point of each block of kBlock points, so a column of many points costs
  // its blocks, not its points; rebuilt lazily from the first changed block.
  static constexpr int kBlock = 64;
  struct SBlock
  {
    int Low;
    int High;
  };
  void Invalidate(int index) const;
  void UpdateBlocks() const;
  void MinMax(int from, int end, int& low, int& high) const;

  std::vector<SCurvePoint> m_points;  // ascending X
  mutable std::vector<SBlock> m_blocks;
  mutable size_t m_validBlocks = 0;  // blocks [0, m_validBlocks) are up to date
};
