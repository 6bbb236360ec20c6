#include "ProjectPaths.h"

#include <system_error>

namespace fs = std::filesystem;

bool LiesInProject(const fs::path& project, const fs::path& path)
{
  if (project.empty() || path.empty())
    return false;
  std::error_code ec;
  const fs::path base = project.lexically_normal();
  if (fs::is_symlink(fs::symlink_status(base, ec)))
    return false;
  const fs::path rel = path.lexically_normal().lexically_relative(base);
  if (rel.empty() || rel == "." || *rel.begin() == "..")
    return false;
  // A dangling link would be taken as a part still to be made, and lead wherever it points
  // once something makes its target.
  fs::path walked = base;
  for (const fs::path& part : rel) {
    if (part.empty())
      continue;
    walked /= part;
    const fs::file_status status = fs::symlink_status(walked, ec);
    if (ec || !fs::exists(status))
      break;
    if (fs::is_symlink(status) && !fs::exists(walked, ec))
      return false;
  }
  const fs::path realBase = fs::weakly_canonical(base, ec);
  if (ec)
    return false;
  const fs::path realPath = fs::weakly_canonical(path, ec);
  if (ec)
    return false;
  const fs::path realRel = realPath.lexically_relative(realBase);
  return !realRel.empty() && realRel != "." && *realRel.begin() != "..";
}
