#include "CPDOMapping.h"

#include "HexText.h"

namespace {

uint32_t Low32(int64_t v) { return static_cast<uint32_t>(v); }

// Mapping objects hold at most 64 entries; a larger count read from a drive is not trusted.
constexpr uint32_t kMaxMappedObjects = 64;

}  // namespace

// ---- CPDO ----

void CPDO::Assign(const CNode* other)
{
  CMapping::Assign(other);
  if (auto* o = dynamic_cast<const CPDO*>(other)) {
    MappingIndex = o->MappingIndex;
    CommParams = o->CommParams;
  }
}

std::string CPDO::GetText()
{
  std::string size;
  if (MaxEntries != kMappingUnlimited)
    size = std::to_string(GetEntryCount()) + "/" + std::to_string(MaxEntries);
  if (MaxSize != kMappingUnlimited) {
    if (!size.empty())
      size += "   ";
    size += std::to_string(GetMappedSize()) + "/" + std::to_string(MaxSize) + " Byte";
  }
  if (!size.empty())
    size = "(" + size + ")";
  const std::string prefix = GetParent() ? GetParent()->GetName() : "PDO";
  return prefix + std::to_string(Nr) + " " + ToHexStr(MappingIndex, 4) + " " + size;
}

// ---- CPDOList ----

CNode* CPDOList::CreateNode(const std::string&)
{
  return new CPDO(Name, static_cast<int>(GetMappingCount()) + 1, static_cast<int>(MaxCount), 8);
}

CPDO* CPDOList::GetPDO(unsigned index) { return dynamic_cast<CPDO*>(GetChild(index)); }

// ---- CPDOMapping ----

CPDOMapping::CPDOMapping(IObjDictn* dictn)
  : Dictn(dictn), RxPDOs(std::make_unique<CPDOList>("RxPDO")), TxPDOs(std::make_unique<CPDOList>("TxPDO"))
{
}

CPDOMapping::~CPDOMapping()
{
  RxPDOs.reset();
  TxPDOs.reset();
}

std::vector<SObjEntry*>& CPDOMapping::GetRxMappableObjects()
{
  return Dictn->GetObjectsByAccessFilter(eObjAccessWrite, eObjAccessOutput);
}

std::vector<SObjEntry*>& CPDOMapping::GetTxMappableObjects()
{
  return Dictn->GetObjectsByAccessFilter(eObjAccessRead, eObjAccessInput);
}

CPDOList* CPDOMapping::ReadRxPDOs(bool upload) { return ReadPDOs(RxPDOs.get(), 0x1400, 0x1600, upload, RxRead); }
CPDOList* CPDOMapping::ReadTxPDOs(bool upload) { return ReadPDOs(TxPDOs.get(), 0x1800, 0x1A00, upload, TxRead); }

CPDOList* CPDOMapping::ReadPDOs(CPDOList* list, int commFirst, int mapFirst, bool upload, bool& readFlag)
{
  const std::vector<SObjEntry*> comm = Dictn->GetObjectsInRange(commFirst, commFirst + 0x0F, true);
  const std::vector<SObjEntry*> map = Dictn->GetObjectsInRange(mapFirst, mapFirst + 0x0F, true);
  if (upload) {
    Dictn->UploadObjects(comm, true, true);
    Dictn->UploadObjects(map, true, true);
    readFlag = true;
  }
  list->DeleteChildren();
  BuildPDOs(list, comm, map);
  return list;
}

void CPDOMapping::BuildPDOs(CPDOList* list, const std::vector<SObjEntry*>& comm, const std::vector<SObjEntry*>& map)
{
  for (size_t i = 0; i < map.size(); ++i) {
    const SObjEntry* mo = map[i];
    auto pdo = std::make_unique<CPDO>(list->GetName(), static_cast<int>(i) + 1,
                                      static_cast<int>(mo->SubEntries.size()), 8);
    pdo->SetMappingIndex(mo->Index);
    // A count beyond the sub-entries that the description lists maps what is there.
    const uint32_t n = std::min<uint32_t>(Low32(mo->Value), static_cast<uint32_t>(mo->SubEntries.size()));
    for (uint32_t j = 0; j < n; ++j) {
      const uint32_t v = Low32(mo->SubEntries[j]->Value);
      const int index = static_cast<int>(v >> 16);
      const int subIndex = static_cast<int>((v >> 8) & 0xFF);
      const SObjEntry* entry = Dictn->FindObject(index, subIndex);
      if (!entry && ExtraObjects)
        for (const SObjEntry* x : *ExtraObjects)
          if (x && x->Index == index && x->SubIndex == subIndex)
            entry = x;  // the last match names the object
      SObjEntry temp;
      std::string name;
      if (entry) {
        name = entry->Name;
      } else {
        temp.Index = index;
        temp.SubIndex = subIndex;
        temp.Size = static_cast<int32_t>((v >> 3) & 0x1F);
        temp.DataType = temp.Size == 1 ? 5 : temp.Size == 2 ? 6 : temp.Size == 4 ? 7 : -1;
        name = "0x" + ToHexStr(static_cast<int>(v), 8);
        entry = &temp;
      }
      auto* node = new CMapEntry(name);
      node->SetObjEntry(*entry);
      pdo->InsertEntry(node, -1);
    }
    if (list->AddMapping(pdo.get()))
      pdo.release();  // owned by the list now
  }
  if (comm.size() == list->GetMappingCount() && !comm.empty()) {
    for (size_t i = 0; i < comm.size(); ++i) {
      auto* pdo = dynamic_cast<CPDO*>(list->GetMapping(static_cast<unsigned>(i)));
      if (!pdo)
        continue;
      const auto& subs = comm[i]->SubEntries;
      SPdoCommParams& p = pdo->GetCommParams();
      p.CommIndex = comm[i]->Index;
      p.CobId = subs.size() > 0 ? Low32(subs[0]->Value) : 0;
      p.TransmissionType = subs.size() > 1 ? static_cast<int32_t>(Low32(subs[1]->Value)) : 0;
      p.CobIdKnown = subs.size() > 0 && subs[0]->ValueRead;
      p.TransmissionTypeKnown = subs.size() > 1 && subs[1]->ValueRead;
    }
  }
}

