/*
 * Keeps the group's working copy of the limits and derives the facts its items need from motor,
 * gear, feedback and object dictionary. The copy is filled from the device settings at
 * construction and reports to OnDeviceEvent until destruction. Factors come from the CANopen
 * factor group and narrow the default position bounds.
 */
#include "CCfgLimits.h"

#include <algorithm>
#include <cmath>

#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "CSysData.h"
#include "ICANopen.h"
#include "ICfgDeviceAccess.h"
#include "SObjEntry.h"

namespace {

const SObjRef kMaxTorque{0x60E0, 0, 6, 0, 65535};
const SObjRef kMaxMotorSpeed{0x6080, 0, 7, 1, 4294967295LL};
constexpr int kEncoderConnector = 3;

CFactorGroup* Factors(ICfgDeviceAccess* access)
{
  ICANopen* canopen = access ? access->GetCANopen() : nullptr;
  return canopen ? canopen->GetFactorGroup() : nullptr;
}

// Truncated toward zero into the int range.
int TruncateToInt(double value)
{
  // A NaN would pass through the clamp, and converting it to int is undefined. The clamp before
  // the cast does the same service for values out of range.
  if (std::isnan(value))
    return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

CCfgLimits::CCfgLimits(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  if (CDeviceSettings* settings = GetDeviceSettings())
    m_limitsData.Assign(settings->GetLimitsData());
  // Registered after Assign, so the initial copy cannot reach OnDeviceEvent through this
  // registration.
  m_limitsData.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgLimits::~CCfgLimits()
{
  m_limitsData.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

bool CCfgLimits::HasIndexPulse()
{
  CDeviceSettings* settings = GetDeviceSettings();
  if (!settings)
    return false;
  const CDriveData& drive = *settings->GetDriveData();
  // Type and connector must both fit: the same encoder on another connector counts as having no
  // index pulse.
  const auto hasIndex = [](int type, int connector) {
    return (type == eEncoderIncrementalIndex || type == eEncoderAbsolute) && connector == kEncoderConnector;
  };
  switch (drive.GetSignalSource().PositionSource) {
    case eSignalSourceHall:
      return drive.GetSensor().Type == eSensorAnalog || drive.GetSensor().Type == eSensorSinCos;
    case eSignalSourceEncoder:
      return hasIndex(drive.GetEncoder().Type, drive.GetEncoder().Connector.type);
    case eSignalSourceLoadEncoder: {
      const SExtEncoder& load = settings->GetSysData()->GetExtEncoder();
      return hasIndex(load.Type, load.Connector.type);
    }
    default:
      return false;
  }
}

double CCfgLimits::GetCurrentToTorqueFactor()
{
  CDeviceSettings* settings = GetDeviceSettings();
  if (!settings)
    return 0.0;
  const CDriveData& drive = *settings->GetDriveData();
  const SMotorData& motor = drive.GetMotor().Data;
  // With 5 and 30 as the two values, a rotary motor and a 3:1 gear, the result is 5 * 30 * 0.001 *
  // 3 = 0.45. A gear with denominator 0 is left out.
  double factor = motor.Values[12] * motor.Values[5];
  if (motor.Type != eMotorLinear)
    factor *= 0.001;
  const SGear& gear = drive.GetGear();
  if (gear.Denominator != 0)
    factor *= static_cast<double>(gear.Numerator) / static_cast<double>(gear.Denominator);
  return factor;
}

std::string CCfgLimits::GetDigInName(const SDigIn& digIn)
{
  return GetConnectorName(digIn.connector, eConnectorDigIn, GetDevice());
}

int CCfgLimits::GetDefaultMinPosition()
{
  const int bound = GetMinPositionBound();
  // The bound is negative, so the larger value is the narrower one: factor 0.5 gives -1000000000,
  // while factor 10 would exceed the bound and leaves -2000000000.
  return TruncateToInt(std::max<double>(bound, GetPositionFactor() * bound));
}

int CCfgLimits::GetDefaultMaxPosition()
{
  const int bound = GetMaxPositionBound();
  return TruncateToInt(std::min<double>(bound, GetPositionFactor() * bound));
}

int CCfgLimits::GetDefaultMaxCurrent()
{
  // Thousandths become whole percent and the remainder is dropped: 1255 gives 125.
  return static_cast<int>(ReadObjectValue(kMaxTorque) / 10);
}

int CCfgLimits::GetDefaultMaxVelocity()
{
  return static_cast<int32_t>(static_cast<uint32_t>(GetObject(kMaxMotorSpeed)->DefaultValue));
}

int64_t CCfgLimits::GetDriveMaxVelocity()
{
  const SObjEntry* entry = GetObject(kMaxMotorSpeed);
  // A limit at the top of the data type only restates the type's range. The 0 returned here is
  // what GetDriveSpeedLimit in the velocity item takes as no limit.
  if (!entry || entry->HighLimit < 1 || entry->HighLimit >= TypeHighLimit(entry->DataType))
    return 0;
  return entry->HighLimit;
}

double CCfgLimits::GetVelocityFactor() const
{
  CFactorGroup* factors = Factors(GetAccess());
  return factors ? factors->GetVelocityFactor() : 1.0;
}

double CCfgLimits::GetPositionFactor() const
{
  CFactorGroup* factors = Factors(GetAccess());
  return factors ? factors->GetPositionFactor() : 1.0;
}

bool CCfgLimits::HasVelocityFactor() const
{
  CFactorGroup* factors = Factors(GetAccess());
  // Tells a real factor from the neutral 1.0 that GetVelocityFactor returns without a factor
  // group.
  return factors && factors->HasVelocityFactor();
}
