#pragma once
// The pixels of a curve drawn with a wide pen as vertical runs of pixel columns (one run per
// column and line, `width` pixels wide), and the fewest rectangles that fill exactly their
// union: neighbouring runs share a wide rectangle over the rows they all cover and keep only
// their ragged ends as runs of their own. Filling a few wide rectangles costs far less than
// filling thousands of narrow ones row by row.

#include <vector>

#include "IRecorder.h"

struct SPixelRun
{
  int Left;
  int Top;
  int Bottom;  // exclusive
};

struct SPixelRect
{
  int Left;
  int Top;
  int Width;
  int Height;
};

// runs: any order, empty runs allowed; sorted and merged in place. out: the rectangles.
KS_RECORDER_API void FillRuns(std::vector<SPixelRun>& runs, int width, std::vector<SPixelRect>& out);
