#pragma once
// The Tuning group's base: the working copy of the tuning data. Reading and writing the drive
// belong to the controller family's group.

#include "CCfgGroup.h"
#include "CTuningData.h"

class CCfgTuning : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' tuning data.
  CCfgTuning(IVX* device, ICfgDeviceAccess* access);
  ~CCfgTuning() override;

  CTuningData& GetTuningData() { return m_tuningData; }

protected:
  CTuningData m_tuningData;
};
