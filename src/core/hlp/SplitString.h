#pragma once

#include <string>
#include <vector>

// The pieces between the delimiters, empty ones kept; a trailing delimiter
// gives an empty last piece; the empty text gives no piece.
std::vector<std::string> SplitString(const std::string& text, char delimiter);

// The class library's comma text: commas separate, blanks (characters up to ' ') end an
// unquoted field, "" inside double quotes is one quote, a trailing comma adds an empty field.
std::vector<std::string> SplitCommaText(const std::string& text);

// The reverse of SplitCommaText: fields joined with commas, a field that holds a character up
// to ' ', a comma or a double quote put in double quotes with its quotes doubled.
std::string JoinCommaText(const std::vector<std::string>& fields);
