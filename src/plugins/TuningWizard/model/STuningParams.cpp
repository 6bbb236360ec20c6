/*
 * Moves the set of tuning parameters between the drive's dictionary and a plain struct, and
 * compares two such sets. Two parallel tables drive the writing: one lists the dictionary objects,
 * the other the struct field belonging to each, and the same index must mean the same parameter in
 * both. WriteParams counts how many objects were taken, and TuningParamsAfterWrite uses that count
 * with the same table to work out what the drive now holds.
 */
#include "STuningParams.h"

#include <exception>

#include "EObjError.h"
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
// One field: an unsigned one (written widened without sign) or a signed one.
struct SField
{
  // Exactly one of the two pointers is set in each table row. Both methods test Unsigned first and
  // otherwise use Signed without a check, so a row with neither would dereference a null member
  // pointer.
  uint32_t STuningParams::*Unsigned = nullptr;
  int32_t STuningParams::*Signed = nullptr;

  // An unsigned field of 4294967295 is passed on as that number, not as -1; a signed -1 stays -1.
  int64_t Value(const STuningParams& p) const { return Unsigned ? int64_t{p.*Unsigned} : int64_t{p.*Signed}; }
  void Copy(STuningParams& to, const STuningParams& from) const
  {
    if (Unsigned)
      to.*Unsigned = from.*Unsigned;
    else
      to.*Signed = from.*Signed;
  }
};

// In the order of writing, beside TuningParamWriteOrder.
const SField kFields[kTuningParamCount] = {
  {&STuningParams::KpVel, nullptr},         {&STuningParams::KpPos, nullptr},
  {nullptr, &STuningParams::FFCur},         {nullptr, &STuningParams::FFVel},
  {nullptr, &STuningParams::ProfileType},   {&STuningParams::ProfileVel, nullptr},
  {&STuningParams::ProfileAcc, nullptr},    {&STuningParams::ProfileDec, nullptr},
  {&STuningParams::PosWindow, nullptr},     {nullptr, &STuningParams::PosWindowTime},
  {nullptr, &STuningParams::VelWindow},     {nullptr, &STuningParams::VelWindowTime},
};

template <typename T>
void Read(IObjDictn& dictn, const SObjRef& ref, T& field)
{
  // Keeps the low 32 bits and then reinterprets them for the field, so a signed field gets its
  // negative values back: 0xFFFFFFFF becomes -1.
  field = static_cast<T>(static_cast<uint32_t>(dictn.GetObjectByRef(ref)));
}
}  // namespace

const std::array<const SObjRef*, kTuningParamCount>& TuningParamWriteOrder()
{
  using namespace TuningRefs;
  // Must match kFields row by row, since WriteParams pairs order[i] with kFields[i]. A mismatch
  // would compile and write values to the wrong objects.
  static const std::array<const SObjRef*, kTuningParamCount> order = {
    &KpVel, &KpPos, &FFCur, &FFVel, &ProfileType, &ProfileVel, &ProfileAcc, &ProfileDec,
    &PosWindow, &PosWindowTime, &VelWindow, &VelWindowTime};
  return order;
}

// With written = 2, KpVel and KpPos come from the new set and the other ten fields from the old
// one. A count beyond the table is cut at its end.
STuningParams TuningParamsAfterWrite(const STuningParams& set, const STuningParams& before, size_t written)
{
  STuningParams held = before;
  for (size_t i = 0; i < written && i < kTuningParamCount; ++i)
    kFields[i].Copy(held, set);
  return held;
}

// This and ProfileParamsDiffer split the fields between them, eight here and four there. A new
// field has to join one of the two, or its change goes unnoticed.
bool ContParamsDiffer(const STuningParams& a, const STuningParams& b)
{
  return a.KpVel != b.KpVel || a.KpPos != b.KpPos || a.FFCur != b.FFCur || a.FFVel != b.FFVel ||
         a.PosWindow != b.PosWindow || a.PosWindowTime != b.PosWindowTime || a.VelWindow != b.VelWindow ||
         a.VelWindowTime != b.VelWindowTime;
}

bool ProfileParamsDiffer(const STuningParams& a, const STuningParams& b)
{
  return a.ProfileType != b.ProfileType || a.ProfileVel != b.ProfileVel || a.ProfileAcc != b.ProfileAcc ||
         a.ProfileDec != b.ProfileDec;
}

bool ReadParams(IObjDictn& dictn, STuningParams& out)
{
  using namespace TuningRefs;
  try {
    Read(dictn, KpVel, out.KpVel);
    Read(dictn, KpPos, out.KpPos);
    // The profile is read before the feed-forward values, unlike in writing, so the fields filled
    // by a failed read are not simply the first ones of the write order.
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
    return false;
  }
  return true;
}

SParamsWrite WriteParams(IObjDictn& dictn, const STuningParams& set)
{
  SParamsWrite result;
  const auto& order = TuningParamWriteOrder();
  for (size_t i = 0; i < kTuningParamCount; ++i) {
    try {
      dictn.SetObjectByRef(*order[i], kFields[i].Value(set));
    } catch (const EObjError& e) {
      result.Refused = order[i];
      // The dictionary words its own error type; what() steps in only if that text is empty.
      result.Error = dictn.GetErrorText(e);
      if (result.Error.empty())
        result.Error = e.what();
      return result;
    } catch (const std::exception& e) {
      result.Refused = order[i];
      result.Error = e.what();
      return result;
    }
    // Counted only after the call has returned. If ProfileType, the fifth object, is refused,
    // Written stays 4, which is the count TuningParamsAfterWrite expects.
    result.Written = i + 1;
  }
  return result;
}

bool ReadParams(IVX& controller, STuningParams& out)
{
  IObjDictn* dictn = controller.GetObjDictn();
  return dictn != nullptr && ReadParams(*dictn, out);
}

SParamsWrite WriteParams(IVX& controller, const STuningParams& set)
{
  if (IObjDictn* dictn = controller.GetObjDictn())
    return WriteParams(*dictn, set);
  SParamsWrite none;
  // Naming an object as refused makes Complete() false although nothing was tried; Written stays 0
  // and Error empty.
  none.Refused = TuningParamWriteOrder()[0];
  return none;
}
