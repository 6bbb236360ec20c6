#pragma once
// Where a path below a project really lies. Every path below a project (its drive folders,
// their files, what is copied, renamed or removed there) passes this one check before it is
// used: a link at "Drives", at a drive folder or anywhere on the way that leads out of the
// project would make a rename, a removal or a save act on somebody else's files.

#include <filesystem>

// True when `path` lies strictly below the folder `project` where both really are: `project`
// is no link, every link on the way down is resolved, a link that leads nowhere counts as
// leading out, and the path's real place is below the project's real place. Parts that do not
// exist yet are taken as written.
bool LiesInProject(const std::filesystem::path& project, const std::filesystem::path& path);
