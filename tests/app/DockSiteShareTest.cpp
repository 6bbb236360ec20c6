#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CDockSiteShare.h"

namespace {

constexpr int kSeparator = 4;

// A document above a bottom dock, and a right group beside both: the dock site of a page with a
// document, as the program lays it out.
SDockWindow Centre(SDockRoom across, SDockRoom down)
{
  return {eDockPlace::Centre, 0, 0, 600, 400, across, down};
}
SDockWindow Bottom(SDockRoom across, SDockRoom down)
{
  return {eDockPlace::Bottom, 0, 404, 600, 296, across, down};
}
SDockWindow Right(SDockRoom across, SDockRoom down)
{
  return {eDockPlace::Right, 604, 0, 396, 700, across, down};
}

struct SLeastCase
{
  const char* Name;
  SDockSize Site;
  std::vector<SDockWindow> Windows;
  std::vector<SDockSize> Expected;
};

TEST(DockSiteShare, TheDocumentKeepsWhatItNeedsToBeReadAndTheDocksTheirLeast)
{
  const std::vector<SLeastCase> cases = {
    {"room for all: the document what it would like, the docks their least",
     {1000, 700},
     {Centre({200, 500}, {100, 300}), Bottom({300, 300}, {200, 200}), Right({250, 250}, {120, 120})},
     {{500, 300}, {300, 200}, {250, 120}}},
    {"the document grows towards its wish only as far as the docks keep their least",
     {800, 500},
     {Centre({200, 700}, {100, 400}), Bottom({300, 300}, {200, 200}), Right({250, 250}, {120, 120})},
     {{546, 296}, {300, 200}, {250, 120}}},
    {"short of room the docks give way below their least, in proportion, the document keeps its least",
     {500, 300},
     {Centre({300, 700}, {200, 400}), Bottom({300, 300}, {200, 200}), Right({400, 400}, {120, 120})},
     {{300, 200}, {300, 96}, {196, 120}}},
    {"a site smaller than the document's least: it has all there is, the docks nothing",
     {250, 150},
     {Centre({300, 700}, {200, 400}), Bottom({300, 300}, {100, 100}), Right({100, 100}, {100, 100})},
     {{246, 146}, {246, 0}, {0, 100}}},
    {"a dock wider than the document widens its column, not the document",
     {1000, 700},
     {Centre({200, 250}, {100, 300}), Bottom({500, 500}, {200, 200}), Right({250, 250}, {120, 120})},
     {{250, 300}, {500, 200}, {250, 120}}},
    {"without a document the docks have their least, and share the site below it",
     {600, 400},
     {{eDockPlace::Bottom, 0, 0, 300, 400, {400, 400}, {250, 250}}, {eDockPlace::Right, 304, 0, 296, 400, {300, 300}, {100, 100}}},
     {{340, 250}, {255, 100}}},
    {"windows side by side in the bottom row share the column's height, not its width",
     {1000, 700},
     {Centre({200, 300}, {100, 300}), {eDockPlace::Bottom, 0, 404, 298, 296, {150, 150}, {250, 250}},
      {eDockPlace::Bottom, 302, 404, 298, 296, {150, 150}, {180, 180}}},
     {{300, 300}, {150, 250}, {150, 180}}},
    {"a layout not laid out yet: every panel at the corner, each area still beside the others",
     {878, 578},
     {{eDockPlace::Bottom, 0, 0, 100, 91, {900, 900}, {273, 273}}, {eDockPlace::Right, 0, 0, 100, 91, {300, 300}, {1423, 1423}}},
     {{655, 273}, {218, 578}}},
    {"a left and a top window: the left a column of its own, the top above the centre",
     {1000, 700},
     {{eDockPlace::Left, 0, 0, 200, 700, {150, 150}, {100, 100}}, {eDockPlace::Top, 204, 0, 796, 150, {300, 300}, {120, 120}},
      {eDockPlace::Centre, 204, 154, 796, 546, {200, 400}, {100, 500}}},
     {{150, 100}, {300, 120}, {400, 500}}},
    {"a dock's panel keeps what its header and tab bar take: the document gives way to that",
     {400, 300},
     {Centre({300, 700}, {100, 100}), Bottom({100, 100}, {100, 100}), Right({400, 400, 120}, {50, 50, 40})},
     {{276, 100}, {100, 100}, {120, 50}}},
    {"no windows", {1000, 700}, {}, {}},
  };
  for (const SLeastCase& c : cases)
    EXPECT_EQ(CDockSiteShare::LeastSizes(c.Site, kSeparator, c.Windows), c.Expected) << c.Name;
}

TEST(DockSiteShare, TheLeastSizesNeverAddUpToMoreThanTheSite)
{
  // Whatever the windows ask for: the site's layout can always give what it is to keep.
  for (const int site : {0, 50, 300, 700, 1400})
  {
    for (const int ask : {0, 100, 400, 900})
    {
      const std::vector<SDockWindow> windows = {Centre({ask, ask * 2}, {ask, ask * 2}), Bottom({ask, ask}, {ask, ask}),
                                                Right({ask / 2, ask / 2}, {ask, ask})};
      const std::vector<SDockSize> sizes = CDockSiteShare::LeastSizes({site, site}, kSeparator, windows);
      EXPECT_LE(std::max(sizes[0].Width, sizes[1].Width) + sizes[2].Width, std::max(0, site - kSeparator))
        << site << " " << ask;
      EXPECT_LE(sizes[0].Height + sizes[1].Height, std::max(0, site - kSeparator)) << site << " " << ask;
      EXPECT_LE(sizes[2].Height, site) << site << " " << ask;
    }
  }
}

TEST(DockSiteShare, WindowsThatOverlapShareALineAndTheLinesAddUp)
{
  struct SCase
  {
    const char* Name;
    std::vector<SDockSpan> Spans;
    int Expected;
  };
  const std::vector<SCase> cases = {
    {"none", {}, 0},
    {"one", {{0, 100, 80}}, 80},
    {"side by side", {{0, 100, 80}, {104, 300, 150}}, 80 + 4 + 150},
    {"above one another", {{0, 300, 80}, {0, 300, 150}}, 150},
    {"in any order", {{400, 500, 50}, {0, 300, 80}, {0, 300, 150}, {304, 396, 20}}, 150 + 4 + 20 + 4 + 50},
    {"touching is beside", {{0, 100, 10}, {100, 200, 10}}, 24},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CDockSiteShare::SideBySideNeed(c.Spans, kSeparator), c.Expected) << c.Name;
}

TEST(DockSiteShare, TheRightGroupHasWhatItWouldLikeAsFarAsTheWindowsBesideKeepTheirNeed)
{
  struct SCase
  {
    const char* Name;
    SRightGroupRoom Room;
    int Expected;
  };
  const std::vector<SCase> cases = {
    {"alone: what it would like", {1000, 4, 200, 320, 0, 0}, 320},
    {"beside windows with room", {1000, 4, 200, 320, 0, 500}, 320},
    {"beside windows that need more: the rest", {1000, 4, 200, 320, 0, 730}, 266},
    {"never below its least", {1000, 4, 200, 320, 0, 900}, 200},
    {"the user's width, wider than it would like", {1000, 4, 200, 320, 450, 500}, 450},
    {"the user's width gives way to the windows beside", {1000, 4, 200, 320, 450, 600}, 396},
    {"a wish below its least", {1000, 4, 200, 150, 0, 0}, 200},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CDockSiteShare::RightGroupWidth(c.Room), c.Expected) << c.Name;
}

TEST(DockSiteShare, AWidthTheSiteDoesNotGiveIsAskedForAFewTimesAndThenNoMore)
{
  CDockSiteShare share;
  // Exactly: asked for, then asked for what the site held back, until it gives up.
  EXPECT_EQ(share.Ask(300, 320, 200, true), 320);
  EXPECT_EQ(share.Ask(316, 320, 200, true), 324);
  EXPECT_EQ(share.Ask(318, 320, 200, true), 326);
  EXPECT_EQ(share.Ask(318, 320, 200, true), 0);
  EXPECT_EQ(share.Ask(320, 320, 200, true), 0);
  // Another width is asked for afresh; a new site width starts the looks again.
  EXPECT_EQ(share.Ask(318, 330, 200, true), 330);
  share.SiteResized();
  EXPECT_EQ(share.Ask(300, 330, 200, true), 330);
  // Within a range: anything from the least up to the width holds.
  CDockSiteShare range;
  EXPECT_EQ(range.Ask(250, 330, 200, false), 0);
  EXPECT_EQ(range.Ask(150, 330, 200, false), 330);
  CDockSiteShare wider;
  EXPECT_EQ(wider.Ask(340, 330, 200, false), 330);
  // No more than twelve looks for one width of the site.
  CDockSiteShare looks;
  int asked = 0;
  for (int i = 0; i < 20; ++i)
    asked += looks.Ask(100 + i * 10, 1000 + i, 50, true) != 0 ? 1 : 0;
  EXPECT_EQ(asked, 12);
  looks.WindowsDocked();
  EXPECT_NE(looks.Ask(100, 900, 50, true), 0);
}

TEST(DockSiteShare, ADragThatMovedTheRightGroupLeavesTheUsersWidth)
{
  CDockSiteShare share;
  share.SeparatorReleased(400, {});  // no press before
  EXPECT_EQ(share.UserWidth(), 0);
  share.SeparatorPressed(300, {});
  share.SeparatorReleased(300, {});  // a click that moved nothing
  EXPECT_EQ(share.UserWidth(), 0);
  share.SeparatorPressed(300, {});
  share.SeparatorReleased(340, {});
  EXPECT_EQ(share.UserWidth(), 340);
  share.SeparatorPressed(340, {});
  share.SeparatorPressCancelled();
  share.SeparatorReleased(200, {});
  EXPECT_EQ(share.UserWidth(), 340);
  // Without a right group nothing is the user's width.
  share.SeparatorPressed(0, {});
  share.SeparatorReleased(0, {});
  EXPECT_EQ(share.UserWidth(), 340);
}

TEST(DockSiteShare, TheDocumentGivesWayToADragAndKeepsTheSizeItWasDraggedTo)
{
  const SDockRoom across{200, 500, 50};
  const SDockRoom down{100, 400, 40};
  CDockSiteShare share;
  const auto room = [&](bool acrossNotDown) {
    const SDockRoom r = share.DocumentRoom(acrossNotDown ? across : down, acrossNotDown);
    return std::pair(r.Least, r.Wish);
  };
  EXPECT_EQ(room(true), std::pair(200, 500));
  EXPECT_EQ(room(false), std::pair(100, 400));
  // Held, the document may go down to its least either way.
  share.SeparatorPressed(300, {600, 450});
  EXPECT_EQ(room(true), std::pair(200, 200));
  EXPECT_EQ(room(false), std::pair(100, 100));
  // Dragged to 250 high: that holds, its width the document's own wish again.
  share.SeparatorReleased(300, {600, 250});
  EXPECT_EQ(room(true), std::pair(200, 500));
  EXPECT_EQ(room(false), std::pair(100, 250));
  // A size dragged to beyond its wish or below its least holds only within them.
  share.SeparatorPressed(300, {600, 250});
  share.SeparatorReleased(300, {600, 900});
  EXPECT_EQ(room(false), std::pair(100, 400));
  share.SeparatorPressed(300, {600, 900});
  share.SeparatorReleased(300, {600, 20});
  EXPECT_EQ(room(false), std::pair(100, 100));
  // A press beside any separator holds nothing.
  share.SeparatorPressCancelled();
  EXPECT_FALSE(share.SeparatorHeld());
}

TEST(DockSiteShare, ACollapsedPanelSlidesOutItsSizeWithinEightLinesAndFourFifths)
{
  struct SCase
  {
    int Site;
    int Line;
    int Saved;
    int Expected;
  };
  for (const SCase& c : std::vector<SCase>{{1000, 20, 300, 300}, {1000, 20, 50, 160}, {1000, 20, 900, 800},
                                           {150, 20, 50, 120}, {0, 20, 50, 0}})
    EXPECT_EQ(CDockSiteShare::SlideOutExtent(c.Site, c.Line, c.Saved), c.Expected) << c.Site << " " << c.Saved;
}

TEST(SidePane, ItOpensWithItsWidthLessWhatTheWindowsBesideNeedDownToItsLeast)
{
  struct SCase
  {
    const char* Name;
    SSidePaneRoom Room;
    int Expected;
  };
  const std::vector<SCase> cases = {
    {"half the content at most", {800, 6, 700, 250, 100, 0}, 394},
    {"its width where it fits", {1400, 6, 500, 250, 100, 600}, 500},
    {"what the windows need", {1200, 6, 500, 250, 100, 800}, 394},
    {"down to its least", {1000, 6, 500, 250, 100, 900}, 250},
    {"a width below the least stays", {1000, 6, 120, 250, 100, 900}, 120},
    {"the windows' frame's least", {1000, 6, 500, 250, 700, 0}, 294},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(SidePaneWidth(c.Room), c.Expected) << c.Name;
}

TEST(SidePane, ADraggedPaneWidensAsFarAsTheWindowsBesideKeepTheirLeast)
{
  const SSidePaneRoom room{1200, 6, 500, 250, 100, 700};
  EXPECT_EQ(SidePaneDraggedWidth(room, 400), 400);
  EXPECT_EQ(SidePaneDraggedWidth(room, 494), 494);
  EXPECT_EQ(SidePaneDraggedWidth(room, 800), 494);
  // The pane keeps its least though the windows need more.
  EXPECT_EQ(SidePaneDraggedWidth({1000, 6, 500, 250, 100, 900}, 600), 250);
}

}  // namespace
