#pragma once
// The Operation group of the VX5 family: controlled variable, set-point source and its scaling,
// profile source and the two start-up options, read from and written to the drive; the drive's
// modes of operation follow from them.

#include "CCfgOperation.h"

class CCfgOperationVX5 : public CCfgOperation
{
public:
  CCfgOperationVX5(IVX* device, ICfgDeviceAccess* access);
  ~CCfgOperationVX5() override;

  void UpdateFromDevice() override;
  void BeginEdit() override;
  void BeginApply() override;
  void WriteToDevice() override;
  void DiscardChanges() override;

  virtual void WriteControl();
  virtual void WriteOpMode();
  virtual SControl ReadControl();
  virtual SSignalScaling ReadSetpointScaling();
};

// Numerator and denominator of a gain packed into one object value: the upper and lower half
// of an object of the given size in bytes, each a signed number.
void UnpackGain(int64_t value, int size, int64_t& numerator, int64_t& denominator);
