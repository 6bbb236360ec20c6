#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FirmwareImage.h"
#include "FirmwareTestFiles.h"
#include "IntelHex.h"

using namespace firmware;
using namespace firmware_test;

TEST(Crc16, StandardCheckValue)
{
  const char* check = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(check), std::strlen(check)), 0x6F91);
  EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
}

TEST(ReadFirmwareImage, FillsEveryFieldFromItsRecord)
{
  const Bytes bin = Join({Record('V', 1, Le32(11)), Record('S', 1, Text("VX5-*,VX6-??")), Record('S', 2, Text("3,4")),
                          Record('S', 3, Text("0110.05K03\0junk")), Record('S', 4, Le32(7)), Record('S', 5, Le32(-2)),
                          Record('S', 9, Text("ignored")), Record('V', 2, Text("ignored")),
                          Record('S', 7, Join({Le32(0x10), {1, 2}})), Record('S', 6, Join({Le32(0x08008100), {9, 8, 7}}))});
  SFirmwareImage image;
  ASSERT_EQ(ReadFirmwareImage(bin, image), 0);
  EXPECT_EQ(image.FormatVersion, 11);
  EXPECT_EQ(image.CompatibleDevices, "VX5-*,VX6-??");
  EXPECT_EQ(image.CompatibleHardware, "3,4");
  EXPECT_EQ(image.FirmwareText, "0110.05K03");
  EXPECT_EQ(image.FirmwarePrefix, "0110.05");
  EXPECT_EQ(image.FirmwareVersion, "K03");
  EXPECT_EQ(image.Revision, 7);
  EXPECT_EQ(image.SubRevision, -2);
  EXPECT_EQ(image.ImageAddress, 0x08008100u);  // the later of types 6 and 7
  EXPECT_EQ(image.ProgramImage, (Bytes{9, 8, 7}));
  EXPECT_EQ(image.EepromData, (Bytes{1, 2}));
}

TEST(ReadFirmwareImage, ShortTextsAndEmptyImages)
{
  SFirmwareImage image;
  ASSERT_EQ(ReadFirmwareImage(Record('S', 3, Text("0110.05")), image), 0);
  EXPECT_EQ(image.FirmwareText, "0110.05");
  EXPECT_EQ(image.FirmwarePrefix, "");
  EXPECT_EQ(image.FormatVersion, 10);
  ASSERT_EQ(ReadFirmwareImage(Join({Record('S', 3, Text("0110.05K")), Record('S', 6, Le32(0x100))}), image), 0);
  EXPECT_EQ(image.FirmwarePrefix, "0110.05");
  EXPECT_EQ(image.FirmwareVersion, "K");
  EXPECT_TRUE(image.ProgramImage.empty());
  EXPECT_EQ(image.ImageAddress, 0x100u);
}

TEST(ReadFirmwareImage, FormatAndCrcErrorsLeaveNothingBehind)
{
  const Bytes good = Join({Record('S', 3, Text("0110.05K03")), Record('S', 6, Join({Le32(0x08008100), {1, 2, 3}}))});
  Bytes lastCrc = good;
  lastCrc.back() ^= 0x01;
  Bytes firstCrc = good;
  firstCrc[6] ^= 0x40;  // first text byte
  Bytes trailing = good;
  trailing.push_back('X');
  Bytes cut = good;
  cut.resize(cut.size() - 3);
  Bytes hugeLength = Record('S', 6, Le32(0));
  hugeLength[5] = 0x7F;
  const struct {
    const char* Name;
    Bytes Data;
  } cases[] = {{"crc of last record", lastCrc},
               {"crc of first record", firstCrc},
               {"garbage after last record", trailing},
               {"record cut short", cut},
               {"length beyond the data", hugeLength},
               {"address word cut short", Record('S', 6, {1, 2})},
               {"number cut short", Record('V', 1, {1})},
               {"unknown tag", Join({Bytes{'X'}, Record('S', 4, Le32(1))})}};
  for (const auto& c : cases) {
    SFirmwareImage image;
    ASSERT_EQ(ReadFirmwareImage(good, image), 0);
    EXPECT_EQ(ReadFirmwareImage(c.Data, image), kImageFormatError) << c.Name;
    EXPECT_TRUE(image.ProgramImage.empty() && image.FirmwareText.empty()) << c.Name;
  }
}

