#pragma once
// The I/O and diagnosis pages of the Optional group, both on drive objects bound to their
// controls: the I/O page's input level (0x2310.17, picked by its value texts), which the group also hands on to the
// drive's input configuration when it is applied; the diagnosis page's error mask (0x2321.2),
// whose set bits make an error of the drive's error register a fault and whose clear bits a
// warning, typed or clicked together bit by bit in the bit-mask dialog ("..."). Nothing
// reaches the drive before the group is applied.

#include <memory>

#include "TFrameCfgPage.h"

class CCfgControlBinder;
class CCfgErrorHandling;
class CCfgIO;
class CCfgOptional;
class QLineEdit;
class QToolButton;
struct SObjEntry;

class TFrameCfgIO : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgIO(QWidget* owner, CCfgOptional* group, CCfgIO* item);
  ~TFrameCfgIO() override;

  QComboBox* ComboBoxInputLevel;

private:
  CCfgOptional* m_group;  // not owned
  std::shared_ptr<CCfgControlBinder> m_binder;
};

class TFrameCfgErrorHandling : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgErrorHandling(QWidget* owner, CCfgOptional* group, CCfgErrorHandling* item);
  ~TFrameCfgErrorHandling() override;

  // Opens the bit-mask dialog on the mask as the edit shows it; OK takes its value.
  void ButtonMaskClick();

  QLineEdit* EditErrorMask;
  QToolButton* ButtonMask;

private:
  CCfgOptional* m_group;  // not owned
  SObjEntry* m_entry = nullptr;  // the dictionary's
  std::shared_ptr<CCfgControlBinder> m_binder;
};
