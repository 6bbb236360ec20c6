#include "Bixfile.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "ArchiveExtractor.h"
#include "AtomicFile.h"
#include "Hlpstr.h"
#include "PlainFile.h"
#include "StringTable.h"
#include "TextUtil.h"

namespace firmware {
namespace {

namespace fs = std::filesystem;

std::string Extension(const std::string& name)
{
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : platform::LowerAscii(name.substr(dot));
}

// A name without the slash that marks a folder entry.
std::string_view PlainName(const std::string& name, bool folder)
{
  std::string_view rest(name);
  if (folder && !rest.empty() && rest.back() == '/')
    rest.remove_suffix(1);
  return rest;
}

// Why a name was refused: the English words for the log, the kind and the limit for the user.
struct SNameRefusal {
  const char* What = nullptr;  // null: the name is fine
  platform::eArchiveFault Kind = platform::eArchiveFault::NameNotAllowed;
  uint64_t Limit = 0;
};

// Names stay inside their folder: relative, "/" only, no "", "." or ".." part; and each one can
// be made on disk: bounded in length and depth, no part longer than a file name may be.
SNameRefusal CheckEntryName(const std::string& name, bool folder, const SPackageLimits& limits)
{
  using platform::eArchiveFault;
  const SNameRefusal leaves{"entry name leaves its folder: ", eArchiveFault::NameNotAllowed};
  std::string_view rest = PlainName(name, folder);
  if (rest.empty() || rest.front() == '/' || rest.find('\\') != std::string_view::npos ||
      rest.find('\0') != std::string_view::npos)
    return leaves;
  if (rest.size() > limits.MaxNameBytes)
    return {"entry name too long: ", eArchiveFault::NameTooLong, limits.MaxNameBytes};
  uint64_t depth = 0;
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..")
      return leaves;
    if (part.size() > kMaxNamePartBytes)
      return {"entry name too long: ", eArchiveFault::NameTooLong, kMaxNamePartBytes};
    if (++depth > limits.MaxNameDepth)
      return {"entry name too deep: ", eArchiveFault::TooDeep, limits.MaxNameDepth};
    if (slash == std::string_view::npos)
      return {};
    rest.remove_prefix(slash + 1);
  }
}

// What a refusal of the archive names.
platform::SArchiveFaultValues FaultValues(const std::string& entry, uint64_t limit = 0, const std::string& reason = {})
{
  platform::SArchiveFaultValues values;
  values.Entry = entry;
  values.Limit = limit;
  values.Reason = reason;
  return values;
}

// A name as a refusal quotes it: long ones cut short, so that the box stays readable.
std::string Quoted(const std::string& name) { return name.size() <= 200 ? name : name.substr(0, 200) + "…"; }

// The local file header every ZIP archive that we write begins with.
bool StartsAsZip(const std::string& bytes) { return bytes.size() >= 4 && bytes.compare(0, 4, "PK\x03\x04") == 0; }

// A file entry whose name is also the folder of another entry ("m.xdd" and "m.xdd/n.xdd") can
// never be extracted beside it; such a package is refused whole. The name of the first clash.
std::string FindFolderClash(const std::vector<CPackageArchive::SEntry>& entries)
{
  std::unordered_set<std::string> folders;
  for (const auto& e : entries) {
    const std::string_view name = PlainName(e.Name, e.IsFolder);
    if (e.IsFolder)
      folders.emplace(name);
    for (size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1))
      folders.emplace(name.substr(0, slash));
  }
  for (const auto& e : entries)
    if (!e.IsFolder && folders.count(e.Name) != 0)
      return e.Name;
  return {};
}

