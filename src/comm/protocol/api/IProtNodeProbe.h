#pragma once
// A second face that a protocol object may offer beside IProt (found with dynamic_cast): the
// question "which of these nodes are there" asked of many nodes at once. On CAN every node has
// its own SDO channel, so the upload of 0x1000 goes to every node of the range back to back and
// the answers come within one SDO timeout. The serial, USB and network links reach their nodes
// one after another and do not offer it.

#include <cstdint>
#include <vector>

#include "IProt.h"

// Per node of a probe: it answered the upload (data or an abort), it stayed silent for the
// whole SDO timeout, or its request could not go out (ask it on its own).
enum eProbeAnswer : int32_t
{
  eProbeSilent = 0,
  eProbeAnswered = 1,
  eProbeNotAsked = -1,
};

class KS_PROT_API IProtNodeProbe {
 public:
  virtual ~IProtNodeProbe() = default;
  // answers: one eProbeAnswer per node first .. last. 0 done, -4 first greater than last,
  // -5 port not open, -1 failure; answers is only filled on success.
  virtual int32_t ProbeNodes(int32_t first, int32_t last, std::vector<int32_t>& answers) = 0;
};
