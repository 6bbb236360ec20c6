#include "VirtualObjDictn.h"

#include "Sdo.h"

#include "IXddParser.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int TypeInteger8 = 2;
constexpr int TypeInteger16 = 3;
constexpr int TypeInteger32 = 4;
constexpr int TypeVisibleString = 9;

uint32_t Key(uint32_t index, uint32_t subIndex)
{
    return index * 256u + subIndex;
}

} // namespace

CVirtualObjDictn::CVirtualObjDictn() = default;

CVirtualObjDictn::CVirtualObjDictn(IXddParser& parser, const std::string& filePath)
{
    std::vector<SObjEntry*> entries;
    parser.Parse(filePath, entries);
    if (entries.empty())
        throw std::runtime_error("Invalid File!");
    Assign(entries);
}

CVirtualObjDictn::CVirtualObjDictn(const CVirtualObjDictn& other)
{
    // Own copies: sharing the pointers would free them twice.
    m_Entries.reserve(other.m_Entries.size());
    for (const SObjEntry* entry : other.m_Entries) {
        auto* copy = new SObjEntry(*entry);
        copy->SubEntries.clear();
        Reset(*copy);
        m_Entries.push_back(copy);
    }
}

CVirtualObjDictn::~CVirtualObjDictn()
{
    Clear();
}

void CVirtualObjDictn::Clear()
{
    for (SObjEntry* entry : m_Entries)
        delete entry;
    m_Entries.clear();
}

void CVirtualObjDictn::Reset(SObjEntry& entry)
{
    entry.Value = entry.NewValue;
    entry.ValueText = entry.NewValueText;
}

void CVirtualObjDictn::Assign(const std::vector<SObjEntry*>& entries)
{
    Clear();
    m_Entries = entries;
    for (SObjEntry* entry : m_Entries)
        Reset(*entry);
}

SObjEntry* CVirtualObjDictn::FindObject(int index, int subIndex) const
{
    if (m_Entries.empty())
        return nullptr;
    const uint32_t key = Key(uint32_t(index), uint32_t(subIndex));
    int64_t low = 0;
    int64_t high = int64_t(m_Entries.size()) - 1;
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        SObjEntry* entry = m_Entries[size_t(middle)];
        if (entry->Index == index && entry->SubIndex == subIndex)
            return entry;
        if (key < Key(uint32_t(entry->Index), uint32_t(entry->SubIndex)))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

bool CVirtualObjDictn::HasObject(int index) const
{
    // The first entry at or after (index, 0) in the sorted list.
    const uint32_t key = Key(uint32_t(index), 0);
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, [](const SObjEntry* entry, uint32_t k) {
        return Key(uint32_t(entry->Index), uint32_t(entry->SubIndex)) < k;
    });
    return it != m_Entries.end() && (*it)->Index == index;
}

SObjEntry* CVirtualObjDictn::FindObjectByRef(const SObjRef& ref) const
{
    return FindObject(ref.Index, ref.SubIndex);
}

bool CVirtualObjDictn::GetValue(const SObjRef& ref, int64_t& value) const
{
    const SObjEntry* entry = FindObjectByRef(ref);
    if (entry == nullptr)
        return false;
    value = entry->Value;
    return true;
}

bool CVirtualObjDictn::SetValue(int index, int subIndex, int64_t value)
{
    return FindObject(index, subIndex) != nullptr && WriteValue(index, subIndex, value) == 0;
}

uint32_t CVirtualObjDictn::WriteValue(int index, int subIndex, int64_t value)
{
    SObjEntry* entry = FindObject(index, subIndex);
    if (entry == nullptr)
        return uint32_t(eSdoAbort::NoObject);
    const int64_t old = entry->Value;
    entry->Value = value;
    entry->ValueText = FormatValue(*entry);
    if (value == old || m_Callback == nullptr)
        return 0;
    // The callback may replace every entry (a restore): the entry is looked up again.
    const uint32_t abortCode = m_Callback(m_Context, index, subIndex, value);
    if (abortCode != 0)
        if (SObjEntry* again = FindObject(index, subIndex)) {
            again->Value = old;
            again->ValueText = FormatValue(*again);
        }
    return abortCode;
}

bool CVirtualObjDictn::SetValueByRef(const SObjRef& ref, int64_t value)
{
    return SetValue(ref.Index, ref.SubIndex, value);
}

bool CVirtualObjDictn::SetText(const SObjRef& ref, const std::string& text)
{
    SObjEntry* entry = FindObjectByRef(ref);
    if (entry == nullptr)
        return false;
    entry->Value = 0;
    entry->ValueText = text;
    return true;
}

void CVirtualObjDictn::SetChangeCallback(ObjChangeCallback fn, void* context)
{
    m_Callback = fn;
    m_Context = context;
}

std::string CVirtualObjDictn::FormatValue(const SObjEntry& entry)
{
    char text[40];
    if (entry.DataType == TypeVisibleString)
        return entry.ValueText;
    if (entry.Hex) {
        uint64_t value = uint64_t(entry.Value);
        if (entry.Size > 0 && entry.Size < 8)
            value &= (uint64_t(1) << (8 * entry.Size)) - 1;
        std::snprintf(text, sizeof text, "0x%0*" PRIX64, entry.Size * 2, value);
        return text;
    }
    switch (entry.DataType) {
    case TypeInteger8:
        return std::to_string(int8_t(entry.Value));
    case TypeInteger16:
        return std::to_string(int16_t(entry.Value));
    case TypeInteger32:
        return std::to_string(int32_t(entry.Value));
    default:
        return std::to_string(entry.Value);
    }
}
