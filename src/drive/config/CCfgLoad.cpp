/*
 * Relates the moved load to the motor and edits how the load is coupled to the shaft. Both items
 * keep no values of their own: load and transmission live in the group's system data, motor and
 * gear in the drive data, and they are read again at each call. A transmission edit copies the
 * stored structure, changes it and sets it back whole.
 */
#include "CCfgLoad.h"

#include <cmath>
#include <utility>

#include "CCfgSystem.h"
#include "CCfgUnits.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CParameter.h"
#include "ISys.h"

namespace {

const SObjRef kPositionEncoderResolution{0x608F, 1, 7, 0, 4294967295LL};

// In insertion order: linear, then rotary.
const std::vector<std::pair<int, std::string>>& TypeTexts()
{
  // The texts are loaded once, at the first call. A vector keeps the order that GetTypes passes
  // on. The type none has no entry, so GetTypeText returns an empty text for it.
  static const std::vector<std::pair<int, std::string>> texts = {{eLoadTransmissionLinear, LoadText(2506)},
                                                                 {eLoadTransmissionRotary, LoadText(2505)}};
  return texts;
}

}  // namespace

CCfgLoad::CCfgLoad(CCfgSystem* group) : m_group(group) {}

void CCfgLoad::SetLoad(double load)
{
  m_group->GetSysData().SetLoad(load);
}

double CCfgLoad::GetInertiaFactor()
{
  const double rotor = m_group->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[7];
  // Without a rotor inertia the load cannot be related to the motor: the factor stays neutral.
  if (rotor == 0.0)
    return 1.0;
  const CSysData& sys = m_group->GetSysData();
  // The load is first brought to the motor shaft. With rotor 50, load 200 and reflection factor
  // 0.5 the result is (100 + 50) / 50 = 3; without load it is 1.
  return (sys.GetLoad() * m_group->GetReflectedInertiaFactor(sys.GetLoadTransmission()) + rotor) / rotor;
}

std::string CCfgLoad::GetLoadCaption()
{
  return LoadText(m_group->IsRotarySystem() ? 2511 : 2510);
}

std::string CCfgLoad::GetLoadUnitText()
{
  const bool linearMotor = m_group->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Type == eMotorLinear;
  // One linear part, motor or transmission, is enough to select text 1609; 1608 remains for a
  // purely rotary arrangement.
  const bool linearTransmission = m_group->GetSysData().GetLoadTransmission().Type == eLoadTransmissionLinear;
  return LoadText(linearMotor || linearTransmission ? 1609 : 1608);
}

double CCfgLoad::GetLoadScale()
{
  const double conversion = m_group->GetLoadConversionFactor(m_group->GetSysData().GetLoadTransmission());
  // A transmission without feed converts nothing: the parameter's limits stay as they are.
  return conversion == 0.0 ? 1.0 : 1.0 / conversion;
}

double CCfgLoad::GetIdentificationFactor()
{
  const SGear& g = m_group->GetDeviceSettings()->GetDriveData()->GetGear();
  const SFraction gear{g.Numerator, g.Denominator};
  const CSysData& sys = m_group->GetSysData();
  const SLoadTransmission& transmission = sys.GetLoadTransmission();
  const SUnits& units = sys.GetUnits();
  const SFraction driveTrain = CalcDriveTrainRatio(gear, transmission, units.Reference);
  SFraction unitRatio{1, 1};
  // Reading the encoder resolution can fail by exception. The unit ratio then falls back to 1:1,
  // so the result is the reciprocal of the drive train ratio instead of an error for the caller.
  try {
    const auto increments =
      static_cast<uint32_t>(m_group->GetObjectDictionary()->GetObjectByRef(kPositionEncoderResolution));
    unitRatio = CalcPositionUnitRatio(static_cast<int>(increments), sys.GetExtEncoder().Type == eEncoderNone, gear,
                                      transmission, units);
  } catch (...) {
    unitRatio = {1, 1};
  }
  // A unit ratio of 4000 and a drive train ratio of 5 give 800.
  return FractionFactor(unitRatio) / FractionFactor(driveTrain);
}

bool CCfgLoad::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgLoad::GetValueText()
{
  return FormatDecimal(m_group->GetSysData().GetLoad(), 1, GetDecimalSeparator()) + " " + GetLoadUnitText();
}

std::string CCfgLoad::GetHintText()
{
  // The small threshold avoids comparing a floating-point load with exactly 0; a load below it
  // gets the hint.
  return m_group->GetSysData().GetLoad() < 0.0001 ? LoadText(2535) : std::string();
}

CCfgLoadTransmission::CCfgLoadTransmission(CCfgSystem* group) : m_group(group) {}

std::vector<int> CCfgLoadTransmission::GetTypes()
{
  std::vector<int> types;
  for (const auto& [type, text] : TypeTexts())
    types.push_back(type);
  return types;
}

std::string CCfgLoadTransmission::GetTypeText(int type)
{
  for (const auto& [key, text] : TypeTexts())
    if (key == type)
      return text;
  return {};
}

void CCfgLoadTransmission::SetType(int type)
{
  // Works on a copy so that type and ratio reach the system data together, in one
  // SetLoadTransmission call.
  SLoadTransmission transmission = m_group->GetSysData().GetLoadTransmission();
  transmission.Type = type;
  // Without a transmission an old ratio must not remain in the stored data, so it becomes the
  // neutral 1:1. The other types keep the ratio already set.
  if (type == eLoadTransmissionNone) {
    transmission.Numerator = 1;
    transmission.Denominator = 1;
  }
  m_group->GetSysData().SetLoadTransmission(transmission);
}

const SLoadTransmission& CCfgLoadTransmission::GetLoadTransmission()
{
  return m_group->GetSysData().GetLoadTransmission();
}

void CCfgLoadTransmission::SetRatioNumerator(uint32_t value)
{
  SLoadTransmission transmission = m_group->GetSysData().GetLoadTransmission();
  transmission.Numerator = value;
  m_group->GetSysData().SetLoadTransmission(transmission);
}

void CCfgLoadTransmission::SetRatioDenominator(uint32_t value)
{
  SLoadTransmission transmission = m_group->GetSysData().GetLoadTransmission();
  transmission.Denominator = value;
  m_group->GetSysData().SetLoadTransmission(transmission);
}

bool CCfgLoadTransmission::IsAvailable()
{
  const SMotor& motor = m_group->GetDeviceSettings()->GetDriveData()->GetMotor();
  // An empty name means that no motor has been chosen yet, and then there is nothing to couple a
  // load to.
  return !motor.Name.empty() && motor.Data.Type != eMotorLinear;
}

std::string CCfgLoadTransmission::GetValueText()
{
  const SLoadTransmission& transmission = m_group->GetSysData().GetLoadTransmission();
  std::vector<std::string> parts = {GetTypeText(transmission.Type)};
  // The ratio is shown only with a transmission: 3 and 1 add " | 3:1" after the type text. For
  // none the joined text stays empty, which GetValueTextOrDash shows as "-".
  if (transmission.Type != eLoadTransmissionNone)
    parts.push_back(std::to_string(transmission.Numerator) + ":" + std::to_string(transmission.Denominator));
  return JoinValueTexts(parts);
}

void CCfgLoadTransmission::SetDefaults()
{
  m_group->GetSysData().SetLoadTransmission({eLoadTransmissionNone, 1, 1});
}
