#include "DriveProgramFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "CBasicProgram.h"
#include "CDeviceSettings.h"
#include "CProgFiles.h"
#include "CProgSeqVX5.h"
#include "FileNames.h"
#include "IExecutor.h"
#include "ISys.h"
#include "PlainFile.h"
#include "StringTable.h"
#include "ProgramImage.h"

namespace fs = std::filesystem;

namespace progfiles {

namespace {

constexpr int kTextIncludeNotCopied = 14200;
constexpr int kTextSourceNotCopied = 15403;
constexpr int kTextLinkNotTaken = 15405;
constexpr int kTextSettingsUnreadable = 16804;
constexpr int kTextClearRefused = 18685;

std::string NamedText(int id, const std::string& name)
{
  std::string text = LoadText(id);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, name);
  return text;
}

// Paths written on Windows name their parts with backslashes.
std::string Slashed(std::string path)
{
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string NamePart(const std::string& path)
{
  const std::string p = Slashed(path);
  const size_t cut = p.rfind('/');
  return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string WithSlash(std::string folder)
{
  folder = Slashed(folder);
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder;
}

bool Exists(const fs::path& path)
{
  std::error_code ec;
  return fs::exists(path, ec) && !ec;
}

bool IsFile(const fs::path& path)
{
  std::error_code ec;
  return fs::is_regular_file(path, ec) && !ec;
}

// A path relative to a base whose every part is a plain name.
bool IsPlainRelative(const std::string& path)
{
  if (path.empty())
    return false;
  std::stringstream parts(Slashed(path));
  std::string part;
  while (std::getline(parts, part, '/'))
    if (!IsPortableFileName(part))
      return false;
  return Slashed(path).back() != '/';
}

// An image larger than the drive's program memory can never be downloaded: a larger file (or a
// pipe or device in its place) is refused before it is read.
constexpr uint64_t kMaxImageBytes = CProgSeqVX5::kMemoryEnd;

constexpr int kTextImageUnreadable = 16711;
constexpr int kTextImageTooLarge = 16712;
constexpr int kTextImageNoFile = 16713;

// Far above any program source or image; a larger file is no program file.
constexpr uint64_t kMaxProgramFileBytes = uint64_t{16} << 20;

// A new file whole or not at all: written beside its place and renamed there only when
// complete, never over a file that is there meanwhile. A copy broken off half-way would leave
// a program file with half a program.
bool WriteNewFile(const fs::path& target, const std::string& text, fs::perms perms)
{
  std::string pattern = (target.parent_path() / ".copy-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    return false;
  const mode_t mode = perms == fs::perms::unknown ? 0644 : static_cast<mode_t>(perms & fs::perms::mask) & 0777;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == text.size() && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed ||
      ::renameat2(AT_FDCWD, pattern.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    ::unlink(pattern.c_str());
    return false;
  }
  return true;
}

// The image's bytes; empty text for a missing file. Why it is refused, empty when read.
std::string ReadImage(const fs::path& image, std::string& text)
{
  text.clear();
  std::error_code ec;
  const fs::file_status status = fs::status(image, ec);
  if (!fs::exists(status))
    return {};
  if (!fs::is_regular_file(status))
    return platform::LoadString(kTextImageNoFile, {image.string()});
  if (const uintmax_t size = fs::file_size(image, ec); !ec && size > kMaxImageBytes)
    return platform::LoadString(kTextImageTooLarge, {image.string(), std::to_string(kMaxImageBytes)});
  std::string error;
  if (!platform::ReadPlainFile(image.string(), kMaxImageBytes, text, error))
    return platform::LoadString(kTextImageUnreadable, {image.string(), error});
  return {};
}

// A file that lies below base, by its name (plain name parts) and where it really is (no link
// leads out).
bool LiesBelow(const std::string& base, const std::string& file)
{
  if (base.empty() || CProgSeqVX5::RawFileNameOf(base, file).empty())
    return false;
  std::error_code ec;
  const fs::path realBase = fs::canonical(Slashed(base), ec);
  if (ec)
    return false;
  const fs::path realFile = fs::canonical(Slashed(file), ec);
  return !ec && !CProgSeqVX5::RawFileNameOf(realBase.string(), realFile.string()).empty();
}

// The source and the program files it includes from below its own folder or the include folder
// (the machine's macro folder, whose own files stay where they are). The program may come from
// someone else's settings file: any other include is named in messages and never copied.
bool ImportWithIncludes(const std::string& folder, const std::string& source, const std::string& macroFolder,
                        std::vector<std::string>& messages)
{
  const bool copied = ImportProgramFile(folder, source);
  CBasicProgram program;
  const std::string macros = WithSlash(macroFolder);
  program.includeFolder = macros;
  std::vector<SBasicDiagnostic> diagnostics;
  program.ExpandIncludes({}, source, diagnostics);
  const std::string own = fs::path(Slashed(source)).parent_path().string();
  for (const std::string& included : program.includedFiles) {
    const std::string file = Slashed(included);
    if (!IsFile(file) || (!macros.empty() && WithSlash(fs::path(file).parent_path().string()) == macros))
      continue;
    if (FileKind(fs::path(file).extension().string()) == 0 || (!LiesBelow(own, file) && !LiesBelow(macros, file))) {
      messages.push_back(NamedText(kTextIncludeNotCopied, included));
      continue;
    }
    ImportProgramFile(folder, file);
  }
  return copied;
}

std::string BadName(const std::string& name)
{
  return "Invalid program file name: '" + name + "'";
}

}  // namespace

int FileKind(const std::string& extension)
{
  static const std::map<std::string, int> kinds = {{".bas", 1}, {".bi", 2}, {".txt", 4}};
  const auto it = kinds.find(extension);
  return it == kinds.end() ? 0 : it->second;
}

bool ImportProgramFile(const std::string& folder, const std::string& path)
{
  const fs::path source(Slashed(path));
  std::error_code ec;
  if (fs::equivalent(source.parent_path(), fs::path(folder), ec) && !ec)
    return true;
  const std::string name = source.filename().string();
  if (!IsPortableFileName(name))
    return false;
  const fs::path target = fs::path(folder) / name;
  std::string candidate = name;
  for (int n = 1; Exists(fs::path(folder) / candidate); ++n)
    candidate = name + " - copy" + std::to_string(n);
  if (candidate != name)
    fs::rename(target, fs::path(folder) / candidate, ec);  // a failure leaves the copy to refuse
  std::string text;
  std::string error;
  if (!platform::ReadPlainFile(source.string(), kMaxProgramFileBytes, text, error))
    return false;
  return WriteNewFile(target, text, fs::status(source, ec).permissions());
}

std::string RawFileName(const std::string& projectPath, const std::string& folder, const std::string& name)
{
  // The program sequences read the field relative to the same base.
  return CProgSeqVX5::RawFileNameOf(projectPath, WithSlash(folder) + name);
}

std::vector<SDriveFile> ListDriveFiles(const std::string& folder, CProgFiles& files)
{
  std::vector<SDriveFile> list;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string f = it->path().filename().string();
    bool recorded = false;
    for (unsigned i = 0; i < files.GetProgCount() && !recorded; ++i) {
      const CProgFile* entry = files.GetProg(i);
      if (!entry || entry->GetFileName().empty())
        continue;
      const std::string& source = entry->GetFileName();
      // A stored program shows once: by its source, or by its image while the source is gone.
      if (f == source || (f == source + progimage::kImageExtension && !Exists(fs::path(folder) / source))) {
        list.push_back({0, f, entry->GetProgNr()});
        recorded = true;
      } else if (f == source + progimage::kImageExtension) {
        recorded = true;  // the image of a listed source
      }
    }
    if (recorded)
      continue;
    const std::string extension = it->path().extension().string();
    if (const int kind = FileKind(extension)) {
      list.push_back({kind, f, 0});
    } else if (extension == progimage::kImageExtension) {
      if (!Exists(fs::path(folder) / it->path().stem()))
        list.push_back({3, f, 0});
    } else {
      list.push_back({5, f, 0});
    }
  }
  return list;
}

int MemoryPercent(int used, int total)
{
  if (total <= 0)
    return 0;
  return static_cast<int>(std::lround(static_cast<double>(used) / total * 100.0));
}

int ImportDrivePrograms(IExecutor& executor, CProgFiles& files, const SImportPlaces& places,
                        const std::function<void()>& save, std::vector<std::string>& messages)
{
  if (executor.ReadProgramTable() <= 0)
    return 0;
  int imported = 0;
  for (int slot = 1; slot <= 8; ++slot) {
    std::string image, info;
    if (!executor.GetProgramText(slot, image, info))
      continue;
    const size_t comma = info.find(',');
    if (info.empty() || comma == std::string::npos)
      continue;
    const std::string file = info.substr(0, comma);
    const std::string stamp = info.substr(comma + 1);
    const std::string name = NamePart(file);
    if (!IsPortableFileName(name)) {
      messages.push_back(BadName(file));
      continue;
    }
    try {
      platform::WriteFileAtomic((fs::path(places.Folder) / (name + progimage::kImageExtension)).string(), image);
    } catch (const std::exception& e) {
      messages.push_back(e.what());
      continue;
    }
    // The source where the drive says it was: inside the project path, or where it lies. The
    // drive names the path, so only a program source is copied, never any other file it names.
    std::string source;
    if (IsPlainRelative(file) && !places.ProjectPath.empty())
      source = (fs::path(places.ProjectPath) / Slashed(file)).string();
    if ((source.empty() || !IsFile(source)) && fs::path(Slashed(file)).is_absolute() && IsFile(Slashed(file)))
      source = Slashed(file);
    if (!source.empty() && IsFile(source) && FileKind(fs::path(source).extension().string()) != 0) {
      // Copied only from the projects folder, where it really lies: a drive may name any file.
      if (LiesBelow(places.ProjectPath, source))
        ImportWithIncludes(places.Folder, source, places.MacroFolder, messages);
      else
        messages.push_back(NamedText(kTextSourceNotCopied, file));
    }
    if (CProgFile* entry = files.GetOrAddProg(slot)) {
      entry->SetFileNameRaw(RawFileName(places.ProjectPath, places.Folder, name));
      entry->SetFileName(name);
      entry->SetTimeStamp(stamp);
      entry->SetProgNr(slot);
    }
    ++imported;
    if (save)
      save();
  }
  return imported;
}

bool ImportDriveSettings(IExecutor& executor, const std::string& sourceDriveFolder, const SImportPlaces& places,
                         std::vector<std::string>& messages)
{
  CDeviceSettings source;
  const std::string sourceFolder = WithSlash(sourceDriveFolder);
  // The drive's programs are cleared below: never for a list that could not be read.
  const std::string sourceFile = sourceFolder + CDeviceSettings::kFileName;
  if (IsFile(sourceFile) && !source.LoadFromFile(sourceFile)) {
    messages.push_back(NamedText(kTextSettingsUnreadable, sourceFile));
    return false;
  }
  executor.ClearProgramMemory();
  bool result = true;
  // A slot the drive kept would run beside the programs taken over: say which.
  std::string kept;
  executor.TakeMessage(kept);
  if (!kept.empty()) {
    messages.push_back(platform::LoadString(kTextClearRefused) + " " + kept);
    result = false;
  }
  CProgFiles* list = source.GetProgFiles();
  for (unsigned i = 0; i < list->GetProgCount(); ++i) {
    const CProgFile* entry = list->GetProg(i);
    if (!entry)
      continue;
    const int slot = entry->GetSlotNumber();
    const std::string& name = entry->GetFileName();
    if (!IsPortableFileName(name)) {
      messages.push_back("DriveSettings.xml: " + BadName(name));
      result = false;
      continue;
    }
    // Only files that really lie in the other drive's program folder, not where a link leads.
    const std::string srcFolder = sourceFolder + kProgSeqFolder;
    const std::string src = srcFolder + "/" + name;
    const std::string srcImage = src + progimage::kImageExtension;
    // A link that leads out of the other drive's program folder is not followed, and the user
    // learns which file was left.
    for (const std::string& file : {src, srcImage})
      if (IsFile(file) && !LiesBelow(srcFolder, file))
        messages.push_back(NamedText(kTextLinkNotTaken, file));
    if (IsFile(src) && (!LiesBelow(srcFolder, src) || !ImportWithIncludes(places.Folder, src, places.MacroFolder, messages)))
      result = false;
    if (IsFile(srcImage) && LiesBelow(srcFolder, srcImage))
      ImportProgramFile(places.Folder, srcImage);
    const fs::path image = fs::path(places.Folder) / (name + progimage::kImageExtension);
    std::string text;
    // A missing image is an empty one, as the download has always taken it.
    if (const std::string refused = ReadImage(image, text); !refused.empty()) {
      messages.push_back(refused);
      result = false;
      continue;
    }
    if (executor.PrepareDownload(slot, text) != 0) {
      std::string message;
      executor.TakeMessage(message);
      if (!message.empty())
        messages.push_back(message);
      result = false;
      continue;
    }
    executor.SetFileProgNr(image.string(), slot);
    if (!executor.StoreProgram(slot)) {
      std::string message;
      executor.TakeMessage(message);
      if (!message.empty())
        messages.push_back(message);
      result = false;
    }
  }
  return result;
}

}  // namespace progfiles
