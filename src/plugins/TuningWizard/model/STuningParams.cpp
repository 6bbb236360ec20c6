#include "STuningParams.h"

#include <exception>

#include "IVX.h"
#include "IObjDictn.h"

namespace TuningRefs
{
// Data type codes: 3 INTEGER16, 5 UNSIGNED8, 6 UNSIGNED16, 7 UNSIGNED32.
const SObjRef KpVel{0x2344, 1, 7, 0, 4294967295LL};
const SObjRef KpPos{0x2348, 1, 5, 0, 255};
const SObjRef FFCur{0x2349, 1, 5, 0, 128};
const SObjRef FFVel{0x234A, 1, 5, 0, 128};
const SObjRef ProfileType{0x6086, 0, 3, -32768, 32767};
const SObjRef ProfileVel{0x6081, 0, 7, 1, 4294967295LL};
const SObjRef ProfileAcc{0x6083, 0, 7, 1, 32767};
const SObjRef ProfileDec{0x6084, 0, 7, 1, 32767};
const SObjRef PosWindow{0x6067, 0, 7, 0, 4294967295LL};
const SObjRef PosWindowTime{0x6068, 0, 6, 1, 65535};
const SObjRef VelWindow{0x606D, 0, 6, 0, 65535};
const SObjRef VelWindowTime{0x606E, 0, 6, 1, 65535};
}  // namespace TuningRefs

namespace
{
template <typename T>
void Read(IObjDictn& dictn, const SObjRef& ref, T& field)
{
  field = static_cast<T>(static_cast<uint32_t>(dictn.GetObjectByRef(ref)));
}
template <typename T>
void Write(IObjDictn& dictn, const SObjRef& ref, T field)
{
  dictn.SetObjectByRef(ref, static_cast<int64_t>(field));
}
}  // namespace

void ReadParams(IObjDictn& dictn, STuningParams& out)
{
  using namespace TuningRefs;
  try {
    Read(dictn, KpVel, out.KpVel);
    Read(dictn, KpPos, out.KpPos);
    Read(dictn, ProfileType, out.ProfileType);
    Read(dictn, ProfileVel, out.ProfileVel);
    Read(dictn, ProfileAcc, out.ProfileAcc);
    Read(dictn, ProfileDec, out.ProfileDec);
    Read(dictn, FFCur, out.FFCur);
    Read(dictn, FFVel, out.FFVel);
    Read(dictn, PosWindow, out.PosWindow);
    Read(dictn, PosWindowTime, out.PosWindowTime);
    Read(dictn, VelWindow, out.VelWindow);
    Read(dictn, VelWindowTime, out.VelWindowTime);
  } catch (const std::exception&) {
    // The window shows what it has; the dictionary has already reported the failed read.
  }
}

void WriteParams(IObjDictn& dictn, const STuningParams& set)
{
  using namespace TuningRefs;
  try {
    Write(dictn, KpVel, set.KpVel);
    Write(dictn, KpPos, set.KpPos);
    Write(dictn, FFCur, set.FFCur);
    Write(dictn, FFVel, set.FFVel);
    Write(dictn, ProfileType, set.ProfileType);
    Write(dictn, ProfileVel, set.ProfileVel);
    Write(dictn, ProfileAcc, set.ProfileAcc);
    Write(dictn, ProfileDec, set.ProfileDec);
    Write(dictn, PosWindow, set.PosWindow);
    Write(dictn, PosWindowTime, set.PosWindowTime);
    Write(dictn, VelWindow, set.VelWindow);
    Write(dictn, VelWindowTime, set.VelWindowTime);
  } catch (const std::exception&) {
    // The rest is not written: a drive that refuses one value is not fed the others.
  }
}

void ReadParams(IVX& controller, STuningParams& out)
{
  if (IObjDictn* dictn = controller.GetObjDictn())
    ReadParams(*dictn, out);
}

void WriteParams(IVX& controller, const STuningParams& set)
{
  if (IObjDictn* dictn = controller.GetObjDictn())
    WriteParams(*dictn, set);
}
