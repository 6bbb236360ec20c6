#pragma once
// Finding where a name is defined (a #DEFINE or a FUNCTION header) in a program and its
// includes, and which included files a word at the caret names.

#include <string>
#include <vector>

namespace editor {

// The text in front of the first apostrophe.
std::string CodePartOf(const std::string& line);
// Whether the line defines word: "#DEFINE word", "#DEFINE VX.word" or "FUNCTION word".
bool IsDefinitionOf(const std::string& line, const std::string& word);

struct SDefinition {
  bool found = false;
  bool own = false;       // in the program's own text
  int line = 0;           // own text: line counted from 0
  int length = 0;         // own text: length of the line's code part
  std::string file;       // included file: its path, empty when none of the paths has the name
  std::string code;       // included file: the code part to look for
};
// The program's own lines first, then the included files' collected text.
SDefinition FindDefinition(const std::vector<std::string>& ownLines, const std::vector<std::string>& expandedLines,
                           const std::vector<std::string>& includedFiles, const std::string& word);
// Every included path that holds word followed by the path's extension.
std::vector<std::string> FilesAtCursor(const std::vector<std::string>& includedFiles, const std::string& word);
// Adds <name> for a line "#DEFINE VX.<name>..." (the line's code part only).
void AddDefinedMembers(const std::string& line, std::vector<std::string>& names);

// The word around column in line: runs of characters that are no delimiter of the memo.
std::string WordAt(const std::string& line, int column);

}  // namespace editor
