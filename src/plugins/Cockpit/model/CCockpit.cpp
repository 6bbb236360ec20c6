#include "CCockpit.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "ICANopen.h"
#include "IDeviceControl.h"

namespace {

// Below this speed (the drive's velocity units) a halted drive counts as standing.
constexpr int64_t kStandingVelocity = 5;

}  // namespace

CCockpit::CCockpit(IVX* controller) : Controller(controller)
{
  ModeSubscription = Controller->SubscribeParameters(&CCockpit::OnParameterValue, this, {eParamModesOfOperation});
  if (ModeSubscription != nullptr) {
    ModeSubscription->SetEnabled(false);
    ModeSubscription->SetActive(true);
  }
  Controller->Register(&CCockpit::OnControllerEvent, this);
}

CCockpit::~CCockpit()
{
  Controller->Unregister(&CCockpit::OnControllerEvent, this);
  // The drive goes with its project, or the program ends: leave it standing.
  StopDrive();
  if (ModeSubscription != nullptr)
    Controller->Unsubscribe(ModeSubscription);
  if (ActualSubscription != nullptr)
    Controller->Unsubscribe(ActualSubscription);
}

void CCockpit::GetOperatingModes(std::vector<SOperatingMode>& modes)
{
  modes.clear();
  for (const SOperatingMode& row : OperatingModeTable) {
    if (!Controller->IsOperatingModeSupported(row.Mode))
      continue;
    SOperatingMode copy = row;
    copy.Name = Controller->GetOperatingModeName(row.Mode);
    if (const int device = Controller->ToDeviceMode(row.Mode); device != 0)
      copy.Name += " (" + std::to_string(device) + ")";
    modes.push_back(copy);
  }
}

void CCockpit::SetOperatingMode(const SOperatingMode& mode)
{
  if (mode.Mode == Selected.Mode)
    return;
  Selected = mode;
  Active = false;
}

bool CCockpit::ActivateOperatingMode()
{
  if (Selected.Mode == 0)
    return true;
  // A drive whose power stage is on may start at once on a set-point left in the new mode's
  // target object: the cockpit has moved it.
  Engaged = true;
  Active = Controller->ActivateOperatingMode(Selected.Mode);
  LastFailure = Active ? std::string() : Controller->GetLastWriteError();
  return Active;
}

void CCockpit::EnableUpdates(bool on)
{
  if (ModeSubscription != nullptr)
    ModeSubscription->SetActive(on);
  if (on) {
    if (ActualSubscription != nullptr)
      return;
    ActualSubscription = Controller->SubscribeParameters(&CCockpit::OnParameterValue, this, {Selected.ActualValue});
    if (ActualSubscription != nullptr) {
      ActualSubscription->SetEnabled(true);
      ActualSubscription->SetActive(true);
    }
    if (ModeSubscription != nullptr)
      ModeSubscription->Update(true);
    if (ActualSubscription != nullptr)
      ActualSubscription->Update(true);
  } else if (ActualSubscription != nullptr) {
    IUpdateElement* handle = ActualSubscription;
    ActualSubscription = nullptr;
    Controller->Unsubscribe(handle);
  }
}

bool CCockpit::IsSetpointFromCommunication()
{
  return Controller->IsSetpointFromCommunication(Selected.TargetValue);
}

bool CCockpit::SetTargetValue(int32_t value, bool absolute, bool immediately)
{
  Engaged = true;
  bool ok = false;
  switch (Selected.TargetValue) {
    case tvTargetPosition:
      ok = Controller->MoveToPosition(value, !absolute, immediately);
      break;
    case tvTargetVelocity:
      ok = Controller->SetTargetVelocity(value);
      break;
    case tvTargetVoltage:
      ok = Controller->SetTargetVoltage(value);
      break;
    case tvHomingMethod: {
      ICANopen* canopen = Controller->GetCANopen();
      ok = canopen != nullptr && canopen->GetDeviceControl()->StartHoming(value);
      break;
    }
    default:
      ok = Controller->SetParameter(Selected.TargetValue, int64_t(value));
      break;
  }
  // A drive that refused part of a move may be moving on an old target. The reason first: the
  // stop writes too.
  LastFailure.clear();
  StoppedAfterFailure = false;
  if (!ok) {
    if (Selected.TargetValue != tvHomingMethod)
      LastFailure = Controller->GetLastWriteError();
    StoppedAfterFailure = StopDrive();
  }
  return ok;
}

bool CCockpit::EnablePowerStage()
{
  if (PoweringOn)
    return false;
  Engaged = true;
  PoweringOn = true;
  OffAsked = false;
  bool on = false;
  try {
    on = Controller->EnablePowerStage();
  } catch (...) {
    PoweringOn = false;
    throw;
  }
  PoweringOn = false;
  if (!OffAsked)
    return on;
  // The power-on went on after the stop and may have switched the drive on behind it.
  OffAsked = false;
  Engaged = true;
  StopDrive();
  return false;
}

bool CCockpit::DisablePowerStage()
{
  if (PoweringOn)
    OffAsked = true;
  const bool off = Controller->DisablePowerStage();
  if (off)
    Engaged = false;
  return off;
}

bool CCockpit::Halt()
{
  Controller->Halt();
  if (!Controller->IsPowerStageEnabled())
    return true;
  int64_t velocity = 0;
  return Controller->GetParameter(eParamVelocityActual, velocity) && std::llabs(velocity) < kStandingVelocity;
}

bool CCockpit::StopDrive()
{
  if (PoweringOn)
    OffAsked = true;
  if (!Engaged)
    return true;
  if (Stopping)
    return false;
  Stopping = true;
  try {
    Controller->Halt();
  } catch (const std::exception&) {
  }
  bool off = false;
  try {
    off = Controller->DisablePowerStage();
  } catch (const std::exception&) {
  }
  Stopping = false;
  // A drive that could not be reached stays engaged: the next way out tries again.
  if (off)
    Engaged = false;
  return off;
}

void CCockpit::OnParameterValue(void* context, int parameter, int64_t value)
{
  auto* self = static_cast<CCockpit*>(context);
  if (parameter == eParamModesOfOperation || parameter == eParamModesOfOperationDisplay) {
    self->Active = self->Controller->FromDeviceMode(int32_t(value)) == self->Selected.Mode;
    return;
  }
  if (parameter != self->Selected.ActualValue)
    return;
  if (value == int64_t(self->ActualValue))
    return;
  self->ActualValue = int32_t(value);
  self->Notify(eNotifyActualValueChanged);
}

void CCockpit::OnControllerEvent(void* context, eNotify event)
{
  // The connection is gone: stop as far as the drive can still be reached.
  if (event == eNotifyOffline)
    static_cast<CCockpit*>(context)->StopDrive();
}
