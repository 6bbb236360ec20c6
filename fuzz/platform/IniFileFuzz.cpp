// Reads arbitrary bytes as an INI file, reads some entries, writes one and
// saves: the written entry must read back, before and after the save.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTempDir.h"
#include "IniFile.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzsupport::CInputScope scope;
  const std::string path = fuzzsupport::TempDir() + "/fuzz.ini";
  fuzzsupport::WriteBytes(path, data, size);
  try {
    CIniFile ini(path);
    const std::vector<std::string> sections = ini.ReadSections();
    for (size_t s = 0; s < sections.size() && s < 4; ++s) {
      if (!ini.SectionExists(sections[s])) __builtin_trap();
      // A few keys: each read searches the file, and a run wants many inputs.
      const std::vector<std::string> keys = ini.ReadSection(sections[s]);
      for (size_t k = 0; k < keys.size() && k < 16; ++k) {
        const std::string& key = keys[k];
        if (!ini.ValueExists(sections[s], key)) __builtin_trap();
        ini.ReadString(sections[s], key, "");
        ini.ReadInteger(sections[s], key, -1);
        ini.ReadBool(sections[s], key, true);
      }
    }
    const std::string section = sections.empty() ? "Fuzz" : sections[0];
    const std::vector<std::string> keys = ini.ReadSection(section);
    const std::string key = keys.empty() ? "Key" : keys[0];
    try {
      ini.WriteString(section, key, "written 1");
    } catch (const EIniFileError&) {
      return 0;  // a name from the file that cannot be written back as it is
    }
    if (ini.ReadString(section, key, "") != "written 1") __builtin_trap();
    ini.DeleteKey(section, "Other");
    ini.UpdateFile();
    CIniFile again(path);
    if (again.ReadString(section, key, "") != "written 1") __builtin_trap();
    if (again.ReadSections() != ini.ReadSections()) __builtin_trap();
  } catch (const EIniFileError&) {
    __builtin_trap();  // a plain readable file in a private folder
  }
  return 0;
}
