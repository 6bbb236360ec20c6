/*
 * Prepares the trace settings of a drive: it collects the dictionary entries to propose, sets the
 * auxiliary flag, drops configurations of an older settings version, and then either relabels the
 * configurations it finds or creates and fills new ones. InitTraceSettings runs these steps in
 * order, and the creation is reached only when no configuration is left, which is also the case
 * after an outdated set was deleted. SetDefaultTraceChannels fills one configuration and can be
 * called on its own to put its channels back to the defaults.
 */
#include "TraceDefaults.h"

#include <algorithm>

#include "CTraceSettings.h"
#include "IObjDictn.h"
#include "SObjEntry.h"

namespace tracedefaults {

namespace {

constexpr int kRecorderBytes = 2048;
constexpr int kProposed[] = {0x6062, 0x6064, 0x606B, 0x606C, 0x6071, 0x6074, 0x6077, 0x6078, 0x607A, 0x60FF};

struct SDefaultChannels
{
  std::vector<int> Sources;
  int Trigger;  // 0: none
};

// The row number is the configuration index. Apart from row 0, which has no trigger, each row
// triggers on its first source.
const SDefaultChannels kDefaults[] = {
  {{0x6064, 0x606C, 0x6078}, 0},
  {{0x607A, 0x6062, 0x6064}, 0x607A},
  {{0x60FF, 0x606B, 0x606C}, 0x60FF},
  {{0x6071, 0x6074, 0x6077}, 0x6071},
};

std::string Numbered(const std::string& text, int n) { return text + " " + std::to_string(n); }

}  // namespace

void SetDefaultTraceChannels(CTraceConfig& config, int index, IObjDictn& dictn)
{
  CMappingTrace* sources = config.GetChannelMapping();
  CMappingTrace* trigger = config.GetTriggerMapping();
  // Index 4 is past the four rows and gives null: both mappings are then emptied, nothing is added
  // and the recorder keeps its length.
  const SDefaultChannels* channels =
    index >= 0 && index < int(std::size(kDefaults)) ? &kDefaults[index] : nullptr;
  int largest = 0;
  if (sources != nullptr) {
    sources->DeleteChildren();
    if (channels != nullptr)
      for (int object : channels->Sources)
        if (const SObjEntry* entry = dictn.FindObject(object, 0)) {
          sources->AddEntry(entry, -1);
          largest = std::max(largest, int(entry->Size));
        }
  }
  if (trigger != nullptr) {
    trigger->DeleteChildren();
    if (channels != nullptr && channels->Trigger != 0)
      if (const SObjEntry* entry = dictn.FindObject(channels->Trigger, 0))
        trigger->AddEntry(entry, -1);
  }
  // Stays out when no source was found, which also rules out a division by zero. A largest Size of
  // 4 gives 2048 / 4 = 512, a Size of 2 gives 1024.
  if (largest > 0)
    config.GetRecorder()->SetRecBuf(kRecorderBytes / largest);
}

void InitTraceSettings(CTraceSettings& settings, IObjDictn* dictn, int configCount, int sourceCapacity,
                       int triggerCapacity, const STexts& texts, std::vector<SObjEntry*>& proposed)
{
  proposed.clear();
  if (dictn != nullptr)
    for (int object : kProposed)
      if (SObjEntry* entry = dictn->FindObject(object, 0))
        proposed.push_back(entry);
  // The logic trigger needs the drive's mask objects.
  settings.SetAuxFlag(dictn != nullptr && dictn->FindObject(0x2372, 1) != nullptr);
  if (settings.GetVersion() < settings.GetCurrentVersion()) {
    // Collected before the first deletion, because each deleted configuration leaves settings and
    // shifts the indexes behind it.
    std::vector<CTraceConfig*> old;
    for (int i = 0; i < settings.GetConfigCount(); ++i)
      old.push_back(settings.GetConfig(i));
    for (CTraceConfig* config : old)
      delete config;  // leaves its parent itself
  }

  // Existing configurations keep their channels. The first name decides for all of them: if it
  // lacks texts.Config, every one is renamed by its position, the first to "Konfiguration 1" with
  // the default text.
  if (settings.GetConfigCount() > 0) {
    CTraceConfig* first = settings.GetConfig(0);
    if (first->GetDispName().find(texts.Config) == std::string::npos)
      for (int i = 0; i < settings.GetConfigCount(); ++i) {
        CTraceConfig* config = settings.GetConfig(i);
        config->SetDispName(Numbered(texts.Config, i + 1));
        if (CMappingTrace* sources = config->GetChannelMapping())
          sources->SetDispName(texts.Sources);
        if (CMappingTrace* trigger = config->GetTriggerMapping())
          trigger->SetDispName(texts.Trigger);
      }
    return;
  }
  settings.EnsureConfigs(texts.Config, configCount);
  for (int i = 0; i < settings.GetConfigCount(); ++i) {
    CTraceConfig* config = settings.GetConfig(i);
    CMappingListTrace* list = config->GetMappingList();
    if (list == nullptr || list->GetMappingCount() != 0)
      continue;
    list->AddNewMapping(1, sourceCapacity, sourceCapacity * 4)->SetDispName("Quellenauswahl");
    list->AddNewMapping(2, triggerCapacity, triggerCapacity * 4)->SetDispName("Triggerquelle");
    if (dictn != nullptr)
      SetDefaultTraceChannels(*config, i, *dictn);
  }
}

}  // namespace tracedefaults
