#include "CCfgMotor.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "CCfgDrive.h"
#include "CDeviceSettings.h"
#include "ConvertToNumber.h"
#include "ISys.h"
#include "ProductParameterIds.h"
#include "ProductValues.h"

using namespace products;

namespace {

constexpr int kMainCategoryMotor = 1;
constexpr int kFirstMotorSubCategory = 11;
constexpr int kEncoderIncremental = 31;

// Indexes of SMotorData::Values by the value numbers of the motor record.
enum eMotorValue {
  eV1 = 0, eV2 = 1, eV3 = 2, eV3Copy = 3, eV45 = 4, eV8 = 5, eV46 = 6, eV9 = 7,
  eV6 = 8, eV7 = 9, eV4 = 10, eV5 = 11, eV10 = 12,
};
// SMotorData::MoreValues
enum eMoreValue { eV11 = 0, eV14 = 1 };

void Read(const CProduct& product, int parameter, double& value)
{
  product.GetParameterValue(parameter, value);
}

SGear EmptyGear()
{
  return SGear{};
}

SEncoder EmptyEncoder()
{
  return SEncoder{};
}

}  // namespace

double ConvertToDouble(const std::string& text)
{
  if (text.empty())
    return 0.0;
  std::string copy = text;
  for (char& c : copy)
    if (c == ',')
      c = '.';
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str() || *end != '\0' || errno == ERANGE)
    throw EConvertToNumError(text);
  return value;
}

bool ParseMotorDesignation(TMotorDesignation& out, const std::string& name)
{
  try {
    out[1] = name.substr(0, 2);
    out[2] = name.substr(2, 2);
    const bool linear = out[1] == "RZ";
    if (linear) {
      out[1] = name.substr(3, 2);
      out[2] = name.substr(5, 2);
    }
    ConvertToNumber(out[1]);
    ConvertToNumber(out[2]);
    size_t remainder = 4;
    if (std::isalpha(static_cast<unsigned char>(name.at(4)))) {
      out[3] = name.substr(4, 1);
      remainder = 5;
    } else {
      out[3].clear();
    }
    out[0] = out[1] + out[2] + out[3];
    if (linear) {
      out[4] = name.substr(8);
      out[5].clear();
      out[6].clear();
      out[7].clear();
      return true;
    }
    out[4] = name.substr(remainder);
    out[5] = out[4].substr(0, 3);
    ConvertToDouble(out[5]);
    const size_t blank = out[4].find(' ');
    if (blank != std::string::npos) {
      out[6] = out[4].substr(3, blank >= 3 ? blank - 3 : 0);
      out[7] = out[4].substr(blank + 1);
    } else {
      out[6] = out[4].substr(3);
      out[7].clear();
    }
    return true;
  } catch (...) {
    return false;
  }
}

CCfgMotor::CCfgMotor(TDriveSystemsDB* database, CCfgDrive* group) : CCfgProduct(database), m_group(group)
{
  UpdateFromProductDatabase();
  m_initialised = true;
}

SMotor CCfgMotor::EmptyMotor()
{
  return SMotor{};
}

std::string CCfgMotor::GetValueText()
{
  return m_group->GetDriveData().GetMotor().Name;
}

