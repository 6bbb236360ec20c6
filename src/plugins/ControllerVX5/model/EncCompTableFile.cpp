#include "EncCompTableFile.h"

#include <charconv>

namespace enccomp {

std::string FormatTableFile(const std::vector<int>& table)
{
  std::string out;
  for (int v : table)
    out += std::to_string(v) + "\r\n";
  return out;
}

bool ParseTableFile(const std::string& text, std::vector<int>& values)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  std::vector<int> parsed;
  for (const std::string& line : lines) {
    const char* first = line.data();
    const char* last = first + line.size();
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
      ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (line.empty() || error != std::errc() || end != last)
      return false;
    parsed.push_back(value);
  }
  values = std::move(parsed);
  return true;
}

}  // namespace enccomp