bool IsLinkEntry(zip_t* zip, zip_uint64_t index)
{
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0)
    return true;
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Reads one entry to its end (libzip checks its CRC-32 there), never more than `limit` bytes.
// fault: what the user is told when it fails.
bool ReadEntry(zip_t* zip, zip_uint64_t index, uint64_t limit, std::vector<uint8_t>& data, std::string& error,
               platform::eArchiveFault& fault)
{
  zip_file_t* file = zip_fopen_index(zip, index, 0);
  if (!file) {
    error = zip_strerror(zip);
    fault = platform::eArchiveFault::EntryUnreadable;
    return false;
  }
  uint8_t buf[65536];
  bool ok = true;
  while (true) {
    const zip_int64_t n = zip_fread(file, buf, sizeof buf);
    if (n < 0) {
      error = zip_file_strerror(file);
      fault = platform::eArchiveFault::Damaged;
      ok = false;
      break;
    }
    if (n == 0)
      break;
    if (data.size() + static_cast<uint64_t>(n) > limit) {
      error = "entry too large";
      fault = platform::eArchiveFault::TooLarge;
      ok = false;
      break;
    }
    data.insert(data.end(), buf, buf + n);
  }
  zip_fclose(file);
  return ok;
}


bool NthImage(const CPackageArchive& archive, int wanted, std::vector<uint8_t>& destination)
{
  int seen = 0;
  for (const auto& e : archive.Entries()) {
    if (e.IsFolder || Extension(e.Name) != ".bin")
      continue;
    if (seen++ == wanted) {
      destination.insert(destination.end(), e.Data.begin(), e.Data.end());
      return true;
    }
  }
  return false;
}

// Name and value of a comment line; a line without "=" has an empty name.
std::pair<std::string, std::string> SplitLine(const std::string& line)
{
  const size_t eq = line.find('=');
  if (eq == std::string::npos)
    return {};
  return {line.substr(0, eq), line.substr(eq + 1)};
}

}  // namespace

void NewPackageArchive(std::unique_ptr<CPackageArchive>& archive)
{
  archive = std::make_unique<CPackageArchive>();
}

void FreePackageArchive(std::unique_ptr<CPackageArchive>& archive)
{
  archive.reset();
}

