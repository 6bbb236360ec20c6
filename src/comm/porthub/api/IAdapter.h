#pragma once
// Adapter objects of a port, as PortHub hands them to the protocol libraries and as the
// interface libraries implement them. The interfaces cross library boundaries: keep the
// virtual slot order and the record layouts unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define KS_ADAPTER_API __attribute__((visibility("default")))

extern "C" {
// Receive notification of an adapter; the port is named by its two creation values.
typedef void (*DataCallback)(int portNumber, int channel);
}

// One CAN frame as the interface libraries and PortHub exchange it (20 bytes).
struct CanFrame {
  uint32_t timestamp;  // milliseconds as the driver reports them; 0 when unknown
  uint32_t cobId;
  uint8_t length;      // 0 to 8 received; 255 marks a remote frame on the sending side
  uint8_t data[8];
};
static_assert(sizeof(CanFrame) == 20, "CanFrame crosses the C API");
static_assert(offsetof(CanFrame, cobId) == 4 && offsetof(CanFrame, length) == 8 &&
              offsetof(CanFrame, data) == 9, "CanFrame layout");

// Receive filter of a CAN adapter; the adapter copies the id list before it returns.
struct SMessageFilter {
  int32_t node;        // 0: drop nothing; -1: drop error-control frames except boot-ups; >0: follow node
  bool useIdList;      // with node > 0: drop frames whose id is not in ids
  int32_t count;
  const int32_t* ids;  // borrowed
};
static_assert(offsetof(SMessageFilter, useIdList) == 4 && offsetof(SMessageFilter, count) == 8,
              "SMessageFilter layout");
static_assert(sizeof(void*) != 8 || (sizeof(SMessageFilter) == 24 && offsetof(SMessageFilter, ids) == 16),
              "SMessageFilter layout (64-bit)");
static_assert(sizeof(void*) != 4 || sizeof(SMessageFilter) == 16, "SMessageFilter layout (32-bit)");

extern "C" {
typedef void (*TraceDataCallback)(int portNumber, int channel, const CanFrame* frame);
typedef void (*HotPlugCallback)(int portNumber, bool arrived, uint32_t serialValue);
}

// One port a library can serve.
struct PortInfo {
  int32_t portNumber = 0;
  int32_t channel = 0;
  std::string text;
};

// One device a library finds.
struct FoundPort {
  std::string first;
  std::string second;
};

class KS_ADAPTER_API IAdapter {
 public:
  virtual void SetDataCallback(DataCallback fn) = 0;
  // 0 open; -2 held by another user; -3 unknown handle; other values: failure.
  virtual int Open() = 0;
  virtual void Close() = 0;
  virtual void GetPortSetting(std::string& kind, int* portNumber, int* channel) = 0;
  virtual ~IAdapter() = default;
};

class KS_ADAPTER_API IAdapterCOM : public IAdapter {
 public:
  virtual void SetHotPlugCallback(HotPlugCallback fn) = 0;
  virtual int SetBaudrate(int baud) = 0;
  virtual int GetBaudrate() = 0;
  virtual int SendData(const uint8_t* data, int length) = 0;
  virtual int ReadReceivedData(int maxCount, uint8_t* buffer) = 0;
  virtual int GetBufCount(int which) = 0;
  virtual void SetXonXoff(bool on) = 0;
};

class KS_ADAPTER_API IAdapterCAN : public IAdapter {
 public:
  virtual void SetTraceDataCallback(TraceDataCallback fn) = 0;
  // bit/s at PortHub's wrapper (kbit/s inside the CAN libraries); 0 accepted.
  virtual int SetBaudrate(int rate) = 0;
  // length 0..8 data bytes, or 255 for a remote frame (data may be null).
  virtual int SendData(int cobId, const uint8_t* data, int length) = 0;
  // Moves the oldest received frame into *frame; false (frame untouched) when none.
  virtual bool ReadData(CanFrame* frame) = 0;
  virtual void SetupTrace(int cobId, int firstByte, bool add) = 0;
  virtual void SetupMessageFilter(const SMessageFilter* filter) = 0;
  virtual int GetBaudrate() = 0;
  virtual bool BusError() = 0;
};

class KS_ADAPTER_API IAdapterNET : public IAdapter {
 public:
  // Bytes read; 0 with *abortCode set: the drive refused; 0 with *abortCode 0: an empty object;
  // below 0: a failure without an abort code (no adapter, no answer).
  virtual int SDORead(int node, int index, int subindex, int size, uint8_t* buffer, uint32_t* abortCode) = 0;
  virtual bool SDOWrite(int node, int index, int subindex, int size, const uint8_t* data, uint32_t* abortCode) = 0;
};

class KS_ADAPTER_API IAdapterInfo {
 public:
  virtual void EnumPorts(std::vector<PortInfo>& ports) = 0;
  virtual void FindPorts(std::vector<FoundPort>& found) = 0;
  // 0 can be opened now; -2 in use; -1 not there.
  virtual int IsPortAvailable(int portNumber, int channel) = 0;
  virtual ~IAdapterInfo() = default;
};
