#include "VersionFile.h"

#include <cstdio>
#include <ctime>

#include <filesystem>

#include "TextUtil.h"
#include "Version.h"

namespace updater {

std::vector<std::string> DecodeVersionLines(std::string_view bytes) {
  std::string text;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = bytes.substr(3);
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    text = platform::Utf16LeToUtf8(bytes.substr(2));
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    std::string le(bytes.substr(2));
    for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
    text = platform::Utf16LeToUtf8(le);
  } else {
    text = bytes;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string VersionValue(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (platform::SameTextAscii(std::string_view(line).substr(0, eq), key)) return line.substr(eq + 1);
  }
  return {};
}

bool IsPlainFileName(std::string_view name) {
  if (name == "..") return false;
  return name.find_first_of("\\/:\"%&|<>^") == std::string_view::npos;
}

namespace {

std::vector<std::string_view> KeyParts(std::string_view key) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const auto sep = key.find('\\', start);
    parts.push_back(key.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) return parts;
    start = sep + 1;
  }
}

bool IsPlainKeyName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == ".." || name.front() == ' ' || name.back() == ' ')
    return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/') return false;
  return true;
}

}  // namespace

bool IsUninstallKey(std::string_view key, std::string_view productKey) {
  const std::vector<std::string_view> product = KeyParts(productKey);
  // Bounded before the parts are looked at: a key of hundreds of levels is refused as it is.
  if (key.size() > productKey.size() + 1 + kMaxUninstallKeyDepth * 256) return false;
  const std::vector<std::string_view> parts = KeyParts(key);
  if (parts.size() <= product.size() || parts.size() > product.size() + kMaxUninstallKeyDepth) return false;
  for (size_t i = 0; i < product.size(); ++i)
    if (!platform::SameTextAscii(parts[i], product[i])) return false;
  const std::string_view first = parts[product.size()];
  if (platform::SameTextAscii(first, "Update") || platform::SameTextAscii(first, "Additional")) return false;
  for (size_t i = product.size(); i < parts.size(); ++i)
    if (!IsPlainKeyName(parts[i])) return false;
  return true;
}

bool ParseVersion(std::string_view text, SVersion& v) {
  v = {};
  uint32_t parts[4] = {0, 0, 0, 0};
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    const auto dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (count == 4 || part.empty()) return false;
    uint32_t value = 0;
    for (const char c : part) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
      if (value > 0xFFFF) return false;
    }
    parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  v = {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
  return true;
}

bool IsNewerVersion(SVersion online, SVersion installed) {
  return online.MS > installed.MS || (online.MS == installed.MS && online.LS > installed.LS);
}

bool ReadProgramVersion(const std::string& file, const std::string& name, SVersion& v, SReason& why) {
  constexpr int kTextMissing = 15672;
  constexpr int kTextNoVersion = 15673;
  constexpr int kTextNoPlainVersion = 15674;
  v = {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = MakeReason(name + " is missing", kTextMissing, {name});
    return false;
  }
  const std::string text = platform::GetFileVersion(file);
  if (text.empty()) {
    why = MakeReason(name + " carries no version", kTextNoVersion, {name});
    return false;
  }
  if (!ParseVersion(text, v)) {
    why = MakeReason(name + " carries no version a.b.c.d but '" + text + "'", kTextNoPlainVersion, {name, text});
    return false;
  }
  return true;
}

std::string FormatVersion(SVersion v) {
  return std::to_string(v.MS >> 16) + "." + std::to_string(v.MS & 0xFFFF) + "." +
         std::to_string(v.LS >> 16) + "." + std::to_string(v.LS & 0xFFFF);
}

std::string FormatFileSize(int64_t bytes, std::string_view decimalPoint) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes == 0) return "0B";
  long double value = static_cast<long double>(bytes);
  size_t unit = 0;
  while (value > 1024 && unit + 1 < std::size(kUnits)) {
    value *= 1.0L / 1024;
    ++unit;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2Lf", value);
  std::string text = buf;
  const auto dot = text.find('.');
  if (dot != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    else text.replace(dot, 1, decimalPoint);
  }
  return text + kUnits[unit];
}

int ProgressPercent(int64_t read, int64_t contentLength) {
  if (contentLength <= 0) return 0;
  return static_cast<int>(read * 100 / contentLength);
}

std::string LogTimePrefix() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "[%02d:%02d:%02d] ", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace updater
