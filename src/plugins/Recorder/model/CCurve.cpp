#include "CCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

double ConvertRawValue(int32_t raw, int dataType)
{
  const auto bits = static_cast<uint32_t>(raw);
  switch (dataType)
  {
    case 2: return static_cast<int8_t>(bits & 0xFFu);
    case 3: return static_cast<int16_t>(bits & 0xFFFFu);
    case 4: return raw;
    case 5: return bits & 0xFFu;
    case 6: return bits & 0xFFFFu;
    default: return bits;
  }
}

std::vector<SCurvePoint> SCurveTrace::ShownPoints() const
{
  if (!Dense)
    return Points;
  std::vector<SCurvePoint> out;
  out.reserve(2 * Columns.size() + 2);
  if (HasBefore)
    out.push_back(Before);
  for (const SCurveColumn& c : Columns)
  {
    out.push_back({c.FirstX, c.Low});
    if (c.High != c.Low)
      out.push_back({c.LastX, c.High});
  }
  if (HasAfter)
    out.push_back(After);
  return out;
}

namespace {

constexpr size_t kCompactAfter = 4096;

bool Before(const SCurvePoint& p, double x)
{
  return p.X < x;
}

}  // namespace

void CCurve::Add(double x, double y)
{
  if (Empty() || x >= m_points.back().X)
  {
    // Appended: the pyramid takes the new point up at its next update.
    m_points.push_back({x, y});
    return;
  }
  const auto at = std::upper_bound(m_points.begin() + static_cast<std::ptrdiff_t>(m_begin), m_points.end(), x,
                                   [](double value, const SCurvePoint& p) { return value < p.X; });
  const auto stored = static_cast<size_t>(at - m_points.begin());
  m_points.insert(at, {x, y});
  Invalidate(stored);
}

void CCurve::Replace(int index, double x, double y)
{
  if (index < 0 || index >= Count())
  {
    Add(x, y);
    return;
  }
  const size_t stored = m_begin + static_cast<size_t>(index);
  // Same time, and the next point later: Delete and Add would put it back at this place.
  if (m_points[stored].X == x && (stored + 1 == m_points.size() || m_points[stored + 1].X > x))
  {
    m_points[stored].Y = y;
    UpdateNode(stored);
    return;
  }
  Delete(index);
  Add(x, y);
}

void CCurve::Delete(int index)
{
  if (index >= 0 && index < Count())
  {
    const size_t stored = m_begin + static_cast<size_t>(index);
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(stored));
    Invalidate(stored);
  }
}

void CCurve::Clear()
{
  m_points.clear();
  m_begin = 0;
  m_levels.clear();
  m_valid = 0;
}

void CCurve::DeleteFrom(int index)
{
  if (index >= 0 && index < Count())
  {
    m_points.resize(m_begin + static_cast<size_t>(index));
    Invalidate(m_points.size());
    Compact();
  }
}

void CCurve::DeleteFirst(int count)
{
  m_begin += static_cast<size_t>(std::clamp(count, 0, Count()));
  Compact();
}

void CCurve::MoveFirstTo(int count, CCurve& target)
{
  count = std::clamp(count, 0, Count());
  const auto from = m_points.begin() + static_cast<std::ptrdiff_t>(m_begin);
  target.m_points.insert(target.m_points.end(), from, from + count);
  m_begin += static_cast<size_t>(count);
  Compact();
}

void CCurve::Prepend(const CCurve& older)
{
  std::vector<SCurvePoint> points;
  points.reserve(static_cast<size_t>(older.Count() + Count()));
  points.insert(points.end(), older.m_points.begin() + static_cast<std::ptrdiff_t>(older.m_begin), older.m_points.end());
  points.insert(points.end(), m_points.begin() + static_cast<std::ptrdiff_t>(m_begin), m_points.end());
  m_points.swap(points);
  m_begin = 0;
  Invalidate(0);
}

void CCurve::Compact()
{
  if (Empty())
  {
    Clear();
    return;
  }
  if (m_begin < kCompactAfter || m_begin < m_points.size() - m_begin)
    return;
  // As many deleted points as kept ones: each is moved once for every one deleted before it.
  m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_begin));
  m_begin = 0;
  Invalidate(0);
}

int CCurve::IndexOfX(double x) const
{
  const int i = LowerBound(x);
  return i < Count() && X(i) == x ? i : -1;
}

