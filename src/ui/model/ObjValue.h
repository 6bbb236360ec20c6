#pragma once
// The rules of controls bound to dictionary entries, without the controls: which typed text
// becomes an entry's new value, the range hint, the key filter, value-list texts, and the
// dictionary key of an object reference.

#include <cstdint>
#include <string>

#include "IObjDictn.h"
#include "KeyFilter.h"
#include "SObjEntry.h"

constexpr int32_t kVisibleString = eObjDataTypeVisibleString;

// The dictionary key (Index << 8) | SubIndex of a reference.
inline int32_t ObjAddrToKey(const SObjRef& ref) { return ObjEntryKey(ref.Index, ref.SubIndex); }

// Recording channels: byte size of a channel's data type (INTEGER8..UNSIGNED32; 0 for
// every other type).
int32_t RecChannelSize(int32_t dataType);

// The recording-channel record belongs to the trace data interface; these work on any record
// with four-word arrays Key, Size and Extra. Channels 0 to 3; other numbers are ignored.
template <class TRecChannels>
void SetRecChannel(TRecChannels& rec, int channel, const SObjRef& ref)
{
  if (channel < 0 || channel > 3) return;
  rec.Key[channel] = ObjAddrToKey(ref);
  rec.Size[channel] = RecChannelSize(ref.DataType);
  rec.Extra[channel] = 0;
}
template <class TRecChannels>
void ClearRecChannel(TRecChannels& rec, int channel)
{
  if (channel < 0 || channel > 3) return;
  rec.Key[channel] = 0;
  rec.Size[channel] = 0;
  rec.Extra[channel] = 0;
}
// Samples that fit the drive's 2048-byte buffer for the widest channel; 0 without channels.
template <class TRecChannels>
int32_t GetRecSampleCount(const TRecChannels& rec)
{
  int32_t widest = 0;
  for (int i = 0; i < 4; ++i)
    if (static_cast<int32_t>(rec.Size[i]) > widest) widest = static_cast<int32_t>(rec.Size[i]);
  return widest > 0 ? 2048 / widest : 0;
}

// A typed integer (decimal, "0x" hexadecimal, sign allowed) within the entry's limits.
bool IsTextInLimits(const SObjEntry& entry, const std::string& text);
// Why typed text cannot become the entry's value, with the allowed range (GetRangeHint);
// empty when it can (any text of a VISIBLE_STRING).
std::string GetRefusalText(const SObjEntry& entry, const std::string& text);
// Stages typed text: texts of VISIBLE_STRING as they are; otherwise an integer within the
// limits becomes NewValue and NewValueText ("%lli"). False, nothing staged, otherwise.
bool SetNewValueFromText(SObjEntry& entry, const std::string& text);
// "low...high" in decimal, or "0x" and 2 x Size hexadecimal digits of the low 32 bits for
// entries shown in hexadecimal.
std::string GetRangeHint(const SObjEntry& entry);
eKeyFilter KeyFilterForEntry(const SObjEntry& entry);
// The text shown for a value: the last value-list text of that value, else the number.
std::string ValueListText(const SObjEntry& entry, int64_t value);
// The value of the first value-list text equal to `text`; false when none is.
bool FindValueListValue(const SObjEntry& entry, const std::string& text, int64_t& value);
// `Value` (or any number) as the binding writes it into controls: "%lli".
std::string IntText(int64_t value);
// The text an edit falls back to: ValueText, or the number when that is empty.
std::string ShownValueText(const SObjEntry& entry);
inline bool IsWritable(const SObjEntry& entry) { return (entry.Access & eObjAccessWrite) != 0; }
inline bool IsReadable(const SObjEntry& entry) { return (entry.Access & eObjAccessRead) != 0; }
