#pragma once
// The operating-mode page of the Operation group: the operating mode that the set-point choice
// stands for (it follows the set-point page), and under "Weitere Optionen" whether the power
// stage goes on when the control starts and whether the position is held in velocity mode.
// The options go into the group's working copy through the item.

#include "TFrameCfgPage.h"

class CCfgOperation;
class CCfgOpmode;

class TFrameCfgOpmode : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgOpmode(QWidget* owner, CCfgOperation* group, CCfgOpmode* item);
  ~TFrameCfgOpmode() override;

  void RefreshContent() override;

  QLabel* LabelOpmode;
  QCheckBox* CheckBoxAutoEnable;
  QCheckBox* CheckBoxHoldPosition;

private:
  CCfgOperation* m_group;  // not owned
  CCfgOpmode* m_item;      // not owned
};
