/*
 * Joins the set-point and operating-mode items with their pages; both items work on the same
 * group, so a choice on one page can show on the other.
 */
#include "TFrameCfgOperation.h"

#include "CCfgOperation.h"
#include "ISys.h"
#include "TFrameCfgControl.h"
#include "TFrameCfgOpmode.h"

TFrameCfgOperation::TFrameCfgOperation(QWidget* owner, CCfgOperation* group)
  : TFrameCfgContainer(owner, group), m_group(group), m_control(group), m_opmode(group)
{
  setObjectName("FrameCfgOperation");
  m_control.SetInfo({21, LoadText(2723)});
  m_opmode.SetInfo({22, LoadText(2724)});
  // Pointers to the container's own members, in the order in which CreateItemFrames adds the
  // pages.
  m_items = {&m_control, &m_opmode};
  m_pagedItems.assign(m_items.begin(), m_items.end());
}

void TFrameCfgOperation::CreateItemFrames()
{
  AddItemFrame(new TFrameCfgControl(this, m_group, &m_control));
  AddItemFrame(new TFrameCfgOpmode(this, m_group, &m_opmode));
}
