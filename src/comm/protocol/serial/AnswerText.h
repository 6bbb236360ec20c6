#pragma once
// How an answer's bytes appear in its history line when they are shown as characters. Shared
// by the serial decoder and the network transport so both ports show an answer alike.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace protocol {

// A history line shows at most this many answer bytes as characters, then "...".
inline constexpr std::size_t AnswerCharactersShown = 50;

// The bytes as characters, cut to AnswerCharactersShown followed by "...". Raw: the line
// builder decides how they are shown.
std::string AnswerCharacterText(const uint8_t* bytes, std::size_t count);

// A text object ends at its first NUL, so trailing NULs are padding; control or non-ASCII
// bytes, or text after an inner NUL, mean the object holds binary data.
bool AnswerLooksBinary(std::string_view value);

// The tail of a result line for bytes shown as characters: " = ..." for binary data when
// checkBinary, else " = " and the text up to its first NUL with unprintable bytes as dots.
std::string CharacterAnswerTail(std::string_view value, bool checkBinary);

}  // namespace protocol
