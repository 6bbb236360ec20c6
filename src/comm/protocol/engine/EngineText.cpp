#include "EngineText.h"

#include "HexText.h"

namespace protocol {

std::string HexMin(int64_t value, int width) { return hlp::ToHexStrMin(static_cast<int>(value), width); }

}  // namespace protocol
