// #INCLUDE expansion: every included file between marker lines, in front of
// the program's own text.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "BasicFiles.h"
#include "CBasicProgram.h"

namespace fs = std::filesystem;

namespace {

bool PathExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::file_status status = fs::status(fs::path(path), ec);
  return !ec && fs::exists(status);
}

// The folder of a path as text, without its trailing separator.
std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string ProgramFolderOf(std::string fileName) {
  std::replace(fileName.begin(), fileName.end(), '\\', '/');
  return FolderOf(fileName);
}

}  // namespace

std::string CBasicProgram::ResolveIncludePath(const std::string& name, const std::string& fileName) const {
  std::string lookup = name;
  // Files written on Windows name sub-folders with backslashes.
  std::replace(lookup.begin(), lookup.end(), '\\', '/');
  if (lookup.empty()) return {};
  const std::string programFolder = ProgramFolderOf(fileName);
  const fs::path namePath(lookup);
  if (namePath.is_absolute()) return lookup;
  // A sub-folder is the program's own, never the process's working folder.
  if (namePath.has_parent_path()) return programFolder.empty() ? includeFolder + lookup : programFolder + "/" + lookup;
  // Without a program folder only the include folder is tried.
  if (!programFolder.empty()) {
    const std::string beside = programFolder + "/" + lookup;
    if (PathExists(beside)) return beside;
  }
  return includeFolder + lookup;
}

std::string CBasicProgram::ExpandIncludes(const std::string& text, const std::string& fileName,
                                          std::vector<SBasicDiagnostic>& diagnostics) {
  diagnostics.clear();
  includedFiles.clear();
  includeText.clear();
  std::string source = text;
  if (source.empty()) ReadRegularFile(fileName, kCheckerMaxText, source);

  // A program may come from anyone (an imported project, a settings file): its includes are
  // read from its own folder and the include folder only, wherever a name or a link points.
  std::vector<std::string> within;
  if (const std::string own = ProgramFolderOf(fileName); !own.empty()) within.push_back(own);
  if (!includeFolder.empty()) within.push_back(includeFolder);

  int32_t lineNumber = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    const size_t apostrophe = line.find('\'');
    if (apostrophe != std::string::npos) line.erase(apostrophe);
    const size_t p = line.find(kIncludeStatement);
    if (p == std::string::npos) continue;

    std::string name = line.substr(p + std::char_traits<char>::length(kIncludeStatement));
    const size_t first = name.find_first_not_of(" \t");
    name.erase(0, first == std::string::npos ? name.size() : first);
    const size_t last = name.find_last_not_of(" \t\n\r");
    name.erase(last == std::string::npos ? 0 : last + 1);
    const size_t openQuote = name.find('"');
    if (openQuote != std::string::npos) name.erase(openQuote, 1);
    const size_t closeQuote = name.rfind('"');
    if (closeQuote != std::string::npos) name.erase(closeQuote, 1);

    const std::string resolved = ResolveIncludePath(name, fileName);
    // All includes together stay within what the checker takes.
    const size_t room = kCheckerMaxText > includeText.size() ? kCheckerMaxText - includeText.size() : 0;
    std::string contents;
    const eFileRead read = ReadFileWithin(within, resolved, room, contents);
    if (read != eFileRead::Ok) {
      SBasicDiagnostic d;
      d.kind = 1;
      d.line = lineNumber;
      d.column = static_cast<int32_t>(p);
      d.length = static_cast<int32_t>(line.size() - p);
      d.text = read == eFileRead::TooLong  ? kCheckTooLongText
               : read == eFileRead::Outside ? kIncludeOutsideText
                                            : kCannotOpenFileText;
      d.file = resolved;
      diagnostics.push_back(std::move(d));
    }
    includedFiles.push_back(resolved);
    includeText += std::string(kIncludedMarker) + name + ">\r\n";
    if (contents.size() >= 3 && contents.compare(0, 3, "\xEF\xBB\xBF") == 0)
      includeText.append(contents, 3, std::string::npos);
    else
      includeText += contents;
    includeText += std::string("\r\n") + kEndIncludedMarker + "\r\n";
  }
  return includeText + source;
}
