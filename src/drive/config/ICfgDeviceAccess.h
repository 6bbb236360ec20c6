#pragma once
// What the configuration groups and items need of the controller beyond the operations that IVX
// offers so far. The controller object implements it next to IVX; the operations have the names
// and meanings of IVX's, so they move into IVX without a change at the callers of the group.

#include <string>

#include "IObjDictn.h"

class CDeviceSettings;
class ICANopen;
class IDevice;
struct SDriveParameterInfo;

class __attribute__((visibility("default"))) ICfgDeviceAccess
{
public:
  // The drive's device object (online state, node number, port, offered bit rates).
  virtual IDevice* GetDevice() = 0;
  // The settings tree that the project stores, not a group's working copy.
  virtual CDeviceSettings* GetDeviceSettings() = 0;
  virtual ICANopen* GetCANopen() = 0;
  virtual IObjDictn* GetObjDictn() = 0;
  // The entry bound to the drive parameter (eDriveParameter); null when none is bound.
  virtual SObjEntry* GetParameterObject(int parameter) = 0;
  // Copies low limit, high limit and default of the bound entry into minimum, maximum and
  // default; false, with the record untouched, when no entry is bound. Never touches the scale.
  virtual bool GetParameterLimits(int parameter, SDriveParameterInfo& info) = 0;
  // The display name of an operating mode; empty for a number without one.
  virtual std::string GetOperatingModeName(int mode) = 0;
  // The drive runs that CiA 402 (or manufacturer-specific, negative) homing method.
  virtual bool IsHomingMethodSupported(int method) = 0;
  // The motor supply voltage as the drive measures it now; false when it cannot be read.
  virtual bool GetMotorSupplyVoltage(unsigned& millivolts) = 0;

protected:
  ~ICfgDeviceAccess() = default;  // never deleted through this interface
};
