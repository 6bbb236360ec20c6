#pragma once
// Firmware files made by the tests: .bin records and .bix packages.
#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Bixfile.h"
#include "FirmwareImage.h"

namespace firmware_test {

using Bytes = std::vector<uint8_t>;

inline Bytes Le32(int64_t v)
{
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

// Bytes of a text, NULs included: Text("a\0b") is three bytes.
template <size_t N>
Bytes Text(const char (&s)[N])
{
  return Bytes(s, s + N - 1);
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
  Bytes out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Record(char tag, uint8_t type, const Bytes& data)
{
  Bytes out{static_cast<uint8_t>(tag), type};
  const Bytes len = Le32(static_cast<int64_t>(data.size()));
  out.insert(out.end(), len.begin(), len.end());
  out.insert(out.end(), data.begin(), data.end());
  const uint16_t crc = firmware::Crc16(data.data(), data.size());
  out.push_back(static_cast<uint8_t>(crc));
  out.push_back(static_cast<uint8_t>(crc >> 8));
  return out;
}

struct SZipEntry {
  std::string Name;
  std::string Data;
  bool Link = false;
};

// A ZIP archive at `path` with these entries (in this order) and comment.
inline void WriteZip(const std::string& path, const std::vector<SZipEntry>& entries, const std::string& comment)
{
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip)
    throw std::runtime_error("zip_open failed");
  for (const auto& e : entries) {
    zip_source_t* src = zip_source_buffer(zip, e.Data.data(), e.Data.size(), 0);
    const zip_int64_t index = zip_file_add(zip, e.Name.c_str(), src, ZIP_FL_ENC_RAW);
    if (index < 0) {
      zip_source_free(src);
      zip_discard(zip);
      throw std::runtime_error("zip_file_add failed for " + e.Name);
    }
    if (e.Link)
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(0120777) << 16);
  }
  if (!comment.empty())
    zip_set_archive_comment(zip, comment.data(), static_cast<zip_uint16_t>(comment.size()));
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw std::runtime_error("zip_close failed");
  }
}

// A package comment whose "Key" line is right for its first three lines.
inline std::string SignedComment(const std::string& threeLines)
{
  return threeLines + "Key=" + std::to_string(firmware::ComputePackageKey(threeLines)) + "\r\n";
}

// A drive's saved factory configuration made from a device configuration (its text): one
// manufacturer value the restore writes back, 0x2332.00 marked as a factory value and given
// interpolationRate. Empty when the configuration has no such object.
inline std::string FactoryFileText(std::string xdc, int interpolationRate)
{
  const std::string from = R"(index="2332" name="Interpolationsrate" objectType="7")";
  const size_t at = xdc.find(from);
  if (at == std::string::npos)
    return {};
  xdc.insert(at + from.size(), R"( objFlags="00010000")");
  const size_t value = xdc.find(R"(actualValue="10")", at);
  if (value == std::string::npos)
    return {};
  xdc.replace(value, 16, "actualValue=\"" + std::to_string(interpolationRate) + "\"");
  return xdc;
}

}  // namespace firmware_test
