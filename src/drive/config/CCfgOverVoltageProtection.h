#pragma once
// The over-voltage protection item of the System group: the threshold of the motor supply in
// volts, capped at the drive's maximum, and a recommended threshold from a measurement.

#include "CCfgGroup.h"
#include "CCfgItem.h"

class CCfgSystem;

class CCfgOverVoltageProtection : public CCfgItem
{
public:
  explicit CCfgOverVoltageProtection(CCfgSystem* group);

  double GetThreshold();
  // The threshold as the page's input and the overview both show it: volts rounded to whole
  // tenths, so the two never read differently.
  double GetShownThreshold();
  static constexpr int kShownDecimals = 1;
  // Truncated to mV; values above the maximum store the maximum.
  void SetThreshold(double volts);
  // Drive parameter 23 with its maximum in hundredths of a volt of the group's maximum.
  SDriveParameterInfo GetThresholdLimits();
  static double GetResolution() { return 0.01; }
  // 1.15 x the measured supply voltage; false, with nothing stored, when it cannot be read.
  bool SetDefaultThreshold();
  // The mean of three readings 25 ms apart; blocks the caller about 75 ms.
  bool MeasureSupplyVoltage(unsigned& millivolts);

  bool IsAvailable() override;
  std::string GetValueText() override;
  std::string GetHintText() override;
  void SetDefaults() override;

private:
  void Store(double millivolts);

  CCfgSystem* m_group;  // not owned
};
