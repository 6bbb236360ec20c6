#pragma once
// The Limits group of the VX5 family: current and velocity limits, limit and home switches,
// homing, software position limits, read from and written to the drive's objects.

#include <vector>

#include "CCfgLimits.h"

class CCfgLimitsVX5 : public CCfgLimits
{
public:
  CCfgLimitsVX5(IVX* device, ICfgDeviceAccess* access);
  ~CCfgLimitsVX5() override;

  void UpdateFromDevice() override;
  void BeginEdit() override;
  void BeginApply() override;
  void WriteToDevice() override;
  void DiscardChanges() override;

  virtual void WriteMaxCurrent();
  virtual void WriteMaxVelocity();
  virtual void WriteSwitches();
  virtual void WriteHomingLimits();
  virtual void WritePosLimits();
  virtual uint32_t ReadMaxCurrent();
  virtual uint32_t ReadMaxVelocity();
  virtual std::vector<SDigIn> ReadNegativeLimitSwitches();
  virtual std::vector<SDigIn> ReadPositiveLimitSwitches();
  virtual SDigIn ReadHomeSwitch();
  virtual SPosLimits ReadPosLimits();
  virtual SHoming ReadHoming();
  // The working copy's homing torque stands for the drive's present value.
  virtual bool IsHomingTorqueUnchanged();

private:
  int32_t TorqueFromDrive(int64_t raw);
  void RaiseInputsInUse(int input);
  // Bits of the drive's mask object (8 for an UNSIGNED8).
  int MaskBits(const SObjRef& ref) const;
  // Every switch on an input that the objects taking it have a bit for; std::runtime_error
  // naming the input and the inputs the drive takes otherwise, before anything is written.
  void CheckSwitchInputs() const;
};
