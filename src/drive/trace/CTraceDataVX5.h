#pragma once
// Trace data of one VX5 drive: the drive's recorder (objects 0x2370 to 0x2372, read out when
// complete) and the PC-side logger (transmit PDOs requested per sample, or the drive's trace
// stream), behind ITraceData. The controller owns one and builds it with the drive's
// dictionary and device; the receive handler stays registered at the port's protocol object
// for the object's whole life.
//
// Threads: Configure and the listener registration on the caller's thread, Poll on the
// recording engine's worker, OnTraceData on the port's receive thread. Everything they share
// is in CTraceAssembly under its one lock.

#include <atomic>
#include <cstdint>

#include "CTraceAssembly.h"
#include "IObjDictn.h"
#include "ITraceData.h"

class IDevice;
class IProt;

class __attribute__((visibility("default"))) CTraceDataVX5 : public ITraceData
{
public:
  // Both borrowed and outliving this object. The device's port and protocol object must
  // exist now: without them no handler is registered and the logger delivers nothing.
  CTraceDataVX5(IObjDictn* dictn, IDevice* device);
  ~CTraceDataVX5() override;
  CTraceDataVX5(const CTraceDataVX5&) = delete;
  CTraceDataVX5& operator=(const CTraceDataVX5&) = delete;

  void AddListener(TTraceListener fn, void* context) override;
  void RemoveListener(TTraceListener fn, void* context) override;
  bool HasRecorder() override { return true; }
  bool HasLogger() override;
  // An error of the abort write and of the stream start write reaches the caller (EObjError).
  bool Configure(const STraceRequest& request, const STraceTrigger& trigger) override;
  int32_t Poll(int32_t q) override;

  // The control word of a start request, bit 0 clear.
  static int32_t BuildControlWord(const STraceRequest& request, const STraceTrigger& trigger);

  static const SObjRef TriggerSourceRef, ThresholdRef, DelayRef, ControlWordRef, SamplesRef, IntervalRef,
    AndMaskRef, OrMaskRef;
  static const SObjRef ChannelKeyRef[4];

private:
  static void OnTraceData(void* context, int32_t id, const uint8_t* data, int32_t length);
  bool ConfigurationDiffers(const STraceRequest& request, const STraceTrigger& trigger, int32_t controlWord);
  IProt* Protocol();
  bool ReadBuffers(uint32_t status);

  IObjDictn* Dictn;  // not owned
  IDevice* Device;   // not owned
  IProt* Registered = nullptr;  // the protocol object the handler is registered with
  CTraceAssembly Assembly;
};