bool CPDOMapping::WriteMapping()
{
  bool result = true;
  bool notify = false;
  for (unsigned i = 0; i < RxPDOs->GetMappingCount(); ++i) {
    CMapping* m = RxPDOs->GetMapping(i);
    if (m && m->IsModified())
      result = WritePDO(dynamic_cast<CPDO*>(m)) && result;
  }
  for (unsigned i = 0; i < TxPDOs->GetMappingCount(); ++i) {
    CMapping* m = TxPDOs->GetMapping(i);
    if (m && m->IsModified()) {
      result = WritePDO(dynamic_cast<CPDO*>(m)) && result;
      notify = notify || result;
    }
  }
  if (notify)
    Notify(eNotifyMappingWritten);
  return result;
}

bool CPDOMapping::WritePDO(CPDO* pdo)
{
  if (!pdo)
    return false;
  const int c = pdo->GetCommParams().CommIndex;
  const int m = pdo->GetMappingIndex();
  const SPdoCommParams params = pdo->GetCommParams();
  const bool cobFlag = Dictn->ObjectExists(c, 1);
  const bool ttFlag = Dictn->ObjectExists(c, 2);

  // Every entry must fit its mapping word: an index above 0xFFFF or a sub-index above 0xFF (from
  // an edited project file) would spill into its neighbours and map another object. Nor may a
  // file give the PDO more entries than its mapping object has sub-indices for.
  if (pdo->GetEntryCount() > kMaxMappedObjects)
    return false;
  for (unsigned k = 0; k < pdo->GetEntryCount(); ++k) {
    CMapEntry* entry = pdo->GetEntry(k);
    if (!entry || !entry->IsValid())
      return false;
    const SObjEntry& o = entry->GetObjEntry();
    if (o.Index < 0 || o.Index > 0xFFFF || o.SubIndex < 0 || o.SubIndex > 0xFF || o.Size < 0 || o.Size > 0x1F)
      return false;
  }

  // The mapping and COB-ID the drive holds now, so that a failed write can put all of it back.
  // Nothing is written when they cannot be read.
  uint32_t oldCount = 0;
  uint32_t oldCob = 0;
  int32_t oldType = 0;
  std::vector<uint32_t> oldEntries;
  try {
    if (cobFlag)
      oldCob = Low32(Dictn->GetObject(c, 1));
    if (ttFlag && !params.TransmissionTypeKnown)
      oldType = static_cast<int32_t>(Low32(Dictn->GetObject(c, 2)));
    oldCount = Low32(Dictn->GetObject(m, 0));
    for (uint32_t k = 1; k <= std::min(oldCount, kMaxMappedObjects); ++k)
      oldEntries.push_back(Low32(Dictn->GetObject(m, static_cast<int>(k))));
  } catch (...) {
    return false;
  }
  // What the PDO ends with: what its parameters know, else what the drive holds.
  const uint32_t cob = params.CobIdKnown ? params.CobId : oldCob;
  const int32_t type = params.TransmissionTypeKnown ? params.TransmissionType : oldType;

  try {
    if (cobFlag)
      Dictn->SetObject(c, 1, 4, cob | 0x80000000u);
    Dictn->SetObject(m, 0, 1, 0);
    const unsigned count = pdo->GetEntryCount();
    // Bit 31 ends as the PDO had it: a PDO that the drive or a file switched off stays off, so
    // that no frame of another master on its COB-ID starts to act on the drive. An emptied PDO
    // whose COB-ID the drive refuses is left switched off: that is no success.
    if (count == 0) {
      if (cobFlag)
        Dictn->SetObject(c, 1, 4, cob);
      return true;
    }
    for (unsigned k = 1; k <= count; ++k) {
      const SObjEntry& o = pdo->GetEntry(k - 1)->GetObjEntry();
      const uint32_t value = (static_cast<uint32_t>(o.Index) << 16) | (static_cast<uint32_t>(o.SubIndex) << 8) |
                             (static_cast<uint32_t>(o.Size) << 3);
      Dictn->SetObject(m, static_cast<int>(k), 4, value);
    }
    Dictn->SetObject(m, 0, 1, count);
    if (cobFlag)
      Dictn->SetObject(c, 1, 4, cob);
    if (ttFlag)
      Dictn->SetObject(c, 2, 2, type);
    return true;
  } catch (...) {
  }

  // Roll back: entries can only be written while the count is 0.
  try {
    Dictn->SetObject(m, 0, 1, 0);
    for (size_t k = 0; k < oldEntries.size(); ++k)
      Dictn->SetObject(m, static_cast<int>(k) + 1, 4, oldEntries[k]);
    Dictn->SetObject(m, 0, 1, oldCount);
    if (cobFlag)
      Dictn->SetObject(c, 1, 4, oldCob);
  } catch (...) {
  }
  return false;
}

bool CPDOMapping::StoreMapping() { return Dictn->StoreParameters(1); }
