#pragma once
// The ports a port's settings dialog offers: the ports of its kind that are not held by
// another user and have a number, then the dialog's own port, always last. When a listing finds
// the own port present and free, the port can be set up again (a reconnect).

#include <functional>
#include <vector>

#include "CNodePort.h"

struct SPortChoice
{
  std::vector<CNodePort> Ports;
  bool OwnPortFree = false;
};

SPortChoice BuildPortChoice(const std::vector<CNodePort>& listed, const CNodePort& own,
                            const std::function<bool(const CNodePort&)>& isInUse);