TEST(ReadFirmwareImage, NothingOfAnEarlierImageSurvives)
{
  SFirmwareImage image;
  ASSERT_EQ(ReadFirmwareImage(Join({Record('S', 1, Text("VX5-*")), Record('S', 3, Text("0110.05K03")),
                                    Record('S', 7, Join({Le32(0), {5}})), Record('S', 6, Join({Le32(0x100), {1}}))}),
                              image),
            0);
  ASSERT_EQ(ReadFirmwareImage(Record('S', 3, Text("0120.05B01")), image), 0);
  EXPECT_EQ(image.FirmwareText, "0120.05B01");
  EXPECT_EQ(image.CompatibleDevices, "");
  EXPECT_TRUE(image.ProgramImage.empty());
  EXPECT_TRUE(image.EepromData.empty());
  EXPECT_EQ(image.ImageAddress, 0u);

  ASSERT_EQ(ReadFirmwareImage({}, image), 0);
  EXPECT_EQ(image.FormatVersion, 10);
  EXPECT_EQ(image.FirmwareText, "");
}

namespace {

struct SHexResult {
  int Code;
  std::string Reason;
  SFirmwareImage Firmware;
  Bytes Eeprom;
  uint32_t EepromAddress = 0xDEAD;
};

SHexResult Convert(const std::vector<std::string>& lines)
{
  SHexResult r;
  r.Firmware.ProgramImage = {0xEE};  // from an earlier load
  r.Firmware.FirmwareText = "0110.05K03";
  r.Eeprom = {0xEE};
  r.Code = ConvertHexToImage(lines, {r.Firmware, r.Eeprom, r.EepromAddress}, r.Reason);
  return r;
}

}  // namespace

TEST(ConvertHexToImage, LowAddressesGoToTheEepromOthersToTheProgram)
{
  const SHexResult eeprom = Convert({":0400000001020304F2", ":00000001FF"});
  ASSERT_EQ(eeprom.Code, 0);
  EXPECT_EQ(eeprom.Eeprom, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(eeprom.EepromAddress, 0u);
  EXPECT_TRUE(eeprom.Firmware.ProgramImage.empty());
  EXPECT_EQ(eeprom.Firmware.FirmwareText, "");
  EXPECT_EQ(eeprom.Firmware.FormatVersion, 0);

  const SHexResult program = Convert({":020000040800F2", ":0381000011223316", ":00000001FF"});
  ASSERT_EQ(program.Code, 0);
  EXPECT_EQ(program.Firmware.ImageAddress, 0x08008100u);
  EXPECT_EQ(program.Firmware.ProgramImage, (Bytes{0x11, 0x22, 0x33}));
  EXPECT_TRUE(program.Eeprom.empty());
}

TEST(ConvertHexToImage, GapsKeepEveryByteAtItsAddress)
{
  // Two blocks at 0x08008100 and 0x08008104: the second must land at offset 4.
  const SHexResult r = Convert({":020000040800F2", ":0281000011224A", ":02810400AABB14", ":00000001FF"});
  ASSERT_EQ(r.Code, 0) << r.Reason;
  EXPECT_EQ(r.Firmware.ImageAddress, 0x08008100u);
  EXPECT_EQ(r.Firmware.ProgramImage, (Bytes{0x11, 0x22, 0xFF, 0xFF, 0xAA, 0xBB}));
}

TEST(ConvertHexToImage, ErrorsFailWarningsDoNot)
{
  const SHexResult bad = Convert({":0100000001FD"});
  EXPECT_EQ(bad.Code, kHexConvertError);
  EXPECT_EQ(bad.Reason, "1 Error: Checksum error @ line 1; calculated 0x02 expected 0xFD");
  EXPECT_TRUE(bad.Eeprom.empty());
  EXPECT_TRUE(bad.Firmware.ProgramImage.empty());

  const SHexResult srec = Convert({"S00600004844521B", "S1130000285F245F2212226A000424290008237C2A"});
  EXPECT_EQ(srec.Code, kHexConvertError);
  EXPECT_EQ(srec.Reason, "1 Error: Intel HEX File decode aborted; ':' missing in first line.");

  const SHexResult warned = Convert({":0100100011DE", ":0100100011DE", ":00000001FF"});
  EXPECT_EQ(warned.Code, 0);
  EXPECT_EQ(warned.Reason, "1 Warning: Location 0x00000010 already contains data 0x11");

  const SHexResult wide =
      Convert({":020000040000FA", ":0100100011DE", ":020000040800F2", ":0100000011EE", ":00000001FF"});
  EXPECT_EQ(wide.Code, kHexConvertError);
  EXPECT_EQ(wide.Reason, "HEX data from 0x00000010 to 0x08000000 too large for one image");
  EXPECT_TRUE(wide.Eeprom.empty());
}

TEST(ConvertHexToImage, AFileWithoutItsEndOfFileRecordIsRefused)
{
  // A large image written out and cut in the middle reads without a single record error.
  CHexImage whole;
  for (uint32_t a = 0; a < 0x4000; ++a)
    whole.Bytes[0x08000000u + a] = static_cast<uint8_t>(a * 7);
  std::ostringstream out;
  WriteHexImage(out, whole);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.back(), ":00000001FF");
  ASSERT_EQ(Convert(lines).Code, 0);

  const std::vector<std::vector<std::string>> cut = {
      {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2)},
      {lines.begin(), lines.end() - 1},
      {},
      {":0100100011DE", ":"},  // the lone mark ends the reading before the record would come
  };
  for (const auto& part : cut) {
    const SHexResult r = Convert(part);
    EXPECT_EQ(r.Code, kHexConvertError) << part.size();
    EXPECT_EQ(r.Reason, "End Of File record missing; Intel HEX File incomplete.");
    EXPECT_TRUE(r.Firmware.ProgramImage.empty());
    EXPECT_TRUE(r.Eeprom.empty());
  }
}

