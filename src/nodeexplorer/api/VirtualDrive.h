#pragma once
// A virtual drive (a drive on a "V-USB" port, answered by the drive emulator) keeps and answers
// its objects but simulates no motion: it switches no power stage on, moves no motor, records
// nothing and runs no program. A window that would start such an action asks here first, so the
// user reads why before anything starts instead of a failure that misleads.

#include <cstdint>
#include <string>

#include "IDevice.h"
#include "IPort.h"
#include "ISys.h"

inline constexpr int32_t kVirtualPortType = 4;          // portmanager::eIntfType "V-USB"
inline constexpr int kTextVirtualDriveNoMotion = 13701;

inline bool IsVirtualDrive(IDevice* device)
{
  IPort* port = device != nullptr ? device->GetPort() : nullptr;
  return port != nullptr && port->GetType() == kVirtualPortType;
}

// True, after saying why, when the device is a virtual drive and the action must not start.
inline bool RefuseOnVirtualDrive(IDevice* device, const ISys& sys = GetSys())
{
  if (!IsVirtualDrive(device))
    return false;
  sys.ShowMessage(sys.LoadText(kTextVirtualDriveNoMotion), eMsgWarning, eMsgOk);
  return true;
}
