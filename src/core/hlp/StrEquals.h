#pragma once

#include <string>

// Equal texts; without case sensitivity only the ASCII letters A to Z fold.
bool StrEquals(const std::string& a, const std::string& b, bool caseSensitive);
