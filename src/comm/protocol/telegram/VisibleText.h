#pragma once
// Raw bytes shown inside a history line.

#include <cstddef>
#include <cstdint>
#include <string>

namespace protocol {

// Bytes that reach a history line as characters may come straight from a drive. A NUL would
// cut the line where it is shown or exported, and control or non-ASCII bytes would corrupt it
// (broken UTF-8, line breaks), so everything outside printable ASCII is shown as a dot.
// The hexadecimal part of the same line keeps the exact byte values.
inline constexpr char VisibleSubstitute = '.';

constexpr char ToVisibleChar(uint8_t byte) {
    return (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : VisibleSubstitute;
}

std::string ToVisibleText(const uint8_t* bytes, std::size_t count);

}  // namespace protocol
