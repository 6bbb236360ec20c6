#include "TFrameCfgTuning.h"

#include "CCfgTuning.h"
#include "ISys.h"

TFrameCfgTuning::TFrameCfgTuning(QWidget* owner, CCfgTuning* group)
  : TFrameCfgContainer(owner, group), m_contParams(group), m_profileParams(group)
{
  setObjectName("FrameCfgTuning");
  m_contParams.SetInfo({19, LoadText(2721)});
  m_profileParams.SetInfo({20, LoadText(2722)});
  m_items = {&m_contParams, &m_profileParams};
}

void TFrameCfgTuning::CreateItemFrames() {}
