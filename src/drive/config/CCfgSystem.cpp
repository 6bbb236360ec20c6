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

double CCfgSystem::GetReflectedInertiaFactor(const SLoadTransmission& transmission)
{
  double gear = 1.0;
  if (CDeviceSettings* settings = GetDeviceSettings()) {
    const SGear& g = settings->GetDriveData()->GetGear();
    if (g.Denominator != 0)
      gear = static_cast<double>(g.Numerator) / static_cast<double>(g.Denominator);
  }
  double factor = 1.0 / (gear * gear);
  if (transmission.Type == eLoadTransmissionRotary) {
    if (transmission.Denominator != 0) {
      const double t = static_cast<double>(transmission.Numerator) / static_cast<double>(transmission.Denominator);
      factor *= 1.0 / (t * t);
    }
  } else if (transmission.Type == eLoadTransmissionLinear) {
    // The feed in µm per revolution, as the drive's integer arithmetic has it; no feed: no load.
    const int64_t feed = transmission.Numerator != 0 ? transmission.Denominator / transmission.Numerator : 0;
    const double lever = static_cast<double>(feed) * 0.0001 / 6.283185307179586;
    factor *= lever * lever;
  }
  return factor;
}

double CCfgSystem::GetLoadConversionFactor(const SLoadTransmission& transmission)
{
  CDeviceSettings* settings = GetDeviceSettings();
  const bool linearMotor = settings && settings->GetDriveData()->GetMotor().Data.Type == eMotorLinear;
  const double factor = GetReflectedInertiaFactor(transmission);
  return linearMotor ? factor : factor * 1000.0;
}

unsigned CCfgSystem::GetMaxOverVoltageThreshold()
{
  static const SObjRef kMaxThreshold{0x2325, 3, 6, 0, 65535};
  return static_cast<unsigned>(ReadObjectValue(kMaxThreshold)) * 10u;
}
