#pragma once
// The container of the Tuning group: controller and profile parameters, both set in the tuning
// window that the group's one page embeds.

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
  CCfgTuning* m_tuningGroup;  // not owned
  CCfgContParams m_contParams;
  CCfgProfileParams m_profileParams;
};
