// The user trace source file: real files in a temporary folder, good and hostile contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "CMapping.h"
#include "UserTraceSources.h"

namespace {

namespace fs = std::filesystem;

// Every fixture test gets a folder of its own, puts a source file there by Write or
// SaveUserSources and reads it through LoadUserSources, which returns one message per problem.
// Records that cannot be read travel in SUserSourcesKept from the load to the next save, so that
// saving does not lose them. The tests of the record parser and of the source editor need no
// files. They meet in the record text, since what the editor accepts must also pass
// ParseUserSource.
class UserSources : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Process id and test name keep runs and tests that go on at the same time out of each other's
    // folder.
    Dir = fs::temp_directory_path() / ("ks_trace_sources_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Path = UserSourcesPath(Dir.string());
  }
  void TearDown() override { fs::remove_all(Dir); }
  void Write(const std::string& text)
  {
    std::ofstream out(Path, std::ios::binary);
    out << text;
  }
  std::string ReadAll(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Doc(const std::string& body)
  {
    return "<?xml version=\"1.0\"?>\n<Trace>\n<UserSources>\n" + body + "</UserSources>\n</Trace>\n";
  }

  fs::path Dir;
  std::string Path;
};

TEST(UserSourceRecord, StrictReading)
{
  struct SCase
  {
    const char* Text;
    bool Accepted;
    const char* Reason;  // part of the message when refused
  };
  // A record has eleven fields, and a trailing comma counts as an empty eleventh; without it ten
  // are found. The tenth field decides the range of the index: with 0 it must lie in 0..0xFFFF, so
  // 70000 is refused, while with 1 it is an address and -2147483648 passes. Numbers may be decimal
  // or 0x hex, but a leading plus is refused.
  const SCase cases[] = {
    {",Speed,UserDefined,8552,0,3,0,0,1,0,", true, ""},
    {",Position,UserDefined,4096,0,4,0,0,1,1,", true, ""},
    {"Obj,Hex,UserDefined,0x1A,0,7,0,0,1,0,rpm", true, ""},
    {",Addr,UserDefined,-2147483648,0,7,0,0,1,1,", true, ""},  // an address may be any 32 bits
    {",Ten,UserDefined,1,0,3,0,0,1,0", false, "found 10"},
    {",Twelve,UserDefined,1,0,3,0,0,1,0,,", false, "found 12"},
    {",Letters,UserDefined,abc,0,3,0,0,1,0,", false, "field 4 (index)"},
    {",Sub,UserDefined,1,256,3,0,0,1,0,", false, "field 5 (subindex)"},
    {",Flag,UserDefined,1,0,3,0,0,2,0,", false, "field 9 (mappable)"},
    {",Plus,UserDefined,+1,0,3,0,0,1,0,", false, "field 4"},
    {",Type,UserDefined,1,0,8,0,0,1,0,", false, "data type 8"},
    {",,UserDefined,1,0,3,0,0,1,0,", false, "no name"},
    {",Big,UserDefined,70000,0,3,0,0,1,0,", false, "outside 0..0xFFFF"},
    {"", false, "found 0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Text);
    SObjEntry e;
    const std::string reason = ParseUserSource(c.Text, e);
    // An empty text is the sign of success; anything else is the reason for the refusal.
    EXPECT_EQ(reason.empty(), c.Accepted) << reason;
    if (!c.Accepted) {
      EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    }
  }
  SObjEntry speed;
  ASSERT_EQ(ParseUserSource(",Speed,UserDefined,8552,0,3,0,0,1,0,", speed), "");
  EXPECT_EQ(speed.Index, 0x2168);
  EXPECT_EQ(speed.DataType, 3);
  // The record carries no size: the 2 follows from data type 3.
  EXPECT_EQ(speed.Size, 2);
  EXPECT_TRUE(speed.PdoMapping);
  EXPECT_EQ(speed.Flags, 0);
  SObjEntry hex;
  ASSERT_EQ(ParseUserSource("Obj,Hex,UserDefined,0x1A,0,7,0,0,1,0,rpm", hex), "");
  EXPECT_EQ(hex.Index, 26);
  EXPECT_EQ(hex.Unit, "rpm");
}

TEST_F(UserSources, MissingFileGivesNoSourcesAndNoMessage)
{
  TUserSources list;
  // A file that does not exist is the normal first start and gives no message, unlike a folder
  // found in its place.
  EXPECT_TRUE(LoadUserSources(Path, list).empty());
  EXPECT_TRUE(list.empty());
}

TEST_F(UserSources, SavedSourcesReadBackWithMarkupInNames)
{
  TUserSources list;
  for (const char* name : {"A<B & C", "Position"}) {
    auto e = std::make_unique<SObjEntry>();
    e->Name = name;
    e->UniqueIdRef = "UserDefined";
    e->Index = 4096;
    e->DataType = 4;
    e->PdoMapping = true;
    e->Flags = 1;
    list.push_back(std::move(e));
  }
  SaveUserSources(Path, list);
  std::ifstream in(Path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The element's number is the position in the list, so the second source becomes Source1.
  EXPECT_NE(text.find("<Source1>,Position,UserDefined,4096,0,4,0,0,1,1,</Source1>"), std::string::npos) << text;
  EXPECT_NE(text.find("A&lt;B &amp; C"), std::string::npos) << text;
  TUserSources back;
  EXPECT_TRUE(LoadUserSources(Path, back).empty());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->Name, "A<B & C");
  // No size was set before saving, so the 4 is worked out from data type 4 while loading.
  EXPECT_EQ(back[1]->Size, 4);

  // An empty list leaves an empty "UserSources".
  SaveUserSources(Path, {});
  back.clear();
  EXPECT_TRUE(LoadUserSources(Path, back).empty());
  EXPECT_TRUE(back.empty());
}

TEST_F(UserSources, HostileRecordsAreLeftOutWithTheirLine)
{
  Write(Doc("<Source0>,Good,UserDefined,8552,0,3,0,0,1,0,</Source0>\n"
            "<Other>,Renamed,UserDefined,1,0,5,0,0,1,0,</Other>\n"
            "<Source2>,Ten,UserDefined,1,0,3,0,0,1,0</Source2>\n"
            "<Source3>,../../etc/passwd,UserDefined,zz,0,3,0,0,1,0,</Source3>\n"
            "<Source4><Inner/></Source4>\n"));
  TUserSources list;
  SUserSourcesKept kept;
  const auto messages = LoadUserSources(Path, list, &kept);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Name, "Good");
  EXPECT_EQ(list[1]->Name, "Renamed");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "TraceSources.xml: line 6: expected 11 fields, found 10");
  EXPECT_NE(messages[1].find("line 7: field 4"), std::string::npos) << messages[1];
  EXPECT_NE(messages[2].find("line 8"), std::string::npos) << messages[2];

