#pragma once
// The cockpit's operating-mode rows: which mode, which drive value it watches and which it
// sends. One table for the model and the window.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IVX.h"

// The drive values of the rows, as IVX binds them (eDriveParameter numbers).
enum eCockpitValue : int32_t
{
  tvTargetPosition = eParamTargetPosition,
  tvActualPosition = eParamPositionActual,
  tvTargetVelocity = eParamTargetVelocity,
  tvActualVelocity = eParamVelocityActual,
  tvTargetTorque = eParamTargetTorque,
  tvActualTorque = eParamTorqueActual,
  tvTargetVoltage = eParamTargetVoltage,
  tvActualVoltage = eParamVoltage,
  tvHomingMethod = eParamHomingMethod,
};

struct SOperatingMode
{
  int32_t Mode = 0;  // IVX numbering 1..12; 0 none
  int32_t ActualValue = 0;
  int32_t TargetValue = 0;
  std::string Name;
  bool MakerModeOnly = false;
};

// Table order is the order of the window's mode list; homing comes last.
extern const std::vector<SOperatingMode> OperatingModeTable;

// Profile position: each set-point is an absolute or a relative target.
enum eTargetValueType : int32_t
{
  tvAbsolute = 0,
  tvRelative = 1,
};
const std::map<eTargetValueType, std::string>& TargetValueTypeTexts();
std::string GetTargetValueTypeText(eTargetValueType type);
