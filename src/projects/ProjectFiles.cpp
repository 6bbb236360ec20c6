/*
 * Decides whether paths lie below the projects folder or below one project in it, and removes,
 * copies and stages folder trees. The checks compare paths part by part after normalising or
 * resolving them. CopyTree walks the source without following links and hands each entry to a
 * helper that accepts only a real folder or a newly created file at the target. CTempFolder owns a
 * work folder until it is removed or released.
 */
#include "ProjectFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileDescriptor.h"
#include "FileNames.h"
#include "ProjectPaths.h"
#include "Settings.h"
#include "StringTable.h"

namespace fs = std::filesystem;

namespace {

// Makes the folder when it is missing; true when a real folder (no link) stands there.
bool MakeRealFolder(const fs::path& folder)
{
  // An existing folder is no error here, and neither is a link to one, so the status check without
  // following links makes the decision.
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (ec)
    return false;
  return fs::is_directory(fs::symlink_status(folder, ec)) && !ec;
}

// A new file with the content and permission bits of `from`; O_EXCL refuses any existing
// name, a link included, wherever it points.
bool CopyNewFile(const fs::path& from, const fs::path& to)
{
  // The type is checked on the open descriptor, so it holds for the very file that is read, even
  // if the name has been replaced since the walk saw it.
  platform::CFd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  platform::CFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777));
  if (out.Get() < 0)
    return false;
  std::vector<char> buffer(1 << 16);
  for (;;)
  {
    const ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    if (!platform::WriteAll(out.Get(), buffer.data(), static_cast<size_t>(n)))
      return false;
  }
  return true;
}

}  // namespace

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
  // With base "/data/projects", "/data/projects2/x" gives "../projects2/x" and is refused, where a
  // plain prefix comparison would accept it. The base itself gives ".".
  const fs::path rel = full.lexically_relative(base);
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

bool IsInsideAProject(const fs::path& path)
{
  const std::string root = hlp::settings::GetPaths()->ProjectPath;
  if (root.empty() || path.empty())
    return false;
  const fs::path rel = path.lexically_normal().lexically_relative(fs::path(root).lexically_normal());
  if (rel.empty() || rel == "." || !IsPortableFileName(rel.begin()->string()))
    return false;
  // For "<root>/A/Drives/D" the project is "<root>/A"; the project folder itself is refused.
  return LiesInProject(fs::path(root) / *rel.begin(), path);
}

std::string RemoveTree(const fs::path& path)
{
  std::error_code ec;
  fs::remove_all(path, ec);
  if (!ec)
    return {};
  return platform::LoadString(kTextCannotRemove, {path.string(), ec.message()});
}

bool CopyTree(const fs::path& from, const fs::path& to)
{
  std::error_code ec;
  if (!MakeRealFolder(to))
    return false;
  fs::recursive_directory_iterator it(from, fs::directory_options::none, ec);
  if (ec)
    return false;
  // Folders come before their content, so each target folder is known to be a real one
  // before anything is put into it.
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec))
  {
    if (ec)
      return false;
    const fs::path target = to / it->path().lexically_relative(from);
    const fs::file_status status = it->symlink_status(ec);
    if (ec)
      return false;
    if (fs::is_symlink(status))
      continue;
    if (fs::is_directory(status))
    {
      if (!MakeRealFolder(target))
        return false;
    }
    else if (fs::is_regular_file(status))
    {
      if (!CopyNewFile(it->path(), target))
        return false;
    }
  }
  // A failed increment also ends the walk, so only ec tells a broken-off copy from a complete one.
  return !ec;
}

CTempFolder::CTempFolder(const fs::path& parent)
{
  // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, which
  // afterwards holds the real path.
  std::string pattern = (parent / ".import-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    Error_ = std::strerror(errno);
  else
    Path_ = pattern;
}

std::string CTempFolder::Remove()
{
  if (Path_.empty())
    return {};
  std::string error = RemoveTree(Path_);
  // The path is kept after a failure, so the destructor tries the removal once more; after success
  // a further call does nothing.
  if (error.empty())
    Path_.clear();
  return error;
}
