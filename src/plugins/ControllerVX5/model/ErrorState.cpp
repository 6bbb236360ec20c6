/*
 * Translates error register values and EMCY codes into texts and row states. The overview walks
 * the register bit by bit, while the error field goes from code to bit through the EmcyBits map
 * and then tests that bit in the same register. Both let the mask choose between error and
 * warning. Texts come from the string table, except the fallback built here.
 */
#include "ErrorState.h"

#include <cstdio>
#include <map>

#include "ISys.h"

namespace errorstate {

namespace {

constexpr int kNoErrorsText = 2011;
constexpr int kUnnamedBitText = 2265;

// Several codes share bit 11, so a set bit alone does not tell which of them raised it;
// ErrorFieldStates settles that by row order.
const std::map<uint16_t, int>& EmcyBits()
{
  static const std::map<uint16_t, int> bits{
    {0x2310, 4},  {0x3210, 2},  {0x3220, 3},  {0x4310, 5},  {0x5410, 7},  {0x5530, 10},
    {0x6100, 12}, {0x7200, 9},  {0x7300, 6},  {0x7400, 8},  {0x8110, 11}, {0x8130, 11},
    {0x8140, 11}, {0x8310, 11}, {0x84F0, 0},  {0x84FF, 13}, {0x8611, 1}};
  return bits;
}

std::string BitText(int bit)
{
  // Bits 0 to 14 have consecutive text ids from 2250; bit 15, which BuildOverview can also reach,
  // gets a text carrying its number.
  if (bit >= 0 && bit <= 14)
    return GetSys().LoadText(2250 + bit);
  return GetSys().LoadTextFmt1(kUnnamedBitText, bit);
}

}  // namespace

std::vector<SBitText> ErrorRegisterBits()
{
  std::vector<SBitText> bits;
  for (int bit = 0; bit <= 14; ++bit)
    bits.push_back({bit, BitText(bit)});
  return bits;
}

std::vector<SBitText> CiaErrorRegisterBits()
{
  std::vector<SBitText> bits;
  for (int bit = 0; bit <= 7; ++bit) {
    if (bit == 6)
      continue;
    // Ids run from 2275 for bit 0 to 2280 for bit 5; as bit 6 takes no id, bit 7 follows with
    // 2281.
    bits.push_back({bit, GetSys().LoadText(bit == 7 ? 2281 : 2275 + bit)});
  }
  return bits;
}

std::vector<SRow> BuildOverview(uint16_t reg, uint16_t mask)
{
  if (reg == 0)
    return {{GetSys().LoadText(kNoErrorsText), eRowOk}};
  std::vector<SRow> rows;
  for (int bit = 0; bit < 16; ++bit) {
    if ((reg & (1u << bit)) == 0)
      continue;
    rows.push_back({BitText(bit), (mask & (1u << bit)) ? eRowError : eRowWarning});
  }
  return rows;
}

int EmcyCodeErrorBit(uint16_t code)
{
  auto it = EmcyBits().find(code);
  // Bit 0 is a valid result (0x84F0), so callers must test for a negative value, not for zero.
  return it == EmcyBits().end() ? -1 : it->second;
}

std::vector<int> ErrorFieldStates(const std::vector<uint16_t>& codes, uint16_t reg, uint16_t mask)
{
  std::vector<int> states;
  uint32_t claimed = 0;
  for (uint16_t code : codes) {
    const int bit = EmcyCodeErrorBit(code);
    // Each set bit marks one row at most: with bit 11 set, codes 0x8110 and 0x8130 give an active
    // row, then a past one.
    if (bit >= 0 && (reg & (1u << bit)) && !(claimed & (1u << bit))) {
      claimed |= 1u << bit;
      states.push_back((mask & (1u << bit)) ? eRowError : eRowWarning);
    } else {
      states.push_back(eRowPast);
    }
  }
  return states;
}

std::string FallbackErrorText(uint16_t code)
{
  char text[16];
  std::snprintf(text, sizeof text, "Error 0x%04X", unsigned(code));
  return text;
}

}  // namespace errorstate
