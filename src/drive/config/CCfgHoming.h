#pragma once
// The homing item of the Limits group: homing type and method as the drive and the assigned
// switches allow them, offset, search velocities, and torque limit and delay for homing on a
// mechanical stop, with the drive's defaults for values still unset.

#include <string>
#include <vector>

#include "CCfgItem.h"

class CCfgLimits;

// What a homing method homes on.
enum eHomingType : int32_t
{
  eHomingNegativeLimit = 0,
  eHomingNegativeLimitIndex = 1,
  eHomingPositiveLimit = 2,
  eHomingPositiveLimitIndex = 3,
  eHomingNegativeHome = 4,
  eHomingNegativeHomeIndex = 5,
  eHomingPositiveHome = 6,
  eHomingPositiveHomeIndex = 7,
  eHomingHome = 8,
  eHomingHomeIndex = 9,
  eHomingIndex = 10,
  eHomingCurrentPosition = 11,
  eHomingStop = 12,
  eHomingStopIndex = 13,
  eHomingNone = 14,
};

struct SHomingMethod {
  int32_t Method = 0;
  std::string DetailText;
  int32_t Type = eHomingNone;
  // 0: needs a positive limit switch, 1: a negative one, 2: nothing.
  int32_t LimitSwitchRequirement = 2;
};

class CCfgHoming : public CCfgItem
{
public:
  explicit CCfgHoming(CCfgLimits* group);

  static bool UsesSwitchSeekVelocity(int type);
  static bool UsesTargetSeekVelocity(int type);
  static int GetHomingType(int method);
  static std::string GetMethodText(const SHomingMethod& method);

  std::vector<int> GetTypes();
  std::vector<SHomingMethod> GetMethods(int type);
  std::string GetTypeText(int type);
  void SetMethod(const SHomingMethod& method);
  int GetOffset();
  void SetOffset(int offset);
  // The four getters below store the drive's default when the value is unset (0), velocities
  // and torque rounded to tens, and return what they stored.
  int GetTargetSeekVelocity();
  void SetTargetSeekVelocity(int velocity);
  int GetSwitchSeekVelocity();
  void SetSwitchSeekVelocity(int velocity);
  int GetTorqueLimit();
  void SetTorqueLimit(int limit);
  int GetBlockDetectionDelay();
  void SetBlockDetectionDelay(int delay);
  std::string GetPositionUnitText();
  std::string GetVelocityUnitText();
  std::string GetTorqueUnitText();
  std::string GetTorqueLimitCaption();
  double GetTorqueScale();
  std::string GetTorqueInfoText();

  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  bool IsSupported(int method);
  // The limit-switch requirements that the assigned limit switches meet.
  std::vector<int> SwitchDirections();
  bool IsOffered(int type, const std::vector<int>& directions);
  int DefaultVelocity(int parameter);
  bool IsLinearMotor();

  CCfgLimits* m_group;  // not owned
};