TEST(SplitTextLines, AnyLineEndAndByteOrderMark)
{
  const std::string text = "\xEF\xBB\xBF" "a\r\nb\rc\n\nd";
  EXPECT_EQ(SplitTextLines({reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
            (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

TEST(LoadOperations, EachLoadReplacesWhatAnEarlierOneLeft)
{
  SFirmwareImage firmware;
  Bytes eeprom;
  uint32_t eepromAddress = 0;
  std::string package = "stale";
  std::vector<std::string> log;
  auto logger = [&](const std::string& s) { log.push_back(s); };
  auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };

  ASSERT_EQ(LoadFirmwareHexFile(bytes(":0400000001020304F2\r\n:00000001FF\r\n"), {firmware, eeprom, eepromAddress},
                                package, logger),
            0);
  EXPECT_EQ(eeprom, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(package, "");
  EXPECT_TRUE(log.empty());

  // A .bin without a data-EEPROM part: the HEX EEPROM image of the earlier check must not be written with it.
  const Bytes bin = Join({Record('S', 3, Text("0110.05K03")), Record('S', 6, Join({Le32(0x08008100), {1}}))});
  ASSERT_EQ(LoadFirmwareImage(bin, firmware, eeprom, package), 0);
  EXPECT_TRUE(eeprom.empty());
  EXPECT_EQ(package, "0110.05K03");

  Bytes broken = bin;
  broken.back() ^= 1;
  EXPECT_EQ(LoadFirmwareImage(broken, firmware, eeprom, package), kImageFormatError);
  EXPECT_EQ(package, "");
  EXPECT_TRUE(firmware.ProgramImage.empty());

  ASSERT_EQ(LoadFirmwareImage(bin, firmware, eeprom, package), 0);
  EXPECT_EQ(LoadFirmwareHexFile(bytes(":0100000001FD\n"), {firmware, eeprom, eepromAddress}, package, logger),
            kImageFormatError);
  EXPECT_EQ(log, std::vector<std::string>{
                     "Error parsing HEX-File (1 Error: Checksum error @ line 1; calculated 0x02 expected 0xFD)"});
  EXPECT_EQ(package, "");
  EXPECT_TRUE(firmware.ProgramImage.empty());
}

TEST(LoadOperations, BootloaderImageNeedsAVersionText)
{
  SFirmwareImage boot;
  ASSERT_EQ(LoadBootloaderImage(Join({Record('S', 3, Text("0999.01B02")), Record('S', 6, Join({Le32(0), {1}}))}), boot),
            0);
  EXPECT_EQ(boot.FirmwarePrefix, "0999.01");
  EXPECT_EQ(LoadBootloaderImage(Record('S', 3, Text("0999.01")), boot), -1);
  EXPECT_TRUE(boot.ProgramImage.empty());
  EXPECT_EQ(LoadBootloaderImage(Record('X', 3, Text("0999.01B02")), boot), -1);
}
