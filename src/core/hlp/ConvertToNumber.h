#pragma once
// Property texts to 32-bit numbers: decimal, or hexadecimal after a leading
// "0x" (lower-case x, at the very start).

#include <cstdint>
#include <exception>
#include <string>

class EConvertToNumError : public std::exception
{
public:
  explicit EConvertToNumError(const std::string& text);
  const char* what() const noexcept override { return m_message.c_str(); }
  const std::string& GetText() const noexcept { return m_text; }

private:
  std::string m_text;
  std::string m_message;
};

// Leading white space and a sign are accepted; the empty text gives 0.
// Throws EConvertToNumError on characters left over or a value out of range.
int32_t ConvertToNumber(const std::string& text);

// As ConvertToNumber for an unsigned value; a minus sign negates modulo 2^32.
uint32_t ConvertToUnsigned(const std::string& text);
