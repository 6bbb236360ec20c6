#include "SObjEntry.h"

namespace {

struct SDataTypeInfo {
  int32_t Code;
  const char* Name;
  int32_t Size;
  int64_t Low;
  int64_t High;
};

constexpr SDataTypeInfo kDataTypes[] = {
#define KS_OBJ_DATA_TYPE(name, code, text, size, low, high) {code, text, size, low, high},
#include "ObjDataTypes.def"
#undef KS_OBJ_DATA_TYPE
};

const SDataTypeInfo* Find(int32_t dataType) {
  for (const auto& info : kDataTypes) {
    if (info.Code == dataType) return &info;
  }
  return nullptr;
}

}  // namespace

int32_t ObjDataTypeSize(int32_t dataType) {
  const SDataTypeInfo* info = Find(dataType);
  return info ? info->Size : 0;
}

int32_t ObjDataTypeHexDigits(int32_t dataType) { return 2 * ObjDataTypeSize(dataType); }

int64_t TypeLowLimit(int32_t dataType) {
  const SDataTypeInfo* info = Find(dataType);
  return info ? info->Low : 0;
}

int64_t TypeHighLimit(int32_t dataType) {
  const SDataTypeInfo* info = Find(dataType);
  return info ? info->High : 0;
}

const char* ObjDataTypeName(int32_t dataType) {
  const SDataTypeInfo* info = Find(dataType);
  return info ? info->Name : "";
}

bool IsBasicObjDataType(int32_t dataType) { return Find(dataType) != nullptr; }

bool IsKnownObjDataType(int32_t dataType) {
  return IsBasicObjDataType(dataType) || (dataType >= 0x20 && dataType <= 0x25F);
}
