#pragma once
// The load transmission page of the System group: whether the load is coupled through a
// transmission (the page's switch), rotary or linear, and its ratio: revolutions of the drive
// shaft to revolutions of the load, or to the feed in µm. Each value goes into the group's
// working copy through the item; the ratio takes what the drive's objects hold.

#include <memory>

#include "TComboVector.h"
#include "TFrameCfgPage.h"

class CCfgLoadTransmission;
class CCfgSystem;

class TFrameCfgLoadTransmission : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgLoadTransmission(QWidget* owner, CCfgSystem* group, CCfgLoadTransmission* item);
  ~TFrameCfgLoadTransmission() override;

  void RefreshContent() override;
  void OnSwitch(bool on) override;

  QComboBox* ComboBoxType;
  TNumberBox* NumberBoxNumerator;
  QLabel* LabelDenominatorCaption;
  TNumberBox* NumberBoxDenominator;
  QLabel* LabelDenominatorUnit;

private:
  CCfgSystem* m_group;             // not owned
  CCfgLoadTransmission* m_item;    // not owned
  std::unique_ptr<TComboVector<int>> m_types;
  std::unique_ptr<CNumberInputHandler> m_numerator;
  std::unique_ptr<CNumberInputHandler> m_denominator;
};
