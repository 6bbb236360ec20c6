#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "NumberInput.h"
#include "SObjEntry.h"

namespace {

// The box as the rules see it: its text, colour, timer and the applies.
class CFakeBox final : public INumberInputView
{
public:
  std::string GetInputText() const override { return Text; }
  void SetInputText(const std::string& text) override
  {
    Text = text;
    ++ProgramTexts;
  }
  void SetInputColour(eInputColour colour) override { Colour = colour; }
  void ShowRefusal(const std::string& reason) override { Refusal = reason; }
  void RestartApplyTimer() override { TimerRunning = true; }
  void StopApplyTimer() override { TimerRunning = false; }
  void InputApplied() override
  {
    ++Applies;
    if (OnApplied) OnApplied();
  }
  // The user clears the box and types: each keystroke is an editing key and a text change.
  void Type(CNumberInput& input, const std::string& text)
  {
    input.KeyDown(eInputKey::Editing);
    Text.clear();
    input.TextEdited();
    for (char c : text) {
      input.KeyDown(eInputKey::Editing);
      Text += c;
      input.TextEdited();
    }
  }

  std::string Text;
  eInputColour Colour = eInputColour::Normal;
  std::string Refusal;  // the reason shown; empty while nothing is refused
  bool TimerRunning = false;
  int Applies = 0;
  int ProgramTexts = 0;
  std::function<void()> OnApplied;
};

struct SIntCase
{
  int32_t type;
  const char* text;
  bool valid;
  int64_t value;
};

// Integer objects keep their exact 64-bit range; decimal and "0x" hexadecimal, signed or not.
const SIntCase kIntCases[] = {
  {eObjDataTypeInteger8, "-128", true, -128},
  {eObjDataTypeInteger8, "127", true, 127},
  {eObjDataTypeInteger8, "128", false, 0},
  {eObjDataTypeInteger8, "-129", false, 0},
  {eObjDataTypeInteger8, "0x7F", true, 127},
  {eObjDataTypeInteger8, "0xFF", false, 0},  // hex is a value, not a bit pattern
  {eObjDataTypeInteger8, "+5", true, 5},
  {eObjDataTypeUnsigned8, "255", true, 255},
  {eObjDataTypeUnsigned8, "-1", false, 0},
  {eObjDataTypeUnsigned8, "0xff", true, 255},
  {eObjDataTypeUnsigned8, " 7 ", true, 7},
  {eObjDataTypeUnsigned8, "1.0", false, 0},  // no fractions for integer objects
  {eObjDataTypeUnsigned8, "1,0", false, 0},
  {eObjDataTypeUnsigned8, "", false, 0},
  {eObjDataTypeUnsigned8, "0x", false, 0},
  {eObjDataTypeUnsigned8, "1e2", false, 0},
  {eObjDataTypeInteger16, "-32768", true, -32768},
  {eObjDataTypeInteger16, "32768", false, 0},
  {eObjDataTypeUnsigned16, "65535", true, 65535},
  {eObjDataTypeUnsigned16, "0x10000", false, 0},
  {eObjDataTypeInteger32, "-2147483648", true, -2147483648LL},
  {eObjDataTypeInteger32, "2147483648", false, 0},
  {eObjDataTypeUnsigned32, "4294967295", true, 4294967295LL},
  {eObjDataTypeUnsigned32, "0xFFFFFFFF", true, 4294967295LL},
  {eObjDataTypeUnsigned32, "4294967296", false, 0},
  {eObjDataTypeInteger64, "9223372036854775807", true, std::numeric_limits<int64_t>::max()},
  {eObjDataTypeInteger64, "-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
  {eObjDataTypeInteger64, "9223372036854775806", true, 9223372036854775806LL},  // not a double
  {eObjDataTypeInteger64, "9223372036854775808", false, 0},
  {eObjDataTypeInteger64, "-0x8000000000000000", true, std::numeric_limits<int64_t>::min()},
};

TEST(NumberInput, IntegerCasesPerDataType)
{
  for (const SIntCase& c : kIntCases) {
    SCOPED_TRACE(std::string(ObjDataTypeName(c.type)) + " \"" + c.text + "\"");
    CFakeBox box;
    CNumberInput input(box, CParameter(0.0, 0.0, 0.0, 0), false);
    input.SetIntegerRange(0, TypeLowLimit(c.type), TypeHighLimit(c.type));
    box.Type(input, c.text);
    EXPECT_EQ(input.IsInputValid(), c.valid);
    EXPECT_EQ(box.Colour, c.valid ? eInputColour::Pending : eInputColour::Invalid);
    EXPECT_EQ(box.Refusal.empty(), c.valid);
    input.KeyDown(eInputKey::Enter);
    EXPECT_EQ(input.GetValueInt64(), c.valid ? c.value : 0);
    EXPECT_EQ(box.Applies, c.valid ? 1 : 0);
  }
}

struct SRefusalCase
{
  const char* text;
  eInputRefusal refusal;
};

// Why a text is refused by 0..255: the user is told what to change.
const SRefusalCase kRefusalCases[] = {
  {"", eInputRefusal::Empty},
  {"  ", eInputRefusal::Empty},
  {"abc", eInputRefusal::NotANumber},
  {"12a", eInputRefusal::NotANumber},
  {"0x", eInputRefusal::NotANumber},
  {"1,5", eInputRefusal::NotWhole},
  {"1.5", eInputRefusal::NotWhole},
  {"256", eInputRefusal::OutOfRange},
  {"-1", eInputRefusal::OutOfRange},
  {"0x100", eInputRefusal::OutOfRange},
  {"99999999999999999999999", eInputRefusal::OutOfRange},  // digits past 64 bits are a number
  {"0x1FFFFFFFFFFFFFFFF", eInputRefusal::OutOfRange},
  {"99999999999999999999x", eInputRefusal::NotANumber},
  {"0xff", eInputRefusal::None},
};

TEST(NumberInput, RefusalNamesTheReasonAndTheRange)
{
  for (const SRefusalCase& c : kRefusalCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(CheckIntegerText(c.text, 0, 255), c.refusal);
    const std::string text = RefusalText(c.refusal, "0...255");
    EXPECT_EQ(text.empty(), c.refusal == eInputRefusal::None);
    if (!text.empty()) {
      EXPECT_NE(text.find("0...255"), std::string::npos) << text;
    }
  }
  // The four reasons read differently.
  EXPECT_EQ(RefusalText(eInputRefusal::Empty, "1...2"), "Bitte einen Wert eingeben (erlaubt: 1...2).");
  EXPECT_EQ(RefusalText(eInputRefusal::NotANumber, "1...2"), "Keine gültige Zahl (erlaubt: 1...2).");
  EXPECT_EQ(RefusalText(eInputRefusal::NotWhole, "1...2"), "Nur ganze Zahlen (erlaubt: 1...2).");
  EXPECT_EQ(RefusalText(eInputRefusal::OutOfRange, "1...2"), "Wert außerhalb des Bereichs (erlaubt: 1...2).");
}

struct SFloatCase
{
  char separator;  // the locale's
  const char* text;
  bool valid;
  double value;
  const char* shown;  // the value text in that locale
};

// -10..10 with two decimals; ',' and '.' are both read as the decimal point.
const SFloatCase kFloatCases[] = {
  {',', "1,5", true, 1.5, "1,5"},     {',', "1.5", true, 1.5, "1,5"},    {'.', "1,5", true, 1.5, "1.5"},
  {'.', "-2.25", true, -2.25, "-2.25"}, {'.', "10.001", false, 0, "0"},  {'.', "-10", true, -10, "-10"},
  {'.', "0x0A", true, 10, "10"},      {'.', "1.000,5", false, 0, "0"},   {',', "abc", false, 0, "0"},
  {',', "", false, 0, "0"},
};

TEST(NumberInput, FloatCasesInTwoLocales)
{
  for (const SFloatCase& c : kFloatCases) {
    SCOPED_TRACE(std::string(1, c.separator) + " \"" + c.text + "\"");
    SetDecimalSeparator(c.separator);
    CFakeBox box;
    CNumberInput input(box, CParameter(0.0, -10.0, 10.0, 2), true);
    input.SetParameter(CParameter(0.0, -10.0, 10.0, 2));
    box.Type(input, c.text);
    EXPECT_EQ(input.IsInputValid(), c.valid);
    EXPECT_EQ(box.TimerRunning, c.valid);
    EXPECT_EQ(box.Refusal.empty(), c.valid);
    input.ApplyTimerFired();
    EXPECT_DOUBLE_EQ(input.GetValueDouble(), c.valid ? c.value : 0.0);
    EXPECT_EQ(input.GetValueText(), c.shown);
  }
  SetDecimalSeparator('\0');
}

TEST(NumberInput, RangeTextAndTruncation)
{
  SetDecimalSeparator(',');
  CFakeBox box;
  CNumberInput input(box, CParameter(2.9, -5.0, 5.0, 1), true);
  input.SetParameter(CParameter(2.9, -5.0, 5.0, 1));
  EXPECT_EQ(input.GetRangeText(), "-5...5");
  EXPECT_EQ(box.Text, "2,9");
  EXPECT_EQ(input.GetValueInt64(), 2);
  input.SetValueDouble(-2.9);
  EXPECT_EQ(input.GetValueInt64(), -2);
  EXPECT_FALSE(input.SetValueDouble(7.0));  // outside: shown, but not taken
  EXPECT_EQ(box.Text, "7");
  EXPECT_DOUBLE_EQ(input.GetValueDouble(), -2.9);
  input.SetIntegerRange(3, -4, 4);
  EXPECT_EQ(input.GetRangeText(), "-4...4");
  EXPECT_EQ(box.Applies, 0);  // program changes never apply
  SetDecimalSeparator('\0');
}

TEST(NumberInput, DefaultParameterTakesOnlyZero)
{
  CFakeBox box;
  CNumberInput input(box, CParameter(0.0, 0.0, 0.0, 0), true);
  EXPECT_TRUE(input.IsValidText("0"));
  EXPECT_FALSE(input.IsValidText("1"));
  EXPECT_FALSE(input.AllowsNegative());
}

class NumberInputFlow : public ::testing::Test
{
protected:
  void SetUp() override { input.SetIntegerRange(5, 0, 10); }
  CFakeBox box;
  CNumberInput input{box, CParameter(0.0, 0.0, 0.0, 0), false};
};

TEST_F(NumberInputFlow, InvalidTextIsRedAndLeavingRestores)
{
  box.Type(input, "1");
  EXPECT_EQ(box.Colour, eInputColour::Pending);
  box.Type(input, "12");
  EXPECT_EQ(box.Colour, eInputColour::Invalid);
  EXPECT_EQ(box.Refusal, "Wert außerhalb des Bereichs (erlaubt: 0...10).");
  input.Exit();
  EXPECT_EQ(box.Text, "5");
  EXPECT_EQ(box.Colour, eInputColour::Normal);
  EXPECT_EQ(box.Refusal, "");
  EXPECT_EQ(box.Applies, 0);
}

// Enter on invalid text keeps it pending: leaving the box then shows the value again
// instead of a text that is not the value in the normal colour.
TEST_F(NumberInputFlow, EnterOnInvalidTextThenLeaving)
{
  box.Type(input, "99");
  box.Refusal.clear();  // the view may have closed the tip meanwhile
  input.KeyDown(eInputKey::Enter);
  EXPECT_TRUE(input.IsModified());
  EXPECT_EQ(box.Colour, eInputColour::Invalid);
  EXPECT_EQ(box.Refusal, "Wert außerhalb des Bereichs (erlaubt: 0...10).");  // said again on Enter
  input.Exit();
  EXPECT_EQ(box.Text, "5");
  EXPECT_EQ(input.GetValueInt64(), 5);
}

TEST_F(NumberInputFlow, ValidTextWaitsForEnterOrExit)
{
  box.Type(input, "7");
  EXPECT_EQ(box.Applies, 0);
  EXPECT_FALSE(box.TimerRunning);
  input.KeyDown(eInputKey::Enter);
  EXPECT_EQ(box.Applies, 1);
  EXPECT_EQ(input.GetValueInt64(), 7);
  input.KeyDown(eInputKey::Enter);  // nothing new to apply
  EXPECT_EQ(box.Applies, 1);
  box.Type(input, "8");
  input.Exit();
  EXPECT_EQ(box.Applies, 2);
  input.Exit();  // leaving again without typing applies nothing
  EXPECT_EQ(box.Applies, 2);
}

TEST_F(NumberInputFlow, TypedTextIsAppliedAfterTheCaretMoved)
{
  // Without apply-while-typing: leaving the box takes the text.
  box.Type(input, "7");
  input.KeyDown(eInputKey::Navigation);
  EXPECT_EQ(box.Colour, eInputColour::Pending);
  input.Exit();
  EXPECT_EQ(box.Applies, 1);
  EXPECT_EQ(input.GetValueInt64(), 7);

  // With it: the timer takes it.
  CNumberInput typing(box, CParameter(0.0, 0.0, 0.0, 0), true);
  typing.SetIntegerRange(0, 0, 1000);
  box.Type(typing, "42");
  typing.KeyDown(eInputKey::Navigation);
  typing.ApplyTimerFired();
  EXPECT_EQ(box.Applies, 2);
  EXPECT_EQ(typing.GetValueInt64(), 42);
}

TEST_F(NumberInputFlow, EscapeWhileTypingPutsTheValueBack)
{
  EXPECT_FALSE(input.KeyDown(eInputKey::Escape));  // nothing typed: the dialog may close
  box.Type(input, "9");
  EXPECT_TRUE(input.KeyDown(eInputKey::Escape));
  EXPECT_EQ(box.Text, "5");
  input.Exit();
  EXPECT_EQ(box.Applies, 0);
}

TEST_F(NumberInputFlow, SpinStepAppliesAtOnceOrRestores)
{
  box.Text = "6";
  input.Stepped();
  EXPECT_EQ(box.Applies, 1);
  EXPECT_EQ(input.GetValueInt64(), 6);
  box.Text = "11";  // stepped beyond the range
  input.Stepped();
  EXPECT_EQ(box.Applies, 1);
  EXPECT_EQ(box.Text, "6");
}

TEST_F(NumberInputFlow, ApplyTimerAppliesOnceAfterTyping)
{
  CNumberInput typing(box, CParameter(0.0, 0.0, 0.0, 0), true);
  typing.SetIntegerRange(0, 0, 1000);
  box.Type(typing, "123");
  EXPECT_TRUE(box.TimerRunning);
  EXPECT_EQ(box.Applies, 0);
  typing.ApplyTimerFired();
  EXPECT_EQ(box.Applies, 1);
  typing.ApplyTimerFired();
  EXPECT_EQ(box.Applies, 1);
  EXPECT_EQ(typing.GetValueInt64(), 123);
}

// The apply callback may close the window that owns the rules: leaving the box must not
// touch them afterwards.
TEST_F(NumberInputFlow, ApplyCallbackDestroysTheRules)
{
  auto owned = std::make_unique<CNumberInput>(box, CParameter(0.0, 0.0, 0.0, 0), false);
  owned->SetIntegerRange(0, 0, 10);
  box.OnApplied = [&] { owned.reset(); };
  box.Type(*owned, "3");
  owned->Exit();
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(box.Applies, 1);
}

}  // namespace
