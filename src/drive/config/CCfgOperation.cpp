#include "CCfgOperation.h"

#include "CDeviceSettings.h"
#include "DriveDataTypes.h"

CCfgOperation::CCfgOperation(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  if (CDeviceSettings* settings = GetDeviceSettings())
    m_operationData.Assign(settings->GetOperationData());
  m_operationData.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgOperation::~CCfgOperation()
{
  m_operationData.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

std::vector<int> CCfgOperation::GetControlValues()
{
  return {eControlPosition, eControlVelocity, eControlTorque};
}

std::vector<int> CCfgOperation::GetSetpointSources(int controlValue)
{
  std::vector<int> sources = {kSetpointCommunication, eConnectorAnalog, eConnectorPwm};
  if (controlValue != eControlTorque) {
    sources.push_back(eConnectorQuadrature);
    sources.push_back(eConnectorPulseDirection);
  }
  return sources;
}

bool CCfgOperation::IsDriveProfileAllowed(int controlValue)
{
  return controlValue != eControlTorque;
}

bool CCfgOperation::IsMasterProfileAllowed(int /*controlValue*/)
{
  return true;
}

int CCfgOperation::GetOpMode()
{
  const SControl& control = m_operationData.GetControl();
  const int value = control.ControlValue;
  const bool known = value >= eControlPosition && value <= eControlTorque;
  if (control.SetpointSource != kSetpointCommunication)
    return known ? 9 + value : 0;
  if (control.ProfileSource == eProfileSourceDrive)
    return value == eControlPosition || value == eControlVelocity ? value : 0;
  if (control.ProfileSource == eProfileSourceMaster)
    return known ? 5 + value : 0;
  return 0;
}
