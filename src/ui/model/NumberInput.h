#pragma once
// The rules of one number box, without the box: the range test, the colour the box shows,
// and when typed text is taken over (applied): on Enter, on leaving the box, 150 ms after
// the last keystroke (apply-while-typing) or at once after a spin step.
//
// Two kinds of range: a CParameter (double, with decimals), or an exact 64-bit integer
// range for dictionary objects (doubles cannot hold every 64-bit value).
// The window side implements INumberInputView and feeds the user's actions in.

#include <cstdint>
#include <string>

#include "CParameter.h"

enum class eInputColour
{
  Normal,   // applied, or valid while applying as one types
  Invalid,  // not a number, or outside the range
  Pending,  // valid, waiting for Enter or leaving the box
};

// Why typed text is not taken; None when it is.
enum class eInputRefusal
{
  None,
  Empty,
  NotANumber,
  NotWhole,    // a decimal number where only whole numbers count
  OutOfRange,  // a number, also one with too many digits for 64 bits
};

enum class eInputKey
{
  Navigation,  // arrows, Page Up/Down: the text stays as it is
  Enter,
  Escape,
  Editing,     // everything that changes the text
  Other,       // modifiers, Tab: no change of state
};

class INumberInputView
{
public:
  virtual ~INumberInputView() = default;
  virtual std::string GetInputText() const = 0;
  // A change made by the program: reports nothing back.
  virtual void SetInputText(const std::string& text) = 0;
  virtual void SetInputColour(eInputColour colour) = 0;
  // Tells the user, where the text is typed, why it is refused (with the allowed range);
  // an empty reason: nothing is refused any more.
  virtual void ShowRefusal(const std::string& reason) = 0;
  virtual void RestartApplyTimer() = 0;
  virtual void StopApplyTimer() = 0;
  // The text was taken over. May destroy the model (a callback closes the window).
  virtual void InputApplied() = 0;
};

class CNumberInput
{
public:
  CNumberInput(INumberInputView& view, const CParameter& parameter, bool applyWhileTyping);

  // Replaces the range and shows its value.
  void SetParameter(const CParameter& parameter);
  void SetIntegerRange(int64_t value, int64_t min, int64_t max);
  bool IsInteger() const { return m_integer; }
  const CParameter& GetParameter() const { return m_parameter; }
  int64_t GetMinInt64() const { return m_intMin; }
  int64_t GetMaxInt64() const { return m_intMax; }
  bool AllowsNegative() const;

  // Offered by the program: the range keeps its value unless the new one lies inside,
  // the box shows the given value either way. True when taken.
  bool SetValueInt64(int64_t value);
  bool SetValueDouble(double value);
  // Toward zero; saturated at the 64-bit limits.
  int64_t GetValueInt64() const;
  double GetValueDouble() const;
  std::string GetValueText() const;
  std::string GetRangeText() const;

  bool IsValidText(const std::string& text) const { return CheckText(text) == eInputRefusal::None; }
  eInputRefusal CheckText(const std::string& text) const;
  // The reason with the allowed range; empty when the text is taken.
  std::string GetRefusalText(const std::string& text) const;
  bool IsInputValid() const { return IsValidText(m_view.GetInputText()); }
  bool IsModified() const { return m_modified; }

  // The user's actions.
  // Escape while typing puts the last applied value back and returns true (handled);
  // false lets the key go on (a dialog closes).
  bool KeyDown(eInputKey key);
  void TextEdited();     // typed text changed
  void Stepped();        // a spin step changed the text: apply, or restore when invalid
  void Exit();           // the box lost the focus
  void ApplyTimerFired();

  // Takes the text over when valid; false, nothing changed, otherwise. After true the
  // object may be gone (InputApplied): callers touch nothing afterwards.
  bool ApplyInput();
  void RestoreInput();

private:
  bool TakeText(const std::string& text);
  // Red with the reason when the box's text is refused; true when it is.
  bool ShowWhenRefused();

  INumberInputView& m_view;
  CParameter m_parameter;
  bool m_integer = false;
  int64_t m_intValue = 0;
  int64_t m_intMin = 0;
  int64_t m_intMax = 0;
  bool m_applyWhileTyping;
  bool m_modified = false;
};

// A whole-text integer: optional blanks around, optional sign, decimal digits or "0x"/"0X"
// and hexadecimal digits. False on anything else and on overflow of 64 bits.
bool ParseInt64Text(const std::string& text, int64_t& value);

// Why `text` is not an integer within min..max; None when it is.
eInputRefusal CheckIntegerText(const std::string& text, int64_t min, int64_t max);
// Why `text` is not a number within min..max (',' or '.' as decimal point, or an integer
// with "0x"); None when it is.
eInputRefusal CheckDecimalText(const std::string& text, double min, double max);
// "min...max".
std::string IntegerRangeText(int64_t min, int64_t max);
// The user's text for a refusal, naming the allowed range; empty for None. Without a range
// text (an unlimited box) only the reason.
std::string RefusalText(eInputRefusal refusal, const std::string& rangeText);
