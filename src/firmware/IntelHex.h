#pragma once
// Intel HEX text (record types 00 to 05) in memory, with its reader and
// writer. The reader never fails as an operation: every problem becomes a
// numbered entry of the image's error or warning list.
//
// Files come from outside, so the reader is bounded: each list holds at most
// kMaxHexMessages entries, and the map at most MaxBytes bytes. The error that
// reaches either bound is the error list's last one and ends the reading
// (Aborted).
#include <cstdint>
#include <deque>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace firmware {

// Entries of the error and of the warning list at most.
inline constexpr size_t kMaxHexMessages = 1000;
// Stored bytes at most: as many as the largest image built from Intel HEX.
inline constexpr size_t kMaxHexBytes = size_t{16} << 20;

struct CHexImage {
  struct SStartSegment {
    uint16_t Cs = 0;
    uint16_t Ip = 0;
    bool Present = false;
  };
  struct SStartLinear {
    uint32_t Eip = 0;
    bool Present = false;
  };

  std::map<uint32_t, uint8_t> Bytes;
  uint32_t BaseAddress = 0;
  // BaseAddress came from an Extended Segment Address record: the offsets of a data record wrap
  // within the 64 KiB segment, where after a linear base they count on.
  bool SegmentBase = false;
  // Address of the data byte being stored; shown in conversion and overlap texts.
  uint32_t CurrentAddress = 0;
  SStartSegment StartSegment;
  SStartLinear StartLinear;
  std::deque<std::string> Warnings;
  uint32_t WarningCount = 0;
  std::deque<std::string> Errors;
  uint32_t ErrorCount = 0;
  bool EofSeen = false;
  // The reader stopped at a bound; nothing after that was read.
  bool Aborted = false;
  size_t MaxBytes = kMaxHexBytes;
};

// Reads every record of `input` into `image` (not cleared first).
std::istream& ReadHexImage(std::istream& input, CHexImage& image);
// Writes `image` as records, each followed by "\n" and a flush.
std::ostream& WriteHexImage(std::ostream& output, const CHexImage& image);

// Value of two hexadecimal digits; bad characters count as 0 and are reported.
uint8_t ParseHexPair(CHexImage& image, std::string_view pair);
// A full error list takes one last entry that says so and aborts the image;
// a full warning list takes no more.
void AddHexError(CHexImage& image, const std::string& text);
void AddHexWarning(CHexImage& image, const std::string& text);
// Stores `length` data bytes whose hex digits start at `data`; `data` must
// hold at least 2 * length characters.
void StoreDataRecord(CHexImage& image, uint8_t length, uint16_t offset, std::string_view data);
bool TakeFirstError(CHexImage& image, std::string& out);
bool TakeFirstWarning(CHexImage& image, std::string& out);

}  // namespace firmware
