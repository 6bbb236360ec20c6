#pragma once
// A ratio kept in one 16- or 32-bit object value: the numerator in the upper half, the
// denominator in the lower half. Splits a value into its halves and joins them again.

#include <cstdint>
#include <string>
#include <utility>

#include "SObjEntry.h"

class CNumDen
{
public:
  // A 32-bit value of a signed 16-bit numerator and an unsigned 16-bit denominator.
  CNumDen();

  // Object types INTEGER16, INTEGER32, UNSIGNED16 and UNSIGNED32; any other type leaves
  // the setting as it was (false).
  bool SetType(int32_t objectType, bool numeratorSigned, bool denominatorSigned);
  int32_t GetObjectType() const { return m_objectType; }

  // The halves of a value, each read as its half's type.
  std::pair<int64_t, int64_t> Split(int64_t value) const;
  // The numerator in the upper half, the denominator in the lower, as a value of the object's
  // type (unsigned types never negative, signed ones sign-extended from the object's width).
  // Throws std::range_error (the refusal text with the allowed range) for a half outside its
  // type: only what fits is joined.
  int64_t Join(int64_t numerator, int64_t denominator) const;
  // Join of two typed texts; throws EConvertToNumError for a text that is not a 32-bit integer.
  int64_t JoinTexts(const std::string& numerator, const std::string& denominator) const;

  // Entries that describe the halves (type, size, limits, write access); the edits of the
  // frame are bound to them.
  SObjEntry NumeratorEntry;
  SObjEntry DenominatorEntry;

private:
  int32_t m_objectType = 0;
};