  // Written back after a change, the records left out stay in the file as they were.
  list.pop_back();
  SaveUserSources(Path, list, kept);
  TUserSources again;
  SUserSourcesKept keptAgain;
  // The same three messages come again because the kept records were written back; only "Renamed",
  // taken off the list, is gone.
  EXPECT_EQ(LoadUserSources(Path, again, &keptAgain).size(), 3u);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->Name, "Good");
  EXPECT_EQ(keptAgain.Records, kept.Records);
  const std::string file = ReadAll(Path);
  EXPECT_NE(file.find(",../../etc/passwd,UserDefined,zz,0,3,0,0,1,0,"), std::string::npos) << file;
  EXPECT_NE(file.find("<Inner/>"), std::string::npos) << file;
}

TEST_F(UserSources, FilesThatAreNoSourceListsAreRefusedWithAMessage)
{
  struct SCase
  {
    const char* Text;
    const char* Message;
    bool Unreadable;  // the file as a whole (not one record)
  };
  // The first file breaks off, so even its complete first record is not taken over. The second is
  // well-formed, but its entity reference yields no source, only a message; it does not count as
  // unreadable.
  const SCase cases[] = {
    {"<Trace><UserSources><Source0>,A,U,1,0,3,0,0,1,0,</Source0>\n<Broken", "line 2", true},
    {"<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]><Trace><UserSources><Source0>&e;</Source0></UserSources></Trace>",
     "TraceSources.xml: line 1", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Write(c.Text);
    TUserSources list;
    SUserSourcesKept kept;
    const auto messages = LoadUserSources(Path, list, &kept);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.Message), std::string::npos) << messages[0];
    EXPECT_TRUE(list.empty());
    // The user adds a source: the file that could not be read is not replaced by it.
    EXPECT_EQ(kept.Unreadable, c.Unreadable);
    if (!c.Unreadable)
      continue;
    list.push_back(std::make_unique<SObjEntry>());
    list.back()->Name = "New";
    list.back()->DataType = 4;
    // Saving over an unreadable file would destroy what the user might still repair, so it throws
    // and the bytes stay as they were.
    EXPECT_THROW(SaveUserSources(Path, list, kept), std::runtime_error);
    EXPECT_EQ(ReadAll(Path), c.Text);
  }
  // A folder in the file's place is no file.
  fs::remove(Path);
  fs::create_directory(Path);
  TUserSources list;
  EXPECT_EQ(LoadUserSources(Path, list).size(), 1u);
}

