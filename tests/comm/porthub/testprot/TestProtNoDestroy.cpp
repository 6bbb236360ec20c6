// A protocol library that lacks ksDestroyProt.
#include "IProt.h"

extern "C" __attribute__((visibility("default"))) IProt* ksCreateProt(int32_t, IAdapter*) { return nullptr; }
