/*
 * Packs drive or program folders into archives, brings a settings archive back into a drive's
 * Import folder, and words the comparison of two firmware versions. The node number travels in the
 * archive comment as a line such as NodeNr=5. An import reads names and comment first, then
 * unpacks into a staging folder and swaps that in for the old Import folder, so most failures
 * leave the earlier import in place. Refusals are thrown as EDriveSettingsError with a text for
 * the user, while DeleteImportFolder returns its error text.
 */
#include "DriveSettingsArchive.h"

#include <zip.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveExtractor.h"
#include "FileDescriptor.h"
#include "FolderArchive.h"
#include "NodeNumber.h"
#include "ProjectFiles.h"
#include "Settings.h"
#include "StringTable.h"

namespace fs = std::filesystem;

namespace {

const char* const kImport = "Import";

constexpr int kTextNoDriveFolder = 15654;
constexpr int kTextOutsideProjects = 15655;
constexpr int kTextCannotOpen = 15656;
constexpr int kTextNoFile = 15657;

// A refusal of the import in the user's words: the text `id` filled with `values`.
EDriveSettingsError Refusal(int id, std::initializer_list<std::string_view> values = {})
{
  return EDriveSettingsError(platform::LoadString(id, values));
}

// Closes without writing anything back, and closes the descriptor that zip_fdopen took over as
// well.
struct SZipDiscard
{
  void operator()(zip_t* z) const { zip_discard(z); }
};

std::string ZipErrorText(int code)
{
  zip_error_t ze;
  zip_error_init_with_code(&ze, code);
  // Copied into the string before zip_error_fini, which releases what the text may point to.
  std::string text = zip_error_strerror(&ze);
  zip_error_fini(&ze);
  return text;
}

// The raw entry names in archive order and the comment of the archive behind fd. Throws
// platform::EArchiveError, as the extraction does.
void ReadDirectory(int fd, std::vector<std::string>& names, std::string& comment)
{
  // libzip takes over the descriptor it is given, so it gets a duplicate and the caller's stays
  // open for the extraction. Both share one file offset, which is why it is set to the start
  // explicitly.
  const int zipFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (zipFd < 0 || ::lseek(zipFd, 0, SEEK_SET) != 0) {
    platform::SArchiveFaultValues values;
    // Taken before the close below, which could overwrite errno.
    values.Reason = std::strerror(errno);
    if (zipFd >= 0)
      ::close(zipFd);
    throw platform::EArchiveError(platform::eArchiveFault::ReadFailed, "Cannot read the archive: " + values.Reason,
                                  std::move(values));
  }
  int code = 0;
  std::unique_ptr<zip_t, SZipDiscard> zip(zip_fdopen(zipFd, ZIP_CHECKCONS | ZIP_RDONLY, &code));
  // When opening fails, libzip has not taken the descriptor and it must be closed here. After
  // success the unique_ptr does that, and closing it by hand as well would close it twice.
  if (!zip) {
    ::close(zipFd);
    throw platform::EArchiveError(platform::eArchiveFault::NotAnArchive,
                                  "The archive cannot be opened: " + ZipErrorText(code));
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // Raw means the bytes as stored, without conversion to another encoding. An entry without a
    // name becomes an empty string, which the search for the configuration file skips.
    const char* name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    names.emplace_back(name ? name : "");
  }
  int length = 0;
  const char* text = zip_get_archive_comment(zip.get(), &length, ZIP_FL_ENC_GUESS);
  if (text && length > 0)
    comment.assign(text, static_cast<size_t>(length));
}

// Limits of a settings archive: one drive's folder, far above any real one.
platform::SExtractLimits SettingsArchiveLimits()
{
  platform::SExtractLimits limits;
  // 256 shifted by 20 bits is 268435456 bytes, or 256 MiB.
  limits.MaxTotalBytes = uint64_t{256} << 20;
  limits.MaxEntries = 5000;
  limits.MaxDepth = 24;
  limits.MaxRatio = 200;
  return limits;
}

// The folders that making `folder` creates, the deepest first; empty when it exists.
std::vector<fs::path> MissingFolders(const fs::path& folder)
{
  std::vector<fs::path> missing;
  std::error_code ec;
  // For /p/Drives/A with only /p present the result is /p/Drives/A, then /p/Drives; the clean-up
  // after a failed import needs this order. The status of a link itself is asked, so a dangling
  // link counts as existing.
  for (fs::path p = folder.lexically_normal(); !p.empty() && !fs::exists(fs::symlink_status(p, ec));
       p = p.parent_path()) {
    // /p/A/ has an empty last part and continues as /p/A without being listed. The root is its own
    // parent, so without the break the loop would not end.
    if (p.filename().empty()) {  // a trailing separator
      if (p == p.parent_path())
        break;
      continue;
    }
    missing.push_back(p);
  }
  return missing;
}

// A refused archive as the user reads it: the file, then why in the program's language.
std::string RefusalText(const std::string& archive, const platform::EArchiveError& error)
{
  return archive + ": " + platform::ArchiveErrorText(error);
}

std::string LowerExtension(const std::string& name)
{
  // Only ASCII letters are changed, independent of the locale: .XDC becomes .xdc.
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

std::string MakeSettingsComment(int32_t nodeNumber) { return "NodeNr=" + std::to_string(nodeNumber); }

// The first line whose key is exactly NodeNr decides, even if its number is unusable; later lines
// are not tried. The answer is -1 when there is no such line or no valid number.
int32_t ReadSettingsNodeNumber(const std::string& comment)
{
  std::istringstream lines(comment);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line.compare(0, eq, "NodeNr") != 0)
      continue;
    const char* first = line.data() + eq + 1;
    const char* last = line.data() + line.size();
    int32_t value = 0;
    // The whole rest of the line must be the number: from_chars skips no leading blanks, and the
    // comparison with `last` rejects a tail, so both "NodeNr= 5" and "NodeNr=5x" give -1.
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last || !protocol::IsValidNodeNumber(value))
      return -1;
    return value;
  }
  return -1;
}

