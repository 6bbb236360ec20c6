/*
 * Owns the six items of the group and builds a page for each one the drive calls for. ShowsPage is
 * the single test behind both the list of paged items and the pages themselves, so the two agree
 * as long as the group's answers do not change in between. CreateItemFrames therefore renews the
 * list before it adds pages.
 */
#include "TFrameCfgSystem.h"

#include "CCfgSystem.h"
#include "ISys.h"
#include "TFrameCfgExtEncoder.h"
#include "TFrameCfgLoad.h"
#include "TFrameCfgLoadTransmission.h"
#include "TFrameCfgOverVoltage.h"
#include "TFrameCfgThermal.h"
#include "TFrameCfgUnits.h"

namespace {

// The group's numbers of its items.
constexpr int kItemOverVoltage = 7;
constexpr int kItemLoadTransmission = 8;
constexpr int kItemExtEncoder = 9;
constexpr int kItemUnits = 10;
constexpr int kItemThermal = 12;
constexpr int kModeWithSwitch = 1;

}  // namespace

TFrameCfgSystem::TFrameCfgSystem(QWidget* owner, CCfgSystem* group, TDriveSystemsDB* database)
  : TFrameCfgContainer(owner, group), m_systemGroup(group),
    m_loadTransmission(group), m_extEncoder(database, group), m_units(group), m_load(group),
    m_thermal(group), m_overVoltage(group)
{
  setObjectName("FrameCfgSystem");
  m_loadTransmission.SetInfo({8, LoadText(2707)});
  m_extEncoder.SetInfo({9, LoadText(2708)});
  m_units.SetInfo({10, LoadText(2709)});
  m_load.SetInfo({11, LoadText(2710)});
  m_thermal.SetInfo({12, LoadText(2711)});
  m_overVoltage.SetInfo({13, LoadText(2712)});
  m_items = {&m_loadTransmission, &m_extEncoder, &m_units, &m_load, &m_thermal, &m_overVoltage};
  // Needs the group pointer and the items set up above. Called from the constructor, it runs this
  // class's version.
  UpdateItems();
}

// Asks the group differently by item: the transmission needs only to be available, the external
// encoder must be available and have a mode other than 0, and for the others the mode alone
// counts.
bool TFrameCfgSystem::ShowsPage(int item)
{
  switch (item) {
    case kItemLoadTransmission:
      return m_systemGroup->IsItemAvailable(item) != 0;
    case kItemExtEncoder:
      return m_systemGroup->IsItemAvailable(item) != 0 && m_systemGroup->GetItemMode(item) != 0;
    default:
      return m_systemGroup->GetItemMode(item) != 0;
  }
}

void TFrameCfgSystem::UpdateItems()
{
  // The drive's motor decides (a linear motor has no load transmission).
  m_pagedItems = {&m_load};
  // Pairs the group's number with the item, as ShowsPage works on numbers and the list holds
  // pointers.
  const std::pair<int, const CCfgItem*> items[] = {{kItemLoadTransmission, &m_loadTransmission},
                                                   {kItemExtEncoder, &m_extEncoder},
                                                   {kItemUnits, &m_units},
                                                   {kItemThermal, &m_thermal},
                                                   {kItemOverVoltage, &m_overVoltage}};
  for (const auto& [number, item] : items)
    if (ShowsPage(number))
      m_pagedItems.push_back(item);
}

void TFrameCfgSystem::CreateItemFrames()
{
  UpdateItems();
  // Mode 1 gives a page with a switch, and another mode such as 2 a page without one; mode 0 is
  // already sorted out by ShowsPage. With alwaysSwitch set the mode is not asked.
  const auto add = [this](int item, TFrameCfgItem* page, bool alwaysSwitch = false) {
    AddItemFrame(page, alwaysSwitch || m_systemGroup->GetItemMode(item) == kModeWithSwitch);
  };
  // A transmission can be there or not: its page has a switch, like the gear's.
  if (ShowsPage(kItemLoadTransmission))
    add(kItemLoadTransmission, new TFrameCfgLoadTransmission(this, m_systemGroup, &m_loadTransmission), true);
  if (ShowsPage(kItemExtEncoder))
    add(kItemExtEncoder, new TFrameCfgExtEncoder(this, m_systemGroup, &m_extEncoder));
  if (ShowsPage(kItemUnits))
    add(kItemUnits, new TFrameCfgUnits(this, m_systemGroup, &m_units));
  // Added without a test, just as UpdateItems lists the load item unconditionally.
  AddItemFrame(new TFrameCfgLoad(this, m_systemGroup, &m_load));
  if (ShowsPage(kItemThermal))
    add(kItemThermal, new TFrameCfgThermal(this, m_systemGroup, &m_thermal));
  if (ShowsPage(kItemOverVoltage))
    add(kItemOverVoltage, new TFrameCfgOverVoltage(this, m_systemGroup, &m_overVoltage));
}
