#include "CParameter.h"

#include <cstdio>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale>
#include <locale.h>

#include "StringTable.h"

namespace {

constexpr int kRangeSeparatorText = 1513;  // "..."

std::atomic<char> g_separator{'\0'};  // '\0': take the locale's

char LocaleSeparator()
{
  static const char separator = [] {
    try
    {
      return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    }
    catch (const std::exception&)
    {
      return '.';  // no valid locale in the environment
    }
  }();
  return separator;
}

// Number syntax must not follow the process locale (a GUI sets LC_NUMERIC).
locale_t CLocale()
{
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

char GetDecimalSeparator()
{
  const char separator = g_separator.load(std::memory_order_relaxed);
  return separator != '\0' ? separator : LocaleSeparator();
}

void SetDecimalSeparator(char separator)
{
  g_separator.store(separator, std::memory_order_relaxed);
}

bool ParseDouble(const std::string& text, double& value)
{
  std::string copy = text;
  for (char& c : copy)
    if (c == ',')
      c = '.';
  if (copy.empty())
    return false;

  const char* begin = copy.c_str();
  const char* end = begin + copy.size();  // an embedded NUL leaves characters behind
  char* stop = nullptr;
  const locale_t c = CLocale();

  bool consumed = false;
  strtoll_l(begin, &stop, 10, c);
  consumed = consumed || stop == end;
  strtoll_l(begin, &stop, 0, c);
  consumed = consumed || stop == end;
  strtof_l(begin, &stop, c);
  consumed = consumed || stop == end;
  if (!consumed)
    return false;

  errno = 0;
  const double result = strtod_l(begin, &stop, c);
  // Beyond a double (overflow or underflow): no usable value.
  if (errno == ERANGE || stop != end)
    return false;
  value = result;
  return true;
}

std::string FormatDecimal(double value, int decimals, char separator)
{
  // The "%f" form in the C locale: fixed, six decimals, no length limit.
  char buffer[400];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  std::string text = ec == std::errc() ? std::string(buffer, ptr) : std::string();

  for (char& c : text)
    if (c == '.')
      c = separator;
  const size_t sep = text.find(separator);
  if (text.empty() || sep == std::string::npos)
    return text;
  if (decimals >= 0 && text.size() - sep - 1 > static_cast<size_t>(decimals))
    text.erase(sep + 1 + static_cast<size_t>(decimals));
  while (text.size() > sep + 1 && text.back() == '0')
    text.pop_back();
  if (text.size() == sep + 1)
    text.pop_back();
  return text;
}

std::string FormatMaxDecimals(long double value, int decimals)
{
  const int length = std::snprintf(nullptr, 0, "%.*Lf", decimals, value);
  if (length <= 0)
    return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*Lf", decimals, value);
  text.resize(static_cast<size_t>(length));
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.')
      text.pop_back();
    else
      text[point] = GetDecimalSeparator();
  }
  if (text == "-0")
    text = "0";
  return text;
}

CParameter::CParameter(double value, double min, double max, int decimals)
  : Value(value), Min(min), Max(max), Decimals(decimals)
{
}

CParameter::CParameter(int64_t value, int64_t min, int64_t max)
  : Value(static_cast<double>(value)), Min(static_cast<double>(min)), Max(static_cast<double>(max)), Decimals(0)
{
}

bool CParameter::SetValue(double value)
{
  if (!(Min <= value && value <= Max))
    return false;
  Value = value;
  return true;
}

bool CParameter::SetValue(const std::string& text)
{
  double value = 0.0;
  return ParseDouble(text, value) && SetValue(value);
}

bool CParameter::IsValidText(const std::string& text) const
{
  double value = 0.0;
  return ParseDouble(text, value) && Min <= value && value <= Max;
}

std::string CParameter::GetValueText() const
{
  return FormatDecimal(Value, Decimals, GetDecimalSeparator());
}

std::string CParameter::GetRangeText() const
{
  const char separator = GetDecimalSeparator();
  return FormatDecimal(Min, Decimals, separator) + platform::LoadString(kRangeSeparatorText) +
         FormatDecimal(Max, Decimals, separator);
}
