#include "CHoming.h"

#include <stdexcept>

#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "ISys.h"
#include "IVX.h"

namespace {
constexpr int kModeHoming = 4;  // the controller's number; 6 at 0x6060
constexpr int kTextHoming = 2632;
constexpr int kTextCleared = 1574;
constexpr unsigned kPollMs = 500;
}  // namespace

CHoming::CHoming(IVX* controller, int32_t method) : CAlgProcVX(controller), Method(method) {}

void CHoming::ReadConfiguration()
{
  SavedMode = Controller->GetOperatingMode();
}

void CHoming::Initialize()
{
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(true);
  if (!Controller->ActivateOperatingMode(kModeHoming))
    throw std::runtime_error("homing mode");
}

void CHoming::RestoreConfiguration()
{
  // The lock goes even when the mode write fails, so the device's modified flag works again.
  const bool ok = Controller->ActivateOperatingMode(SavedMode);
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(false);
  if (!ok)
    throw std::runtime_error("operating mode");
}

bool CHoming::Process()
{
  try {
    SetStatusText(GetSys().LoadText(kTextHoming));
    IDeviceControl* control = Controller->GetCANopen()->GetDeviceControl();
    // A start the drive refused would otherwise wait for a homing that never runs.
    if (!control->StartHoming(Method))
      throw std::runtime_error("start");
    while (IsRunning()) {
      if (control->IsHomingAttained())
        break;
      GetSys().Delay(kPollMs, false);
    }
    return true;
  } catch (...) {
    SetStatusText(GetSys().LoadText(kTextCleared));
    return false;
  }
}
