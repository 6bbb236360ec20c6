#pragma once
// The trace-data service of one drive: configures the drive's recorder or the PC-side logger,
// polls the recorder and hands every sample to the listener registered last. The controller
// owns the one instance; Trace and the Recorder reach it through the controller interface.
// Crosses library boundaries: slot order is part of the contract.
//
// Other names for the same things, and what they are here:
//   ITraceData::SetupRecording        -> ITraceData::Configure
//   ITraceData::RequestData           -> ITraceData::Poll (as a plain function: TraceDataPoll)
//   ITraceData::IsRecorderAvailable   -> ITraceData::HasRecorder
//   ITraceData::IsLoggerAvailable     -> ITraceData::HasLogger
//   SRecChannels                      -> STraceRequest: NodeId -> Id, Extra -> Tag,
//                                        RecBuf -> Samples, RecTs -> Interval
//   SRecTrigger                       -> STraceTrigger: Mode -> TrigMode, SourceType -> SourceTag,
//                                        Logic -> LogicTrigger
//   TFrameRecorder::OnTraceData / PushSample: a TTraceListener (id, four values, counter)

#include <cstdint>

// Called with the registration's context, the request's Id (stream logger: the message's id),
// four 32-bit channel values (each channel's bytes little-endian, the rest zero) and the
// counter: stream logger the message's counter (-1 for 255), PDO logger -1, recorder the
// request's Interval. Runs on the port's receive thread (logger) or on the polling thread
// (recorder): it must not touch windows and must not wait for the main thread.
using TTraceListener = void (*)(void* context, int32_t id, const int32_t* values, int32_t counter);

struct STraceRequest
{
  int32_t Command = 0;  // 1 start, 2 resume, 0 stop, -1 abort
  int32_t Id = 0;
  int32_t UsePdos = 0;  // > 0: logger channels come from transmit PDOs
  int32_t Mode = 0;     // 0 logger, otherwise recorder
  int32_t Key[4] = {};  // channel sources (index << 8 | subindex, or an address)
  int32_t Size[4] = {};  // bytes per channel, 0 no channel, above 4 counts as 4
  int32_t Tag[4] = {};   // recorder: 1 sets the channel's flag bit; logger: id of the carrying message, < 0 none
  int32_t Samples = 0;   // 1..2048
  int32_t Interval = 0;  // 1..255
};
static_assert(sizeof(STraceRequest) == 18 * 4);

struct STraceTrigger
{
  int32_t TrigMode = 0;   // 0 none, 1 single shot, 2 repeating
  int32_t SourceKey = 0;  // <= 0: the trigger watches channel 1
  int32_t SourceTag = 0;  // 1 sets bit 15 of the control word
  int32_t Threshold = 0;
  int32_t Edge = 0;  // 1 falling, otherwise rising
  int32_t Delay = 0;  // samples, 16-bit signed in the drive
  bool LogicTrigger = false;
  int32_t AndMask = 0;
  int32_t OrMask = 0;
};

// Results of Poll.
enum eTracePoll : int32_t
{
  eTracePollNothing = 0,          // not active, or the status could not be read
  eTracePollPending = 1,          // logger: requests sent; recorder: no status read this time
  eTracePollIdle = 2,             // the recorder is not armed
  eTracePollWaitingTrigger = 3,
  eTracePollRecording = 4,
  eTracePollBufferRead = 5,
  eTracePollBufferFailed = 6,
};

class __attribute__((visibility("default"))) ITraceData
{
public:
  // Appends the pair unless it is registered already; only the last one receives data.
  virtual void AddListener(TTraceListener fn, void* context) = 0;
  // Removes every equal pair; once it returns, the listener is not called any more.
  virtual void RemoveListener(TTraceListener fn, void* context) = 0;
  virtual bool HasRecorder() = 0;
  // False on a network port, which carries no trace data.
  virtual bool HasLogger() = 0;
  // Starts, resumes, stops or aborts a trace.
  virtual bool Configure(const STraceRequest& request, const STraceTrigger& trigger) = 0;
  // Advances the current trace; q = 1 does not read a complete buffer, q = 2 always reads the status.
  virtual int32_t Poll(int32_t q) = 0;
  virtual ~ITraceData() = default;
};

// Poll as the recording engine's sample callback: the service is the context.
inline int TraceDataPoll(void* traceData, int q) { return static_cast<ITraceData*>(traceData)->Poll(q); }
