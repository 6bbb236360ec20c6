#include "CCfgCommutation.h"

#include <map>

#include "CCfgDrive.h"
#include "CDeviceSettings.h"
#include "ISys.h"

namespace {

const std::map<int, std::string>& CommutationTexts()
{
  static const std::map<int, std::string> texts = {{eCommutationSine, LoadText(2581)},
                                                   {eCommutationBlock, LoadText(2582)}};
  return texts;
}

}  // namespace

CCfgCommutation::CCfgCommutation(CCfgDrive* group) : m_group(group) {}

std::string CCfgCommutation::GetCommutationTypeText(int type)
{
  const auto it = CommutationTexts().find(type);
  return it != CommutationTexts().end() ? it->second : std::string();
}

bool CCfgCommutation::IsAvailable()
{
  CDeviceSettings* settings = m_group->GetDeviceSettings();
  if (settings && settings->GetDriveData()->GetMotor().Data.Type == eMotorDc)
    return false;
  return m_group->IsDriveSystemSet();
}

std::string CCfgCommutation::GetValueText()
{
  const int commutation = m_group->GetDriveData().GetCommutation();
  if (commutation == eCommutationNone)
    return {};
  return JoinValueTexts({GetCommutationTypeText(commutation)});
}
