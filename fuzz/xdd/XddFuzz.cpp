// Reads arbitrary bytes as a device description: the reader must refuse or accept, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "TXDDParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TXDDParser parser;
  std::vector<SObjEntry*> entries;
  const bool ok = parser.ParseText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xdd", entries);
  if (!ok && (!entries.empty() || parser.LastError().empty())) __builtin_trap();
  for (SObjEntry* e : entries) {
    std::string text;
    FormatObjValue(text, e->Hex, e->DataType, e->NewValue);
    delete e;
  }
  return 0;
}
