#include "NumDen.h"

#include <limits>
#include <stdexcept>

#include "ConvertToNumber.h"
#include "NumberInput.h"

namespace {

void SetHalf(SObjEntry& half, int32_t type)
{
  half.DataType = type;
  half.Size = ObjDataTypeSize(type);
  half.LowLimit = TypeLowLimit(type);
  half.HighLimit = TypeHighLimit(type);
}

int64_t ReadAs(uint64_t bits, int32_t type)
{
  switch (type) {
    case eObjDataTypeInteger8: return static_cast<int8_t>(bits);
    case eObjDataTypeInteger16: return static_cast<int16_t>(bits);
    case eObjDataTypeUnsigned8: return static_cast<uint8_t>(bits);
    default: return static_cast<uint16_t>(bits);
  }
}

int32_t ParseInt32(const std::string& text)
{
  int64_t v = 0;
  if (!ParseInt64Text(text, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw EConvertToNumError(text);
  return static_cast<int32_t>(v);
}

}  // namespace

CNumDen::CNumDen()
{
  NumeratorEntry.Access = eObjAccessWrite;
  DenominatorEntry.Access = eObjAccessWrite;
  SetType(eObjDataTypeUnsigned32, true, false);
}

bool CNumDen::SetType(int32_t objectType, bool numeratorSigned, bool denominatorSigned)
{
  int32_t signedHalf = 0;
  int32_t unsignedHalf = 0;
  switch (objectType) {
    case eObjDataTypeInteger16:
    case eObjDataTypeUnsigned16:
      signedHalf = eObjDataTypeInteger8;
      unsignedHalf = eObjDataTypeUnsigned8;
      break;
    case eObjDataTypeInteger32:
    case eObjDataTypeUnsigned32:
      signedHalf = eObjDataTypeInteger16;
      unsignedHalf = eObjDataTypeUnsigned16;
      break;
    default: return false;
  }
  m_objectType = objectType;
  SetHalf(NumeratorEntry, numeratorSigned ? signedHalf : unsignedHalf);
  SetHalf(DenominatorEntry, denominatorSigned ? signedHalf : unsignedHalf);
  return true;
}

std::pair<int64_t, int64_t> CNumDen::Split(int64_t value) const
{
  int64_t v = value;
  switch (m_objectType) {
    case eObjDataTypeInteger16: v = static_cast<int16_t>(value); break;
    case eObjDataTypeUnsigned16: v = static_cast<uint16_t>(value); break;
    case eObjDataTypeInteger32: v = static_cast<int32_t>(value); break;
    default: v = static_cast<uint32_t>(value); break;
  }
  const int shift = 8 * DenominatorEntry.Size;
  const uint64_t mask = (uint64_t{1} << shift) - 1;
  const auto bits = static_cast<uint64_t>(v);
  // Arithmetic shift: the sign of the whole value reaches the numerator.
  const auto upper = static_cast<uint64_t>(v >> shift);
  return {ReadAs(upper & mask, NumeratorEntry.DataType), ReadAs(bits & mask, DenominatorEntry.DataType)};
}

namespace {

// A half only carries what its type holds: a larger numerator would spill into bits the object
// does not send, and a denominator would be cut; either gives another ratio than the one typed.
void CheckHalf(int64_t value, const SObjEntry& half)
{
  if (value < half.LowLimit || value > half.HighLimit)
    throw std::range_error(RefusalText(eInputRefusal::OutOfRange, IntegerRangeText(half.LowLimit, half.HighLimit)));
}

}  // namespace

int64_t CNumDen::Join(int64_t numerator, int64_t denominator) const
{
  CheckHalf(numerator, NumeratorEntry);
  CheckHalf(denominator, DenominatorEntry);
  const int shift = 8 * DenominatorEntry.Size;
  const uint32_t mask = (uint32_t{1} << shift) - 1;
  const uint32_t joined =
    ((static_cast<uint32_t>(numerator) & mask) << shift) | (static_cast<uint32_t>(denominator) & mask);
  // The value as the object holds it: an unsigned object never turns negative, a signed one
  // takes the sign of its own top bit.
  switch (m_objectType) {
    case eObjDataTypeInteger16: return static_cast<int16_t>(joined);
    case eObjDataTypeUnsigned16: return static_cast<uint16_t>(joined);
    case eObjDataTypeInteger32: return static_cast<int32_t>(joined);
    default: return joined;
  }
}

int64_t CNumDen::JoinTexts(const std::string& numerator, const std::string& denominator) const
{
  return Join(ParseInt32(numerator), ParseInt32(denominator));
}
