/*
 * Finds definitions by splitting the code part of a line, the text in front of its first
 * apostrophe, into tokens and comparing the first two. FindDefinition tries the program's own
 * lines before the expanded text, where marker lines tell which include the following lines came
 * from. FilesAtCursor and WordAt serve the caret: one matches a word against the included paths,
 * the other cuts the word out of a line. No state is kept between calls.
 */
#include "EditorNavigation.h"

#include "BasicTokens.h"
#include "EditorFiles.h"

namespace editor {

namespace {
// The opening parenthesis ends a token, so "FUNCTION Ramp(x)" gives Ramp as its second token.
const std::string kTokenDelimiters = std::string(" (\t\r\n");
const std::string kIncludeMarker = "REM <Included: ";
// The memo's own word delimiters and the highlighter's symbols.
const std::string kWordDelimiters = std::string(" !\"',;.?<>+-/*`\xB4()=\\%&|:~^\t");
}  // namespace

std::string CodePartOf(const std::string& line)
{
  const size_t at = line.find('\'');
  return at == std::string::npos ? line : line.substr(0, at);
}

bool IsDefinitionOf(const std::string& line, const std::string& word)
{
  std::vector<SToken> tokens;
  SplitTokens(CodePartOf(line), kTokenDelimiters, tokens);
  if (tokens.size() < 2 || word.empty())
    return false;
  const std::string& first = tokens[0].text;
  const std::string& second = tokens[1].text;
  // A VX name matches without its prefix: "#DEFINE VX.speed" defines "speed", while the word
  // "VX.speed" does not match it.
  if (first == "#DEFINE")
    return second.rfind("VX.", 0) == 0 ? second == "VX." + word : second == word;
  return first == "FUNCTION" && second == word;
}

SDefinition FindDefinition(const std::vector<std::string>& ownLines, const std::vector<std::string>& expandedLines,
                           const std::vector<std::string>& includedFiles, const std::string& word)
{
  SDefinition d;
  for (size_t i = 0; i < ownLines.size(); ++i)
    if (IsDefinitionOf(ownLines[i], word)) {
      d.found = d.own = true;
      d.line = static_cast<int>(i);
      d.length = static_cast<int>(CodePartOf(ownLines[i]).size());
      return d;
    }
  std::string include;
  for (const auto& line : expandedLines) {
    // Each marker line sets the include name for the lines below it: "REM <Included: a.bi>" gives
    // "a.bi". The name must be current before the line test, since a hit takes its file from it.
    if (line.compare(0, kIncludeMarker.size(), kIncludeMarker) == 0) {
      const size_t end = line.find('>');
      include = end == std::string::npos ? std::string() : line.substr(kIncludeMarker.size(), end - kIncludeMarker.size());
    }
    if (!IsDefinitionOf(line, word))
      continue;
    d.found = true;
    d.code = CodePartOf(line);
    for (const auto& path : includedFiles)
      if (ShortNameOf(path) == include) {
        d.file = path;
        break;
      }
    return d;
  }
  return d;
}

void AddDefinedMembers(const std::string& line, std::vector<std::string>& names)
{
  std::vector<SToken> tokens;
  SplitTokens(CodePartOf(line), " \t", tokens);
  if (tokens.size() < 2 || tokens[0].text != "#DEFINE")
    return;
  std::vector<SToken> parts;
  SplitTokens(tokens[1].text, ". \t\r\n", parts);
  if (parts.size() >= 2 && parts[0].text == "VX")
    names.push_back(parts[1].text);
}

std::vector<std::string> FilesAtCursor(const std::vector<std::string>& includedFiles, const std::string& word)
{
  std::vector<std::string> out;
  if (word.empty())
    return out;
  for (const auto& path : includedFiles) {
    const std::string name = ShortNameOf(path);
    const size_t dot = name.rfind('.');
    // The word gets each path's own extension: "Motion" is looked for as "Motion.bi" in a .bi
    // path.
    const std::string needle = word + (dot == std::string::npos ? std::string() : name.substr(dot));
    if (path.find(needle) != std::string::npos)
      out.push_back(path);
  }
  return out;
}

std::string WordAt(const std::string& line, int column)
{
  auto isWord = [&](int i) {
    return i >= 0 && i < static_cast<int>(line.size()) && kWordDelimiters.find(line[static_cast<size_t>(i)]) == std::string::npos &&
           line[static_cast<size_t>(i)] != '\r' && line[static_cast<size_t>(i)] != '\n';
  };
  // Both ends start at column and move outward, so a caret just behind a word still finds it:
  // column 9 in "a = speed" gives 4 to 9. The column must lie within 0 and line.size(), or substr
  // throws.
  int b = column, e = column;
  while (isWord(b - 1))
    --b;
  while (isWord(e))
    ++e;
  return line.substr(static_cast<size_t>(b), static_cast<size_t>(e - b));
}

}  // namespace editor
