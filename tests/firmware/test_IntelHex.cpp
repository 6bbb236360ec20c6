#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "IntelHex.h"

using namespace firmware;

namespace {

CHexImage Read(const std::string& text)
{
  CHexImage image;
  std::istringstream in(text);
  ReadHexImage(in, image);
  return image;
}

std::vector<std::string> List(const std::deque<std::string>& d)
{
  return {d.begin(), d.end()};
}

std::string Write(const CHexImage& image)
{
  std::ostringstream out;
  WriteHexImage(out, image);
  return out.str();
}

}  // namespace

TEST(ReadHexImage, ReportsEachProblemWithItsText)
{
  struct SCase {
    const char* Name;
    std::string Input;
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
  };
  const std::vector<SCase> cases = {
      {"empty", "", {}, {}},
      {"second eof", ":00000001FF\n:00000001FF\n", {"1 Error: Additional End Of File record @ line 2 found."}, {}},
      {"checksum", ":0100000001FD\n", {"1 Error: Checksum error @ line 1; calculated 0x02 expected 0xFD"}, {}},
      {"no mark first",
       "S00600004844521B\n:00000001FF\n",
       {"1 Error: Intel HEX File decode aborted; ':' missing in first line."},
       {"1 Warning: Line without record mark ':' found @ line 1"}},
      {"no mark third", ":00000001FF\n\n\n:0100000011EE\nxx\n:0100010022DC\n", {},
       {"1 Warning: Line without record mark ':' found @ line 3"}},
      {"ela length", ":0400000408000000F0\n", {"1 Error: Extended Linear Address @ line 1 not 2 bytes as required."}, {}},
      {"esa length", ":0100000212EB\n", {"1 Error: Extended Segment Address @ line 1 not 2 bytes as required."}, {}},
      {"two sla",
       ":0400000508000100EE\n:0400000508000200ED\n",
       {"1 Error: Start Linear Address record appears again @ line 2; repeated record ignored."},
       {}},
      {"two ssa",
       ":0400000312345678E5\n:0400000312345679E4\n",
       {"1 Error: Start Segment Address record appears again @ line 2; repeated record ignored."},
       {}},
      {"short ssa after sla",
       ":0400000508000100EE\n:030000031234565E\n:0400000312345678E5\n",
       {"1 Error: Start Segment Address record found @ line 2 but Start Linear Address already exists."},
       {}},
      {"short sla after ssa",
       ":0400000312345678E5\n:03000005080001EF\n",
       {"1 Error: Start Linear Address record found @ line 2 but Start Segment Address already exists."},
       {}},
      {"short ssa", ":030000031234565E\n", {"1 Error: Start Segment Address @ line 1 not 4 bytes as required."}, {}},
      {"short sla", ":03000005080001EF\n", {"1 Error: Start Linear Address @ line 1 not 4 bytes as required."}, {}},
      {"unknown type", ":00000006FA\n", {"1 Error: Unknown Intel HEX record @ line 1"}, {}},
      {"odd length", ":00000001FF0\n", {"1 Error: Odd number of characters in line 1"}, {}},
      {"bad digit, bad checksum",
       ":01000000G0EF\n",
       {"1 Error: Can't convert byte 0xG0 @ 0x00000000 to hex.",
        "2 Error: Checksum error @ line 1; calculated 0x01 expected 0xEF"},
       {}},
      {"bad digit, checksum right: reported by both passes",
       ":01000000G0FF\n",
       {"1 Error: Can't convert byte 0xG0 @ 0x00000000 to hex.",
        "2 Error: Can't convert byte 0xG0 @ 0x00000000 to hex."},
       {}},
      {"same data twice",
       ":020010001122BB\n:020010001122BB\n",
       {},
       {"1 Warning: Location 0x00000010 already contains data 0x11",
        "2 Warning: Location 0x00000011 already contains data 0x22"}},
      {"other data", ":0100100011DE\n:0100100012DD\n",
       {"1 Error: Couldn't add 0x12 @ 0x00000010; already contains 0x11"}, {}},
      {"too short",
       ":00000001FF\n:10000000AA46\n:0000\n",
       {"1 Error: Record too short @ line 2", "2 Error: Record too short @ line 3"},
       {}},
  };
  for (const auto& c : cases) {
    const CHexImage image = Read(c.Input);
    EXPECT_EQ(List(image.Errors), c.Errors) << c.Name;
    EXPECT_EQ(List(image.Warnings), c.Warnings) << c.Name;
    EXPECT_EQ(image.ErrorCount, c.Errors.size()) << c.Name;
    EXPECT_EQ(image.WarningCount, c.Warnings.size()) << c.Name;
  }
}

