#pragma once
// The room of a page's dock site, without widgets: the least sizes its layout keeps for the
// shown windows, what they need side by side, the width of the right group and how far a
// collapsed panel slides out. The dock site measures its windows (their own minimum and size
// hints, with the frame, header and tab bar of their panels) and hands the numbers in.
//
// Who gives way: the page's document keeps what it would like (what it needs to be read) as long
// as the docks beside it have their least; beyond that the docks give way first, down to their
// least and then below it (they scroll) down to what their panels take, and the document last.

#include <vector>

// What a window needs along one direction: at the least, and what it would like; and what its
// panel takes whatever the window needs (its header, its group's tab bar), below which the site
// cannot press it.
struct SDockRoom
{
  int Least = 0;
  int Wish = 0;
  int Floor = 0;
};

// Where a window stands in the site: in the dock area at its left, top, bottom or right edge,
// or in the centre as the page's document. The left and right areas are columns of their own;
// the top area, the centre and the bottom area stand above one another between them.
enum class eDockPlace
{
  Left,
  Top,
  Centre,
  Bottom,
  Right,
};

// A shown window of the site: its place, where its panel lies in the site and what it needs.
// The place decides which windows stand beside one another; where they lie decides it only
// within one dock area, so that a layout that does not fit yet (every panel at the site's
// corner) is not taken for one column.
struct SDockWindow
{
  eDockPlace Place = eDockPlace::Bottom;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  SDockRoom Across;  // width
  SDockRoom Down;    // height
  bool IsDocument() const { return Place == eDockPlace::Centre; }
};

struct SDockSize
{
  int Width = 0;
  int Height = 0;
  bool operator==(const SDockSize&) const = default;
};

// A window's span across the site and what it needs there.
struct SDockSpan
{
  int From = 0;
  int To = 0;
  int Need = 0;
};

// The right group's room: the site's width, what its front window needs at the least and would
// like (with its panel), the width the user dragged it to (0: none) and what the windows beside
// it need (0: none; the document counts with what it would like).
struct SRightGroupRoom
{
  int Site = 0;
  int Separator = 0;
  int Least = 0;
  int Wish = 0;
  int UserWidth = 0;
  int Beside = 0;
};

class CDockSiteShare
{
public:
  // The least size the site's layout is to keep for each window (in the order given). Windows
  // of one area whose spans across overlap stand above one another in one column; the columns
  // share the width, and the windows of a column share its height in rows the same way.
  static std::vector<SDockSize> LeastSizes(SDockSize site, int separator, const std::vector<SDockWindow>& windows);

  // What the spans need side by side: spans that overlap stand above one another and share one
  // line, which needs what the most needing of them needs; the lines add up, with a separator
  // between each two.
  static int SideBySideNeed(std::vector<SDockSpan> spans, int separator);

  // The width the right group is to have: what its window would like, or the width the user
  // dragged it to, as far as it leaves the windows beside it what they need; never less than its
  // own least.
  static int RightGroupWidth(const SRightGroupRoom& room);

  // How far a collapsed panel slides out over a site of that extent: the size it had, at least
  // eight lines, at most four fifths of the site.
  static int SlideOutExtent(int siteExtent, int lineHeight, int savedSize);

  // The right group's width is asked of the site, which may give a separator's width or so
  // other than asked and lays its windows out anew, after which they need other widths. These
  // count the looks and asks so that a width the site does not give is not asked for without
  // end.
  // A new width of the site, or newly docked windows: the looks start again.
  void SiteResized();
  void WindowsDocked();
  // The width to ask the site for, given the group's width now and the width it is to have;
  // 0 when it has that width or asking is over for now. `exact`: the group is to have exactly
  // that width (beside the bottom group, which takes the rest, or beside the document);
  // otherwise any width from its least up to it will do.
  int Ask(int now, int wanted, int least, bool exact);

  // A separator was pressed and released with the right group that wide (0: none) and the
  // document's panel that large (0: none): a drag that moved the right group leaves its width the
  // user's, one that moved the document its size.
  void SeparatorPressed(int width, SDockSize document);
  void SeparatorReleased(int width, SDockSize document);
  void SeparatorPressCancelled();
  bool SeparatorHeld() const { return m_held; }
  int UserWidth() const { return m_userWidth; }
  // The document's room along one direction after what the user did: while a separator is held
  // it may give way down to its least, so that the drag takes effect; the size the user dragged
  // it to holds afterwards, between its least and what it would like.
  SDockRoom DocumentRoom(SDockRoom room, bool across) const;

private:
  int m_looks = 0;   // the right group's resizes since the site's last resize
  int m_wanted = 0;  // the width the last ask was for
  int m_asked = 0;   // what it asked of the site for it
  int m_asks = 0;    // how often that width was asked for again
  int m_userWidth = 0;
  int m_dragFrom = -1;
  bool m_held = false;
  SDockSize m_documentFrom;  // the document's size when the separator was pressed
  SDockSize m_documentKept;  // what the user dragged it to (0: never)
};

// The width a side pane opens with beside the content: the width it had, less where the windows
// beside it need the room, down to its least (or the width it had, when that is less).
struct SSidePaneRoom
{
  int Content = 0;      // the content's width: the windows and the pane
  int Handle = 0;       // the splitter handle between them
  int Wanted = 0;       // the pane's width last time
  int Least = 0;        // the pane's least width
  int ClientLeast = 0;  // what the windows' frame needs at the least
  int SiteNeed = 0;     // what the windows need side by side, with what lies around their site
};
int SidePaneWidth(const SSidePaneRoom& room);
// What the pane leaves the windows beside it: half the content at least, and what they need.
int SidePaneKeep(const SSidePaneRoom& room);
// The pane's width after the user dragged its handle to `dragged`: it widens as far as the
// windows beside keep what they need (`SiteNeed` at their least) and keeps its own least.
int SidePaneDraggedWidth(const SSidePaneRoom& room, int dragged);
