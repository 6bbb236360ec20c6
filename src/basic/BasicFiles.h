#pragma once
// Reading the text files of BASIC programs (sources, includes, the editor's own lists): only
// regular files, opened without blocking and checked before a byte is read, up to a limit.
// A FIFO, a device or a folder behind a name never hangs the caller or fills its memory.
#include <cstddef>
#include <string>

enum class eFileRead { Ok, Missing, NotReadable, TooLong };

// text is empty unless the result is Ok. Names that are no valid UTF-8 are not read.
eFileRead ReadRegularFile(const std::string& path, size_t limit, std::string& text);