int CCurve::LowerBound(double x) const
{
  const auto at = std::lower_bound(m_points.begin() + static_cast<std::ptrdiff_t>(m_begin), m_points.end(), x, Before);
  return static_cast<int>(static_cast<size_t>(at - m_points.begin()) - m_begin);
}

int CCurve::LastAtOrBefore(double x) const
{
  const auto at = std::upper_bound(m_points.begin() + static_cast<std::ptrdiff_t>(m_begin), m_points.end(), x,
                                   [](double value, const SCurvePoint& p) { return value < p.X; });
  return static_cast<int>(static_cast<size_t>(at - m_points.begin()) - m_begin) - 1;
}

size_t CCurve::LowerBoundNear(size_t from, size_t end, size_t guess, double x) const
{
  const auto begin = m_points.begin();
  auto bound = [&](size_t a, size_t b) {
    return static_cast<size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(a), begin + static_cast<std::ptrdiff_t>(b), x, Before) - begin);
  };
  guess = std::clamp(guess, from, end);
  size_t step = 1;
  if (guess < end && m_points[guess].X < x)
  {
    // The answer lies right of the guess: widen the step until a point is not below x.
    size_t low = guess;
    for (;;)
    {
      const size_t probe = std::min(low + step, end);
      if (probe == end || m_points[probe].X >= x)
        return bound(low + 1, probe);
      low = probe;
      step <<= 1;
    }
  }
  // The guess is not below x (or is the end): the answer lies at or left of it.
  size_t high = guess;
  while (high > from)
  {
    const size_t probe = high > from + step ? high - step : from;
    if (m_points[probe].X < x)
      return bound(probe + 1, high);
    high = probe;
    step <<= 1;
  }
  return from;
}

void CCurve::Invalidate(size_t stored) const
{
  m_valid = std::min(m_valid, stored);
}

void CCurve::UpdatePyramid() const
{
  const size_t n = m_points.size();
  if (m_valid >= n)
    return;
  size_t count = (n + kBase - 1) / kBase;
  // The node that holds the first changed point and every one after it; a partly filled last
  // node is computed again when it fills up.
  size_t from = m_valid / kBase;
  if (m_levels.empty())
    m_levels.emplace_back();
  std::vector<SRange>& base = m_levels[0];
  base.resize(count);
  for (size_t j = from; j < count; ++j)
  {
    const size_t first = j * kBase;
    const size_t end = std::min(first + kBase, n);
    double low = m_points[first].Y;
    double high = low;
    for (size_t k = first + 1; k < end; ++k)
    {
      low = std::min(low, m_points[k].Y);
      high = std::max(high, m_points[k].Y);
    }
    base[j] = {low, high};
  }
  size_t level = 1;
  for (; count > 1; ++level)
  {
    const size_t up = (count + 1) / 2;
    from /= 2;
    if (m_levels.size() <= level)
      m_levels.emplace_back();
    const std::vector<SRange>& below = m_levels[level - 1];
    std::vector<SRange>& nodes = m_levels[level];
    nodes.resize(up);
    for (size_t j = from; j < up; ++j)
    {
      SRange r = below[2 * j];
      if (2 * j + 1 < count)
      {
        r.Low = std::min(r.Low, below[2 * j + 1].Low);
        r.High = std::max(r.High, below[2 * j + 1].High);
      }
      nodes[j] = r;
    }
    count = up;
  }
  m_levels.resize(level);
  m_valid = n;
}

void CCurve::UpdateNode(size_t stored) const
{
  if (stored >= m_valid || m_levels.empty())
    return;
  const size_t n = m_points.size();
  size_t j = stored / kBase;
  const size_t first = j * kBase;
  const size_t end = std::min(first + kBase, n);
  SRange r{m_points[first].Y, m_points[first].Y};
  for (size_t k = first + 1; k < end; ++k)
  {
    r.Low = std::min(r.Low, m_points[k].Y);
    r.High = std::max(r.High, m_points[k].Y);
  }
  m_levels[0][j] = r;
  for (size_t level = 1; level < m_levels.size(); ++level)
  {
    const std::vector<SRange>& below = m_levels[level - 1];
    j /= 2;
    SRange up = below[2 * j];
    if (2 * j + 1 < below.size())
    {
      up.Low = std::min(up.Low, below[2 * j + 1].Low);
      up.High = std::max(up.High, below[2 * j + 1].High);
    }
    m_levels[level][j] = up;
  }
}

