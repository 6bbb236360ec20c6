#pragma once
// The software position limits page of the Limits group: whether the drive has them (the
// page's switch; off stores 0 for both), the lower and the upper limit in the user's position
// unit within the drive's range and the other limit, and whether they also act in the velocity
// and torque modes and while homing. Switched on without limits, the page takes the group's
// default limits.

#include <memory>

#include "TFrameCfgPage.h"

class CCfgLimits;
class CCfgPosLimits;

class TFrameCfgPosLimits : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgPosLimits(QWidget* owner, CCfgLimits* group, CCfgPosLimits* item);
  ~TFrameCfgPosLimits() override;

  void RefreshContent() override;
  void OnSwitch(bool on) override;

  TNumberBox* NumberBoxMin;
  QLabel* LabelMinUnit;
  TNumberBox* NumberBoxMax;
  QLabel* LabelMaxUnit;
  QCheckBox* CheckBoxSpeedMode;
  QCheckBox* CheckBoxHomingMode;

private:
  void ShowRanges();

  CCfgLimits* m_group;     // not owned
  CCfgPosLimits* m_item;   // not owned
  std::unique_ptr<CNumberInputHandler> m_min;
  std::unique_ptr<CNumberInputHandler> m_max;
};
