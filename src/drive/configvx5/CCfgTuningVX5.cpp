#include "CCfgTuningVX5.h"

#include "CDeviceSettings.h"
#include "VX5Objects.h"

namespace {

constexpr int64_t kContParamsBit = 0x4;
constexpr int64_t kProfileParamsBit = 0x8;

}  // namespace

CCfgTuningVX5::CCfgTuningVX5(IVX* device, ICfgDeviceAccess* access) : CCfgTuning(device, access) {}

CCfgTuningVX5::~CCfgTuningVX5() = default;

void CCfgTuningVX5::UpdateFromDevice()
{
  CTuningData* stored = GetDeviceSettings()->GetTuningData();
  stored->SetContParamsModified(ReadContParamsModified());
  stored->SetProfileParamsModified(ReadProfileParamsModified());
  m_tuningData.Merge(stored, true, true, true);
}

void CCfgTuningVX5::BeginEdit()
{
  m_tuningData.Register(&CCfgGroup::OnDeviceEvent, this);
  GetDevice()->SetConfigModified(false);
}

void CCfgTuningVX5::WriteToDevice()
{
  NotifyTuningWrite();
  WriteFlags();
  GetDeviceSettings()->GetTuningData()->Merge(&m_tuningData, true, true, true);
}

void CCfgTuningVX5::DiscardChanges()
{
  m_tuningData.Unregister(&CCfgGroup::OnDeviceEvent, this);
  m_tuningData.Merge(GetDeviceSettings()->GetTuningData(), true, true, true);
}

void CCfgTuningVX5::WriteFlags()
{
  int64_t flags = ReadObjectValue(vx5obj::ConfigFlags);
  flags = m_tuningData.IsContParamsModified() ? (flags | kContParamsBit) : (flags & ~kContParamsBit);
  flags = m_tuningData.IsProfileParamsModified() ? (flags | kProfileParamsBit) : (flags & ~kProfileParamsBit);
  WriteObjectValue(vx5obj::ConfigFlags, flags);
}

bool CCfgTuningVX5::ReadContParamsModified()
{
  return (ReadObjectValue(vx5obj::ConfigFlags) & kContParamsBit) != 0;
}

bool CCfgTuningVX5::ReadProfileParamsModified()
{
  return (ReadObjectValue(vx5obj::ConfigFlags) & kProfileParamsBit) != 0;
}
