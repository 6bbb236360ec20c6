#pragma once
// The points of one recorder curve, kept in time order, and what the chart draws of them: the
// samples themselves while the plot has room for them, else per pixel column the first, last,
// lowest and highest value of the samples in it. The lowest and highest value of a run of
// samples come from a pyramid of minimum and maximum nodes (kBase << k samples per node on
// level k), brought up to date from the first changed node on, so a column costs a few nodes
// per level instead of a scan of its samples, and a redraw costs the width of the plot, not the
// length of the recording or the number of samples in view. Main thread only (the pyramid is
// brought up to date by the const queries).

#include <cstddef>
#include <cstdint>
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

// One pixel column of a dense trace and the values of the samples in it.
struct SCurveColumn
{
  int Column;  // 0 .. columns - 1, from the plot's left edge
  double FirstX;  // time of the column's first and last sample
  double LastX;
  double First;
  double Last;
  double Low;
  double High;
};

// What the chart draws of a curve in a time window on a plot of some pixel columns.
struct SCurveTrace
{
  // Few samples in view: Points, the samples in the window with their neighbours outside it,
  // drawn as a line through them. Many: Columns in ascending order (columns without a sample
  // left out), each drawn as a vertical line from Low to High joined from the previous
  // column's Last to its First; Before and After are the neighbours outside the window.
  bool Dense = false;
  std::vector<SCurvePoint> Points;
  std::vector<SCurveColumn> Columns;
  bool HasBefore = false;
  bool HasAfter = false;
  SCurvePoint Before{0, 0};
  SCurvePoint After{0, 0};
  double XMin = 0;
  double XMax = 0;
  int ColumnCount = 0;

  // The trace as points in time order: the samples of a sparse trace; for a dense one the
  // neighbours and per column its lowest value at the time of its first sample and its
  // highest at the time of its last (one point when they are equal).
  std::vector<SCurvePoint> ShownPoints() const;
};

class KS_RECORDER_API CCurve
{
public:
  int Count() const { return static_cast<int>(m_points.size() - m_begin); }
  bool Empty() const { return Count() == 0; }
  double X(int i) const { return At(i).X; }
  double Y(int i) const { return At(i).Y; }

  // Inserted at its place in time order (after points of the same time).
  void Add(double x, double y);
  // The point at index written over by (x, y): in place when that keeps the time order and
  // the place Add would give it, else Delete(index) and Add(x, y).
  void Replace(int index, double x, double y);
  void Clear();
  void Delete(int index);
  // Deletes from index to the end.
  void DeleteFrom(int index);
  // Deletes the oldest count points.
  void DeleteFirst(int count);
  // Moves the first count points to the end of target (both in time order).
  void MoveFirstTo(int count, CCurve& target);
  // Puts the points of older before this curve's own.
  void Prepend(const CCurve& older);

  // The first point whose time equals x exactly; -1 when none does.
  int IndexOfX(double x) const;
  // The first point at or after x; Count() when none.
  int LowerBound(double x) const;
  // The last point at or before x; -1 when none.
  int LastAtOrBefore(double x) const;
  double MinX() const { return Empty() ? 0 : X(0); }
  double MaxX() const { return Empty() ? 0 : m_points.back().X; }
  // Lowest and highest value of the points first .. end - 1 (first < end).
  void MinMax(int first, int end, double& low, double& high) const;

  // What a plot of `columns` pixel columns draws of the window xMin .. xMax: dense when the
  // window holds more than two samples per column.
  void Trace(double xMin, double xMax, int columns, SCurveTrace& out) const;
  // The trace's points (SCurveTrace::ShownPoints).
  void Reduce(double xMin, double xMax, int columns, std::vector<SCurvePoint>& out) const;

private:
  // Samples per node of the pyramid's lowest level; a run shorter than two nodes is scanned.
  static constexpr size_t kBase = 16;
  struct SRange
  {
    double Low;
    double High;
  };
  const SCurvePoint& At(int i) const { return m_points[m_begin + static_cast<size_t>(i)]; }
  // The first stored point at or after `from` whose time is not below x, searched outwards from
  // the guess (clamped to from .. end).
  size_t LowerBoundNear(size_t from, size_t end, size_t guess, double x) const;
  void Invalidate(size_t stored) const;
  void UpdatePyramid() const;
  void UpdateNode(size_t stored) const;
  void StoredMinMax(size_t first, size_t end, double& low, double& high) const;
  // Drops the deleted points before m_begin once they are as many as the kept ones.
  void Compact();

  // Ascending X. Points before m_begin are deleted ones not yet removed, so that deleting the
  // oldest points keeps the stored places, and with them the pyramid, valid.
  std::vector<SCurvePoint> m_points;
  size_t m_begin = 0;
  // m_levels[k][j]: the range of stored points j * (kBase << k) .. (j + 1) * (kBase << k) - 1.
  mutable std::vector<std::vector<SRange>> m_levels;
  mutable size_t m_valid = 0;  // nodes of the stored points [0, m_valid) are up to date
};
