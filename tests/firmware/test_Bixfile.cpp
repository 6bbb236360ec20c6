#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Bixfile.h"
#include "FirmwareImage.h"
#include "FirmwareTestFiles.h"
#include "KnownFolders.h"
#include "StringTable.h"

using namespace firmware;
using namespace firmware_test;
namespace fs = std::filesystem;

namespace {

std::string AsString(const Bytes& b)
{
  return std::string(b.begin(), b.end());
}

// "a/a/.../" with `levels` folders.
std::string Deep(int levels)
{
  std::string name;
  for (int i = 0; i < levels; ++i)
    name += "a/";
  return name;
}

std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kFirmware =
    AsString(Join({Record('S', 1, Text("VX5-*")), Record('S', 3, Text("0110.05K03")),
                   Record('S', 6, Join({Le32(0x08008100), Bytes(3000, 0x5A)}))}));
const std::string kBootloader = AsString(Join({Record('S', 3, Text("0999.01B02")), Record('S', 6, Join({Le32(0x08000000), {1, 2}}))}));

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override { Dir = platform::MakeTempDir("ks-bix-"); }
  void TearDown() override { fs::remove_all(Dir); }

  std::string Make(const std::vector<SZipEntry>& entries, const std::string& comment, const char* name = "p.bix")
  {
    const std::string path = Dir + "/" + name;
    WriteZip(path, entries, comment);
    return path;
  }

  std::string Good()
  {
    return Make({{"Firmware/fw.bin", kFirmware},
                 {"605.0000.05.xdc", "<xdc/>"},
                 {"boot.BIN", kBootloader},
                 {"third.bin", "never read"},
                 {"Devices/", ""},
                 {"Devices/vx5.xdd", "<xdd/>"},
                 {"readme.txt", "hello"}},
                SignedComment("Compatible=0110.05,0120.05\r\nMinVersion=B\r\nMaxVersion=K,ZZ\r\n"));
  }

  std::string Dir;
};

}  // namespace

TEST_F(PackageTest, GoodPackageHandsOnTheCheckedBytes)
{
  std::unique_ptr<CPackageArchive> archive;
  NewPackageArchive(archive);
  ASSERT_TRUE(OpenPackage(*archive, Good())) << archive->Error();

  Bytes image;
  ASSERT_TRUE(ExtractFirstImage(*archive, image));
  EXPECT_EQ(AsString(image), kFirmware);
  SFirmwareImage firmware;
  ASSERT_EQ(ReadFirmwareImage(image, firmware), 0);
  EXPECT_EQ(firmware.FirmwarePrefix, "0110.05");
  Bytes boot;
  ASSERT_TRUE(ExtractSecondImage(*archive, boot));
  EXPECT_EQ(AsString(boot), kBootloader);

  std::vector<std::string> names{"stale"};
  std::array<std::string, 3> info;
  EXPECT_TRUE(ReadPackageInfo(*archive, names, info));
  EXPECT_EQ(names, (std::vector<std::string>{"Firmware/fw.bin", "605.0000.05.xdc", "boot.BIN", "third.bin", "Devices/",
                                              "Devices/vx5.xdd", "readme.txt"}));
  EXPECT_EQ(info, (std::array<std::string, 3>{"0110.05,0120.05", "B", "K,ZZ"}));

  const std::string out = Dir + "/eds";
  fs::create_directory(out);
  std::ofstream(out + "/605.0000.05.xdc") << "old";
  EXPECT_TRUE(ExtractPackageEntry(*archive, "605.0000.05.xdc", out));
  EXPECT_EQ(ReadFile(out + "/605.0000.05.xdc"), "<xdc/>");
  EXPECT_TRUE(ExtractPackageEntry(*archive, "Devices/vx5.xdd", out));
  EXPECT_EQ(ReadFile(out + "/Devices/vx5.xdd"), "<xdd/>");
  EXPECT_FALSE(ExtractPackageEntry(*archive, "devices/VX5.xdd", out));

  FreePackageArchive(archive);
  EXPECT_EQ(archive, nullptr);
}