void ExportDriveSettings(const std::string& driveFolder, int32_t nodeNumber, const std::string& archive)
{
  // Only the project's own files: a link at the folder would put other files into the archive.
  if (!IsInsideAProject(driveFolder))
    throw Refusal(kTextOutsideProjects, {driveFolder});
  // WriteFolderArchive reports through its return value and this text; here that becomes the
  // exception callers of this module expect.
  std::string error;
  if (!WriteFolderArchive(driveFolder, archive, MakeSettingsComment(nodeNumber), &error))
    throw EDriveSettingsError(error);
}

void ExportProgramFiles(const std::string& programFolder, const std::string& archive)
{
  if (!IsInsideAProject(programFolder))
    throw Refusal(kTextOutsideProjects, {programFolder});
  std::string error;
  if (!WriteFolderArchive(programFolder, archive, std::string(), &error))
    throw EDriveSettingsError(error);
}

std::string ImportFolderPath(const std::string& driveFolder)
{
  // Without this an empty drive folder would give the relative path Import/, which depends on the
  // working directory.
  if (driveFolder.empty())
    return {};
  return (fs::path(driveFolder) / kImport).string() + "/";
}

SSettingsImport ReadSettingsArchive(const std::string& archive, const std::string& driveFolder)
{
  if (driveFolder.empty())
    throw Refusal(kTextNoDriveFolder);
  const fs::path folder = fs::path(driveFolder);
  if (!IsInsideAProject(folder))
    throw Refusal(kTextOutsideProjects, {driveFolder});

  // Non-blocking: a FIFO chosen in the file dialog would wait for a writer before it is refused.
  platform::CFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0)
    throw Refusal(kTextCannotOpen, {archive, std::strerror(errno)});
  // Asks the open descriptor rather than the path, so the file checked is the one read afterwards.
  // Folders, pipes and devices are refused.
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    throw Refusal(kTextNoFile, {archive});

  SSettingsImport result;
  std::vector<std::string> names;
  std::string comment;
  try {
    // Done before any folder is made, so an archive whose directory cannot be read leaves the disk
    // as it was.
    ReadDirectory(fd.Get(), names, comment);
  } catch (const platform::EArchiveError& e) {
    throw EDriveSettingsError(RefusalText(archive, e));
  }

  // A drive that was never saved has no folder yet, nor maybe its "Drives" folder: what is
  // made here goes again on failure.
  const std::vector<fs::path> made = MissingFolders(folder);
  std::error_code ec;
  if (!made.empty() && !fs::create_directories(folder, ec))
    throw Refusal(kTextCannotCreate, {driveFolder, ec.message()});
  // Only what is empty again goes: nothing that somebody else put there meanwhile.
  const auto undo = [&made]() -> std::string {
    std::error_code removeEc;
    for (const fs::path& created : made) {
      fs::remove(created, removeEc);
      // A folder that still has content keeps its parents filled too, so the walk stops here, and
      // this is not reported as an error.
      if (removeEc == std::errc::directory_not_empty)
        break;
      if (removeEc && removeEc != std::errc::no_such_file_or_directory)
        return platform::LoadString(kTextCannotRemove, {created.string(), removeEc.message()});
    }
    return {};
  };
  try {
    CTempFolder staging(folder);
    if (staging.Path().empty())
      throw Refusal(kTextNoWorkFolder, {folder.string(), staging.Error()});
    // Removes the staging folder explicitly so that an error in doing so reaches the user, on a
    // line of its own below the first reason. It only builds the exception; the caller has to
    // throw it.
    const auto failure = [&staging](std::string text) {
      if (const std::string error = staging.Remove(); !error.empty())
        text += "\n" + error;
      return EDriveSettingsError(text);
    };
    try {
      // Uses the same descriptor as ReadDirectory, so the names collected there belong to the file
      // unpacked here even if the path has been replaced meanwhile.
      platform::ExtractArchive(fd.Get(), staging.Path().string(), false, SettingsArchiveLimits(), nullptr);
    } catch (const platform::EArchiveError& e) {
      throw failure(RefusalText(archive, e));
    }
    const fs::path import = folder / kImport;
    // A folder cannot be renamed onto one that has content, so the old import has to go first.
    // This happens only after the extraction has succeeded.
    if (const std::string error = RemoveTree(import); !error.empty())
      throw failure(error);
    fs::rename(staging.Path(), import, ec);
    if (ec)
      throw failure(platform::LoadString(kTextCannotCreate, {import.string(), ec.message()}));
    // The staging path is gone once its folder has become Import, so the object gives it up only
    // after the rename has worked.
    staging.Release();
  } catch (const EDriveSettingsError& e) {
    const std::string error = undo();
    // The bare throw passes the original exception on unchanged. A new one is built only when the
    // clean-up has an error to add.
    if (error.empty())
      throw;
    throw EDriveSettingsError(e.what() + ("\n" + error));
  } catch (...) {
    undo();
    throw;
  }

  result.ImportFolder = ImportFolderPath(driveFolder);
  for (const std::string& name : names) {
    // Names ending in a slash are folders. The first match in archive order wins and may lie in a
    // subfolder, because the whole entry name is appended; without a match ConfigFile keeps its
    // initial value.
    if (!name.empty() && name.back() != '/' && LowerExtension(name) == ".xdc") {
      result.ConfigFile = result.ImportFolder + name;
      break;
    }
  }
  result.NodeNumber = ReadSettingsNodeNumber(comment);
  return result;
}