TEST(ReadHexImage, AddressArithmeticOfAllRecordTypes)
{
  // ELA 0x0800, 16 bytes at 0x8100; ESA 0x1234, one byte at 0x0010; ELA 0x0001,
  // 16 bytes across a segment end, then offset 0x0010 again inside segment 1.
  const CHexImage image = Read(
      ":020000040800F2\n"
      ":10810000000102030405060708090A0B0C0D0E0FF7\n"
      ":020000021234B6\n"
      ":01001000AB44\n"
      ":020000040001F9\n"
      ":10FFF800101112131415161718191A1B1C1D1E1F81\n"
      ":01001000CC23\n"
      ":0400000312345678E5\n"
      ":0400000508000100EE\n"
      ":00000001FF\n");
  EXPECT_TRUE(image.Errors.empty()) << image.Errors.front();
  EXPECT_EQ(image.Bytes.at(0x08008100), 0x00);
  EXPECT_EQ(image.Bytes.at(0x0800810F), 0x0F);
  EXPECT_EQ(image.Bytes.at(0x00012350), 0xAB);
  EXPECT_EQ(image.Bytes.at(0x0001FFF8), 0x10);
  EXPECT_EQ(image.Bytes.at(0x00020007), 0x1F);
  EXPECT_EQ(image.Bytes.at(0x00010010), 0xCC);
  EXPECT_EQ(image.Bytes.size(), 16u + 1 + 16 + 1);
  EXPECT_TRUE(image.StartSegment.Present);
  EXPECT_EQ(image.StartSegment.Cs, 0x1234);
  EXPECT_EQ(image.StartSegment.Ip, 0x5678);
  EXPECT_TRUE(image.StartLinear.Present);
  EXPECT_EQ(image.StartLinear.Eip, 0x08000100u);
  EXPECT_TRUE(image.EofSeen);
  EXPECT_EQ(image.CurrentAddress, 0x00010011u);
}

TEST(ReadHexImage, SegmentOffsetsWrapWithinTheirSegment)
{
  // Segment 0x1000: a record from offset 0xFFF8 continues at offset 0 of the same segment, not
  // in the next 64 KiB as after a linear base. The top segment stays within its 64 KiB too,
  // and a linear base after a segment one counts on again.
  const CHexImage image = Read(
      ":020000021000EC\n"
      ":10FFF800101112131415161718191A1B1C1D1E1F81\n"
      ":02000002FFFFFE\n"
      ":04FFFE0001020304F5\n"
      ":020000040001F9\n"
      ":10FFF800101112131415161718191A1B1C1D1E1F81\n"
      ":00000001FF\n");
  EXPECT_TRUE(image.Errors.empty()) << image.Errors.front();
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(image.Bytes.at(0x0001FFF8 + i), 0x10 + i) << i;
    EXPECT_EQ(image.Bytes.at(0x00010000 + i), 0x18 + i) << i;
  }
  EXPECT_EQ(image.Bytes.at(0x0010FFEE), 0x01);  // 0xFFFF0 + 0xFFFE
  EXPECT_EQ(image.Bytes.at(0x0010FFEF), 0x02);
  EXPECT_EQ(image.Bytes.at(0x000FFFF0), 0x03);
  EXPECT_EQ(image.Bytes.at(0x000FFFF1), 0x04);
  EXPECT_EQ(image.Bytes.count(0x0010FFF0), 0u);
  // The linear record's first half lies on the first record's bytes (the same data, warned),
  // its second half in the next 64 KiB.
  EXPECT_EQ(image.WarningCount, 8u);
  EXPECT_EQ(image.Bytes.at(0x00020000), 0x18);
  EXPECT_EQ(image.Bytes.at(0x00020007), 0x1F);
  EXPECT_EQ(image.Bytes.size(), 16u + 4 + 8);
  EXPECT_EQ(image.CurrentAddress, 0x00020008u);

  // Reported addresses are those the bytes go to.
  const CHexImage bad = Read(":020000021000EC\n:0100100011DE\n:02FFFF00AAG056\n");
  ASSERT_EQ(bad.Errors.size(), 2u);
  EXPECT_EQ(bad.Errors[1], "2 Error: Can't convert byte 0xG0 @ 0x00010000 to hex.");
}

