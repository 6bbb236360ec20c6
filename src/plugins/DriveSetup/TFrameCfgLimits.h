#pragma once
// The container of the Limits group: current and velocity limits, the lower and upper limit
// switches and the home switch (one page each for the "Schalter" item), homing and software
// position limits, each on its page.

#include "CCfgHoming.h"
#include "CCfgMaxCurrent.h"
#include "CCfgPosLimits.h"
#include "CCfgSwitches.h"
#include "TFrameCfgContainer.h"

class CCfgLimits;
class TFrameCfgItem;

class TFrameCfgLimits : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group is borrowed.
  TFrameCfgLimits(QWidget* owner, CCfgLimits* group);

  void CreateItemFrames() override;
  // The "Schalter" item shows on the lower limit switch's page first.
  TFrameCfgItem* PageOf(const CCfgItem* item) const override;

private:
  CCfgLimits* m_limitsGroup;  // not owned
  CCfgMaxCurrent m_maxCurrent;
  CCfgMaxVelocity m_maxVelocity;
  CCfgSwitches m_switches;
  CCfgHoming m_homing;
  CCfgPosLimits m_posLimits;
};