bool OpenPackage(CPackageArchive& archive, const std::string& path, const SPackageLimits& limits)
{
  using platform::eArchiveFault;
  archive.Open = false;
  archive.Items.clear();
  archive.ArchiveComment.clear();
  archive.LastError.clear();
  archive.LastErrorText.clear();
  // why: the English words for the log; text: the same in the program's language.
  auto refuseText = [&](const std::string& why, const std::string& text) {
    archive.Items.clear();
    archive.ArchiveComment.clear();
    archive.LastError = why;
    archive.LastErrorText = text;
    return false;
  };
  auto refuse = [&](const std::string& why, eArchiveFault kind, platform::SArchiveFaultValues values = {}) {
    return refuseText(why, platform::ArchiveErrorText(platform::EArchiveError(kind, why, std::move(values))));
  };

  std::string file;
  std::string error;
  {
    // The system's reason, as the system gives it, for a file that is not there or no file.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec)
      return refuse("cannot read: " + ec.message(), eArchiveFault::ReadFailed, FaultValues({}, 0, ec.message()));
    if (fs::is_directory(st)) {
      const std::string why = std::make_error_code(std::errc::is_a_directory).message();
      return refuse("cannot read: " + why, eArchiveFault::ReadFailed, FaultValues({}, 0, why));
    }
    const uint64_t size = fs::is_regular_file(st) ? fs::file_size(path, ec) : 0;
    if (!ec && size > limits.MaxFileBytes)
      return refuseText("package too large: " + std::to_string(size) + " bytes",
                        platform::LoadString(kTextPackageTooLarge, {std::to_string((limits.MaxFileBytes + 0xFFFFF) >> 20)}));
  }
  if (!platform::ReadPlainFile(path, limits.MaxFileBytes, file, error))
    return refuse(error, eArchiveFault::ReadFailed, FaultValues({}, 0, error));

  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source = zip_source_buffer_create(file.data(), file.size(), 0, &zerr);
  if (!source) {
    zip_error_fini(&zerr);
    return refuse("out of memory", eArchiveFault::ReadFailed, FaultValues({}, 0, std::strerror(ENOMEM)));
  }
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!zip) {
    zip_source_free(source);
    const std::string why = std::string("not a valid ZIP archive: ") + zip_error_strerror(&zerr);
    const int code = zip_error_code_zip(&zerr);
    zip_error_fini(&zerr);
    // libzip itself refuses two entries of one name. A file that begins as an archive and does
    // not read as one was cut short or damaged on the way; any other is no package at all.
    if (code == ZIP_ER_EXISTS)
      return refuseText(why, platform::LoadString(kTextPackageNamesTwice));
    return refuseText(why, platform::LoadString(StartsAsZip(file) ? kTextPackageDamaged : kTextNoPackage));
  }
  zip_error_fini(&zerr);
  struct SCloser {
    zip_t* Zip;
    ~SCloser() { zip_discard(Zip); }
  } closer{zip};

  const zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0 || static_cast<uint64_t>(count) > limits.MaxEntries)
    return refuse("too many entries", eArchiveFault::TooManyEntries, FaultValues({}, limits.MaxEntries));
  uint64_t total = 0;
  std::unordered_set<std::string> names;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* raw = zip_get_name(zip, i, ZIP_FL_ENC_RAW);
    if (!raw)
      return refuse("unreadable entry name", eArchiveFault::EntryUnreadable, FaultValues("#" + std::to_string(i + 1)));
    CPackageArchive::SEntry entry;
    entry.Name = raw;
    entry.IsFolder = !entry.Name.empty() && entry.Name.back() == '/';
    if (const SNameRefusal why = CheckEntryName(entry.Name, entry.IsFolder, limits); why.What != nullptr)
      return refuse(why.What + entry.Name.substr(0, 200), why.Kind, FaultValues(entry.Name, why.Limit));
    if (IsLinkEntry(zip, i))
      return refuse("entry is a link: " + entry.Name, eArchiveFault::NoFileOrFolder, FaultValues(entry.Name));
    if (!names.insert(entry.Name).second)
      return refuseText("entry name given twice: " + entry.Name,
                        platform::LoadString(kTextPackageNameTwice, {Quoted(entry.Name)}));
    if (!entry.IsFolder) {
      const uint64_t left = limits.MaxTotalBytes - total;
      const uint64_t limit = std::min(limits.MaxEntryBytes, left);
      eArchiveFault fault = eArchiveFault::EntryUnreadable;
      if (!ReadEntry(zip, i, limit, entry.Data, error, fault))
        return refuse(entry.Name + ": " + error, fault, FaultValues(entry.Name, limit));
      total += entry.Data.size();
    }
    archive.Items.push_back(std::move(entry));
  }
  if (const std::string clash = FindFolderClash(archive.Items); !clash.empty())
    return refuseText("entry name is also a folder of the package: " + clash,
                      platform::LoadString(kTextPackageNameClash, {Quoted(clash)}));
  int length = 0;
  const char* comment = zip_get_archive_comment(zip, &length, ZIP_FL_ENC_RAW);
  if (comment && length > 0)
    archive.ArchiveComment.assign(comment, static_cast<size_t>(length));
  archive.Open = true;
  return true;
}

bool ExtractFirstImage(const CPackageArchive& archive, std::vector<uint8_t>& destination)
{
  return NthImage(archive, 0, destination);
}

bool ExtractSecondImage(const CPackageArchive& archive, std::vector<uint8_t>& destination)
{
  return NthImage(archive, 1, destination);
}

std::string FindExtractObstacle(const std::string& name, const std::string& folder)
{
  std::string_view rest(name);
  const bool isFolder = !rest.empty() && rest.back() == '/';
  if (isFolder)
    rest.remove_suffix(1);
  fs::path dir(folder);
  while (true) {
    const size_t slash = rest.find('/');
    const bool last = slash == std::string_view::npos;
    const fs::path next = dir / std::string(rest.substr(0, slash));
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(next, ec);
    if (st.type() == fs::file_type::not_found)
      return {};  // made from here on
    if (ec)
      return "cannot reach " + next.string() + ": " + ec.message();
    if (fs::is_symlink(st))
      return "link in the way of package entry " + name + ": " + next.string();
    if (last) {
      if (isFolder ? !fs::is_directory(st) : !fs::is_regular_file(st))
        return (isFolder ? "not a folder: " : "not a file: ") + next.string();
      return {};
    }
    if (!fs::is_directory(st))
      return "not a folder: " + next.string();
    dir = next;
    rest.remove_prefix(slash + 1);
  }
}

