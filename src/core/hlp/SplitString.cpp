#include "SplitString.h"

std::vector<std::string> SplitString(const std::string& text, char delimiter)
{
  std::vector<std::string> pieces;
  if (text.empty())
    return pieces;
  size_t start = 0;
  for (;;)
  {
    const size_t end = text.find(delimiter, start);
    if (end == std::string::npos)
    {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}
