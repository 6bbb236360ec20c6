#include "TFrameCfgLimits.h"

#include "CCfgLimits.h"
#include "ISys.h"
#include "TFrameCfgHoming.h"

TFrameCfgLimits::TFrameCfgLimits(QWidget* owner, CCfgLimits* group)
  : TFrameCfgContainer(owner, group), m_limitsGroup(group),
    m_maxCurrent(group), m_maxVelocity(group), m_switches(group), m_homing(group), m_posLimits(group)
{
  setObjectName("FrameCfgLimits");
  m_maxCurrent.SetInfo({14, LoadText(2713)});
  m_maxVelocity.SetInfo({15, LoadText(2714)});
  m_switches.SetInfo({16, LoadText(2715)});
  m_homing.SetInfo({17, LoadText(2719)});
  m_posLimits.SetInfo({18, LoadText(2720)});
  m_items = {&m_maxCurrent, &m_maxVelocity, &m_switches, &m_homing, &m_posLimits};
  m_pagedItems = {&m_homing};
}

void TFrameCfgLimits::CreateItemFrames()
{
  AddItemFrame(new TFrameCfgHoming(this, m_limitsGroup, &m_homing));
}
