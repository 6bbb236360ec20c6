#pragma once
// The Drive group's container: the six item models of the group (motor, gear, Hall sensors,
// encoder, signal assignment, commutation) with their titles and icons, and their pages: the
// gear, Hall sensor and encoder pages only where the drive has the feature. A motor set in the
// working copy makes the overview bring the later groups in line after the next successful
// apply.

#include "CCfgCommutation.h"
#include "CCfgEncoder.h"
#include "CCfgGear.h"
#include "CCfgMotor.h"
#include "CCfgSensor.h"
#include "CCfgSignalSource.h"
#include "TFrameCfgContainer.h"

class CCfgDrive;
class TDriveSystemsDB;

class TFrameCfgDrive : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group and database are borrowed.
  TFrameCfgDrive(QWidget* owner, CCfgDrive* group, TDriveSystemsDB* database);
  ~TFrameCfgDrive() override;

  void CreateItemFrames() override;
  bool NeedsFollowingRefresh() override { return m_motorChanged; }
  void UpdateItems() override;

  CCfgMotor& GetMotor() { return m_motor; }
  CCfgSensor& GetSensor() { return m_sensor; }

private:
  static void OnDriveDataEventCallback(void* context, eNotify event);
  void UpdateItemInfo();

  CCfgDrive* m_driveGroup;       // not owned
  TDriveSystemsDB* m_database;   // not owned
  CCfgMotor m_motor;
  CCfgGear m_gear;
  CCfgSensor m_sensor;
  CCfgEncoder m_encoder;
  CCfgSignalSource m_signalSource;
  CCfgCommutation m_commutation;
  bool m_motorChanged = false;
};
