/*
 * Keeps an INI file as a list of text lines and answers each read or write by searching that list
 * again, so comments, blank lines and the order of entries survive a save. Reads and edits share
 * the same path: find the section's header line, then the key between it and the next header.
 * Edits change only the lines in memory; they reach the disk when UpdateFile is called. Names are
 * compared without regard to ASCII case.
 */
#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "AtomicFile.h"
#include "TextUtil.h"

namespace platform {
namespace {

// Strips blanks and tabs only; a text made of nothing else becomes empty.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The section name of a "[name]" line, or false.
bool SectionName(const std::string& line, std::string& name) {
  const std::string t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  const auto close = t.find(']');
  if (close == std::string::npos) return false;
  // For "[ab]" close is 3, so two characters are taken from index 1. Text after the bracket is
  // ignored.
  name = Trim(t.substr(1, close - 1));
  return true;
}

bool IsComment(const std::string& line) {
  const std::string t = Trim(line);
  return !t.empty() && t.front() == ';';
}

// Splits a "key=value" line; false for lines without '='.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
  if (IsComment(line)) return false;
  // The first '=' divides the line, so "a=b=c" gives key "a" and value "b=c".
  const auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

}  // namespace

CIniFile::CIniFile(std::string fileName) : FileName_(std::move(fileName)) {
  std::ifstream in(FileName_, std::ios::binary);
  if (!in) {
    struct stat st {};
    // A missing file counts as empty, but one that exists and cannot be opened must not: the next
    // UpdateFile would replace its content with the few entries set since.
    if (::stat(FileName_.c_str(), &st) == 0) throw EIniFileError("Cannot read '" + FileName_ + "'");
    return;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  Parse(buf.str());
}

// Reads no file; the name serves for messages and as the target of UpdateFile.
CIniFile CIniFile::FromText(std::string fileName, std::string text) {
  CIniFile ini;
  ini.FileName_ = std::move(fileName);
  ini.Parse(std::move(text));
  return ini;
}

void CIniFile::Parse(std::string text) {
  // The mark is removed before splitting, as it would otherwise stick to the first line and hide a
  // section header there. Bom_ lets UpdateFile put it back.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    Bom_ = true;
    text.erase(0, 3);
  }
  // A single CRLF anywhere makes UpdateFile end every line that way.
  if (text.find("\r\n") != std::string::npos) Eol_ = "\r\n";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Lines_.push_back(line);
  }
}

// The first match wins: when a section appears twice, reads and writes work on the upper one.
size_t CIniFile::FindSection(const std::string& name) const {
  std::string s;
  for (size_t i = 0; i < Lines_.size(); ++i)
    if (SectionName(Lines_[i], s) && SameTextAscii(s, Trim(name))) return i;
  return std::string::npos;
}

// Index one past the section's last line: that of the next header, or Lines_.size() for the last
// section. A "[name" line without its closing bracket is no header and stays inside.
size_t CIniFile::SectionEnd(size_t sec) const {
  std::string s;
  size_t i = sec + 1;
  while (i < Lines_.size() && !SectionName(Lines_[i], s)) ++i;
  return i;
}

// Looks only between this header and the next, so an equal key in another section is not found. Of
// repeated keys the first counts.
size_t CIniFile::FindKey(size_t sec, const std::string& key) const {
  std::string k, v;
  const size_t end = SectionEnd(sec);
  for (size_t i = sec + 1; i < end; ++i)
    if (KeyValue(Lines_[i], k, v) && SameTextAscii(k, Trim(key))) return i;
  return std::string::npos;
}

std::string CIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  const size_t sec = FindSection(section);
  if (sec == std::string::npos) return defaultValue;
  const size_t line = FindKey(sec, key);
  if (line == std::string::npos) return defaultValue;
  std::string k, v;
  KeyValue(Lines_[line], k, v);
  // One matching pair of quotes is removed, which lets a value keep outer blanks that trimming
  // would take. The size test leaves a lone quote character as it is.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

