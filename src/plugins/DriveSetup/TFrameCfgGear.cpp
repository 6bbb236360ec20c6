/*
 * Shows the gear of the drive group and lets the user switch it on or off. The base page handles
 * the product and asks this class for the record's state, while changes go through m_item into the
 * drive data.
 */
#include "TFrameCfgGear.h"

#include <QCheckBox>

#include "CCfgDrive.h"
#include "CCfgGear.h"
#include "TFrameProductSelector.h"

TFrameCfgGear::TFrameCfgGear(QWidget* owner, CCfgGear* item, CCfgDrive* group, TDriveSystemsDB* database)
  : TFrameCfgProduct(owner, group, item, database, CCfgGear::GetProductCategory()), m_item(item)
{
  setObjectName("FrameCfgGear");
}

bool TFrameCfgGear::HasProduct()
{
  // The name decides, not the Id: a record with an empty name counts as no gear.
  return !m_group->GetDriveData().GetGear().Name.empty();
}

int TFrameCfgGear::GetProductId()
{
  return m_group->GetDriveData().GetGear().Id;
}

bool TFrameCfgGear::IsPartOfMotor()
{
  return m_group->GetDriveData().GetGear().PartOfMotor;
}

CProduct TFrameCfgGear::CreateProductData()
{
  return m_item->CreateProduct(m_group->GetDriveData().GetGear());
}

bool TFrameCfgGear::IsRefreshEvent(eNotify event)
{
  // A new motor may bring a gear of its own, so its event refreshes this page too.
  return event == eNotifyGearChanged || event == eNotifyMotorChanged;
}

void TFrameCfgGear::RefreshContent()
{
  ToggleSwitch1->setChecked(HasProduct());
  ToggleSwitch1->setEnabled(!(HasProduct() && IsPartOfMotor()));
  TFrameCfgProduct::RefreshContent();
}

void TFrameCfgGear::OnSwitch(bool on)
{
  // Stops the switch from acting when RefreshContent merely sets it to the state of the record.
  if (on == HasProduct())
    return;
  if (!on) {
    m_item->ResetGear();
    return;
  }
  // The gear the list shows, or else its first one: picking it tells the page like a click.
  if (GetShownProduct().Entry.Id != 0)
    ApplyProduct(GetShownProduct());
  else
    FrameProductSelector->SelectFirstProduct();
}
