#pragma once
// The container of the Tuning group: controller and profile parameters. Items without a Items
// without a page of their own are listed by the overview with their value texts.

#include "CCfgOpmode.h"
#include "TFrameCfgContainer.h"

class CCfgTuning;

class TFrameCfgTuning : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group is borrowed.
  TFrameCfgTuning(QWidget* owner, CCfgTuning* group);

  void CreateItemFrames() override;

private:
  CCfgContParams m_contParams;
  CCfgProfileParams m_profileParams;
};
