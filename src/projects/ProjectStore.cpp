#include "ProjectStore.h"

#include "StrEquals.h"

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchiveExtractor.h"
#include "FileDescriptor.h"
#include "FileNames.h"
#include "FolderArchive.h"
#include "ProjectFiles.h"
#include "ProjectPaths.h"
#include "Settings.h"
#include "StringTable.h"

namespace fs = std::filesystem;

namespace {

const char* const kDriveList = "DriveList.xml";
const char* const kDrives = "Drives";

TProjectNameDialog& NameDialog()
{
  static TProjectNameDialog dialog;
  return dialog;
}

// Read at every use: the options may move the projects folder at run time.
std::string ProjectPath() { return hlp::settings::GetPaths()->ProjectPath; }

// The folder of a project; empty when there is no projects folder, the name
// could lead out of it or a link stands at the name.
fs::path ProjectFolder(const std::string& name)
{
  const std::string root = ProjectPath();
  if (root.empty() || !IsPortableFileName(name))
    return {};
  const fs::path folder = fs::path(root) / name;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(folder, ec)))
    return {};
  return folder;
}

std::string FormatLocalTime(fs::file_time_type time)
{
  const auto sys = std::chrono::system_clock::now() + (time - fs::file_time_type::clock::now());
  const std::time_t seconds =
    static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count());
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  const size_t n = std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
  return std::string(text, n);
}

// Rename of a project or drive folder: the same object stays as it is; an empty
// folder at the target gives way. A file, a link or a folder with content at
// the target is somebody's data: the rename is refused and it stays.
bool RenameFolder(const fs::path& from, const fs::path& to)
{
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec)))
    return false;
  const fs::file_status target = fs::symlink_status(to, ec);
  if (fs::is_symlink(target))
    return false;
  if (fs::equivalent(from, to, ec))
    return true;
  if (fs::exists(target))
  {
    if (!fs::is_directory(target) || !fs::is_empty(to, ec) || ec)
      return false;
  }
  // rename(2) replaces an empty folder in one step.
  fs::rename(from, to, ec);
  return !ec;
}

// Limits of a project archive: far above any real project, far below what fills a disk.
platform::SExtractLimits ProjectArchiveLimits()
{
  platform::SExtractLimits limits;
  limits.MaxTotalBytes = uint64_t{1} << 30;
  limits.MaxEntries = 20000;
  limits.MaxDepth = 32;
  limits.MaxRatio = 200;
  return limits;
}

}  // namespace

void SetProjectNameDialog(TProjectNameDialog dialog) { NameDialog() = std::move(dialog); }

std::vector<SProjectEntry> GetProjectList()
{
  std::multimap<fs::file_time_type, std::string> byTime;
  const std::string root = ProjectPath();
  std::error_code ec;
  if (root.empty())
    return {};
  fs::directory_iterator it(root, ec);
  if (ec)
    return {};
  for (const fs::directory_iterator end; it != end; it.increment(ec))
  {
    if (ec)
      break;
    // A link leads elsewhere: what it points to is no project of this folder.
    std::error_code linkEc;
    if (it->is_symlink(linkEc))
      continue;
    std::error_code subEc;
    fs::directory_iterator sub(it->path(), subEc);
    if (subEc)
      continue;  // a file, or a folder that cannot be read
    for (const fs::directory_iterator subEnd; sub != subEnd; sub.increment(subEc))
    {
      if (subEc)
        break;
      if (sub->path().filename() == kDriveList)
      {
        if (sub->is_symlink(subEc))
          break;
        // Equal time stamps: the later one goes after the earlier ones, and so comes first below.
        byTime.emplace(fs::last_write_time(sub->path()), it->path().filename().string());
        break;
      }
    }
  }
  std::vector<SProjectEntry> list;
  for (auto entry = byTime.rbegin(); entry != byTime.rend(); ++entry)
    list.push_back({entry->second, FormatLocalTime(entry->first)});
  return list;
}

