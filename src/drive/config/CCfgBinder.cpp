#include "CCfgBinder.h"

#include <cstdio>

#include "EObjError.h"

namespace {

int32_t CreatedEntrySize(int dataType)
{
  switch (dataType) {
    case 2: case 5: return 1;
    case 3: case 6: return 2;
    case 4: case 7: return 4;
    default: return 0;
  }
}

}  // namespace

CCfgBinder::CCfgBinder(IObjDictn* dictn) : m_dictn(dictn)
{
  if (m_dictn)
    m_dictn->Register(&CCfgBinder::OnDictnEvent, this);
}

CCfgBinder::~CCfgBinder()
{
  if (m_dictn)
    m_dictn->Unregister(&CCfgBinder::OnDictnEvent, this);
}

void CCfgBinder::OnDictnEvent(void* context, eNotify event)
{
  if (event == eNotifyDescriptionLoaded)
    static_cast<CCfgBinder*>(context)->m_descriptionReplaced = true;
}

void CCfgBinder::RenewWriteList()
{
  if (!m_descriptionReplaced)
    return;
  m_descriptionReplaced = false;
  std::vector<SObjEntry*> entries;
  std::vector<SBoundObject> refs;
  for (const SBoundObject& ref : m_writeRefs) {
    SObjEntry* entry = GetOrCreateEntry(ref.Index, ref.SubIndex, ref.DataType, false);
    // An object that became a record in the new description is written by its sub-objects.
    if (!entry->SubEntries.empty())
      continue;
    entries.push_back(entry);
    refs.push_back(ref);
  }
  m_writeList = std::move(entries);
  m_writeRefs = std::move(refs);
}

const std::vector<SObjEntry*>& CCfgBinder::GetWriteList()
{
  RenewWriteList();
  return m_writeList;
}

SObjEntry* CCfgBinder::GetOrCreateEntry(int index, int subIndex, int dataType, bool upload)
{
  SObjEntry* entry = m_dictn ? m_dictn->FindObject(index, subIndex) : nullptr;
  // Controls bound to one missing object share its entry, so they show and write one value.
  for (size_t i = 0; !entry && i < m_created.size(); ++i)
    if (m_created[i]->Index == index && m_created[i]->SubIndex == subIndex)
      entry = m_created[i].get();
  if (!entry) {
    auto created = std::make_unique<SObjEntry>();
    created->Index = index;
    created->SubIndex = subIndex;
    char name[16];
    std::snprintf(name, sizeof name, "0x%04X.%02X", static_cast<unsigned>(index) & 0xFFFFu,
                  static_cast<unsigned>(subIndex) & 0xFFu);
    created->Name = name;
    created->ObjectName = name;
    created->Access |= eObjAccessRead | eObjAccessWrite;
    created->DataType = dataType;
    created->Size = CreatedEntrySize(dataType);
    entry = created.get();
    m_created.push_back(std::move(created));
  }
  if (upload && m_dictn) {
    try {
      m_dictn->UploadObject(entry, true);
    } catch (...) {
      // The page shows the value it had; the next refresh tries again.
    }
  }
  return entry;
}

SObjEntry* CCfgBinder::BindObject(const SObjRef& ref)
{
  return BindObjectAt(ref.Index, ref.SubIndex, ref.DataType);
}

SObjEntry* CCfgBinder::BindObjectAt(int index, int subIndex, int dataType)
{
  RenewWriteList();
  SObjEntry* entry = GetOrCreateEntry(index, subIndex, dataType, false);
  if (entry->SubEntries.empty()) {
    m_writeList.push_back(entry);
    m_writeRefs.push_back({index, subIndex, dataType});
  }
  return entry;
}

void CCfgBinder::DownloadObjects()
{
  if (!m_dictn)
    return;
  RenewWriteList();
  // The dictionary reports a refused write only as false and drops the pending value: remember
  // what was pending, so the refused entry can be named.
  struct SPending {
    SObjEntry* Entry;
    int64_t NewValue;
  };
  std::vector<SPending> pending;
  for (SObjEntry* e : m_writeList)
    if (e && !e->NewValueText.empty())
      pending.push_back({e, e->NewValue});
  if (m_dictn->DownloadObjects(m_writeList, false, true))
    return;
  for (const SPending& p : pending)
    if (p.Entry->Value != p.NewValue)
      throw ESetObjError(p.Entry, eObjErrorNone, 0);
  throw ESetObjError(pending.empty() ? nullptr : pending.front().Entry, eObjErrorNone, 0);
}

void CCfgBinder::SetActive(bool active)
{
  if (m_controls)
    m_controls->SetActive(active);
}

void CCfgBinder::UpdateControls(bool readFromDevice)
{
  if (m_controls)
    m_controls->UpdateControls(readFromDevice);
}

void CCfgBinder::ReadControls()
{
  if (m_controls)
    m_controls->ReadControls();
}

std::string CCfgBinder::GetInputRefusal() const
{
  return m_controls ? m_controls->GetInputRefusal() : std::string();
}

void CCfgBinder::ClearBindings()
{
  if (m_controls)
    m_controls->ClearBindings();
}
