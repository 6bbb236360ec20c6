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
    Invalidate(Count() - 1);
    return;
  }
  const auto at = std::upper_bound(m_points.begin(), m_points.end(), x,
                                   [](double value, const SCurvePoint& p) { return value < p.X; });
  Invalidate(static_cast<int>(at - m_points.begin()));
  m_points.insert(at, {x, y});
}

void CCurve::Delete(int index)
{
  if (index >= 0 && index < Count())
  {
    m_points.erase(m_points.begin() + index);
    Invalidate(index);
  }
}

void CCurve::Clear()
{
  m_points.clear();
  m_validBlocks = 0;
}

void CCurve::DeleteFrom(int index)
{
  if (index >= 0 && index < Count())
  {
    m_points.erase(m_points.begin() + index, m_points.end());
    Invalidate(index);
  }
}

void CCurve::DeleteFirst(int count)
{
  count = std::clamp(count, 0, Count());
  m_points.erase(m_points.begin(), m_points.begin() + count);
  Invalidate(0);
}

void CCurve::MoveFirstTo(int count, CCurve& target)
{
  count = std::clamp(count, 0, Count());
  target.Invalidate(target.Count());
  target.m_points.insert(target.m_points.end(), m_points.begin(), m_points.begin() + count);
  m_points.erase(m_points.begin(), m_points.begin() + count);
  Invalidate(0);
}

void CCurve::Prepend(const std::vector<SCurvePoint>& older)
{
  m_points.insert(m_points.begin(), older.begin(), older.end());
  Invalidate(0);
}

std::vector<SCurvePoint> CCurve::TakeFirst(int count)
{
  count = std::clamp(count, 0, Count());
  std::vector<SCurvePoint> taken(m_points.begin(), m_points.begin() + count);
  m_points.erase(m_points.begin(), m_points.begin() + count);
  Invalidate(0);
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
  if (n <= 2 * columns)
  {
    out.assign(m_points.begin() + first, m_points.begin() + last + 1);
    return;
  }
  UpdateBlocks();
  out.reserve(static_cast<size_t>(2 * columns + 8));
  const double width = (xMax - xMin) / columns;
  const auto begin = m_points.begin();
  const auto stop = begin + last + 1;
  auto before = [](const SCurvePoint& p, double value) { return p.X < value; };
  int i = first;
  while (i <= last)
  {
    // The points of i's pixel column form one run: find its end by bisection, then its lowest
    // and highest point.
    const double x = m_points[static_cast<size_t>(i)].X;
    int end = last + 1;
    if (x < xMin)
      end = static_cast<int>(std::lower_bound(begin + i, stop, xMin, before) - begin);
    else if (x <= xMax && width > 0)
    {
      const double column = std::min(std::floor((x - xMin) / width), static_cast<double>(columns - 1));
      if (column < columns - 1)
        end = static_cast<int>(std::lower_bound(begin + i, stop, xMin + (column + 1) * width, before) - begin);
      else
        end = static_cast<int>(std::upper_bound(begin + i, stop, xMax,
                                                [](double value, const SCurvePoint& p) { return value < p.X; }) -
                               begin);
    }
    end = std::max(end, i + 1);
    int low = i;
    int high = i;
    MinMax(i, end, low, high);
    out.push_back(m_points[static_cast<size_t>(std::min(low, high))]);
    if (low != high)
      out.push_back(m_points[static_cast<size_t>(std::max(low, high))]);
    i = end;
  }
}

void CCurve::Invalidate(int index) const
{
  m_validBlocks = std::min(m_validBlocks, static_cast<size_t>(std::max(index, 0) / kBlock));
}

void CCurve::UpdateBlocks() const
{
  const size_t count = m_points.size();
  const auto block = static_cast<size_t>(kBlock);
  const size_t blocks = (count + block - 1) / block;
  m_blocks.resize(blocks);
  for (size_t b = m_validBlocks; b < blocks; ++b)
  {
    const size_t from = b * block;
    const size_t to = std::min(from + block, count);
    SBlock extremes{static_cast<int>(from), static_cast<int>(from)};
    for (size_t k = from + 1; k < to; ++k)
    {
      if (m_points[k].Y < m_points[static_cast<size_t>(extremes.Low)].Y)
        extremes.Low = static_cast<int>(k);
      if (m_points[k].Y > m_points[static_cast<size_t>(extremes.High)].Y)
        extremes.High = static_cast<int>(k);
    }
    m_blocks[b] = extremes;
  }
  m_validBlocks = blocks;
}

void CCurve::MinMax(int from, int end, int& low, int& high) const
{
  low = high = from;
  auto take = [&](int k) {
    if (m_points[static_cast<size_t>(k)].Y < m_points[static_cast<size_t>(low)].Y)
      low = k;
    if (m_points[static_cast<size_t>(k)].Y > m_points[static_cast<size_t>(high)].Y)
      high = k;
  };
  const int firstBlock = (from + kBlock - 1) / kBlock;
  const int endBlock = end / kBlock;
  if (firstBlock >= endBlock)
  {
    for (int k = from + 1; k < end; ++k)
      take(k);
    return;
  }
  // Whole blocks by their lowest and highest point, the ragged ends point by point.
  for (int k = from + 1; k < firstBlock * kBlock; ++k)
    take(k);
  for (int b = firstBlock; b < endBlock; ++b)
  {
    take(m_blocks[static_cast<size_t>(b)].Low);
    take(m_blocks[static_cast<size_t>(b)].High);
  }
  for (int k = endBlock * kBlock; k < end; ++k)
    take(k);
}
