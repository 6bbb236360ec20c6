#include "EObjError.h"

#include "SObjEntry.h"
#include "HexText.h"

int32_t ObjErrorReasonOf(int32_t protocolResult)
{
  // Results -5 to -2 in that order.
  static constexpr int32_t kReasons[] = {eObjErrorAccessDenied, eObjErrorValueNotAllowed, eObjErrorSdoAbort,
                                         eObjErrorNoAnswer};
  if (protocolResult >= -5 && protocolResult <= -2)
    return kReasons[protocolResult + 5];
  return eObjErrorNone;
}

EObjError::EObjError(SObjEntry* entry, int32_t kind, int32_t reason, uint32_t abortCode)
  : Entry(entry), Kind(kind), Reason(reason), AbortCode(abortCode)
{
  if (entry)
    Message = entry->Name + " (0x" + ToHexStr(entry->Index, 4) + "." + ToHexStr(entry->SubIndex, 2) + ")";
}

ESetObjError ESetObjError::OutOfRange(SObjEntry* entry, int index, int subIndex, int64_t value, int64_t low,
                                      int64_t high)
{
  ESetObjError error(entry, eObjErrorValueNotAllowed, 0);
  if (!entry)
    error.Message = "0x" + ToHexStr(index, 4) + "." + ToHexStr(subIndex, 2);
  error.HasRange = true;
  error.RefusedValue = value;
  error.RangeLow = low;
  error.RangeHigh = high;
  return error;
}
