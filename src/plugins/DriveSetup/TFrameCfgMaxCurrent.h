#pragma once
// The current-limit and velocity-limit pages of the Limits group. The current limit is a whole
// percentage of the motor's rated current, with what it amounts to in amperes and torque (or
// force) and a warning where the gear's short-term torque is exceeded; the velocity limit is in
// the user's velocity unit, captioned with the shaft it limits, with a warning where the gear's
// input speed is exceeded, and no higher than the motor's maximum speed. A limit not yet set
// takes the item's default when the page is shown.

#include <memory>

#include "TFrameCfgPage.h"

class CCfgLimits;
class CCfgMaxCurrent;
class CCfgMaxVelocity;

class TFrameCfgMaxCurrent : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgMaxCurrent(QWidget* owner, CCfgLimits* group, CCfgMaxCurrent* item);
  ~TFrameCfgMaxCurrent() override;

  void RefreshContent() override;

  TNumberBox* NumberBoxCurrent;
  QLabel* LabelValueInfo;
  QLabel* LabelGearInfo;

private:
  void ShowInfos();

  CCfgLimits* m_group;      // not owned
  CCfgMaxCurrent* m_item;   // not owned
  std::unique_ptr<CNumberInputHandler> m_current;
};

class TFrameCfgMaxVelocity : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgMaxVelocity(QWidget* owner, CCfgLimits* group, CCfgMaxVelocity* item);
  ~TFrameCfgMaxVelocity() override;

  void RefreshContent() override;

  QLabel* LabelVelocityCaption;
  TNumberBox* NumberBoxVelocity;
  QLabel* LabelVelocityUnit;
  QLabel* LabelMotorInfo;
  QLabel* LabelGearInfo;

private:
  CCfgLimits* m_group;       // not owned
  CCfgMaxVelocity* m_item;   // not owned
  std::unique_ptr<CNumberInputHandler> m_velocity;
};