bool ExtractPackageEntry(const CPackageArchive& archive, const std::string& name, const std::string& folder)
{
  const CPackageArchive::SEntry* found = nullptr;
  for (const auto& e : archive.Entries()) {
    if (e.Name == name) {
      found = &e;
      break;
    }
  }
  if (!found)
    return false;
  if (const std::string why = FindExtractObstacle(found->Name, folder); !why.empty())
    throw std::runtime_error(why);
  // Names were checked when the package was opened; subfolders are made one
  // part at a time so that a link put into the folder meanwhile is never followed.
  fs::path dir(folder);
  std::string_view rest(found->Name);
  if (found->IsFolder)
    rest.remove_suffix(1);
  while (true) {
    const size_t slash = rest.find('/');
    const std::string part(rest.substr(0, slash));
    const bool last = slash == std::string_view::npos;
    const fs::path next = dir / part;
    const fs::file_status st = fs::symlink_status(next);
    if (fs::is_symlink(st))
      throw std::runtime_error("link in the way of package entry " + found->Name + ": " + next.string());
    if (last) {
      if (found->IsFolder) {
        if (!fs::is_directory(st))
          fs::create_directory(next);
        return true;
      }
      if (fs::exists(st) && !fs::is_regular_file(st))
        throw std::runtime_error("not a file: " + next.string());
      platform::WriteFileAtomic(next.string(),
                                std::string(reinterpret_cast<const char*>(found->Data.data()), found->Data.size()));
      return true;
    }
    if (!fs::is_directory(st))
      fs::create_directory(next);
    dir = next;
    rest.remove_prefix(slash + 1);
  }
}

