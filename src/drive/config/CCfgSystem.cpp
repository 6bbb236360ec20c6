/*
 * Holds the System group's working copy and derives from it, and from the motor and gear in the
 * device settings, the rules its items ask for. Without device settings it falls back to a motor
 * that is not linear and a default gear.
 */
#include "CCfgSystem.h"

#include "HlpContParams.h"

#include "CDeviceSettings.h"
#include "CDriveData.h"

CCfgSystem::CCfgSystem(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  // The copy is filled before the observer is registered, so this first fill cannot reach
  // OnDeviceEvent.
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

double CCfgSystem::GetReflectedInertiaFactor(const SLoadTransmission& transmission)
{
  SGear gear;
  if (CDeviceSettings* settings = GetDeviceSettings())
    gear = settings->GetDriveData()->GetGear();
  return CalcInertiaFactor(gear, transmission);
}

double CCfgSystem::GetLoadConversionFactor(const SLoadTransmission& transmission)
{
  CDeviceSettings* settings = GetDeviceSettings();
  const bool linearMotor = settings && settings->GetDriveData()->GetMotor().Data.Type == eMotorLinear;
  const double factor = GetReflectedInertiaFactor(transmission);
  // A motor that is not linear adds a factor of 1000: a reflected factor of 0.25 gives 250, with a
  // linear motor 0.25.
  return linearMotor ? factor : factor * 1000.0;
}

unsigned CCfgSystem::GetMaxOverVoltageThreshold()
{
  static const SObjRef kMaxThreshold{0x2325, 3, 6, 0, 65535};
  // A raw value of 5600 becomes 56000 mV, that is 56 V.
  return static_cast<unsigned>(ReadObjectValue(kMaxThreshold)) * 10u;
}
