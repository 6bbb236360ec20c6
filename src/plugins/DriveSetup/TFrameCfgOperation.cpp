#include "TFrameCfgOperation.h"

#include "CCfgOperation.h"
#include "ISys.h"
#include "TFrameCfgControl.h"

TFrameCfgOperation::TFrameCfgOperation(QWidget* owner, CCfgOperation* group)
  : TFrameCfgContainer(owner, group), m_group(group), m_control(group), m_opmode(group)
{
  setObjectName("FrameCfgOperation");
  m_control.SetInfo({21, LoadText(2723)});
  m_opmode.SetInfo({22, LoadText(2724)});
  m_items = {&m_control, &m_opmode};
  m_pagedItems = {&m_control};
}

void TFrameCfgOperation::CreateItemFrames()
{
  AddItemFrame(new TFrameCfgControl(this, m_group, &m_control));
}
