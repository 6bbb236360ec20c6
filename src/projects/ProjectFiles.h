#pragma once
// File operations that the project store and the drive archives share: where a path lies,
// removal that says why it failed, and a copy that never writes through a link.

#include <filesystem>
#include <string>

// Whether the path lies below the projects folder (links resolved), never the folder itself.
bool IsInsideProjects(const std::filesystem::path& path);

// Removes `path` with everything below it; a link is removed, not what it points to. A
// missing path is no error. Empty when done; otherwise "Cannot remove '<path>': <reason>"
// (what was removed before the failure stays removed). A removal that silently did nothing
// would leave the user believing a project or a drive were gone.
std::string RemoveTree(const std::filesystem::path& path);

// Copies the folder `from` into `to`, making folders where they are missing. A file that
// exists at the target, or a link standing where a folder or file goes, stops the copy
// (what was copied stays): nothing is written through a link. Links of the source are
// copied as links; devices, pipes and sockets are left out. False on any failure.
bool CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);
