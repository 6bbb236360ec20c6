#include "CCurve.h"

#include <algorithm>
#include <cmath>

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

void CCurve::Add(double x, double y)
{
  if (m_points.empty() || x >= m_points.back().X)
  {
    m_points.push_back({x, y});
    return;
  }
  const auto at = std::upper_bound(m_points.begin(), m_points.end(), x,
                                   [](double value, const SCurvePoint& p) { return value < p.X; });
  m_points.insert(at, {x, y});
}

void CCurve::Delete(int index)
{
  if (index >= 0 && index < Count())
    m_points.erase(m_points.begin() + index);
}

void CCurve::DeleteFrom(int index)
{
  if (index >= 0 && index < Count())
    m_points.erase(m_points.begin() + index, m_points.end());
}

void CCurve::DeleteFirst(int count)
{
  count = std::clamp(count, 0, Count());
  m_points.erase(m_points.begin(), m_points.begin() + count);
}

void CCurve::MoveFirstTo(int count, CCurve& target)
{
  count = std::clamp(count, 0, Count());
  target.m_points.insert(target.m_points.end(), m_points.begin(), m_points.begin() + count);
  m_points.erase(m_points.begin(), m_points.begin() + count);
}

void CCurve::Prepend(const std::vector<SCurvePoint>& older)
{
  m_points.insert(m_points.begin(), older.begin(), older.end());
}

std::vector<SCurvePoint> CCurve::TakeFirst(int count)
{
  count = std::clamp(count, 0, Count());
  std::vector<SCurvePoint> taken(m_points.begin(), m_points.begin() + count);
  m_points.erase(m_points.begin(), m_points.begin() + count);
  return taken;
}

int CCurve::IndexOfX(double x) const
{
  const int i = LowerBound(x);
  return i < Count() && m_points[static_cast<size_t>(i)].X == x ? i : -1;
}

int CCurve::LowerBound(double x) const
{
  const auto at = std::lower_bound(m_points.begin(), m_points.end(), x,
                                   [](const SCurvePoint& p, double value) { return p.X < value; });
  return static_cast<int>(at - m_points.begin());
}

int CCurve::LastAtOrBefore(double x) const
{
  const auto at = std::upper_bound(m_points.begin(), m_points.end(), x,
                                   [](double value, const SCurvePoint& p) { return value < p.X; });
  return static_cast<int>(at - m_points.begin()) - 1;
}

void CCurve::Reduce(double xMin, double xMax, int columns, std::vector<SCurvePoint>& out) const
{
  out.clear();
  if (m_points.empty() || !(xMax >= xMin))
    return;
  columns = std::max(columns, 1);
  // One point beyond each edge, so the line leaves the plot instead of ending short of it.
  const int first = std::max(LowerBound(xMin) - 1, 0);
  const int last = std::min(LastAtOrBefore(xMax) + 1, Count() - 1);
  if (last < first)
    return;
  const int n = last - first + 1;
  if (n <= 4 * columns)
  {
    out.assign(m_points.begin() + first, m_points.begin() + last + 1);
    return;
  }
  out.reserve(static_cast<size_t>(4 * columns + 2));
  const double width = (xMax - xMin) / columns;
  auto columnOf = [&](double x) {
    if (width <= 0)
      return 0;
    const double c = std::floor((x - xMin) / width);
    return static_cast<int>(std::clamp(c, -1.0, static_cast<double>(columns)));
  };
  int i = first;
  while (i <= last)
  {
    const int column = columnOf(m_points[static_cast<size_t>(i)].X);
    const int begin = i;
    int low = i;
    int high = i;
    ++i;
    while (i <= last && columnOf(m_points[static_cast<size_t>(i)].X) == column)
    {
      const double y = m_points[static_cast<size_t>(i)].Y;
      if (y < m_points[static_cast<size_t>(low)].Y)
        low = i;
      if (y > m_points[static_cast<size_t>(high)].Y)
        high = i;
      ++i;
    }
    const int end = i - 1;
    // In time order, each index once.
    int picks[4] = {begin, std::min(low, high), std::max(low, high), end};
    int previous = -1;
    for (int pick : picks)
    {
      if (pick != previous && pick > previous)
      {
        out.push_back(m_points[static_cast<size_t>(pick)]);
        previous = pick;
      }
    }
  }
}
