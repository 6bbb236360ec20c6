/*
 * Turns the current and velocity limits into the figures and hints shown to the user, and works
 * out their defaults. A current limit in percent is converted to amperes and on to torque or
 * force, with the gear included for rotary motors. Velocity bounds come from gear, motor and
 * drive, each converted or given in the velocity unit of the limit, and the default velocity is
 * lowered to the tightest of them. The limits themselves are read from and written to the group's
 * working copy.
 */
#include "CCfgMaxCurrent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CCfgExtEncoder.h"
#include "CParameter.h"
#include "CCfgLimits.h"
#include "CCfgUnits.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CSysData.h"
#include "ISys.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTextMotorSpeedLimit = 17500;  // "Höchstens %s: ..."
constexpr int kTextDriveSpeedLimit = 18628;  // "Höchstens %s: ..."

const SMotorData& Motor(CCfgLimits* group)
{
  return group->GetDeviceSettings()->GetDriveData()->GetMotor().Data;
}

const SGear& Gear(CCfgLimits* group)
{
  return group->GetDeviceSettings()->GetDriveData()->GetGear();
}

// The "%s" of a string-table text replaced.
std::string FillIn(int textId, const std::string& value)
{
  // Only the first placeholder is replaced; a text without one is returned unchanged.
  std::string text = LoadText(textId);
  const size_t at = text.find("%s");
  if (at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

int CeilToInt(double value)
{
  // Converting a non-finite or too large value to int is undefined, so such values give 0. Others
  // round up: 2.1 becomes 3.
  if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0)
    return 0;
  return static_cast<int>(std::ceil(value));
}

}  // namespace

CCfgMaxCurrent::CCfgMaxCurrent(CCfgLimits* group) : m_group(group) {}

bool CCfgMaxCurrent::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgMaxCurrent::GetValueText()
{
  const uint32_t limit = m_group->GetLimitsData().GetMaxCurrent();
  // A stored 0 means unset, so the item shows no value.
  return limit == 0 ? std::string() : std::to_string(limit) + " %";
}

void CCfgMaxCurrent::SetMaxCurrent(int percent)
{
  m_group->GetLimitsData().SetMaxCurrent(static_cast<uint32_t>(percent));
}

void CCfgMaxCurrent::SetDefaultMaxCurrent()
{
  SetMaxCurrent(m_group->GetDefaultMaxCurrent());
}

double CCfgMaxCurrent::GetMaxCurrent()
{
  // The limit is a percentage of the rated current: 300 % of 5 A gives 15 A.
  return static_cast<double>(m_group->GetLimitsData().GetMaxCurrent()) * Motor(m_group).Values[12] / 100.0;
}

double CCfgMaxCurrent::GetMaxTorque()
{
  const SMotorData& motor = Motor(m_group);
  const double current = GetMaxCurrent();
  // A linear motor's constant is used without the division by 1000, and no gear is applied.
  if (motor.Type == eMotorLinear)
    return current * motor.Values[5];
  // 15 A at 30 mNm/A is 0.45 Nm at the motor, and a 3:1 gear makes it 1.35 Nm at the output.
  const double torque = current * motor.Values[5] / 1000.0;
  return torque > 0 ? torque * GetGearRatio() : 0.0;
}

double CCfgMaxCurrent::GetGearRatio()
{
  const SGear& gear = Gear(m_group);
  // A gear without a denominator counts as none.
  if (gear.Denominator == 0)
    return 1.0;
  // Converted before dividing, so that 7:2 gives 3.5 and not 3.
  return static_cast<double>(gear.Numerator) / static_cast<double>(gear.Denominator);
}

std::string CCfgMaxCurrent::GetValueInfoText()
{
  const bool linear = Motor(m_group).Type == eMotorLinear;
  return LoadText(2549) + " " + FormatMaxDecimals(GetMaxCurrent(), 2) + " " + LoadText(1621) + " " + LoadText(2550) +
         " " + FormatMaxDecimals(GetMaxTorque(), 3) + " " + LoadText(linear ? 1619 : 1620);
}

std::string CCfgMaxCurrent::GetGearInfoText()
{
  const double limit = Gear(m_group).MaxShortTermTorque;
  // A gear limit of practically 0 means that none is given. The hint appears only when the torque
  // exceeds the limit.
  if (limit <= 1e-10 || GetMaxTorque() <= limit)
    return {};
  const SMotorData& motor = Motor(m_group);
  // Reverses GetMaxTorque to find the percentage that reaches the gear's limit. For 1 Nm, ratio 3,
  // 30 mNm/A and 5 A this is 222.2, rounded up to 223.
  const int percent = CeilToInt(limit / GetGearRatio() * 1000.0 / motor.Values[5] / motor.Values[12] * 100.0);
  return FillIn(2516, std::to_string(percent) + " %");
}

CCfgMaxVelocity::CCfgMaxVelocity(CCfgLimits* group) : m_group(group) {}

bool CCfgMaxVelocity::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgMaxVelocity::GetValueText()
{
  const uint32_t limit = m_group->GetLimitsData().GetMaxVelocity();
  return limit == 0 ? std::string() : std::to_string(limit) + " " + GetVelocityUnitText();
}

