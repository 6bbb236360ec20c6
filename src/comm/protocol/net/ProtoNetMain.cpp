// Exports of the network protocol library.
#include "ProtLibraryExports.h"
#include "ProtProtoNet.h"

KS_PROTOCOL_LIBRARY_EXPORTS(protocol::CProtProtoNet, IAdapterNET, protocol::eAdapterCheck::Optional)
