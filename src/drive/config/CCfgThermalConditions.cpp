/*
 * Edits the thermal record in the System group's working copy and turns it into texts. Two
 * constant tables, loaded at first use, supply both the choices offered and their names, so a new
 * entry appears in both. The setters change one field of the record and store it whole.
 */
#include "CCfgThermalConditions.h"

#include <map>

#include "CCfgSystem.h"
#include "ISys.h"

namespace {

const std::map<int, std::string>& ModeTexts()
{
  static const std::map<int, std::string> texts = {{0, LoadText(2553)}, {1, LoadText(2554)}};
  return texts;
}

const std::map<int, std::string>& MountingTexts()
{
  static const std::map<int, std::string> texts = {{eMountingMetalFlange, LoadText(2512)},
                                                   {eMountingPlasticFlange, LoadText(2513)}};
  return texts;
}

// The map is sorted by key, so the choices come in ascending order of their values, whatever the
// order in the table: modes 0, then 1.
std::vector<int> Keys(const std::map<int, std::string>& table)
{
  std::vector<int> keys;
  for (const auto& [key, text] : table)
    keys.push_back(key);
  return keys;
}

std::string Lookup(const std::map<int, std::string>& table, int key)
{
  const auto it = table.find(key);
  // A key outside the table gives an empty text, so a stored value without a name does not fail.
  return it != table.end() ? it->second : std::string();
}

}  // namespace

CCfgThermalConditions::CCfgThermalConditions(CCfgSystem* group) : m_group(group) {}

std::vector<int> CCfgThermalConditions::GetTemperatureModes()
{
  return Keys(ModeTexts());
}

std::string CCfgThermalConditions::GetTemperatureModeText(int mode)
{
  return Lookup(ModeTexts(), mode);
}

std::vector<int> CCfgThermalConditions::GetMountings()
{
  return Keys(MountingTexts());
}

std::string CCfgThermalConditions::GetMountingText(int mounting)
{
  return Lookup(MountingTexts(), mounting);
}

void CCfgThermalConditions::SetMounting(int mounting)
{
  SThermal thermal = m_group->GetSysData().GetThermal();
  // Stored as given, without a check against GetMountings.
  thermal.Mounting = mounting;
  m_group->GetSysData().SetThermal(thermal);
}

void CCfgThermalConditions::SetAmbientTemperature(int celsius)
{
  SThermal thermal = m_group->GetSysData().GetThermal();
  thermal.AmbientTemperature = celsius;
  m_group->GetSysData().SetThermal(thermal);
}

void CCfgThermalConditions::SetUseTemperatureSensor(bool use)
{
  SThermal thermal = m_group->GetSysData().GetThermal();
  thermal.UseTemperatureSensor = use;
  m_group->GetSysData().SetThermal(thermal);
}

bool CCfgThermalConditions::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgThermalConditions::GetValueText()
{
  const SThermal& thermal = m_group->GetSysData().GetThermal();
  // With the sensor in use the ambient temperature and mounting play no part in the summary,
  // though both stay stored and show again after switching back to the model.
  if (thermal.UseTemperatureSensor)
    return JoinValueTexts({LoadText(2554)});
  return JoinValueTexts({LoadText(2553), std::to_string(thermal.AmbientTemperature) + " " + LoadText(1610),
                         GetMountingText(thermal.Mounting)});
}

void CCfgThermalConditions::SetDefaults()
{
  // Goes through the setter, which rereads the record, so temperature and mounting are kept.
  SetUseTemperatureSensor(false);
}
