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
  // How an inertia at the load appears at the motor shaft: 1 / gear² and the transmission's share.
  virtual double GetReflectedInertiaFactor(const SLoadTransmission& transmission);
  // From the load unit to the drive's inertia parameter.
  virtual double GetLoadConversionFactor(const SLoadTransmission& transmission);
  // The highest over-voltage threshold in mV (0x2325 sub 3 in 10 mV); a failed online read throws.
  virtual unsigned GetMaxOverVoltageThreshold();
  virtual int GetMaxEncoderBits() { return 32; }
  virtual int GetMaxSingleturnBits() { return 22; }
  // Which item pages the System container shows, by item: 7 over-voltage protection, 8 load
  // transmission, 9 load-side encoder, 10 units, 11 a further item, 12 thermal conditions. The
  // mode is 0 for no page, 1 for a page with an on/off switch, 2 for a page; availability 0
  // means not for this drive. The controller family's group decides; here no item has a page.
  virtual int GetItemMode(int /*item*/) { return 0; }
  virtual int IsItemAvailable(int /*item*/) { return 0; }

protected:
  CSysData m_sysData;
};
