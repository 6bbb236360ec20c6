#include "CCfgProcessData.h"

#include "CCfgOptional.h"
#include "CPDOMapping.h"

CCfgProcessData::CCfgProcessData(CCfgOptional* group) : m_group(group) {}

CCfgProcessData::~CCfgProcessData()
{
  if (CPDOMapping* mapping = m_group->GetPDOMapping())
    mapping->SetExtraObjects(nullptr);
}

bool CCfgProcessData::IsAvailable()
{
  return m_group->IsDriveSystemSet();
}

std::string CCfgProcessData::GetValueText()
{
  return " ";
}

std::string CCfgProcessData::GetShortDataTypeText(int dataType)
{
  switch (dataType) {
    case 2: return "S8";
    case 3: return "S16";
    case 4: return "S32";
    case 5: return "U8";
    case 6: return "U16";
    case 7: return "U32";
    case 9: return "Str";
    default: return {};
  }
}

CPDOMapping* CCfgProcessData::LoadMapping()
{
  struct SDummy {
    int Index;
    int Size;
  };
  static constexpr SDummy kDummies[] = {{2, 1}, {3, 2}, {4, 4}, {5, 1}, {6, 2}, {7, 4}};
  // The page loads the mapping each time it is made: the dummy objects are made once, so that
  // the list offers each of them once.
  if (m_dummyObjects.empty()) {
    m_dummyObjects.reserve(6);
    for (const SDummy& d : kDummies) {
      auto entry = std::make_unique<SObjEntry>();
      entry->Index = d.Index;
      entry->SubIndex = 0;
      entry->DataType = d.Index;  // the dummy objects' indexes are their data types
      entry->Size = d.Size;
      entry->ObjectName = "Dummy object " + GetShortDataTypeText(d.Index);
      entry->Name = entry->ObjectName;
      entry->Access = eObjAccessWrite | eObjAccessInput;
      entry->PdoMapping = true;
      entry->Flags |= eObjEntryAddedAtRunTime;
      m_dummyObjects.push_back(entry.get());
      m_ownedDummies.push_back(std::move(entry));
    }
  }
  CPDOMapping* mapping = m_group->GetPDOMapping();
  if (!mapping)
    return nullptr;
  mapping->SetExtraObjects(&m_dummyObjects);
  m_lists.first = mapping->ReadRxPDOs(false);
  m_lists.second = mapping->ReadTxPDOs(false);
  return mapping;
}

bool CCfgProcessData::SetDefaultMapping()
{
  if (m_group->GetOptionalData().IsPdoMappingSet())
    return false;
  m_group->BuildDefaultMapping();
  CPDOMapping* mapping = m_group->GetPDOMapping();
  if (!mapping || !m_group->GetOptionalData().IsPdoMappingSet())
    return false;
  // Made in the trees for the user to see, change and apply: reading the drive would drop it.
  m_lists.first = mapping->GetRxPDOs();
  m_lists.second = mapping->GetTxPDOs();
  return true;
}

void CCfgProcessData::ReloadMapping()
{
  CPDOMapping* mapping = m_group->GetPDOMapping();
  if (!mapping)
    return;
  m_lists.first = mapping->ReadRxPDOs(true);
  m_lists.second = mapping->ReadTxPDOs(true);
}
