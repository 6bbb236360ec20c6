/*
 * Converts recorder and logger settings between a configuration and the texts and list positions
 * of the dialog pages, and checks number fields. LoadPages and StorePages are the two directions
 * and share LogSampleTimes to turn a time into a position and back. CFieldCheck and StorePages
 * both read text through ReadInt, so they agree on what a number is. Limits are checked in
 * CFieldCheck alone, so fields have to pass it before the pages are stored.
 */
#include "TraceConfigEdit.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CTraceSettings.h"

namespace traceconfig {

const SObjRef kRefBuffer{0x2370, 5, eObjDataTypeUnsigned16, 1, 2048};
const SObjRef kRefSampleTime{0x2370, 6, eObjDataTypeUnsigned8, 1, 255};
const SObjRef kRefThreshold{0x2370, 2, eObjDataTypeInteger32, INT32_MIN, INT32_MAX};
const SObjRef kRefDelay{0x2370, 3, eObjDataTypeInteger16, INT16_MIN, INT16_MAX};
const SObjRef kRefAndMask{0x2372, 1, eObjDataTypeUnsigned32, 0, UINT32_MAX};
const SObjRef kRefOrMask{0x2372, 2, eObjDataTypeUnsigned32, 0, UINT32_MAX};

int LargestSampleSize(CMappingTrace* channels)
{
  int largest = 0;
  for (unsigned i = 0; channels != nullptr && i < channels->GetEntryCount(); ++i)
    if (CMapEntry* entry = channels->GetEntry(i))
      largest = std::max(largest, int(entry->GetObjEntry().Size));
  return largest;
}

// With 4-byte samples 512 values fill the 2048 bytes exactly and 513 no longer fit.
bool BufferFits(int64_t values, int largest) { return largest < 1 || values * largest <= kRecorderBytes; }

int MaxRecorderBuffer(int largest) { return largest < 1 ? 0 : kRecorderBytes / largest; }

bool ReadInt(const std::string& text, int64_t& value)
{
  if (text.empty())
    return false;
  // A bare "0x" does not count as hexadecimal; it is read as decimal and refused because the x is
  // left over.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* begin = text.c_str() + (hex ? 2 : 0);
  // strtoull takes a sign and wraps the value, so a sign behind the prefix is refused here.
  if (hex && (*begin == '-' || *begin == '+'))
    return false;
  char* end = nullptr;
  errno = 0;
  const long long v = hex ? static_cast<long long>(std::strtoull(begin, &end, 16)) : std::strtoll(begin, &end, 10);
  // errno reports a value out of range and *end any leftover such as "12a". The conversion
  // functions skip leading blanks silently, hence the separate test.
  if (errno != 0 || end == begin || *end != '\0' || std::isspace(static_cast<unsigned char>(*begin)))
    return false;
  value = v;
  return true;
}

const std::vector<int>& LogSampleTimes()
{
  // Built once and then shared. Pages refer to a time by its position: 100 ms stands at 99, 1000
  // ms at 189 and 10000 ms at 279, the last.
  static const std::vector<int> times = [] {
    std::vector<int> t;
    for (int ms = 1; ms < 100; ++ms)
      t.push_back(ms);
    for (int ms = 100; ms < 1000; ms += 10)
      t.push_back(ms);
    for (int ms = 1000; ms < 10000; ms += 100)
      t.push_back(ms);
    t.push_back(10000);
    return t;
  }();
  return times;
}

std::vector<SObjEntry*> AllSources(IObjDictn& dictn)
{
  std::vector<SObjEntry*> out;
  for (SObjEntry* entry : dictn.GetObjects())
    if (entry != nullptr && entry->PdoMapping && (entry->ObjFlags & kObjFlagNoTrace) == 0)
      out.push_back(entry);
  return out;
}

CFieldCheck::CFieldCheck(IObjDictn* dictn, const SObjRef& ref)
{
  const SObjEntry* known = dictn != nullptr ? dictn->FindObject(ref.Index, ref.SubIndex) : nullptr;
  if (known != nullptr) {
    Entry.Index = known->Index;
    Entry.SubIndex = known->SubIndex;
    Entry.DataType = known->DataType;
    Entry.LowLimit = known->LowLimit;
    Entry.HighLimit = known->HighLimit;
  } else {
    Entry.Index = ref.Index;
    Entry.SubIndex = ref.SubIndex;
    Entry.DataType = ref.DataType;
    Entry.LowLimit = ref.LowLimit;
    Entry.HighLimit = ref.HighLimit;
  }
  // The type and the recorder's own range bound the limits even where a description names
  // wider ones.
  Entry.LowLimit = std::max({Entry.LowLimit, TypeLowLimit(Entry.DataType), ref.LowLimit});
  // The tightest bound wins. If the dictionary allows 0 to 65535 for the buffer, the field still
  // accepts 1 to 2048.
  Entry.HighLimit = std::min({Entry.HighLimit, TypeHighLimit(Entry.DataType), ref.HighLimit});
}

bool CFieldCheck::Accepts(const std::string& text) const
{
  int64_t v = 0;
  return ReadInt(text, v) && v >= Entry.LowLimit && v <= Entry.HighLimit;
}

std::string CFieldCheck::Leave(const std::string& text)
{
  // A refused text leaves LastValid alone. It is empty until Show or an accepted text has set it.
  if (Accepts(text))
    LastValid = text;
  return LastValid;
}

namespace {

std::string MaskText(int mask)
{
  char text[16];
  // At least four digits are printed, but a mask using the upper bits gets up to eight, so -1
  // becomes 0xFFFFFFFF.
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(mask));
  return text;
}

}  // namespace