int32_t CIniFile::ReadInteger(const std::string& section, const std::string& key,
                              int32_t defaultValue) const {
  int32_t v = 0;
  // Text that is no number gives the default instead of an error.
  return TryStrToInt(ReadString(section, key, ""), v) ? v : defaultValue;
}

bool CIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool CIniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != std::string::npos;
}

bool CIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const size_t sec = FindSection(section);
  // A key with nothing after its '=' exists too.
  return sec != std::string::npos && FindKey(sec, key) != std::string::npos;
}

std::vector<std::string> CIniFile::ReadSections() const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;  // folded as the names compare
  std::string s;
  // A repeated section is listed once, in its first spelling: "[Net]" and later "[NET]" give
  // "Net".
  for (const std::string& line : Lines_)
    if (SectionName(line, s) && seen.insert(LowerAscii(s)).second) out.push_back(s);
  return out;
}

std::vector<std::string> CIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> out;
  const size_t sec = FindSection(section);
  if (sec == std::string::npos) return out;
  std::string k, v;
  const size_t end = SectionEnd(sec);
  for (size_t i = sec + 1; i < end; ++i)
    if (KeyValue(Lines_[i], k, v) && !k.empty()) out.push_back(k);
  return out;
}

void CIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Without escapes a line break, or a key that reads as a section, comment
  // or assignment, would turn the text into other entries.
  const std::string k = Trim(key);
  const std::string sn = Trim(section);
  if (k.empty() || k.find_first_of("=\r\n") != std::string::npos || k.front() == '[' || k.front() == ';' ||
      sn.find_first_of("]\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
    throw EIniFileError("Invalid entry for '" + FileName_ + "': [" + section + "] " + key);
  size_t sec = FindSection(section);
  if (sec == std::string::npos) {
    // A new section goes to the end, after a blank line when the file has text.
    if (!Lines_.empty() && !Trim(Lines_.back()).empty()) Lines_.push_back("");
    Lines_.push_back("[" + Trim(section) + "]");
    Lines_.push_back(k + "=" + value);
    return;
  }
  const size_t line = FindKey(sec, key);
  if (line != std::string::npos) {
    std::string oldKey, oldValue;
    KeyValue(Lines_[line], oldKey, oldValue);
    // The key keeps the file's spelling, but blanks around '=' go: "Port = 1" set to 2 becomes
    // "Port=2".
    Lines_[line] = oldKey + "=" + value;
    return;
  }
  // After the section's last non-blank line, so blank separators stay below.
  size_t pos = SectionEnd(sec);
  while (pos > sec + 1 && Trim(Lines_[pos - 1]).empty()) --pos;
  // With the header at 0, "a=1" at 1, a blank line at 2 and the next header at 3, pos moves from 3
  // to 2 and the entry lands right below "a=1". The loop's lower bound keeps it below the header
  // even in an empty section.
  Lines_.insert(Lines_.begin() + static_cast<std::ptrdiff_t>(pos), k + "=" + value);
}

void CIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void CIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void CIniFile::DeleteKey(const std::string& section, const std::string& key) {
  const size_t sec = FindSection(section);
  if (sec == std::string::npos) return;
  const size_t line = FindKey(sec, key);
  if (line != std::string::npos) Lines_.erase(Lines_.begin() + static_cast<std::ptrdiff_t>(line));
}

void CIniFile::EraseSection(const std::string& section) {
  const size_t sec = FindSection(section);
  if (sec == std::string::npos) return;
  // Removes everything from the header up to the next one, including comments and blank lines
  // between them.
  Lines_.erase(Lines_.begin() + static_cast<std::ptrdiff_t>(sec),
               Lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(sec)));
}

// Each line gets a line end, so the file ends with one even if it had none when read. A failed
// write is passed on as EIniFileError, the type the other errors here use.
void CIniFile::UpdateFile() const {
  std::string text = Bom_ ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : Lines_) text += line + Eol_;
  try {
    WriteFileAtomic(FileName_, text);
  } catch (const std::system_error& e) {
    throw EIniFileError(e.what());
  }
}

}  // namespace platform
