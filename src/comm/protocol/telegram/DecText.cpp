#include "DecText.h"

#include <array>
#include <charconv>

namespace protocol {

namespace {

template <typename T>
std::string FormatDecimal(T value) {
    // to_chars never consults a locale, so no regional grouping can slip in.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string ToDecStr(int32_t value) { return FormatDecimal(value); }

std::string ToDecStr64(int64_t value) { return FormatDecimal(value); }

}  // namespace protocol
