/*
 * Supplies the product page with the motor held in the group's drive data, read anew on each call
 * so that no copy here can go stale.
 */
#include "TFrameCfgMotor.h"

#include "CCfgDrive.h"
#include "CCfgMotor.h"

TFrameCfgMotor::TFrameCfgMotor(QWidget* owner, CCfgMotor* item, CCfgDrive* group, TDriveSystemsDB* database)
  : TFrameCfgProduct(owner, group, item, database, group->GetMotorTypes()), m_item(item)
{
  setObjectName("FrameCfgMotor");
}

bool TFrameCfgMotor::HasProduct()
{
  // The name alone decides; the id is not consulted.
  return !m_group->GetDriveData().GetMotor().Name.empty();
}

int TFrameCfgMotor::GetProductId()
{
  return m_group->GetDriveData().GetMotor().Id;
}

CProduct TFrameCfgMotor::CreateProductData()
{
  return m_item->CreateProduct(m_group->GetDriveData().GetMotor());
}
