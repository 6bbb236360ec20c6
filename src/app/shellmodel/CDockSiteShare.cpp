#include "CDockSiteShare.h"

#include <algorithm>
#include <cstdint>

namespace {

// Resizes of the right group for one width it should have, and for one width of the site.
constexpr int kShareAsks = 3;
constexpr int kShareLooks = 12;

// A line of windows along one direction (a column across, a row down): what its windows need
// at the least, what the document among them would like, and the windows' indexes.
struct SLine
{
  int From = 0;
  int To = 0;
  int Least = 0;
  int Wish = 0;
  int Floor = 0;
  bool Document = false;
  std::vector<size_t> Members;
};

// Which column a place is in (across), and which row of its column (down).
int Rank(eDockPlace place, bool across)
{
  switch (place)
  {
    case eDockPlace::Left: return across ? 0 : 1;
    case eDockPlace::Top: return across ? 1 : 0;
    case eDockPlace::Centre: return 1;
    case eDockPlace::Bottom: return across ? 1 : 2;
    case eDockPlace::Right: return across ? 2 : 1;
  }
  return 1;
}

// The windows `members` in lines along one direction: those of one place whose spans overlap
// share a line, and so do the places that stand above one another across.
std::vector<SLine> Lines(const std::vector<SDockWindow>& windows, const std::vector<size_t>& members, bool across)
{
  std::vector<size_t> order = members;
  const auto rank = [&](size_t i) { return Rank(windows[i].Place, across); };
  const auto from = [&](size_t i) { return across ? windows[i].Left : windows[i].Top; };
  const auto to = [&](size_t i) { return across ? windows[i].Left + windows[i].Width : windows[i].Top + windows[i].Height; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return rank(a) != rank(b) ? rank(a) < rank(b) : from(a) < from(b); });
  std::vector<SLine> lines;
  int lineRank = -1;
  for (size_t i : order)
  {
    const SDockWindow& w = windows[i];
    const SDockRoom& room = across ? w.Across : w.Down;
    if (lines.empty() || rank(i) != lineRank || from(i) >= lines.back().To)
      lines.push_back({from(i), to(i), 0, 0, 0, false, {}});
    lineRank = rank(i);
    SLine& line = lines.back();
    line.To = std::max(line.To, to(i));
    line.Least = std::max(line.Least, room.Least);
    line.Floor = std::max(line.Floor, room.Floor);
    if (w.IsDocument())
    {
      line.Document = true;
      line.Wish = std::max(line.Wish, room.Wish);
    }
    line.Members.push_back(i);
  }
  for (SLine& line : lines)
  {
    line.Least = std::max(line.Least, line.Floor);
    line.Wish = std::max(line.Wish, line.Least);
  }
  return lines;
}

// The extent each line keeps of `room`: the document's line what it would like while the others
// have their least, the others their least; short of room the others give way first, in
// proportion to what they can give down to their floors, then the document's line down to its
// floor, and last the others below their floors.
std::vector<int> Share(int room, int separator, const std::vector<SLine>& lines)
{
  std::vector<int> extents(lines.size(), 0);
  if (lines.empty())
    return extents;
  const int free = std::max(0, room - separator * static_cast<int>(lines.size() - 1));
  int least = 0;
  int floor = 0;
  const SLine* document = nullptr;
  for (const SLine& line : lines)
  {
    if (line.Document && document == nullptr)
      document = &line;
    else
    {
      least += line.Least;
      floor += line.Floor;
    }
  }
  int rest = free;
  if (document != nullptr)
  {
    const int keep = free >= least + document->Least ? std::min(document->Wish, free - least)
                                                      : std::max(std::min(document->Floor, free),
                                                                 std::min(document->Least, free - floor));
    extents[static_cast<size_t>(document - lines.data())] = keep;
    rest = free - keep;
  }
  for (size_t i = 0; i < lines.size(); ++i)
  {
    const SLine& line = lines[i];
    if (&line == document)
      continue;
    if (rest >= least)
      extents[i] = line.Least;
    else if (rest >= floor)
      extents[i] = line.Floor + static_cast<int>(int64_t{line.Least - line.Floor} * (rest - floor) /
                                                 std::max(1, least - floor));
    else
      extents[i] = static_cast<int>(int64_t{line.Floor} * rest / std::max(1, floor));
  }
  return extents;
}

// What a window is to keep of its line's extent: the document what it would like, a dock its
// least.
int Keep(const SDockWindow& window, bool across, int extent)
{
  const SDockRoom& room = across ? window.Across : window.Down;
  const int least = std::max(room.Least, room.Floor);
  return std::min(window.IsDocument() ? std::max(least, room.Wish) : least, extent);
}

}  // namespace

