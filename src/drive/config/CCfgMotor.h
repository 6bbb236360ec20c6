#pragma once
// The motor item of the Drive group. It binds the drive data's motor record to the product
// database: a selected product is copied into the record (with an integrated gear and encoder
// where the motor has them), an update brings the record back in line with the database, and a
// product can be built from the record to show a motor that is not in the catalogue.

#include <array>
#include <string>

#include "CCfgItem.h"
#include "CDriveData.h"

class CCfgDrive;

// The catalogue name cut into its parts: 0 head, 1 first number, 2 second number, 3 letter,
// 4 remainder, 5 third number, 6 code, 7 suffix.
using TMotorDesignation = std::array<std::string, 8>;

class CCfgMotor : public CCfgProduct
{
public:
  CCfgMotor(TDriveSystemsDB* database, CCfgDrive* group);

  std::string GetValueText() override;
  void ApplyProduct(const CProduct& product) override;

  void UpdateFromProductDatabase();
  CProduct CreateProduct(const SMotor& motor);
  int FindRelatedProductId(const TMotorDesignation& parts);

  // No motor: product id 0, texts empty, values 0, type -1.
  static SMotor EmptyMotor();

private:
  CCfgDrive* m_group;  // not owned
  bool m_initialised = false;
};

// False on any failure; the parts set before it stay set.
bool ParseMotorDesignation(TMotorDesignation& out, const std::string& catalogueName);
// "," read as "."; throws EConvertToNumError for characters left over or a value out of range.
// The empty text gives 0.
double ConvertToDouble(const std::string& text);
