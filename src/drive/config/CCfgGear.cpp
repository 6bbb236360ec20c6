/*
 * Moves a gear between the group's drive data, the device settings and the product database.
 * UpdateFromProductDatabase looks the gear up by name, saves an unknown one as a user product, and
 * copies the working record into the device settings once the lookup succeeds. ApplyProduct turns
 * a product into the working record and first shrinks its ratio until both parts fit 32 bits.
 * CreateProduct builds the product that is saved for an unknown gear.
 */
#include "CCfgGear.h"

#include <algorithm>

#include "CCfgDrive.h"
#include "CDeviceSettings.h"
#include "ProductParameterIds.h"
#include "ProductValues.h"

using namespace products;

namespace {

constexpr int kMainCategoryGear = 4;
constexpr uint64_t kTwoTo31 = uint64_t{1} << 31;

// Subtracting in unsigned arithmetic also covers the smallest int64_t, whose magnitude of 2^63 has
// no signed counterpart.
uint64_t Magnitude(int64_t value)
{
  return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The drive takes the ratio as two 32-bit values: a larger part divides both down together,
// and a part the division would take to 0 keeps the smallest magnitude, 1.
void FitRatioTo32Bits(int64_t& numerator, int64_t& denominator)
{
  const uint64_t larger = std::max(Magnitude(numerator), Magnitude(denominator));
  if (larger < kTwoTo31)
    return;
  // Adding 1 guarantees a result below 2^31. For 6000000000 : 2 the quotient is 2, so the divisor
  // is 3 and the numerator becomes 2000000000.
  const auto divisor = static_cast<int64_t>(larger / kTwoTo31 + 1);
  const auto shrink = [divisor](int64_t& part) {
    const int64_t shrunk = part / divisor;
    // In the same example 2 / 3 is 0, so the denominator becomes 1 and the ratio does not end up
    // with a zero divisor. A part that was 0 from the start stays 0, and a negative one keeps its
    // sign.
    part = shrunk != 0 || part == 0 ? shrunk : (part < 0 ? -1 : 1);
  };
  shrink(numerator);
  shrink(denominator);
}

SProductType GearType()
{
  SProductType type;
  type.Id = 0;  // the whole main category
  type.Parameter1.ParameterId = ePpGearNumerator;
  type.ParameterIds = {ePpGearNumerator, ePpGearDenominator, ePpGearStages, ePpGearMaxShortTermTorque,
                       ePpGearMaxInputSpeed};
  return type;
}

}  // namespace

SProductCategory CCfgGear::GetProductCategory()
{
  SProductCategory gears;
  gears.Category = products::ePcGear;
  gears.Types = {GearType()};
  return gears;
}

CCfgGear::CCfgGear(TDriveSystemsDB* database, CCfgDrive* group) : CCfgProduct(database), m_group(group) {}

bool CCfgGear::IsAvailable()
{
  // The value text is the gear's name, so a gear without a name makes the item unavailable.
  return m_group->IsDriveSystemSet() && !GetValueText().empty();
}

std::string CCfgGear::GetValueText()
{
  return m_group->GetDriveData().GetGear().Name;
}

void CCfgGear::ApplyProduct(const CProduct& product)
{
  SGear gear;
  gear.Id = product.Row.Id;
  gear.Name = product.Row.Name;
  int64_t numerator = 0;
  int64_t denominator = 0;
  product.GetParameterValueInt64(ePpGearNumerator, numerator);
  product.GetParameterValueInt64(ePpGearDenominator, denominator);
  // Has to run before the casts below: narrowing a larger value directly would drop its upper
  // bits, turning 2^32 + 1 into 1.
  FitRatioTo32Bits(numerator, denominator);
  gear.Numerator = static_cast<int32_t>(numerator);
  gear.Denominator = static_cast<int32_t>(denominator);
  double value = 0.0;
  if (product.GetParameterValue(ePpGearStages, value))
    gear.CatalogValue = RoundToInt32(value);
  if (product.GetParameterValue(ePpGearMaxInputSpeed, value))
    gear.MaxInputSpeed = RoundToInt32(value);
  product.GetParameterValue(ePpGearMaxShortTermTorque, gear.MaxShortTermTorque);
  m_group->GetDriveData().SetGear(gear);
  // Gears with an id of 0 or below are saved as user products. The flag is true from the start
  // because the constructor runs no lookup.
  if (m_initialised && gear.Id <= 0)
    StoreUserProduct(gear.Id, gear.Name, kMainCategoryGear, product.Row.SubCategory, product.Values);
}

void CCfgGear::StoreInDeviceSettings()
{
  if (CDeviceSettings* settings = m_group->GetDeviceSettings())
    settings->GetDriveData()->SetGear(m_group->GetDriveData().GetGear());
}

void CCfgGear::UpdateFromProductDatabase()
{
  // A copy, so that the name and PartOfMotor tested below are those from before the lookup, even
  // if ApplyProduct replaces the record.
  const SGear gear = m_group->GetDriveData().GetGear();
  bool found = false;
  // Values that cannot be read leave the record as it is: it is not a new gear either.
  if (!SelectProductOrTell(gear.Name, found))
    return;
  if (found) {
    StoreInDeviceSettings();
    return;
  }
  // Neither a nameless gear nor one that belongs to the motor becomes a user product.
  if (gear.Name.empty() || gear.PartOfMotor)
    return;
  const CProduct product = CreateProduct(gear);
  // The save alone is not enough: the gear must also be found again under its name before the
  // device settings change.
  if (GetDatabase()->SaveUserProduct(0, product.Entry.Name, product.Row.MainCategory, product.Row.SubCategory,
                                     product.Values) &&
      SelectProductOrTell(product.Entry.Name, found) && found)
    StoreInDeviceSettings();
}

void CCfgGear::ResetGear()
{
  // Clears the working copy only; the device settings keep their gear until StoreInDeviceSettings
  // runs.
  m_group->GetDriveData().SetGear(SGear{});
}

CProduct CCfgGear::CreateProduct(const SGear& gear)
{
  SProductEntry entry;
  entry.Name = gear.Name;
  products::SProduct row;
  row.Id = gear.Id;
  row.Name = gear.Name;
  row.MainCategory = kMainCategoryGear;
  row.SubCategory = 0;
  std::vector<SProductValue> values;
  // Reused for both parameters, as push_back stores a copy; a value that MakeParamValue refuses is
  // left out.
  SProductValue v;
  if (MakeParamValue(ePpGearNumerator, static_cast<double>(gear.Numerator), v))
    values.push_back(v);
  if (MakeParamValue(ePpGearDenominator, static_cast<double>(gear.Denominator), v))
    values.push_back(v);
  return CProduct(entry, row, values);
}
