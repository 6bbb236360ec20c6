#include "CCfgOpmode.h"

#include "CCfgOperation.h"
#include "CCfgTuning.h"
#include "ICfgDeviceAccess.h"
#include "ISys.h"

namespace {

std::string StateText(bool modified)
{
  return LoadText(modified ? 2531 : 2530);
}

}  // namespace

CCfgOpmode::CCfgOpmode(CCfgOperation* group) : m_group(group) {}

bool CCfgOpmode::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgOpmode::GetValueText()
{
  return GetOpmodeText();
}

std::string CCfgOpmode::GetOpmodeText()
{
  ICfgDeviceAccess* access = m_group->GetAccess();
  return access ? access->GetOperatingModeName(m_group->GetOpMode()) : std::string();
}

void CCfgOpmode::SetAutoEnable(bool on)
{
  SControl control = m_group->GetOperationData().GetControl();
  control.AutoEnable = on;
  m_group->GetOperationData().SetControl(control);
}

void CCfgOpmode::SetHoldPosition(bool on)
{
  SControl control = m_group->GetOperationData().GetControl();
  control.HoldPosition = on;
  m_group->GetOperationData().SetControl(control);
}

CCfgContParams::CCfgContParams(CCfgTuning* group) : m_group(group) {}

bool CCfgContParams::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgContParams::GetValueText()
{
  return StateText(m_group->GetTuningData().IsContParamsModified());
}

CCfgProfileParams::CCfgProfileParams(CCfgTuning* group) : m_group(group) {}

bool CCfgProfileParams::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgProfileParams::GetValueText()
{
  return StateText(m_group->GetTuningData().IsProfileParamsModified());
}