std::string DeleteImportFolder(const std::string& driveFolder)
{
  if (driveFolder.empty())
    return {};
  const fs::path import = fs::path(driveFolder) / kImport;
  std::error_code ec;
  // An empty result means no error, which includes the cases where nothing was there or the drive
  // folder lies outside the projects and nothing was deleted.
  if (!fs::exists(fs::symlink_status(import, ec)) || !IsInsideAProject(driveFolder))
    return {};
  return RemoveTree(import);  // a link is removed, not what it points to
}

bool CompareFirmwareVersions(const std::string& a, const std::string& b, int& order)
{
  order = 0;
  // The first seven characters must agree for two versions to be comparable. The second text needs
  // at least seven, since comparing from position 7 throws std::out_of_range on a shorter one.
  if (a.size() < 8 || b.size() < 7)
    return false;
  if (a.compare(0, 7, b, 0, 7) != 0)
    return false;
  // The rest is compared as text: after equal beginnings, 0120 against 0118 gives order 1.
  const int c = a.compare(7, std::string::npos, b, 7, std::string::npos);
  order = c > 0 ? 1 : c < 0 ? -1 : 0;
  return true;
}

std::string ComposeFirmwareMessage(bool fileMode, const std::string& source, const std::string& target)
{
  int order = 0;
  const bool comparable = !source.empty() && !target.empty() && CompareFirmwareVersions(source, target, order);
  // An empty message means there is nothing to tell. Two equal texts that cannot be compared, such
  // as two empty ones, still produce a message.
  if (comparable && source == target)
    return {};
  const int head = comparable ? (fileMode ? 1060 : 1065) : (fileMode ? 1057 : 1062);
  const int sourceLabel = fileMode ? 1058 : 1063;
  const int targetLabel = fileMode ? 1059 : 1064;
  std::string text = platform::LoadString(head) + "\n(" + platform::LoadString(sourceLabel) + " " + source + ", " +
                     platform::LoadString(targetLabel) + " " + target + ")\n\n";
  // Comparable versions differ at this point, so order is 1 or -1. The extra sentence is added
  // only when the source is the higher one.
  if (!comparable)
    text += platform::LoadString(1066);
  else if (order > 0)
    text += platform::LoadString(1061);
  return text;
}