void CCfgMotor::ApplyProduct(const CProduct& product)
{
  CDriveData& working = m_group->GetDriveData();
  SMotor motor;
  motor.Id = product.Row.Id;
  motor.Name = product.Entry.Name;
  motor.CatalogNumber = product.Row.Name;
  const int type = product.Row.SubCategory - kFirstMotorSubCategory;
  motor.Data.Type = type >= eMotorDc && type <= eMotorLinear ? type : eMotorNone;
  TMotorDesignation parts;
  ParseMotorDesignation(parts, motor.CatalogNumber);
  std::copy(parts.begin(), parts.end(), motor.Texts.begin());

  SMotorData& d = motor.Data;
  Read(product, ePpResistance, d.Values[eV2]);
  Read(product, ePpInductance, d.Values[eV3]);
  Read(product, ePpMaxWindingTemperature, d.Values[eV6]);
  Read(product, ePpPeakCurrentRatio, d.Values[eV7]);
  Read(product, ePpThermalTimeWinding, d.Values[eV4]);
  Read(product, ePpThermalTimeMotor, d.Values[eV5]);
  double value = 0.0;
  if (d.Type == eMotorLinear) {
    Read(product, ePpLinearNominalVoltage, d.Values[eV1]);
    Read(product, ePpLinearRatedCurrent, d.Values[eV10]);
    Read(product, ePpLinearForceConstant, d.Values[eV8]);
    Read(product, ePpLinearEmfConstant, d.Values[eV46]);
    Read(product, ePpLinearMovingMass, d.Values[eV9]);
    if (product.GetParameterValue(ePpLinearPolePitch, value))
      d.PolePairs = RoundToInt32(value);
    // Without a pole pitch the speed constant has no value; it stays 0.
    if (d.Values[eV46] > 0 && d.PolePairs != 0)
      d.Values[eV45] = 60000.0 / (d.Values[eV46] * d.PolePairs);
  } else {
    Read(product, ePpNominalVoltage, d.Values[eV1]);
    if (!product.GetParameterValue(ePpRatedCurrent, d.Values[eV10]) &&
        !product.GetParameterValue(ePpLinearRatedCurrent, d.Values[eV10])) {
      std::vector<SProductValue> related;
      std::string reason;
      const int relatedId = FindRelatedProductId(parts);
      // Unread, the rated current would be taken as 0 without a word.
      if (relatedId != 0 && !GetDatabase()->ReadProductData(relatedId, related, reason))
        throw EProductDataError(product.Entry.Name, reason);
      for (const SProductValue& v : related)
        if (v.ParameterId == ePpRatedCurrent) {
          d.Values[eV10] = v.Value;
          break;
        }
    }
    Read(product, ePpSpeedConstant, d.Values[eV45]);
    Read(product, ePpTorqueConstant, d.Values[eV8]);
    Read(product, ePpEmfConstant, d.Values[eV46]);
    Read(product, ePpRotorInertia, d.Values[eV9]);
    if (d.Type == eMotorBrushless) {
      if (product.GetParameterValue(ePpPolePairs, value))
        d.PolePairs = RoundToInt32(value);
      Read(product, ePpFrictionTorque, d.MoreValues[eV11]);
      Read(product, ePpViscousFriction, d.MoreValues[eV14]);
    } else if (d.Type == eMotorDc) {
      Read(product, ePpFrictionDc, d.MoreValues[eV11]);
    }
  }
  d.Values[eV3Copy] = d.Values[eV3];

  if (product.HasParameter(ePpGearNumerator) && product.HasParameter(ePpGearDenominator)) {
    SGear gear;
    gear.Name = LoadText(2539);
    product.GetParameterValueInt64(ePpGearNumerator, gear.Numerator);
    product.GetParameterValueInt64(ePpGearDenominator, gear.Denominator);
    gear.PartOfMotor = true;
    working.SetGear(gear);
  } else if (working.GetGear().PartOfMotor) {
    working.SetGear(EmptyGear());
  }

  if (product.HasParameter(ePpEncoderLines)) {
    SEncoder encoder;
    encoder.Name = LoadText(2539);
    encoder.Connector = working.GetEncoder().Connector;
    encoder.Type = kEncoderIncremental;
    encoder.PartOfMotor = true;
    product.GetParameterValue(ePpEncoderLines, value);
    encoder.LinesPerRevolution = RoundToInt32(value);
    if (product.GetParameterValue(ePpIndexRisingEdge, value))
      encoder.IndexRisingEdge = RoundToInt32(value) != 0;
    encoder.Protocol = eAEProtocolSsi;
    working.SetEncoder(encoder);
  } else if (working.GetEncoder().PartOfMotor) {
    working.SetEncoder(EmptyEncoder());
  }

  working.SetMotor(motor);

  if (m_initialised && motor.Id <= 0)
    StoreUserProduct(motor.Id, motor.Name, kMainCategoryMotor, product.Row.SubCategory, product.Values);
}

