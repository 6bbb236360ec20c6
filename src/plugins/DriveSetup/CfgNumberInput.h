#pragma once
// Number boxes of the configuration pages whose range is that of a drive object.

#include <cstdint>
#include <functional>
#include <memory>

#include "CNumberInputHandler.h"

struct SObjEntry;
class TNumberBox;

// A handler showing the value, without spin step, applying while typing; its range is the
// entry's (the handler's default range without an entry). onApply runs for every value within
// range that the user enters.
std::unique_ptr<CNumberInputHandler> CreateNumberInputHandler(TNumberBox* box, std::function<void()> onApply,
                                                              const SObjEntry* entry, int64_t value);
