// Exports of the CAN protocol library.
#include "ProtLibraryExports.h"
#include "ProtProtoCan.h"

KS_PROTOCOL_LIBRARY_EXPORTS(protocol::CProtProtoCan, IAdapterCAN)
