/*
 * Offers the position and velocity units that suit the motor, transmission and reference, and
 * stores the choice in the System group's working copy. Motor and gear come from the device
 * settings instead. For increment units it reads the encoder resolution from the drive and scales
 * it by the drive train. The free functions at the end do the fraction arithmetic and use no item
 * state.
 */
#include "CCfgUnits.h"

#include <cmath>
#include <limits>

#include "CCfgSystem.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CFactorGroup.h"
#include "ICANopen.h"
#include "ICfgDeviceAccess.h"
#include "ISys.h"

namespace {

const SObjRef kPositionEncoderResolution{0x608F, 1, 7, 0, UINT32_MAX};
const SObjRef kVelocityEncoderResolution{0x6090, 1, 7, 0, UINT32_MAX};

// Reference -> text; reference 0 follows the motor of the units page filled last.
std::map<int, std::string>& UnitRefTexts()
{
  static std::map<int, std::string> texts = {{eUnitRefMotor, LoadText(2507)}, {eUnitRefLoad, LoadText(2508)}};
  return texts;
}

// Truncated toward zero; a result that no int holds (a zero transmission, a huge ratio) gives 0,
// the answer for "unknown".
int TruncateToInt(double value)
{
  // The lower bound lies one below the smallest int because the cast drops the fraction:
  // -2147483648.5 still becomes -2147483648.
  if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0)
    return 0;
  return static_cast<int>(value);
}

int64_t TruncateToInt64(double value)
{
  // The upper bound is 2^63, one more than an int64_t holds, so it is excluded. The lower bound,
  // -2^63, fits exactly and is allowed.
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
    return 0;
  return static_cast<int64_t>(value);
}

}  // namespace

CCfgUnits::CCfgUnits(CCfgSystem* group) : m_group(group) {}

bool CCfgUnits::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgUnits::GetValueText()
{
  const SUnits& units = m_group->GetSysData().GetUnits();
  return JoinValueTexts({GetUnitText(units.PositionUnit), GetUnitText(units.VelocityUnit)});
}

void CCfgUnits::SetDefaults()
{
  // Each branch sets all three fields, so a reference to the load goes back to the motor as well.
  if (MotorType() == eMotorLinear)
    m_group->GetSysData().SetUnits({eUnitRefMotor, eUnitMicrometre, eUnitMmPerSecond});
  else
    m_group->GetSysData().SetUnits({eUnitRefMotor, eUnitInc, eUnitRpm});
}

std::string CCfgUnits::GetUnitText(int unit)
{
  const auto texts = CSysData::GetUnitTexts();
  const auto it = texts.find(unit);
  return it != texts.end() ? it->second : std::string();
}

std::string CCfgUnits::GetUnitRefText(int reference)
{
  const auto& texts = UnitRefTexts();
  const auto it = texts.find(reference);
  return it != texts.end() ? it->second : std::string();
}

void CCfgUnits::UpdateUnitRefTexts()
{
  // Changes the table shared by all units items, so GetUnitRefText, which is static, gives the new
  // text everywhere.
  UnitRefTexts()[eUnitRefMotor] = LoadText(MotorType() == eMotorLinear ? 2509 : 2507);
}

// The order of the cases matters: a linear motor settles the choice before transmission and
// reference are looked at, and the linear transmission must be tested before the general load
// case. The stored units are not changed, even when they are no longer in the lists.
void CCfgUnits::GetSelectableUnits(std::vector<int>& positionUnits, std::vector<int>& velocityUnits)
{
  positionUnits.clear();
  velocityUnits.clear();
  const CSysData& sys = m_group->GetSysData();
  const int reference = sys.GetUnits().Reference;
  if (MotorType() == eMotorLinear) {
    positionUnits = {eUnitMicrometre};
    velocityUnits = {eUnitMmPerSecond};
  } else if (sys.GetLoadTransmission().Type == eLoadTransmissionLinear && reference == eUnitRefLoad) {
    positionUnits = {eUnitMicrometre, eUnitMillimetre};
    ICfgDeviceAccess* access = m_group->GetAccess();
    ICANopen* canopen = access ? access->GetCANopen() : nullptr;
    CFactorGroup* factors = canopen ? canopen->GetFactorGroup() : nullptr;
    // The linear velocity units need a drive with a velocity factor. Without one, or without
    // access to the drive, only rpm is offered.
    if (factors && factors->HasVelocityFactor())
      velocityUnits = {eUnitMmPerSecond, eUnitUmPerSecond};
    else
      velocityUnits = {eUnitRpm};
  } else if (reference == eUnitRefLoad) {
    positionUnits = {eUnitDeciDegree, eUnitInc, eUnitRad};
    velocityUnits = {eUnitDegreePerSecond, eUnitRpm, eUnitPerSecond, eUnitRadPerSecond, eUnitIncPerSecond};
  } else {
    positionUnits = {eUnitInc, eUnitRad, eUnitDeciDegree};
    velocityUnits = {eUnitRpm, eUnitPerSecond, eUnitRadPerSecond, eUnitDegreePerSecond, eUnitIncPerSecond};
  }
}

std::vector<int> CCfgUnits::GetUnitRefs()
{
  std::vector<int> refs = {eUnitRefMotor};
  // Without a transmission the motor is the only reference.
  if (m_group->GetSysData().GetLoadTransmission().Type != eLoadTransmissionNone)
    refs.push_back(eUnitRefLoad);
  return refs;
}

void CCfgUnits::SetPositionUnit(int unit)
{
  // Works on a copy of the record, so the velocity unit and the reference are stored again
  // unchanged.
  SUnits units = m_group->GetSysData().GetUnits();
  units.PositionUnit = unit;
  m_group->GetSysData().SetUnits(units);
}

