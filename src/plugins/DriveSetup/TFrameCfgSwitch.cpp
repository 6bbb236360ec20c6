/*
 * Edits one switch assignment through the three functions in m_access, so the same page serves
 * different switch items.
 */
#include "TFrameCfgSwitch.h"

#include <QCheckBox>

#include "CCfgLimits.h"
#include "CLimitsData.h"
#include "TFrameSelConnector.h"

TFrameCfgSwitch::TFrameCfgSwitch(QWidget* owner, CCfgLimits* group, CCfgItem* item, SAccess access)
  : TFrameCfgPage(owner, item, &group->GetLimitsData()), m_access(std::move(access))
{
  setObjectName("FrameCfgSwitch");
  FrameSelDigIn = new TFrameSelDigIn(StackPanelMain, group->GetDevice());
  FrameSelDigIn->setObjectName("FrameSelDigIn");
  PlaceControl(FrameSelDigIn, StackPanelMain);
  FrameSelDigIn->OnDigInChange = [this](const SDigIn& digIn) { m_access.Set(digIn); };
  UpdateTabOrder();
}

TFrameCfgSwitch::~TFrameCfgSwitch()
{
  // The selector is a child widget and outlives m_access, which its callback uses.
  FrameSelDigIn->OnDigInChange = nullptr;
}

void TFrameCfgSwitch::RefreshContent()
{
  SDigIn digIn;
  const bool assigned = m_access.Get(digIn);
  ToggleSwitch1->setChecked(assigned);
  // Without an assignment the selector keeps its input, which OnSwitch stores when switched on.
  if (assigned)
    FrameSelDigIn->SetDigIn(digIn);
}

void TFrameCfgSwitch::OnSwitch(bool on)
{
  SDigIn digIn;
  // Get returns whether an input is assigned; a matching position changes nothing.
  if (on == m_access.Get(digIn))
    return;
  if (on)
    m_access.Set(FrameSelDigIn->GetDigIn());
  else
    m_access.Clear();
}
