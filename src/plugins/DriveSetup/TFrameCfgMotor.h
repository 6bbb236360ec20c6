#pragma once
// The motor page of the Drive group: the motor is chosen from the catalogue (or entered by hand
// in the product editor). A new motor may bring its own gear and encoder with it; the group
// notes the change, so that the overview brings the later groups in line after the apply.

#include "TFrameCfgProduct.h"

class CCfgMotor;

class TFrameCfgMotor : public TFrameCfgProduct
{
  Q_OBJECT
public:
  // item, group and database are borrowed and outlive the page.
  TFrameCfgMotor(QWidget* owner, CCfgMotor* item, CCfgDrive* group, TDriveSystemsDB* database);

protected:
  bool HasProduct() override;
  int GetProductId() override;
  CProduct CreateProductData() override;
  bool IsRefreshEvent(eNotify event) override { return event == eNotifyMotorChanged; }

private:
  CCfgMotor* m_item;  // not owned
};
