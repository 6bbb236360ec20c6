#pragma once
// The recording engine as its clients see it: a ring of samples (four 32-bit channel values and
// a time tag each) between the thread that produces them and the main thread that draws them,
// a worker that paces the client's poll function, a watchdog, and numbered events.
//
// Names in the controller plug-in's encoder compensation and what they are here:
//   IRecorder::SetDataRequest            -> SetSampleCallback
//   IRecorder::GetSample                 -> PopSample
//   IRecorder::RegisterStateCallback     -> RegisterObserver
//   IRecorder::UnregisterStateCallback   -> UnregisterObserver
//   TFrameRecorder::OnTraceData          -> TFrameRecorder::PushSample
//   ITraceData::RequestData              -> ITraceData::Poll (the sample callback)
//   ITraceData::SetupRecording           -> ITraceData::Configure

#include <cstdint>

#define KS_RECORDER_API __attribute__((visibility("default")))

// The client's poll function: called with its context and the poll argument; returns its state
// (3 waiting for trigger, 4 recording, 5 buffer read, 6 read-out failed, anything else: no news).
using TRecSampleCallback = int (*)(void* context, int arg);
// An observer: called with its context and an eRecorderEvent.
using TRecObserver = void (*)(void* context, int event);

enum eRecorderMode : int
{
  eRecRequest = 0,     // poll when a block has arrived and the period has passed; watchdog on
  eRecContinuous = 1,  // poll at a fixed rate derived from the buffer length
  eRecPassive = 2,     // no polling; exactly blockSamples pushed samples are kept
};

enum eRecorderEvent : int
{
  eRecWaitingForTrigger = 0,
  eRecRecording = 1,
  eRecBufferRead = 2,
  eRecBufferReadFailed = 3,
  eRecAborted = 4,
  eRecOverflow = 5,
  eRecTimeout = 6,
};

// Results of the sample callback that raise events.
enum eRecSourceState : int
{
  eRecStateWaitingForTrigger = 3,
  eRecStateRecording = 4,
  eRecStateBufferRead = 5,
  eRecStateReadFailed = 6,
};

// Threads: PushSample on the producer's thread, PopSample and everything else on the main thread.
// The sample callback and the observers run on the worker, the producer or the main thread,
// whichever raised the poll or the event: they must not touch windows and must not wait for
// the main thread (the main thread may be waiting for them while it ends a recording).
class KS_RECORDER_API IRecorder
{
public:
  virtual ~IRecorder() = default;

  // Returns once no call of the callback it replaces is under way (at once when the callback
  // itself calls it).
  virtual void SetSampleCallback(TRecSampleCallback callback, void* context) = 0;
  // Ignored while running.
  virtual void Start(int blockSamples, int period, double timeFactor, int mode, bool stopWhenRead) = 0;
  // Returns once no call of the sample callback is under way (at once when the callback itself
  // stops the engine).
  virtual void Stop() = 0;
  // Empties the ring and the counters; leaves the engine idle.
  virtual void Reset() = 0;
  virtual bool IsRunning() const = 0;
  // The callback's result (0 without callback); the last state when another poll is running.
  virtual int Poll(int arg) = 0;
  // timeTag: > 0 the step from the previous sample in time-factor units; -2 (or -1) the engine
  // derives it from its clock; -3 the slot is skipped when popped; 0 only counts.
  virtual void PushSample(int unused, const int32_t* values, int timeTag) = 0;
  // values: four; timeStep in hundredths of the step's time unit. False when nothing is delivered.
  virtual bool PopSample(int32_t* values, int& timeStep) = 0;
  virtual int GetState() const = 0;
  virtual int GetBufferedCount() const = 0;
  // Every registered observer receives the events, on the thread that raised them; an observer
  // may unregister itself or another while it is called.
  virtual void RegisterObserver(TRecObserver observer, void* context) = 0;
  // Returns once no call of this pair is under way on another thread, also when the pair had
  // already left the list; a call on a thread that is itself waiting in an unregister is not
  // waited for (two observers that unregister each other on two threads would otherwise wait
  // for each other).
  virtual void UnregisterObserver(TRecObserver observer, void* context) = 0;
  // Clears the sample callback when it is still this pair (a client that goes leaves another
  // client's callback alone); returns once no call of this pair is under way.
  virtual void RemoveSampleCallback(TRecSampleCallback callback, void* context) = 0;
};