TEST_F(PackageTest, HostileOrDamagedPackagesAreRefusedWhole)
{
  const std::string comment = SignedComment("Compatible=\nMinVersion=\nMaxVersion=\n");
  const std::string good = Good();
  const std::string bytes = ReadFile(good);
  const std::string truncated = Dir + "/truncated.bix";
  std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const std::string notZip = Dir + "/text.bix";
  std::ofstream(notZip) << "Compatible=0110.05\n";
  // Stored uncompressed bytes with one changed: only the ZIP CRC-32 can tell.
  std::string flipped = bytes;
  const size_t at = flipped.find("hello");
  ASSERT_NE(at, std::string::npos);
  flipped[at] = 'j';
  const std::string crc = Dir + "/crc.bix";
  std::ofstream(crc, std::ios::binary) << flipped;

  // Two entries of one name: which one a reader by name takes is up to the reader.
  std::string twice = ReadFile(Make({{"a.xdc", "first"}, {"b.xdc", "second"}}, comment, "twice.bix"));
  for (size_t at = twice.find("b.xdc"); at != std::string::npos; at = twice.find("b.xdc"))
    twice[at] = 'a';
  const std::string duplicate = Dir + "/duplicate.bix";
  std::ofstream(duplicate, std::ios::binary) << twice;

  const auto text = [](int id, std::initializer_list<std::string_view> values = {}) {
    return platform::LoadString(id, values);
  };
  // Each refusal says its own reason in the program's words.
  const struct {
    const char* Name;
    std::string Path;
    std::string Says;
  } cases[] = {
      {"name twice", duplicate, text(16608)},
      {"parent folder", Make({{"../evil.xdc", "x"}}, comment, "a.bix"), text(15635, {"../evil.xdc"})},
      {"parent inside", Make({{"a/../../evil.xdc", "x"}}, comment, "b.bix"), text(15635, {"a/../../evil.xdc"})},
      {"absolute", Make({{"/tmp/evil.xdc", "x"}}, comment, "c.bix"), text(15635, {"/tmp/evil.xdc"})},
      {"backslash", Make({{"..\\evil.xdc", "x"}}, comment, "d.bix"), text(15635, {"..\\evil.xdc"})},
      {"link", Make({{"fw.bin", kFirmware}, {"cfg.xdc", "/etc/passwd", true}}, comment, "e.bix"),
       text(15637, {"cfg.xdc"})},
      // Names that cannot all be made on disk: a file that is also a folder, too deep, too long.
      {"file and folder", Make({{"m.xdd", "a"}, {"m.xdd/n.xdd", "b"}}, comment, "f.bix"), text(16604, {"m.xdd"})},
      {"folder and file", Make({{"m.xdd/", ""}, {"m.xdd", "a"}}, comment, "g.bix"), text(16604, {"m.xdd"})},
      {"deep", Make({{Deep(3000) + "x.xdd", "a"}}, comment, "h.bix"), "länger als 1024 Byte"},
      {"long part", Make({{std::string(256, 'n') + ".xdd", "a"}}, comment, "i.bix"), "länger als 255 Byte"},
      {"truncated", truncated, text(16607)},
      {"not a zip", notZip, text(16606)},
      {"entry crc", crc, text(15651, {"readme.txt"})},
      {"missing", Dir + "/missing.bix", "Das Archiv kann nicht gelesen werden: "},
      {"folder", Dir, "Das Archiv kann nicht gelesen werden: "},
  };
  for (const auto& c : cases) {
    CPackageArchive archive;
    EXPECT_FALSE(OpenPackage(archive, c.Path)) << c.Name;
    EXPECT_FALSE(archive.Error().empty()) << c.Name;
    EXPECT_NE(archive.ErrorText().find(c.Says), std::string::npos) << c.Name << ": " << archive.ErrorText() << " / " << archive.Error();
    EXPECT_TRUE(archive.Entries().empty()) << c.Name;
    Bytes image;
    EXPECT_FALSE(ExtractFirstImage(archive, image)) << c.Name;
  }
  EXPECT_FALSE(fs::exists(fs::path(Dir).parent_path() / "evil.xdc"));
}

TEST_F(PackageTest, SizesAreBounded)
{
  const std::string path = Good();
  const struct {
    const char* Name;
    SPackageLimits Limits;
  } cases[] = {{"file", {.MaxFileBytes = 100}},
               {"entries", {.MaxEntries = 6}},
               {"one entry", {.MaxEntryBytes = 2999}},
               {"all entries", {.MaxTotalBytes = 3100}}};
  for (const auto& c : cases) {
    CPackageArchive archive;
    EXPECT_FALSE(OpenPackage(archive, path, c.Limits)) << c.Name;
    EXPECT_FALSE(archive.ErrorText().empty()) << c.Name;
  }
  CPackageArchive archive;
  EXPECT_TRUE(OpenPackage(archive, path, {.MaxEntries = 7, .MaxEntryBytes = 3100}));
  // Entry names: "Firmware/fw.bin" has two levels and 15 characters.
  EXPECT_FALSE(OpenPackage(archive, path, {.MaxNameDepth = 1}));
  EXPECT_FALSE(OpenPackage(archive, path, {.MaxNameBytes = 14}));
  EXPECT_TRUE(OpenPackage(archive, path, {.MaxNameBytes = 15, .MaxNameDepth = 2}));
}

TEST_F(PackageTest, WrongCrcInsideAnImageIsCaughtBeforeUse)
{
  std::string bad = kFirmware;
  bad[bad.size() - 10] ^= 0x01;
  CPackageArchive archive;
  ASSERT_TRUE(OpenPackage(archive, Make({{"fw.bin", bad}}, SignedComment("Compatible=\nMinVersion=\nMaxVersion=\n"))));
  Bytes image;
  ASSERT_TRUE(ExtractFirstImage(archive, image));
  SFirmwareImage firmware;
  EXPECT_EQ(ReadFirmwareImage(image, firmware), kImageFormatError);
  EXPECT_TRUE(firmware.ProgramImage.empty());
  EXPECT_FALSE(ExtractSecondImage(archive, image));
}

