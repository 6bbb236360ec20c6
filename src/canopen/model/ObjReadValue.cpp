#include "ObjReadValue.h"

#include <algorithm>

namespace {

constexpr size_t kMaxValueBytes = 8;

}  // namespace

bool IsWideObjEntry(const SObjEntry& entry)
{
  return entry.DataType != eObjDataTypeVisibleString && ObjDataTypeSize(entry.DataType) > 4;
}

int64_t ObjValueOfBytes(int32_t dataType, const uint8_t* bytes, size_t count)
{
  const int32_t size = ObjDataTypeSize(dataType);
  const size_t n = std::min(size > 0 ? static_cast<size_t>(size) : kMaxValueBytes, std::min(count, kMaxValueBytes));
  if (n == 0)
    return 0;
  uint64_t pattern = 0;
  for (size_t i = 0; i < n; ++i)
    pattern |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  const int64_t low = TypeLowLimit(dataType);
  const int64_t high = TypeHighLimit(dataType);
  const bool isSigned = low < 0 || (low == 0 && high == 0 && n == 4);
  const unsigned bits = static_cast<unsigned>(8 * n);
  if (isSigned && bits < 64 && (pattern >> (bits - 1)) & 1)
    pattern |= ~uint64_t{0} << bits;
  return static_cast<int64_t>(pattern);
}

int64_t ObjValueOfRaw(int32_t dataType, uint32_t raw)
{
  const uint8_t bytes[4] = {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(raw >> 16),
                            static_cast<uint8_t>(raw >> 24)};
  return ObjValueOfBytes(dataType, bytes, sizeof bytes);
}

int64_t ObjValueOfType(int32_t dataType, int64_t value)
{
  uint8_t bytes[kMaxValueBytes];
  for (size_t i = 0; i < kMaxValueBytes; ++i)
    bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  return ObjValueOfBytes(dataType, bytes, kMaxValueBytes);
}
