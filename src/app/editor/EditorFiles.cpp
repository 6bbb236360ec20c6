/*
 * Sorts paths by folder and extension, turns lists of lines into files and back, and keeps the
 * user's code blocks and the change stamps of files. Reading runs through LoadSourceFile, which
 * settles the encoding, so ReadLinesFile and ParseCodeBlocks work on UTF-8; both writers end in
 * the atomic write. Pages that ask CUserCodeBlocks::Of for the same path share one store, whose
 * changes stay in memory until SaveIfChanged is called.
 */
#include "EditorFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include "AtomicFile.h"
#include "BasicFiles.h"
#include "StrEquals.h"
#include "TextUtil.h"

namespace fs = std::filesystem;

namespace editor {

namespace {

std::string Lower(std::string s)
{
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which bytes of umlauts can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

size_t LastSeparator(const std::string& path)
{
  // Paths from Windows-made files may still hold backslashes.
  return path.find_last_of("/\\");
}

bool ContainsIgnoringCase(const std::vector<std::string>& list, const std::string& s)
{
  const std::string l = Lower(s);
  return std::any_of(list.begin(), list.end(), [&](const std::string& x) { return Lower(x) == l; });
}

std::string Trim(const std::string& s)
{
  size_t b = 0, e = s.size();
  // Compared as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative, count as
  // blanks and be cut off. Text of blanks only gives "".
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
    --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string ShortNameOf(const std::string& path)
{
  const size_t at = LastSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string FolderOf(const std::string& path)
{
  const size_t at = LastSeparator(path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string FileTypeOf(const std::string& path)
{
  // The dot is looked for in the bare name, so "/a.b/readme" has no type, while "/a.b/X.BAS" gives
  // ".bas".
  const std::string name = ShortNameOf(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
}

bool IsBasicPageFile(const std::string& path)
{
  const std::string t = FileTypeOf(path);
  return t == ".bas" || t == ".bi" || t == ".out";
}

bool IsProgramFileExt(const std::string& extension) { return Lower(extension) == ".bas"; }

bool IsInProgramFolder(const std::string& path, const std::string& programFolder)
{
  // FolderOf keeps the trailing '/', hence the one added here. With "/d/p", "/d/p/a.bas" matches
  // and "/d/p/sub/a.bas" does not.
  return !programFolder.empty() && FolderOf(path) == programFolder + "/";
}

bool HoldsProgramExamples(const std::string& folder)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec))
    return false;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string type = FileTypeOf(it->path().string());
    // The cheap test of the name comes first; a folder called "x.bas" does not count, but the walk
    // still goes into it.
    if ((type == ".bas" || type == ".bi") && it->is_regular_file(ec))
      return true;
  }
  return false;
}

std::string OpenFilesIniPathOf(const std::string& programFolder)
{
  // Needs the folder without a trailing '/': "/d/p" gives "/d/OpenedDriveFiles.ini", whereas
  // "/d/p/" would put the file inside the program folder.
  return FolderOf(programFolder) + "OpenedDriveFiles.ini";
}

SOpenFileMemory MakeOpenFileMemory(const std::vector<std::string>& tabFiles, const std::string& programFolder)
{
  SOpenFileMemory m;
  // Walking backwards gives the last tab first. Tabs "/d/p/a.bas", "/x/n.txt", "/d/p/b.bas" with
  // the folder "/d/p" give the drive lines "b.bas", "a.bas" and the other file "/x/n.txt". Of
  // names that differ only in case, the later tab's spelling stays.
  for (auto it = tabFiles.rbegin(); it != tabFiles.rend(); ++it) {
    if (IsInProgramFolder(*it, programFolder)) {
      const std::string s = ShortNameOf(*it);
      if (!ContainsIgnoringCase(m.driveLines, s))
        m.driveLines.push_back(s);
    } else if (!ContainsIgnoringCase(m.otherFiles, *it)) {
      m.otherFiles.push_back(*it);
    }
  }
  return m;
}

int ParseIndexLine(const std::string& line)
{
  if (line.empty() || line[0] != '<')
    return -1;
  const size_t end = line.find('>');
  // An end below 2 means "<>", which holds no number.
  if (end == std::string::npos || end < 2)
    return -1;
  const std::string number = line.substr(1, end - 1);
  try {
    size_t used = 0;
    const int v = std::stoi(number, &used, 10);
    // stoi stops at the first character that is no digit, so the used length must cover the whole
    // text: "<12>" gives 12, "<12a>" gives -1. Overflow throws and ends in -1 too.
    return used == number.size() ? v : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

void WriteLinesFile(const std::string& path, const std::vector<std::string>& lines)
{
  std::string text;
  for (const auto& l : lines)
    text += l + "\r\n";
  platform::WriteFileAtomic(path, text);
}

bool ReadLinesFile(const std::string& path, std::vector<std::string>& lines)
{
  std::string text;
  if (!LoadSourceFile(path, text))
    return false;
  // Cleared only after the file was read, so a failed read leaves the caller's lines as they were.
  lines.clear();
  std::istringstream in(text);
  std::string line;
  // A final line end adds no empty line: "a\r\nb\r\n" gives "a" and "b", which is what
  // WriteLinesFile was given.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::string MakeNewFileName(const std::vector<std::string>& names, const std::string& base)
{
  std::vector<std::string> stems;
  for (const auto& n : names) {
    const std::string s = ShortNameOf(n);
    const size_t dot = s.rfind('.');
    stems.push_back(dot == std::string::npos ? s : s.substr(0, dot));
  }
  return MakeUniqueName(stems, base);
}

std::vector<SCodeBlock> ParseCodeBlocks(const std::vector<std::string>& lines)
{
  std::vector<SCodeBlock> blocks;
  int32_t tag = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string t = Trim(lines[i]);
    if (t == "<tervani>")
      tag = ProtectedBlockTag;
    else if (t == "</tervani>")
      tag = 0;
    else if (t == "<codeblock>") {
      SCodeBlock b;
      // The block takes the tag in force at its opening line; a section tag inside it affects
      // later blocks only. A block without a closing line runs to the end of the list.
      b.tag = tag;
      for (size_t j = i + 1; j < lines.size() && Trim(lines[j]) != "</codeblock>"; ++j)
        b.code += lines[j] + "\n";
      blocks.push_back(std::move(b));
      // The scan goes on inside the block: a section tag there still counts.
    }
  }
  return blocks;
}

std::vector<std::string> UserCodeBlockLines(const std::vector<SCodeBlock>& blocks)
{
  std::vector<std::string> out;
  for (const auto& b : blocks) {
    if (b.tag != 0)
      continue;
    out.push_back("<codeblock>");
    std::istringstream in(b.code);
    std::string line;
    // getline drops the "\n" that ends each code line, so "a\nb\n" becomes two lines and no blank
    // one is added with each save.
    while (std::getline(in, line))
      out.push_back(line);
    out.push_back("</codeblock>");
  }
  return out;
}

bool IsPlainFileName(const std::string& name)
{
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::shared_ptr<CUserCodeBlocks> CUserCodeBlocks::Of(const std::string& path)
{
  // Main thread only, as every page.
  static std::map<std::string, std::weak_ptr<CUserCodeBlocks>> stores;
  // The map holds weak pointers, so a store lives only as long as its pages hold it. Stores are
  // found by the exact path string, and letting go of the last pointer does not save, so
  // SaveIfChanged must come first.
  std::erase_if(stores, [](const auto& entry) { return entry.second.expired(); });
  if (auto existing = stores[path].lock())
    return existing;
  auto store = std::make_shared<CUserCodeBlocks>(path);
  stores[path] = store;
  return store;
}

CUserCodeBlocks::CUserCodeBlocks(std::string path) : m_path(std::move(path))
{
  std::vector<std::string> lines;
  // A file that cannot be read gives an empty store. Blocks are put in directly and not through
  // Add, so loading does not mark the store as changed.
  if (ReadLinesFile(m_path, lines))
    for (auto& b : ParseCodeBlocks(lines))
      if (b.tag == 0)
        m_blocks.push_back(std::move(b));
}

void CUserCodeBlocks::Add(const std::string& code)
{
  m_blocks.push_back({code, 0});
  m_changed = true;
  ++m_revision;
}

bool CUserCodeBlocks::Remove(size_t index)
{
  if (index >= m_blocks.size())
    return false;
  // Later blocks move down by one, so indexes taken before this call are out of date; the revision
  // tells pages to rebuild their lists.
  m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
  m_changed = true;
  ++m_revision;
  return true;
}

void CUserCodeBlocks::SaveIfChanged()
{
  if (!m_changed || m_path.empty())
    return;
  fs::create_directories(fs::path(m_path).parent_path());
  WriteLinesFile(m_path, UserCodeBlockLines(m_blocks));
  // Reached only when the write did not throw, which keeps the blocks marked for the next try.
  m_changed = false;
}

void CFileStamp::Take(const std::string& path)
{
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // A file that cannot be examined leaves no stamp, and ChangedOnDisk then answers false.
  if (ec) {
    m_known = false;
    return;
  }
  const auto time = fs::last_write_time(path, ec);
  if (ec) {
    m_known = false;
    return;
  }
  m_size = static_cast<int64_t>(size);
  m_time = static_cast<int64_t>(time.time_since_epoch().count());
  m_known = true;
}

bool CFileStamp::ChangedOnDisk(const std::string& path) const
{
  if (!m_known)
    return false;
  CFileStamp now;
  now.Take(path);
  // Any difference in time counts, also an older one, as when a backup is copied back. The stamp
  // must be taken again after each own save, or that save looks like a foreign change.
  return !now.m_known || now.m_size != m_size || now.m_time != m_time;
}

eSourceEncoding SaveSourceFile(const std::string& path, const std::string& utf8, eSourceEncoding encoding)
{
  std::string bytes;
  // When the conversion fails, the changed encoding leads into the UTF-8 branch below; when it
  // succeeds, bytes is already filled and neither branch touches it. Callers should keep the
  // returned encoding for the next save.
  if (encoding == eSourceEncoding::Cp1252 && !platform::Utf8ToCp1252(utf8, bytes))
    encoding = eSourceEncoding::Utf8;
  if (encoding == eSourceEncoding::Utf8)
    bytes = utf8;
  else if (encoding == eSourceEncoding::Utf8Bom)
    bytes = "\xEF\xBB\xBF" + utf8;
  platform::WriteFileAtomic(path, bytes);
  return encoding;
}

bool LoadSourceFile(const std::string& path, std::string& utf8, eSourceEncoding* encoding)
{
  std::string text;
  if (ReadRegularFile(path, kMaxEditorFile, text) != eFileRead::Ok)
    return false;
  eSourceEncoding found = eSourceEncoding::Utf8;
  // The mark is tested first, as it is itself valid UTF-8 and would otherwise stay in the text.
  // Plain ASCII counts as UTF-8 without a mark.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    text.erase(0, 3);
    found = eSourceEncoding::Utf8Bom;
  } else if (!platform::IsValidUtf8(text)) {
    // Sources from older systems: their umlauts must not turn into replacement characters.
    text = platform::Cp1252ToUtf8(text);
    found = eSourceEncoding::Cp1252;
  }
  utf8 = std::move(text);
  if (encoding)
    *encoding = found;
  return true;
}

}  // namespace editor
