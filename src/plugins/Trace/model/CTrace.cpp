/*
 * Start, Detach, Resume and Stop all run through Execute, which builds a new request and trigger
 * from the active configuration and hands them to the trace-data service. In mode 0 on a
 * connection of kind 0 it also changes the TxPDO mapping: a positive command maps the channels
 * before the service is configured, while zero or a negative one first writes the stored mapping
 * back. HaveStored links the two directions. It is set when the copy is taken and cleared once a
 * restore is written, or when a mapping that took the copy gives up before writing.
 */
#include "CTrace.h"

#include <algorithm>
#include <vector>

#include "CPDOMapping.h"
#include "CTraceSettings.h"
#include "IDevice.h"

namespace {

constexpr int kMaxChannels = 4;
constexpr int kRequestOnlyTransmission = 253;  // transmitted on remote request only
constexpr uint32_t kCobIdInvalidBit = 0x80000000u;

}  // namespace

CTrace::CTrace(const STraceDrive& drive)
  : Drive(drive), StoredTxPDOs(std::make_unique<CPDOList>("StoredTxPDOs")),
    Mapping(std::make_unique<CPDOMapping>(drive.Dictn))
{
}

CTrace::~CTrace() = default;

int CTrace::Start() { return Execute(1); }

bool CTrace::Detach()
{
  Execute(0);
  return RestoreOk;
}

bool CTrace::Resume()
{
  // Command 2 is positive, so a logger that resumes maps its channels again just as Start does.
  // Execute resets the run state itself when mapping fails; the check below also covers a refusal
  // by the service.
  const int code = Execute(2);
  if (code != eTraceStarted)
    Drive.Settings->SetRunState(0);
  return code == eTraceStarted;
}

bool CTrace::Stop()
{
  Execute(-1);
  return RestoreOk;
}

int32_t CTrace::SourceKey(CTraceSource& source)
{
  const SObjEntry& e = source.GetObjEntry();
  if (source.GetSourceMode() != 0)
    return e.Index;
  // Index 0x2370 with subindex 5 gives 0x237005. The shift is done unsigned so that a large index
  // cannot overflow a signed value.
  return static_cast<int32_t>((static_cast<uint32_t>(e.Index) << 8) | static_cast<uint32_t>(e.SubIndex & 0xFF));
}

void CTrace::ObjectLogging(bool on)
{
  if (Drive.SetObjectLogging != nullptr)
    Drive.SetObjectLogging(Drive.LoggingContext, on);
}

int CTrace::Execute(int command)
{
  CTraceSettings* settings = Drive.Settings;
  settings->SetRunState(command);
  RestoreOk = true;

  Request = STraceRequest{};
  // The state is read back from the settings, so the request carries what they hold rather than
  // the argument.
  Request.Command = settings->GetRunState();
  Request.Id = Drive.Device->GetNodeNumber();
  CTraceConfig* config = settings->GetActiveConfig();
  Request.Mode = config != nullptr ? config->GetMode() : 0;
  Request.UsePdos = 0;
  CMappingTrace* channels = config != nullptr ? config->GetChannelMapping() : nullptr;
  const unsigned channelCount = channels != nullptr ? channels->GetEntryCount() : 0;
  // All four slots are written, so a channel without a source goes out with size 0, tag -1 and key
  // 0.
  for (int i = 0; i < kMaxChannels; ++i) {
    Request.Size[i] = 0;
    Request.Tag[i] = -1;
    Request.Key[i] = 0;
    CTraceSource* source = static_cast<unsigned>(i) < channelCount ? channels->GetSource(static_cast<unsigned>(i)) : nullptr;
    if (source == nullptr)
      continue;
    Request.Size[i] = source->GetObjEntry().Size;
    Request.Key[i] = SourceKey(*source);
    if (source->GetUseSourceMode())
      Request.Tag[i] = source->GetSourceMode();
  }
  if (config != nullptr) {
    Request.Samples = config->GetRecorder()->GetRecBuf();
    Request.Interval = config->GetRecorder()->GetRecTs();
  }

  if (Request.Mode == 0 && Drive.Device->GetConnectionKind() == 0) {
    if (command < 1) {
      // The service takes the traced TxPDOs off the adapter only when told that PDOs carried them.
      Request.UsePdos = HaveStored ? 1 : 0;
      // This must follow the line that sets UsePdos, because a successful restore clears
      // HaveStored. A failed restore does not stop the command: the service is still configured
      // and the failure shows in RestoreOk.
      RestoreOk = RestoreTxPDOs();
    } else {
      const int code = MapLoggerChannels(channels, Request);
      if (code != eTraceStarted) {
        settings->SetRunState(0);
        return code;
      }
    }
  }

  Trigger = STraceTrigger{};
  if (Request.Mode == 1 && config != nullptr) {
    const CTriggerSet& t = config->GetRecorder()->GetTrigger();
    Trigger.TrigMode = t.TrigMode;
    Trigger.Threshold = t.Threshold;
    Trigger.Edge = t.Edge;
    Trigger.Delay = t.Delay;
    Trigger.LogicTrigger = t.LogicTrigger;
    Trigger.AndMask = t.AndMask;
    Trigger.OrMask = t.OrMask;
    CMappingTrace* trigger = config->GetTriggerMapping();
    CTraceSource* source = trigger != nullptr && trigger->GetEntryCount() > 0 ? trigger->GetSource(0) : nullptr;
    if (source != nullptr) {
      Trigger.SourceTag = source->GetSourceMode();
      Trigger.SourceKey = SourceKey(*source);
    }
  }
  return Drive.Data->Configure(Request, Trigger) ? eTraceStarted : eTraceRefused;
}

