#include "TFrameCfgSystem.h"

#include "CCfgSystem.h"
#include "ISys.h"
#include "TFrameCfgLoad.h"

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
  m_pagedItems = {&m_load};
}

void TFrameCfgSystem::CreateItemFrames()
{
  AddItemFrame(new TFrameCfgLoad(this, m_systemGroup, &m_load));
}
