/*
 * Reads and edits the position limits in the Limits group's data and keeps no values of its own.
 * The position getters and the summary text depend on HasLimits, which judges both limits
 * together. Each setter copies the stored record, changes one field and stores the whole record
 * again, so the other three fields survive.
 */
#include "CCfgPosLimits.h"

#include "CCfgLimits.h"
#include "CCfgUnits.h"
#include "CDeviceSettings.h"
#include "CSysData.h"

CCfgPosLimits::CCfgPosLimits(CCfgLimits* group) : m_group(group) {}

bool CCfgPosLimits::HasLimits()
{
  const SPosLimits limits = m_group->GetLimitsData().GetPosLimits();
  // One limit other than 0 is enough: -500 and 0 count as limits, and the 0 is then a real upper
  // limit.
  return limits.LowerLimit != 0 || limits.UpperLimit != 0;
}

int CCfgPosLimits::GetMinPosition()
{
  return HasLimits() ? m_group->GetLimitsData().GetPosLimits().LowerLimit : m_group->GetDefaultMinPosition();
}

int CCfgPosLimits::GetMaxPosition()
{
  return HasLimits() ? m_group->GetLimitsData().GetPosLimits().UpperLimit : m_group->GetDefaultMaxPosition();
}

bool CCfgPosLimits::GetLimitsInSpeedMode()
{
  return m_group->GetLimitsData().GetPosLimits().LimitsInSpeedMode;
}

bool CCfgPosLimits::GetLimitsInHomingMode()
{
  return m_group->GetLimitsData().GetPosLimits().LimitsInHomingMode;
}

// Storing a value other than 0 makes HasLimits true for both sides: from 0/0, setting -1000 makes
// GetMaxPosition return the stored 0 instead of the group's default.
void CCfgPosLimits::SetMinPosition(int position)
{
  SPosLimits limits = m_group->GetLimitsData().GetPosLimits();
  limits.LowerLimit = position;
  m_group->GetLimitsData().SetPosLimits(limits);
}

void CCfgPosLimits::SetMaxPosition(int position)
{
  SPosLimits limits = m_group->GetLimitsData().GetPosLimits();
  limits.UpperLimit = position;
  m_group->GetLimitsData().SetPosLimits(limits);
}

void CCfgPosLimits::SetLimitsInSpeedMode(bool on)
{
  SPosLimits limits = m_group->GetLimitsData().GetPosLimits();
  limits.LimitsInSpeedMode = on;
  m_group->GetLimitsData().SetPosLimits(limits);
}

void CCfgPosLimits::SetLimitsInHomingMode(bool on)
{
  SPosLimits limits = m_group->GetLimitsData().GetPosLimits();
  limits.LimitsInHomingMode = on;
  m_group->GetLimitsData().SetPosLimits(limits);
}

std::string CCfgPosLimits::GetPositionUnitText()
{
  // The unit comes from the device settings' system data, not from the System group's working copy
  // that the units item edits.
  return CCfgUnits::GetUnitText(m_group->GetDeviceSettings()->GetSysData()->GetUnits().PositionUnit);
}

bool CCfgPosLimits::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgPosLimits::GetValueText()
{
  if (!HasLimits())
    return {};
  const SPosLimits limits = m_group->GetLimitsData().GetPosLimits();
  const std::string unit = GetPositionUnitText();
  return JoinValueTexts({std::to_string(limits.LowerLimit) + " " + unit, std::to_string(limits.UpperLimit) + " " + unit});
}
