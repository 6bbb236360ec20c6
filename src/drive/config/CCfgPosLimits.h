#pragma once
// The software position limits item of the Limits group. Both limits 0: no limits; the group's
// defaults are offered as starting values then.

#include "CCfgItem.h"

class CCfgLimits;

class CCfgPosLimits : public CCfgItem
{
public:
  explicit CCfgPosLimits(CCfgLimits* group);

  bool HasLimits();
  int GetMinPosition();
  int GetMaxPosition();
  bool GetLimitsInSpeedMode();
  bool GetLimitsInHomingMode();
  void SetMinPosition(int position);
  void SetMaxPosition(int position);
  void SetLimitsInSpeedMode(bool on);
  void SetLimitsInHomingMode(bool on);
  std::string GetPositionUnitText();

  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgLimits* m_group;  // not owned
};