TEST_F(PackageTest, IdentityAndVersionRange)
{
  CPackageArchive archive;
  ASSERT_TRUE(OpenPackage(archive, Good()));
  const struct {
    const char* Device;
    bool Expected;
  } cases[] = {
      {"0110.05K03", true}, {"0110.05B", true},   {"0110.05A99", false}, {"0110.05K", true},
      {"0110.05L", false},  {"0110.05AB", false}, {"0110.0512", false},  {"0110.05", false},
      {"0120.05A", true},   {"0120.05ZZ", true},  {"0120.05AAA", false}, {"0130.05K03", false},
      {"", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsPackageCompatible(archive, c.Device), c.Expected) << c.Device;
}

TEST_F(PackageTest, CommentRulesOfKeyAndLists)
{
  auto open = [&](const std::string& comment) {
    CPackageArchive archive;
    EXPECT_TRUE(OpenPackage(archive, Make({{"fw.bin", kFirmware}}, comment)));
    return archive;
  };
  std::vector<std::string> names;
  std::array<std::string, 3> info;

  // A changed list no longer fits its key.
  const std::string signedText = SignedComment("Compatible=0110.05\nMinVersion=A\nMaxVersion=ZZ\n");
  std::string tampered = signedText;
  tampered.replace(tampered.find("0110.05"), 7, "0120.05");
  CPackageArchive forged = open(tampered);
  EXPECT_FALSE(ReadPackageInfo(forged, names, info));
  EXPECT_FALSE(IsPackageCompatible(forged, "0120.05K03"));
  EXPECT_FALSE(IsPackageCompatible(forged, ""));

  // Fewer than three lines: the key is the seed.
  CPackageArchive two = open("Compatible=0110.05\nKey=" + std::to_string(static_cast<int32_t>(kPackageKeySeed)));
  EXPECT_TRUE(ReadPackageInfo(two, names, info));
  EXPECT_TRUE(IsPackageCompatible(two, "0110.05K03"));
  EXPECT_FALSE(IsPackageCompatible(open("Compatible=0110.05\nKey=1"), "0110.05K03"));

  // A lower-case name counts for the information only; a blank after a comma separates.
  CPackageArchive lower = open(SignedComment("compatible=0110.05, 0120.05\nMinVersion=B\nMaxVersion=C\n"));
  EXPECT_TRUE(ReadPackageInfo(lower, names, info));
  EXPECT_EQ(info[0], "0110.05, 0120.05");
  EXPECT_TRUE(IsPackageCompatible(lower, "0130.05K03"));
  CPackageArchive blank = open(SignedComment("Compatible=0110.05, 0120.05\nMinVersion=B\nMaxVersion=C\n"));
  EXPECT_TRUE(IsPackageCompatible(blank, "0120.05K"));
  EXPECT_TRUE(IsPackageCompatible(blank, "0110.05C"));
  EXPECT_FALSE(IsPackageCompatible(blank, "0110.05D"));

  // A key written with a leading zero: the number fits, the text does not.
  const std::string three = "Compatible=0110.05\nMinVersion=A\nMaxVersion=ZZ\n";
  const int32_t key = ComputePackageKey(three);
  ASSERT_GT(key, 0);
  CPackageArchive zero = open(three + "Key=0" + std::to_string(key));
  EXPECT_TRUE(IsPackageCompatible(zero, "0110.05K03"));
  EXPECT_FALSE(ReadPackageInfo(zero, names, info));
}

TEST_F(PackageTest, ExtractionNeverFollowsALinkInTheTarget)
{
  CPackageArchive archive;
  ASSERT_TRUE(OpenPackage(archive, Good()));
  const std::string out = Dir + "/eds";
  const std::string elsewhere = Dir + "/elsewhere";
  fs::create_directories(out);
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, out + "/Devices");
  EXPECT_THROW(ExtractPackageEntry(archive, "Devices/vx5.xdd", out), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(elsewhere));

  std::ofstream(elsewhere + "/target") << "keep";
  fs::create_symlink(elsewhere + "/target", out + "/605.0000.05.xdc");
  EXPECT_THROW(ExtractPackageEntry(archive, "605.0000.05.xdc", out), std::runtime_error);
  EXPECT_EQ(ReadFile(elsewhere + "/target"), "keep");
}

TEST(ComputePackageKey, SumsTheFirstThreeLinesXoredWithTheFirstLength)
{
  // K = 1 ("A"); lines "A", "B", "C" add (65^1) + (66^1) + (67^1) = 64 + 67 + 66.
  EXPECT_EQ(ComputePackageKey("A\r\nB\nC\rD"), static_cast<int32_t>(kPackageKeySeed + 64 + 67 + 66));
  EXPECT_EQ(ComputePackageKey("A\nB\n"), static_cast<int32_t>(kPackageKeySeed));
  EXPECT_EQ(SplitCommentLines("a\r\n\nb\r"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitCommaText(" a, b ,\"c, d\",\"e\"\"f\",g h,"),
            (std::vector<std::string>{"a", "b", "c, d", "e\"f", "g", "h", ""}));
}
