#pragma once
// Decimal number texts of the history lines.

#include <cstdint>
#include <string>

namespace protocol {

// Signed decimal, no padding or grouping, independent of the user's locale.
std::string ToDecStr(int32_t value);
std::string ToDecStr64(int64_t value);

}  // namespace protocol
