/*
 * Turns raw drive values into display texts, LED flags and indices, and builds one output command
 * word. The functions are independent of each other and keep no state: each result follows from
 * the arguments and the constant tables below. A mode, output number or index outside its range
 * gets a fallback value, not an error.
 */
#include "DeviceState.h"

#include <algorithm>

namespace devicestate {

namespace {

constexpr const char* kNone = "-";
constexpr const char* kTargetReached = "Target Reached";
constexpr const char* kFollows = "Drive Follows the Command Value";
constexpr const char* kFollowingError = "Following Error";

// By the controller's mode number, from 1: profile position, profile velocity, profile torque,
// homing, interpolated position, cyclic synchronous position, velocity, torque.
constexpr const char* kBit10[] = {kTargetReached, kTargetReached, kNone, kTargetReached};
constexpr const char* kBit12[] = {"Set-Point Acknowledged", "n = 0", kNone, "Homing Attained", kNone, kFollows,
                                  kFollows, kFollows};
constexpr const char* kBit13[] = {kFollowingError, "Maximum Slippage Error", kNone, "Homing Error", kNone,
                                  kFollowingError};

// The tables differ in length, so the bound comes from the array itself: mode 5 lies past the four
// entries of kBit10 and gives "-", as do 0 and negative modes.
template <size_t N>
const char* ByMode(const char* const (&table)[N], int mode)
{
  return mode >= 1 && mode <= int(N) ? table[mode - 1] : kNone;
}

}  // namespace

SStoDisplay StoDisplay(int64_t value)
{
  const bool error = (value & 0x0F) != 0;
  const bool inputs = (value & 0xF0) != 0;
  SStoDisplay display;
  if (error)
    display.Text = inputs ? "Power-Down" : "Error";
  else
    display.Text = inputs ? "STO OFF" : "STO ON";
  display.NoErrorLed = !error;
  display.StatusLed = !inputs;
  // An error can be reset only while the input nibble is clear: 0x01 gives "Error" with reset
  // enabled, 0x11 gives "Power-Down" without.
  display.ResetEnabled = error && !inputs;
  return display;
}

SModeBitTexts ModeBitTexts(int controllerMode)
{
  return {ByMode(kBit10, controllerMode), ByMode(kBit12, controllerMode), ByMode(kBit13, controllerMode)};
}

uint16_t OutputToggleCommand(int output)
{
  // Outputs sit two bits apart: output 2 clears bit 2 and gives 0xFFFB. Numbers outside 1 to 8
  // leave the word at 0xFFFF, with no bit cleared.
  const int bit = 2 * (output - 1);
  if (bit < 0 || bit > 15)
    return 0xFFFF;
  return uint16_t(0xFFFF & ~(1u << bit));
}

std::string VoltageText(int64_t hundredths, char separator)
{
  // Whole tenths, so the text never shows a binary rounding error.
  const uint64_t magnitude = hundredths < 0 ? uint64_t(0) - uint64_t(hundredths) : uint64_t(hundredths);
  // Adding 5 to the magnitude rounds half away from zero: 2405 becomes 241, "24.1". -4 becomes 0
  // tenths, and the sign test then avoids "-0.0".
  const uint64_t tenths = (magnitude + 5) / 10;
  std::string text = (hundredths < 0 && tenths != 0) ? "-" : "";
  text += std::to_string(tenths / 10);
  text += separator;
  text += char('0' + tenths % 10);
  return text;
}

bool AnalogColumnsFit(int digitalInputs, int analogAsDigital)
{
  return digitalInputs + analogAsDigital <= 8;
}

int ClampIndex(int stored, int count)
{
  // std::clamp needs an upper bound not below the lower one, so a count of 0 must not pass -1.
  return std::clamp(stored, 0, std::max(count - 1, 0));
}

}  // namespace devicestate