namespace {

void WritePlain(const fs::path& path, const std::vector<uint8_t>& data)
{
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
    throw std::system_error(errno, std::generic_category(), "create '" + path.string() + "'");
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (std::fclose(f) != 0 || !written)
    throw std::system_error(EIO, std::generic_category(), "write '" + path.string() + "'");
}

bool SameContent(const fs::path& path, const std::vector<uint8_t>& data)
{
  std::string text, error;
  return platform::ReadPlainFile(path.string(), data.size() + 1, text, error) && text.size() == data.size() &&
         std::equal(text.begin(), text.end(), data.begin(), [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

// Undoes an installation that stopped half way, newest step first.
class CInstallSteps
{
public:
  ~CInstallSteps()
  {
    std::error_code ec;
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) {
      if (step->Backup.empty())
        fs::remove(step->Target, ec);  // a file or folder this installation made
      else
        fs::rename(step->Backup, step->Target, ec);
    }
  }
  void Commit() { Steps.clear(); }
  struct SStep
  {
    fs::path Target;
    fs::path Backup;  // where the file it replaced waits; empty: there was none
  };
  std::vector<SStep> Steps;
};

}  // namespace

void InstallPackageEntries(const CPackageArchive& archive, const std::vector<std::string>& names,
                           const std::string& folder, const std::function<bool(const std::string&)>& keepExisting)
{
  std::vector<const CPackageArchive::SEntry*> entries;
  for (const std::string& name : names) {
    const auto at = std::find_if(archive.Entries().begin(), archive.Entries().end(),
                                 [&](const CPackageArchive::SEntry& e) { return e.Name == name && !e.IsFolder; });
    if (at != archive.Entries().end())
      entries.push_back(&*at);
  }
  std::string pattern = (fs::path(folder) / ".package-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    throw std::system_error(errno, std::generic_category(), "create a folder in '" + folder + "'");
  const fs::path scratch = pattern;
  struct SScratch
  {
    fs::path Path;
    ~SScratch()
    {
      std::error_code ec;
      fs::remove_all(Path, ec);
    }
  } cleanup{scratch};

  // Short names in the scratch folder: a name that fits its folder must not fail for a suffix.
  for (size_t i = 0; i < entries.size(); ++i)
    WritePlain(scratch / std::to_string(i), entries[i]->Data);

  CInstallSteps steps;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& name = entries[i]->Name;
    fs::path target(folder);
    std::string_view rest(name);
    for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
      target /= std::string(rest.substr(0, slash));
      if (!fs::exists(fs::symlink_status(target))) {
        fs::create_directory(target);
        steps.Steps.push_back({target, {}});
      }
      rest.remove_prefix(slash + 1);
    }
    target /= std::string(rest);
    const fs::file_status st = fs::symlink_status(target);
    if (fs::exists(st)) {
      if (!fs::is_regular_file(st))
        throw std::runtime_error("not a file: " + target.string());
      if (SameContent(target, entries[i]->Data) || (keepExisting && keepExisting(name)))
        continue;
      const fs::path backup = scratch / ("old" + std::to_string(i));
      fs::rename(target, backup);
      steps.Steps.push_back({target, backup});
    } else {
      steps.Steps.push_back({target, {}});
    }
    fs::rename(scratch / std::to_string(i), target);
  }
  steps.Commit();
}

bool ReadPackageInfo(const CPackageArchive& archive, std::vector<std::string>& entryNames,
                     std::array<std::string, 3>& info)
{
  entryNames.clear();
  for (const auto& e : archive.Entries())
    entryNames.push_back(e.Name);
  static constexpr const char* kNames[3] = {"Compatible", "MinVersion", "MaxVersion"};
  std::array<bool, 3> seen{};
  info = {};
  bool keySeen = false;
  std::string key;
  for (const auto& line : SplitCommentLines(archive.Comment())) {
    auto [name, value] = SplitLine(line);
    for (int i = 0; i < 3; ++i) {
      if (!seen[i] && platform::SameTextAscii(name, kNames[i])) {
        seen[i] = true;
        info[i] = value;
      }
    }
    if (!keySeen && platform::SameTextAscii(name, "Key")) {
      keySeen = true;
      key = value;
    }
  }
  return keySeen && key == std::to_string(ComputePackageKey(archive.Comment()));
}

bool HasPackageKey(const CPackageArchive& archive)
{
  int32_t key = 0;
  for (const auto& line : SplitCommentLines(archive.Comment())) {
    auto [name, value] = SplitLine(line);
    if (name == "Key" && !platform::TryStrToInt(value, key))
      key = 0;
  }
  return ComputePackageKey(archive.Comment()) == key;
}

bool IsPackageCompatible(const CPackageArchive& archive, const std::string& deviceFirmware)
{
  std::string compatible;
  std::string minList = "A";
  std::string maxList = "ZZ";
  for (const auto& line : SplitCommentLines(archive.Comment())) {
    auto [name, value] = SplitLine(line);
    if (name == "Compatible")
      compatible = value;
    else if (name == "MinVersion")
      minList = value;
    else if (name == "MaxVersion")
      maxList = value;
  }
  if (!HasPackageKey(archive))
    return false;
  if (deviceFirmware.empty() || compatible.empty())
    return true;
  const std::string prefix = deviceFirmware.substr(0, 7);
  const std::string version = deviceFirmware.size() > 7 ? deviceFirmware.substr(7) : std::string();
  const auto lines = SplitCommaText(compatible);
  auto mins = SplitCommaText(minList);
  auto maxs = SplitCommaText(maxList);
  while (mins.size() < lines.size())
    mins.emplace_back("A");
  while (maxs.size() < lines.size())
    maxs.emplace_back("ZZ");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != prefix)
      continue;
    if (CompareVersion(version, mins[i]) < 0)
      return false;
    return CompareVersion(version, maxs[i]) <= 0;
  }
  return false;
}

int32_t ComputePackageKey(const std::string& comment)
{
  const auto lines = SplitCommentLines(comment);
  uint32_t acc = kPackageKeySeed;
  if (lines.size() < 3)
    return static_cast<int32_t>(acc);
  const uint32_t k = static_cast<uint32_t>(lines[0].size());
  for (int i = 0; i < 3; ++i)
    for (unsigned char c : lines[i])
      acc += uint32_t{c} ^ k;
  return static_cast<int32_t>(acc);
}

std::vector<std::string> SplitCommentLines(const std::string& comment)
{
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < comment.size(); ++i) {
    if (comment[i] != '\r' && comment[i] != '\n')
      continue;
    lines.push_back(comment.substr(start, i - start));
    if (comment[i] == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < comment.size())
    lines.push_back(comment.substr(start));
  return lines;
}

}  // namespace firmware
