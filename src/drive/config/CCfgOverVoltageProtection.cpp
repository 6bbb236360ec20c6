#include "CCfgOverVoltageProtection.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "CCfgExtEncoder.h"
#include "CParameter.h"
#include "CCfgSystem.h"
#include "ICfgDeviceAccess.h"
#include "ISys.h"

namespace {

constexpr int kThresholdParameter = 23;
constexpr double kRecommendationFactor = 1.15;
constexpr int kReadings = 3;
constexpr auto kReadingPause = std::chrono::milliseconds(25);

}  // namespace

CCfgOverVoltageProtection::CCfgOverVoltageProtection(CCfgSystem* group) : m_group(group) {}

double CCfgOverVoltageProtection::GetThreshold()
{
  return m_group->GetSysData().GetOverVoltageThreshold() / 1000.0;
}

double CCfgOverVoltageProtection::GetShownThreshold()
{
  // Rounded in whole millivolts: no binary rounding error decides the last digit.
  const uint64_t tenths = (uint64_t(m_group->GetSysData().GetOverVoltageThreshold()) + 50) / 100;
  return double(tenths) / 10.0;
}

void CCfgOverVoltageProtection::Store(double millivolts)
{
  const unsigned maximum = m_group->GetMaxOverVoltageThreshold();
  if (!(millivolts <= maximum))  // NaN stores the maximum too
    m_group->GetSysData().SetOverVoltageThreshold(maximum);
  else
    m_group->GetSysData().SetOverVoltageThreshold(millivolts > 0 ? static_cast<unsigned>(millivolts) : 0u);
}

void CCfgOverVoltageProtection::SetThreshold(double volts)
{
  Store(volts * 1000.0);
}

SDriveParameterInfo CCfgOverVoltageProtection::GetThresholdLimits()
{
  SDriveParameterInfo info = m_group->GetParameterInfo(kThresholdParameter);
  info.Maximum = std::llround(m_group->GetMaxOverVoltageThreshold() / 1000.0 / GetResolution());
  return info;
}

bool CCfgOverVoltageProtection::MeasureSupplyVoltage(unsigned& millivolts)
{
  ICfgDeviceAccess* access = m_group->GetAccess();
  if (!access)
    return false;
  double sum = 0.0;
  for (int i = 0; i < kReadings; ++i) {
    unsigned reading = 0;
    if (!access->GetMotorSupplyVoltage(reading))
      return false;
    sum += reading;
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + kReadingPause);
  }
  millivolts = static_cast<unsigned>(sum / kReadings);
  return true;
}

bool CCfgOverVoltageProtection::SetDefaultThreshold()
{
  unsigned supply = 0;
  if (!MeasureSupplyVoltage(supply))
    return false;
  Store(supply * kRecommendationFactor / 1000.0 * 1000.0);
  return true;
}

bool CCfgOverVoltageProtection::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgOverVoltageProtection::GetValueText()
{
  return FormatMaxDecimals(GetShownThreshold(), kShownDecimals) + " " + LoadText(1612);
}

std::string CCfgOverVoltageProtection::GetHintText()
{
  try {
    if (m_group->GetSysData().GetOverVoltageThreshold() < m_group->GetMaxOverVoltageThreshold())
      return {};
    return LoadText(2558);
  } catch (...) {
    return {};
  }
}

void CCfgOverVoltageProtection::SetDefaults()
{
  SetDefaultThreshold();
}
