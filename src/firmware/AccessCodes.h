#pragma once
// The access codes of the VX5 drives that the firmware update writes: two
// restart codes of the TVID object, the boot injector's write guard and the
// factory access. They are settings (section "Downloader" of the user's
// product key) with the family's values as defaults, and never go to a log,
// the communication history or an export.
#include <cstdint>

namespace firmware {

struct SAccessCodes {
  uint16_t RestartCode1 = 0xB007;
  uint16_t RestartCode2 = 0x0B07;
  uint32_t WriteGuardCode = 0x50554C42;     // "BLUP" in transmission order
  uint32_t FactoryAccessCode = 0x54434146;  // "FACT" in transmission order
};

// The codes from the settings; a missing value keeps its default. Call on
// the user interface thread (the settings layer's rule).
SAccessCodes ReadAccessCodes();

}  // namespace firmware
