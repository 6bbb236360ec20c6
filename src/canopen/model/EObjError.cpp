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
