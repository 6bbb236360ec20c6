// Object dictionary of one emulated drive, built from its device configuration file.
#pragma once

#include "IObjDictn.h"
#include "SObjEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class IXddParser;

// Told of every change of a value; answers 0, or the SDO abort code with which the drive
// refuses the write (the value is then put back).
using ObjChangeCallback = uint32_t (*)(void* context, int index, int subIndex, int64_t value);

class CVirtualObjDictn
{
public:
    // Throws std::runtime_error("Invalid File!") when the file yields no objects.
    CVirtualObjDictn(IXddParser& parser, const std::string& filePath);
    CVirtualObjDictn();
    // Only empty dictionaries are ever copied; a copy with entries owns copies of them.
    CVirtualObjDictn(const CVirtualObjDictn& other);
    CVirtualObjDictn& operator=(const CVirtualObjDictn&) = delete;
    ~CVirtualObjDictn();

    // Takes ownership of the entries (which must be sorted by index and sub-index).
    void Assign(const std::vector<SObjEntry*>& entries);

    SObjEntry* FindObject(int index, int subIndex) const;
    // True when some sub-index of the object exists.
    bool HasObject(int index) const;
    SObjEntry* FindObjectByRef(const SObjRef& ref) const;
    bool GetValue(const SObjRef& ref, int64_t& value) const;
    bool SetValue(int index, int subIndex, int64_t value);
    // As SetValue, for a write from the bus: 0, or the abort code that answers it.
    uint32_t WriteValue(int index, int subIndex, int64_t value);
    bool SetValueByRef(const SObjRef& ref, int64_t value);
    bool SetText(const SObjRef& ref, const std::string& text);
    void SetChangeCallback(ObjChangeCallback fn, void* context);

    const std::vector<SObjEntry*>& GetEntries() const { return m_Entries; }

    static std::string FormatValue(const SObjEntry& entry);

private:
    void Clear();
    static void Reset(SObjEntry& entry);

    std::vector<SObjEntry*> m_Entries; // owned
    ObjChangeCallback m_Callback = nullptr;
    void* m_Context = nullptr;
};

// A reference by index and sub-index only (the emulator never needs type or limits).
inline SObjRef EmuRef(uint16_t index, uint16_t subIndex)
{
    SObjRef ref{};
    ref.Index = index;
    ref.SubIndex = subIndex;
    return ref;
}
