#include "VisibleText.h"

namespace protocol {

std::string ToVisibleText(const uint8_t* bytes, std::size_t count) {
    std::string text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(ToVisibleChar(bytes[i]));
    }
    return text;
}

}  // namespace protocol
