#include "DriveSettingsArchive.h"

#include <zip.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveExtractor.h"
#include "FileDescriptor.h"
#include "FolderArchive.h"
#include "Settings.h"
#include "StringTable.h"

namespace fs = std::filesystem;

namespace {

const char* const kImport = "Import";

struct SZipDiscard
{
  void operator()(zip_t* z) const { zip_discard(z); }
};

// Whether the path lies below the projects folder (links resolved), never the folder itself.
bool IsInsideProjects(const fs::path& path)
{
  const std::string root = hlp::settings::GetPaths()->ProjectPath;
  if (root.empty() || path.empty())
    return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec)
    return false;
  const fs::path full = fs::weakly_canonical(path, ec);
  if (ec)
    return false;
  const fs::path rel = full.lexically_relative(base);
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

std::string ZipErrorText(int code)
{
  zip_error_t ze;
  zip_error_init_with_code(&ze, code);
  std::string text = zip_error_strerror(&ze);
  zip_error_fini(&ze);
  return text;
}

// The raw entry names in archive order and the comment of the archive behind fd.
void ReadDirectory(int fd, std::vector<std::string>& names, std::string& comment)
{
  const int zipFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (zipFd < 0 || ::lseek(zipFd, 0, SEEK_SET) != 0) {
    if (zipFd >= 0)
      ::close(zipFd);
    throw EDriveSettingsError(std::string("Cannot read the archive: ") + std::strerror(errno));
  }
  int code = 0;
  std::unique_ptr<zip_t, SZipDiscard> zip(zip_fdopen(zipFd, ZIP_CHECKCONS | ZIP_RDONLY, &code));
  if (!zip) {
    ::close(zipFd);
    throw EDriveSettingsError("The archive cannot be opened: " + ZipErrorText(code));
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    names.emplace_back(name ? name : "");
  }
  int length = 0;
  const char* text = zip_get_archive_comment(zip.get(), &length, ZIP_FL_ENC_GUESS);
  if (text && length > 0)
    comment.assign(text, static_cast<size_t>(length));
}

// A fresh folder beside the "Import" folder, removed with its content unless released.
class CStaging
{
public:
  explicit CStaging(const fs::path& parent)
  {
    std::string pattern = (parent / ".import-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw EDriveSettingsError("Cannot create a folder in '" + parent.string() + "': " + std::strerror(errno));
    Path = pattern;
  }
  ~CStaging()
  {
    std::error_code ec;
    if (!Path.empty())
      fs::remove_all(Path, ec);
  }
  CStaging(const CStaging&) = delete;
  CStaging& operator=(const CStaging&) = delete;

  fs::path Path;
};

std::string LowerExtension(const std::string& name)
{
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

std::string MakeSettingsComment(int32_t nodeNumber) { return "NodeNr=" + std::to_string(nodeNumber); }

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
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last)
      return -1;
    return value;
  }
  return -1;
}

void ExportDriveSettings(const std::string& driveFolder, int32_t nodeNumber, const std::string& archive)
{
  std::string error;
  if (!WriteFolderArchive(driveFolder, archive, MakeSettingsComment(nodeNumber), &error))
    throw EDriveSettingsError(error);
}

void ExportProgramFiles(const std::string& programFolder, const std::string& archive)
{
  std::string error;
  if (!WriteFolderArchive(programFolder, archive, std::string(), &error))
    throw EDriveSettingsError(error);
}

std::string ImportFolderPath(const std::string& driveFolder)
{
  if (driveFolder.empty())
    return {};
  return (fs::path(driveFolder) / kImport).string() + "/";
}

SSettingsImport ReadSettingsArchive(const std::string& archive, const std::string& driveFolder)
{
  if (driveFolder.empty())
    throw EDriveSettingsError("The drive has no folder in the project");
  const fs::path folder = fs::path(driveFolder);
  if (!IsInsideProjects(folder))
    throw EDriveSettingsError("'" + driveFolder + "' is not inside the projects folder");

  platform::CFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0)
    throw EDriveSettingsError("Cannot open '" + archive + "': " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    throw EDriveSettingsError("'" + archive + "' is no file");

  SSettingsImport result;
  std::vector<std::string> names;
  std::string comment;
  ReadDirectory(fd.Get(), names, comment);

  // A drive that was never saved has no folder yet; one made here goes again on failure.
  std::error_code ec;
  const bool made = !fs::exists(folder, ec);
  if (made && !fs::create_directories(folder, ec))
    throw EDriveSettingsError("Cannot create '" + driveFolder + "': " + ec.message());
  try {
    CStaging staging(folder);
    try {
      platform::ExtractArchive(fd.Get(), staging.Path.string(), false, platform::SExtractLimits(), nullptr);
    } catch (const platform::EArchiveError& e) {
      throw EDriveSettingsError(archive + ": " + e.what());
    }
    const fs::path import = folder / kImport;
    fs::remove_all(import, ec);
    if (ec)
      throw EDriveSettingsError("Cannot replace '" + import.string() + "': " + ec.message());
    fs::rename(staging.Path, import, ec);
    if (ec)
      throw EDriveSettingsError("Cannot create '" + import.string() + "': " + ec.message());
    staging.Path.clear();
  } catch (...) {
    if (made)
      fs::remove_all(folder, ec);
    throw;
  }

  result.ImportFolder = ImportFolderPath(driveFolder);
  for (const std::string& name : names) {
    if (!name.empty() && name.back() != '/' && LowerExtension(name) == ".xdc") {
      result.ConfigFile = result.ImportFolder + name;
      break;
    }
  }
  result.NodeNumber = ReadSettingsNodeNumber(comment);
  return result;
}

void DeleteImportFolder(const std::string& driveFolder)
{
  if (driveFolder.empty())
    return;
  const fs::path import = fs::path(driveFolder) / kImport;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(import, ec)) || !IsInsideProjects(driveFolder))
    return;
  fs::remove_all(import, ec);  // a link is removed, not what it points to
}

bool CompareFirmwareVersions(const std::string& a, const std::string& b, int& order)
{
  order = 0;
  if (a.size() < 8 || b.size() < 7)
    return false;
  if (a.compare(0, 7, b, 0, 7) != 0)
    return false;
  const int c = a.compare(7, std::string::npos, b, 7, std::string::npos);
  order = c > 0 ? 1 : c < 0 ? -1 : 0;
  return true;
}

std::string ComposeFirmwareMessage(bool fileMode, const std::string& source, const std::string& target)
{
  int order = 0;
  const bool comparable = !source.empty() && !target.empty() && CompareFirmwareVersions(source, target, order);
  if (comparable && source == target)
    return {};
  const int head = comparable ? (fileMode ? 1060 : 1065) : (fileMode ? 1057 : 1062);
  const int sourceLabel = fileMode ? 1058 : 1063;
  const int targetLabel = fileMode ? 1059 : 1064;
  std::string text = platform::LoadString(head) + "\n(" + platform::LoadString(sourceLabel) + " " + source + ", " +
                     platform::LoadString(targetLabel) + " " + target + ")\n\n";
  if (!comparable)
    text += platform::LoadString(1066);
  else if (order > 0)
    text += platform::LoadString(1061);
  return text;
}
