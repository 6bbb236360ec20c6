#include "FirmwareImage.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "IntelHex.h"

namespace firmware {
namespace {

uint32_t Le32(const uint8_t* p)
{
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::string RecordText(const uint8_t* p, size_t n)
{
  const void* nul = std::memchr(p, 0, n);
  const size_t len = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : n;
  return std::string(reinterpret_cast<const char*>(p), len);
}

void SetFirmwareText(SFirmwareImage& image, std::string text)
{
  image.FirmwareText = std::move(text);
  if (image.FirmwareText.size() >= 8) {
    image.FirmwarePrefix = image.FirmwareText.substr(0, 7);
    image.FirmwareVersion = image.FirmwareText.substr(7);
  } else {
    image.FirmwarePrefix.clear();
    image.FirmwareVersion.clear();
  }
}

// One record's data: false on a record that cannot be taken as it stands.
bool ApplyRecord(SFirmwareImage& image, uint8_t tag, uint8_t type, const uint8_t* data, size_t n)
{
  const bool numeric = (tag == 'V' && type == 1) || (tag == 'S' && type >= 4 && type <= 7);
  if (numeric && n < 4)
    return false;  // a number or an address word cut short
  if (tag == 'V') {
    if (type == 1)
      image.FormatVersion = static_cast<int32_t>(Le32(data));
    return true;
  }
  switch (type) {
    case 1:
      image.CompatibleDevices = RecordText(data, n);
      break;
    case 2:
      image.CompatibleHardware = RecordText(data, n);
      break;
    case 3:
      SetFirmwareText(image, RecordText(data, n));
      break;
    case 4:
      image.Revision = static_cast<int32_t>(Le32(data));
      break;
    case 5:
      image.SubRevision = static_cast<int32_t>(Le32(data));
      break;
    case 6:
    case 7: {
      image.ImageAddress = Le32(data);
      auto& target = type == 6 ? image.ProgramImage : image.EepromData;
      target.assign(data + 4, data + n);
      break;
    }
    default:
      break;
  }
  return true;
}

}  // namespace

uint16_t Crc16(const uint8_t* bytes, size_t count)
{
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

int ReadFirmwareImage(std::span<const uint8_t> data, SFirmwareImage& image)
{
  // A fresh record each time: fields of an image checked earlier must never
  // ride along with a later file that does not carry them.
  image = SFirmwareImage{};
  image.FormatVersion = 10;
  size_t pos = 0;
  while (pos < data.size()) {
    const uint8_t tag = data[pos];
    if ((tag != 'S' && tag != 'V') || data.size() - pos < 6) {
      image = SFirmwareImage{};
      return kImageFormatError;
    }
    const uint8_t type = data[pos + 1];
    const uint64_t length = Le32(&data[pos + 2]);
    pos += 6;
    if (length + 2 > data.size() - pos) {
      image = SFirmwareImage{};
      return kImageFormatError;
    }
    const uint8_t* body = &data[pos];
    const size_t n = static_cast<size_t>(length);
    const uint16_t stored = static_cast<uint16_t>(body[n] | body[n + 1] << 8);
    if (Crc16(body, n) != stored || !ApplyRecord(image, tag, type, body, n)) {
      image = SFirmwareImage{};
      return kImageFormatError;
    }
    pos += n + 2;
  }
  return 0;
}

int ConvertHexToImage(const std::vector<std::string>& lines, const SHexTarget& target, std::string& reason)
{
  target.Firmware = SFirmwareImage{};
  target.EepromImage.clear();
  target.EepromImageAddress = 0;

  std::stringstream text;
  for (const auto& line : lines)
    text << line << '\n';
  CHexImage hex;
  ReadHexImage(text, hex);
  if (hex.ErrorCount != 0) {
    TakeFirstError(hex, reason);
    return kHexConvertError;
  }
  // A file cut short (a copy broken off, a download not finished) reads without a single
  // error: only its missing last record tells it from a whole one.
  if (!hex.EofSeen) {
    reason = "End Of File record missing; Intel HEX File incomplete.";
    return kHexConvertError;
  }
  TakeFirstWarning(hex, reason);
  if (hex.Bytes.empty())
    return 0;

  const uint32_t low = hex.Bytes.begin()->first;
  const uint32_t high = hex.Bytes.rbegin()->first;
  if (high - low >= kMaxHexImageSpan) {
    char buf[120];
    std::snprintf(buf, sizeof buf, "HEX data from 0x%08X to 0x%08X too large for one image", low, high);
    reason = buf;
    return kHexConvertError;
  }
  // The drive writes the image from its start address on: every byte must
  // stay at its offset, so gaps are kept as erased bytes instead of closed up.
  std::vector<uint8_t> bytes(size_t{high - low} + 1, 0xFF);
  for (const auto& [address, value] : hex.Bytes)
    bytes[address - low] = value;
  if (low <= 0x0F) {
    target.EepromImageAddress = low;
    target.EepromImage = std::move(bytes);
  } else {
    target.Firmware.ImageAddress = low;
    target.Firmware.ProgramImage = std::move(bytes);
  }
  return 0;
}

int LoadFirmwareImage(std::span<const uint8_t> stream, SFirmwareImage& firmware, std::vector<uint8_t>& eepromImage,
                      std::string& packageFirmware)
{
  // A data-EEPROM image from an earlier HEX file must not ride along with this firmware.
  eepromImage.clear();
  const int r = ReadFirmwareImage(stream, firmware);
  packageFirmware = r == 0 ? firmware.FirmwareText : std::string();
  return r;
}

int LoadBootloaderImage(std::span<const uint8_t> stream, SFirmwareImage& bootloader)
{
  if (ReadFirmwareImage(stream, bootloader) != 0 || bootloader.FirmwarePrefix.empty()) {
    bootloader = SFirmwareImage{};
    return -1;
  }
  return 0;
}

int LoadFirmwareHexFile(std::span<const uint8_t> stream, const SHexTarget& target, std::string& packageFirmware,
                        const std::function<void(const std::string&)>& log)
{
  std::string reason;
  const int r = ConvertHexToImage(SplitTextLines(stream), target, reason);
  packageFirmware.clear();
  if (r != 0) {
    log("Error parsing HEX-File (" + reason + ")");
    return kImageFormatError;
  }
  return 0;
}

std::vector<std::string> SplitTextLines(std::span<const uint8_t> bytes)
{
  std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (s.starts_with("\xEF\xBB\xBF"))
    s.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n')
      continue;
    lines.emplace_back(s.substr(start, i - start));
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < s.size())
    lines.emplace_back(s.substr(start));
  return lines;
}

}  // namespace firmware
