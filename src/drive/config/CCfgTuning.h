#pragma once
// The Tuning group's base: the working copy of the tuning data. Reading and writing the drive
// belong to the controller family's group.

#include <string>

#include "CCfgGroup.h"
#include "CTuningData.h"

class CCfgTuning : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' tuning data.
  CCfgTuning(IVX* device, ICfgDeviceAccess* access);
  ~CCfgTuning() override;

  CTuningData& GetTuningData() { return m_tuningData; }

  // For the observer of event 40 (the tuning window writing its parameters during the apply):
  // the drive did not take them. The apply fails with this text.
  void FailTuningWrite(const std::string& text) { m_tuningWriteFailure = text; }

protected:
  // Event 40 to the observers; throws std::runtime_error with the text of an observer whose
  // write failed, which ends the apply before anything of the group counts as written.
  void NotifyTuningWrite();

  CTuningData m_tuningData;

private:
  std::string m_tuningWriteFailure;  // set by an observer during NotifyTuningWrite
};
