#include "ControllerSecrets.h"

#include <exception>

#include "IProt.h"
#include "Settings.h"

namespace {

constexpr uint32_t kDefaultUnlockValue = 0x5A5A2410u;
constexpr uint32_t kDefaultVendorId = 0x004B5300u;

uint32_t ReadValue(const char* ident, uint32_t fallback)
{
  try {
    return static_cast<uint32_t>(hlp::settings::ReadInteger("Drive", ident, static_cast<int>(fallback)));
  } catch (const std::exception&) {
    return fallback;  // a value of another type counts as missing
  }
}

}  // namespace

uint32_t GetDriveUnlockValue()
{
  return ReadValue("UnlockValue", kDefaultUnlockValue);
}

uint32_t GetFamilyVendorId()
{
  return ReadValue("VendorId", kDefaultVendorId);
}

CHistoryPause::CHistoryPause(IProt* prot) : Prot(prot)
{
  if (Prot != nullptr)
    Prot->WriteHistory(false);
}

CHistoryPause::~CHistoryPause()
{
  if (Prot != nullptr)
    Prot->WriteHistory(true);
}
