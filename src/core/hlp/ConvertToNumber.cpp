#include "ConvertToNumber.h"

#include <limits>

EConvertToNumError::EConvertToNumError(const std::string& text)
  : m_text(text), m_message("Couldn't convert " + text + " to number!")
{
}

namespace {

struct SParsed
{
  bool Negative = false;
  uint64_t Magnitude = 0;  // saturates far above every 32-bit range
};

int DigitValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return 99;
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The strtol rules for the one base, but the whole text must be the number.
SParsed Parse(const std::string& text)
{
  SParsed result;
  if (text.empty())
    return result;
  const int base = text.compare(0, 2, "0x") == 0 ? 16 : 10;
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos]))
    ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    result.Negative = text[pos++] == '-';
  if (base == 16 && text.compare(pos, 2, "0x") == 0 && pos + 2 < text.size() &&
      DigitValue(text[pos + 2]) < 16)
    pos += 2;
  const size_t firstDigit = pos;
  for (; pos < text.size(); ++pos)
  {
    const int d = DigitValue(text[pos]);
    if (d >= base)
      break;
    if (result.Magnitude < (uint64_t{1} << 40))
      result.Magnitude = result.Magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  if (pos == firstDigit || pos != text.size())
    throw EConvertToNumError(text);
  return result;
}

}  // namespace

int32_t ConvertToNumber(const std::string& text)
{
  const SParsed p = Parse(text);
  const auto limit = static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (p.Negative ? 1 : 0);
  if (p.Magnitude > limit)
    throw EConvertToNumError(text);
  const auto magnitude = static_cast<int64_t>(p.Magnitude);
  return static_cast<int32_t>(p.Negative ? -magnitude : magnitude);
}

uint32_t ConvertToUnsigned(const std::string& text)
{
  const SParsed p = Parse(text);
  if (p.Magnitude > std::numeric_limits<uint32_t>::max())
    throw EConvertToNumError(text);
  const auto magnitude = static_cast<uint32_t>(p.Magnitude);
  return p.Negative ? 0u - magnitude : magnitude;
}
