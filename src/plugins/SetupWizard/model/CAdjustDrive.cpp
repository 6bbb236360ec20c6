#include "CAdjustDrive.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "IObjDictn.h"
#include "ISys.h"
#include "IVX.h"
#include "InertiaIdentSetup.h"

namespace {

constexpr SObjRef kStatusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kModes{0x6060, 0, eObjDataTypeInteger8, -128, 127};
constexpr SObjRef kModesDisplay{0x6061, 0, eObjDataTypeInteger8, -128, 127};
constexpr SObjRef kSetting{0x2331, 1, eObjDataTypeUnsigned8, 0, 10};
constexpr SObjRef kTargetVoltage{0x2341, 0, eObjDataTypeInteger16, -32768, 32767};
constexpr SObjRef kVoltageBound{0x2325, 7, eObjDataTypeUnsigned16, 0, 65535};
constexpr int kModeVoltage = 9;
constexpr int kMotorRatedVoltage = 0;
// Statusword bit "switched on": the power stage is on.
constexpr uint32_t kSwSwitchedOn = 0x0002;

constexpr int kTextRestoreFailed = 1572;
constexpr int kTextPowerStageNotOff = 15006;
constexpr int kTextModeNotTaken = 17105;
constexpr int kTextPowerStageNotOn = 17106;
constexpr int kTextLostWhilePreparing = 17109;

// The text with the reason the drive gave, when it gave one.
std::string WithReason(const std::string& text, const std::string& reason)
{
  return reason.empty() ? text : text + "\n\n" + reason;
}

}  // namespace

CAdjustDrive::CAdjustDrive(IVX* controller) : Controller(controller)
{
  Controller->Register(&CAdjustDrive::OnControllerEvent, this);
}

CAdjustDrive::~CAdjustDrive()
{
  try {
    End();
  } catch (...) {
  }
  Controller->Unregister(&CAdjustDrive::OnControllerEvent, this);
}

void CAdjustDrive::OnControllerEvent(void* context, eNotify event)
{
  auto* self = static_cast<CAdjustDrive*>(context);
  if (event == eNotifyOffline && self->Begun && !self->Ended)
    self->Stop({});
}

void CAdjustDrive::Begin()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  IDevice* device = Controller->GetDevice();
  device->LockModified(true);
  Begun = true;
  try {
    // The drive's own value: a mode that cannot be read ends the preparation here, before it
    // would come back as none.
    SavedMode = static_cast<int>(dictn->GetObjectByRef(kModesDisplay));
    SavedStatusword = static_cast<uint32_t>(dictn->GetObjectByRef(kStatusword));
    SavedSetting = static_cast<uint32_t>(dictn->GetObjectByRef(kSetting));
    ModeChanged = true;  // from here on the drive differs from what was saved
    dictn->SetObjectByRef(kSetting, 0);
    dictn->SetObjectByRef(kTargetVoltage, 0);
    // The power stage comes on only at 0 V in the voltage mode: in another mode the motor would
    // follow what that mode's set-point holds.
    if (!Controller->ActivateOperatingMode(kModeVoltage))
      throw std::runtime_error(WithReason(GetSys().LoadText(kTextModeNotTaken), Controller->GetLastWriteError()));

    const auto a = static_cast<int>(dictn->GetObjectByRef(kVoltageBound) / 100);
    const double rated = Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[kMotorRatedVoltage];
    const auto b = static_cast<int>(std::trunc(rated));
    MaxVolt = b < a ? b : a;
    const auto quarter = static_cast<int>(std::trunc(MaxVolt * 0.25));
    StartVolt = quarter > 1 ? quarter : 1;
    LastPosition = 0;
    // A power-on the drive did not confirm may have gone part of the way: put back below.
    if (!Controller->EnablePowerStage())
      throw std::runtime_error(GetSys().LoadText(kTextPowerStageNotOn));
    // A drive lost while the power-on waited was stopped then; the power-on went on behind that
    // stop and is put back below.
    if (Stopped)
      throw std::runtime_error(GetSys().LoadText(kTextLostWhilePreparing));
  } catch (const std::exception& e) {
    // Nobody closes a dialog that never opened: put back what was changed and unlock here. A
    // drive that keeps part of it is told with the reason of the failure.
    Ended = true;
    const bool restored = !ModeChanged || RestoreDrive();
    device->LockModified(false);
    if (restored)
      throw;
    const auto* objError = dynamic_cast<const EObjError*>(&e);
    const std::string why = objError != nullptr ? Controller->GetObjDictn()->GetErrorText(*objError) : e.what();
    throw std::runtime_error(why + "\n\n" + Error);
  }
}

int32_t CAdjustDrive::VoltageFor(double limitVolts, int position)
{
  const double product = limitVolts * position;
  return static_cast<int32_t>(std::trunc(product / kSliderMax * 100.0));
}

bool CAdjustDrive::Send(int position, double limitVolts)
{
  if (Stopped || !Begun || Ended)
    return false;
  if (position == LastPosition)
    return true;
  LastPosition = position;
  try {
    Controller->GetObjDictn()->SetObjectByRef(kTargetVoltage, VoltageFor(limitVolts, position));
    Moving = position != 0;
    return true;
  } catch (const EObjError& e) {
    Stop(Controller->GetObjDictn()->GetErrorText(e));
  } catch (const std::exception& e) {
    Stop(e.what());
  }
  return false;
}

void CAdjustDrive::Stop(const std::string& reason)
{
  Stopped = true;
  Moving = false;
  if (Error.empty())
    Error = reason;
  try {
    Controller->Halt();
  } catch (const std::exception&) {
  }
  bool off = false;
  try {
    off = Controller->DisablePowerStage();
  } catch (const std::exception&) {
  }
  // The one thing the user has to know first: the drive may still be powered.
  if (!off)
    Error = WithReason(GetSys().LoadText(kTextPowerStageNotOff), Error);
}

bool CAdjustDrive::RestoreDrive()
{
  bool ok = true;
  try {
    if ((SavedStatusword & kSwSwitchedOn) == 0) {
      // A power stage that stays on keeps the drive at 0 V in the voltage mode: the user's mode
      // would start on its set-point.
      if (!Controller->DisablePowerStage()) {
        Error = GetSys().LoadText(kTextPowerStageNotOff) + "\n" + GetSys().LoadText(kTextRestoreFailed);
        return false;
      }
    } else {
      ok = Controller->GetCANopen()->GetDeviceControl()->RestoreDeviceState(static_cast<int>(SavedStatusword));
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // Each of the rest is tried even when the one before failed.
  try {
    Controller->GetObjDictn()->SetObjectByRef(kModes, SavedMode);
  } catch (const std::exception&) {
    ok = false;
  }
  try {
    Controller->GetObjDictn()->SetObjectByRef(kSetting, SavedSetting);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok)
    Error = GetSys().LoadText(kTextRestoreFailed);
  return ok;
}

bool CAdjustDrive::End()
{
  if (!Begun || Ended)
    return true;
  Ended = true;
  if (Moving)
    Stop({});
  Controller->SetObjectLogging(false);
  const bool restored = RestoreDrive();
  Controller->SetObjectLogging(true);
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(false);
  return restored;
}
