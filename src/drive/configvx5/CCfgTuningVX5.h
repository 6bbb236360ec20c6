#pragma once
// The Tuning group of the VX5 family: whether the controller and the profile parameters were
// changed from their defaults, kept by the drive in bits 2 and 3 of 0x2605.

#include "CCfgTuning.h"

class CCfgTuningVX5 : public CCfgTuning
{
public:
  CCfgTuningVX5(IVX* device, ICfgDeviceAccess* access);
  ~CCfgTuningVX5() override;

  void UpdateFromDevice() override;
  void BeginEdit() override;
  void WriteToDevice() override;
  void DiscardChanges() override;

  // Reads 0x2605, sets or clears bits 2 and 3 from the working copy and writes it back; the other
  // bits stay as the drive has them.
  virtual void WriteFlags();
  virtual bool ReadContParamsModified();
  virtual bool ReadProfileParamsModified();
};
