// Hand-built dictionaries for the emulator tests.
#pragma once

#include "VirtualObjDictn.h"

#include <initializer_list>
#include <string>
#include <vector>

struct SEntryDef
{
    int index;
    int subIndex;
    int dataType;
    uint16_t access;
    int64_t value = 0;
    std::string text = {};
    bool hex = false;
};

inline SObjEntry* MakeEntry(const SEntryDef& def)
{
    auto* entry = new SObjEntry;
    entry->Index = def.index;
    entry->SubIndex = def.subIndex;
    entry->DataType = def.dataType;
    entry->Size = ObjDataTypeSize(def.dataType);
    entry->Access = def.access;
    entry->NewValue = def.value;
    entry->NewValueText = def.dataType == eObjDataTypeVisibleString ? def.text : std::to_string(def.value);
    entry->Hex = def.hex;
    return entry;
}

// Entries must be listed in index/sub-index order, as a device file lists them.
inline void FillDictn(CVirtualObjDictn& dictn, std::initializer_list<SEntryDef> defs)
{
    std::vector<SObjEntry*> entries;
    for (const SEntryDef& def : defs)
        entries.push_back(MakeEntry(def));
    dictn.Assign(entries);
}

constexpr uint16_t RO = eObjAccessRead;
constexpr uint16_t WO = eObjAccessWrite;
constexpr uint16_t RW = eObjAccessRead | eObjAccessWrite;
constexpr int U8 = eObjDataTypeUnsigned8;
constexpr int U16 = eObjDataTypeUnsigned16;
constexpr int U32 = eObjDataTypeUnsigned32;
constexpr int I8 = eObjDataTypeInteger8;
constexpr int STR = eObjDataTypeVisibleString;
