#pragma once
// Confined extraction of a ZIP archive: every entry lands inside the target
// folder. Refused are absolute names, "..", "." and empty name parts,
// backslashes, symbolic links and any other entry that is neither a file nor
// a folder. Files keep their execute bits; nobody but the owner gets write
// access. The archive is read from an open file descriptor, so the bytes
// read are those of the file that the caller opened (and checked).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

class EArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The file is no ZIP archive at all (or one too damaged to open): callers name that in the
  // user's words rather than with the library's reason.
  static EArchiveError NotAnArchive(const std::string& what) {
    EArchiveError error(what);
    error.m_notAnArchive = true;
    return error;
  }
  bool IsNotAnArchive() const { return m_notAnArchive; }

 private:
  bool m_notAnArchive = false;
};

struct SExtractLimits {
  uint64_t MaxTotalBytes = uint64_t{16} << 30;
  uint64_t MaxEntries = 500000;
  // Entry names: name parts (folders and the file) and bytes. A tree thousands of folders
  // deep can be neither removed nor packed again by the usual tools.
  uint32_t MaxDepth = 64;
  uint32_t MaxNameBytes = 1024;
  // Unpacked bytes per packed byte, for the archive as a whole and for each entry that
  // unpacks to more than RatioFloorBytes; 0 checks nothing (packages of their own kind).
  uint32_t MaxRatio = 0;
  uint64_t RatioFloorBytes = uint64_t{1} << 20;
  // Everything must fit into the free space of the target's file system before a byte
  // is written.
  bool CheckFreeSpace = true;
};

// Extracts the archive behind `archiveFd` (read from its first byte; the
// descriptor stays the caller's) into the existing folder `targetDir`. Names,
// kinds, sizes, ratios and the free space are checked before anything is
// written. With
// `replaceFiles` a file that exists is replaced (a language pack laid over an
// installation); without it a name given twice is an error. `progress` gets
// bytes written and bytes in all. Throws EArchiveError; what was extracted
// before stays.
void ExtractArchive(int archiveFd, const std::string& targetDir, bool replaceFiles, const SExtractLimits& limits,
                    const std::function<void(uint64_t done, uint64_t total)>& progress);

// Whether `name` (an entry name of an archive) stays inside its folder.
bool IsConfinedEntryName(const std::string& name);

}  // namespace platform
