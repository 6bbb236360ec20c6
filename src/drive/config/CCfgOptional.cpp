#include "CCfgOptional.h"

#include "CDeviceSettings.h"
#include "CPDOMapping.h"
#include "ICANopen.h"
#include "ICfgDeviceAccess.h"
#include "IDevice.h"

namespace {

// The CiA 402 objects of the default mapping, by PDO.
const SObjRef kTargetVelocity{0x60FF, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kProfileVelocity{0x6081, 0, 7, 0, UINT32_MAX};
const SObjRef kModesOfOperation{0x6060, 0, 2, INT8_MIN, INT8_MAX};
const SObjRef kTargetPosition{0x607A, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kControlword{0x6040, 0, 6, 0, UINT16_MAX};
const SObjRef kStatusword{0x6041, 0, 6, 0, UINT16_MAX};
const SObjRef kModesDisplay{0x6061, 0, 2, INT8_MIN, INT8_MAX};
const SObjRef kPositionActual{0x6064, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kVelocityActual{0x606C, 0, 4, INT32_MIN, INT32_MAX};

}  // namespace

CCfgOptional::CCfgOptional(IVX* device, ICfgDeviceAccess* access) : CCfgGroup(device, access)
{
  if (CDeviceSettings* settings = GetDeviceSettings())
    m_optionalData.Assign(settings->GetOptionalData());
  m_optionalData.Register(&CCfgGroup::OnDeviceEvent, this);
}

CCfgOptional::~CCfgOptional()
{
  m_optionalData.Unregister(&CCfgGroup::OnDeviceEvent, this);
}

CPDOMapping* CCfgOptional::GetPDOMapping() const
{
  ICANopen* canopen = GetAccess() ? GetAccess()->GetCANopen() : nullptr;
  return canopen ? canopen->GetPDOMapping() : nullptr;
}

void CCfgOptional::BuildDefaultMapping()
{
  if (m_optionalData.IsPdoMappingSet())
    return;
  try {
    CPDOMapping* mapping = GetPDOMapping();
    if (!mapping)
      return;
    const auto fill = [this](CPDOList* list, const std::vector<std::vector<SObjRef>>& pdos) {
      for (unsigned nr = 0; nr < pdos.size(); ++nr) {
        CPDO* pdo = list ? list->GetPDO(nr) : nullptr;
        if (!pdo)
          continue;
        pdo->DeleteChildren();
        for (const SObjRef& ref : pdos[nr])
          pdo->AddEntry(GetObject(ref), -1);
        // Changed like an edit on the page, so that writing the mapping includes it.
        pdo->SetModified(true);
      }
    };
    fill(mapping->ReadRxPDOs(false),
         {{kTargetVelocity, kProfileVelocity}, {kModesOfOperation, kTargetPosition, kControlword}, {}, {}});
    fill(mapping->ReadTxPDOs(false), {{kStatusword, kModesDisplay}, {kPositionActual, kVelocityActual}, {}, {}});
    m_optionalData.SetPdoMappingSet(true);
  } catch (...) {
    // Offered again next time; what was changed so far stays.
  }
}

bool CCfgOptional::HasCanBaudrates() const
{
  IDevice* device = GetAccess() ? GetAccess()->GetDevice() : nullptr;
  return device && !device->GetCanBaudrates().empty();
}