TEST(ReadHexImage, LineEndsBlanksAndLowerCaseMakeNoDifference)
{
  const std::string lf = ":020010001122BB\n:00000001FF\n:0100200033AC\n";
  const std::string mixed = "  :02001000aabb\r\n\r\n\t:020010001122bb\r:00000001ff\n\n :0100200033ac";
  const CHexImage a = Read(lf);
  const CHexImage b = Read(mixed);
  // "aabb" is a bad checksum: the first token of `mixed` only adds an error, and line numbers skip blank lines.
  ASSERT_EQ(List(b.Errors), std::vector<std::string>{"1 Error: Checksum error @ line 1; calculated 0xBC expected 0xBB"});
  EXPECT_EQ(a.Bytes, b.Bytes);
  EXPECT_EQ(b.Bytes.at(0x20), 0x33);  // stored after the End Of File record
}

TEST(ReadHexImage, LoneMarkEndsTheReading)
{
  const CHexImage image = Read(":0100100011DE\n:\n:0100110022CC\n");
  EXPECT_EQ(image.Bytes.size(), 1u);
  EXPECT_TRUE(image.Errors.empty());
}

TEST(TakeFirst, MovesTheOldestEntryOut)
{
  CHexImage image;
  AddHexError(image, "a");
  AddHexError(image, "b");
  std::string out = "unchanged";
  ASSERT_TRUE(TakeFirstError(image, out));
  EXPECT_EQ(out, "1 Error: a");
  EXPECT_EQ(image.ErrorCount, 1u);
  ASSERT_TRUE(TakeFirstError(image, out));
  EXPECT_EQ(out, "2 Error: b");
  out = "unchanged";
  EXPECT_FALSE(TakeFirstError(image, out));
  EXPECT_FALSE(TakeFirstWarning(image, out));
  EXPECT_EQ(out, "unchanged");
}

TEST(WriteHexImage, RecordLayout)
{
  CHexImage image;
  image.Bytes = {{0x08008100, 0x11}, {0x08008101, 0x22}, {0x08008102, 0x33}};
  EXPECT_EQ(Write(image), ":020000040800F2\n:0381000011223316\n:00000001FF\n");

  CHexImage across;
  for (uint32_t i = 0; i < 40; ++i)
    across.Bytes[0x0000FFF0 + i] = static_cast<uint8_t>(i);
  std::istringstream lines(Write(across));
  std::vector<std::string> records;
  for (std::string l; std::getline(lines, l);)
    records.push_back(l);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0], ":020000040000FA");
  EXPECT_EQ(records[1].substr(0, 9), ":10FFF000");
  EXPECT_EQ(records[2], ":020000040001F9");
  EXPECT_EQ(records[3].substr(0, 9), ":10000000");
  EXPECT_EQ(records[4].substr(0, 9), ":08001000");
  EXPECT_EQ(records[5], ":00000001FF");

  CHexImage apart;
  apart.Bytes = {{0x00001234, 0xAA}, {0x00011235, 0xBB}};
  EXPECT_EQ(Write(apart), ":020000040000FA\n:01123400AA0F\n:020000040001F9\n:01123500BBFD\n:00000001FF\n");

  CHexImage empty;
  empty.StartSegment = {0x1234, 0x5678, true};
  empty.StartLinear = {0x08000100, true};
  EXPECT_EQ(Write(empty), ":0400000312345678E5\n:0400000508000100EE\n:00000001FF\n");
}

