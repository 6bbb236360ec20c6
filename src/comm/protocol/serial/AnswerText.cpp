#include "AnswerText.h"

#include "VisibleText.h"

namespace protocol {

std::string AnswerCharacterText(const uint8_t* bytes, std::size_t count) {
    if (count > AnswerCharactersShown) {
        return std::string(reinterpret_cast<const char*>(bytes), AnswerCharactersShown) + "...";
    }
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

bool AnswerLooksBinary(std::string_view value) {
    bool innerNul = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto b = static_cast<uint8_t>(value[i]);
        if (b == 0) {
            innerNul = innerNul || i > 0;
        } else if (b < 0x20 || b >= 0x80 || innerNul) {
            return true;
        }
    }
    return false;
}

std::string CharacterAnswerTail(std::string_view value, bool checkBinary) {
    if (checkBinary) {
        if (!value.empty() && AnswerLooksBinary(value)) {
            return " = ...";
        }
        value = value.substr(0, value.find('\0'));
    }
    return " = " + ToVisibleText(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

}  // namespace protocol
