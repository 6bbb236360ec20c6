#include "OperatingModes.h"

#include "ISys.h"

const std::vector<SOperatingMode> OperatingModeTable = {
    {1, tvActualPosition, tvTargetPosition, {}, false},
    {2, tvActualVelocity, tvTargetVelocity, {}, false},
    {6, tvActualPosition, tvTargetPosition, {}, true},
    {7, tvActualVelocity, tvTargetVelocity, {}, true},
    {8, tvActualTorque, tvTargetTorque, {}, false},
    // In voltage mode the shown value is the commanded voltage itself.
    {9, tvActualVoltage, tvTargetVoltage, {}, true},
    {4, tvActualPosition, tvHomingMethod, {}, false},
};

const std::map<eTargetValueType, std::string>& TargetValueTypeTexts()
{
  static const std::map<eTargetValueType, std::string> texts = {{tvAbsolute, LoadText(1515)}, {tvRelative, LoadText(1514)}};
  return texts;
}

std::string GetTargetValueTypeText(eTargetValueType type)
{
  const auto& texts = TargetValueTypeTexts();
  const auto it = texts.find(type);
  return it != texts.end() ? it->second : std::string();
}
