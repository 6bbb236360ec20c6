#include "ProductValueCheck.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace products {

namespace {

constexpr int32_t kDataTypeInteger = 2;
constexpr int32_t kDataTypeFlag = 3;

}  // namespace

const SProductParameter* FindProductParameter(const std::vector<SProductParameter>& definitions, int parameterId)
{
  for (const SProductParameter& p : definitions)
    if (p.Id == parameterId)
      return &p;
  return nullptr;
}

eProductValueFault CheckProductValue(const SProductParameter* definition, double value)
{
  if (!definition)
    return eProductValueFault::UnknownParameter;
  if (!std::isfinite(value))
    return eProductValueFault::NotFinite;
  switch (definition->Datatypes_Id) {
  case kDataTypeInteger:
    if (std::trunc(value) != value)
      return eProductValueFault::NotWhole;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return eProductValueFault::OutOfRange;
    break;
  case kDataTypeFlag:
    if (value != 0.0 && value != 1.0 && value != -1.0)
      return eProductValueFault::NotFlag;
    break;
  default:
    break;
  }
  return eProductValueFault::None;
}

std::string ProductValueFaultText(eProductValueFault fault)
{
  switch (fault) {
  case eProductValueFault::None:
    return {};
  case eProductValueFault::UnknownParameter:
    return "ist kein bekannter Produktparameter";
  case eProductValueFault::NotFinite:
    return "ist keine gültige Zahl";
  case eProductValueFault::NotWhole:
    return "muss eine ganze Zahl sein";
  case eProductValueFault::OutOfRange:
    return "liegt außerhalb des zulässigen Bereichs";
  case eProductValueFault::NotFlag:
    return "muss 0 oder 1 sein (-1 gilt als 1)";
  }
  return {};
}

bool CheckProductValues(const std::vector<SProductParameter>& definitions, const std::vector<SProductValue>& values,
                        std::string& error)
{
  for (const SProductValue& v : values) {
    const SProductParameter* definition = FindProductParameter(definitions, v.ParameterId);
    const eProductValueFault fault = CheckProductValue(definition, v.Value);
    if (fault == eProductValueFault::None)
      continue;
    const std::string name =
      definition && !definition->Name.empty() ? definition->Name : "Parameter " + std::to_string(v.ParameterId);
    error = name + ": " + ProductValueFaultText(fault);
    return false;
  }
  error.clear();
  return true;
}

}  // namespace products
