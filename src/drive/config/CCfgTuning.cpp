/*
 * Keeps the tuning working copy and turns a failure reported by an observer into an exception.
 */
#include "CCfgTuning.h"

#include <stdexcept>

#include "CDeviceSettings.h"

CCfgTuning::CCfgTuning(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  if (CDeviceSettings* settings = GetDeviceSettings())
    m_tuningData.Assign(settings->GetTuningData());
  m_tuningData.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgTuning::~CCfgTuning()
{
  m_tuningData.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

void CCfgTuning::NotifyTuningWrite()
{
  // Cleared first so that an earlier failure cannot end this apply; an empty text means success.
  m_tuningWriteFailure.clear();
  Notify(eNotifyTuningWrite);
  if (!m_tuningWriteFailure.empty()) {
    const std::string text = m_tuningWriteFailure;
    m_tuningWriteFailure.clear();
    throw std::runtime_error(text);
  }
}
