#include "StringTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>

#include "KnownFolders.h"
#include "StringTableData.h"

namespace platform {
namespace detail {

namespace {

std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == 'n' || n == 't' || n == '\\') {
        out += n == 'n' ? '\n' : n == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace

SCatalogue ParseCatalogue(std::string_view text) {
  SCatalogue cat;
  size_t lineNo = 0;
  size_t pos = 0;
  // A UTF-8 byte order mark from an editor is not part of the first id.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    int id = 0;
    const char* first = line.data();
    const char* last = line.data() + (tab == std::string_view::npos ? line.size() : tab);
    auto [ptr, ec] = std::from_chars(first, last, id);
    if (tab == std::string_view::npos || ec != std::errc() || ptr != last || first == last) {
      cat.Errors.push_back("line " + std::to_string(lineNo) + ": expected <id><TAB><text>");
      continue;
    }
    if (!cat.Texts.emplace(id, Unescape(line.substr(tab + 1))).second)
      cat.Errors.push_back("line " + std::to_string(lineNo) + ": id " + std::to_string(id) +
                           " repeated");
  }
  return cat;
}

}  // namespace detail

namespace {

struct STables {
  std::shared_mutex Mutex;
  const std::map<int, std::string> German = detail::ParseCatalogue(detail::kGermanStringTable).Texts;
  std::shared_ptr<const std::map<int, std::string>> Current;  // guarded by Mutex; null = German only
};

STables& Tables() {
  static STables tables;
  return tables;
}

}  // namespace

std::string LoadString(int id) {
  STables& t = Tables();
  std::shared_ptr<const std::map<int, std::string>> current;
  {
    std::shared_lock lock(t.Mutex);
    current = t.Current;
  }
  if (current) {
    auto it = current->find(id);
    if (it != current->end()) return it->second;
  }
  auto it = t.German.find(id);
  return it == t.German.end() ? std::string() : it->second;
}

std::string LoadString(int id, std::initializer_list<std::string_view> values) {
  return FillText(LoadString(id), values);
}

std::string FillText(std::string text, std::initializer_list<std::string_view> values) {
  size_t from = 0;
  for (std::string_view value : values) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

bool LoadLanguage(const std::string& code) {
  std::string lower = code;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  STables& t = Tables();
  if (lower.empty() || lower == "de") {
    std::unique_lock lock(t.Mutex);
    t.Current.reset();
    return true;
  }
  // The code names a file: letters, digits, '-' and '_' only.
  if (!std::all_of(lower.begin(), lower.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
      }))
    return false;
  std::ifstream in(MachineDataDir() + "strings/" + lower + ".txt", std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  auto texts = std::make_shared<const std::map<int, std::string>>(
      detail::ParseCatalogue(buf.str()).Texts);
  std::unique_lock lock(t.Mutex);
  t.Current = std::move(texts);
  return true;
}

}  // namespace platform
