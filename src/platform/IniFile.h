#pragma once
// INI files read and written by the rules of GetPrivateProfileString:
// sections and keys compare without regard to ASCII case, the first
// matching section and the first matching key in it win, values have no
// escapes (a pair of enclosing quotes is dropped when reading), lines whose
// first non-blank character is ';' are comments, blanks around names and
// values do not count. Writes change the lines in memory and keep the
// file's order, comments and line ends; UpdateFile() saves atomically.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class __attribute__((visibility("default"))) EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CIniFile {
 public:
  // Reads the file; a missing file is an empty one. Throws EIniFileError
  // when an existing file cannot be read.
  explicit CIniFile(std::string fileName);
  // The lines of `text`, read by the caller (through ReadPlainFile, for a file from outside);
  // UpdateFile writes them to fileName.
  static CIniFile FromText(std::string fileName, std::string text);

  const std::string& FileName() const { return FileName_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // key names

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void DeleteKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);

  // Writes the lines to a temporary file beside the file and renames it
  // over the file. Throws EIniFileError.
  void UpdateFile() const;

 private:
  CIniFile() = default;
  // Index of the first line of the first section `name`, or npos.
  size_t FindSection(const std::string& name) const;
  // Index of the first key line `key` in the section starting at `sec`.
  size_t FindKey(size_t sec, const std::string& key) const;
  size_t SectionEnd(size_t sec) const;  // first line after the section
  void Parse(std::string text);

  std::string FileName_;
  std::vector<std::string> Lines_;
  std::string Eol_ = "\n";
  bool Bom_ = false;
};

}  // namespace platform
