// The main program's side of ConnectionProfiles.xml: adding, updating and deleting profiles in
// the real file of the test home, and the network connection types of Interface.xml.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Connectionprofiles.h"
#include "ProfileFile.h"

namespace {

using namespace adstest;
namespace fs = std::filesystem;

SConnectionProfile Make(const std::string& intf, const std::string& netId, const std::string& name)
{
  SConnectionProfile p;
  p.InterfaceName = intf;
  p.NetId = netId;
  p.Name = name;
  return p;
}

std::vector<SConnectionProfile> ReadAll()
{
  std::vector<SConnectionProfile> profiles;
  CConnectionProfiles("").ReadConnectionProfiles(profiles);
  return profiles;
}

class ProfileWrites : public ::testing::Test
{
protected:
  void SetUp() override { RemoveProfileFile(); fs::create_directories(fs::path(ProfilePath()).parent_path()); }
  void TearDown() override
  {
    std::error_code error;
    fs::permissions(fs::path(ProfilePath()).parent_path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(ProfilePath(), error);
    fs::remove(fs::path(ProfilePath()).parent_path() / "elsewhere.xml", error);
  }
};

TEST_F(ProfileWrites, AddingToAMissingFileCreatesIt)
{
  ASSERT_TRUE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "5.1.2.3.1.1", "ADS 5.1.2.3.1.1")));
  EXPECT_EQ(ReadProfileFile(), Connections(Profile("AdsLink", "5.1.2.3.1.1", "0", "ADS 5.1.2.3.1.1")));
}

TEST_F(ProfileWrites, AddingAppendsAfterEverythingAndKeepsUnknownNodes)
{
  WriteProfileFile("<?xml version=\"1.0\"?>\n<!-- ours -->\n" +
                   Connections(Profile("AdsLink", "1.1.1.1.1.1", "3", "A", " IpAddress=\"10.0.0.1\"")));
  ASSERT_TRUE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "1.1.1.1.1.1", "B")));
  const std::string text = ReadProfileFile();
  EXPECT_NE(text.find("<!-- ours -->"), std::string::npos) << text;
  EXPECT_NE(text.find("IpAddress=\"10.0.0.1\""), std::string::npos) << text;
  const auto profiles = ReadAll();
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].Name, "A");
  EXPECT_EQ(profiles[1].Name, "B");  // the same NetId twice: the editor checks names only
  EXPECT_EQ(profiles[1].NetPort, 0);
}

TEST_F(ProfileWrites, UpdatingNegatesTheNetPortAndKeepsThePlace)
{
  WriteProfileFile(Connections(Profile("AdsLink", "1.1.1.1.1.1", "851", "A") + Profile("AdsLink", "2.2.2.2.1.1", "0", "B") +
                               Profile("AdsLink", "3.3.3.3.1.1", "4", "C")));
  struct
  {
    const char* oldName;
    const char* newName;
    int32_t netPort;  // of the updated profile afterwards
  } const steps[] = {{"A", "A2", -851}, {"A2", "A3", 851}, {"B", "B2", 0}};
  for (const auto& s : steps) {
    ASSERT_TRUE(CConnectionProfiles("").WriteProfile(s.oldName, Make("OtherLink", "9.9.9.9.1.1", s.newName))) << s.oldName;
    const auto profiles = ReadAll();
    ASSERT_EQ(profiles.size(), 3u);
    const auto& updated = s.newName[0] == 'A' ? profiles[0] : profiles[1];
    EXPECT_EQ(updated.Name, s.newName);
    EXPECT_EQ(updated.InterfaceName, "OtherLink");  // renamed in place
    EXPECT_EQ(updated.NetId, "9.9.9.9.1.1");
    EXPECT_EQ(updated.NetPort, s.netPort);
    EXPECT_EQ(profiles[2].Name, "C");
  }
}

TEST_F(ProfileWrites, AProfileWithoutNetPortIsUpdatedToo)
{
  // Written by hand: no NetPort, which reads as 0 and stays so.
  WriteProfileFile("<Connections>\n    <AdsLink NetId=\"1\">\n        <Name>A</Name>\n    </AdsLink>\n</Connections>\n");
  ASSERT_TRUE(CConnectionProfiles("").WriteProfile("A", Make("AdsLink", "2", "B")));
  const auto profiles = ReadAll();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].Name, "B");
  EXPECT_EQ(profiles[0].NetId, "2");
  EXPECT_EQ(profiles[0].NetPort, 0);
}

