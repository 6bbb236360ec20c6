#include "CCfgTuning.h"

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
