#pragma once
// The encoder item of the Drive group: binds the drive data's encoder record to the product
// database and keeps the encoder's connector across product changes.

#include "CCfgItem.h"
#include "CDriveData.h"

class CCfgDrive;

class CCfgEncoder : public CCfgProduct
{
public:
  CCfgEncoder(TDriveSystemsDB* database, CCfgDrive* group);

  bool IsAvailable() override;
  std::string GetValueText() override;
  // The connector is left empty; the caller puts it back.
  void ApplyProduct(const CProduct& product) override;

  void UpdateFromProductDatabase();
  void SetConnector(const SConnector& connector);
  void ResetEncoder();
  CProduct CreateProduct(const SEncoder& encoder);

private:
  // The record with the connector, into the working copy and the device settings.
  void StoreWithConnector(const SConnector& connector);

  CCfgDrive* m_group;  // not owned
  bool m_initialised = false;
};
