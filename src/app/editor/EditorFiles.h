#pragma once
// The editor's file rules without windows: file kinds, the program folder, the open-file
// memory of a drive, new file names, the code-block library and saving sources.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace editor {

// The extension with its dot in lower case; "" without one.
std::string FileTypeOf(const std::string& path);
// The name without folder.
std::string ShortNameOf(const std::string& path);
// The folder part with its trailing '/'; "" for a bare name.
std::string FolderOf(const std::string& path);
// .bas, .bi and .out files are shown on a BASIC page, every other file on a text page.
bool IsBasicPageFile(const std::string& path);
// Only ".bas" (any letter case) is a program source.
bool IsProgramFileExt(const std::string& extension);
// Directly in the folder (given without trailing '/'), compared exactly; subfolders are not.
bool IsInProgramFolder(const std::string& path, const std::string& programFolder);

// True when the folder or one below it holds a BASIC source or include file (an example
// worth offering); false for a missing or unreadable folder.
bool HoldsProgramExamples(const std::string& folder);

// "OpenedDriveFiles.ini" beside the program folder (in the drive's own folder).
std::string OpenFilesIniPathOf(const std::string& programFolder);

// What the window remembers of its tabs: the drive file's lines (last tab first, bare names,
// no repeats ignoring case) and the other files by full name for the user setting.
struct SOpenFileMemory {
  std::vector<std::string> driveLines;
  std::vector<std::string> otherFiles;
};
SOpenFileMemory MakeOpenFileMemory(const std::vector<std::string>& tabFiles, const std::string& programFolder);
// "<n>" gives n; any other text, or text that is no number, -1.
int ParseIndexLine(const std::string& line);
// Lines ended by CR LF, written atomically; throws std::system_error.
void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines);
// False when the file cannot be read; CR LF and LF both end a line.
bool ReadLinesFile(const std::string& path, std::vector<std::string>& lines);

// "Datei" + the smallest number from 1 that none of the names (without extension) has.
std::string MakeNewFileName(const std::vector<std::string>& names, const std::string& base);

// A line of "OpenedDriveFiles.ini" names a file directly in the program folder: a plain name,
// never a path that leads elsewhere.
bool IsPlainFileName(const std::string& name);

// The code-block library: "<tervani>" sections hold the maker's protected blocks.
constexpr int32_t ProtectedBlockTag = 3583;
struct SCodeBlock {
  std::string code;  // each line followed by "\n"
  int32_t tag = 0;
};
std::vector<SCodeBlock> ParseCodeBlocks(const std::vector<std::string>& lines);
// The user's blocks (tag 0) as the lines of the user's file.
std::vector<std::string> UserCodeBlockLines(const std::vector<SCodeBlock>& blocks);

// The user's code blocks of one library file, shared by every page of the program run, so
// that no page that closes drops what another page added. The file is written only when its
// blocks changed.
class CUserCodeBlocks
{
public:
  // The one store of that file; read from disk when no page holds it yet.
  static std::shared_ptr<CUserCodeBlocks> Of(const std::string& path);
  explicit CUserCodeBlocks(std::string path);

  const std::string& Path() const { return m_path; }
  const std::vector<SCodeBlock>& Blocks() const { return m_blocks; }
  // Counts every change, so that a page knows when its list is out of date.
  uint64_t Revision() const { return m_revision; }
  void Add(const std::string& code);
  // The block at index; false when there is none.
  bool Remove(size_t index);
  // Writes the file when the blocks changed since they were read or written; throws
  // std::system_error (the blocks stay changed and are written at the next try).
  void SaveIfChanged();

private:
  std::string m_path;
  std::vector<SCodeBlock> m_blocks;
  uint64_t m_revision = 0;
  bool m_changed = false;
};

// A file's size and change time when it was read or written last, so that a change by
// another program is noticed before the editor overwrites it.
class CFileStamp
{
public:
  void Take(const std::string& path);
  void Clear() { m_known = false; }
  // True when the file was stamped and now differs (changed, replaced or removed).
  bool ChangedOnDisk(const std::string& path) const;

private:
  bool m_known = false;
  int64_t m_size = 0;
  int64_t m_time = 0;
};

// How a file's bytes hold its text; a file is written back the way it came.
enum class eSourceEncoding
{
  Utf8,     // without byte-order mark
  Utf8Bom,  // with a UTF-8 byte-order mark
  Cp1252,   // Windows-1252: no mark, and not valid UTF-8
};

// Writes a source (UTF-8 text) in the encoding through a temporary file; throws
// std::system_error and leaves the old file untouched on failure. Text that Windows-1252
// cannot hold is written as UTF-8 rather than lose a character. Answers the encoding written.
eSourceEncoding SaveSourceFile(const std::string& path, const std::string& utf8, eSourceEncoding encoding);
// The largest file a page opens: more would stall the window while it loads.
constexpr size_t kMaxEditorFile = 32u << 20;
// The file's text as UTF-8: a UTF-8 byte-order mark removed, a file without one that is no
// valid UTF-8 read as Windows-1252; encoding receives which it was. False when it cannot be
// read (also when it is no regular file or larger than kMaxEditorFile).
bool LoadSourceFile(const std::string& path, std::string& utf8, eSourceEncoding* encoding = nullptr);

}  // namespace editor
