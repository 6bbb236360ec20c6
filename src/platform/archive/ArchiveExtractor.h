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
#include <utility>

namespace platform {

// Why an archive was refused or could not be extracted.
enum class eArchiveFault {
  ReadFailed,            // the descriptor cannot be read (Reason)
  NotAnArchive,          // no ZIP archive at all, or one too damaged to open
  TooManyEntries,        // more entries than Limit
  NameTooLong,           // Entry's name has more than Limit bytes
  NameNotAllowed,        // Entry's name leaves the folder, or has empty, "." or ".." parts or backslashes
  TooDeep,               // Entry lies more than Limit folders deep
  NoFileOrFolder,        // Entry is a link, a device or the like
  EntryUnreadable,       // Entry's size or data cannot be read
  FolderWithData,        // a folder entry that carries data
  EntryRatio,            // Entry unpacks to more than Limit times its packed size
  ArchiveRatio,          // the archive unpacks to more than Limit times its own size
  TooLarge,              // the archive unpacks to more than Limit bytes
  NoTargetFolder,        // Folder cannot be opened (Reason)
  NoFreeSpaceInfo,       // the free space of Folder is not known (Reason)
  NoFreeSpace,           // Needed bytes do not fit into the Free bytes of Folder
  CannotMakeFolder,      // Entry's folder cannot be made (Reason)
  CannotOpenFolder,      // Entry's folder cannot be opened (Reason)
  FolderInTheWay,        // a folder stands where the file Entry goes
  CannotReplace,         // the file Entry cannot be removed for the new one (Reason)
  CannotCreate,          // the file Entry cannot be made (Reason)
  CannotWrite,           // the file Entry cannot be written (Reason)
  Damaged,               // Entry's packed data is damaged
  LargerThanAnnounced,   // Entry unpacks to more than its announced size
  ShorterThanAnnounced,  // Entry unpacks to less than its announced size
};

// What a refusal names; only the values that its kind speaks of are set.
struct SArchiveFaultValues {
  std::string Entry;   // the entry's name as the archive holds it
  std::string Folder;  // the target folder
  uint64_t Limit = 0;  // the limit exceeded: entries, name bytes, folders, a ratio or bytes
  uint64_t Needed = 0;
  uint64_t Free = 0;
  std::string Reason;  // the system's reason (strerror), in the system's language
};

// what() is the English reason for logs; ArchiveErrorText gives the user's text.
class EArchiveError : public std::runtime_error {
 public:
  EArchiveError(eArchiveFault kind, const std::string& what, SArchiveFaultValues values = {})
      : std::runtime_error(what), m_kind(kind), m_values(std::move(values)) {}
  eArchiveFault Kind() const { return m_kind; }
  const SArchiveFaultValues& Values() const { return m_values; }

 private:
  eArchiveFault m_kind;
  SArchiveFaultValues m_values;
};

// The refusal in the program's language (string table), naming the entry (cut short when
// long), the limit or the sizes; a system reason is quoted as the system gives it.
std::string ArchiveErrorText(const EArchiveError& error);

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
