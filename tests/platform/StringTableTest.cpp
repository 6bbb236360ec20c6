#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "StringTable.h"
#include "StringTableData.h"
#include "support/ScopedTestHome.h"

using platform::LoadLanguage;
using platform::LoadString;
using platform::detail::ParseCatalogue;

TEST(StringTable, GermanTextsAreCompiledIn) {
  ASSERT_TRUE(LoadLanguage("DE"));
  EXPECT_EQ(LoadString(1540), "Das Gerät antwortet nicht!");
  EXPECT_EQ(LoadString(1542), "Datei '%s' nicht gefunden!");
  EXPECT_EQ(LoadString(1543), "'%s' kann nicht geladen werden!");
  EXPECT_EQ(LoadString(-1), "");
  EXPECT_EQ(LoadString(999999), "");
}

// Other helpers append to these files; a bad line must fail here, not vanish.
TEST(StringTable, ShippedCataloguesHaveNoBadLines) {
  const auto compiled = ParseCatalogue(platform::detail::kGermanStringTable);
  EXPECT_TRUE(compiled.Errors.empty()) << "de.txt: " << ::testing::PrintToString(compiled.Errors);
  for (const auto& entry : std::filesystem::directory_iterator(KS_SOURCE_DIR "/data/strings")) {
    const auto cat = ParseCatalogue(kstest::ReadText(entry.path()));
    EXPECT_TRUE(cat.Errors.empty()) << entry.path() << ": " << ::testing::PrintToString(cat.Errors);
    for (const auto& [id, text] : cat.Texts)
      EXPECT_TRUE(compiled.Texts.count(id)) << entry.path() << ": id " << id << " has no German text";
  }
}

TEST(StringTable, CatalogueFormat) {
  struct Case {
    const char* Name;
    std::string Text;
    int Id;
    std::string Expected;
    size_t Errors;
  };
  const Case cases[] = {
      {"plain", "7\tText\n", 7, "Text", 0},
      {"escapes", "7\ta\\nb\\tc\\\\n\n", 7, "a\nb\tc\\n", 0},
      {"unknown escape kept", "7\tC:\\Temp\n", 7, "C:\\Temp", 0},
      {"printf kept", "7\t%s: %lu%%\n", 7, "%s: %lu%%", 0},
      {"crlf", "7\tText\r\n", 7, "Text", 0},
      {"utf8 bom", "\xEF\xBB\xBF" "7\tText\n", 7, "Text", 0},
      {"no final newline", "7\tText", 7, "Text", 0},
      {"empty text", "7\t\n", 7, "", 0},
      {"tab in text kept", "7\ta\tb\n", 7, "a\tb", 0},
      {"comments and blanks", "# note\n\n7\tText\n", 7, "Text", 0},
      {"first of repeated id wins", "7\tone\n7\ttwo\n", 7, "one", 1},
      {"missing tab", "7 Text\n8\tok\n", 8, "ok", 1},
      {"id not a number", "x7\tText\n", 7, "", 1},
      {"id with trailing junk", "7a\tText\n", 7, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto cat = ParseCatalogue(c.Text);
    EXPECT_EQ(cat.Errors.size(), c.Errors);
    const auto it = cat.Texts.find(c.Id);
    EXPECT_EQ(it == cat.Texts.end() ? std::string() : it->second, c.Expected);
  }
}

TEST(StringTable, OtherLanguageFallsBackToGermanPerId) {
  kstest::CScopedTestHome home;
  kstest::WriteText(home.Root + "/install/share/strings/en.txt", "1540\tThe device does not respond!\n");
  ASSERT_TRUE(LoadLanguage("EN"));
  EXPECT_EQ(LoadString(1540), "The device does not respond!");
  EXPECT_EQ(LoadString(1542), "Datei '%s' nicht gefunden!");
  // A language without catalogue keeps the current one.
  EXPECT_FALSE(LoadLanguage("fr"));
  EXPECT_EQ(LoadString(1540), "The device does not respond!");
  // The code names a file and must stay inside the strings folder.
  kstest::WriteText(home.Root + "/install/share/evil.txt", "1540\tx\n");
  EXPECT_FALSE(LoadLanguage("../evil"));
  ASSERT_TRUE(LoadLanguage("de"));
  EXPECT_EQ(LoadString(1540), "Das Gerät antwortet nicht!");
}

TEST(StringTable, ReadersWhileTheLanguageChanges) {
  kstest::CScopedTestHome home;
  kstest::WriteText(home.Root + "/install/share/strings/en.txt", "1540\tEN\n");
  std::thread reader([] {
    for (int i = 0; i < 2000; ++i) {
      const std::string t = LoadString(1540);
      ASSERT_TRUE(t == "EN" || t == "Das Gerät antwortet nicht!") << t;
    }
  });
  for (int i = 0; i < 50; ++i) LoadLanguage(i % 2 ? "DE" : "EN");
  reader.join();
  LoadLanguage("DE");
}
