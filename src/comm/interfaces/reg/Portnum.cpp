#include "Portnum.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Reginiwin.h"

namespace {

const std::string kBasePath = "Software\\Tervani\\Kinetra Studio\\InterfaceCAN";

// Hand-outs of one process one at a time: two threads must not store one number twice.
std::mutex g_assignMutex;

bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

int32_t GetPortNumber(const std::string& section, const std::string& ident) {
  if (!IsUtf8(ident)) throw std::range_error("bad conversion");
  std::lock_guard lock(g_assignMutex);
  TRegIniWin reg(kBasePath);

  std::vector<std::string> idents;
  reg.ReadSection(section, idents);
  // Exact, case-sensitive match; a stored 0 (or no number) means no number yet.
  if (std::find(idents.begin(), idents.end(), ident) != idents.end()) {
    if (const int32_t stored = reg.ReadInteger(section, ident, 0); stored != 0) return stored;
  }

  // One more than the largest number stored by any adapter kind, so that a number is never
  // handed out twice, also after a value was removed.
  int32_t largest = 0;
  std::vector<std::string> sections;
  reg.ReadSections("", sections);
  for (const std::string& other : sections) {
    std::vector<std::string> names;
    reg.ReadSection(other, names);
    for (const std::string& name : names) largest = std::max(largest, reg.ReadInteger(other, name, 0));
  }
  if (largest == INT32_MAX) throw std::overflow_error("No CAN port number left");
  const int32_t number = largest + 1;
  reg.WriteInteger(section, ident, number);
  return number;
}

bool FindPortIdent(const std::string& section, int32_t portNumber, std::string& ident) {
  TRegIniWin reg(kBasePath);
  std::vector<std::string> names;
  reg.ReadSection(section, names);
  for (const std::string& name : names) {
    if (reg.ReadInteger(section, name, 0) == portNumber) {
      ident = name;
      return true;
    }
  }
  return false;
}
