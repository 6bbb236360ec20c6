#pragma once
// What the error state frame shows of a drive's error registers: the overview of the family's
// register 0x2320 with the error/warning mask 0x2321.02, the bit texts of both registers, and
// which rows of the pre-defined error field (0x1003) are still active. No widgets.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace errorstate {

// State images of the overview and the error field rows.
enum eRowState : int
{
  eRowOk = 0,
  eRowWarning = 1,
  eRowError = 2,
  eRowPast = 3,
};

struct SRow
{
  std::string Text;
  int State = eRowOk;
};

struct SBitText
{
  int Bit;
  std::string Text;
};

// The family register's bit texts (bits 0..14) and the CiA register's (bit 6 has none).
std::vector<SBitText> ErrorRegisterBits();
std::vector<SBitText> CiaErrorRegisterBits();

// One row per set bit of the register; a bit set in the mask is an error, else a warning.
// A clear register gives the single "no errors" row.
std::vector<SRow> BuildOverview(uint16_t reg, uint16_t mask);

// The 0x2320 bit an EMCY code stands for, -1 when none.
int EmcyCodeErrorBit(uint16_t code);

// States of the error field rows (newest first): a row whose code's bit is set in the register
// and not claimed by a newer row is active (error or warning by the mask); all others past.
std::vector<int> ErrorFieldStates(const std::vector<uint16_t>& codes, uint16_t reg, uint16_t mask);

// "Error 0x" and four upper-case hex digits: the text when the port knows no better.
std::string FallbackErrorText(uint16_t code);

}  // namespace errorstate
