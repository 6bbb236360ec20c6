// What the device state window makes of a drive's values, without widgets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DeviceState.h"

namespace {

using namespace devicestate;

TEST(DeviceStateModel, StoStateFromErrorAndInputNibbles)
{
  struct SCase
  {
    int64_t value;
    const char* text;
    bool noError, status, reset;
  };
  // The low nibble carries the error and the high nibble the input, and any non-zero value in a
  // nibble counts: 0x08 reads as an error just like 0x01. With both set, as in 0x11, the text is
  // "Power-Down" and the reset stays disabled; it is offered only for an error with a clear high
  // nibble. Bits above the low byte are ignored, so 0x100 reads like 0x00.
  const SCase cases[] = {
    {0x00, "STO ON", true, true, false},      {0x01, "Error", false, true, true},
    {0x08, "Error", false, true, true},       {0x10, "STO OFF", true, false, false},
    {0x80, "STO OFF", true, false, false},    {0x11, "Power-Down", false, false, false},
    {0xFF, "Power-Down", false, false, false}, {0x100, "STO ON", true, true, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    const SStoDisplay d = StoDisplay(c.value);
    EXPECT_EQ(d.Text, c.text);
    EXPECT_EQ(d.NoErrorLed, c.noError);
    EXPECT_EQ(d.StatusLed, c.status);
    EXPECT_EQ(d.ResetEnabled, c.reset);
  }
}

// By the controller's mode numbers: 1 profile position, 2 profile velocity, 3 profile torque,
// 4 homing, 5 interpolated position, 6 to 8 cyclic synchronous position, velocity, torque.
TEST(DeviceStateModel, ModeSpecificBitTexts)
{
  struct SCase
  {
    int mode;
    const char* bit10;
    const char* bit12;
    const char* bit13;
  };
  // These numbers differ from those in object 0x6060, where profile velocity is 3 and not 2. Modes
  // without texts of their own and numbers outside 1 to 8 give "-" for all three bits.
  const SCase cases[] = {
    {1, "Target Reached", "Set-Point Acknowledged", "Following Error"},
    {2, "Target Reached", "n = 0", "Maximum Slippage Error"},
    {3, "-", "-", "-"},
    {4, "Target Reached", "Homing Attained", "Homing Error"},
    {5, "-", "-", "-"},
    {6, "-", "Drive Follows the Command Value", "Following Error"},
    {7, "-", "Drive Follows the Command Value", "-"},
    {8, "-", "Drive Follows the Command Value", "-"},
    {0, "-", "-", "-"},
    {9, "-", "-", "-"},
    {-1, "-", "-", "-"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mode);
    const SModeBitTexts t = ModeBitTexts(c.mode);
    EXPECT_EQ(t.Bit10, c.bit10);
    EXPECT_EQ(t.Bit12, c.bit12);
    EXPECT_EQ(t.Bit13, c.bit13);
  }
}

TEST(DeviceStateModel, OutputToggleClearsTheOutputsCommandBit)
{
  // Each output owns two bits and its command clears the lower one, bit 2 * (n - 1): output 2
  // clears bit 2, 0xFFFF & ~0x0004 = 0xFFFB. An output outside 1 to 8 leaves all bits set, which
  // toggles nothing.
  const std::pair<int, uint16_t> cases[] = {{1, 0xFFFE}, {2, 0xFFFB}, {3, 0xFFEF}, {8, 0xBFFF},
                                            {0, 0xFFFF}, {9, 0xFFFF}, {-3, 0xFFFF}};
  for (const auto& [output, command] : cases)
    EXPECT_EQ(OutputToggleCommand(output), command) << output;
}

TEST(DeviceStateModel, VoltageInVoltsWithOneDecimal)
{
  struct SCase
  {
    int64_t hundredths;
    char separator;
    const char* text;
  };
  // Halves round away from zero: 2415 gives 24.2 and -5 gives -0.1. A negative value that rounds
  // to zero loses its sign, so -4 gives "0.0".
  const SCase cases[] = {
    {2410, '.', "24.1"}, {0, '.', "0.0"},       {2415, '.', "24.2"}, {2414, ',', "24,1"},
    {4, '.', "0.0"},     {65535, '.', "655.4"}, {-5, '.', "-0.1"},   {-4, '.', "0.0"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(VoltageText(c.hundredths, c.separator), c.text) << c.hundredths;
}

TEST(DeviceStateModel, AnalogInputColumnsOnlyWithinEightInputs)
{
  // The sum of both counts decides: 6 + 2 = 8 still fits, 7 + 2 = 9 does not.
  EXPECT_TRUE(AnalogColumnsFit(4, 2));
  EXPECT_TRUE(AnalogColumnsFit(6, 2));
  EXPECT_TRUE(AnalogColumnsFit(8, 0));
  EXPECT_FALSE(AnalogColumnsFit(7, 2));
  EXPECT_FALSE(AnalogColumnsFit(8, 1));
}

TEST(DeviceStateModel, StoredChoiceIsLimited)
{
  // The second argument is a count, so the highest index is one less. A count of 0 gives 0, not
  // -1.
  EXPECT_EQ(ClampIndex(5, 2), 1);
  EXPECT_EQ(ClampIndex(-1, 2), 0);
  EXPECT_EQ(ClampIndex(1, 2), 1);
  EXPECT_EQ(ClampIndex(3, 0), 0);
}

}  // namespace
