#pragma once
// Hexadecimal digits for the history lines of the engine and its transports.

#include <cstdint>
#include <string>

namespace protocol {

// Upper-case hexadecimal, padded with "0" to at least width digits; negative values as
// their 32-bit two's complement.
std::string HexMin(int64_t value, int width);

}  // namespace protocol
