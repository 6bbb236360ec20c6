// A small library for the loading tests.
#include "Version.h"

KS_DEFINE_VERSION_EXPORT()

extern "C" __attribute__((visibility("default"))) int ksTestAnswer() { return 42; }
