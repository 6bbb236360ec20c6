#pragma once
// Exceptions of failed object accesses. Thrown by value, caught by reference.

#include <cstdint>
#include <exception>
#include <string>

struct SObjEntry;

enum eObjErrorKind : int32_t {
  eObjErrorKindRead = 0,
  eObjErrorKindWrite = 1,
};

enum eObjErrorReason : int32_t {
  eObjErrorNone = 0,
  eObjErrorAccessDenied = 1,
  eObjErrorValueNotAllowed = 2,
  eObjErrorNoAnswer = 3,
  eObjErrorSdoAbort = 4,
};

// The reason of a non-zero protocol result (-5 to -2; everything else gives eObjErrorNone).
int32_t ObjErrorReasonOf(int32_t protocolResult);

class __attribute__((visibility("default"))) EObjError : public std::exception
{
public:
  EObjError(SObjEntry* entry, int32_t kind, int32_t reason, uint32_t abortCode);
  ~EObjError() override = default;
  const char* what() const noexcept override { return Message.c_str(); }

  SObjEntry* Entry;  // not owned; valid until the dictionary loads another description
  int32_t Kind;
  int32_t Reason;
  std::string Message;  // "<Name> (0xIIII.SS)", empty without entry
  uint32_t AbortCode;
  // A value refused before anything was sent, because the object cannot hold it: the value and
  // the range it had to lie in (HasRange false for every other error).
  bool HasRange = false;
  int64_t RefusedValue = 0;
  int64_t RangeLow = 0;
  int64_t RangeHigh = 0;
};

class __attribute__((visibility("default"))) EGetObjError : public EObjError
{
public:
  EGetObjError(SObjEntry* entry, int32_t reason, uint32_t abortCode)
    : EObjError(entry, eObjErrorKindRead, reason, abortCode) {}
};

class __attribute__((visibility("default"))) ESetObjError : public EObjError
{
public:
  ESetObjError(SObjEntry* entry, int32_t reason, uint32_t abortCode)
    : EObjError(entry, eObjErrorKindWrite, reason, abortCode) {}

  // Value not allowed: `value` lies outside low..high. Without an entry the message names the
  // object by index and sub-index.
  static ESetObjError OutOfRange(SObjEntry* entry, int index, int subIndex, int64_t value, int64_t low, int64_t high);
};
