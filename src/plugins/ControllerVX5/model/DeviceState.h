#pragma once
// What the device state window makes of a drive's values, without widgets: the safe-torque-off
// state, the texts of the statusword bits that depend on the mode of operation, the output
// toggle command, the supply voltage text and the rules for the input columns.

#include <cstdint>
#include <string>

namespace devicestate {

// The STO display of one value of 0x2390.01: the low nibble holds the error, the high nibble
// the state of the STO inputs.
struct SStoDisplay
{
  std::string Text;
  bool NoErrorLed = false;  // "No-Error": on without an error
  bool StatusLed = false;   // "Status": on while STO is not active
  bool ResetEnabled = false;
};
SStoDisplay StoDisplay(int64_t value);

// The texts of statusword bits 10, 12 and 13 for a mode in the controller's numbering
// (IVX::FromDeviceMode); "-" where the mode gives the bit no meaning.
struct SModeBitTexts
{
  std::string Bit10;
  std::string Bit12;
  std::string Bit13;
};
SModeBitTexts ModeBitTexts(int controllerMode);
// The text of bits 10, 12 and 13 before the first mode is known.
inline constexpr const char* kModeSpecificText = "Operation Mode Specific";

// The value written to 0x2311.04 to toggle digital output `output` (1-based): every bit set
// except bit 2 * (output - 1).
uint16_t OutputToggleCommand(int output);

// A supply voltage in hundredths of a volt as volts with one decimal ("24.1"), rounded half
// away from zero, with the given decimal separator.
std::string VoltageText(int64_t hundredths, char separator);

// Analog inputs used as digital inputs get columns of their own only while all inputs fit the
// eight bits of the input state objects.
bool AnalogColumnsFit(int digitalInputs, int analogAsDigital);

// A stored choice limited to 0 .. count - 1 (0 when there is nothing to choose).
int ClampIndex(int stored, int count);

}  // namespace devicestate
