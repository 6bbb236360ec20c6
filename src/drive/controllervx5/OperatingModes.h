#pragma once
// The controller's own numbering of operating modes and the drive's values of 0x6060/0x6061.

#include <array>

struct SOperatingMode
{
  int Mode;
  int DeviceValue;
  int TextId;  // 0: the mode has no name
  bool Vx5;    // the family's own modes (negative device values)
};

inline constexpr std::array<SOperatingMode, 12> kOperatingModes{{
    {1, 1, 3081, false},
    {2, 3, 3082, false},
    {3, 4, 0, false},
    {4, 6, 3085, false},
    {5, 7, 0, false},
    {6, 8, 3086, false},
    {7, 9, 3087, false},
    {8, 10, 3088, false},
    {9, -1, 3089, true},
    {10, -2, 3092, true},
    {11, -3, 3091, true},
    {12, -4, 3090, true},
}};

// withVx5: the family's modes count too.
inline const SOperatingMode* FindOperatingMode(int mode, bool withVx5)
{
  for (const SOperatingMode& m : kOperatingModes)
    if (m.Mode == mode && (withVx5 || !m.Vx5))
      return &m;
  return nullptr;
}

inline const SOperatingMode* FindDeviceMode(int deviceValue, bool withVx5)
{
  for (const SOperatingMode& m : kOperatingModes)
    if (m.DeviceValue == deviceValue && (withVx5 || !m.Vx5))
      return &m;
  return nullptr;
}
