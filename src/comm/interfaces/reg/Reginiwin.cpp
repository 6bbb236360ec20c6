#include "Reginiwin.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "Registry.h"

namespace {

// Leading blanks, one optional sign, decimal digits; the rest of the text is ignored.
bool LeadingNumber(const std::string& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  int64_t number = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    number = number * 10 + (text[i] - '0');
    if (number > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int32_t>(number);
  return true;
}

}  // namespace

std::string ReadRegString(const platform::CRegistry& key, const std::string& ident, const std::string& defaultValue) {
  try {
    if (key.GetDataType(ident) != platform::rdString) return defaultValue;
    std::string text = key.ReadString(ident);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
  } catch (const platform::ERegistryError&) {
    return defaultValue;
  }
}

TRegIniWin::TRegIniWin(const std::string& basePath) : basePath_(basePath) {}

std::string TRegIniWin::SectionKey(const std::string& section) const {
  return "\\" + basePath_ + "\\" + section;
}

std::string TRegIniWin::ReadString(const std::string& section, const std::string& ident,
                                   const std::string& defaultValue) const {
  try {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    if (!reg.OpenKeyReadOnly(SectionKey(section))) return defaultValue;
    return ReadRegString(reg, ident, defaultValue);
  } catch (const platform::ERegistryError&) {
    return defaultValue;
  }
}

int32_t TRegIniWin::ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) const {
  int32_t value = 0;
  return LeadingNumber(ReadString(section, ident, ""), value) ? value : defaultValue;
}

void TRegIniWin::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  try {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    if (reg.OpenKey(SectionKey(section), true)) reg.WriteString(ident, value);
  } catch (const platform::ERegistryError&) {
    // not writable: the registry stays as it was
  }
}

void TRegIniWin::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%d", value);
  WriteString(section, ident, text);
}

void TRegIniWin::ReadSection(const std::string& section, std::vector<std::string>& idents) const {
  idents.clear();
  try {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    if (reg.OpenKeyReadOnly(SectionKey(section))) idents = reg.GetValueNames();
  } catch (const platform::ERegistryError&) {
    idents.clear();
  }
}

void TRegIniWin::ReadSections(const std::string& section, std::vector<std::string>& names) const {
  names.clear();
  try {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    if (reg.OpenKeyReadOnly(SectionKey(section))) names = reg.GetKeyNames();
  } catch (const platform::ERegistryError&) {
    names.clear();
  }
}
