#pragma once
// Internal: the German table as compiled into the library, and the catalogue
// parser shared by it and the run-time language files.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

extern const char* const kGermanStringTable;

struct SCatalogue {
  std::map<int, std::string> Texts;
  std::vector<std::string> Errors;  // one line per rejected line, "line N: why"
};

// Lines "<id><TAB><text>"; "\n", "\t" and "\\" in the text are escapes.
// Blank lines and lines starting with '#' are skipped. A repeated id keeps
// the first text and is reported.
SCatalogue ParseCatalogue(std::string_view text);

}  // namespace platform::detail
