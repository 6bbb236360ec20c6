#pragma once
// Firmware packages (.bix): a ZIP archive with the firmware image, optionally
// a boot-loader image, configuration files and device descriptions; the
// compatibility list and its integrity key stand in the archive comment.
//
// Packages come from outside. OpenPackage reads the whole file once into
// memory (bounded), refuses names that would leave a folder, names too long
// or too deep to be made on disk, links, duplicate names and a file name that
// is also another entry's folder, and reads every entry to its end (bounded,
// ZIP CRC-32 checked). Everything after that works on those bytes only: what the
// caller checks is what it hands on.
#include <array>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "SplitString.h"

namespace firmware {

struct SPackageLimits {
  uint64_t MaxFileBytes = uint64_t{64} << 20;
  uint64_t MaxEntries = 1000;
  uint64_t MaxEntryBytes = uint64_t{64} << 20;
  uint64_t MaxTotalBytes = uint64_t{256} << 20;
  // Entry names: characters in all and folder levels (the entry itself counted).
  uint64_t MaxNameBytes = 1024;
  uint64_t MaxNameDepth = 16;
};

// One part of an entry name at most, as a file name may be.
inline constexpr size_t kMaxNamePartBytes = 255;

// Refusals of a package in the user's words ("%s": the entry's name, the limit in MiB).
inline constexpr int kTextPackageKeyWrong = 16602;
inline constexpr int kTextPackageNameTwice = 16603;
inline constexpr int kTextPackageNameClash = 16604;
inline constexpr int kTextPackageTooLarge = 16605;
inline constexpr int kTextNoPackage = 16606;
inline constexpr int kTextPackageDamaged = 16607;
inline constexpr int kTextPackageNamesTwice = 16608;

class CPackageArchive {
 public:
  struct SEntry {
    std::string Name;
    bool IsFolder = false;
    std::vector<uint8_t> Data;
  };

  bool IsOpen() const { return Open; }
  // Why the last OpenPackage refused the file, in English for the log; empty after a success.
  const std::string& Error() const { return LastError; }
  // The same in the program's language, for the user.
  const std::string& ErrorText() const { return LastErrorText; }
  const std::vector<SEntry>& Entries() const { return Items; }
  // The archive comment as stored (ASCII in every package we write).
  const std::string& Comment() const { return ArchiveComment; }

 private:
  friend bool OpenPackage(CPackageArchive&, const std::string&, const SPackageLimits&);
  bool Open = false;
  std::string LastError;
  std::string LastErrorText;
  std::vector<SEntry> Items;
  std::string ArchiveComment;
};

void NewPackageArchive(std::unique_ptr<CPackageArchive>& archive);
void FreePackageArchive(std::unique_ptr<CPackageArchive>& archive);

// False (with archive.Error()) when the file is no valid ZIP archive, cannot
// be read, or breaks a rule or a limit above; true with every entry in memory.
bool OpenPackage(CPackageArchive& archive, const std::string& path, const SPackageLimits& limits = {});

// Appends the bytes of the first (second) entry named "*.bin", in archive
// order, to `destination`; false when there is none.
bool ExtractFirstImage(const CPackageArchive& archive, std::vector<uint8_t>& destination);
bool ExtractSecondImage(const CPackageArchive& archive, std::vector<uint8_t>& destination);

// Why an entry of this name ("a/b.xdd", or "a/" for a folder) cannot be
// written below `folder` as the folder stands: a link on the way, a file
// where a folder must be, a folder or other non-file where the file goes.
// Empty when it can. Callers check every entry before they write any.
std::string FindExtractObstacle(const std::string& name, const std::string& folder);

// Writes the entry named exactly `name` below `folder` (subfolders created,
// a file of the same name replaced through a temporary file); false when no
// entry has that name. Existing links on the way are refused.
// Throws std::runtime_error with FindExtractObstacle's reason, or
// std::system_error when writing fails.
bool ExtractPackageEntry(const CPackageArchive& archive, const std::string& name, const std::string& folder);

// Writes the file entries of these names below `folder` as one step: each is written into a
// scratch folder inside `folder` first, and only when every one is written are they moved into
// place. A failure on the way leaves `folder` as it was (throws std::runtime_error or
// std::system_error). keepExisting(name) is asked for an entry whose file exists there with
// other content: true keeps that file. Callers check every name with FindExtractObstacle first.
void InstallPackageEntries(const CPackageArchive& archive, const std::vector<std::string>& names,
                           const std::string& folder, const std::function<bool(const std::string&)>& keepExisting);

// Entry names in archive order and the values of "Compatible", "MinVersion"
// and "MaxVersion"; true when the "Key" line's text is the computed key.
bool ReadPackageInfo(const CPackageArchive& archive, std::vector<std::string>& entryNames,
                     std::array<std::string, 3>& info);

// The comment's "Key" line holds the integrity value of its first three lines.
bool HasPackageKey(const CPackageArchive& archive);

// Integrity and compatibility with the drive's firmware text (0x100A).
bool IsPackageCompatible(const CPackageArchive& archive, const std::string& deviceFirmware);

// The integrity value over the first three lines of a comment.
int32_t ComputePackageKey(const std::string& comment);

// Packages are written with this seed; a package made with another fails.
inline constexpr uint32_t kPackageKeySeed = 0x5A3C0F17u;

// The lines of a package comment (CR, LF or CR LF; no line after a final break).
std::vector<std::string> SplitCommentLines(const std::string& comment);


}  // namespace firmware
