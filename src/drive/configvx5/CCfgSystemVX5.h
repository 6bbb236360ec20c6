#pragma once
// The System group of the VX5 family: load transmission, user units with the factor group, load,
// thermal conditions, over-voltage threshold and the load-side encoder, read from and written to
// the drive; every apply ends with fresh default controller parameters for the load applied.

#include "CCfgSystem.h"
#include "SFraction.h"

class CCfgSystemVX5 : public CCfgSystem
{
public:
  CCfgSystemVX5(IVX* device, ICfgDeviceAccess* access);
  ~CCfgSystemVX5() override;

  void UpdateFromDevice() override;
  void BeginEdit() override;
  void BeginApply() override;
  void WriteToDevice() override;
  void DiscardChanges() override;

  virtual void WriteOverVoltageThreshold();
  virtual void WriteControllerDefaults();
  virtual void WriteThermal();
  virtual void WriteExtEncoder();
  virtual void WriteLoad();
  virtual void WriteUnits();
  virtual double CalcLoadConversionFactor(bool rotaryMotor, const SLoadTransmission& transmission);
  int GetItemMode(int item) override;
  int IsItemAvailable(int item) override;
  virtual uint32_t ReadOverVoltageThreshold();
  virtual uint32_t GetMaxOverVoltage();
  virtual SThermal ReadThermal();
  virtual SLoadTransmission ReadLoadTransmission();
  virtual SUnits ReadUnits();
  virtual double ReadLoad();
  virtual bool IsLoadUnchanged();
  virtual SExtEncoder ReadExtEncoder();

  int64_t GetEncoderIncrements();
  int64_t GetPositionEncoderIncrements();
  // Travel per motor revolution as Denominator / Numerator µm.
  SFraction GetLinearFeed();
  void WriteFactorGroup();
  void WriteIncrementalExtEncoder();
  void WriteAbsoluteExtEncoder();

private:
  bool IsLinearMotor();
  // Throws the refusal of a value its object cannot hold, before anything is written.
  void CheckValues();
};

// Step sizes (µm per increment) of a linear measuring system, in exact fractions.
SFraction StepFromIncrements(int64_t increments, const SFraction& feed);
int32_t IncrementsFromStep(const SFraction& step, const SFraction& feed);
SFraction StepFromAbsoluteGain(const SFraction& gain, int bits, const SFraction& feed);
SFraction AbsoluteGainFromStep(const SFraction& step, int bits, const SFraction& feed);