TEST(WriteHexImage, RoundTripKeepsBytesAndStartAddresses)
{
  CHexImage image;
  for (uint32_t i = 0; i < 70; ++i)
    image.Bytes[0x0001FFE0 + i] = static_cast<uint8_t>(i * 7);
  for (uint32_t i = 0; i < 5; ++i)
    image.Bytes[0x08000000 + 3 * i] = static_cast<uint8_t>(0xF0 + i);  // gaps stay gaps
  image.StartLinear = {0x08000101, true};
  image.StartSegment = {0xF000, 0xFFF0, true};

  const CHexImage back = Read(Write(image));
  EXPECT_TRUE(back.Errors.empty());
  EXPECT_TRUE(back.Warnings.empty());
  EXPECT_EQ(back.Bytes, image.Bytes);
  EXPECT_EQ(back.StartLinear.Eip, image.StartLinear.Eip);
  EXPECT_EQ(back.StartSegment.Cs, image.StartSegment.Cs);
  EXPECT_EQ(back.StartSegment.Ip, image.StartSegment.Ip);
  EXPECT_TRUE(back.EofSeen);
  EXPECT_EQ(Write(back), Write(image));
}

TEST(ParseHexPair, BadCharacterCountsAsZeroAndConversionGoesOn)
{
  CHexImage image;
  image.CurrentAddress = 0x08008100;
  EXPECT_EQ(ParseHexPair(image, "G5"), 5);
  EXPECT_EQ(ParseHexPair(image, "5G"), 0);
  EXPECT_EQ(ParseHexPair(image, "GG"), 0);
  EXPECT_EQ(ParseHexPair(image, "fA"), 0xFA);
  EXPECT_EQ(image.ErrorCount, 4u);
  EXPECT_EQ(image.Errors.front(), "1 Error: Can't convert byte 0xG5 @ 0x08008100 to hex.");
}

// Files come from outside: a line of garbage, data repeated without end, or bytes far apart
// must not grow the lists or the byte map without bound, and the reading stops at the bound.
TEST(ReadHexImage, ListsAndBytesAreBounded)
{
  // One error per bad character pair: the list ends with the one that says it was cut.
  const CHexImage garbage = Read(":" + std::string(2'000'000, 'Z') + "\n:0100100011DE\n");
  ASSERT_EQ(garbage.Errors.size(), kMaxHexMessages);
  EXPECT_EQ(garbage.ErrorCount, kMaxHexMessages);
  EXPECT_EQ(garbage.Errors.back(), std::to_string(kMaxHexMessages) + " Error: Too many errors; Intel HEX File decode aborted.");
  EXPECT_TRUE(garbage.Aborted);
  EXPECT_TRUE(garbage.Bytes.empty()) << "the record after the abort is not read";

  // The same data again and again: warnings only, the list stops growing, the reading goes on.
  CHexImage sixteen;
  for (uint32_t i = 0; i < 16; ++i)
    sixteen.Bytes[0x10 + i] = static_cast<uint8_t>(i);
  const std::string records = Write(sixteen);
  const std::string dataRecord = records.substr(records.find('\n') + 1, records.find('\n', records.find('\n') + 1) - records.find('\n'));
  std::string repeated;
  for (int i = 0; i < 70; ++i)
    repeated += dataRecord;
  const CHexImage twice = Read(repeated + ":01003000339C\n");
  EXPECT_EQ(twice.Warnings.size(), kMaxHexMessages);
  EXPECT_EQ(twice.WarningCount, kMaxHexMessages);
  EXPECT_TRUE(twice.Errors.empty());
  EXPECT_FALSE(twice.Aborted);
  EXPECT_EQ(twice.Bytes.size(), 17u);

  // More bytes than an image may hold: the map stops at its bound, the reading ends there.
  for (const char* input : {":10000000000102030405060708090A0B0C0D0E0F78\n:0100100011DE\n",
                            ":0100100011DE\n:020000040100F9\n:10000000000102030405060708090A0B0C0D0E0F78\n"}) {
    CHexImage image;
    image.MaxBytes = 16;
    std::istringstream in(input);
    ReadHexImage(in, image);
    EXPECT_TRUE(image.Aborted) << input;
    EXPECT_EQ(image.Bytes.size(), 16u) << input;
    ASSERT_EQ(image.Errors.size(), 1u) << input;
    EXPECT_EQ(image.Errors.front().rfind("1 Error: More than 16 data bytes @ 0x", 0), 0u) << image.Errors.front();
  }
  // Bytes already stored do not count twice.
  CHexImage same;
  same.MaxBytes = 16;
  std::istringstream again(repeated);
  ReadHexImage(again, same);
  EXPECT_FALSE(same.Aborted);
  EXPECT_EQ(same.Bytes.size(), 16u);
}
