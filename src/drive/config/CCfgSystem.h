#pragma once
// The System group's base: the working copy of the system data (load transmission, user units,
// load, thermal conditions, over-voltage threshold, load-side encoder) and the rules its items
// ask for. Reading and writing the drive belong to the controller family's group.

#include "CCfgGroup.h"
#include "CSysData.h"

class CCfgSystem : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' system data.
  CCfgSystem(IVX* device, ICfgDeviceAccess* access);
  ~CCfgSystem() override;

  CSysData& GetSysData() { return m_sysData; }

  // A rotary transmission, or none with a motor that is not linear.
  virtual bool IsRotarySystem();

protected:
  CSysData m_sysData;
};