void CCurve::StoredMinMax(size_t first, size_t end, double& low, double& high) const
{
  low = std::numeric_limits<double>::infinity();
  high = -std::numeric_limits<double>::infinity();
  auto scan = [&](size_t a, size_t b) {
    for (size_t k = a; k < b; ++k)
    {
      low = std::min(low, m_points[k].Y);
      high = std::max(high, m_points[k].Y);
    }
  };
  if (end - first < 2 * kBase)
  {
    scan(first, end);
    return;
  }
  // Whole nodes of the lowest level, the ragged ends point by point.
  size_t a = (first + kBase - 1) / kBase;
  size_t b = end / kBase;
  scan(first, a * kBase);
  scan(b * kBase, end);
  // Up the pyramid: a node whose sibling lies outside the run is taken on its own level.
  for (size_t level = 0; a < b; ++level)
  {
    const std::vector<SRange>& nodes = m_levels[level];
    if (a & 1)
    {
      low = std::min(low, nodes[a].Low);
      high = std::max(high, nodes[a].High);
      ++a;
    }
    if (b & 1)
    {
      --b;
      low = std::min(low, nodes[b].Low);
      high = std::max(high, nodes[b].High);
    }
    a /= 2;
    b /= 2;
  }
}

void CCurve::MinMax(int first, int end, double& low, double& high) const
{
  first = std::clamp(first, 0, Count());
  end = std::clamp(end, first, Count());
  if (end == first)
  {
    low = high = 0;
    return;
  }
  UpdatePyramid();
  StoredMinMax(m_begin + static_cast<size_t>(first), m_begin + static_cast<size_t>(end), low, high);
}

void CCurve::Trace(double xMin, double xMax, int columns, SCurveTrace& out) const
{
  out.Dense = false;
  out.Points.clear();
  out.Columns.clear();
  out.HasBefore = false;
  out.HasAfter = false;
  out.XMin = xMin;
  out.XMax = xMax;
  columns = std::max(columns, 1);
  out.ColumnCount = columns;
  if (Empty() || !(xMax >= xMin))
    return;
  const int first = LowerBound(xMin);
  const int last = LastAtOrBefore(xMax);
  // One point beyond each edge, so the line leaves the plot instead of ending short of it.
  const int from = std::max(first - 1, 0);
  const int to = std::min(last + 1, Count() - 1);
  if (to < from)
    return;
  if (to - from + 1 <= 2 * columns || !(xMax > xMin))
  {
    const auto begin = m_points.begin() + static_cast<std::ptrdiff_t>(m_begin);
    out.Points.assign(begin + from, begin + to + 1);
    return;
  }
  out.Dense = true;
  if (first > 0)
  {
    out.HasBefore = true;
    out.Before = At(first - 1);
  }
  if (last + 1 < Count())
  {
    out.HasAfter = true;
    out.After = At(last + 1);
  }
  UpdatePyramid();
  out.Columns.reserve(static_cast<size_t>(columns));
  const double width = (xMax - xMin) / columns;
  const size_t end = m_begin + static_cast<size_t>(last) + 1;
  size_t i = m_begin + static_cast<size_t>(first);
  // Samples per unit of time, for the guess where a column ends: right at once for evenly
  // spaced samples, a few steps off otherwise.
  const double span = m_points[end - 1].X - m_points[i].X;
  const double density = span > 0 ? static_cast<double>(end - 1 - i) / span : 0;
  while (i < end)
  {
    const double x = m_points[i].X;
    const int column = std::clamp(static_cast<int>(std::floor((x - xMin) / width)), 0, columns - 1);
    size_t j = end;
    if (column < columns - 1)
    {
      const double edge = xMin + (column + 1) * width;
      const auto guess = i + static_cast<size_t>(std::max(0.0, std::ceil((edge - x) * density)));
      j = std::max(LowerBoundNear(i + 1, end, guess, edge), i + 1);
    }
    SCurveColumn c{column, x, m_points[j - 1].X, m_points[i].Y, m_points[j - 1].Y, 0, 0};
    StoredMinMax(i, j, c.Low, c.High);
    out.Columns.push_back(c);
    i = j;
  }
}

void CCurve::Reduce(double xMin, double xMax, int columns, std::vector<SCurvePoint>& out) const
{
  SCurveTrace trace;
  Trace(xMin, xMax, columns, trace);
  out = trace.ShownPoints();
}
