#include "IntelHex.h"

#include <cstdio>
#include <iterator>
#include <vector>

namespace firmware {
namespace {

std::string Hex8(uint32_t v)
{
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
  return buf;
}

std::string Hex2(uint32_t v)
{
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(v & 0xFF));
  return buf;
}

int HexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

void DecodeRecord(CHexImage& image, std::string_view rec, uint32_t line)
{
  const std::string n = std::to_string(line);
  const size_t pairs = rec.size() / 2;
  auto pair = [&](size_t i) { return ParseHexPair(image, rec.substr(2 * i, 2)); };

  uint8_t sum = 0;
  uint8_t stored = 0;
  for (size_t i = 0; i < pairs && !image.Aborted; ++i) {
    stored = pair(i);
    sum = static_cast<uint8_t>(sum + stored);
  }
  if (image.Aborted)
    return;
  if (rec.size() % 2 != 0)
    AddHexError(image, "Odd number of characters in line " + n);
  if (sum != 0) {
    AddHexError(image, "Checksum error @ line " + n + "; calculated 0x" + Hex2(sum - stored) + " expected 0x" +
                           Hex2(stored));
    return;
  }
  // Header and checksum need five pairs; no field is read beyond the token.
  if (pairs < 5) {
    AddHexError(image, "Record too short @ line " + n);
    return;
  }
  const uint8_t length = pair(0);
  const uint16_t offset = static_cast<uint16_t>(pair(1) << 8 | pair(2));
  const uint8_t type = pair(3);
  if (type != 1 && pairs < size_t{length} + 5) {
    AddHexError(image, "Record too short @ line " + n);
    return;
  }
  auto b = [&](size_t i) { return uint32_t{pair(4 + i)}; };

  switch (type) {
    case 0:
      StoreDataRecord(image, length, offset, rec.substr(8));
      break;
    case 1:
      if (image.EofSeen)
        AddHexError(image, "Additional End Of File record @ line " + n + " found.");
      image.EofSeen = true;
      break;
    case 2:
    case 4:
      if (length != 2) {
        AddHexError(image, std::string(type == 2 ? "Extended Segment Address" : "Extended Linear Address") + " @ line " +
                               n + " not 2 bytes as required.");
        break;
      }
      image.BaseAddress = ((b(0) << 8) + b(1)) * (type == 2 ? 16u : 65536u);
      image.SegmentBase = type == 2;
      image.CurrentAddress = image.BaseAddress;
      break;
    case 3:
      if (length == 4 && !image.StartSegment.Present) {
        image.StartSegment.Present = true;
        image.StartSegment.Cs = static_cast<uint16_t>(b(0) << 8 | b(1));
        image.StartSegment.Ip = static_cast<uint16_t>(b(2) << 8 | b(3));
      } else if (image.StartSegment.Present) {
        AddHexError(image, "Start Segment Address record appears again @ line " + n + "; repeated record ignored.");
      } else if (image.StartLinear.Present) {
        AddHexError(image,
                    "Start Segment Address record found @ line " + n + " but Start Linear Address already exists.");
      } else {
        AddHexError(image, "Start Segment Address @ line " + n + " not 4 bytes as required.");
      }
      break;
    case 5:
      if (length == 4 && !image.StartLinear.Present) {
        image.StartLinear.Present = true;
        image.StartLinear.Eip = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
      } else if (image.StartLinear.Present) {
        AddHexError(image, "Start Linear Address record appears again @ line " + n + "; repeated record ignored.");
      } else if (image.StartSegment.Present) {
        AddHexError(image,
                    "Start Linear Address record found @ line " + n + " but Start Segment Address already exists.");
      } else {
        AddHexError(image, "Start Linear Address @ line " + n + " not 4 bytes as required.");
      }
      break;
    default:
      AddHexError(image, "Unknown Intel HEX record @ line " + n);
      break;
  }
}

void WriteRecord(std::ostream& out, uint8_t type, uint16_t offset, const std::vector<uint8_t>& data)
{
  std::string line = ":" + Hex2(static_cast<uint32_t>(data.size())) + Hex2(offset >> 8) + Hex2(offset) + Hex2(type);
  uint8_t sum = static_cast<uint8_t>(data.size() + (offset >> 8) + (offset & 0xFF) + type);
  for (uint8_t v : data) {
    line += Hex2(v);
    sum = static_cast<uint8_t>(sum + v);
  }
  line += Hex2(static_cast<uint8_t>(0x100 - sum));
  out << line << '\n';
  out.flush();
}

}  // namespace

uint8_t ParseHexPair(CHexImage& image, std::string_view pair)
{
  unsigned value = 0;
  for (char c : pair) {
    const int d = HexDigit(c);
    if (d < 0) {
      // After an abort nothing is reported any more: no text is even made.
      if (!image.Aborted)
        AddHexError(image, "Can't convert byte 0x" + std::string(pair) + " @ 0x" + Hex8(image.CurrentAddress) +
                               " to hex.");
      value = 0;
      continue;
    }
    value = value * 16 + static_cast<unsigned>(d);
  }
  return static_cast<uint8_t>(value);
}

