#pragma once
// The current-limit and velocity-limit items of the Limits group, with the information lines and
// gear warnings that their pages show.

#include "CCfgItem.h"

class CCfgLimits;

class CCfgMaxCurrent : public CCfgItem
{
public:
  explicit CCfgMaxCurrent(CCfgLimits* group);

  bool IsAvailable() override;
  // "150 %"; empty while the limit is unset.
  std::string GetValueText() override;

  void SetMaxCurrent(int percent);
  void SetDefaultMaxCurrent();
  static double GetResolution() { return 0.1; }
  // Amperes at the limit.
  double GetMaxCurrent();
  // Nm at the output, or N for a linear motor.
  double GetMaxTorque();
  double GetGearRatio();
  std::string GetValueInfoText();
  std::string GetGearInfoText();

private:
  CCfgLimits* m_group;  // not owned
};

class CCfgMaxVelocity : public CCfgItem
{
public:
  explicit CCfgMaxVelocity(CCfgLimits* group);

  bool IsAvailable() override;
  std::string GetValueText() override;

  std::string GetVelocityCaption();
  std::string GetVelocityUnitText();
  // The gear's maximum input speed in the user's velocity unit; false without one.
  bool GetGearSpeedLimit(int& limit);
  std::string GetGearInfoText();
  void SetMaxVelocity(int value);
  // The group's default, the gear's limit where lower, cut to tens.
  void SetDefaultMaxVelocity();

private:
  CCfgLimits* m_group;  // not owned
};
