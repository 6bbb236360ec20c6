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
  // The motor's maximum speed in the user's velocity unit: its no-load speed at nominal voltage,
  // nominal voltage / torque constant, as the identification wizard takes it. No limit may lie
  // above it. False for a linear motor and for motor data without the two values.
  bool GetMotorSpeedLimit(int& limit);
  // The fastest the drive takes, the high limit its description gives 0x6080; false when the
  // description gives none below the type's top.
  bool GetDriveSpeedLimit(int& limit);
  // Where the input stops: the motor's speed or the drive's limit, whichever is lower.
  enum class eSpeedBound { None, Motor, Drive };
  eSpeedBound GetSpeedLimit(int& limit);
  // "At most ...": why the input stops where it does; empty when nothing but the type bounds it.
  std::string GetSpeedLimitInfoText();
  void SetMaxVelocity(int value);
  // The group's default, the gear's, the motor's or the drive's limit where lower, cut to tens.
  void SetDefaultMaxVelocity();

private:
  CCfgLimits* m_group;  // not owned
};
