#pragma once
// The set-point item of the Operation group: controlled variable, set-point source, where motion
// profiles are computed, the set-point connector and the scaling of a set-point signal, with the
// profile parameters recommended for a master that computes the profiles.

#include <string>
#include <vector>

#include "CCfgItem.h"
#include "COperationData.h"
#include "SValueRow.h"

class CCfgOperation;


class CCfgControl : public CCfgItem
{
public:
  explicit CCfgControl(CCfgOperation* group);

  bool IsAvailable() override;
  std::string GetValueText() override;
  // Position, by communication, profiles in the drive; no connector, both options off.
  void SetDefaults() override;

  static std::string GetControlValueText(int value);
  static std::string GetSetpointSourceText(int source);
  static std::string GetProfileSourceText(int source);

  std::vector<int> GetControlValues();
  std::vector<int> GetSetpointSources();
  std::vector<int> GetProfileSources();
  // Velocity, acceleration, deceleration and jerk, read from the drive; a failed read throws.
  std::vector<SValueRow> GetRecommendedProfileParams();

  void SetControlValue(int value);
  void SetSetpointSource(int source);
  void SetProfileSource(int source);
  void SetSignalConnector(const SConnector& connector);
  void SetEncoderResolution(int resolution);
  void SetSignalGain(int numerator, int denominator);
  void SetSignalOffset(int offset);
  void SetSignalLowerLimit(int limit);
  void SetSignalUpperLimit(int limit);

private:
  CCfgOperation* m_group;  // not owned
};
