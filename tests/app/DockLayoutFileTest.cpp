#include <gtest/gtest.h>

#include <string>

#include "CDockLayoutFile.h"

namespace {

TEST(DockLayoutFile, ALayoutReadsBackAsItWasWrittenWithTheStateWhole)
{
  SDockLayout layout;
  layout.Known = (1u << 0) | (1u << 5) | (1u << 8);
  layout.Collapsed = {{3, eDockEdgeBottom, 240}, {7, eDockEdgeRight, 0}};
  // The window system's bytes may hold anything, a line break and a NUL among them.
  layout.State = std::string("\x00\x01state\nmore\n", 13);
  const std::string bytes = CDockLayoutFile::Format(layout);
  EXPECT_EQ(bytes.substr(0, 36), "KSDCK3\nknown 0 5 8\nautohide 3:8:240 ");
  SDockLayout read;
  ASSERT_TRUE(CDockLayoutFile::Parse(bytes, read));
  EXPECT_EQ(read.Known, layout.Known);
  EXPECT_EQ(read.Collapsed, layout.Collapsed);
  EXPECT_EQ(read.State, layout.State);

  // Nothing known and nothing collapsed is a layout as well.
  ASSERT_TRUE(CDockLayoutFile::Parse(CDockLayoutFile::Format({}), read));
  EXPECT_EQ(read.Known, 0u);
  EXPECT_TRUE(read.Collapsed.empty());
  EXPECT_TRUE(read.State.empty());
}

TEST(DockLayoutFile, TheOlderFormatsStillLoad)
{
  SDockLayout read;
  ASSERT_TRUE(CDockLayoutFile::Parse("KSDCK2\nknown 1 2\nSTATE", read));
  EXPECT_EQ(read.Known, 0b110u);
  EXPECT_TRUE(read.Collapsed.empty());
  EXPECT_EQ(read.State, "STATE");
  // The first format has the state only: every panel counts as one the user placed.
  ASSERT_TRUE(CDockLayoutFile::Parse("KSDCK1\nSTATE", read));
  EXPECT_EQ(read.Known, CDockLayoutFile::kAllPanels);
  EXPECT_EQ(read.State, "STATE");
}

// A damaged or foreign file is refused whole and leaves the layout it was to fill alone.
TEST(DockLayoutFile, ADamagedFileIsRefusedAndChangesNothing)
{
  const char* const damaged[] = {
    "",
    "KSDCK4\nknown\nautohide\n",
    "KSDCK3\n",                           // no lines
    "KSDCK3\n\nautohide\nS",              // an empty "known" line
    "KSDCK3\nknown 1\nS",                 // no "autohide" line
    "KSDCK3\nknown 1\nautohide",          // the line does not end
    "KSDCK3\nknown 9\nautohide\nS",       // no panel 9
    "KSDCK3\nknown -1\nautohide\nS",
    "KSDCK3\nknown 1x\nautohide\nS",
    "KSDCK3\nknown  1\nautohide\nS",      // an empty word
    "KSDCK3\nknwon 1\nautohide\nS",
    "KSDCK3\nknown 1\nautohide 3:3:10\nS",     // 3 is no edge
    "KSDCK3\nknown 1\nautohide 3:8\nS",        // two parts
    "KSDCK3\nknown 1\nautohide 3:8:-1\nS",
    "KSDCK3\nknown 1\nautohide 3:8:100001\nS",  // slides out further than any screen
    "KSDCK3\nknown 1\nautohide 12:8:10\nS",
    "KSDCK2\n\nS",
  };
  for (const char* bytes : damaged)
  {
    SDockLayout read;
    read.Known = 0x5;
    read.State = "kept";
    EXPECT_FALSE(CDockLayoutFile::Parse(bytes, read)) << bytes;
    EXPECT_EQ(read.Known, 0x5u) << bytes;
    EXPECT_EQ(read.State, "kept") << bytes;
  }
}

}  // namespace
