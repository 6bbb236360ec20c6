#pragma once
// A subtree of the current user's registry used like an INI file: a section is a key below
// the base path, an ident a value in it, every value text. Registry failures are never
// reported: reads give the caller's default, failed writes change nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class CRegistry;
}

class TRegIniWin {
 public:
  explicit TRegIniWin(const std::string& basePath);
  virtual ~TRegIniWin() = default;

  std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
  // The text's leading decimal number; the default for an empty text, no digits or a value
  // outside 32 bits.
  int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) const;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  // Stored as decimal text.
  void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
  // Value names of the section's key; empty when it does not exist.
  void ReadSection(const std::string& section, std::vector<std::string>& idents) const;
  // Sub-key names of the section's key ("" is the base key itself).
  void ReadSections(const std::string& section, std::vector<std::string>& names) const;

 private:
  std::string SectionKey(const std::string& section) const;

  const std::string basePath_;
};

// The text value `ident` of a key the caller has opened; the default when it is missing or
// not of the text type. The text ends at its first NUL.
std::string ReadRegString(const platform::CRegistry& key, const std::string& ident, const std::string& defaultValue);
