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

namespace {

bool IsCommaTextBlank(char c)
{
  return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::vector<std::string> SplitCommaText(const std::string& text)
{
  std::vector<std::string> out;
  const size_t n = text.size();
  size_t p = 0;
  auto at = [&](size_t i) { return i < n ? text[i] : '\0'; };
  while (IsCommaTextBlank(at(p)))
    ++p;
  while (p < n) {
    std::string item;
    if (text[p] == '"') {
      ++p;
      while (p < n) {
        if (text[p] == '"') {
          if (at(p + 1) == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && !IsCommaTextBlank(text[p]) && text[p] != ',')
        ++p;
      item = text.substr(start, p - start);
    }
    out.push_back(std::move(item));
    while (IsCommaTextBlank(at(p)))
      ++p;
    if (at(p) == ',') {
      if (p + 1 >= n)
        out.emplace_back();
      do
        ++p;
      while (IsCommaTextBlank(at(p)));
    }
  }
  return out;
}

std::string JoinCommaText(const std::vector<std::string>& fields)
{
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& field = fields[i];
    bool quote = field.empty() && fields.size() == 1;
    for (unsigned char c : field)
      if (c <= ' ' || c == ',' || c == '"')
        quote = true;
    if (i > 0)
      out += ',';
    if (!quote) {
      out += field;
      continue;
    }
    out += '"';
    for (char c : field) {
      if (c == '"')
        out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}
