#pragma once
// Base of the Drive group's product pages (motor, gear, encoder): the product selector of the
// item's category, with the product editor on its second card. A product the user picks or
// commits in the editor goes into the group's working copy at once through the item; the page
// shows the working copy's record again whenever someone else changes it. A record that is
// part of the motor (an integrated gear or encoder) is shown read-only.

#include "ProductTypes.h"
#include "TFrameCfgItem.h"
#include "eNotify.h"

class CCfgDrive;
class CCfgProduct;
class CProduct;
class TDriveSystemsDB;
class TFrameProductSelector;

class TFrameCfgProduct : public TFrameCfgItem
{
  Q_OBJECT
public:
  // group, item and database are borrowed and outlive the page.
  TFrameCfgProduct(QWidget* owner, CCfgDrive* group, CCfgProduct* item, TDriveSystemsDB* database,
                   const SProductCategory& category);
  ~TFrameCfgProduct() override;

  void RefreshContent() override;
  bool HoldsApply() const override;
  // The editor opened by the manual link is left for the product chosen before it.
  bool CancelInnerEdit() override;

  TFrameProductSelector* FrameProductSelector;

protected:
  // The working copy's record: whether one is set, its product id (0 when the database does
  // not know it), whether it came with the motor, and the record as a product.
  virtual bool HasProduct() = 0;
  virtual int GetProductId() = 0;
  virtual bool IsPartOfMotor() { return false; }
  virtual CProduct CreateProductData() = 0;
  // The user's product into the working copy; the item's ApplyProduct unless a page adds more.
  virtual void ApplyProduct(const CProduct& product);
  // Drive data events after which the page shows the record again.
  virtual bool IsRefreshEvent(eNotify event) = 0;

  // The product the selector shows, as the user picked it last (no product: Entry.Id 0).
  const CProduct& GetShownProduct() const;

  CCfgDrive* m_group;            // not owned
  CCfgProduct* m_productItem;    // not owned

private:
  void OnProductSelected(const CProduct& product);
  void OnTypeChanged(products::eProductCategory) {}
  // No product set: the selector shows none, although its list selects its first one.
  void ShowNoProduct();
  static void OnDriveDataNotify(void* context, eNotify event);

  bool m_refreshing = false;
};
