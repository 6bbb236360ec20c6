#include "CHoming.h"

#include <stdexcept>

#include "IObjDictn.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "ISys.h"
#include "IVX.h"

namespace {
constexpr int kModeHoming = 4;  // the controller's number; 6 at 0x6060
constexpr int kTextHoming = 2632;
constexpr int kTextCleared = 1574;
constexpr int kTextHomingError = 15000;
constexpr int kTextTimeLimit = 15001;
constexpr int kTextNotStarted = 16304;
constexpr unsigned kPollMs = 500;
const SObjRef kRefStatusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
const SObjRef kRefModesDisplay{0x6061, 0, eObjDataTypeInteger8, -128, 127};
constexpr int64_t kSwHomingAttained = 0x1000;
constexpr int64_t kSwHomingError = 0x2000;
}  // namespace

CHoming::CHoming(IVX* controller, int32_t method) : CAlgProcVX(controller), Method(method) {}

void CHoming::ReadConfiguration()
{
  // Read here rather than through GetOperatingMode, which answers 0 for a failed read: a mode
  // that was never read cannot be put back, and the run does not start.
  SavedMode = Controller->FromDeviceMode(int(Controller->GetObjDictn()->GetObjectByRef(kRefModesDisplay)));
}

void CHoming::Initialize()
{
  if (IDevice* device = Controller->GetDevice()) {
    device->LockModified(true);
    Locked = true;
  }
  if (!Controller->ActivateOperatingMode(kModeHoming))
    throw std::runtime_error("homing mode");
}

void CHoming::RestoreConfiguration()
{
  // The lock goes even when the mode write fails, so the device's modified flag works again.
  const bool ok = Controller->ActivateOperatingMode(SavedMode);
  Unlock();
  if (!ok)
    throw std::runtime_error("operating mode");
}

void CHoming::OnAfterFinish()
{
  // A restore that could not run (the power stage stayed on) still gives the flag back.
  Unlock();
}

void CHoming::Unlock()
{
  if (!Locked)
    return;
  Locked = false;
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(false);
}

bool CHoming::Process()
{
  try {
    const ISys& sys = GetSys();
    SetStatusText(sys.LoadText(kTextHoming));
    IDeviceControl* control = Controller->GetCANopen()->GetDeviceControl();
    IObjDictn* dictn = Controller->GetObjDictn();
    // "Homing attained" may still stand from an earlier search: then it tells of this one only
    // once the drive has cleared it for the new start.
    bool started = (dictn->GetObjectByRef(kRefStatusword) & kSwHomingAttained) == 0;
    // A start the drive refused would otherwise wait for a homing that never runs.
    if (!control->StartHoming(Method))
      throw std::runtime_error("start");
    // The drive reports a failed search in the statusword; one that never ends is stopped at
    // the time limit. Either way the runner then switches the power stage off and restores.
    const double begun = sys.GetTimeMs();
    const double deadline = begun + kTimeLimitMs;
    while (IsRunning()) {
      const int64_t statusword = dictn->GetObjectByRef(kRefStatusword);
      if ((statusword & kSwHomingError) != 0) {
        SetStatusText(sys.LoadText(kTextHomingError));
        return false;
      }
      const bool attained = (statusword & kSwHomingAttained) != 0;
      if (!started && !attained)
        started = true;
      if (started && attained)
        break;
      if (!started && sys.GetTimeMs() >= begun + kStartLimitMs) {
        SetStatusText(sys.LoadText(kTextNotStarted));
        return false;
      }
      if (sys.GetTimeMs() >= deadline) {
        SetStatusText(sys.LoadTextFmt1(kTextTimeLimit, kTimeLimitMs / 1000));
        return false;
      }
      sys.Delay(kPollMs, false);
    }
    return true;
  } catch (...) {
    SetStatusText(GetSys().LoadText(kTextCleared));
    return false;
  }
}
