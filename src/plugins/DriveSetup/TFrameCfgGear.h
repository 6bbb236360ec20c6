#pragma once
// The gear page of the Drive group: whether the drive has a gear (the page's switch) and which
// one, from the catalogue or entered by hand. A gear that came with the motor is shown
// read-only and cannot be switched off here.

#include "TFrameCfgProduct.h"

class CCfgGear;

class TFrameCfgGear : public TFrameCfgProduct
{
  Q_OBJECT
public:
  // item, group and database are borrowed and outlive the page.
  TFrameCfgGear(QWidget* owner, CCfgGear* item, CCfgDrive* group, TDriveSystemsDB* database);

  void RefreshContent() override;
  void OnSwitch(bool on) override;

protected:
  bool HasProduct() override;
  int GetProductId() override;
  bool IsPartOfMotor() override;
  CProduct CreateProductData() override;
  bool IsRefreshEvent(eNotify event) override;

private:
  CCfgGear* m_item;  // not owned
};
