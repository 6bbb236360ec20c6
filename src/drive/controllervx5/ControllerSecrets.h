#pragma once
// Values of the drive family that are not built into the program: the installation may set
// them below the user's product key, section "Drive". The unlock value is a secret: it is
// written to the drive with the port's communication history paused and never logged.

#include <cstdint>

class IProt;

// "Drive"/"UnlockValue": what opens the protected motor and identity data (0x2410 sub 1).
uint32_t GetDriveUnlockValue();
// "Drive"/"VendorId": the family's CANopen vendor ID of the LSS identity.
uint32_t GetFamilyVendorId();

// Pauses the port's communication history while it lives. The protocol object nests pauses:
// the history comes back when the outermost pause of any module ends.
class CHistoryPause
{
public:
  explicit CHistoryPause(IProt* prot);
  ~CHistoryPause();
  CHistoryPause(const CHistoryPause&) = delete;
  CHistoryPause& operator=(const CHistoryPause&) = delete;

private:
  IProt* Prot;  // null: nothing to pause
};
