#pragma once
// Reading the text files of BASIC programs (sources, includes, the editor's own lists): only
// regular files, opened without blocking and checked before a byte is read, up to a limit.
// A FIFO, a device or a folder behind a name never hangs the caller or fills its memory.
#include <cstddef>
#include <string>
#include <vector>

enum class eFileRead { Ok, Missing, NotReadable, TooLong, Outside };

// text is empty unless the result is Ok. Names that are no valid UTF-8 are not read.
eFileRead ReadRegularFile(const std::string& path, size_t limit, std::string& text);

// As ReadRegularFile, for a file that really lies in one of `folders` or below one: the
// location is the one of the file as opened, every link of its name and of the folders
// followed. Outside, with nothing read, for a file anywhere else.
eFileRead ReadFileWithin(const std::vector<std::string>& folders, const std::string& path, size_t limit,
                         std::string& text);
