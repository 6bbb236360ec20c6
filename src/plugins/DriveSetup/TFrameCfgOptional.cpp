#include "TFrameCfgOptional.h"

#include "CCfgOptional.h"
#include "ISys.h"
#include "TFrameCfgCommParams.h"

TFrameCfgOptional::TFrameCfgOptional(QWidget* owner, CCfgOptional* group)
  : TFrameCfgContainer(owner, group), m_group(group),
    m_commParams(group), m_processData(group), m_io(group), m_errorHandling(group)
{
  setObjectName("FrameCfgOptional");
  m_commParams.SetInfo({24, LoadText(2727)});
  m_processData.SetInfo({23, LoadText(2725)});
  m_io.SetInfo({16, LoadText(2726)});
  m_errorHandling.SetInfo({25, LoadText(2728)});
  m_items = {&m_commParams, &m_processData, &m_io, &m_errorHandling};
  m_pagedItems = {&m_commParams};
}

void TFrameCfgOptional::CreateItemFrames()
{
  AddItemFrame(new TFrameCfgCommParams(this, m_group, &m_commParams));
}
