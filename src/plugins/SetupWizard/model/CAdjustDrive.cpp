#include "CAdjustDrive.h"

#include <cmath>
#include <exception>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "EObjError.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IDeviceControl.h"
#include "IObjDictn.h"
#include "IVX.h"
#include "InertiaIdentSetup.h"

namespace {

constexpr SObjRef kStatusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
constexpr SObjRef kSetting{0x2331, 1, eObjDataTypeUnsigned8, 0, 10};
constexpr SObjRef kTargetVoltage{0x2341, 0, eObjDataTypeInteger16, -32768, 32767};
constexpr SObjRef kVoltageBound{0x2325, 7, eObjDataTypeUnsigned16, 0, 65535};
constexpr int kModeVoltage = 9;
constexpr int kMotorRatedVoltage = 0;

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
    SavedMode = Controller->GetOperatingMode();
    SavedStatusword = static_cast<uint32_t>(dictn->GetObjectByRef(kStatusword));
    SavedSetting = static_cast<uint32_t>(dictn->GetObjectByRef(kSetting));
    ModeChanged = true;  // from here on the drive differs from what was saved
    dictn->SetObjectByRef(kSetting, 0);
    dictn->SetObjectByRef(kTargetVoltage, 0);
    Controller->ActivateOperatingMode(kModeVoltage);

    const auto a = static_cast<int>(dictn->GetObjectByRef(kVoltageBound) / 100);
    const double rated = Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[kMotorRatedVoltage];
    const auto b = static_cast<int>(std::trunc(rated));
    MaxVolt = b < a ? b : a;
    const auto quarter = static_cast<int>(std::trunc(MaxVolt * 0.25));
    StartVolt = quarter > 1 ? quarter : 1;
    LastPosition = 0;
    Controller->EnablePowerStage();
  } catch (...) {
    // Nobody closes a dialog that never opened: put back what was changed and unlock here.
    Ended = true;
    try {
      if (ModeChanged)
        RestoreDrive();
    } catch (...) {
    }
    device->LockModified(false);
    throw;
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
  } catch (...) {
  }
  try {
    Controller->DisablePowerStage();
  } catch (...) {
  }
}

void CAdjustDrive::RestoreDrive()
{
  Controller->GetCANopen()->GetDeviceControl()->RestoreDeviceState(static_cast<int>(SavedStatusword));
  Controller->ActivateOperatingMode(SavedMode);
  Controller->GetObjDictn()->SetObjectByRef(kSetting, SavedSetting);
}

void CAdjustDrive::End()
{
  if (!Begun || Ended)
    return;
  Ended = true;
  if (Moving)
    Stop({});
  Controller->SetObjectLogging(false);
  try {
    RestoreDrive();
  } catch (...) {
  }
  Controller->SetObjectLogging(true);
  if (IDevice* device = Controller->GetDevice())
    device->LockModified(false);
}
