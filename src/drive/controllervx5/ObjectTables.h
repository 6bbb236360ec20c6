#pragma once
// The controller's fixed tables of the drive family's objects: display units, value texts and
// the two lists of objects that belong to a drive's configuration.

#include <cstdint>
#include <vector>

// (index, subindex) -> string-table id of the unit; "vu" and "pu" stand for the user units.
struct SUnitRow
{
  int32_t Index;
  int32_t SubIndex;
  int32_t TextId;
};

// (index, subindex, value) -> string-table id of the value's text.
struct SValueTextRow
{
  int32_t Index;
  int32_t SubIndex;
  int64_t Value;
  int32_t TextId;
};

const std::vector<SUnitRow>& RotaryUnitTable();
// Applied after the rotary table for a linear motor.
const std::vector<SUnitRow>& LinearUnitTable();
const std::vector<SValueTextRow>& ValueTextTable();
// Sorted keys index x 256 + subindex.
const std::vector<int32_t>& StandardObjectList();
const std::vector<int32_t>& ManufacturerObjectList();
