#pragma once
// The Drive group's base: the working copy of the drive data (motor, gear, encoder, sensor,
// feedback sources, commutation) and the rules that its items ask for. Reading and writing the
// drive belong to the controller family's group.

#include <vector>

#include "CCfgGroup.h"
#include "CDriveData.h"
#include "ProductTypes.h"

class CCfgDrive : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' drive data.
  CCfgDrive(IVX* device, ICfgDeviceAccess* access);
  ~CCfgDrive() override;

  CDriveData& GetDriveData() { return m_driveData; }

  // 2: the motor type (0, 1 or 2, else 0). 3: sensor-signal optimisation, 0 not possible,
  // 1 possible, 2 recommended. Other options: 0.
  virtual int GetOption(int option);
  // The commutation types the working copy's motor and sensors allow, ascending; none here.
  virtual std::vector<int> GetCommutationSources() { return {}; }
  virtual std::vector<int> GetSensorTypes();
  // 1 sensor, 2 motor encoder, 3 load-side encoder, as far as configured.
  virtual std::vector<int> GetPositionSources();
  virtual std::vector<int> GetVelocitySources();
  static int PickPreferredPositionSource(const std::vector<int>& sources);
  static int PickPreferredVelocitySource(const std::vector<int>& sources);
  // Whether the drive family has the feature (0 gear, 2 Hall sensors, 4 motor encoder, 5
  // absolute encoder); the container shows a page only for a feature the drive has.
  virtual bool IsFeatureAvailable(int) { return true; }
  // The product types the product selectors offer: motors (DC, brushless, linear and, where
  // the drive drives them, stepper motors) and encoders (incremental, with index, absolute),
  // each with the product parameters its editor asks for.
  virtual SProductCategory GetMotorTypes();
  virtual SProductCategory GetEncoderTypes();

protected:
  CDriveData m_driveData;
};
