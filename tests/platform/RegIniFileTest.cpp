/*
 * Checks the INI-style view of the registry, where a section is a subkey and an ident a value, and
 * the text-to-integer conversion. Results are cross-checked through a separate CRegistry on the
 * same hive, which also plants values of types the INI calls do not write.
 */
#include <gtest/gtest.h>

#include "RegIniFile.h"
#include "TextUtil.h"
#include "support/ScopedTestHome.h"

using namespace platform;

TEST(RegIniFile, SectionsAreSubkeysIdentsAreValues) {
  kstest::CScopedTestHome home;
  CRegIniFile ini(eRootKey::CurrentUser, "Software\\P");
  EXPECT_TRUE(CRegistry().KeyExists("\\Software\\P")) << "the key is made at once";
  // Reading a missing section gives the default and does not create the section, as the
  // SectionExists check shows.
  EXPECT_EQ(ini.ReadString("MainForm", "Width", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 7), 7);
  EXPECT_FALSE(ini.SectionExists("MainForm"));
  // Writing to a nested section makes the parent too, so MainForm exists from here on.
  ini.WriteInteger("MainForm\\Inner", "Width", 640);
  ini.WriteString("MainForm", "Title", "Fenster");
  ini.WriteBool("MainForm", "Visible", true);
  EXPECT_TRUE(ini.SectionExists("mainform\\INNER"));
  EXPECT_EQ(ini.ReadInteger("MainForm\\Inner", "Width", 0), 640);
  EXPECT_EQ(ini.ReadString("MAINFORM", "title", ""), "Fenster");
  EXPECT_TRUE(ini.ReadBool("MainForm", "Visible", false));
  EXPECT_EQ(ini.ReadSection("MainForm"), (std::vector<std::string>{"Title", "Visible"}));
  // Only direct subkeys are listed; MainForm\Inner does not appear.
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"MainForm"});

  CRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\P\\MainForm\\Inner"));
  EXPECT_EQ(reg.GetDataType("Width"), rdInteger) << "integers are stored as DWORD";

  ini.DeleteKey("MainForm", "Title");
  EXPECT_FALSE(ini.ValueExists("MainForm", "Title"));
  // Inner still lies below MainForm, so erasing a section takes its subsections along.
  ini.EraseSection("MainForm");
  EXPECT_FALSE(ini.SectionExists("MainForm"));
}

TEST(RegIniFile, IntegersWrittenAsTextAreRead) {
  kstest::CScopedTestHome home;
  CRegIniFile ini(eRootKey::CurrentUser, "Software\\P");
  struct Case {
    const char* Text;
    int32_t Expected;
  };
  // "$2A" and "0x2a" are both 2 * 16 + 10 = 42. Trailing letters, empty text and a number beyond
  // 32 bits give the default.
  const Case cases[] = {{"42", 42}, {"-5", -5}, {"$2A", 42}, {"0x2a", 42}, {" 12 ", 12},
                        {"abc", -1}, {"", -1}, {"12abc", -1}, {"99999999999", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    ini.WriteString("S", "V", c.Text);
    EXPECT_EQ(ini.ReadInteger("S", "V", -1), c.Expected);
  }
  CRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\P\\S", false));
  reg.WriteBinaryData("B", {1});
  // The default covers missing values and unreadable text, not a value of another type: binary
  // data throws.
  EXPECT_THROW(ini.ReadInteger("S", "B", 0), ERegistryError);
  ini.WriteInteger("S", "I", 1);
  EXPECT_THROW(ini.ReadString("S", "I", ""), ERegistryError);
}

TEST(TextUtil, StrToIntLikeTheClassLibrary) {
  struct Case {
    const char* Text;
    bool Ok;
    int32_t Value;
  };
  // Hex digits fill a 32-bit pattern, so $FFFFFFFF is -1 and $100000000, needing 33 bits, fails.
  // Decimal text must fit the signed range.
  const Case cases[] = {{"0", true, 0},           {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
                        {"2147483648", false, 0}, {"$FFFFFFFF", true, -1},        {"0X10", true, 16},
                        {"-$10", true, -16},      {"$", false, 0},                {"0x", false, 0},
                        {"1.5", false, 0},        {"$100000000", false, 0},       {"+7", true, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.Text, v), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value);
    }
  }
}
