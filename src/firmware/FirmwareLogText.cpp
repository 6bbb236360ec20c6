#include "FirmwareLogText.h"

#include <string_view>

#include "StringTable.h"

namespace firmware {
namespace {

// A line is Prefix + middle + Suffix; the text's "%s" takes the middle (itself looked up, so a
// boot loader's error name is shown in the program's language too). Without "%s" only the
// line with nothing between prefix and suffix matches. With an Infix the middle is two values,
// before and after it, for the text's two "%s" in turn.
struct SLogText {
  std::string_view Prefix;
  std::string_view Suffix;
  int TextId;
  std::string_view Infix = {};
};

constexpr SLogText kLogTexts[] = {
    {"Restart Drive", "", 15510},
    {"Error 'Firmware not compatible'", "", 15511},
    {"Error reading Device Name", "", 15512},
    {"Error 'Actual Firmware is not updatable this way!'", "", 15513},
    {"Error reading Firmware Version", "", 15514},
    {"Warning 'New Firmware older'", "", 15515},
    {"Error reading Bootloader Version", "", 15516},
    {"Bootloader Mode Enabled", "", 15517},
    {"Error reading serial number", "", 15518},
    {"Warning 'Firmware may not be compatible'", "", 15519},
    {"Bootinjector running", "", 15520},
    {"Enable Bootloader Mode", "", 15521},
    {"Error 'Bootup failed'", "", 15522},
    {"Error activating Bootloader", "", 15523},
    {"Error 'Not in Bootloader Mode'", "", 15524},
    {"Error CRC16 after Firmware Download", "", 15525},
    {"Error: Invalid CommandSet", "", 15526},
    {"Error: Accessing TVID object", "", 15527},
    {"Update Bootloader", "", 15528},
    {"Warning 'Bootup failed'", "", 15529},
    {"Error 'Connection failed'", "", 15530},
    {"No Download proceeded!", "", 15531},
    {"Warning 'Application not running'", "", 15532},
    {"Error 'New Firmware is not compatible to Bootloader!'", "", 15533},
    {"Warning 'Reset motorname failed'", "", 15534},
    {"Error 'SAVE failed'", "", 15535},
    {"SAVE Command Executed", "", 15536},
    {"Upload successful finished!", "", 15537},
    {"Starting Bootloader Update", "", 15538},
    {"Starting Firmware Update", "", 15539},
    {"Transmit factory settings", "", 15540},
    {"Save factory settings", "", 15541},
    {"Store default settings to file", "", 15542},
    {"Prepare", "", 15543},
    {"Transmit user settings", "", 15544},
    {"Save user settings", "", 15545},
    {"Finished!", "", 15546},
    {"Device Name = ", "", 15547},
    {"Packet Device Name = ", "", 15548},
    {"Device Firmware = ", "", 15549},
    {"New Firmware = ", "", 15550},
    {"Device Bootloader Version = ", "", 15551},
    {"Device Serial Number = ", "", 15552},
    {"Calculated Progr. CRC16 = ", "", 15553},
    {"Device Progr. CRC16 = ", "", 15554},
    {"Error programing Program Flash: ", "", 15555},
    {"Error Firmware Download: ", "", 15556},
    {"New Bootloader = ", "", 15557},
    {"Baudrate changed to ", " Baud", 15558},
    {"EEPROM Size = ", " kByte", 15559},
    {"Error: Size of data file too long! (", " Byte)", 15560},
    {"Error programing Data EEPROM: ", "", 15561},
    {"Error Firmware Data Download: ", "", 15562},
    {"Error reading firmware: ", "", 15563},
    {"Error upload firmware: ", "", 15564},
    {"Firmware successful updated in ", " Sec.!", 15565},
    {"Error parsing HEX-File (", ")", 15566},
    {"Update Data EEPROM (", " kByte)", 15567},
    {"Update Program Flash (", " kByte)", 15568},
    {"Update Data EEPROM", "", 15569},
    {"Error: ", "", 15570},
    // The boot loader's error names (after "...: " above).
    {"Unknown Error", "", 15571},
    {"Invalid Command", "", 15572},
    {"Parameter Missing", "", 15573},
    {"Invalid Address Parameter", "", 15574},
    {"Invalid Length Parameter", "", 15575},
    {"Flash Access Error", "", 15576},
    {"EEPROM Access Error", "", 15577},
    {"CRC not set", "", 15578},
    {"No Reset performed", "", 15579},
    {"CRC failure", "", 15580},
    {"Send Error", "", 15581},
    {"Device SDO Error", "", 15582},
    {"Timeout Error", "", 15583},
    {"Error loading Bootinjector", "", 15584},
    {"Bootloader Update Refused", "", 15585},
    {"Bootloader = ", "\"!)", 15311, " (not \""},
};

}  // namespace

std::string FirmwareLogText(const std::string& line)
{
  const std::string_view text(line);
  const SLogText* best = nullptr;
  for (const SLogText& entry : kLogTexts) {
    if (text.size() < entry.Prefix.size() + entry.Suffix.size() || !text.starts_with(entry.Prefix) ||
        !text.ends_with(entry.Suffix))
      continue;
    // The longest prefix wins ("Error: Invalid CommandSet" before "Error: ").
    if (best == nullptr || entry.Prefix.size() > best->Prefix.size())
      best = &entry;
  }
  if (best == nullptr)
    return line;
  const std::string middle(text.substr(best->Prefix.size(), text.size() - best->Prefix.size() - best->Suffix.size()));
  if (!best->Infix.empty()) {
    const size_t at = middle.find(best->Infix);
    if (at == std::string::npos)
      return line;
    return platform::LoadString(best->TextId,
                                {std::string_view(middle).substr(0, at), std::string_view(middle).substr(at + best->Infix.size())});
  }
  std::string shown = platform::LoadString(best->TextId);
  const size_t at = shown.find("%s");
  if (at == std::string::npos)
    return middle.empty() ? shown : line;
  shown.replace(at, 2, middle.empty() ? middle : FirmwareLogText(middle));
  return shown;
}

}  // namespace firmware
