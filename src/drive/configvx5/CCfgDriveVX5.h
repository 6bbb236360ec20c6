#pragma once
// The Drive group of the VX5 family: reads motor, gear, Hall sensors, encoder, feedback sources
// and commutation from the drive's objects, and writes the whole drive system back in the
// drive's fixed order: motor, gear, sensors and encoder, commutation and sources, factor group,
// electrical time constant, default controller parameters. Before anything is written the whole
// sequence runs once with every value only checked against its object, so that a value an object
// cannot hold ends the apply with nothing written. A write that the drive refuses ends the
// sequence there; what was written before stays in the drive.

#include <functional>
#include <string>
#include <vector>

#include "CCfgDrive.h"
#include "CContParamsVX5.h"

class CCfgDriveVX5 : public CCfgDrive
{
public:
  CCfgDriveVX5(IVX* device, ICfgDeviceAccess* access);
  ~CCfgDriveVX5() override;

  // Group protocol.
  void UpdateFromDevice() override;
  void OnDataChanged(int event) override;
  void BeginEdit() override;
  void BeginApply() override;
  void WriteToDevice() override;
  void EndApply() override;
  void DiscardChanges() override;

  CDriveData& GetWorkingData() { return m_driveData; }
  bool IsMotorOrGearChanged() const { return m_motorOrGearChanged; }

  virtual void WriteDriveSystem(bool full);
  // WriteDriveSystem with every write only checked (ESetObjError::OutOfRange for a value its
  // object cannot hold), its reads made and the device settings left alone.
  void CheckDriveSystem(bool full);
  virtual std::string GetDriveCatalogNumber();
  virtual std::string GetMotorCatalogNumber();
  virtual SMotor ReadMotor();
  virtual SGear ReadGear();
  virtual SSensor ReadSensor();
  virtual SEncoder ReadEncoder();
  virtual SSignalSource ReadSignalSource();
  virtual int ReadCommutation();
  std::vector<int> GetCommutationSources() override;
  int GetOption(int option) override;
  // Warning 2009 when a motor that needs commutation has nothing to commutate with.
  void CheckCommutationSensor();

  // The steps of WriteDriveSystem.
  void WriteMotor();
  int GetPeakCurrentFactor();
  void WriteGear();
  void WriteEncoder(const CDriveData& stored);
  void WriteSensor();
  void WriteIncrementalEncoder();
  void WriteAbsoluteEncoder();
  void WriteCommutationAndSources();
  // The first commutation the motor and sensors allow, when the working copy holds another.
  void TakeAllowedCommutation();
  void WriteFactorGroup();
  void WriteElectricalTimeConstant();
  void SetupControllerParameters(bool motorOrGearChanged);
  void WriteAbsolutePositionLimits();

  // Text 2006 and, in a second line, why the controller parameters cannot be computed from the
  // drive data: no motor, a motor without resistance or rotor inertia, or no valid result.
  static std::string ControllerParameterFailureText(const CDriveData& drive);

  // Computes and writes the controller parameters, monitoring windows excluded, from the given
  // drive and system data (the System group passes its working copy).
  static void WriteControllerParameters(CCfgGroup& group, CDriveData& drive, CSysData& sys);

private:
  int GetSourceSelector(int source);
  // The whole drive system with the motor, or without it.
  bool WritesFullSystem();
  // The writes of WriteDriveSystem: checks only while CheckDriveSystem runs.
  void Write(const SObjRef& ref, int64_t value);
  void WriteText(const SObjRef& ref, const std::string& text);
  static void WriteControllerParameters(CCfgGroup& group, CDriveData& drive, CSysData& sys,
                                        const std::function<void(const SObjRef&, int64_t)>& write);

  bool m_motorOrGearChanged = false;
  bool m_checkOnly = false;  // set while CheckDriveSystem runs
};

// The feedback source a 0x2330 selector stands for (0 none, 1 Hall, 2 encoder, 3 load side).
int SourceFromSelector(int64_t selector, int64_t flags);