std::vector<SDockSize> CDockSiteShare::LeastSizes(SDockSize site, int separator, const std::vector<SDockWindow>& windows)
{
  std::vector<SDockSize> sizes(windows.size());
  std::vector<size_t> all(windows.size());
  for (size_t i = 0; i < all.size(); ++i)
    all[i] = i;
  const std::vector<SLine> columns = Lines(windows, all, true);
  const std::vector<int> widths = Share(site.Width, separator, columns);
  for (size_t c = 0; c < columns.size(); ++c)
  {
    for (size_t i : columns[c].Members)
      sizes[i].Width = Keep(windows[i], true, widths[c]);
    const std::vector<SLine> rows = Lines(windows, columns[c].Members, false);
    const std::vector<int> heights = Share(site.Height, separator, rows);
    for (size_t r = 0; r < rows.size(); ++r)
    {
      for (size_t i : rows[r].Members)
        sizes[i].Height = Keep(windows[i], false, heights[r]);
    }
  }
  return sizes;
}

int CDockSiteShare::SideBySideNeed(std::vector<SDockSpan> spans, int separator)
{
  std::stable_sort(spans.begin(), spans.end(), [](const SDockSpan& a, const SDockSpan& b) { return a.From < b.From; });
  std::vector<SDockSpan> lines;
  for (const SDockSpan& span : spans)
  {
    if (!lines.empty() && span.From < lines.back().To)
    {
      lines.back().To = std::max(lines.back().To, span.To);
      lines.back().Need = std::max(lines.back().Need, span.Need);
    }
    else
      lines.push_back(span);
  }
  if (lines.empty())
    return 0;
  int need = separator * static_cast<int>(lines.size() - 1);
  for (const SDockSpan& line : lines)
    need += line.Need;
  return need;
}

int CDockSiteShare::RightGroupWidth(const SRightGroupRoom& room)
{
  // Beside the document as beside any window: the document says through `Beside` what it needs
  // to be read, so a pane beside the site cuts neither it nor the cockpit where there is room.
  const int wanted = room.UserWidth > 0 ? room.UserWidth : room.Wish;
  int width = std::max(wanted, room.Least);
  if (room.Beside > 0)
    width = std::min(width, std::max(room.Least, room.Site - room.Beside - room.Separator));
  return width;
}

int CDockSiteShare::SlideOutExtent(int siteExtent, int lineHeight, int savedSize)
{
  const int room = siteExtent * 4 / 5;
  const int least = std::min(room, lineHeight * 8);
  return std::clamp(savedSize, least, std::max(least, room));
}

void CDockSiteShare::SiteResized()
{
  m_looks = 0;
  m_wanted = 0;
}

void CDockSiteShare::WindowsDocked()
{
  m_looks = 0;
}

int CDockSiteShare::Ask(int now, int wanted, int least, bool exact)
{
  if (exact ? now == wanted : now <= wanted && now >= least)
    return 0;
  // The windows beside settle within a few looks. The site's grid may give the right group a
  // separator's width or so other than asked: asked again for the same width, it is asked for
  // that much less or more.
  if (++m_looks > kShareLooks)
    return 0;
  int ask = wanted;
  if (m_wanted != wanted)
    m_asks = 0;
  else if (++m_asks >= kShareAsks)
    return 0;
  else
    ask = std::max(1, m_asked + wanted - now);
  m_wanted = wanted;
  m_asked = ask;
  return ask;
}

void CDockSiteShare::SeparatorPressed(int width, SDockSize document)
{
  m_held = true;
  m_dragFrom = width > 0 ? width : -1;
  m_documentFrom = document;
}

void CDockSiteShare::SeparatorReleased(int width, SDockSize document)
{
  if (m_dragFrom >= 0 && width > 0 && width != m_dragFrom)
    m_userWidth = width;
  if (m_held && document.Width > 0 && document.Width != m_documentFrom.Width)
    m_documentKept.Width = document.Width;
  if (m_held && document.Height > 0 && document.Height != m_documentFrom.Height)
    m_documentKept.Height = document.Height;
  SeparatorPressCancelled();
}

void CDockSiteShare::SeparatorPressCancelled()
{
  m_dragFrom = -1;
  m_held = false;
}

SDockRoom CDockSiteShare::DocumentRoom(SDockRoom room, bool across) const
{
  const int least = std::max(room.Least, room.Floor);
  if (m_held)
    room.Wish = least;
  else if (const int kept = across ? m_documentKept.Width : m_documentKept.Height; kept > 0)
    room.Wish = std::clamp(kept, least, std::max(least, room.Wish));
  return room;
}

int SidePaneKeep(const SSidePaneRoom& room)
{
  return std::max({room.ClientLeast, room.Content / 2, room.SiteNeed});
}

int SidePaneWidth(const SSidePaneRoom& room)
{
  return std::max(std::min(room.Wanted, room.Content - SidePaneKeep(room) - room.Handle), std::min(room.Wanted, room.Least));
}

int SidePaneDraggedWidth(const SSidePaneRoom& room, int dragged)
{
  const int most = std::max(room.Least, room.Content - room.Handle - std::max(room.ClientLeast, room.SiteNeed));
  return std::min(dragged, most);
}
