// Compiled into every plug-in and shared library of the installation: its file version in the
// ".ks_version" section (the About box lists it without loading the file) and ksGetVersion.
#include "Version.h"

KS_DEFINE_VERSION_EXPORT()
