#pragma once
// The user-units item of the System group: position and velocity unit and the side of the drive
// train they refer to, the units that make sense for the configured mechanics, the unit texts
// every page shows, and the increments per revolution of the reference. Also the exact ratio
// helpers with which the System group scales between increments and user units.

#include <map>
#include <string>
#include <vector>

#include "CCfgItem.h"
#include "CSysData.h"
#include "SFraction.h"

class CCfgSystem;

class CCfgUnits : public CCfgItem
{
public:
  explicit CCfgUnits(CCfgSystem* group);

  bool IsAvailable() override;
  std::string GetValueText() override;
  void SetDefaults() override;

  static std::string GetUnitText(int unit);
  static std::string GetUnitRefText(int reference);
  // Reference 0 reads "Läuferstab" while a linear motor is configured, else "Antriebswelle".
  void UpdateUnitRefTexts();
  void GetSelectableUnits(std::vector<int>& positionUnits, std::vector<int>& velocityUnits);
  std::vector<int> GetUnitRefs();
  void SetPositionUnit(int unit);
  void SetVelocityUnit(int unit);
  void SetUnitRef(int reference);
  // Increments per revolution of the reference while the unit is "inc" ("inc/s"); 0 otherwise
  // and when the drive cannot be read.
  int GetPositionIncrements();
  int GetVelocityIncrements();

private:
  int MotorType() const;
  SFraction GearRatio() const;

  CCfgSystem* m_group;  // not owned
};

// The gear ratio, times the rotary transmission when the units refer to the load; reduced.
SFraction CalcDriveTrainRatio(const SFraction& gearRatio, const SLoadTransmission& transmission, int reference);
// Position units per revolution of the drive shaft, by the position unit; reduced.
SFraction CalcPositionUnitRatio(int increments, bool withGear, const SFraction& gearRatio,
                                const SLoadTransmission& transmission, const SUnits& units);
// The value at a resolution of 1e-9; 1/1 instead of a zero numerator.
SFraction DoubleToFraction(double value);
