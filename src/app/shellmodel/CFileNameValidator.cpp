#include "CFileNameValidator.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "StringTable.h"
#include "TextUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextWrongExtension = 13208;

std::string ExtensionOf(const std::string& name)
{
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// "The extension must be ...", naming the required one.
std::string WrongExtensionText(const std::string& required)
{
  std::string text = platform::LoadString(kTextWrongExtension);
  const auto pos = text.find("%s");
  if (pos != std::string::npos)
    text.replace(pos, 2, required);
  return text;
}

// Anything of that name: a file or a folder (a file cannot be made where a folder is), also a
// link, whether it leads anywhere or not.
bool IsTaken(const fs::path& path)
{
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// An ordinary (not hidden) file "<base>.<anything>" in the folder.
bool BaseNameTaken(const std::string& folder, const std::string& base)
{
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
  {
    const std::string file = entry.path().filename().string();
    if (file.empty() || file[0] == '.' || !entry.is_regular_file(ec))
      continue;
    if (file.size() > base.size() + 1 && file.compare(0, base.size(), base) == 0 && file[base.size()] == '.')
      return true;
  }
  return false;
}

}  // namespace

CFileNameValidator::CFileNameValidator(std::string folder, std::string currentName)
  : Folder(std::move(folder)), CurrentName(std::move(currentName))
{
}

CFileNameValidator::CFileNameValidator(std::string folder, std::string currentName, bool allowSameName)
  : Folder(std::move(folder)), CurrentName(std::move(currentName)), AllowSameName(allowSameName)
{
}

CFileNameValidator::CFileNameValidator(std::string folder, std::string currentName, const char* extension)
  : CFileNameValidator(std::move(folder), std::move(currentName), std::string(extension))
{
}

CFileNameValidator::CFileNameValidator(std::string folder, std::string currentName, std::string extension)
  : Folder(std::move(folder)), CurrentName(std::move(currentName)), Extension(std::move(extension))
{
}

std::string CFileNameValidator::operator()(std::string& name) const
{
  const std::string exists = platform::LoadString(1130);
  if (AllowSameName && name == CurrentName)
    return {};
  // Checked before the name touches the file system: a "/" or ".." must not lead elsewhere.
  // The user is told which character or rule, not only that the name is refused.
  if (std::string fault = FileNameFaultText(name); !fault.empty())
    return fault;
  const fs::path folder(Folder);
  if (IsTaken(folder / name))
    return exists;
  if (BaseNameTaken(Folder, name))
    return exists;
  const std::string extension = ExtensionOf(name);
  if (!Extension.empty())
  {
    if (extension.empty())
    {
      name += Extension;
      if (IsTaken(folder / name))
        return exists;
    }
    else if (extension != Extension)
      return WrongExtensionText(Extension);
  }
  else if (extension.empty())
    name += ExtensionOf(CurrentName);
  return {};
}

void CopyAddedFiles(const std::string& folder, const std::vector<SAddedFile>& files)
{
  if (std::none_of(files.begin(), files.end(), [](const SAddedFile& f) { return f.Checked; }))
    return;
  const fs::path target = fs::path(folder) / "AddedFiles";
  fs::create_directories(target);
  std::set<std::string> used;
  for (const SAddedFile& file : files)
  {
    if (!file.Checked)
      continue;
    const fs::path source(file.Path);
    std::string name = source.filename().string();
    const std::string stem = source.stem().string();
    const std::string ext = source.extension().string();
    for (int n = 2; used.count(name) != 0; ++n)
      name = stem + " (" + std::to_string(n) + ")" + ext;
    used.insert(name);
    fs::copy_file(source, target / name);  // throws when the file has gone
  }
}
