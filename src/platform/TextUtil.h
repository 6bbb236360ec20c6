#pragma once
// Small text helpers of the platform layer (not part of its interface to
// other libraries beyond what is declared here).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// ASCII case folding, as the registry and INI names compare.
bool SameTextAscii(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view s);

// UTF-16LE bytes <-> UTF-8; invalid sequences become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
std::string Utf8ToUtf16Le(std::string_view utf8);

// Windows-1252, the code page of text files without byte-order mark from older systems.
bool IsValidUtf8(std::string_view s);
std::string Cp1252ToUtf8(std::string_view s);
// False when the text holds a character the code page lacks (or is no valid UTF-8).
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// The class library's text-to-integer conversion: optional sign, decimal,
// or hexadecimal after "$" or "0x"/"0X". Surrounding blanks are allowed.
// False when the text is no number or out of the 32-bit range (hexadecimal
// up to FFFFFFFF, taken as its two's complement).
bool TryStrToInt(std::string_view text, int32_t& value);

}  // namespace platform
