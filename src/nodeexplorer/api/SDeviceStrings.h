#pragma once
// The two texts and the number a drive keeps for its user (0x2610 sub 1 to 3 on the VX5
// family). Shared by the controller interface and the controller page the host sees.

#include <cstdint>
#include <string>

struct SDeviceStrings
{
  std::string Text1;
  std::string Text2;
  uint32_t Number = 0;
};
