// Reads arbitrary bytes as a hive: the parser must refuse with the file's
// name or give a hive that is written back to the same text after a re-read;
// the typed reads and one write then work on it as on any hive file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTempDir.h"
#include "Registry.h"

using namespace platform;

namespace {

const char kRoot[] = "HKEY_CURRENT_USER";

std::string HiveFile() { return fuzzsupport::TempDir() + "/HKCU.reg"; }

// Reads the values of the key and its children through the TRegistry-like
// class, a few of them: each read looks at the file again.
void ReadAll(CRegistry& reg, const CRegKey& key, const std::string& path, int& budget) {
  if (--budget < 0 || !reg.OpenKeyReadOnly(path.empty() ? "\\" : path)) return;
  for (const SRegValue& v : key.Values) {
    if (--budget < 0) return;
    if (reg.GetDataType(v.Name) != v.Type) __builtin_trap();
    try {
      if (v.Type == rdString || v.Type == rdExpandString) {
        if (reg.ReadString(v.Name) != v.Text) __builtin_trap();
      } else if (v.Type == rdInteger && v.Bytes.size() == 4) {
        reg.ReadInteger(v.Name);
      } else if (v.Type == rdBinary) {
        if (reg.ReadBinaryData(v.Name) != v.Bytes) __builtin_trap();
      } else {
        reg.ReadString(v.Name);
        __builtin_trap();  // another type must not read as text
      }
    } catch (const ERegistryError&) {
      if (v.Type == rdString || v.Type == rdExpandString || v.Type == rdBinary) __builtin_trap();
    }
  }
  for (const auto& child : key.Keys) ReadAll(reg, *child, path + "\\" + child->Name, budget);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KS_REGISTRY_HKCU", HiveFile().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzsupport::CInputScope scope;
  const std::string text(reinterpret_cast<const char*>(data), size);
  SRegHive hive;
  try {
    hive = ParseRegFile(text, kRoot, "fuzz.reg");
  } catch (const ERegistryError& e) {
    if (std::string_view(e.what()).find("'fuzz.reg'") == std::string_view::npos) __builtin_trap();
    return 0;
  }
  // What was read is written so that it reads back to the same text.
  const std::string once = FormatRegFile(hive);
  std::string twice;
  try {
    twice = FormatRegFile(ParseRegFile(once, kRoot, "again.reg"));
  } catch (const ERegistryError&) {
    __builtin_trap();
  }
  if (once != twice) __builtin_trap();

  // The same bytes as a hive file.
  fuzzsupport::WriteBytes(HiveFile(), data, size);
  try {
    CRegistry reg;
    if (FormatRegFile(*CRegHiveFile(HiveFile(), kRoot).Load()) != once) __builtin_trap();
    int budget = 64;
    ReadAll(reg, hive.Root, "", budget);
    if (!reg.OpenKey("\\Fuzz", true)) __builtin_trap();
    reg.WriteInteger("Count", 7);
    if (reg.ReadInteger("Count") != 7) __builtin_trap();
  } catch (const ERegistryError&) {
    __builtin_trap();  // the file parsed above
  }
  return 0;
}
