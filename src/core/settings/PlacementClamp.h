#pragma once
// Keeping a restored window on the desktop (the virtual screen of all
// monitors). A window above or left of the desktop moves to its edge; one
// whose top is beyond the desktop's height, or whose left is beyond its
// width, moves to 0. The far limits compare with the height and width, not
// with the bottom and right edges, so that windows on a monitor left of the
// primary one (negative left) are kept where they were.
namespace hlp::settings {

struct SPlacementRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

SPlacementRect ClampToDesktop(SPlacementRect form, const SPlacementRect& desktop);

}  // namespace hlp::settings
