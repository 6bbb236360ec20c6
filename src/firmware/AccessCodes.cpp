#include "AccessCodes.h"

#include "Settings.h"

namespace firmware {

namespace {
constexpr const char* kSection = "Downloader";

uint32_t Read(const char* ident, uint32_t value)
{
  try {
    return static_cast<uint32_t>(hlp::settings::ReadInteger(kSection, ident, static_cast<int>(value)));
  } catch (...) {
    // A damaged value must not stop an update: the family's code still works.
    return value;
  }
}
}  // namespace

SAccessCodes ReadAccessCodes()
{
  SAccessCodes codes;
  codes.RestartCode1 = static_cast<uint16_t>(Read("RestartCode1", codes.RestartCode1));
  codes.RestartCode2 = static_cast<uint16_t>(Read("RestartCode2", codes.RestartCode2));
  codes.WriteGuardCode = Read("WriteGuardCode", codes.WriteGuardCode);
  codes.FactoryAccessCode = Read("FactoryAccessCode", codes.FactoryAccessCode);
  return codes;
}

}  // namespace firmware
