#pragma once
#include <string>

namespace platform {

// Writes `text` to `path` through a temporary file in the same folder
// (fsync, then rename over `path`), so that readers see the old or the new
// file and never a part. An existing file keeps its permissions; a new one
// gets 0666 less the umask, as any new file. Throws
// std::system_error; the old file is then untouched.
void WriteFileAtomic(const std::string& path, const std::string& text);

// Moves a file that could not be read out of the way of the next save, to the first free name
// "<stem>-unreadable<ext>", "<stem>-unreadable-2<ext>", ... beside it; nothing there is
// replaced. The new path, or empty when it could not be moved.
std::string MoveAside(const std::string& path);

}  // namespace platform
