#pragma once
// The Limits group's base: the working copy of the limits data (current and velocity limits,
// switches, homing, software position limits) and the drive facts its items ask for. Reading and
// writing the drive belong to the controller family's group.

#include <string>

#include "CCfgGroup.h"
#include "CLimitsData.h"

class CCfgLimits : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' limits data.
  CCfgLimits(IVX* device, ICfgDeviceAccess* access);
  ~CCfgLimits() override;

  CLimitsData& GetLimitsData() { return m_limitsData; }

  // The position feedback in use delivers an index pulse.
  virtual bool HasIndexPulse();
  // Rated current x torque constant (x 0.001 unless linear) x gear ratio: torque (force) per
  // thousandth of the rated current.
  virtual double GetCurrentToTorqueFactor();
  virtual std::string GetDigInName(const SDigIn& digIn);
  virtual int GetMinPositionBound() { return -2000000000; }
  virtual int GetMaxPositionBound() { return 2000000000; }
  // The bounds in user position units, where they are narrower.
  virtual int GetDefaultMinPosition();
  virtual int GetDefaultMaxPosition();
  // Percent of the rated current (0x60E0 in thousandths).
  virtual int GetDefaultMaxCurrent();
  // The description's default of 0x6080.
  virtual int GetDefaultMaxVelocity();
  // The description's high limit of 0x6080: the fastest the drive takes. 0 when the description
  // gives none below the top of the object's type, which is no limit of the drive.
  virtual int64_t GetDriveMaxVelocity();

  // The factor group's factors; 1.0 without CANopen services.
  double GetVelocityFactor() const;
  double GetPositionFactor() const;
  bool HasVelocityFactor() const;

protected:
  CLimitsData m_limitsData;
};
