#pragma once
// One BASIC program of a VX5 drive as the program editor's BASIC page works
// with it: include expansion, the line table and its two passes, the
// download text and its reversal, line mapping, the variable list and the
// binding of the checker library. No widgets; used by one thread at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BasicTokens.h"
#include "VX5BasicParser.h"

// One line of a loaded program text.
struct SSourceLine {
  int32_t fileLine = 0;      // in its own file, from 1; 0 for the title and include start markers
  int32_t downloadLine = 0;  // from 1; 0 when the line does not reach the download text
  std::string downloadText;  // ends with a line feed; empty when downloadLine is 0
  std::string file;          // include file; empty for the main file
  std::string scope;         // FUNCTION holding the line; empty outside functions
  int32_t indent = 0;        // leading blanks and tabs removed; -1 for an empty line
};

// One message for the editor page.
struct SBasicDiagnostic {
  int32_t kind = 0;  // 1 error, 2 warning, 0 any other report ("no error")
  int32_t line = 0;  // in its own file, from 1; -1 when not found
  int32_t column = 0;
  int32_t length = 0;
  std::string text;
  std::string file;  // include file; empty for the main file
};

struct SDefinition {
  std::string name;
  std::string value;
};

struct SVariable {
  std::string name;
  std::string scope;  // empty for a global
  std::string alias;  // "#a".., "_a"..
};

struct SFunctionInfo {
  std::string name;
  int headerLine = 0;  // download line of the header
  int parameterCount = 0;
  int localCount = 0;
  int headerOffset = 0;  // byte offset of the header in the download text
};

struct SSubstitution {
  int line = 0;            // download line
  int downloadColumn = 0;  // where the replacement was put
  int sourceColumn = 0;    // where the replaced name stood before the pass
  int nameLength = 0;
  int lineLength = 0;  // of the text the pass received, with its line feed
};

using TBasicDiagnosticHandler = std::function<void(SBasicDiagnostic)>;

// Texts of the drive's run-time error codes (0 to 18) and the build messages (19 to 25).
enum EBasicText {
  kBasicTextMaxVariables = 19,
  kBasicTextBrackets = 20,
  kBasicTextParameterCount = 21,
  kBasicTextMultipleLabel = 22,
  kBasicTextLabelNotFound = 23,
  kBasicTextLanguageLevel = 24,
  kBasicTextInvalidName = 25,
};
const std::string& BasicErrorText(int index);

// Build messages of our own, for faults the drive's texts have no words for.
inline constexpr const char* kRecursiveDefinitionText = "Recursive definition";
inline constexpr const char* kProgramTooLongText = "Program too long for the download format";
// The program memory of a VX5 drive (CProgSeqVX5::kMemoryEnd): no larger download text can
// ever be stored, so none is built.
inline constexpr size_t kDownloadTextMax = 16127;
// "%d" the size the text would have at least, "%d" the memory's size.
inline constexpr const char* kProgramMemoryText = "Program too large for the drive's program memory: at least %d bytes, at most %d bytes";
inline constexpr const char* kCheckTooLongText = "Program too long for the syntax check";
// An include that is missing, no regular file or not readable.
inline constexpr const char* kCannotOpenFileText = "Cannot open file";
// An include that lies outside the program's folder and the include folder: never read.
inline constexpr const char* kIncludeOutsideText = "File outside the program folder and the include folder";

inline constexpr const char* kFileMarker = "REM <File: ";
inline constexpr const char* kIncludedMarker = "REM <Included: ";
inline constexpr const char* kEndIncludedMarker = "REM <EndIncluded>";
inline constexpr const char* kIncludeStatement = "#INCLUDE";

class CBasicProgram {
 public:
  CBasicProgram();
  ~CBasicProgram();
  CBasicProgram(const CBasicProgram&) = delete;
  CBasicProgram& operator=(const CBasicProgram&) = delete;

  void AddKeyword(const std::string& word);

  // Line table and the two passes.
  bool Load(const std::string& text, const std::string& title);
  bool PreprocessLine(std::string& line, std::string& scope, bool& error);
  bool IsInvalidName(const std::string& name);
  bool SubstituteLine(std::string& text, int downloadLine, std::string& scope);
  bool MapSubstitutedColumn(int downloadLine, int column, int& start, int& length) const;

