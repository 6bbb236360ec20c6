// Which description a drive's dictionary loads: its stored configuration, else the one of its
// firmware from the user's description folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DescriptionFiles.h"
#include "PluginFixture.h"
#include "Settings.h"
#include "TSettingsData.h"

namespace {

namespace fs = std::filesystem;

TEST(DescriptionFiles, NamesFollowTheFirmwareText)
{
  EXPECT_EQ(DescriptionFileName("01500010100"), "605.0150001-0100.xdd");
  EXPECT_EQ(DescriptionFileName("0150001-0100"), "605.0150001-0100.xdd");
  EXPECT_EQ(DescriptionFileName("015000"), "");
}

class Descriptions : public CPluginTest
{
protected:
  void SetUp() override
  {
    CPluginTest::SetUp();
    Eds = hlp::settings::GetPaths()->User.Eds;
    ASSERT_FALSE(Eds.empty());
    fs::remove_all(Eds);
    fs::create_directories(Eds);
  }
  void TearDown() override
  {
    fs::remove_all(Eds);
    CPluginTest::TearDown();
  }
  // A description whose only object tells which file it was.
  std::string Write(const fs::path& path, int index)
  {
    const std::string file = Dir.WriteXdd("src" + std::to_string(index) + ".xdd", {{index, "Marker", 0x07, "rw"}});
    fs::copy_file(file, path, fs::copy_options::overwrite_existing);
    return path.string();
  }

  std::string Eds;
};

TEST_F(Descriptions, ConfigurationFirstThenTheFirmwaresDescription)
{
  const std::string config = Write(Dir.Path / "DriveConfiguration.xdc", 0x2101);
  Write(fs::path(Eds) / "605.0150001-0100.xdd", 0x2102);
  Write(fs::path(Eds) / "605.0150001-0200.xdd", 0x2103);

  ASSERT_TRUE(LoadDriveDescription(*Dictn, config, "0150001-0100"));
  EXPECT_NE(Dictn->FindObject(0x2101, 0), nullptr);
  // No stored configuration (or it is to be ignored): the firmware's own description.
  ASSERT_TRUE(LoadDriveDescription(*Dictn, "", "0150001-0100"));
  EXPECT_NE(Dictn->FindObject(0x2102, 0), nullptr);
  ASSERT_TRUE(LoadDriveDescription(*Dictn, (Dir.Path / "missing.xdc").string(), "0150001-0200"));
  EXPECT_NE(Dictn->FindObject(0x2103, 0), nullptr);
  // Another revision of the same firmware: the first file of its seven characters.
  ASSERT_TRUE(LoadDriveDescription(*Dictn, "", "0150001-0999"));
  EXPECT_NE(Dictn->FindObject(0x2102, 0), nullptr);
  EXPECT_FALSE(LoadDriveDescription(*Dictn, "", "0990001-0100"));
  EXPECT_FALSE(LoadDriveDescription(*Dictn, "", ""));
}

// A stored configuration that does not load gives way to the firmware's description, whose
// values an offline save would write in its place: it is moved aside first, and named.
TEST_F(Descriptions, AStoredConfigurationThatDoesNotLoadIsKeptAsideAndNamed)
{
  const fs::path config = Dir.Path / "DriveConfiguration.xdc";
  const std::string damaged = "<?xml version=\"1.0\"?><ISO15745ProfileContainer";
  std::ofstream(config, std::ios::binary) << damaged;
  Write(fs::path(Eds) / "605.0150001-0100.xdd", 0x2102);
  Sys.Messages.clear();
  ASSERT_TRUE(LoadDriveDescription(*Dictn, config.string(), "0150001-0100", Sys, {}));
  EXPECT_NE(Dictn->FindObject(0x2102, 0), nullptr);
  EXPECT_FALSE(fs::exists(config));
  const fs::path aside = Dir.Path / "DriveConfiguration-unreadable.xdc";
  std::ifstream in(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].Type, eMsgError);
  EXPECT_NE(Sys.Messages[0].Text.find("DriveConfiguration-unreadable.xdc"), std::string::npos) << Sys.Messages[0].Text;

  // A configuration that loads, and none at all: nothing to tell.
  Sys.Messages.clear();
  const std::string good = Write(config, 0x2101);
  ASSERT_TRUE(LoadDriveDescription(*Dictn, good, "0150001-0100", Sys, {}));
  EXPECT_NE(Dictn->FindObject(0x2101, 0), nullptr);
  fs::remove(config);
  ASSERT_TRUE(LoadDriveDescription(*Dictn, config.string(), "0150001-0100", Sys, {}));
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(Descriptions, AnUnknownFirmwareAsksForADescriptionFile)
{
  const std::string chosen = Write(Dir.Path / "chosen.xdd", 0x2104);
  struct SCase
  {
    const char* Name;
    std::string Firmware;
    bool Yes;
    std::string Choice;  // what the user picks; empty: cancelled
    bool Asked, Loaded;
  } cases[] = {
    {"chosen", "0990001-0100", true, chosen, true, true},
    {"declined", "0990001-0100", false, chosen, true, false},
    {"cancelled", "0990001-0100", true, "", true, false},
    {"not a description", "0990001-0100", true, (Dir.Path / "none.xdd").string(), true, false},
    {"no firmware text", "", true, chosen, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Sys.Messages.clear();
    Sys.MessageAnswer = c.Yes;
    std::string proposed;
    auto choose = [&](const std::string& name) {
      proposed = name;
      return c.Choice;
    };
    EXPECT_EQ(LoadDriveDescription(*Dictn, "", c.Firmware, Sys, choose), c.Loaded);
    ASSERT_EQ(Sys.Messages.size(), c.Asked ? 1u : 0u);
    if (c.Asked) {
      EXPECT_EQ(Sys.Messages[0].Type, eMsgWarning);
      EXPECT_EQ(Sys.Messages[0].Buttons, eMsgYesNo);
      EXPECT_NE(Sys.Messages[0].Text.find("Die Firmware-Version 0990001-0100 des"), std::string::npos);
    }
    EXPECT_EQ(proposed, c.Asked && c.Yes ? "605.0990001-0100.xdd" : "");
    if (c.Loaded) {
      EXPECT_NE(Dictn->FindObject(0x2104, 0), nullptr);
    }
  }

  // A firmware text that looks like a format is shown as it stands.
  Sys.Messages.clear();
  Sys.MessageAnswer = false;
  EXPECT_FALSE(LoadDriveDescription(*Dictn, "", "%s%n%d-0100", Sys, {}));
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].Text.find("Firmware-Version %s%n%d-0100 des"), std::string::npos);

  // A description that fits is loaded without a question.
  Write(fs::path(Eds) / "605.0150001-0100.xdd", 0x2102);
  Sys.Messages.clear();
  EXPECT_TRUE(LoadDriveDescription(*Dictn, "", "0150001-0100", Sys, {}));
  EXPECT_TRUE(Sys.Messages.empty());
}

}  // namespace
