#pragma once
// Whole files from outside read into memory, never more than a limit: a file is refused
// before it can take the memory of the workbench, and a FIFO or a device standing where
// the file should be is refused instead of waited on.
#include <cstdint>
#include <string>

namespace platform {

// False with the reason in `error` ("file not found", "cannot open: ...", "not a regular
// file", "file too large (N bytes, at most M)", "cannot read: ...") when the file cannot
// be read whole; `text` then holds nothing.
bool ReadPlainFile(const std::string& path, uint64_t limit, std::string& text, std::string& error);

}  // namespace platform
