#pragma once
// "Version.ini" and version numbers of the update server.
//
// The version file is a list of name=value lines, not an INI file: a byte
// order mark selects UTF-8 or UTF-16, other text is taken as UTF-8; lines end
// with CR LF, LF or CR. A key matches the part before the first "=" ignoring
// case; the first matching line wins; the value is everything after that "="
// as it stands.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UpdaterTexts.h"

namespace updater {

std::vector<std::string> DecodeVersionLines(std::string_view bytes);
// The value of `key`; empty when no line defines it.
std::string VersionValue(const std::vector<std::string>& lines, std::string_view key);
// A name that may only name a file in the update folder: no "\" "/" ":",
// not "..", none of the characters " % & | < > ^.
bool IsPlainFileName(std::string_view name);

// Uninstkey: a key below `productKey` (the program's own key, compared ignoring case), at most
// kMaxUninstallKeyDepth plain names below it (not empty, "." or "..", no control character,
// "/" or blank at either end, at most 255 bytes), and not in the subtrees the program reads its
// own machine settings from ("Update", "Additional"). No leading backslash.
inline constexpr size_t kMaxUninstallKeyDepth = 4;
bool IsUninstallKey(std::string_view key, std::string_view productKey);

// A version as Windows keeps a file version: MS = a*65536 | b, LS = c*65536 | d.
struct SVersion {
  uint32_t MS = 0;
  uint32_t LS = 0;
};
// "a", "a.b", "a.b.c" or "a.b.c.d" of decimal digits, each part below 65536, as the packing
// tool (scripts/make-update-package) takes them; missing parts count 0. False, and `v` 0.0.0.0,
// for anything else: a sign, a blank, an empty part, a part that would spill into its neighbour,
// a fifth part.
bool ParseVersion(std::string_view text, SVersion& v);
bool IsNewerVersion(SVersion online, SVersion installed);
// The version a program file of an installation carries (platform::GetFileVersion); false with
// the reason in `why` when the file is missing or carries none that ParseVersion takes. The
// reason calls the file `name`.
bool ReadProgramVersion(const std::string& file, const std::string& name, SVersion& v, SReason& why);
// "7.1.0.0" from the two words.
std::string FormatVersion(SVersion v);

// "0B", "1024B", "1KB", "1.5KB", ... with at most two decimals; `decimalPoint`
// is the user's decimal separator.
std::string FormatFileSize(int64_t bytes, std::string_view decimalPoint = ".");
// Whole percent of a transfer; 0 while the length is not known.
int ProgressPercent(int64_t read, int64_t contentLength);

// "[hh:nn:ss] " of the local time now.
std::string LogTimePrefix();

}  // namespace updater
