#pragma once
// The twelve drive parameters the tuning window works on, and their transfer from and to the
// drive's dictionary.

#include <cstdint>

class IObjDictn;
class IVX;
struct SObjRef;

// Fields in the order of writing. The unsigned ones are written widened without sign.
struct STuningParams
{
  uint32_t KpVel = 0;       // 0x2344.01
  uint32_t KpPos = 0;       // 0x2348.01
  int32_t FFCur = 0;        // 0x2349.01
  int32_t FFVel = 0;        // 0x234A.01
  int32_t ProfileType = 0;  // 0x6086
  uint32_t ProfileVel = 0;  // 0x6081
  uint32_t ProfileAcc = 0;  // 0x6083
  uint32_t ProfileDec = 0;  // 0x6084
  uint32_t PosWindow = 0;   // 0x6067
  int32_t PosWindowTime = 0;  // 0x6068
  int32_t VelWindow = 0;      // 0x606D
  int32_t VelWindowTime = 0;  // 0x606E

  bool operator==(const STuningParams&) const = default;
};

namespace TuningRefs
{
extern const SObjRef KpVel, KpPos, FFCur, FFVel, ProfileType, ProfileVel, ProfileAcc, ProfileDec,
  PosWindow, PosWindowTime, VelWindow, VelWindowTime;
}

// Both stop silently at the first object that fails; what was transferred before stays.
void ReadParams(IObjDictn& dictn, STuningParams& out);
void WriteParams(IObjDictn& dictn, const STuningParams& set);
// On the controller's dictionary; nothing without one.
void ReadParams(IVX& controller, STuningParams& out);
void WriteParams(IVX& controller, const STuningParams& set);