  // Include expansion. Only regular files are read (up to the checker's limit for all of
  // them together), and only from the program's folder and the include folder or below them
  // (where they really lie); anything else is a diagnostic naming the file, never an exception.
  // The path an include name leads to: a name with a folder part below the program's
  // folder, a bare name beside the program when it is there, else in the include folder.
  std::string ResolveIncludePath(const std::string& name, const std::string& fileName) const;
  std::string ExpandIncludes(const std::string& text, const std::string& fileName,
                             std::vector<SBasicDiagnostic>& diagnostics);

  // Function and label scanning.
  static bool FindJumpTarget(const std::string& line, std::string& target, int& position);
  int GetDownloadLineOffset(int downloadLine) const;
  int GetDownloadLineAtOffset(int offset) const;
  bool RewriteFunctionCalls(std::string& text);
  void ResolveJumpOffset(std::string& text) const;
  void ResolveFunctionOffsets(std::string& text) const;

  // Download text.
  bool BuildDownload(const std::string& expanded, const std::string& title, std::string& download);
  // Looks the label up in the label lines of the build under way (BuildDownload makes them).
  bool ResolveJumpLabel(std::string& text, int& errorLine);

  // Line mapping, variables, error texts.
  int GetOffsetOfLine(int line) const;
  int GetLineOfOffset(int offset, std::string& file) const;
  std::string GetSourceLineText(int offset) const;
  void GetCompletionList(const std::string& scope, std::vector<std::string>& names) const;
  // The drive's number of a variable of the program (or of a letter a to z); none for a
  // name the program does not know, so that nothing is read or written in its place.
  std::optional<int8_t> GetVariableIndex(const std::string& scope, const std::string& name) const;
  bool GetLastError(std::string& message, std::string& file, int& line);
  void SetLanguageLevel(int level);
  static std::string GetErrorText(int code);

  // Text normalisation.
  void NormalizeText(const std::string& text, std::string& out);

  // Checker binding.
  bool LoadChecker(TBasicDiagnosticHandler handler);
  bool UnloadChecker();
  void CheckSyntax(const std::string& text);
  static void OnCheckerMessage(int kind, int line, int column, int length, const char* text, int textLength);

  std::vector<SSourceLine> lines;
  std::vector<SDefinition> definitions;
  std::vector<SVariable> variables;
  std::vector<SFunctionInfo> functions;
  std::vector<SSubstitution> substitutions;
  std::string lastError;
  std::string lastErrorFile;
  int32_t lastErrorLine = -1;
  int32_t languageLevel = 3;
  std::vector<std::string> keywords;
  std::vector<std::string> includedFiles;
  std::string includeText;
  std::string includeFolder;  // a plain prefix, with its trailing separator
  void* checkerLib = nullptr;
  TVxBasicScriptInputFunc checkerEntry = nullptr;
  SCheckerCallbacks callbacks{nullptr, nullptr};
  TBasicDiagnosticHandler onDiagnostic;

  // The object whose checker messages arrive (the last LoadChecker); the
  // checker's callback carries no context. Only the main thread uses it.
  static CBasicProgram* s_current;

 private:
  bool RewriteHeader(std::string& text, const SToken& name);
  bool SubstituteDefinitions(std::string& text, int downloadLine, int lineLength);
  void LocateError(int downloadLine);
  std::string JoinedDownloadText() const;
  // The least size the download text of the loaded lines can have after its rewrites;
  // beyondLine: the download line where that size passes the program memory, or -1.
  size_t LeastDownloadSize(int& beyondLine) const;
  // Records the error, located at beyondLine, for a size beyond the program memory.
  bool RefuseBeyondMemory(size_t size, int beyondLine);

  // The first two label lines of each name, as loaded: made once per build, so that each jump
  // finds its label without walking the line table.
  struct SLabelLines {
    int32_t first = 0;
    int32_t second = 0;
  };
  std::unordered_map<std::string, SLabelLines> labelLines;
};
