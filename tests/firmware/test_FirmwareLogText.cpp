#include <gtest/gtest.h>

#include <string>

#include "FirmwareLogText.h"

using firmware::FirmwareLogText;

// The update dialog shows the engine's fixed log lines in the program's language, values kept.
TEST(FirmwareLogText, EveryKindOfLineIsShownInTheProgramsLanguage)
{
  struct SCase {
    const char* Line;
    const char* Shown;
  };
  const SCase cases[] = {
      {"Starting Firmware Update", "Firmware-Update beginnt"},
      {"Restart Drive", "Antrieb wird neu gestartet"},
      {"Device Name = VX5-CO", "Gerätename = VX5-CO"},
      {"Device Serial Number = 12345", "Seriennummer im Gerät = 12345"},
      {"Firmware successful updated in 42 Sec.!", "Firmware in 42 s erfolgreich aktualisiert!"},
      {"Update Program Flash (128 kByte)", "Programmspeicher wird programmiert (128 kByte)"},
      {"Update Data EEPROM", "Daten-EEPROM wird programmiert"},
      // The boot loader's error name after the line's own text is looked up too.
      {"Error Firmware Download: Timeout Error", "Fehler beim Firmware-Download: Zeitüberschreitung"},
      // The longest known beginning decides.
      {"Error: Invalid CommandSet", "Fehler: Ungültiger Befehlssatz"},
      {"Error: Datei fehlt", "Fehler: Datei fehlt"},
      // Two values: the boot loader's interfaces and the one the port needs.
      {"Bootloader = USB CAN (not \"USART\"!)", "Schnittstellen des Bootloaders: USB CAN – „USART“ fehlt!"},
      // A line the table does not know, and a fixed line with something after it, stay as written.
      {"Bootloader = USB", "Bootloader = USB"},
      {"Restart Drive now", "Restart Drive now"},
      {"", ""},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(FirmwareLogText(c.Line), c.Shown) << c.Line;
}
