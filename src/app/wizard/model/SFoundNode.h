#pragma once
// One drive the connection wizard found: the scan's answer and a copy of the port it answered
// on, carrying the bit rate it answered at. The project pane adds the drive with that port.

#include "CNodePort.h"
#include "ProtRecords.h"

struct SFoundNode
{
  CNodePort Port;
  protocol::SNode Node;
};
