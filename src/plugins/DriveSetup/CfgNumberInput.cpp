/*
 * Builds the handler of a number box and attaches OnApply last, so that setting the first value
 * and range cannot run the caller's callback.
 */
#include "CfgNumberInput.h"

#include "SObjEntry.h"

std::unique_ptr<CNumberInputHandler> CreateNumberInputHandler(TNumberBox* box, std::function<void()> onApply,
                                                              const SObjEntry* entry, int64_t value)
{
  auto handler = std::make_unique<CNumberInputHandler>(box);
  if (entry)
    handler->SetIntegerRange(value, entry->LowLimit, entry->HighLimit);
  else
    handler->SetValueInt64(value);
  handler->OnApply = std::move(onApply);
  return handler;
}