std::string CCfgMaxVelocity::GetVelocityCaption()
{
  if (m_group->HasVelocityFactor() || Motor(m_group).Type == eMotorLinear)
    return LoadText(2517);
  // A numerator below 2 counts as no reduction gear, the same test that GetGearSpeedLimit uses.
  return LoadText(Gear(m_group).Numerator < 2 ? 2518 : 2519);
}

std::string CCfgMaxVelocity::GetVelocityUnitText()
{
  return CCfgUnits::GetUnitText(m_group->GetDeviceSettings()->GetSysData()->GetUnits().VelocityUnit);
}

bool CCfgMaxVelocity::GetGearSpeedLimit(int& limit)
{
  const SGear& gear = Gear(m_group);
  if (gear.Numerator < 2 || gear.MaxInputSpeed == 0)
    return false;
  // The gear's input speed is converted to the user's velocity unit, because the stored limit it
  // is compared with is in that unit.
  const double value = m_group->GetVelocityFactor() * gear.MaxInputSpeed;
  limit = std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<int>(value) : 0;
  return true;
}

std::string CCfgMaxVelocity::GetGearInfoText()
{
  int limit = 0;
  if (!GetGearSpeedLimit(limit) || static_cast<uint32_t>(limit) >= m_group->GetLimitsData().GetMaxVelocity())
    return {};
  // Names the first value beyond the gear's limit, so 8000 appears as 8001. The sum is formed in
  // 64 bits and cannot overflow.
  return FillIn(2515, std::to_string(static_cast<int64_t>(limit) + 1) + " " + GetVelocityUnitText());
}

bool CCfgMaxVelocity::GetMotorSpeedLimit(int& limit)
{
  const SMotorData& motor = Motor(m_group);
  const double voltage = motor.Values[0];         // V
  const double torqueConstant = motor.Values[5];  // mNm/A
  // The negated comparisons also turn away NaN, which a plain "less or equal" test would let
  // through.
  if (motor.Type == eMotorLinear || !(voltage > 0.0) || !(torqueConstant > 0.0))
    return false;
  // In SI units the torque constant equals the voltage constant, so voltage divided by it is the
  // ideal no-load speed in rad/s. 24 V and 30 mNm/A give 800 rad/s, about 7639 per minute.
  const double perMinute = voltage / (torqueConstant * 0.001) * 60.0 / (2.0 * kPi);
  const double value = m_group->GetVelocityFactor() * perMinute;
  // A value below 1 would truncate to 0, so it is reported as no limit.
  if (!std::isfinite(value) || !(value >= 1.0))
    return false;
  limit = value < 2147483647.0 ? static_cast<int>(value) : 2147483647;
  return true;
}

bool CCfgMaxVelocity::GetDriveSpeedLimit(int& limit)
{
  const int64_t high = m_group->GetDriveMaxVelocity();
  if (high < 1)
    return false;
  // Capped because the description's limit may exceed the int range.
  limit = static_cast<int>(std::min<int64_t>(high, 2147483647));
  return true;
}

CCfgMaxVelocity::eSpeedBound CCfgMaxVelocity::GetSpeedLimit(int& limit)
{
  int motor = 0;
  int drive = 0;
  // Both bounds are asked for before choosing, since either can be absent. When both are, limit
  // keeps the caller's value.
  const bool byMotor = GetMotorSpeedLimit(motor);
  const bool byDrive = GetDriveSpeedLimit(drive);
  // At a tie the motor is the reason a user can act on.
  if (byMotor && (!byDrive || motor <= drive)) {
    limit = motor;
    return eSpeedBound::Motor;
  }
  if (byDrive) {
    limit = drive;
    return eSpeedBound::Drive;
  }
  return eSpeedBound::None;
}

std::string CCfgMaxVelocity::GetSpeedLimitInfoText()
{
  int limit = 0;
  const eSpeedBound bound = GetSpeedLimit(limit);
  if (bound == eSpeedBound::None)
    return {};
  return FillIn(bound == eSpeedBound::Motor ? kTextMotorSpeedLimit : kTextDriveSpeedLimit,
                std::to_string(limit) + " " + GetVelocityUnitText());
}

void CCfgMaxVelocity::SetMaxVelocity(int value)
{
  m_group->GetLimitsData().SetMaxVelocity(static_cast<uint32_t>(value));
}

void CCfgMaxVelocity::SetDefaultMaxVelocity()
{
  // Starts from the description's default and only ever lowers it. A default of 10000 with a gear
  // limit of 8000 and a motor limit of 7639 becomes 8000, then 7639, and is stored as 7630.
  int value = m_group->GetDefaultMaxVelocity();
  int gearLimit = 0;
  if (GetGearSpeedLimit(gearLimit) && gearLimit < value)
    value = gearLimit;
  int limit = 0;
  if (GetSpeedLimit(limit) != eSpeedBound::None && limit < value)
    value = limit;
  // Rounded last and toward zero, so a positive value does not rise above the bounds applied
  // before.
  m_group->GetLimitsData().SetMaxVelocity(static_cast<uint32_t>(RoundToTens(value)));
}
