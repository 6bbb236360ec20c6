#pragma once
// Whole files from outside read into memory, never more than a limit: a file is refused
// before it can take the memory of the workbench, and a FIFO or a device standing where
// the file should be is refused instead of waited on.
#include <cstdint>
#include <string>

struct stat;

namespace platform {

// The reason ReadPlainFile gives when there is nothing at the path.
inline constexpr const char* kPlainFileNotFound = "file not found";

// False with the reason in `error` ("file not found", "cannot open: ...", "not a regular
// file", "file too large (N bytes, at most M)", "cannot read: ...") when the file cannot
// be read whole; `text` then holds nothing.
bool ReadPlainFile(const std::string& path, uint64_t limit, std::string& text, std::string& error);
// The same; `info` receives the status of the very file that was read.
bool ReadPlainFile(const std::string& path, uint64_t limit, std::string& text, std::string& error, struct ::stat& info);

}  // namespace platform
