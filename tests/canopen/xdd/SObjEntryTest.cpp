/*
 * Checks the lookup functions for object data types and the plain entry record that carries one
 * object or sub-object. The type tests hold each function against one table of expected rows and
 * then probe codes outside it. The entry tests pin the starting values of SObjEntry, the order of
 * its packed key and what a copy shares with its source. Tests have only constants in common, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SObjEntry.h"

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct STypeCase {
  int32_t Code;
  const char* Name;
  int32_t Size;
  int64_t Low;
  int64_t High;
};

// Every basic CiA 301 type with its true size; texts and DOMAIN have none of fixed length.
const STypeCase kTypes[] = {
    {0x01, "BOOLEAN", 1, 0, 1},
    {0x02, "INTEGER8", 1, -128, 127},
    {0x03, "INTEGER16", 2, -32768, 32767},
    {0x04, "INTEGER32", 4, -2147483648LL, 2147483647LL},
    {0x05, "UNSIGNED8", 1, 0, 255},
    {0x06, "UNSIGNED16", 2, 0, 65535},
    {0x07, "UNSIGNED32", 4, 0, 4294967295LL},
    {0x08, "REAL32", 4, 0, 0},
    {0x09, "VISIBLE_STRING", 0, 0, 0},
    {0x0A, "OCTET_STRING", 0, 0, 0},
    {0x0B, "UNICODE_STRING", 0, 0, 0},
    {0x0C, "TIME_OF_DAY", 6, 0, 0},
    {0x0D, "TIME_DIFFERENCE", 6, 0, 0},
    {0x0F, "DOMAIN", 0, 0, 0},
    {0x10, "INTEGER24", 3, -8388608LL, 8388607LL},
    {0x11, "REAL64", 8, 0, 0},
    {0x12, "INTEGER40", 5, -(1LL << 39), (1LL << 39) - 1},
    {0x13, "INTEGER48", 6, -(1LL << 47), (1LL << 47) - 1},
    {0x14, "INTEGER56", 7, -(1LL << 55), (1LL << 55) - 1},
    {0x15, "INTEGER64", 8, kMin, kMax},
    {0x16, "UNSIGNED24", 3, 0, (1LL << 24) - 1},
    {0x18, "UNSIGNED40", 5, 0, (1LL << 40) - 1},
    {0x19, "UNSIGNED48", 6, 0, (1LL << 48) - 1},
    {0x1A, "UNSIGNED56", 7, 0, (1LL << 56) - 1},
    {0x1B, "UNSIGNED64", 8, 0, kMax},
};

// Types without an integer range expect 0 for both limits. The limits are int64_t, so UNSIGNED64
// ends at kMax, half of what its 8 bytes can hold. Two digits stand for each byte: UNSIGNED24
// gives 6, a text type 0.
TEST(ObjDataType, BasicTypesHaveTheirTrueSizeAndRange) {
  for (const auto& t : kTypes) {
    SCOPED_TRACE(t.Name);
    EXPECT_STREQ(ObjDataTypeName(t.Code), t.Name);
    EXPECT_EQ(ObjDataTypeSize(t.Code), t.Size);
    EXPECT_EQ(ObjDataTypeHexDigits(t.Code), 2 * t.Size);
    EXPECT_EQ(TypeLowLimit(t.Code), t.Low);
    EXPECT_EQ(TypeHighLimit(t.Code), t.High);
    EXPECT_TRUE(IsBasicObjDataType(t.Code));
    EXPECT_TRUE(IsKnownObjDataType(t.Code));
  }
}

TEST(ObjDataType, CodesOutsideTheBasicTypes) {
  // No type, reserved codes and codes beyond the profile area are unknown; complex and profile
  // specific types are known but have no size or range of their own.
  for (int32_t code : {-1, 0x00, 0x0E, 0x17, 0x1C, 0x1F, 0x260, 0xFFFF}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(IsKnownObjDataType(code));
    EXPECT_EQ(ObjDataTypeSize(code), 0);
    EXPECT_EQ(TypeLowLimit(code), 0);
    EXPECT_EQ(TypeHighLimit(code), 0);
  }
  // Both edges of the known area are tested from each side: 0x1F is unknown and 0x20 known, 0x25F
  // is known and 0x260 unknown.
  for (int32_t code : {0x20, 0x23, 0x40, 0x25F}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(IsKnownObjDataType(code));
    EXPECT_FALSE(IsBasicObjDataType(code));
    EXPECT_EQ(ObjDataTypeSize(code), 0);
  }
}

TEST(SObjEntry, FreshEntryHasTheDefaults) {
  const SObjEntry e;
  EXPECT_EQ(e.DataType, -1);
  EXPECT_EQ(e.Size, 0);
  EXPECT_EQ(e.LowLimit, kMin);
  // kMin tells an entry that was never given a default from one whose default is 0.
  EXPECT_EQ(e.DefaultValue, kMin);
  EXPECT_EQ(e.HighLimit, kMax);
  EXPECT_EQ(e.Value, 0);
  EXPECT_EQ(e.NewValue, 0);
  EXPECT_TRUE(e.NewValueText.empty());
  EXPECT_EQ(e.Access, 0);
  EXPECT_EQ(e.Flags, 0);
  EXPECT_FALSE(e.Hex);
  EXPECT_FALSE(e.PdoMapping);
}

TEST(SObjEntry, KeyOrdersByIndexThenSubIndex) {
  // The sub-index fills the low byte and the index the bits above it, so this key is 0x101804. A
  // plain integer comparison then sorts by index first: 0x1FFFFF lies below 0x200000.
  EXPECT_EQ(ObjEntryKey(0x1018, 4), (0x1018 << 8) | 4);
  EXPECT_LT(ObjEntryKey(0x1FFF, 0xFF), ObjEntryKey(0x2000, 0));
  EXPECT_LT(ObjEntryKey(0x2000, 0), ObjEntryKey(0x2000, 1));
  EXPECT_GT(ObjEntryKey(0xFFFF, 0xFF), ObjEntryKey(0x8000, 0));  // stays positive in 32 bits
  SObjEntry e;
  e.Index = 0x6040;
  e.SubIndex = 2;
  EXPECT_EQ(ObjEntryKey(e), ObjEntryKey(0x6040, 2));
}

TEST(SObjEntry, CopySharesSubEntriesAndDestroyLeavesThem) {
  SObjEntry sub;
  sub.Name = "sub";
  auto object = std::make_unique<SObjEntry>();
  // SubEntries holds plain pointers that the entry does not own. This one points to a local
  // variable, so a destructor that deleted its sub-entries would break here. AllowedValues are
  // held by value, and the copy keeps its own.
  object->SubEntries.push_back(&sub);
  object->AllowedValues.push_back({1, "on"});
  const SObjEntry copy = *object;
  object.reset();
  ASSERT_EQ(copy.SubEntries.size(), 1u);
  EXPECT_EQ(copy.SubEntries[0], &sub);
  EXPECT_EQ(sub.Name, "sub");
  EXPECT_EQ(copy.AllowedValues[0].Text, "on");
}

}  // namespace
