#include "CurveRuns.h"

#include <algorithm>

namespace {

// A shared rectangle pays only while it covers this many rows, and while every run of the group
// keeps most of its rows in it: a short run among tall ones, or a tall one among short ones,
// starts a group of its own instead of leaving the others long ragged ends.
constexpr int kMinShared = 4;
constexpr int kKeptEighths = 7;

}  // namespace

void FillRuns(std::vector<SPixelRun>& runs, int width, std::vector<SPixelRect>& out)
{
  out.clear();
  std::erase_if(runs, [](const SPixelRun& r) { return r.Bottom <= r.Top; });
  std::sort(runs.begin(), runs.end(),
            [](const SPixelRun& a, const SPixelRun& b) { return a.Left != b.Left ? a.Left < b.Left : a.Top < b.Top; });
  // One run per column where a column's runs overlap or touch.
  size_t kept = 0;
  for (size_t i = 0; i < runs.size(); ++i)
  {
    if (kept > 0 && runs[kept - 1].Left == runs[i].Left && runs[i].Top <= runs[kept - 1].Bottom)
      runs[kept - 1].Bottom = std::max(runs[kept - 1].Bottom, runs[i].Bottom);
    else
      runs[kept++] = runs[i];
  }
  runs.resize(kept);

  // Groups of runs side by side without a gap, one per column, whose shared rows stay many.
  size_t first = 0;
  while (first < runs.size())
  {
    int top = runs[first].Top;
    int bottom = runs[first].Bottom;
    int tallest = bottom - top;
    size_t end = first + 1;
    for (; end < runs.size(); ++end)
    {
      const SPixelRun& next = runs[end];
      const SPixelRun& last = runs[end - 1];
      if (next.Left == last.Left || next.Left > last.Left + width)
        break;
      const int sharedTop = std::max(top, next.Top);
      const int sharedBottom = std::min(bottom, next.Bottom);
      const int height = std::max(tallest, next.Bottom - next.Top);
      if (sharedBottom - sharedTop < std::max(kMinShared, height * kKeptEighths / 8))
        break;
      top = sharedTop;
      bottom = sharedBottom;
      tallest = height;
    }
    if (end - first == 1)
    {
      const SPixelRun& r = runs[first];
      out.push_back({r.Left, r.Top, width, r.Bottom - r.Top});
    }
    else
    {
      out.push_back({runs[first].Left, top, runs[end - 1].Left + width - runs[first].Left, bottom - top});
      for (size_t k = first; k < end; ++k)
      {
        const SPixelRun& r = runs[k];
        if (r.Top < top)
          out.push_back({r.Left, r.Top, width, top - r.Top});
        if (r.Bottom > bottom)
          out.push_back({r.Left, bottom, width, r.Bottom - bottom});
      }
    }
    first = end;
  }
}