void CCfgUnits::SetVelocityUnit(int unit)
{
  SUnits units = m_group->GetSysData().GetUnits();
  units.VelocityUnit = unit;
  m_group->GetSysData().SetUnits(units);
}

void CCfgUnits::SetUnitRef(int reference)
{
  SUnits units = m_group->GetSysData().GetUnits();
  units.Reference = reference;
  m_group->GetSysData().SetUnits(units);
}

// Returns 0 for another unit, without reading the drive, and also when the read throws; the caller
// cannot tell the two apart.
int CCfgUnits::GetPositionIncrements()
{
  const CSysData& sys = m_group->GetSysData();
  if (sys.GetUnits().PositionUnit != eUnitInc)
    return 0;
  try {
    const auto increments = static_cast<uint32_t>(m_group->ReadObjectValue(kPositionEncoderResolution));
    const SLoadTransmission& transmission = sys.GetLoadTransmission();
    if (sys.GetExtEncoder().Type == eEncoderNone) {
      const SFraction ratio = CalcDriveTrainRatio(GearRatio(), transmission, sys.GetUnits().Reference);
      // A resolution of 2048 and a ratio factor of 4.5 give 9216 increments.
      return TruncateToInt(increments * FractionFactor(ratio));
    }
    // A load-side encoder counts load revolutions.
    if (sys.GetUnits().Reference == eUnitRefLoad)
      return TruncateToInt(increments);
    // For the motor reference the transmission is divided out again: 10000 increments and a factor
    // of 4 give 2500.
    return TruncateToInt(increments / FractionFactor({transmission.Numerator, transmission.Denominator}));
  } catch (...) {
    return 0;
  }
}

int CCfgUnits::GetVelocityIncrements()
{
  const CSysData& sys = m_group->GetSysData();
  if (sys.GetUnits().VelocityUnit != eUnitIncPerSecond)
    return 0;
  try {
    const auto increments = static_cast<uint32_t>(m_group->ReadObjectValue(kVelocityEncoderResolution));
    // The ratio is applied whatever the load-side encoder type, unlike in GetPositionIncrements.
    const SFraction ratio = CalcDriveTrainRatio(GearRatio(), sys.GetLoadTransmission(), sys.GetUnits().Reference);
    return TruncateToInt(increments * FractionFactor(ratio));
  } catch (...) {
    return 0;
  }
}

int CCfgUnits::MotorType() const
{
  CDeviceSettings* settings = m_group->GetDeviceSettings();
  // Without device settings the type is eMotorNone, which the callers treat like a motor that is
  // not linear.
  return settings ? settings->GetDriveData()->GetMotor().Data.Type : eMotorNone;
}

SFraction CCfgUnits::GearRatio() const
{
  CDeviceSettings* settings = m_group->GetDeviceSettings();
  if (!settings)
    return {1, 1};
  const SGear& gear = settings->GetDriveData()->GetGear();
  return {gear.Numerator, gear.Denominator};
}

SFraction CalcDriveTrainRatio(const SFraction& gearRatio, const SLoadTransmission& transmission, int reference)
{
  // The transmission counts only when it is rotary and the load is the reference: gear 3/1 with
  // transmission 4/2 gives a ratio of 6. In the other cases the gear alone remains.
  if (reference == eUnitRefLoad && transmission.Type == eLoadTransmissionRotary)
    return MultiplyFractions(gearRatio, {transmission.Numerator, transmission.Denominator});
  return ReduceFraction(gearRatio);
}

// The increments, the gear and withGear affect only eUnitInc; the linear units depend on the
// transmission alone. A unit without a case gives 1/1.
SFraction CalcPositionUnitRatio(int increments, bool withGear, const SFraction& gearRatio,
                                const SLoadTransmission& transmission, const SUnits& units)
{
  switch (units.PositionUnit) {
    case eUnitInc:
      if (withGear)
        return MultiplyFractions({increments, 1}, gearRatio);
      return ReduceFraction({increments, 1});
    case eUnitRad:
      // 2 pi to three decimals, as a fraction of whole numbers.
      return ReduceFraction({6283, 1000});
    case eUnitDeciDegree:
      // One turn is 360 degrees, or 3600 tenths.
      return {3600, 1};
    case eUnitMicrometre:
      return ReduceFraction({transmission.Denominator, transmission.Numerator});
    case eUnitMillimetre:
      return ReduceFraction({TruncateToInt64(static_cast<double>(transmission.Denominator) * 0.001 * 1000.0),
                             TruncateToInt64(1000.0 * static_cast<double>(transmission.Numerator))});
    default:
      return {1, 1};
  }
}

SFraction DoubleToFraction(double value)
{
  constexpr int64_t kNano = 1000000000;
  if (!std::isfinite(value))
    return {1, 1};
  // Rounding down keeps the rest from going negative: -0.25 splits into -1 and 750000000
  // billionths, which gives (4 * -1 + 3) / 4 = -1/4.
  const double whole = std::floor(value);
  const auto nanos = static_cast<int64_t>(std::llround((value - whole) * 1e9));
  // A rest of 0 keeps this divisor, so whole numbers get the denominator 1.
  int64_t divisor = kNano;
  if (nanos != 0)
    divisor = static_cast<int64_t>(FractionGcd(kNano, nanos));
  const int64_t denominator = kNano / divisor;
  const int64_t numerator =
    TruncateToInt64(static_cast<double>(denominator) * whole + static_cast<double>(nanos / divisor));
  // Zero, values that round to zero billionths and values too large for int64_t all end here as
  // 1/1, so the result never has a zero numerator.
  if (numerator == 0)
    return {1, 1};
  return {numerator, denominator};
}
