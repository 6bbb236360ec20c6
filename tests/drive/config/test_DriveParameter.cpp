// Drive parameters for the number boxes, and the group binder's entries.
#include <gtest/gtest.h>

#include <limits>

#include "CDriveParameter.h"
#include "CfgFixture.h"

using namespace cfg_test;

// CDriveParameter gives a number box its value, range and decimals, built from a dictionary entry
// or from a bare limit pair, with or without a factor. CCfgBinder hands out entries by index and
// sub-index: the dictionary's own where one exists, otherwise one it creates and keeps. It also
// collects the bound entries in the order they are to be written. The binder tests check this by
// comparing pointers, and then read through a scripted device.
TEST(DriveParameter, FourSources)
{
  SObjEntry entry;
  entry.Value = 42;
  const CDriveParameter unlimited(entry);
  EXPECT_EQ(unlimited.GetValue(), 42.0);
  EXPECT_EQ(unlimited.GetMin(), -9223372036854775808.0);
  // The double next to the largest int64_t is 2^63, so the upper limit is compared in its rounded
  // form.
  EXPECT_EQ(unlimited.GetMax(), 9223372036854775807.0);
  EXPECT_EQ(unlimited.GetDecimals(), 0);

  const int64_t limits[2] = {0, 1000};
  // The factor scales the limits only: 1000 x 0.1 gives 100, while 12.5 is taken as already
  // scaled.
  const CDriveParameter scaled(12.5, 1, limits, 0.1);
  EXPECT_EQ(scaled.GetValue(), 12.5);
  EXPECT_DOUBLE_EQ(scaled.GetMin(), 0.0);
  EXPECT_DOUBLE_EQ(scaled.GetMax(), 100.0);
  EXPECT_EQ(scaled.GetDecimals(), 1);

  const CDriveParameter plain(int64_t{7}, limits);
  EXPECT_EQ(plain.GetValue(), 7.0);
  EXPECT_EQ(plain.GetMax(), 1000.0);

  entry.LowLimit = -200;
  entry.HighLimit = 400;
  // The value is the one passed in, not the entry's 42; the entry supplies the limits, -200 x 0.5
  // = -100 and 400 x 0.5 = 200.
  const CDriveParameter scaledEntry(3.0, entry, 2, 0.5);
  EXPECT_EQ(scaledEntry.GetMin(), -100.0);
  EXPECT_EQ(scaledEntry.GetMax(), 200.0);
  EXPECT_EQ(scaledEntry.GetValue(), 3.0);
  EXPECT_EQ(scaledEntry.GetDecimals(), 2);
}

TEST(DriveParameter, MinimumAboveMaximumRefusesEveryValue)
{
  // 7 lies between the two numbers, but no value is both at least 10 and at most 5.
  const int64_t limits[2] = {10, 5};
  CDriveParameter p(int64_t{7}, limits);
  EXPECT_FALSE(p.SetValue(7.0));
  EXPECT_FALSE(p.IsValidText("7"));
}

class CfgBinder : public CCfgFixture
{
};

TEST_F(CfgBinder, EntriesForMissingObjectsAndTheWriteList)
{
  CCfgBinder binder(Dictn.get());
  SObjEntry* created = binder.BindObjectAt(0x2341, 1, 7);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(Dictn->FindObject(0x2341, 1), nullptr);  // kept by the binder, not the dictionary
  EXPECT_EQ(created->Name, "0x2341.01");
  EXPECT_EQ(created->ObjectName, "0x2341.01");
  EXPECT_EQ(created->Access & (eObjAccessRead | eObjAccessWrite), eObjAccessRead | eObjAccessWrite);
  EXPECT_EQ(created->Size, 4);
  EXPECT_EQ(created->LowLimit, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(binder.GetCreatedEntries().size(), 1u);

  // Found, not made again; each binding adds the entry to the write list once more.
  EXPECT_EQ(binder.BindObject({0x2341, 1, 7, 0, 0}), created);
  EXPECT_EQ(binder.GetCreatedEntries().size(), 1u);
  SObjEntry* known = binder.BindObjectAt(0x6040, 0, 6);
  EXPECT_EQ(known, Dictn->FindObject(0x6040, 0));
  // An object with sub-entries is bound but never written.
  SObjEntry* record = binder.BindObjectAt(0x608F, 0, 5);
  ASSERT_FALSE(record->SubEntries.empty());
  // The list follows the order of binding and keeps duplicates.
  EXPECT_EQ(binder.GetWriteList(), (std::vector<SObjEntry*>{created, created, known}));

  const struct {
    int Type;
    int Size;
  } sizes[] = {{2, 1}, {3, 2}, {4, 4}, {5, 1}, {6, 2}, {7, 4}, {9, 0}, {8, 0}};
  // A new sub-index for each type makes the binder create an entry each time; a repeated one would
  // return the first entry with its old size.
  int sub = 10;
  for (const auto& s : sizes)
    EXPECT_EQ(binder.GetOrCreateEntry(0x2342, ++sub, s.Type, false)->Size, s.Size) << s.Type;
}

TEST_F(CfgBinder, UploadReadsAndAFailedReadKeepsTheValue)
{
  Device.Online = true;
  CCfgBinder binder(Dictn.get());
  Prot.Obj(0x6040, 0).Value = 0x0F;
  // The last argument asks for a read from the drive; the silent object below makes that read
  // fail, and the entry keeps 0x0F.
  EXPECT_EQ(binder.GetOrCreateEntry(0x6040, 0, 6, true)->Value, 0x0F);
  Prot.Obj(0x6040, 0).Silent = true;
  EXPECT_EQ(binder.GetOrCreateEntry(0x6040, 0, 6, true)->Value, 0x0F);
}
