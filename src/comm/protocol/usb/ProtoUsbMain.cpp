// Exports of the USB protocol library.
#include "ProtLibraryExports.h"
#include "ProtProtoUsb.h"

KS_PROTOCOL_LIBRARY_EXPORTS(protocol::CProtProtoUsb, IAdapterCOM)
