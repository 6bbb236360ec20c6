/*
 * Sets up two parameter items over one shared group and hands both to the container, while a
 * single wizard page, made with the first item, serves the whole group.
 */
#include "TFrameCfgTuning.h"

#include "CCfgTuning.h"
#include "ISys.h"
#include "TFrameCfgTuningWizard.h"

TFrameCfgTuning::TFrameCfgTuning(QWidget* owner, CCfgTuning* group)
  : TFrameCfgContainer(owner, group), m_tuningGroup(group), m_contParams(group), m_profileParams(group)
{
  setObjectName("FrameCfgTuning");
  m_contParams.SetInfo({19, LoadText(2721)});
  m_profileParams.SetInfo({20, LoadText(2722)});
  m_items = {&m_contParams, &m_profileParams};
  m_pagedItems = {&m_contParams, &m_profileParams};
}

void TFrameCfgTuning::CreateItemFrames()
{
  AddItemFrame(new TFrameCfgTuningWizard(this, m_tuningGroup, &m_contParams));
}