int CTrace::MapLoggerChannels(CMappingTrace* channels, STraceRequest& request)
{
  const unsigned n = channels != nullptr ? channels->GetEntryCount() : 0;
  if (n > kMaxChannels)
    return eTracePdoMapFailed;
  request.UsePdos = 1;

  CPDOList* tx = Mapping->ReadTxPDOs(true);
  // After a restore that failed the drive holds what it left; the stored copy still holds the
  // drive's own mapping from before, and it stays until a restore has given it back.
  const bool taken = !HaveStored;
  if (taken) {
    StoredTxPDOs->DeleteChildren();
    StoredTxPDOs->Merge(tx, true, true, true);
    HaveStored = true;
  }

  unsigned remaining = n > 0 ? channels->GetMappedSize() : 0;
  // Channels are placed from the last to the first and inserted at the front, so they stand in
  // ascending order within a PDO. With room for 8 bytes and sizes 4, 4 and 2, the first PDO takes
  // channels 2 and 1, the next takes channel 0, and remaining runs 10, 8, 4, 0.
  int k = static_cast<int>(n) - 1;
  const std::vector<int> released = Drive.Settings->GetTxPdos();
  for (unsigned p = 0; p < tx->GetMappingCount() && remaining > 0; ++p) {
    CPDO* pdo = tx->GetPDO(p);
    if (pdo == nullptr || std::find(released.begin(), released.end(), pdo->GetNr()) == released.end())
      continue;
    pdo->DeleteChildren();
    pdo->SetModified(true);
    pdo->GetCommParams().TransmissionType = kRequestOnlyTransmission;
    pdo->GetCommParams().TransmissionTypeKnown = true;
    // Writing keeps a PDO as valid as it was; the logger needs its PDOs on. The stored copy
    // puts them back as the drive had them.
    pdo->GetCommParams().CobId &= ~kCobIdInvalidBit;
    if (CPDO* stored = StoredTxPDOs->GetPDO(p))
      stored->SetModified(true);
    for (; k >= 0; --k) {
      CTraceSource* source = channels->GetSource(static_cast<unsigned>(k));
      if (source == nullptr)
        break;
      const SObjEntry& entry = source->GetObjEntry();
      if (!pdo->CanAdd(static_cast<unsigned>(entry.Size)))
        break;
      auto* mapped = new CMapEntry(source->GetName());
      mapped->SetObjEntry(entry);
      pdo->InsertEntry(mapped, 0);
      // The minimum keeps the unsigned counter from wrapping below zero.
      remaining -= std::min(remaining, static_cast<unsigned>(entry.Size));
      // The tag is now the identifier of the carrying PDO, replacing any source mode set by
      // Execute; channels that share a PDO share the tag.
      request.Tag[k] = static_cast<int32_t>(pdo->GetCommParams().CobId & ~kCobIdInvalidBit);
    }
  }
  if (remaining != 0) {
    // Nothing was written: a copy taken now would go stale.
    if (taken)
      HaveStored = false;
    return eTraceTooFewPdos;
  }

  ObjectLogging(false);
  bool written = false;
  try {
    written = Mapping->WriteMapping();
  } catch (...) {
    // Without this, an exception would leave object logging switched off.
    ObjectLogging(true);
    throw;
  }
  ObjectLogging(true);
  if (!written) {
    // The drive may hold a partly written mapping now: give it back its own.
    RestoreOk = RestoreTxPDOs();
    return eTracePdoMapFailed;
  }
  return eTraceStarted;
}

bool CTrace::RestoreTxPDOs()
{
  if (!HaveStored)
    return true;  // nothing was mapped by this window
  ObjectLogging(false);
  bool written = false;
  try {
    CPDOList* tx = Mapping->ReadTxPDOs(false);
    tx->Merge(StoredTxPDOs.get(), true, true, true);
    written = Mapping->WriteMapping();
  } catch (...) {
    ObjectLogging(true);
    throw;
  }
  ObjectLogging(true);
  // After a failed write the flag stays set, so the next Stop or Detach tries the restore again.
  if (written)
    HaveStored = false;
  return written;
}
