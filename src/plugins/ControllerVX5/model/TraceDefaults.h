#pragma once
// The trace configurations a drive's controller page sets up before it hands the drive to the
// Trace page: four numbered configurations with their channel and trigger mappings, filled
// with the family's default channels, and the objects proposed to the Trace page. No widgets.

#include <string>
#include <vector>

class CTraceConfig;
class CTraceSettings;
class IObjDictn;
struct SObjEntry;

namespace tracedefaults {

struct STexts
{
  std::string Config = "Konfiguration";      // 2005
  std::string Sources = "Quellenauswahl";    // 2026
  std::string Trigger = "Triggerquelle";     // 2027
};

// dictn null: the drive has no CANopen services (no proposed objects, no default channels).
// Fills proposed with the dictionary's entries of the default objects (borrowed).
void InitTraceSettings(CTraceSettings& settings, IObjDictn* dictn, int configCount, int sourceCapacity,
                       int triggerCapacity, const STexts& texts, std::vector<SObjEntry*>& proposed);

// The default channels of configuration index; the recorder's sample count follows the
// largest channel (2048 bytes of drive buffer).
void SetDefaultTraceChannels(CTraceConfig& config, int index, IObjDictn& dictn);

}  // namespace tracedefaults
