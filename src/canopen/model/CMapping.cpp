#include "CMapping.h"

#include <sstream>
#include <vector>

#include "ConvertToNumber.h"
#include "SplitString.h"
#include "StrEquals.h"

namespace {

int32_t NumberField(const std::string& field)
{
  if (field.empty() || field == "0")
    return 0;
  try {
    return ConvertToNumber(field);
  } catch (const EConvertToNumError&) {
    return 0;
  }
}

uint32_t BoundOf(int value) { return value == 0 ? kMappingUnlimited : static_cast<uint32_t>(value); }

// The members of the text form, copied as they are: a name that holds the separator would not
// survive the text, and the copy would be left with index 0 and write a wrong PDO mapping.
void CopyTextFormMembers(SObjEntry& to, const SObjEntry& from)
{
  to.ObjectName = from.ObjectName;
  to.Name = from.Name;
  to.UniqueIdRef = from.UniqueIdRef;
  to.Index = from.Index;
  to.SubIndex = from.SubIndex;
  to.DataType = from.DataType;
  to.Size = ObjDataTypeSize(from.DataType);
  to.Access = from.Access;
  to.ObjFlags = from.ObjFlags;
  to.PdoMapping = from.PdoMapping;
  to.Flags = from.Flags;
  to.Unit = from.Unit;
}

// "%25", "%2C" or "%2c" at `at`: the sequences that reading turns back.
bool IsEscapeAt(const std::string& text, size_t at)
{
  return text.compare(at, 3, "%25") == 0 || text.compare(at, 3, "%2C") == 0 || text.compare(at, 3, "%2c") == 0;
}

}  // namespace

std::string EscapeObjEntryField(const std::string& text)
{
  // A "%" is escaped only where it would be read as an escape: a unit "%" stays "%", so that
  // older versions still read such a file as they wrote it.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',')
      out += "%2C";
    else if (text[i] == '%' && IsEscapeAt(text, i))
      out += "%25";
    else
      out += text[i];
  }
  return out;
}

