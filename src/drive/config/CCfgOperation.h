#pragma once
// The Operation group's base: the working copy of the operation data (control structure and
// set-point scaling) and the choices its items offer. Reading and writing the drive belong to
// the controller family's group.

#include <vector>

#include "CCfgGroup.h"
#include "COperationData.h"

class CCfgOperation : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' operation data.
  CCfgOperation(IVX* device, ICfgDeviceAccess* access);
  ~CCfgOperation() override;

  COperationData& GetOperationData() { return m_operationData; }

  virtual std::vector<int> GetControlValues();
  // Communication and the signal inputs; no incremental inputs for torque control.
  virtual std::vector<int> GetSetpointSources(int controlValue);
  virtual bool IsDriveProfileAllowed(int controlValue);
  virtual bool IsMasterProfileAllowed(int controlValue);
  // The operating mode that the working copy's control record stands for; 0 for none.
  virtual int GetOpMode();

protected:
  COperationData m_operationData;
};
