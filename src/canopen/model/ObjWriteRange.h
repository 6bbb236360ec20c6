#pragma once
// The values a numeric write of an entry carries to the drive. A write sends the low bytes of
// its value, as many as the entry's size: a value beyond them would arrive cut, and the
// dictionary would record the uncut value as the drive's. Every write checks its value here
// before anything is sent.
//
// The size carries a number of the entry's data type, and also the bit pattern of one in the
// other reading of the width (0xFFFFFFFF for an INTEGER32, -1000 for an object that the
// description calls UNSIGNED16 and the drive reads as signed): callers hand over both, and
// both reach the drive unchanged.

#include <cstdint>

#include "SObjEntry.h"

// Values that `size` bytes (1 to 4) carry, signed or not: -(2^(8 size - 1)) to 2^(8 size) - 1.
// False for every other size.
bool ObjSizeRange(int32_t size, int64_t& low, int64_t& high);
// The range of the entry's data type, for the error text; for types without a numeric range of
// their own (REAL32) the whole width of the entry's size. False for entries whose values are no
// numbers of 1 to 4 bytes (texts, 64-bit types, entries without a size): the protocol refuses
// those sizes itself.
bool ObjTypeRange(const SObjEntry& entry, int64_t& low, int64_t& high);
// Throws ESetObjError::OutOfRange (naming the entry and its type's range) when the entry's size
// does not carry value.
void CheckObjWriteValue(SObjEntry* entry, int64_t value);
// The same for a value meant as a number of the entry's data type: a bit pattern of the other
// reading of the width is refused too (-4 as an UNSIGNED32 line count).
void CheckObjTypeValue(SObjEntry* entry, int64_t value);
// The value the drive holds after a write of `value` that the check let pass: the value itself,
// or for a bit pattern the number of the entry's data type that it stands for.
int64_t ObjValueAsWritten(const SObjEntry& entry, int64_t value);
