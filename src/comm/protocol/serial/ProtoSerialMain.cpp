// Exports of the COM protocol library.
#include "ProtLibraryExports.h"
#include "ProtProtoSerial.h"

KS_PROTOCOL_LIBRARY_EXPORTS(protocol::CProtProtoSerial, IAdapterCOM)