bool ProjectExists(const std::string& name)
{
  for (const SProjectEntry& entry : GetProjectList())
    if (entry.name == name)
      return true;
  return false;
}

std::string GetNewProjectName()
{
  std::vector<std::string> names;
  for (const SProjectEntry& entry : GetProjectList())
    names.push_back(entry.name);
  return MakeUniqueName(names, platform::LoadString(1010) + " ");
}

std::string ProjectFolderFault(const std::string& name)
{
  const std::string root = ProjectPath();
  if (root.empty() || !IsPortableFileName(name))
    return FileNameFaultText(name);
  std::error_code ec;
  const fs::path folder = fs::path(root) / name;
  const fs::file_status status = fs::symlink_status(folder, ec);
  std::string text;
  if (fs::is_symlink(status) || fs::is_symlink(fs::symlink_status(folder / kDriveList, ec)))
    text = platform::LoadString(15401);
  else if (fs::exists(status) && !fs::is_directory(status))
    text = platform::LoadString(15402);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, folder.string());
  return text;
}

std::string ValidateProjectName(const std::string& name)
{
  if (ProjectExists(name))
    return platform::LoadString(1016);
  // Which character or rule the name breaks, not only that it is refused.
  if (std::string fault = FileNameFaultText(name); !fault.empty())
    return fault;
  // Not listed, but taken by a link or a file: a new project would be written through it.
  return ProjectFolderFault(name);
}

bool EditProjectName(const std::string& caption, std::string& name)
{
  const TProjectNameDialog& dialog = NameDialog();
  if (!dialog)
    return false;
  std::string entered = name;
  if (!dialog(caption, platform::LoadString(1019), entered, ValidateProjectName))
    return false;
  name = entered;
  return true;
}

bool RenameProject(std::string& name)
{
  if (!ProjectExists(name))
    return false;
  std::string newName = name;
  if (!EditProjectName(platform::LoadString(1012), newName))
    return false;
  const fs::path from = ProjectFolder(name);
  const fs::path to = ProjectFolder(newName);
  if (from.empty() || to.empty() || !RenameFolder(from, to))
    return false;
  std::error_code ec;
  if (!fs::exists(to, ec))
    return false;
  name = newName;
  return true;
}

bool CopyProject(const std::string& source, const std::string& target)
{
  if (source == target)
    return false;
  const fs::path from = ProjectFolder(source);
  const fs::path to = ProjectFolder(target);
  if (from.empty() || to.empty())
    return false;
  std::error_code ec;
  if (!fs::is_directory(from, ec))
    return false;
  // A link at the target name would carry the copy out of the projects folder.
  if (fs::is_symlink(fs::symlink_status(to, ec)) || !IsInsideProjects(to))
    return false;
  // Copied whole into a work folder and renamed into place, so that a copy that fails half-way
  // leaves nothing behind, and no folder of that name that holds something is merged into.
  CTempFolder temp(to.parent_path());
  if (temp.Path().empty())
    return false;
  const fs::path staging = temp.Path() / "Project";
  if (!CopyTree(from, staging))
    return false;
  if (!RenameFolder(staging, to))
    return false;
  return fs::is_directory(fs::symlink_status(to, ec));
}

void RemoveProject(const std::string& name)
{
  const fs::path folder = ProjectFolder(name);
  if (folder.empty())
    return;
  if (std::string error = RemoveTree(folder); !error.empty())
    throw EProjectStoreError(error);
}

bool ExportProject(const std::string& name, const std::string& archive)
{
  const fs::path folder = ProjectFolder(name);
  std::error_code ec;
  if (folder.empty() || archive.empty() || !fs::is_directory(folder, ec))
    return false;
  return WriteFolderArchive(folder.string(), archive, std::string());
}

namespace
{

constexpr int kTextImportFailed = 15586;
constexpr int kTextNoProjectArchive = 15587;
constexpr int kTextNoFolderName = 15312;
constexpr int kTextNoProjectsFolder = 15313;
constexpr int kTextNoProjectFolder = 15316;
constexpr int kTextOutsideProject = 16707;

// "The project could not be imported from <file>: <reason>", in the program's language.
std::string ImportFailedText(const std::string& archive, const std::string& reason)
{
  return platform::LoadString(kTextImportFailed, {fs::path(archive).filename().string(), reason});
}

}  // namespace