TEST_F(UserSources, AFailedSaveLeavesTheOldFile)
{
  Write(Doc("<Source0>,Good,UserDefined,8552,0,3,0,0,1,0,</Source0>\n"));
  // Only the folder loses its write permission. POSIX would still let the existing file be
  // overwritten in place, so the expected exception depends on the save creating a new file in the
  // folder.
  fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
  TUserSources none;
  // Root passes permission checks, so the save would not fail there and nothing is expected.
  if (::geteuid() != 0) {
    EXPECT_ANY_THROW(SaveUserSources(Path, none));
  }
  // The permissions must be back before TearDown, which could not delete the file otherwise.
  fs::permissions(Dir, fs::perms::owner_all);
  TUserSources list;
  LoadUserSources(Path, list);
  if (::geteuid() != 0) {
    EXPECT_EQ(list.size(), 1u);
  }
}

}  // namespace

namespace {

TEST(UserSourceEdit, WritesAllOrNothing)
{
  struct SCase
  {
    SSourceEdit Edit;
    bool Ok;
    int32_t Index, SubIndex, Type, Size;
    uint16_t Flags;
  };
  // Index and subindex are hex digits without a prefix: "6064" gives 0x6064, "0x6064" is refused,
  // and FFFF and FF are the upper ends. A fixed value goes into Index instead, decimal or with 0x,
  // and sets Flags to 1; 4294967296 is 2^32 and no longer fits. A comma in the name is refused
  // because it separates the fields of the record.
  const SCase cases[] = {
    {{"Test", false, "0", "0", "", "S8"}, true, 0, 0, 2, 1, 0},
    {{"Pos", false, "6064", "0", "", "S32"}, true, 0x6064, 0, 4, 4, 0},
    {{"Fix", true, "", "", "-100", "U16"}, true, -100, 0, 6, 2, 1},
    {{"Hex", true, "", "", "0x1000", "U32"}, true, 4096, 0, 7, 4, 1},
    {{"Twice", false, "0x6064", "0", "", "S32"}, false, 0, 0, 0, 0, 0},
    {{"NoSub", false, "6064", "", "", "S32"}, false, 0, 0, 0, 0, 0},
    {{"", false, "6064", "0", "", "S32"}, false, 0, 0, 0, 0, 0},
    {{"a,b", false, "6064", "0", "", "S32"}, false, 0, 0, 0, 0, 0},
    {{"Str", false, "6064", "0", "", "Str"}, false, 0, 0, 0, 0, 0},
    {{"Big", true, "", "", "4294967296", "S8"}, false, 0, 0, 0, 0, 0},
    {{"Edge", false, "FFFF", "FF", "", "U8"}, true, 0xFFFF, 0xFF, 5, 1, 0},
    {{"Index5", false, "10000", "0", "", "U8"}, false, 0, 0, 0, 0, 0},
    {{"Sub", false, "6064", "100", "", "U8"}, false, 0, 0, 0, 0, 0},
    {{"Address", true, "", "", "0x12345678", "U32"}, true, 0x12345678, 0, 7, 4, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Edit.Name + "/" + c.Edit.IndexHex + c.Edit.FixVal);
    SObjEntry e;
    // The old name shows whether a refused edit wrote anything before it gave up.
    e.Name = "old";
    EXPECT_EQ(ApplySourceEdit(c.Edit, e), c.Ok);
    if (!c.Ok) {
      EXPECT_EQ(e.Name, "old");  // nothing written
      EXPECT_EQ(e.UniqueIdRef, "");
      continue;
    }
    EXPECT_EQ(e.Index, c.Index);
    EXPECT_EQ(e.SubIndex, c.SubIndex);
    EXPECT_EQ(e.DataType, c.Type);
    EXPECT_EQ(e.Size, c.Size);
    EXPECT_EQ(e.Flags, c.Flags);
    EXPECT_EQ(e.UniqueIdRef, "UserDefined");
    EXPECT_TRUE(e.PdoMapping);
    // What the editor makes reads back from the file's text form.
    SObjEntry back;
    EXPECT_EQ(ParseUserSource(ObjEntryToText(e), back), "");
  }
  // Type 9 has a name to show although the editor refuses "Str" as a choice. Type 8 has none, and
  // the search for a code respects upper and lower case.
  EXPECT_EQ(SourceTypeName(9), "Str");
  EXPECT_EQ(SourceTypeName(8), "");
  EXPECT_EQ(SourceTypeCode("s8"), -1);
}

}  // namespace
