#pragma once
// A dock site's layout file, without widgets: a head line that names its format, a line "known"
// with the ids of the panels that had a window, a line "autohide" with "id:edge:size" of each
// collapsed panel, then the site's own state as the window system saves it. Files of the older
// formats still load: the second one has no "autohide" line, the first one only the state (every
// panel counts as known).

#include <cstdint>
#include <string>
#include <vector>

// The edges a panel collapses to, numbered as the window system numbers its dock areas.
enum eDockEdge : int
{
  eDockEdgeLeft = 1,
  eDockEdgeRight = 2,
  eDockEdgeTop = 4,
  eDockEdgeBottom = 8,
};

struct SCollapsedPanel
{
  int Id = 0;
  int Edge = eDockEdgeBottom;
  int Size = 0;  // how far it slides out
  bool operator==(const SCollapsedPanel&) const = default;
};

struct SDockLayout
{
  uint32_t Known = 0;  // bit per panel id 0..8
  std::vector<SCollapsedPanel> Collapsed;
  std::string State;
};

class CDockLayoutFile
{
public:
  static constexpr int kPanels = 9;
  static constexpr uint32_t kAllPanels = (1u << kPanels) - 1;

  // The layout in a file's bytes; false when they are none (another format, a damaged line).
  static bool Parse(const std::string& bytes, SDockLayout& layout);
  // The bytes of a file in the current format.
  static std::string Format(const SDockLayout& layout);
  static bool IsEdge(int edge);
};