bool ImportProject(const std::string& archive)
{
  std::string name = fs::path(archive).stem().string();
  if (ProjectExists(name) || !IsPortableFileName(name))
  {
    if (!EditProjectName(platform::LoadString(1014), name))
      return false;
  }
  const std::string root = ProjectPath();
  const fs::path target = ProjectFolder(name);
  if (target.empty())
    throw EProjectStoreError(ImportFailedText(archive, platform::LoadString(kTextNoFolderName, {name})));

  // Non-blocking: a FIFO in the archive's place would wait for a writer before it is refused.
  platform::CFd fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0)
    throw EProjectStoreError(ImportFailedText(archive, std::strerror(errno)));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    throw EProjectStoreError(ImportFailedText(archive, platform::LoadString(kTextNoProjectArchive)));
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec)
    throw EProjectStoreError(ImportFailedText(archive, platform::LoadString(kTextNoProjectsFolder, {root, ec.message()})));
  // Its top level never holds "DriveList.xml", so it is never listed as a project.
  CTempFolder temp(root);
  if (temp.Path().empty())
    throw EProjectStoreError(ImportFailedText(archive, platform::LoadString(kTextNoWorkFolder, {root, temp.Error()})));
  // What was extracted goes again; when it cannot, the user hears of that too.
  const auto failure = [&temp](std::string text) {
    if (const std::string error = temp.Remove(); !error.empty())
      text += "\n" + error;
    return EProjectStoreError(text);
  };
  const fs::path staging = temp.Path() / "Project";
  fs::create_directory(staging, ec);
  if (ec)
    throw failure(ImportFailedText(archive, platform::LoadString(kTextCannotCreate, {staging.string(), ec.message()})));
  try
  {
    platform::ExtractArchive(fd.Get(), staging.string(), false, ProjectArchiveLimits(), nullptr);
  }
  catch (const platform::EArchiveError& e)
  {
    throw failure(ImportFailedText(archive, e.Kind() == platform::eArchiveFault::NotAnArchive
                                              ? platform::LoadString(kTextNoProjectArchive)
                                              : platform::ArchiveErrorText(e)));
  }
  // An existing empty folder gives way; a folder with content is never merged into.
  fs::rename(staging, target, ec);
  if (ec)
    throw failure(ImportFailedText(archive, platform::LoadString(kTextNoProjectFolder, {target.string(), ec.message()})));
  return true;
}

std::string DriveFolderPath(const std::string& project, const std::string& drive)
{
  const fs::path folder = ProjectFolder(project);
  if (folder.empty() || !IsPortableFileName(drive))
    return {};
  // A link at "Drives" or at the drive's folder would carry a rename or a removal out of
  // the project.
  const fs::path path = folder / kDrives / drive;
  if (!LiesInProject(folder, path))
    return {};
  return path.string();
}

void RemoveDriveFolder(const std::string& project, const std::string& drive)
{
  const fs::path projectFolder = ProjectFolder(project);
  if (projectFolder.empty() || !IsPortableFileName(drive))
    return;
  const std::string folder = DriveFolderPath(project, drive);
  if (folder.empty()) {
    // Not followed: what a link leads to is somebody else's. The user learns that it stays.
    throw EProjectStoreError(platform::LoadString(kTextOutsideProject, {(projectFolder / kDrives / drive).string()}));
  }
  if (std::string error = RemoveTree(folder); !error.empty())
    throw EProjectStoreError(error);
}

bool RenameDriveFolder(const std::string& project, const std::string& oldName, const std::string& newName)
{
  const std::string from = DriveFolderPath(project, oldName);
  const std::string to = DriveFolderPath(project, newName);
  return !from.empty() && !to.empty() && RenameFolder(from, to);
}
