#pragma once
// Upper-case hexadecimal text of an integer; negative values as their 32-bit
// two's complement.

#include <string>

namespace hlp {

// Exactly `width` digits: padded with '0', high-order digits cut off.
// A negative width neither pads nor cuts.
std::string ToHexStr(int value, int width);

// At least `width` digits: padded with '0', every digit kept.
std::string ToHexStrMin(int value, int width);

}  // namespace hlp

using hlp::ToHexStr;
using hlp::ToHexStrMin;
