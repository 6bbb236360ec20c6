#pragma once

#include <string>
#include <vector>

// The pieces between the delimiters, empty ones kept; a trailing delimiter
// gives an empty last piece; the empty text gives no piece.
std::vector<std::string> SplitString(const std::string& text, char delimiter);