std::string UnescapeObjEntryField(const std::string& field)
{
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (IsEscapeAt(field, i)) {
      out += field[i + 1] == '2' && field[i + 2] == '5' ? '%' : ',';
      i += 2;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::string ObjEntryToText(const SObjEntry& e)
{
  std::ostringstream out;
  out << EscapeObjEntryField(e.ObjectName) << ',' << EscapeObjEntryField(e.Name) << ','
      << EscapeObjEntryField(e.UniqueIdRef) << ',' << e.Index << ',' << e.SubIndex << ',' << e.DataType << ','
      << static_cast<unsigned>(e.Access) << ',' << e.ObjFlags << ',' << (e.PdoMapping ? 1 : 0) << ','
      << static_cast<unsigned>(e.Flags) << ',' << EscapeObjEntryField(e.Unit);
  return out.str();
}

bool ObjEntryFromText(SObjEntry& e, const std::string& text)
{
  const std::vector<std::string> f = SplitString(text, ',');
  if (f.size() != 11)
    return false;
  const int32_t subIndex = NumberField(f[4]);
  if (subIndex < 0 || subIndex > 0xFF)
    return false;
  e.ObjectName = UnescapeObjEntryField(f[0]);
  e.Name = UnescapeObjEntryField(f[1]);
  e.UniqueIdRef = UnescapeObjEntryField(f[2]);
  e.Index = NumberField(f[3]);
  e.SubIndex = subIndex;
  e.DataType = NumberField(f[5]);
  e.Size = ObjDataTypeSize(e.DataType);
  e.Access = static_cast<uint16_t>(NumberField(f[6]));
  e.ObjFlags = NumberField(f[7]);
  e.PdoMapping = NumberField(f[8]) != 0;
  e.Flags = static_cast<uint16_t>(NumberField(f[9]));
  e.Unit = UnescapeObjEntryField(f[10]);
  return true;
}

// ---- CMapEntry ----

void CMapEntry::AddSubclassProperties() { AddProperty("IniObj", ObjEntryToText(ObjEntry)); }

void CMapEntry::Assign(const CNode* other)
{
  if (auto* o = dynamic_cast<const CMapEntry*>(other)) {
    CopyTextFormMembers(ObjEntry, o->ObjEntry);
    Valid = o->Valid;
  }
}

void CMapEntry::SetSubclassProperty(const std::string& name, const std::string& value)
{
  if (StrEquals(name, "IniObj", false))
    Valid = ObjEntryFromText(ObjEntry, value);
}

void CMapEntry::SetObjEntry(const SObjEntry& entry)
{
  CopyTextFormMembers(ObjEntry, entry);
  Valid = true;
}

// ---- CMapping ----

CMapping::CMapping(const std::string& namePrefix, int nr, int maxEntries, int maxSize)
  : CNode(namePrefix + std::to_string(nr)), Nr(nr), MaxSize(BoundOf(maxSize)), MaxEntries(BoundOf(maxEntries))
{
}

CNode* CMapping::CreateNode(const std::string& name) { return new CMapEntry(name); }

void CMapping::AddSubclassProperties()
{
  AddIntProperty("Nr", Nr);
  AddUIntProperty("MaxEntries", MaxEntries);
  AddUIntProperty("MaxSize", MaxSize);
}

void CMapping::Assign(const CNode* other)
{
  if (auto* o = dynamic_cast<const CMapping*>(other)) {
    Nr = o->Nr;
    MaxSize = o->MaxSize;
    MaxEntries = o->MaxEntries;
    Modified = o->Modified;
  }
}

void CMapping::SetSubclassProperty(const std::string& name, const std::string& value)
{
  try {
    if (StrEquals(name, "Nr", false))
      Nr = static_cast<int32_t>(ConvertToUnsigned(value));
    else if (StrEquals(name, "MaxEntries", false))
      MaxEntries = ConvertToUnsigned(value);
    else if (StrEquals(name, "MaxSize", false))
      MaxSize = ConvertToUnsigned(value);
  } catch (const EConvertToNumError&) {
    // A stored bound that does not read keeps the bound the mapping has.
  }
}

unsigned CMapping::GetMappedSize()
{
  unsigned sum = 0;
  for (unsigned i = 0; i < GetEntryCount(); ++i)
    if (CMapEntry* e = GetEntry(i))
      sum += static_cast<unsigned>(e->GetObjEntry().Size);
  return sum;
}

bool CMapping::CanAdd(unsigned size)
{
  if (GetChildCount() >= MaxEntries)
    return false;
  return static_cast<uint32_t>(GetMappedSize() + size) <= MaxSize;
}

CMapEntry* CMapping::GetEntry(unsigned index) { return dynamic_cast<CMapEntry*>(GetChild(index)); }

void CMapping::InsertEntry(CMapEntry* entry, int position)
{
  if (!entry)
    return;
  if (position == -1)
    AddChild(entry);
  else
    InsertChildAt(entry, static_cast<unsigned>(position));
}

void CMapping::RemoveEntry(CMapEntry* entry, bool destroy)
{
  RemoveChild(entry);
  if (entry && destroy)
    delete entry;  // its parent link still names this mapping, whose RemoveChild now finds nothing
}

CMapEntry* CMapping::AddEntry(const SObjEntry* objEntry, int position)
{
  if (!objEntry)
    return nullptr;
  CNode* created = CreateNode(objEntry->Name);
  auto* node = dynamic_cast<CMapEntry*>(created);
  if (!node) {
    delete created;
    return nullptr;
  }
  node->SetObjEntry(*objEntry);
  InsertEntry(node, position);
  return node;
}

std::string CMapping::GetText()
{
  std::string text;
  if (!DispName.empty())
    text = DispName;
  else
    text = (GetParent() ? GetParent()->GetName() : std::string()) + " " + std::to_string(Nr);
  if (MaxEntries != kMappingUnlimited)
    text += "   " + std::to_string(GetEntryCount()) + "/" + std::to_string(MaxEntries);
  if (MaxSize != kMappingUnlimited)
    text += "   " + std::to_string(GetMappedSize()) + "/" + std::to_string(MaxSize) + " Byte";
  return text;
}

// ---- CMappingList ----

CMappingList::CMappingList(const std::string& name, int maxCount) : CNode(name), MaxCount(static_cast<uint32_t>(maxCount))
{
}

CNode* CMappingList::CreateNode(const std::string&)
{
  return new CMapping(Name, static_cast<int>(GetChildCount()) + 1, 0, 0);
}

void CMappingList::AddSubclassProperties() { AddUIntProperty("MaxCount", MaxCount); }

void CMappingList::Assign(const CNode* other)
{
  if (auto* o = dynamic_cast<const CMappingList*>(other))
    MaxCount = o->MaxCount;
}

void CMappingList::SetSubclassProperty(const std::string& name, const std::string& value)
{
  if (StrEquals(name, "MaxCount", false))
    MaxCount = ConvertToUnsigned(value);
}

CMapping* CMappingList::CreateMapping(int nr, int maxEntries, int maxSize)
{
  return new CMapping(Name, nr, maxEntries, maxSize);
}

CMapping* CMappingList::GetMapping(unsigned index)
{
  return index < GetChildCount() ? dynamic_cast<CMapping*>(GetChild(index)) : nullptr;
}

bool CMappingList::AddMapping(CMapping* mapping)
{
  if (GetChildCount() >= MaxCount)
    return false;
  AddChild(mapping);
  return true;
}

CMapping* CMappingList::AddNewMapping(int nr, int maxEntries, int maxSize)
{
  AddChild(CreateMapping(nr, maxEntries, maxSize));
  return dynamic_cast<CMapping*>(GetChild(GetChildCount() - 1));
}
