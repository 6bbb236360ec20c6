#pragma once
// The gear item of the Drive group: binds the drive data's gear record to the product database.

#include "CCfgItem.h"
#include "CDriveData.h"
#include "ProductTypes.h"

class CCfgDrive;

class CCfgGear : public CCfgProduct
{
public:
  // Touches no database: the Drive page's refresh runs the first update.
  CCfgGear(TDriveSystemsDB* database, CCfgDrive* group);

  bool IsAvailable() override;
  std::string GetValueText() override;
  void ApplyProduct(const CProduct& product) override;

  void UpdateFromProductDatabase();
  void ResetGear();
  CProduct CreateProduct(const SGear& gear);
  // Gears of every kind in one list, shown with their ratio; the editor asks for the ratio,
  // the stages, the short-term torque and the input speed.
  static SProductCategory GetProductCategory();

private:
  void StoreInDeviceSettings();

  CCfgDrive* m_group;  // not owned
  bool m_initialised = true;
};
