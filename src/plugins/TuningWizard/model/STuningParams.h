#pragma once
// The twelve drive parameters the tuning window works on, and their transfer from and to the
// drive's dictionary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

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

constexpr size_t kTuningParamCount = 12;
// The objects in the order of writing (the order of the fields).
const std::array<const SObjRef*, kTuningParamCount>& TuningParamWriteOrder();

// How far a write of the set came.
struct SParamsWrite
{
  size_t Written = 0;                // objects the drive took, counted in the order of writing
  const SObjRef* Refused = nullptr;  // the first it did not take; null: all twelve written
  std::string Error;                 // the dictionary's text of that refusal
  bool Complete() const { return Refused == nullptr; }
};

// The set as the drive holds it after a write that came `written` objects far: those fields of
// `set`, the others of `before`.
STuningParams TuningParamsAfterWrite(const STuningParams& set, const STuningParams& before, size_t written);

// Controller parameters (gains, feed-forward, windows) or profile parameters that differ.
bool ContParamsDiffer(const STuningParams& a, const STuningParams& b);
bool ProfileParamsDiffer(const STuningParams& a, const STuningParams& b);

// Both stop at the first object that fails; what was transferred before stays. The reading
// tells whether it read all twelve, the writing how far it came (a drive that refuses one
// value is not fed the others).
bool ReadParams(IObjDictn& dictn, STuningParams& out);
SParamsWrite WriteParams(IObjDictn& dictn, const STuningParams& set);
// On the controller's dictionary; nothing without one (a write then refuses the first object).
bool ReadParams(IVX& controller, STuningParams& out);
SParamsWrite WriteParams(IVX& controller, const STuningParams& set);
