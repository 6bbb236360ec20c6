#pragma once
// The encoder compensation table file: one decimal integer per line, CR LF, no header.

#include <string>
#include <vector>

namespace enccomp {

std::string FormatTableFile(const std::vector<int>& table);
// Every line must be an integer (optional sign, decimal digits); a final line break ends the
// last line and adds no empty one. False, values untouched, otherwise.
bool ParseTableFile(const std::string& text, std::vector<int>& values);

}  // namespace enccomp
