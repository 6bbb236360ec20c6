/*
 * Presents the motor's position sensor from the Drive group's data, where the type and the
 * optimised flag form one record. The type decides the text, and the text decides whether the item
 * is shown. The group's option for sensor optimisation, combined with the flag, decides the state
 * and the hint.
 */
#include "CCfgSensor.h"

#include <map>

#include "CCfgDrive.h"
#include "ISys.h"

namespace {

const std::map<int, std::string>& SensorTexts()
{
  static const std::map<int, std::string> texts = {
    {eSensorAnalog, LoadText(2577)}, {eSensorDigital, LoadText(2576)}, {eSensorSinCos, LoadText(2578)}};
  return texts;
}

constexpr int kOptionSensorOptimisation = 3;

}  // namespace

CCfgSensor::CCfgSensor(CCfgDrive* group) : m_group(group) {}

std::string CCfgSensor::GetSensorTypeText(int type)
{
  const auto it = SensorTexts().find(type);
  return it != SensorTexts().end() ? it->second : std::string();
}

void CCfgSensor::SetSensor(const SSensor& sensor)
{
  m_group->GetDriveData().SetSensor(sensor);
}

void CCfgSensor::ClearSensor()
{
  m_group->GetDriveData().SetSensor({eSensorNone, false});
}

void CCfgSensor::ResetOptimized()
{
  SSensor sensor = m_group->GetDriveData().GetSensor();
  sensor.Optimized = false;
  m_group->GetDriveData().SetSensor(sensor);
}

int CCfgSensor::GetOptimizationState()
{
  // Only verdict 2 is weighed against the flag: it becomes 1 once the signals are optimised. Other
  // verdicts pass unchanged.
  const int verdict = m_group->GetOption(kOptionSensorOptimisation);
  if (verdict == 2)
    return m_group->GetDriveData().GetSensor().Optimized ? 1 : 2;
  return verdict;
}

std::string CCfgSensor::GetOptimizationHint()
{
  return LoadText(2551);
}

bool CCfgSensor::IsAvailable()
{
  // A type without an entry in SensorTexts, such as the one ClearSensor stores, hides the item.
  return m_group->IsDriveSystemSet() && !GetValueText().empty();
}

std::string CCfgSensor::GetValueText()
{
  return GetSensorTypeText(m_group->GetDriveData().GetSensor().Type);
}

std::string CCfgSensor::GetHintText()
{
  if (m_group->GetOption(kOptionSensorOptimisation) == 2 && !m_group->GetDriveData().GetSensor().Optimized)
    return GetOptimizationHint();
  return {};
}
