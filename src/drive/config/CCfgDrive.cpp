#include "CCfgDrive.h"

#include <algorithm>

#include "CDeviceSettings.h"
#include "CSysData.h"

namespace {

bool Listed(const std::vector<int>& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

SProductType Type(int id, int keyParameter, std::vector<int> parameterIds)
{
  SProductType type;
  type.Id = id;
  type.Parameter1.ParameterId = keyParameter;
  type.ParameterIds = std::move(parameterIds);
  return type;
}

}  // namespace

CCfgDrive::CCfgDrive(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  if (CDeviceSettings* settings = GetDeviceSettings())
    m_driveData.Assign(settings->GetDriveData());
  m_driveData.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgDrive::~CCfgDrive()
{
  m_driveData.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

int CCfgDrive::GetOption(int option)
{
  const SMotor& motor = m_driveData.GetMotor();
  if (option == 2) {
    const int type = motor.Data.Type;
    return type >= eMotorDc && type <= eMotorLinear ? type : 0;
  }
  if (option == 3) {
    switch (m_driveData.GetSensor().Type) {
      case eSensorSinCos:
        return 1;
      case eSensorAnalog:
        return motor.Data.PolePairs == 2 && GetDevice() && GetDevice()->HasEncoderConnector() ? 2 : 1;
      default:
        return 0;
    }
  }
  return 0;
}

std::vector<int> CCfgDrive::GetSensorTypes()
{
  return {eSensorAnalog, eSensorDigital, eSensorSinCos};
}

std::vector<int> CCfgDrive::GetPositionSources()
{
  std::vector<int> sources;
  if (m_driveData.GetSensor().Type != eSensorNone)
    sources.push_back(eSignalSourceHall);
  if (m_driveData.GetEncoder().Type != eEncoderNone)
    sources.push_back(eSignalSourceEncoder);
  CDeviceSettings* settings = GetDeviceSettings();
  if (settings && settings->GetSysData()->GetExtEncoder().Connector.type != 0)
    sources.push_back(eSignalSourceLoadEncoder);
  return sources;
}

std::vector<int> CCfgDrive::GetVelocitySources()
{
  return GetPositionSources();
}

int CCfgDrive::PickPreferredPositionSource(const std::vector<int>& sources)
{
  for (int preferred : {eSignalSourceLoadEncoder, eSignalSourceEncoder, eSignalSourceHall})
    if (Listed(sources, preferred))
      return preferred;
  return sources.empty() ? 0 : sources.front();
}

int CCfgDrive::PickPreferredVelocitySource(const std::vector<int>& sources)
{
  for (int preferred : {eSignalSourceEncoder, eSignalSourceHall})
    if (Listed(sources, preferred))
      return preferred;
  return sources.empty() ? 0 : sources.front();
}

SProductCategory CCfgDrive::GetMotorTypes()
{
  SProductCategory motors;
  motors.Category = products::ePcMotor;
  motors.Types = {Type(11, 0, {1, 2, 11, 8, 3, 9, 4, 5, 6, 7, 10}),
                  Type(12, 0, {1, 2, 13, 14, 8, 3, 9, 4, 5, 6, 7, 12, 10}),
                  Type(13, 0, {15, 18, 2, 3, 4, 5, 6, 7, 16, 19, 17})};
  if (GetDevice() && GetDevice()->HasMotorType14())
    motors.Types.push_back(Type(14, 0, {1, 2, 3, 9, 4, 5, 6, 7, 10, 59, 60}));
  return motors;
}

SProductCategory CCfgDrive::GetEncoderTypes()
{
  SProductCategory encoders;
  encoders.Category = products::ePcEncoder;
  encoders.Types = {Type(31, 23, {23}), Type(32, 23, {23, 56}), Type(33, 23, {55, 53, 54})};
  return encoders;
}