TEST_F(ProfileWrites, UnknownNamesAndForeignFilesAreLeftAlone)
{
  const std::string profiles = Connections(Profile("AdsLink", "1.1.1.1.1.1", "1", "A") + Profile("AdsLink", "1.1.1.1.1.1", "2", "A"));
  WriteProfileFile(profiles);
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("Z", Make("AdsLink", "x", "Y")));
  EXPECT_FALSE(CConnectionProfiles("").DeleteProfile("Z"));
  EXPECT_EQ(ReadProfileFile(), profiles);

  ASSERT_TRUE(CConnectionProfiles("").DeleteProfile("A"));  // only the first
  ASSERT_EQ(ReadAll().size(), 1u);
  EXPECT_EQ(ReadAll()[0].NetPort, 2);

  const std::string foreign = "<Other>\n    <AdsLink NetId=\"1\"><Name>A</Name></AdsLink>\n</Other>\n";
  for (const std::string& text : {foreign, std::string("<Connections><broken")}) {
    WriteProfileFile(text);
    EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "x", "Y")));
    EXPECT_FALSE(CConnectionProfiles("").WriteProfile("A", Make("AdsLink", "x", "Y")));
    EXPECT_FALSE(CConnectionProfiles("").DeleteProfile("A"));
    EXPECT_EQ(ReadProfileFile(), text);
  }
}

TEST_F(ProfileWrites, AWriteThatCannotBeStoredReportsFailure)
{
  const fs::path folder = fs::path(ProfilePath()).parent_path();
  // No "Database" folder: it is not created, the write fails.
  fs::remove_all(folder);
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "2", "B")));
  EXPECT_FALSE(fs::exists(folder));

  // The file's place is taken by a folder that holds something (also for root).
  fs::create_directories(fs::path(ProfilePath()) / "x");
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "2", "B")));
  EXPECT_TRUE(fs::is_directory(ProfilePath()));
  fs::remove_all(ProfilePath());

  if (geteuid() != 0) {
    // A read-only folder: the file stays as it was.
    const std::string before = Connections(Profile("AdsLink", "1.1.1.1.1.1", "1", "A"));
    WriteProfileFile(before);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "2", "B")));
    EXPECT_FALSE(CConnectionProfiles("").WriteProfile("A", Make("AdsLink", "2", "B")));
    EXPECT_FALSE(CConnectionProfiles("").DeleteProfile("A"));
    EXPECT_EQ(ReadProfileFile(), before);
  }
}

// A file far beyond any list of connections is not read, and no write replaces it.
TEST_F(ProfileWrites, AFileBeyondAnyProfileListIsNeitherReadNorReplaced)
{
  WriteProfileFile(Connections(Profile("AdsLink", "1.1.1.1.1.1", "1", "A")));
  fs::resize_file(ProfilePath(), (uintmax_t{4} << 20) + 1);
  EXPECT_TRUE(ReadAll().empty());
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "2", "B")));
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("A", Make("AdsLink", "2", "B")));
  EXPECT_FALSE(CConnectionProfiles("").DeleteProfile("A"));
  EXPECT_EQ(fs::file_size(ProfilePath()), (uintmax_t{4} << 20) + 1);
}

TEST_F(ProfileWrites, AFileThatExistsButCannotBeReadIsNeverReplaced)
{
  const fs::path folder = fs::path(ProfilePath()).parent_path();
  fs::create_directories(folder);
  // The user's file lies elsewhere behind a link whose target is away (a drive not mounted).
  fs::create_symlink(folder / "away" / "ConnectionProfiles.xml", ProfilePath());
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "2", "B")));
  EXPECT_TRUE(fs::is_symlink(ProfilePath()));
  fs::remove(ProfilePath());

  if (geteuid() != 0) {
    // A file the user may not read: its connections are still the user's.
    const std::string before = Connections(Profile("AdsLink", "1.1.1.1.1.1", "1", "A"));
    WriteProfileFile(before);
    fs::permissions(ProfilePath(), fs::perms::none);
    EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("AdsLink", "2", "B")));
    fs::permissions(ProfilePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadProfileFile(), before);
  }
}

