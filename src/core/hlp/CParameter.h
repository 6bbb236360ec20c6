#pragma once
// A numeric value with its inclusive range and the decimals it is shown with.
// Texts are UTF-8; typed text takes either ',' or '.' as the decimal point.

#include <cstdint>
#include <string>

class CParameter
{
public:
  // Stored as given: the value may lie outside the range.
  CParameter(double value, double min, double max, int decimals);
  CParameter(int64_t value, int64_t min, int64_t max);
  virtual ~CParameter() = default;

  CParameter(const CParameter&) = default;
  CParameter& operator=(const CParameter&) = default;

  double GetValue() const { return Value; }
  double GetMin() const { return Min; }
  double GetMax() const { return Max; }
  int GetDecimals() const { return Decimals; }

  // Stores only a value within Min..Max; NaN is refused.
  bool SetValue(double value);
  bool SetValue(const std::string& text);
  bool IsValidText(const std::string& text) const;

  std::string GetValueText() const;
  std::string GetRangeText() const;

protected:
  double Value;
  double Min;
  double Max;
  int Decimals;
};

// Whole text must be a number (C syntax, ',' read as '.'); `value` is written
// only on success.
bool ParseDouble(const std::string& text, double& value);

// "%f" text with `separator` for the point, cut (not rounded) to `decimals`,
// trailing zeros and a trailing separator removed.
std::string FormatDecimal(double value, int decimals, char separator);

// A number rounded to at most `decimals` decimals, without trailing zeros, with the shown
// decimal separator ("0.##" for two); "-0" reads "0". Any magnitude fits.
std::string FormatMaxDecimals(long double value, int decimals);

// The decimal separator of the shown texts: the one set by SetDecimalSeparator,
// else that of the user's locale (LC_NUMERIC / LANG).
char GetDecimalSeparator();
// '\0' returns to the user's locale. The program sets it from its UI locale.
void SetDecimalSeparator(char separator);
