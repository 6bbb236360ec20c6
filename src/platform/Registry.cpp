#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "PlainFile.h"
#include "TextUtil.h"

namespace platform {

// ---- keys ----

CRegKey* CRegKey::FindKey(const std::string& name) const {
  for (const auto& k : Keys)
    if (SameTextAscii(k->Name, name)) return k.get();
  return nullptr;
}

CRegKey& CRegKey::AddKey(const std::string& name) {
  if (CRegKey* k = FindKey(name)) return *k;
  Keys.push_back(std::make_unique<CRegKey>());
  Keys.back()->Name = name;
  return *Keys.back();
}

const SRegValue* CRegKey::FindValue(const std::string& name) const {
  for (const auto& v : Values)
    if (SameTextAscii(v.Name, name)) return &v;
  return nullptr;
}

SRegValue* CRegKey::FindValue(const std::string& name) {
  return const_cast<SRegValue*>(static_cast<const CRegKey*>(this)->FindValue(name));
}

bool CRegKey::RemoveKey(const std::string& name) {
  for (auto it = Keys.begin(); it != Keys.end(); ++it)
    if (SameTextAscii((*it)->Name, name)) {
      Keys.erase(it);
      return true;
    }
  return false;
}

bool CRegKey::RemoveValue(const std::string& name) {
  for (auto it = Values.begin(); it != Values.end(); ++it)
    if (SameTextAscii(it->Name, name)) {
      Values.erase(it);
      return true;
    }
  return false;
}

// ---- .reg text ----

namespace {

const char kHeader[] = "Windows Registry Editor Version 5.00";

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The .reg text has no escape for a line break in a key or value name.
bool StorableName(const std::string& name) { return name.find_first_of("\r\n") == std::string::npos; }

// As in the Windows registry. Keys nest in memory and are written
// recursively, each with its full path: the limit bounds the stack and the
// size of the written file.
constexpr size_t kMaxKeyDepth = 512;

class CParser {
 public:
  CParser(const std::string& rootName, const std::string& fileName)
      : RootName(rootName), FileName(fileName) {}

  SRegHive Parse(std::string text) {
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
        static_cast<unsigned char>(text[1]) == 0xFE)
      text = Utf16LeToUtf8(std::string_view(text).substr(2));
    else if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
      text.erase(0, 3);
    // Also after a byte order mark alone: an editor may leave just that.
    if (text.empty()) Fail(0, "the file is empty (truncated?)");
    // Every writer ends the file with a line break; a file without one was
    // cut off while it was being written or copied.
    if (text.back() != '\n') Fail(0, "the file ends inside a line (truncated?)");
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    SRegHive hive;
    hive.Root.Name = RootName;
    size_t i = 0;
    while (i < lines.size() && Trim(lines[i]).empty()) ++i;
    if (i == lines.size() || Trim(lines[i]) != kHeader)
      Fail(i + 1, std::string("missing header \"") + kHeader + "\"");
    CRegKey* key = nullptr;
    for (++i; i < lines.size(); ++i) {
      const size_t lineNo = i + 1;
      std::string line = TrimLeft(lines[i]);
      if (Trim(line).empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        key = &ParseKey(Trim(line), lineNo, hive);
        continue;
      }
      if (line[0] != '"' && line[0] != '@') Fail(lineNo, "unexpected text");
      if (!key) Fail(lineNo, "value before the first key");
      // Joins continuation lines of hex data ("...,\" at the end), in place:
      // a long binary value spans many thousands of lines.
      for (size_t last; (last = line.find_last_not_of(" \t")) != std::string::npos && line[last] == '\\';) {
        line.resize(last);
        if (++i == lines.size()) Fail(lineNo, "the file ends inside a value (truncated?)");
        line += Trim(lines[i]);
      }
      ParseValue(line, lineNo, *key);
    }
    return hive;
  }

 private:
  [[noreturn]] void Fail(size_t line, const std::string& why) const {
    std::string msg = "Registry file '" + FileName + "' is damaged";
    if (line) msg += " at line " + std::to_string(line);
    throw ERegistryError(msg + ": " + why);
  }

