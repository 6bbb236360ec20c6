#pragma once
// Firmware images of the VX5 drives: the .bin record format with its
// CRC-16/MCRF4XX, and the conversion of Intel HEX text into an image.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace firmware {

// One firmware image in memory.
struct SFirmwareImage {
  int32_t FormatVersion = 0;       // 10 selects the device-name check, others the hardware check
  std::string CompatibleDevices;   // comma list of device-name patterns ("*", "?")
  std::string CompatibleHardware;  // comma list of hardware versions
  std::string FirmwareText;        // as the drive reports it in 0x100A
  std::string FirmwarePrefix;      // first seven characters of FirmwareText: the firmware line
  std::string FirmwareVersion;     // FirmwareText from its eighth character on
  int32_t Revision = 0;
  int32_t SubRevision = 0;
  uint32_t ImageAddress = 0;           // start of the image in the drive's memory
  std::vector<uint8_t> ProgramImage;   // program flash
  std::vector<uint8_t> EepromData;     // data EEPROM
};

// A firmware image (.bin) or Intel HEX file read whole at most (a 16 MiB
// image is about 46 MB of HEX text): a larger file is refused unread.
inline constexpr uint64_t kMaxImageFileBytes = uint64_t{64} << 20;

// Result codes of the readers.
inline constexpr int kImageFormatError = -11;  // .bin format or CRC error
inline constexpr int kHexConvertError = 2;     // the Intel HEX reader reported an error

// Program or EEPROM image built from Intel HEX gap-free: an Intel HEX file
// that spans more than this from its lowest to its highest address is refused.
inline constexpr uint32_t kMaxHexImageSpan = 16u << 20;

// CRC-16/MCRF4XX (reflected 0x1021, initial 0xFFFF, no final XOR).
uint16_t Crc16(const uint8_t* bytes, size_t count);

// Reads every record of a .bin image into `image`, which starts out empty:
// nothing of an image read earlier survives. 0 on success; on a format or
// CRC error kImageFormatError and `image` is left empty again.
int ReadFirmwareImage(std::span<const uint8_t> data, SFirmwareImage& image);

// Where ConvertHexToImage put the data of an Intel HEX file.
struct SHexTarget {
  SFirmwareImage& Firmware;          // reset; gets a program image (lowest address above 0x0F)
  std::vector<uint8_t>& EepromImage; // emptied; gets a data-EEPROM image (lowest address 0x0F or below)
  uint32_t& EepromImageAddress;
};

// Converts the lines of an Intel HEX file (UTF-8). 0 on success (`reason`
// then holds the oldest warning, if any); kHexConvertError with the oldest
// error text in `reason` otherwise, the targets then empty. Each byte keeps
// its place: a gap between addresses is filled with 0xFF, the erased value.
int ConvertHexToImage(const std::vector<std::string>& lines, const SHexTarget& target, std::string& reason);

// The engine's three load operations, over the members they change (the VX5
// engine owns the two images and the EEPROM address, its base the EEPROM
// image and PackageFirmware). Each load replaces what an earlier one left.

// A .bin image into `firmware`; the HEX EEPROM image of an earlier load is
// dropped. 0, or kImageFormatError with `firmware` empty.
int LoadFirmwareImage(std::span<const uint8_t> stream, SFirmwareImage& firmware, std::vector<uint8_t>& eepromImage,
                      std::string& packageFirmware);
// A boot-loader .bin image; -1 when it cannot be read or carries no
// version text of eight characters or more (`bootloader` then empty).
int LoadBootloaderImage(std::span<const uint8_t> stream, SFirmwareImage& bootloader);
// An Intel HEX file's bytes; 0, or kImageFormatError after the log line
// "Error parsing HEX-File (" + reason + ")". `packageFirmware` becomes empty.
int LoadFirmwareHexFile(std::span<const uint8_t> stream, const SHexTarget& target, std::string& packageFirmware,
                        const std::function<void(const std::string&)>& log);

// The lines of a text file's bytes (line ends CR, LF or CR LF; a UTF-8 byte
// order mark dropped).
std::vector<std::string> SplitTextLines(std::span<const uint8_t> bytes);

}  // namespace firmware