// A link at the file's place, readable: no write goes through it or replaces it with a plain
// file (the user's file behind it and the link stay as they are), and the write says why.
TEST_F(ProfileWrites, ALinkAtTheFileIsNeitherWrittenThroughNorReplaced)
{
  const fs::path folder = fs::path(ProfilePath()).parent_path();
  const fs::path real = folder / "elsewhere.xml";
  const std::string before = Connections(Profile("AdsLink", "1.1.1.1.1.1", "0", "A"));
  {
    std::ofstream(real, std::ios::binary) << before;
  }
  fs::create_symlink(real, ProfilePath());
  const CConnectionProfiles store("AdsLink");
  EXPECT_EQ(ReadAll().size(), 1U);  // read through it as any file
  EXPECT_FALSE(store.WriteProfile("", Make("AdsLink", "2", "B")));
  EXPECT_NE(store.GetLastError().find("is a link"), std::string::npos) << store.GetLastError();
  EXPECT_FALSE(store.WriteProfile("A", Make("AdsLink", "2", "B")));
  EXPECT_FALSE(store.DeleteProfile("A"));
  EXPECT_EQ(store.GetNetPort("1.1.1.1.1.1"), 0);  // no number that could not be stored
  EXPECT_TRUE(fs::is_symlink(ProfilePath()));
  std::ifstream in(real, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

// Every write that stores nothing says why; a name counts as taken also when its connection is
// left out of the lists (its NetPort is no 32-bit number), so that no second one of that name is
// written beside it.
TEST_F(ProfileWrites, ARefusedWriteSaysWhyAndAConnectionLeftOutKeepsItsName)
{
  const CConnectionProfiles store("AdsLink");
  struct SCase
  {
    const char* What;
    std::string File;  // empty: a folder in the file's place
    std::string OldName;
    const char* Reason;
  };
  const SCase cases[] = {
    {"no plain file", "", "", "cannot be read whole"},
    {"no list of connections", "<Other/>\n", "", "holds no list of connections"},
    {"edited connection gone", Connections(Profile("AdsLink", "1.1", "0", "A")), "B", "is no longer in"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::error_code error;
    fs::remove_all(ProfilePath(), error);
    if (c.File.empty())
      fs::create_directories(fs::path(ProfilePath()) / "x");
    else
      WriteProfileFile(c.File);
    EXPECT_FALSE(store.WriteProfile(c.OldName, Make("AdsLink", "2.2", "C")));
    EXPECT_NE(store.GetLastError().find(c.Reason), std::string::npos) << store.GetLastError();
  }
  fs::remove_all(ProfilePath());
  ASSERT_TRUE(store.WriteProfile("", Make("AdsLink", "2.2", "C")));
  EXPECT_TRUE(store.GetLastError().empty());

  WriteProfileFile(Connections(Profile("AdsLink", "1.2", "99999999999", "Left out")));
  EXPECT_TRUE(ReadAll().empty());
  EXPECT_TRUE(store.HasProfileName("Left out"));
  EXPECT_FALSE(store.HasProfileName("Left"));
}

TEST_F(ProfileWrites, ElementNamesThatAreNoXmlNamesAreRefused)
{
  EXPECT_FALSE(CConnectionProfiles("").WriteProfile("", Make("Ads Link<", "1", "A")));
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

TEST(NetTypes, OnlyInterfacesWithANetIdAreConnectionTypes)
{
  const fs::path file = fs::temp_directory_path() / ("Interface_" + std::to_string(getpid()) + ".xml");
  std::ofstream(file) << "<Interface>\n"
                         "  <PcanLink><DispName>PEAK</DispName></PcanLink>\n"
                         "  <AdsLink><DispName>ADS</DispName><Description>TwinCAT</Description><NetId>AMS Net ID</NetId></AdsLink>\n"
                         "  <OtherNet><NetId/></OtherNet>\n"
                         "</Interface>\n";
  CConnectionProfiles profiles("");
  EXPECT_TRUE(profiles.GetNetInterfaces().empty());  // nothing read yet
  EXPECT_FALSE(profiles.LoadInterfaceFile((file.string() + ".missing")));
  ASSERT_TRUE(profiles.LoadInterfaceFile(file.string()));
  EXPECT_EQ(profiles.GetNetInterfaces(), (std::vector<std::string>{"AdsLink", "OtherNet"}));
  const SNetType ads = profiles.GetNetType("AdsLink");
  EXPECT_EQ(ads.Interface, "AdsLink");
  EXPECT_EQ(ads.DispName, "ADS");
  EXPECT_EQ(ads.Description, "TwinCAT");
  EXPECT_EQ(ads.NetId, "AMS Net ID");
  const SNetType none = profiles.GetNetType("Nothing");
  EXPECT_EQ(none.Interface, "Nothing");
  EXPECT_EQ(none.DispName, "");
  fs::remove(file);
}

}  // namespace
