#include "CCfgSystem.h"

#include "CDeviceSettings.h"
#include "CDriveData.h"

CCfgSystem::CCfgSystem(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  if (CDeviceSettings* settings = GetDeviceSettings())
    m_sysData.Assign(settings->GetSysData());
  m_sysData.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgSystem::~CCfgSystem()
{
  m_sysData.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

bool CCfgSystem::IsRotarySystem()
{
  switch (m_sysData.GetLoadTransmission().Type) {
    case eLoadTransmissionRotary:
      return true;
    case eLoadTransmissionNone: {
      CDeviceSettings* settings = GetDeviceSettings();
      return !settings || settings->GetDriveData()->GetMotor().Data.Type != eMotorLinear;
    }
    default:
      return false;
  }
}
