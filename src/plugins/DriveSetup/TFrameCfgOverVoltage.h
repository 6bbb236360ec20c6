#pragma once
// The over-voltage protection page of the System group: the threshold of the motor supply in
// volts, within what the drive accepts, with the item's remark when it sits at the drive's
// maximum; "Empfohlenen Wert einstellen" measures the supply (about 75 ms) and stores 1.15
// times it, or says that the supply could not be read. The threshold goes into the group's
// working copy through the item.

#include <memory>

#include "TFrameCfgPage.h"

class CCfgOverVoltageProtection;
class CCfgSystem;

class TFrameCfgOverVoltage : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgOverVoltage(QWidget* owner, CCfgSystem* group, CCfgOverVoltageProtection* item);
  ~TFrameCfgOverVoltage() override;

  void RefreshContent() override;
  void ButtonRecommendedClick();

  TNumberBox* NumberBoxThreshold;
  QLabel* LabelHint;
  QPushButton* ButtonRecommended;
  QLabel* LabelNoSupply;

private:
  CCfgSystem* m_group;                   // not owned
  CCfgOverVoltageProtection* m_item;     // not owned
  std::unique_ptr<CNumberInputHandler> m_threshold;
};
