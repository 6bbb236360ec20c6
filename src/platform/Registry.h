#pragma once
// The registry of this system: two hives, each one file in the .reg text
// format ("Windows Registry Editor Version 5.00"), UTF-8.
//
//   HKEY_CURRENT_USER   $KS_REGISTRY_HKCU, else
//                       ConfigHome() + "/" + kProductFolder + "HKCU.reg"
//   HKEY_LOCAL_MACHINE  $KS_REGISTRY_HKLM, else
//                       InstallDir() + "registry/HKLM.reg"; read-only here
//
// Key and value names compare without regard to ASCII case and keep the case
// they were created with. A write locks the hive (flock on "<hive>.lock"),
// re-reads it, changes it and renames a temporary file over it, so writers in
// several processes lose nothing and readers never see half a file. A hive
// file that cannot be parsed is reported (ERegistryError naming the file) and
// is never overwritten. Safe to use from several threads with one CRegistry
// object per thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class __attribute__((visibility("default"))) ERegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class eRootKey { CurrentUser, LocalMachine };

// Windows value type numbers, as they appear in hex(n): entries.
enum eRegDataType : uint32_t {
  rdNone = 0,
  rdString = 1,
  rdExpandString = 2,
  rdBinary = 3,
  rdInteger = 4,  // REG_DWORD, little endian
};

struct SRegValue {
  std::string Name;  // "" is the key's default value ("@")
  uint32_t Type = rdString;
  std::string Text;            // rdString, rdExpandString
  std::vector<uint8_t> Bytes;  // every other type (rdInteger: 4 bytes)
};

// One key of a hive, in memory. Children and values keep their order.
class CRegKey {
 public:
  std::string Name;
  std::vector<std::unique_ptr<CRegKey>> Keys;
  std::vector<SRegValue> Values;

  CRegKey* FindKey(const std::string& name) const;
  CRegKey& AddKey(const std::string& name);  // existing child or a new one
  const SRegValue* FindValue(const std::string& name) const;
  SRegValue* FindValue(const std::string& name);
  bool RemoveKey(const std::string& name);
  bool RemoveValue(const std::string& name);
};

// A hive's content: its root key is named "HKEY_CURRENT_USER" or
// "HKEY_LOCAL_MACHINE".
struct SRegHive {
  CRegKey Root;
};

// Parse and format the .reg text. Parse throws ERegistryError with
// `fileName` and the line in the message.
SRegHive ParseRegFile(const std::string& text, const std::string& rootName,
                      const std::string& fileName);
std::string FormatRegFile(const SRegHive& hive);

const char* RootKeyName(eRootKey root);
// The hive file of `root` (see above).
std::string HivePath(eRootKey root);

// Direct access to one hive file.
class CRegHiveFile {
 public:
  CRegHiveFile(std::string path, std::string rootName);

  const std::string& Path() const { return Path_; }
  // The current content (cached while the file does not change).
  std::shared_ptr<const SRegHive> Load() const;
  // Locked read-modify-write; `change` returns false when it changed nothing.
  // Throws ERegistryError when the hive is damaged or cannot be written.
  void Modify(const std::function<bool(SRegHive&)>& change);

 private:
  std::string Path_;
  std::string RootName_;
};

// In the manner of the class library's TRegistry: a root, a current key,
// typed reads and writes. Paths use '\' between keys; a path starting with
// '\' is taken from the root, any other from the current key.
class CRegistry {
 public:
  explicit CRegistry(eRootKey root = eRootKey::CurrentUser);

  eRootKey RootKey() const { return Root_; }
  bool ReadOnly() const { return ReadOnly_; }
  const std::string& CurrentPath() const { return Current_; }

  // Opens (and with canCreate makes) the key; false when it does not exist
  // or cannot be made (a name with a line break cannot be stored, nor a
  // key more than 512 levels below the root). Throws
  // ERegistryError for a damaged hive.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  bool KeyExists(const std::string& key) const;
  bool DeleteKey(const std::string& key);

  std::vector<std::string> GetKeyNames() const;
  std::vector<std::string> GetValueNames() const;
  bool HasSubKeys() const;
  bool ValueExists(const std::string& name) const;
  // rdNone when the value is missing.
  uint32_t GetDataType(const std::string& name) const;

  // ReadString: "" for a missing value, rdString and rdExpandString are
  // read as stored (no expansion). The others throw for a missing value.
  // Every read throws ERegistryError for a value of another type.
  std::string ReadString(const std::string& name) const;
  int32_t ReadInteger(const std::string& name) const;
  std::vector<uint8_t> ReadBinaryData(const std::string& name) const;

  // Writes throw ERegistryError when no key is open for writing, the name
  // holds a line break or the hive cannot be written.
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, int32_t value);
  void WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data);
  bool DeleteValue(const std::string& name);

 private:
  std::string Resolve(const std::string& key) const;
  const CRegKey* Find(const SRegHive& hive, const std::string& path) const;
  const SRegValue* FindCurrentValue(std::shared_ptr<const SRegHive>& hold,
                                    const std::string& name) const;
  void WriteValue(SRegValue value);
  void RequireWritable(const char* what) const;

  eRootKey Root_;
  CRegHiveFile File_;
  std::string Current_;  // '\'-joined path of the open key; "" is the root
  bool Open_ = false;
  bool ReadOnly_ = false;
};

}  // namespace platform
