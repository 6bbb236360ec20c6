// Version file reading, plain names, version numbers, size texts.
#include <gtest/gtest.h>

#include "ArchiveExtractor.h"
#include "StringTable.h"
#include "UpdaterTestEnv.h"
#include "UpdaterTexts.h"
#include "VersionFile.h"

namespace updater {
namespace {

using platform::IsConfinedEntryName;

TEST(VersionFile, LineEndsAndByteOrderMarks) {
  using V = std::vector<std::string>;
  struct SCase {
    std::string Bytes;
    V Lines;
  } cases[] = {
      {"a=1\r\nb=2\r\nc=3\r\n", {"a=1", "b=2", "c=3"}},
      {"a=1\nb=2\rc=3", {"a=1", "b=2", "c=3"}},
      {"a=1\n\nc=3\n", {"a=1", "", "c=3"}},
      {"\xEF\xBB\xBF" "File=x\r\n", {"File=x"}},
      {std::string("\xFF\xFE" "F\0=\0x\0\r\0\n\0V\0=\0" "7\0", 18), {"F=x", "V=7"}},
      {std::string("\xFE\xFF\0F\0=\0x\0\n\0V", 12), {"F=x", "V"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeVersionLines(c.Bytes), c.Lines) << c.Bytes;
}

TEST(VersionFile, KeyRules) {
  const std::vector<std::string> lines = {"[Update]",      "File =blank.zip", "version=7.1.0.0", "FILE=first.zip",
                                          "File=second.zip", "Uninstkey=a=b",  "FileCHS= pad "};
  EXPECT_EQ(VersionValue(lines, "File"), "first.zip");  // case ignored, first wins, "File " is another name
  EXPECT_EQ(VersionValue(lines, "Version"), "7.1.0.0");
  EXPECT_EQ(VersionValue(lines, "Uninstkey"), "a=b");  // split at the first "="
  EXPECT_EQ(VersionValue(lines, "FileCHS"), " pad ");   // untrimmed
  EXPECT_EQ(VersionValue(lines, "Missing"), "");
}

TEST(VersionFile, PlainFileNames) {
  for (const char* good : {"Setup.zip", "Kinetra7 7.1.zip", "a..b.zip", "x"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"..\\x.exe", "../x.zip", "C:\\x.exe", "C:x", "/etc/passwd", "sub/x.zip", "..", "a\"b",
                          "a%PATH%", "a&b", "a|b", "a<b", "a>b", "a^b"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

TEST(VersionFile, UninstallKeys) {
  const std::string product = "Software\\Tervani\\Kinetra Studio\\7.0";
  std::string deep = product;
  for (int i = 0; i < 600; ++i) deep += "\\k";
  struct SCase {
    std::string Key;
    bool Ok;
  } cases[] = {
      {product + "\\Uninstall", true},
      {"software\\TERVANI\\kinetra studio\\7.0\\Uninstall", true},  // key names ignore case
      {product + "\\a\\b\\c\\d", true},
      {product + "\\a\\b\\c\\d\\e", false},  // deeper than four
      {deep, false},
      {product, false},                          // the product's key itself
      {product + "\\Update", false},             // the loader's own settings
      {product + "\\update\\x", false},
      {product + "\\Additional\\Devices\\X", false},
      {"Software\\Tervani\\Kinetra Studio\\7.1\\Uninstall", false},
      {"Software\\Other", false},
      {"\\" + product + "\\Uninstall", false},  // the caller takes leading backslashes off
      {product + "\\\\Uninstall", false},       // empty part
      {product + "\\..\\Uninstall", false},
      {product + "\\.", false},
      {product + "\\a/b", false},
      {product + "\\a\nb", false},
      {product + "\\ a", false},
      {product + "\\" + std::string(256, 'x'), false},
      {product + "\\" + std::string(255, 'x'), true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUninstallKey(c.Key, product), c.Ok) << c.Key.substr(0, 120);
}

TEST(VersionFile, ParseAndCompareVersions) {
  struct SCase {
    const char* Text;
    bool Ok;
    uint32_t MS, LS;
  } cases[] = {
      {"7", true, 7u << 16, 0},
      {"7.1", true, 7u << 16 | 1, 0},
      {"7.1.5", true, 7u << 16 | 1, 5u << 16},
      {"7.1.5.2", true, 7u << 16 | 1, 5u << 16 | 2},
      {"65535.65535.65535.65535", true, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"007.0000000000000000001", true, 7u << 16 | 1, 0},
      // What the packing tool refuses: nothing spills into a neighbour or wraps.
      {"1.2.3.4.5", false, 0, 0},
      {"-1.0.0.0", false, 0, 0},
      {"65536", false, 0, 0},
      {"7.70000.0.0", false, 0, 0},
      {"99999999999", false, 0, 0},
      {"+7", false, 0, 0},
      {" 7", false, 0, 0},
      {"7.", false, 0, 0},
      {".7", false, 0, 0},
      {"", false, 0, 0},
      {"x", false, 0, 0},
      {"7.x.2", false, 0, 0},
  };
  // The packing tool takes and refuses the same texts.
  const std::string dir = platform::MakeTempDir("ks-ver-");
  std::string script =
      "import importlib.machinery,sys\n"
      "m=importlib.machinery.SourceFileLoader('tool',sys.argv[1]).load_module()\n"
      "out=open(sys.argv[2],'w')\n"
      "for v in sys.argv[3:]:\n"
      " try:\n  m.check_version(v); out.write('1')\n"
      " except SystemExit:\n  out.write('0')\n";
  std::vector<std::string> args = {"python3", "-c", script, updtest::CServer::Tool(), dir + "/verdicts"};
  std::string expected;
  for (const auto& c : cases) {
    SVersion v{1, 1};
    EXPECT_EQ(ParseVersion(c.Text, v), c.Ok) << c.Text;
    EXPECT_EQ(v.MS, c.MS) << c.Text;
    EXPECT_EQ(v.LS, c.LS) << c.Text;
    args.push_back(c.Text);
    expected += c.Ok ? '1' : '0';
  }
  EXPECT_EQ(updtest::RunProgram(args), 0);
  EXPECT_EQ(updtest::ReadFile(dir + "/verdicts"), expected);
  std::filesystem::remove_all(dir);
  auto version = [](const char* text) {
    SVersion v;
    EXPECT_TRUE(ParseVersion(text, v)) << text;
    return v;
  };
  const SVersion installed{7u << 16 | 1, 0};  // 7.1.0.0
  EXPECT_FALSE(IsNewerVersion(version("7.1"), installed));
  EXPECT_FALSE(IsNewerVersion(version("7.1.0.0"), installed));
  EXPECT_TRUE(IsNewerVersion(version("7.1.0.1"), installed));
  EXPECT_TRUE(IsNewerVersion(version("7.2"), installed));
  EXPECT_FALSE(IsNewerVersion(version("6.9.9.9"), installed));
  EXPECT_TRUE(IsNewerVersion(version("0.0.0.1"), SVersion{}));
  EXPECT_EQ(FormatVersion(installed), "7.1.0.0");
}

TEST(VersionFile, SizeTextsAndProgress) {
  struct SCase {
    int64_t Bytes;
    const char* Text;
  } cases[] = {{0, "0B"},          {1, "1B"},         {1024, "1024B"},        {1025, "1KB"},
               {1536, "1.5KB"},    {1048576, "1024KB"}, {1048577, "1MB"},     {50 * 1048576LL, "50MB"},
               {1288490189, "1.2GB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.Bytes), c.Text) << c.Bytes;
  EXPECT_EQ(FormatFileSize(1536, ","), "1,5KB");
  EXPECT_EQ(ProgressPercent(50, 200), 25);
  EXPECT_EQ(ProgressPercent(199, 200), 99);
  EXPECT_EQ(ProgressPercent(200, 200), 100);
  EXPECT_EQ(ProgressPercent(10, -1), 0);
  EXPECT_EQ(ProgressPercent(10, 0), 0);
}

// The loader speaks the installation's language: German from the built-in table, English from
// the installation's catalogue.
TEST(VersionFile, LoaderTextsFollowTheLanguage) {
  ASSERT_TRUE(platform::LoadLanguage("DE"));
  EXPECT_EQ(UpdaterText(12), "Es konnte keine Verbindung zum Update-Server hergestellt werden.");
  EXPECT_EQ(UpdaterText(18), "Das Update wurde erfolgreich heruntergeladen.\nMöchten Sie es jetzt installieren?");
  EXPECT_EQ(UpdaterTextF(22, "7.1.0.0"), "Ein Update auf Version 7.1.0.0 ist verfügbar");
  EXPECT_EQ(UpdaterTextF(23, "5MB"), " (Größe = 5MB)");
  EXPECT_EQ(UpdaterText(13), "");

  ASSERT_TRUE(platform::LoadLanguage("EN"));
  EXPECT_EQ(UpdaterText(10), "No updates available!");
  EXPECT_EQ(UpdaterText(18), "The update has been downloaded successfully.\nDo you want to install it now?");
  EXPECT_EQ(UpdaterTextF(23, "5MB"), " (Size = 5MB)");
  EXPECT_EQ(UpdaterTextF(30, "Kinetra7"), "Kinetra7 is still running.");
  // Why the server was not reached, as the user reads it.
  EXPECT_EQ(platform::LoadString(16715, {"http://h/x"}),
            "The update server redirects to the unencrypted address \"http://h/x\": the redirect is not followed.");
  EXPECT_EQ(platform::LoadString(16717, {"65536"}), "The server's answer is too large (at most 65536 bytes).");
  ASSERT_TRUE(platform::LoadLanguage("DE"));
}

TEST(ArchiveNames, OnlyNamesInsideTheFolder) {
  for (const char* good : {"a", "a/b", "dir/", "a/b/c.txt", "..a", "a..", ".hidden"})
    EXPECT_TRUE(IsConfinedEntryName(good)) << good;
  for (const char* bad : {"", "/", "/etc/passwd", "../x", "a/../../x", "a/..", "..", "./a", "a//b", "a\\b", "//x"})
    EXPECT_FALSE(IsConfinedEntryName(bad)) << bad;
}

}  // namespace
}  // namespace updater
