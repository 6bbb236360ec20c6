/*
 * Assigns digital inputs to the negative limit, positive limit and home switches in the Limits
 * group's data. The limit switches are lists of which the first entry is shown and replaced, while
 * the home switch is a single record. A member without an input name reports itself unavailable,
 * and the container leaves it out of its summary.
 */
#include "CCfgSwitches.h"

#include "CCfgLimits.h"
#include "ISys.h"

namespace {

// Takes the list by value, so the change is made on a copy and reaches the data only through the
// given setter. With inputs A and B stored, setting X gives X and B; an empty list becomes just X.
void SetFirst(std::vector<SDigIn> list, const SDigIn& digIn, CLimitsData& data,
              void (CLimitsData::*store)(const std::vector<SDigIn>&))
{
  if (list.empty())
    list.push_back(digIn);
  else
    list.front() = digIn;
  (data.*store)(list);
}

const SCfgItemInfo& MemberInfo(int member)
{
  // The order must match m_items in CCfgSwitches, whose constructor pairs the two by index. The
  // member index must be 0 to 2, as it is not checked.
  static const SCfgItemInfo infos[] = {{-1, LoadText(2716)}, {-1, LoadText(2717)}, {-1, LoadText(2718)}};
  return infos[member];
}

}  // namespace

CCfgNegativeLimitSwitch::CCfgNegativeLimitSwitch(CCfgLimits* group) : m_group(group) {}

void CCfgNegativeLimitSwitch::SetDigIn(const SDigIn& digIn)
{
  CLimitsData& data = m_group->GetLimitsData();
  SetFirst(data.GetNegativeLimitSwitches(), digIn, data, &CLimitsData::SetNegativeLimitSwitches);
}

void CCfgNegativeLimitSwitch::ClearDigIn()
{
  // Drops the whole list, including the further entries that SetDigIn keeps.
  m_group->GetLimitsData().SetNegativeLimitSwitches({});
}

bool CCfgNegativeLimitSwitch::IsAvailable()
{
  return m_group->IsDriveSystemSet() && !GetValueText().empty();
}

std::string CCfgNegativeLimitSwitch::GetValueText()
{
  const auto& list = m_group->GetLimitsData().GetNegativeLimitSwitches();
  return list.empty() ? std::string() : m_group->GetDigInName(list.front());
}

CCfgPositiveLimitSwitch::CCfgPositiveLimitSwitch(CCfgLimits* group) : m_group(group) {}

void CCfgPositiveLimitSwitch::SetDigIn(const SDigIn& digIn)
{
  CLimitsData& data = m_group->GetLimitsData();
  SetFirst(data.GetPositiveLimitSwitches(), digIn, data, &CLimitsData::SetPositiveLimitSwitches);
}

void CCfgPositiveLimitSwitch::ClearDigIn()
{
  m_group->GetLimitsData().SetPositiveLimitSwitches({});
}

bool CCfgPositiveLimitSwitch::IsAvailable()
{
  return m_group->IsDriveSystemSet() && !GetValueText().empty();
}

std::string CCfgPositiveLimitSwitch::GetValueText()
{
  const auto& list = m_group->GetLimitsData().GetPositiveLimitSwitches();
  return list.empty() ? std::string() : m_group->GetDigInName(list.front());
}

CCfgHomeSwitch::CCfgHomeSwitch(CCfgLimits* group) : m_group(group) {}

void CCfgHomeSwitch::SetDigIn(const SDigIn& digIn)
{
  m_group->GetLimitsData().SetHomeSwitch(digIn);
}

void CCfgHomeSwitch::ClearDigIn()
{
  m_group->GetLimitsData().SetHomeSwitch(SDigIn{});
}

bool CCfgHomeSwitch::IsAvailable()
{
  return m_group->IsDriveSystemSet() && !GetValueText().empty();
}

std::string CCfgHomeSwitch::GetValueText()
{
  const SDigIn& home = m_group->GetLimitsData().GetHomeSwitch();
  // The home switch has no list that could be empty, so a connector number of 0 or less marks it
  // as not assigned.
  return home.connector.number > 0 ? m_group->GetDigInName(home) : std::string();
}

CCfgSwitches::CCfgSwitches(CCfgLimits* group)
  : m_group(group), m_negative(group), m_positive(group), m_home(group), m_items{&m_negative, &m_positive, &m_home}
{
  for (int i = 0; i < 3; ++i)
    m_items[i]->SetInfo(MemberInfo(i));
}

bool CCfgSwitches::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgSwitches::GetValueText()
{
  std::vector<std::string> parts;
  for (CCfgItem* item : m_items)
    if (IsCfgItemAvailable(item))
      parts.push_back(item->GetTitle() + ": " + item->GetValueTextOrDash());
  return parts.empty() ? std::string("-") : JoinValueTexts(parts);
}