  static std::string TrimLeft(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b);
  }
  static std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
  }

  CRegKey& ParseKey(const std::string& line, size_t lineNo, SRegHive& hive) {
    if (line.back() != ']') Fail(lineNo, "key line without ']'");
    const std::string path = line.substr(1, line.size() - 2);
    if (!path.empty() && path[0] == '-') Fail(lineNo, "deletion entries do not belong in a hive");
    const auto parts = SplitPath(path);
    if (parts.empty() || !SameTextAscii(parts[0], RootName))
      Fail(lineNo, "key outside " + RootName);
    if (parts.size() - 1 > kMaxKeyDepth) Fail(lineNo, "keys nested too deeply");
    CRegKey* k = &hive.Root;
    for (size_t p = 1; p < parts.size(); ++p) k = &Child(*k, parts[p]);
    return *k;
  }

  // A quoted text with \\ and \" escapes; pos is at the opening quote.
  std::string Quoted(const std::string& s, size_t& pos, size_t lineNo) const {
    std::string out;
    for (++pos; pos < s.size(); ++pos) {
      if (s[pos] == '\\' && pos + 1 < s.size()) {
        out += s[++pos];
      } else if (s[pos] == '"') {
        ++pos;
        return out;
      } else {
        out += s[pos];
      }
    }
    Fail(lineNo, "text without closing quote");
  }

  std::vector<uint8_t> HexBytes(const std::string& s, size_t lineNo) const {
    std::vector<uint8_t> out;
    std::string tok;
    std::istringstream in(s);
    while (std::getline(in, tok, ',')) {
      tok = Trim(tok);
      if (tok.empty() && in.eof()) break;
      if (tok.empty() || tok.size() > 2 ||
          tok.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        Fail(lineNo, "bad hex byte '" + tok + "'");
      out.push_back(static_cast<uint8_t>(std::stoul(tok, nullptr, 16)));
    }
    return out;
  }

  void ParseValue(const std::string& line, size_t lineNo, CRegKey& key) {
    SRegValue v;
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else {
      v.Name = Quoted(line, pos, lineNo);
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') Fail(lineNo, "'=' missing after the value name");
    const std::string data = Trim(line.substr(pos + 1));
    if (data.empty()) Fail(lineNo, "value without data");
    if (data[0] == '"') {
      size_t p = 0;
      v.Type = rdString;
      v.Text = Quoted(data, p, lineNo);
      if (p != data.size()) Fail(lineNo, "text after the closing quote");
    } else if (data == "-") {
      Fail(lineNo, "deletion entries do not belong in a hive");
    } else if (data.compare(0, 6, "dword:") == 0) {
      const std::string hex = data.substr(6);
      if (hex.empty() || hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        Fail(lineNo, "bad dword '" + hex + "'");
      const auto u = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
      v.Type = rdInteger;
      v.Bytes = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                 static_cast<uint8_t>(u >> 24)};
    } else if (data.compare(0, 3, "hex") == 0) {
      size_t colon = data.find(':');
      if (colon == std::string::npos) Fail(lineNo, "bad hex value");
      const std::string head = data.substr(0, colon);
      if (head == "hex") {
        v.Type = rdBinary;
      } else if (head.size() > 5 && head.compare(0, 4, "hex(") == 0 && head.back() == ')' &&
                 head.size() <= 13 &&
                 head.substr(4, head.size() - 5).find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
        v.Type = static_cast<uint32_t>(std::stoul(head.substr(4, head.size() - 5), nullptr, 16));
      } else {
        Fail(lineNo, "bad value type '" + head + "'");
      }
      v.Bytes = HexBytes(data.substr(colon + 1), lineNo);
      if (v.Type == rdString || v.Type == rdExpandString) {
        if (v.Bytes.size() % 2) Fail(lineNo, "text of odd length");
        std::string bytes(v.Bytes.begin(), v.Bytes.end());
        // One NUL ends the text; any before it belong to the text, as written.
        if (bytes.size() >= 2 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0)
          bytes.resize(bytes.size() - 2);
        v.Text = Utf16LeToUtf8(bytes);
        v.Bytes.clear();
      }
    } else {
      Fail(lineNo, "unknown value data");
    }
    // A repeated name replaces the value and keeps its first spelling.
    auto [it, added] = ValueIndex[&key].try_emplace(LowerAscii(v.Name), key.Values.size());
    if (added) {
      key.Values.push_back(std::move(v));
    } else {
      SRegValue& old = key.Values[it->second];
      v.Name = old.Name;
      old = std::move(v);
    }
  }

  // AddKey, without a search through the children.
  CRegKey& Child(CRegKey& parent, const std::string& name) {
    auto [it, added] = KeyIndex[&parent].try_emplace(LowerAscii(name), nullptr);
    if (added) {
      parent.Keys.push_back(std::make_unique<CRegKey>());
      parent.Keys.back()->Name = name;
      it->second = parent.Keys.back().get();
    }
    return *it->second;
  }

  std::string RootName;
  std::string FileName;
  // Names as LowerAscii folds them, per key: a file may hold many thousands
  // of keys or values, and a search through the lists for each one of them
  // takes minutes.
  std::unordered_map<const CRegKey*, std::unordered_map<std::string, CRegKey*>> KeyIndex;
  std::unordered_map<const CRegKey*, std::unordered_map<std::string, size_t>> ValueIndex;
};

std::string QuoteReg(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

void AppendHex(std::string& out, const std::string& head, const std::vector<uint8_t>& bytes) {
  std::string line = out.substr(out.rfind('\n') + 1);
  out += head;
  size_t col = line.size() + head.size();
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    out += buf;
    col += 2;
    if (i + 1 < bytes.size()) {
      out += ',';
      ++col;
      if (col > 76) {
        out += "\\\n  ";
        col = 2;
      }
    }
  }
}

std::string HexType(uint32_t type) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "hex(%x):", type);
  return buf;
}