SConfigPages LoadPages(CTraceConfig& config)
{
  SConfigPages p;
  CSettingsRec* rec = config.GetRecorder();
  const CTriggerSet trig = rec->GetTrigger();
  p.Buffer = std::to_string(rec->GetRecBuf());
  p.UseMaxBuf = rec->GetUseMaxBuf();
  // Stored times 1 to 255 become positions 0 to 254; a stored 0 is shown as the first one.
  p.SampleTimeIndex = std::clamp(rec->GetRecTs() - 1, 0, 254);
  p.Threshold = std::to_string(trig.Threshold);
  p.Edge = trig.Edge != 0 ? 1 : 0;
  p.Delay = std::to_string(trig.Delay);
  p.AndMask = MaskText(trig.AndMask);
  p.OrMask = MaskText(trig.OrMask);
  p.TriggerMode = trig.LogicTrigger ? 1 : 0;
  CSettingsLog* log = config.GetLogger();
  p.TimeBasePC = log->GetLogTimebasePC();
  const auto& times = LogSampleTimes();
  const auto it = std::find(times.begin(), times.end(), log->GetLogTs());
  // A stored time that is not in the list, such as 105 ms, is shown as the first entry, 1 ms.
  p.LogSampleTimeIndex = it == times.end() ? 0 : int(it - times.begin());
  return p;
}

void StorePages(const SConfigPages& p, CTraceConfig& config, bool logicAvailable)
{
  CSettingsRec* rec = config.GetRecorder();
  // A reference, unlike the copy in LoadPages: the assignments below change the configuration
  // directly.
  CTriggerSet& trig = rec->GetTrigger();
  auto read = [](const std::string& text, int current) {
    int64_t v = 0;
    // Narrowing restores the bits that MaskText printed: 0xFFFFFFFF is read as 4294967295 and
    // becomes -1 again.
    return ReadInt(text, v) ? static_cast<int>(v) : current;
  };
  rec->SetRecTs(std::clamp(p.SampleTimeIndex, 0, 254) + 1);
  rec->SetUseMaxBuf(p.UseMaxBuf);
  rec->SetRecBuf(read(p.Buffer, rec->GetRecBuf()));
  trig.Threshold = read(p.Threshold, trig.Threshold);
  trig.Edge = p.Edge;
  trig.Delay = read(p.Delay, trig.Delay);
  if (logicAvailable) {
    trig.AndMask = read(p.AndMask, trig.AndMask);
    trig.OrMask = read(p.OrMask, trig.OrMask);
  }
  trig.LogicTrigger = p.TriggerMode == 1;
  CMappingTrace* trigger = config.GetTriggerMapping();
  if (trigger == nullptr || trigger->GetEntryCount() == 0)
    trig.TrigMode = 0;
  CSettingsLog* log = config.GetLogger();
  log->SetLogTimebasePC(p.TimeBasePC);
  const auto& times = LogSampleTimes();
  // The clamp turns a position of -1 into the first entry, so the vector is not read out of
  // bounds.
  log->SetLogTs(times[size_t(std::clamp(p.LogSampleTimeIndex, 0, int(times.size()) - 1))]);
}

}  // namespace traceconfig
