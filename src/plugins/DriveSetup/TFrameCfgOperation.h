#pragma once
// The container of the Operation group: set-point source and operating mode, each on its page.

#include "CCfgControl.h"
#include "CCfgOpmode.h"
#include "TFrameCfgContainer.h"

class CCfgOperation;

class TFrameCfgOperation : public TFrameCfgContainer
{
  Q_OBJECT

public:
  // group is borrowed.
  TFrameCfgOperation(QWidget* owner, CCfgOperation* group);

  void CreateItemFrames() override;

private:
  CCfgOperation* m_group;  // not owned
  CCfgControl m_control;
  CCfgOpmode m_opmode;
};