void FormatKey(std::string& out, const CRegKey& key, const std::string& path, bool isRoot) {
  if (!isRoot || !key.Values.empty()) {
    out += "[" + path + "]\n";
    for (const SRegValue& v : key.Values) {
      out += v.Name.empty() ? std::string("@") : QuoteReg(v.Name);
      out += '=';
      const bool plainText = v.Type == rdString && v.Text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
      if (plainText) {
        out += QuoteReg(v.Text);
      } else if (v.Type == rdString || v.Type == rdExpandString) {
        std::string u = Utf8ToUtf16Le(v.Text);
        u.append(2, '\0');
        AppendHex(out, HexType(v.Type), std::vector<uint8_t>(u.begin(), u.end()));
      } else if (v.Type == rdInteger && v.Bytes.size() == 4) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x",
                      static_cast<unsigned>(v.Bytes[0] | (v.Bytes[1] << 8) | (v.Bytes[2] << 16) |
                                            (static_cast<uint32_t>(v.Bytes[3]) << 24)));
        out += buf;
      } else if (v.Type == rdBinary) {
        AppendHex(out, "hex:", v.Bytes);
      } else {
        AppendHex(out, HexType(v.Type), v.Bytes);
      }
      out += '\n';
    }
    out += '\n';
  }
  for (const auto& child : key.Keys) FormatKey(out, *child, path + "\\" + child->Name, false);
}

}  // namespace

SRegHive ParseRegFile(const std::string& text, const std::string& rootName,
                      const std::string& fileName) {
  return CParser(rootName, fileName).Parse(text);
}

std::string FormatRegFile(const SRegHive& hive) {
  std::string out = std::string(kHeader) + "\n\n";
  FormatKey(out, hive.Root, hive.Root.Name, true);
  return out;
}

