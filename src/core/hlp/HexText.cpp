#include "HexText.h"

#include <cstdint>

namespace hlp {
namespace {

std::string Digits(int value)
{
  static const char kDigits[] = "0123456789ABCDEF";
  auto v = static_cast<uint32_t>(value);
  std::string text;
  do
  {
    text.insert(text.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return text;
}

}  // namespace

std::string ToHexStr(int value, int width)
{
  std::string text = Digits(value);
  if (width < 0)
    return text;
  const auto w = static_cast<size_t>(width);
  if (text.size() < w)
    text.insert(0, w - text.size(), '0');
  else if (text.size() > w)
    text.erase(0, text.size() - w);
  return text;
}

std::string ToHexStrMin(int value, int width)
{
  std::string text = Digits(value);
  if (width > 0 && text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

}  // namespace hlp