void CCfgMotor::UpdateFromProductDatabase()
{
  CDriveData& working = m_group->GetDriveData();
  const SMotor motor = working.GetMotor();
  if (motor.Name.empty()) {
    working.SetMotor(EmptyMotor());
    return;
  }
  CDeviceSettings* settings = m_group->GetDeviceSettings();
  bool found = false;
  // Values that cannot be read leave the record as it is: it is not a new motor either.
  if (!SelectProductOrTell(motor.CatalogNumber, found))
    return;
  if (found) {
    if (settings)
      settings->GetDriveData()->SetMotor(working.GetMotor());
    return;
  }
  const CProduct product = CreateProduct(motor);
  // A product without a name could never be found again: every update would add another.
  if (product.Entry.Name.empty())
    return;
  if (GetDatabase()->SaveUserProduct(0, product.Entry.Name, product.Row.MainCategory, product.Row.SubCategory,
                                     product.Values) &&
      SelectProductOrTell(product.Entry.Name, found) && found && settings)
    settings->GetDriveData()->SetMotor(working.GetMotor());
}

CProduct CCfgMotor::CreateProduct(const SMotor& motor)
{
  SProductEntry entry;
  entry.Id = 0;
  entry.Name = motor.CatalogNumber;
  products::SProduct row;
  row.Id = motor.Id;
  row.Name = motor.Name;
  row.MainCategory = kMainCategoryMotor;
  const int type = motor.Data.Type;
  row.SubCategory = type >= eMotorDc && type <= eMotorLinear ? type + kFirstMotorSubCategory : 0;

  const SMotorData& d = motor.Data;
  std::vector<SProductValue> values;
  const auto add = [&values](int parameter, double value) {
    SProductValue v;
    if (MakeParamValue(parameter, value, v))
      values.push_back(v);
  };
  add(ePpResistance, d.Values[eV2]);
  add(ePpInductance, d.Values[eV3]);
  add(ePpMaxWindingTemperature, d.Values[eV6]);
  add(ePpPeakCurrentRatio, d.Values[eV7]);
  add(ePpThermalTimeWinding, d.Values[eV4]);
  add(ePpThermalTimeMotor, d.Values[eV5]);
  if (type == eMotorBrushless) {
    add(ePpFrictionTorque, d.MoreValues[eV11]);
    add(ePpViscousFriction, d.MoreValues[eV14]);
  } else if (type == eMotorDc) {
    add(ePpFrictionDc, d.MoreValues[eV11]);
  }
  if (type == eMotorLinear) {
    add(ePpLinearRatedCurrent, d.Values[eV10]);
    add(ePpLinearForceConstant, d.Values[eV8]);
    add(ePpLinearEmfConstant, d.Values[eV46]);
    add(ePpLinearMovingMass, d.Values[eV9]);
    add(ePpLinearPolePitch, d.PolePairs);
    add(ePpLinearNominalVoltage, d.Values[eV1]);
  } else {
    add(ePpNominalVoltage, d.Values[eV1]);
    add(ePpRatedCurrent, d.Values[eV10]);
    add(ePpSpeedConstant, d.Values[eV45]);
    add(ePpTorqueConstant, d.Values[eV8]);
    add(ePpEmfConstant, d.Values[eV46]);
    add(ePpRotorInertia, d.Values[eV9]);
    add(ePpPolePairs, d.PolePairs);
  }
  return CProduct(entry, row, values);
}

int CCfgMotor::FindRelatedProductId(const TMotorDesignation& parts)
{
  const std::map<std::string, std::string> substitutes = {
    {"1512", "1506"}, {"1515", "1509"}, {"2619", "2607"}, {"2622", "2610"}};
  const auto it = substitutes.find(parts[1] + parts[2]);
  const std::string head = it != substitutes.end() ? it->second : std::string();
  // Only "_" and "%" are wildcards: the parts come from a name and match only themselves.
  return GetDatabase()->GetProductIdLike(EscapeLikePattern(head) + "_" + EscapeLikePattern(parts[5]) + "%");
}
