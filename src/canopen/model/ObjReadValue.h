#pragma once
// The number that a read of an entry brings from the drive. An expedited read carries at most
// four bytes; an object of a wider type (INTEGER40 to UNSIGNED64, REAL64) arrives whole only as
// a data block, and its value must not be taken from the low four bytes of it.

#include <cstddef>
#include <cstdint>

#include "SObjEntry.h"

// Whether the entry's values need more than the four bytes of an expedited transfer.
bool IsWideObjEntry(const SObjEntry& entry);
// The value of the little-endian bytes a drive sent for an object of dataType: as many bytes as
// the type holds (for a type without a size: all of them, at most eight), sign-extended for the
// signed types and for a type without a range of its own that fills 32 bits (REAL32, an entry
// without a type), as a 32-bit read always took them.
int64_t ObjValueOfBytes(int32_t dataType, const uint8_t* bytes, size_t count);
// The same for the raw value of an expedited read.
int64_t ObjValueOfRaw(int32_t dataType, uint32_t raw);
// A number taken as dataType: its low bytes, as many as the type holds, read as above.
int64_t ObjValueOfType(int32_t dataType, int64_t value);
