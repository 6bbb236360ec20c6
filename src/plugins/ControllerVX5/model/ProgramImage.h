#pragma once
// Downloading a compiled program file of the drive's "ProgSeq" folder into a program slot.
// The file name comes from the drive's settings or from the drive itself: only a plain name
// is accepted before the folder is touched.

#include <string>

class IExecutor;

namespace progimage {

// ".out": a program file's image is its full name followed by this.
inline constexpr const char* kImageExtension = ".out";

// Reads folder + "/" + fileName + ".out", prepares it for the slot and stores it in the
// drive. False with the reason in error (a bad name, a missing file, the drive's refusal).
bool DownloadImage(IExecutor& executor, const std::string& folder, const std::string& fileName, int slot,
                   std::string& error);

}  // namespace progimage
