#pragma once
// What the trace settings dialog decides, without widgets: the drive recorder's buffer rule,
// the texts its pages show for a configuration and how they are stored back, the number
// fields' checks and the sources it offers. The dialog edits a clone of the drive's trace
// settings; its number fields check against private copies of the drive's recorder objects,
// so the dictionary's cached values stay as the drive has them until the trace starts.

#include <cstdint>
#include <string>
#include <vector>

#include "IObjDictn.h"
#include "SObjEntry.h"

class CMappingTrace;
class CTraceConfig;

namespace traceconfig {

// The drive's recorder holds 2048 bytes over all samples of a channel.
constexpr int kRecorderBytes = 2048;
// Dictionary entries with this object flag are never offered as trace sources.
constexpr int32_t kObjFlagNoTrace = 0x20000;

// The largest sample size (1, 2 or 4 bytes) among the sources of a channel mapping; 0 for none.
int LargestSampleSize(CMappingTrace* channels);
// n values of the largest sample size fit into the recorder (always when largest is 0).
bool BufferFits(int64_t values, int largest);
// 2048 / largest; 0 when largest < 1.
int MaxRecorderBuffer(int largest);

// A decimal integer or hexadecimal with "0x"; false for anything else (nothing is changed).
bool ReadInt(const std::string& text, int64_t& value);

// The logger's sample intervals in ms: 1..99, 100..990 by 10, 1000..9900 by 100, 10000.
const std::vector<int>& LogSampleTimes();

// The dictionary's PDO-mappable entries without kObjFlagNoTrace, in dictionary order.
std::vector<SObjEntry*> AllSources(IObjDictn& dictn);

// The objects behind the dialog's number fields, with the types and limits the recorder uses.
extern const SObjRef kRefBuffer;     // 0x2370 sub 5
extern const SObjRef kRefSampleTime; // 0x2370 sub 6
extern const SObjRef kRefThreshold;  // 0x2370 sub 2
extern const SObjRef kRefDelay;      // 0x2370 sub 3
extern const SObjRef kRefAndMask;    // 0x2372 sub 1
extern const SObjRef kRefOrMask;     // 0x2372 sub 2

// One number field checked against a private copy of its drive object (the dictionary's entry
// when it has one, else the reference): leaving the field with a text that does not read or
// lies outside the object's type and limits puts the last valid text back.
class CFieldCheck
{
public:
  CFieldCheck() = default;
  CFieldCheck(IObjDictn* dictn, const SObjRef& ref);

  // The text the field shows after it was left with text.
  std::string Leave(const std::string& text);
  void Show(const std::string& text) { LastValid = text; }
  bool Accepts(const std::string& text) const;
  const SObjEntry& GetEntry() const { return Entry; }

private:
  SObjEntry Entry;
  std::string LastValid;
};

// What the recorder and logger pages show of one configuration.
struct SConfigPages
{
  std::string Buffer;
  bool UseMaxBuf = false;
  int SampleTimeIndex = 0;  // RecTs - 1
  std::string Threshold;
  int Edge = 0;
  std::string Delay;
  std::string AndMask = "0x0000";
  std::string OrMask = "0x0000";
  int TriggerMode = 0;  // 0 threshold, 1 logic
  bool TimeBasePC = false;
  int LogSampleTimeIndex = 0;
};

// The pages for config, the trigger masks as stored.
SConfigPages LoadPages(CTraceConfig& config);
// Stores the pages into config; a text that does not read keeps the setting's value; a
// configuration without a trigger source gets its trigger switched off. Without the logic
// trigger the masks cannot be edited and keep their stored values.
void StorePages(const SConfigPages& pages, CTraceConfig& config, bool logicAvailable);

}  // namespace traceconfig
