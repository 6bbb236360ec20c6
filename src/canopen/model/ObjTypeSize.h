#pragma once
#include <cstdint>

// Byte size that the dictionary gives an entry it creates, that a mapping entry derives from
// its data type and that the download retry widens through: INTEGER8..UNSIGNED32 only.
constexpr int32_t ObjTypeSize(int32_t dataType)
{
  switch (dataType) {
    case 2: case 5: return 1;
    case 3: case 6: return 2;
    case 4: case 7: return 4;
    default: return 0;
  }
}
