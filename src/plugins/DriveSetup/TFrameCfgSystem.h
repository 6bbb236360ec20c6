#pragma once
// The container of the System group: load transmission, load-side encoder, units, load, thermal
// and over-voltage protection, each on its page. The load page is always there; the group tells
// which of the others the drive has and which can be switched off.

#include "CCfgExtEncoder.h"
#include "CCfgLoad.h"
#include "CCfgOverVoltageProtection.h"
#include "CCfgThermalConditions.h"
#include "CCfgUnits.h"
#include "TFrameCfgContainer.h"

class CCfgSystem;
class TDriveSystemsDB;

class TFrameCfgSystem : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group and database are borrowed.
  TFrameCfgSystem(QWidget* owner, CCfgSystem* group, TDriveSystemsDB* database);

  void CreateItemFrames() override;
  void UpdateItems() override;

private:
  bool ShowsPage(int item);

  CCfgSystem* m_systemGroup;  // not owned
  CCfgLoadTransmission m_loadTransmission;
  CCfgExtEncoder m_extEncoder;
  CCfgUnits m_units;
  CCfgLoad m_load;
  CCfgThermalConditions m_thermal;
  CCfgOverVoltageProtection m_overVoltage;
};
