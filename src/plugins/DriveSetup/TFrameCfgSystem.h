#pragma once
// The container of the System group: load transmission, load-side encoder, units, load, thermal
// and over-voltage protection. The load has its page here; the others are listed by the
// overview with their value texts.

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

private:
  CCfgSystem* m_systemGroup;  // not owned
  CCfgLoadTransmission m_loadTransmission;
  CCfgExtEncoder m_extEncoder;
  CCfgUnits m_units;
  CCfgLoad m_load;
  CCfgThermalConditions m_thermal;
  CCfgOverVoltageProtection m_overVoltage;
};