void AddHexError(CHexImage& image, const std::string& text)
{
  if (image.Aborted)
    return;
  // A line of garbage gives an error per character pair: the list ends with one that says so.
  const bool last = image.Errors.size() + 1 >= kMaxHexMessages;
  image.Errors.push_back(std::to_string(image.Errors.size() + 1) + " Error: " +
                         (last ? std::string("Too many errors; Intel HEX File decode aborted.") : text));
  image.ErrorCount = static_cast<uint32_t>(image.Errors.size());
  if (last)
    image.Aborted = true;
}

void AddHexWarning(CHexImage& image, const std::string& text)
{
  if (image.Warnings.size() >= kMaxHexMessages)
    return;
  image.Warnings.push_back(std::to_string(image.Warnings.size() + 1) + " Warning: " + text);
  image.WarningCount = static_cast<uint32_t>(image.Warnings.size());
}

void StoreDataRecord(CHexImage& image, uint8_t length, uint16_t offset, std::string_view data)
{
  // Segment addresses are the segment base plus the offset modulo 64 KiB; linear ones run on
  // into the next 64 KiB.
  const auto at = [&](size_t i) {
    const uint32_t o = uint32_t{offset} + static_cast<uint32_t>(i);
    return image.BaseAddress + (image.SegmentBase ? (o & 0xFFFFu) : o);
  };
  image.CurrentAddress = at(0);
  for (size_t i = 0; i < length && !image.Aborted; ++i) {
    const std::string_view chars = data.substr(2 * i, 2);
    const uint8_t value = ParseHexPair(image, chars);
    // Counted before a byte is stored, so the map never grows beyond its bound.
    if (image.Bytes.size() >= image.MaxBytes && image.Bytes.count(image.CurrentAddress) == 0) {
      AddHexError(image, "More than " + std::to_string(image.MaxBytes) + " data bytes @ 0x" + Hex8(image.CurrentAddress) +
                             "; Intel HEX File decode aborted.");
      image.Aborted = true;
      break;
    }
    const auto [it, added] = image.Bytes.try_emplace(image.CurrentAddress, value);
    if (!added) {
      if (it->second == value)
        AddHexWarning(image, "Location 0x" + Hex8(image.CurrentAddress) + " already contains data 0x" +
                                 std::string(chars));
      else
        AddHexError(image, "Couldn't add 0x" + std::string(chars) + " @ 0x" + Hex8(image.CurrentAddress) +
                               "; already contains 0x" + Hex2(it->second));
    }
    image.CurrentAddress = at(i + 1);
  }
}

bool TakeFirstError(CHexImage& image, std::string& out)
{
  if (image.ErrorCount == 0 || image.Errors.empty())
    return false;
  out = std::move(image.Errors.front());
  image.Errors.pop_front();
  image.ErrorCount = static_cast<uint32_t>(image.Errors.size());
  return true;
}

bool TakeFirstWarning(CHexImage& image, std::string& out)
{
  if (image.WarningCount == 0 || image.Warnings.empty())
    return false;
  out = std::move(image.Warnings.front());
  image.Warnings.pop_front();
  image.WarningCount = static_cast<uint32_t>(image.Warnings.size());
  return true;
}

std::istream& ReadHexImage(std::istream& input, CHexImage& image)
{
  uint32_t line = 0;
  std::string token;
  while (input >> token) {
    ++line;
    if (token[0] != ':') {
      AddHexWarning(image, "Line without record mark ':' found @ line " + std::to_string(line));
      if (line == 1) {
        AddHexError(image, "Intel HEX File decode aborted; ':' missing in first line.");
        break;
      }
      continue;
    }
    if (token.size() == 1)
      break;
    DecodeRecord(image, std::string_view(token).substr(1), line);
    if (image.Aborted)
      break;
  }
  // Running out of tokens is the normal end, not a failure of the caller's stream.
  if (input.eof())
    input.clear(input.rdstate() & ~std::ios::failbit);
  return input;
}

std::ostream& WriteHexImage(std::ostream& output, const CHexImage& image)
{
  auto it = image.Bytes.begin();
  uint32_t upper = 0;
  if (it != image.Bytes.end()) {
    upper = it->first >> 16;
    WriteRecord(output, 4, 0, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)});
  }
  while (it != image.Bytes.end()) {
    const uint32_t first = it->first;
    if (first >> 16 != upper) {
      upper = first >> 16;
      WriteRecord(output, 4, 0, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)});
    }
    std::vector<uint8_t> data{it->second};
    uint32_t last = first;
    for (++it; it != image.Bytes.end() && data.size() < 16; ++it) {
      if (it->first != last + 1 || it->first >> 16 != upper)
        break;
      data.push_back(it->second);
      last = it->first;
    }
    WriteRecord(output, 0, static_cast<uint16_t>(first), data);
  }
  if (image.StartSegment.Present) {
    const uint16_t cs = image.StartSegment.Cs;
    const uint16_t ip = image.StartSegment.Ip;
    WriteRecord(output, 3, 0,
                {static_cast<uint8_t>(cs >> 8), static_cast<uint8_t>(cs), static_cast<uint8_t>(ip >> 8),
                 static_cast<uint8_t>(ip)});
  }
  if (image.StartLinear.Present) {
    const uint32_t eip = image.StartLinear.Eip;
    WriteRecord(output, 5, 0,
                {static_cast<uint8_t>(eip >> 24), static_cast<uint8_t>(eip >> 16), static_cast<uint8_t>(eip >> 8),
                 static_cast<uint8_t>(eip)});
  }
  WriteRecord(output, 1, 0, {});
  return output;
}

}  // namespace firmware
