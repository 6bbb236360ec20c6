#pragma once
// A registry key used in the manner of an INI file (the class library's
// TRegIniFile): a section is a subkey of the file's key (it may itself name
// a deeper path with '\'), an ident is a value in it.
//
// Integers and booleans are written as DWORD values (booleans 0/1). Reading
// an integer also accepts a text value holding a number (as written by
// Windows-made hives); a text that is no number gives the default. Any other
// type read is an ERegistryError.
#include <cstdint>
#include <string>
#include <vector>

#include "Registry.h"

namespace platform {

class CRegIniFile {
 public:
  // Works on `key` below `root`. With `create` (HKEY_CURRENT_USER only) the
  // key is made now when missing; that throws ERegistryError for a damaged
  // hive or when it cannot be made. Without it nothing is touched until used.
  CRegIniFile(eRootKey root, const std::string& key, bool create = true);

  const std::string& FileName() const { return Key_; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  int32_t ReadInteger(const std::string& section, const std::string& ident,
                      int32_t defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;

  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // ident names
  std::vector<std::string> ReadSections() const;                           // subkey names
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& ident);

 private:
  // A registry object opened on the section, or nullopt-like false.
  bool OpenSection(CRegistry& reg, const std::string& section, bool create) const;

  eRootKey Root_;
  std::string Key_;
};

}  // namespace platform
