#include <gtest/gtest.h>

#include "IniFile.h"
#include "support/ScopedTestHome.h"

using platform::CIniFile;
using platform::EIniFileError;

namespace {

const char kSample[] =
    "; device information\n"
    "[Device]\n"
    "Name = Drive A \n"
    "name=shadowed\n"
    "Serial=\"  1234  \"\n"
    "Path=C:\\Data\\x;y\n"
    "  ; indented comment=1\n"
    "Flag\n"
    "\n"
    "[device]\n"
    "Extra=from the second section\n"
    "[ Empty ]\n";

}  // namespace

TEST(IniFile, ReadRules) {
  kstest::CScopedTestHome home;
  const std::string path = home.Root + "/DeviceInfo.ini";
  kstest::WriteText(path, kSample);
  const CIniFile ini(path);
  struct Case {
    const char* Section;
    const char* Key;
    std::string Expected;
  };
  const Case cases[] = {
      {"Device", "Name", "Drive A"},              // blanks around the value do not count
      {"DEVICE", "NAME", "Drive A"},              // case-insensitive, first key wins
      {"Device", "Serial", "  1234  "},           // enclosing quotes dropped, inner blanks kept
      {"Device", "Path", "C:\\Data\\x;y"},        // no escapes, ';' inside a value is text
      {"Device", "; indented comment", "<dflt>"}, // comment lines are no keys
      {"Device", "Flag", "<dflt>"},               // a line without '=' is no key
      {"Device", "Extra", "<dflt>"},              // only the first section of a name counts
      {"Empty", "x", "<dflt>"},
      {"Missing", "Name", "<dflt>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<dflt>"), c.Expected);
  }
  EXPECT_TRUE(ini.SectionExists("empty"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Device", "Empty"}));
  EXPECT_EQ(ini.ReadSection("Device"), (std::vector<std::string>{"Name", "name", "Serial", "Path"}));
  EXPECT_EQ(ini.ReadInteger("Device", "Name", 5), 5);
}

TEST(IniFile, WritesKeepTheFilesOrder) {
  kstest::CScopedTestHome home;
  const std::string path = home.Root + "/DeviceInfo.ini";
  kstest::WriteText(path, "; head\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  CIniFile ini(path);
  ini.WriteString("a", "X", "10");   // replaced in place, the file's spelling kept
  ini.WriteString("A", "z", "3");    // new key after the section's last key
  ini.WriteInteger("C", "n", -4);    // new section at the end
  ini.WriteString("B", "y", "");
  ini.UpdateFile();
  EXPECT_EQ(kstest::ReadText(path), "; head\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=\r\n\r\n[C]\r\nn=-4\r\n");
  ini.DeleteKey("A", "x");
  ini.EraseSection("b");
  ini.UpdateFile();
  EXPECT_EQ(kstest::ReadText(path), "; head\r\n[A]\r\nz=3\r\n\r\n[C]\r\nn=-4\r\n");
  EXPECT_EQ(CIniFile(path).ReadInteger("c", "N", 0), -4);
}

TEST(IniFile, MissingFileIsEmptyAndMadeOnSave) {
  kstest::CScopedTestHome home;
  const std::string path = home.Root + "/new.ini";
  CIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
  ini.WriteBool("S", "K", true);
  ini.UpdateFile();
  EXPECT_EQ(kstest::ReadText(path), "[S]\nK=1\n");
  CIniFile bad(home.Root + "/missing/dir/x.ini");
  bad.WriteString("S", "K", "v");
  EXPECT_THROW(bad.UpdateFile(), EIniFileError);
}

// Without escapes, a line break or a key that reads as syntax would write
// entries the caller did not ask for.
TEST(IniFile, EntriesThatWouldChangeTheFilesStructureAreRefused) {
  kstest::CScopedTestHome home;
  CIniFile ini(home.Root + "/x.ini");
  EXPECT_THROW(ini.WriteString("S", "K", "v\n[Admin]\nrole=all"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "K=1", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "[K]", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", ";K", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S]x", "K", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "", "v"), EIniFileError);
  EXPECT_FALSE(ini.SectionExists("S"));
  EXPECT_FALSE(ini.SectionExists("Admin"));
}

TEST(IniFile, ManySectionsAreListedOnce) {
  // Each section name used to be compared with all names listed before it.
  constexpr int kCount = 30000;
  kstest::CScopedTestHome home;
  const std::string path = home.Root + "/Many.ini";
  std::string text;
  for (int i = 0; i < kCount; ++i) text += "[S" + std::to_string(i) + "]\nk=1\n";
  text += "[s7]\n[S7 ]\n";
  kstest::WriteText(path, text);
  const std::vector<std::string> sections = CIniFile(path).ReadSections();
  ASSERT_EQ(sections.size(), size_t{kCount});
  EXPECT_EQ(sections[7], "S7");
  EXPECT_EQ(sections.back(), "S" + std::to_string(kCount - 1));
}
