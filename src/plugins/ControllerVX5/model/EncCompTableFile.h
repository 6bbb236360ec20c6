#pragma once
// The encoder compensation table file: one decimal integer per line, CR LF, no header.

#include <cstddef>
#include <string>
#include <vector>

namespace enccomp {

// The drive keeps each correction in a 16-bit entry (INTEGER16).
inline constexpr int kTableMin = -32768;
inline constexpr int kTableMax = 32767;
// Far more than 64 lines of numbers: a larger file is no table.
inline constexpr std::size_t kMaxTableFileBytes = 64 * 1024;

std::string FormatTableFile(const std::vector<int>& table);
// Every line must be an integer (optional sign, decimal digits); a final line break ends the
// last line and adds no empty one. False, values untouched, otherwise.
bool ParseTableFile(const std::string& text, std::vector<int>& values);
// The index of the first value that does not fit an entry; -1 when all fit.
int FindValueOutOfRange(const std::vector<int>& values);
// The whole of a regular file of at most kMaxTableFileBytes; false for anything else.
bool ReadTableFile(const std::string& path, std::string& text);

}  // namespace enccomp
