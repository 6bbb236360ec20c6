#pragma once
// The trace controller of one trace window: turns the active trace configuration into requests
// of the drive's trace-data service and, for the logger on a CAN connection, maps the channels
// into the TxPDOs the user released and restores the drive's own mapping afterwards. The run
// state lives in the trace settings; the only memory of its own is the TxPDO mapping the drive
// had before the logger changed it. Main thread only.
//
// Other names for the same things: SRecChannels is STraceRequest (NodeId -> Id, Extra ->
// Tag, RecBuf -> Samples, RecTs -> Interval), SRecTrigger is STraceTrigger; the controller's
// SetChangeTracking is IVX::SetObjectLogging.

#include <cstdint>
#include <memory>

#include "ITraceData.h"

class CMappingTrace;
class CPDOList;
class CPDOMapping;
class CTraceSettings;
class CTraceSource;
class IDevice;
class IObjDictn;

// Codes of Start and Execute.
enum eTraceStart : int
{
  eTraceStarted = 0,
  eTraceRefused = 1,        // the trace-data service refused the configuration
  eTracePdoMapFailed = 2,   // more than four logger channels, or writing the mapping failed
  eTraceTooFewPdos = 3,     // the released TxPDOs cannot hold the logger channels
};

// What the trace controller reaches of the drive; all borrowed and outliving it.
struct STraceDrive
{
  IDevice* Device = nullptr;
  IObjDictn* Dictn = nullptr;
  CTraceSettings* Settings = nullptr;
  ITraceData* Data = nullptr;
  // Switches the logging of object accesses (IVX::SetObjectLogging); may be null.
  void (*SetObjectLogging)(void* context, bool on) = nullptr;
  void* LoggingContext = nullptr;
};

class CTrace
{
public:
  explicit CTrace(const STraceDrive& drive);
  virtual ~CTrace();
  CTrace(const CTrace&) = delete;
  CTrace& operator=(const CTrace&) = delete;

  virtual int Start();
  // Run state 0; in recorder mode the drive keeps its armed recording. False when the drive's
  // own TxPDO mapping could not be restored.
  virtual bool Detach();
  // Re-attaches to a recording still armed in the drive; on failure the run state is 0.
  virtual bool Resume();
  // Run state -1: stops and disarms. False when the TxPDO mapping could not be restored.
  virtual bool Stop();

  // The request and trigger of the last Execute, as handed to the trace-data service.
  const STraceRequest& LastRequest() const { return Request; }
  const STraceTrigger& LastTrigger() const { return Trigger; }
  // False when the last restore of the TxPDO mapping failed.
  bool LastRestoreSucceeded() const { return RestoreOk; }

  // Key of a source: the fixed value or address as stored, else index << 8 | subindex.
  static int32_t SourceKey(CTraceSource& source);

private:
  int Execute(int command);
  int MapLoggerChannels(CMappingTrace* channels, STraceRequest& request);
  bool RestoreTxPDOs();
  void ObjectLogging(bool on);

  STraceDrive Drive;
  std::unique_ptr<CPDOList> StoredTxPDOs;
  std::unique_ptr<CPDOMapping> Mapping;
  STraceRequest Request;
  STraceTrigger Trigger;
  bool RestoreOk = true;
  bool HaveStored = false;  // the stored list holds the mapping of the last logger start
};
