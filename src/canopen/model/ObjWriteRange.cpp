#include "ObjWriteRange.h"

#include "EObjError.h"

namespace {

// A data type with a numeric range of its own and the entry's size.
bool HasTypeRange(const SObjEntry& entry, int64_t& low, int64_t& high)
{
  low = TypeLowLimit(entry.DataType);
  high = TypeHighLimit(entry.DataType);
  return low < high && ObjDataTypeSize(entry.DataType) == entry.Size;
}

}  // namespace

bool ObjSizeRange(int32_t size, int64_t& low, int64_t& high)
{
  if (size < 1 || size > 4)
    return false;
  const int bits = 8 * size;
  low = -(int64_t{1} << (bits - 1));
  high = (int64_t{1} << bits) - 1;
  return true;
}

bool ObjTypeRange(const SObjEntry& entry, int64_t& low, int64_t& high)
{
  if (entry.DataType == eObjDataTypeVisibleString || !ObjSizeRange(entry.Size, low, high))
    return false;
  int64_t typeLow = 0;
  int64_t typeHigh = 0;
  if (HasTypeRange(entry, typeLow, typeHigh)) {
    low = typeLow;
    high = typeHigh;
  }
  return true;
}

void CheckObjWriteValue(SObjEntry* entry, int64_t value)
{
  int64_t low = 0;
  int64_t high = 0;
  if (!entry || entry->DataType == eObjDataTypeVisibleString || !ObjSizeRange(entry->Size, low, high))
    return;
  if (value >= low && value <= high)
    return;
  ObjTypeRange(*entry, low, high);
  throw ESetObjError::OutOfRange(entry, entry->Index, entry->SubIndex, value, low, high);
}

void CheckObjTypeValue(SObjEntry* entry, int64_t value)
{
  int64_t low = 0;
  int64_t high = 0;
  if (entry && ObjTypeRange(*entry, low, high) && (value < low || value > high))
    throw ESetObjError::OutOfRange(entry, entry->Index, entry->SubIndex, value, low, high);
}

int64_t ObjValueAsWritten(const SObjEntry& entry, int64_t value)
{
  int64_t low = 0;
  int64_t high = 0;
  if (!HasTypeRange(entry, low, high) || (value >= low && value <= high))
    return value;
  const int bits = 8 * entry.Size;
  const uint64_t pattern = static_cast<uint64_t>(value) & ((uint64_t{1} << bits) - 1);
  if (low < 0 && pattern >= (uint64_t{1} << (bits - 1)))
    return static_cast<int64_t>(pattern) - (int64_t{1} << bits);
  return static_cast<int64_t>(pattern);
}