const char* RootKeyName(eRootKey root) {
  return root == eRootKey::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string HivePath(eRootKey root) {
  const char* env = std::getenv(root == eRootKey::LocalMachine ? "KS_REGISTRY_HKLM" : "KS_REGISTRY_HKCU");
  if (env && *env) return env;
  if (root == eRootKey::LocalMachine) return InstallDir() + "registry/HKLM.reg";
  const std::string config = ConfigHome();
  return config.empty() ? std::string() : config + "/" + kProductFolder + "HKCU.reg";
}

// ---- hive files ----

namespace {

struct SCached {
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  timespec MTime{};
  timespec CTime{};
  timespec ReadAt{};  // the clock when the file was read
  std::shared_ptr<const std::string> Text;
  std::shared_ptr<const SRegHive> Hive;
};

timespec Now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

int64_t Ns(const timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// File times tick coarsely (a jiffy, two seconds on some file systems), and
// a new file may get a freed inode number again: a change made within the
// tick of the previous one can leave size, inode and times as they were.
// Only a file that had been left alone for a while when it was read is
// trusted from its stat.
bool Settled(const SCached& c) {
  constexpr int64_t kMarginNs = int64_t{2} * 1000000000;
  return Ns(c.ReadAt) - Ns(c.MTime) >= kMarginNs && Ns(c.ReadAt) - Ns(c.CTime) >= kMarginNs;
}

std::mutex gCacheMutex;
std::map<std::string, SCached> gCache;  // guarded by gCacheMutex

bool SameStat(const SCached& c, const struct stat& st) {
  return c.Dev == st.st_dev && c.Ino == st.st_ino && c.Size == st.st_size &&
         c.MTime.tv_sec == st.st_mtim.tv_sec && c.MTime.tv_nsec == st.st_mtim.tv_nsec &&
         c.CTime.tv_sec == st.st_ctim.tv_sec && c.CTime.tv_nsec == st.st_ctim.tv_nsec;
}

std::string SysError(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

// Far above any hive the workbench writes; a larger file, a FIFO or a device standing in the
// hive's place is refused instead of read until memory runs out or waited on for ever.
constexpr uint64_t kMaxHiveBytes = uint64_t{8} << 20;

// Reads the file through an open descriptor so that the text and the stat
// belong to the same file. False when there is no file.
bool ReadHiveText(const std::string& path, std::string& text, struct stat& st) {
  std::string error;
  if (ReadPlainFile(path, kMaxHiveBytes, text, error, st)) return true;
  if (error == kPlainFileNotFound) return false;
  throw ERegistryError("Cannot read registry file '" + path + "': " + error);
}

std::shared_ptr<SRegHive> EmptyHive(const std::string& rootName) {
  auto empty = std::make_shared<SRegHive>();
  empty->Root.Name = rootName;
  return empty;
}

class CFd {
 public:
  explicit CFd(int fd) : Fd(fd) {}
  ~CFd() {
    if (Fd >= 0) ::close(Fd);
  }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int Fd;
};

}  // namespace

CRegHiveFile::CRegHiveFile(std::string path, std::string rootName)
    : Path_(std::move(path)), RootName_(std::move(rootName)) {}

std::shared_ptr<const SRegHive> CRegHiveFile::Load() const {
  if (Path_.empty()) throw ERegistryError(std::string("No registry file for ") + RootName_);
  struct stat st {};
  const bool exists = ::stat(Path_.c_str(), &st) == 0;
  SCached known;
  {
    std::lock_guard lock(gCacheMutex);
    auto it = gCache.find(Path_);
    if (exists && it != gCache.end() && SameStat(it->second, st)) {
      if (Settled(it->second)) return it->second.Hive;
      known = it->second;
    }
  }
  const timespec readAt = Now();
  struct stat readStat {};
  auto text = std::make_shared<std::string>();
  if (!ReadHiveText(Path_, *text, readStat)) return EmptyHive(RootName_);
  // A recent file is compared by its text, which is cheaper than parsing it.
  std::shared_ptr<const SRegHive> hive = known.Text && *known.Text == *text
                                             ? known.Hive
                                             : std::make_shared<SRegHive>(ParseRegFile(*text, RootName_, Path_));
  std::lock_guard lock(gCacheMutex);
  gCache[Path_] = {readStat.st_dev, readStat.st_ino, readStat.st_size, readStat.st_mtim,
                   readStat.st_ctim, readAt, std::move(text), hive};
  return hive;
}

void CRegHiveFile::Modify(const std::function<bool(SRegHive&)>& change) {
  if (Path_.empty()) throw ERegistryError(std::string("No registry file for ") + RootName_);
  const auto slash = Path_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : Path_.substr(0, slash);
  if (!ForceDirectories(dir)) throw ERegistryError(SysError("Cannot create the folder of registry file", Path_));
  CFd lock(::open((Path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.Fd < 0) throw ERegistryError(SysError("Cannot open the lock of registry file", Path_));
  while (::flock(lock.Fd, LOCK_EX) != 0)
    if (errno != EINTR) throw ERegistryError(SysError("Cannot lock registry file", Path_));

  // Re-read under the lock: another process may have written since we looked.
  std::string oldText;
  struct stat oldStat {};
  std::shared_ptr<SRegHive> hive = ReadHiveText(Path_, oldText, oldStat)
                                       ? std::make_shared<SRegHive>(ParseRegFile(oldText, RootName_, Path_))
                                       : EmptyHive(RootName_);
  if (!change(*hive)) return;

  auto text = std::make_shared<const std::string>(FormatRegFile(*hive));
  // A hive written beyond what is read back would be lost at the next start.
  if (text->size() > kMaxHiveBytes)
    throw ERegistryError("Registry file '" + Path_ + "' would grow beyond " + std::to_string(kMaxHiveBytes) +
                         " bytes; not written");
  try {
    WriteFileAtomic(Path_, *text);
  } catch (const std::system_error& e) {
    throw ERegistryError(std::string("Cannot write registry file: ") + e.what());
  }
  // Still under the lock: the file at Path_ is the one just written.
  struct stat now {};
  const timespec writtenAt = Now();
  if (::stat(Path_.c_str(), &now) == 0) {
    std::lock_guard l(gCacheMutex);
    gCache[Path_] = {now.st_dev, now.st_ino, now.st_size, now.st_mtim, now.st_ctim, writtenAt, std::move(text), hive};
  }
}

// ---- TRegistry-like access ----

CRegistry::CRegistry(eRootKey root)
    : Root_(root), File_(HivePath(root), RootKeyName(root)), ReadOnly_(root == eRootKey::LocalMachine) {}

std::string CRegistry::Resolve(const std::string& key) const {
  const bool absolute = !key.empty() && key[0] == '\\';
  std::string path = absolute || !Open_ ? std::string() : Current_;
  for (const std::string& part : SplitPath(key)) path += (path.empty() ? "" : "\\") + part;
  return path;
}

const CRegKey* CRegistry::Find(const SRegHive& hive, const std::string& path) const {
  const CRegKey* k = &hive.Root;
  for (const std::string& part : SplitPath(path)) {
    k = k->FindKey(part);
    if (!k) return nullptr;
  }
  return k;
}

bool CRegistry::OpenKey(const std::string& key, bool canCreate) {
  const std::string path = Resolve(key);
  auto hive = File_.Load();
  if (!Find(*hive, path)) {
    if (!canCreate || Root_ == eRootKey::LocalMachine || !StorableName(path) ||
        SplitPath(path).size() > kMaxKeyDepth)
      return false;
    File_.Modify([&](SRegHive& h) {
      CRegKey* k = &h.Root;
      for (const std::string& part : SplitPath(path)) k = &k->AddKey(part);
      return true;
    });
  }
  Current_ = path;
  Open_ = true;
  ReadOnly_ = Root_ == eRootKey::LocalMachine;
  return true;
}

bool CRegistry::OpenKeyReadOnly(const std::string& key) {
  const std::string path = Resolve(key);
  auto hive = File_.Load();
  if (!Find(*hive, path)) return false;
  Current_ = path;
  Open_ = true;
  ReadOnly_ = true;
  return true;
}

void CRegistry::CloseKey() {
  Current_.clear();
  Open_ = false;
  ReadOnly_ = Root_ == eRootKey::LocalMachine;
}

bool CRegistry::KeyExists(const std::string& key) const {
  auto hive = File_.Load();
  return Find(*hive, Resolve(key)) != nullptr;
}

bool CRegistry::DeleteKey(const std::string& key) {
  if (Root_ == eRootKey::LocalMachine) return false;
  auto parts = SplitPath(Resolve(key));
  if (parts.empty()) return false;
  bool removed = false;
  File_.Modify([&](SRegHive& h) {
    CRegKey* k = &h.Root;
    for (size_t i = 0; k && i + 1 < parts.size(); ++i) k = k->FindKey(parts[i]);
    removed = k && k->RemoveKey(parts.back());
    return removed;
  });
  return removed;
}

std::vector<std::string> CRegistry::GetKeyNames() const {
  std::vector<std::string> names;
  auto hive = File_.Load();
  if (const CRegKey* k = Open_ ? Find(*hive, Current_) : nullptr)
    for (const auto& c : k->Keys) names.push_back(c->Name);
  return names;
}

std::vector<std::string> CRegistry::GetValueNames() const {
  std::vector<std::string> names;
  auto hive = File_.Load();
  if (const CRegKey* k = Open_ ? Find(*hive, Current_) : nullptr)
    for (const auto& v : k->Values) names.push_back(v.Name);
  return names;
}

bool CRegistry::HasSubKeys() const { return !GetKeyNames().empty(); }

const SRegValue* CRegistry::FindCurrentValue(std::shared_ptr<const SRegHive>& hold,
                                             const std::string& name) const {
  if (!Open_) return nullptr;
  hold = File_.Load();
  const CRegKey* k = Find(*hold, Current_);
  return k ? k->FindValue(name) : nullptr;
}

bool CRegistry::ValueExists(const std::string& name) const {
  std::shared_ptr<const SRegHive> hold;
  return FindCurrentValue(hold, name) != nullptr;
}

uint32_t CRegistry::GetDataType(const std::string& name) const {
  std::shared_ptr<const SRegHive> hold;
  const SRegValue* v = FindCurrentValue(hold, name);
  return v ? v->Type : rdNone;
}

std::string CRegistry::ReadString(const std::string& name) const {
  std::shared_ptr<const SRegHive> hold;
  const SRegValue* v = FindCurrentValue(hold, name);
  if (!v) return {};
  if (v->Type != rdString && v->Type != rdExpandString)
    throw ERegistryError("Invalid data type for '" + name + "'");
  return v->Text;
}

int32_t CRegistry::ReadInteger(const std::string& name) const {
  std::shared_ptr<const SRegHive> hold;
  const SRegValue* v = FindCurrentValue(hold, name);
  if (!v) throw ERegistryError("Failed to get data for '" + name + "'");
  if (v->Type != rdInteger || v->Bytes.size() != 4)
    throw ERegistryError("Invalid data type for '" + name + "'");
  const uint32_t u = v->Bytes[0] | (v->Bytes[1] << 8) | (v->Bytes[2] << 16) |
                     (static_cast<uint32_t>(v->Bytes[3]) << 24);
  return static_cast<int32_t>(u);
}

std::vector<uint8_t> CRegistry::ReadBinaryData(const std::string& name) const {
  std::shared_ptr<const SRegHive> hold;
  const SRegValue* v = FindCurrentValue(hold, name);
  if (!v) throw ERegistryError("Failed to get data for '" + name + "'");
  if (v->Type != rdBinary) throw ERegistryError("Invalid data type for '" + name + "'");
  return v->Bytes;
}

void CRegistry::RequireWritable(const char* what) const {
  if (!Open_ || ReadOnly_)
    throw ERegistryError(std::string("Failed to set data for '") + what + "'" +
                         (Open_ ? std::string(": ") + RootKeyName(Root_) + " is open read-only" : ": no key open"));
}

void CRegistry::WriteValue(SRegValue value) {
  RequireWritable(value.Name.c_str());
  if (!StorableName(value.Name)) throw ERegistryError("Invalid value name '" + value.Name + "': line break");
  const auto parts = SplitPath(Current_);
  File_.Modify([&](SRegHive& h) {
    CRegKey* k = &h.Root;
    for (const std::string& part : parts) k = &k->AddKey(part);
    if (SRegValue* old = k->FindValue(value.Name)) {
      value.Name = old->Name;
      *old = value;
    } else {
      k->Values.push_back(value);
    }
    return true;
  });
}

void CRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteValue({name, rdString, value, {}});
}

void CRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  WriteValue({name, rdExpandString, value, {}});
}

void CRegistry::WriteInteger(const std::string& name, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  WriteValue({name, rdInteger, {}, {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                    static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)}});
}

void CRegistry::WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data) {
  WriteValue({name, rdBinary, {}, data});
}

bool CRegistry::DeleteValue(const std::string& name) {
  RequireWritable(name.c_str());
  const auto parts = SplitPath(Current_);
  bool removed = false;
  File_.Modify([&](SRegHive& h) {
    CRegKey* k = &h.Root;
    for (const std::string& part : parts) {
      k = k->FindKey(part);
      if (!k) return false;
    }
    removed = k->RemoveValue(name);
    return removed;
  });
  return removed;
}

}  // namespace platform
