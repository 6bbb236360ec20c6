#include "RegIniFile.h"

#include "TextUtil.h"

namespace platform {

CRegIniFile::CRegIniFile(eRootKey root, const std::string& key, bool create) : Root_(root), Key_(key) {
  CRegistry reg(root);
  if (create && root == eRootKey::CurrentUser) reg.OpenKey("\\" + key, true);
}

bool CRegIniFile::OpenSection(CRegistry& reg, const std::string& section, bool create) const {
  const std::string path = "\\" + Key_ + (section.empty() ? "" : "\\" + section);
  return create ? reg.OpenKey(path, true) : reg.OpenKeyReadOnly(path);
}

std::string CRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
  CRegistry reg(Root_);
  if (!OpenSection(reg, section, false) || !reg.ValueExists(ident)) return defaultValue;
  return reg.ReadString(ident);
}

int32_t CRegIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                 int32_t defaultValue) const {
  CRegistry reg(Root_);
  if (!OpenSection(reg, section, false)) return defaultValue;
  switch (reg.GetDataType(ident)) {
    case rdNone:
      return defaultValue;
    case rdString:
    case rdExpandString: {
      int32_t v = 0;
      return TryStrToInt(reg.ReadString(ident), v) ? v : defaultValue;
    }
    default:
      return reg.ReadInteger(ident);
  }
}

bool CRegIniFile::ReadBool(const std::string& section, const std::string& ident,
                           bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void CRegIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  CRegistry reg(Root_);
  if (!OpenSection(reg, section, true)) throw ERegistryError("Failed to create key '" + section + "'");
  reg.WriteString(ident, value);
}

void CRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
  CRegistry reg(Root_);
  if (!OpenSection(reg, section, true)) throw ERegistryError("Failed to create key '" + section + "'");
  reg.WriteInteger(ident, value);
}

void CRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteInteger(section, ident, value ? 1 : 0);
}

bool CRegIniFile::SectionExists(const std::string& section) const {
  CRegistry reg(Root_);
  return OpenSection(reg, section, false);
}

bool CRegIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  CRegistry reg(Root_);
  return OpenSection(reg, section, false) && reg.ValueExists(ident);
}

std::vector<std::string> CRegIniFile::ReadSection(const std::string& section) const {
  CRegistry reg(Root_);
  return OpenSection(reg, section, false) ? reg.GetValueNames() : std::vector<std::string>{};
}

std::vector<std::string> CRegIniFile::ReadSections() const {
  CRegistry reg(Root_);
  return OpenSection(reg, "", false) ? reg.GetKeyNames() : std::vector<std::string>{};
}

void CRegIniFile::EraseSection(const std::string& section) {
  if (section.empty()) return;
  CRegistry reg(Root_);
  reg.DeleteKey("\\" + Key_ + "\\" + section);
}

void CRegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  CRegistry reg(Root_);
  if (OpenSection(reg, section, false) && reg.ValueExists(ident)) {
    reg.OpenKey("\\" + Key_ + "\\" + section, false);
    reg.DeleteValue(ident);
  }
}

}  // namespace platform
