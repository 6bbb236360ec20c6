#pragma once
// The units page of the System group: what the user units refer to (the drive shaft, or the
// load behind a load transmission), the position and the velocity unit among those that make
// sense for the mechanics, and the increments one revolution of the reference stands for while
// "inc" or "inc/s" is chosen. A choice no longer offered (the mechanics changed) is replaced by
// the first offered one, so that the drive gets what the page shows.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgPage.h"

class CCfgSystem;
class CCfgUnits;

class TFrameCfgUnits : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgUnits(QWidget* owner, CCfgSystem* group, CCfgUnits* item);
  ~TFrameCfgUnits() override;

  void RefreshContent() override;

  QComboBox* ComboBoxReference;
  QComboBox* ComboBoxPositionUnit;
  QLabel* LabelPositionIncrements;
  QComboBox* ComboBoxVelocityUnit;
  QLabel* LabelVelocityIncrements;

private:
  CCfgSystem* m_group;  // not owned
  CCfgUnits* m_item;    // not owned
  std::unique_ptr<TComboVector<int>> m_references;
  std::unique_ptr<TComboVector<int>> m_positionUnits;
  std::unique_ptr<TComboVector<int>> m_velocityUnits;
};
