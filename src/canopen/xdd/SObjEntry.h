// One entry of a CANopen object dictionary (an object or a sub-object), its key, access bits,
// dictionary flags and the CiA 301 data type table.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Access bits of SObjEntry::Access.
enum eObjAccess : uint16_t {
  eObjAccessRead = 1,
  eObjAccessWrite = 2,
  eObjAccessInput = 4,   // read-write, marked for process input ("readWriteInput", "rww")
  eObjAccessOutput = 8,  // read-write, marked for process output ("readWriteOutput", "rwr")
  eObjAccessConst = 16,
};

// Bits of SObjEntry::Flags, kept by the object dictionary (the description reader sets none).
enum eObjEntryFlag : uint16_t {
  eObjEntryAddedAtRunTime = 2,  // created for an object that the description does not list
  eObjEntryNoDownload = 4,      // download skips the entry and keeps its pending value
  eObjEntryAlwaysDownload = 8,  // download writes the pending value even when it is unchanged
};

// CiA 301 data type codes (SObjEntry::DataType holds them as plain int32_t).
enum eObjDataType : int32_t {
  eObjDataTypeNone = -1,  // the description gives no data type
#define KS_OBJ_DATA_TYPE(name, code, text, size, low, high) name = code,
#include "ObjDataTypes.def"
#undef KS_OBJ_DATA_TYPE
};

// Byte size of a data type; 0 for types without a fixed size (texts, DOMAIN), for complex and
// profile-specific types and for -1.
int32_t ObjDataTypeSize(int32_t dataType);
// Number of hexadecimal digits a value of the type is padded to (twice its size; 0 = no padding).
int32_t ObjDataTypeHexDigits(int32_t dataType);
// Smallest and largest value of the type, used when a description gives no limit (0 for types
// without a numeric range).
int64_t TypeLowLimit(int32_t dataType);
int64_t TypeHighLimit(int32_t dataType);
// CiA 301 name ("UNSIGNED16"); empty for codes outside the basic types.
const char* ObjDataTypeName(int32_t dataType);
// A basic type of the table above.
bool IsBasicObjDataType(int32_t dataType);
// A code a description may carry on an object: a basic type, or a complex, manufacturer or
// device profile specific type (0x20 to 0x25F).
bool IsKnownObjDataType(int32_t dataType);
// Whether text is a number (decimal or 0x hexadecimal) as the description reader reads one for
// dataType, inside or outside the type's range.
bool IsObjNumberText(const std::string& text, int32_t dataType);

// One enumerated value of an entry with its label.
struct SAllowedValue {
  int64_t Value = 0;
  std::string Text;
};

struct SObjEntry {
  std::string ObjectName;   // name of the object the entry belongs to
  std::string Name;         // the entry's own name
  std::string UniqueIdRef;  // parameter the values were taken from; empty when none
  int32_t Index = 0;
  int32_t SubIndex = 0;
  int64_t DefaultValue = std::numeric_limits<int64_t>::min();
  int64_t Value = 0;  // as last read from the device
  int64_t LowLimit = std::numeric_limits<int64_t>::min();
  int64_t HighLimit = std::numeric_limits<int64_t>::max();
  int64_t NewValue = 0;      // pending value
  std::string ValueText;     // text of Value; the value itself for VISIBLE_STRING
  std::string NewValueText;  // text of NewValue; not empty exactly when a value is pending
  int32_t DataType = eObjDataTypeNone;
  int32_t Size = 0;  // bytes, from DataType
  uint16_t Access = 0;  // eObjAccess bits
  int32_t ObjFlags = 0;  // 1 = refuse write on download, 2 = refuse read on scan
  bool PdoMapping = false;
  bool Hex = false;  // values are shown in hexadecimal
  // On an object's entry: its sub-entries (sub-index > 0) in description order. Borrowed: every
  // entry is owned by the list that the description reader filled.
  std::vector<SObjEntry*> SubEntries;
  std::vector<SAllowedValue> AllowedValues;
  uint16_t Flags = 0;  // eObjEntryFlag bits
  std::string Unit;
  // Value is what the drive held when it was last read or written; false from the description
  // until then. Written with Value, under the same lock.
  bool ValueRead = false;
};

// Sort and search key of an entry: index in the upper bits, sub-index in the low byte.
constexpr int32_t ObjEntryKey(int32_t index, int32_t subIndex) {
  return static_cast<int32_t>((static_cast<uint32_t>(index) << 8) | static_cast<uint32_t>(subIndex));
}
inline int32_t ObjEntryKey(const SObjEntry& entry) { return ObjEntryKey(entry.Index, entry.SubIndex); }
