#pragma once
// Exports of the interface libraries. Every library exports the common six and the family of
// its port kind; PortHub looks them up by name and types its entry points from these
// declarations. A handle names an adapter of the library's table (1, 2, ...); for a handle
// that names none, the status operations give -3, the counts, rates and truth values 0, and
// ksNetSDORead -1 (its 0 is an empty object).

#include <cstdint>

#include "IAdapter.h"
#include "PortHub.h"  // PortInfoRecord, FoundPortRecord

#define KS_INTF_EXPORT __attribute__((visibility("default")))

extern "C" {

// Common to every interface library.
// Handle; 0 when creation failed, with the reason in ksIntfGetLastError.
KS_INTF_EXPORT int32_t ksCreateIntf(int32_t portNumber, int32_t channel);
KS_INTF_EXPORT void ksDestroyIntf(int32_t handle);
KS_INTF_EXPORT void ksIntfGetPortSetting(int32_t handle, char* kind /* 256 bytes */, int32_t* portNumber,
                                         int32_t* channel);
KS_INTF_EXPORT int32_t ksIntfEnumPorts(PortInfoRecord* records, int32_t max);  // ports found, may exceed max
KS_INTF_EXPORT int32_t ksIntfFindPorts(FoundPortRecord* records, int32_t max);
KS_INTF_EXPORT int32_t ksIntfIsPortAvailable(int32_t portNumber, int32_t channel);  // 0 free, -2 in use, -1 absent
// The library's last failure text (a port that could not be opened and why, frames lost): at
// most size - 1 bytes and a NUL go to text; the result is the text's full length, 0 when
// nothing failed yet. Libraries do not show windows; callers show this text instead.
KS_INTF_EXPORT int32_t ksIntfGetLastError(char* text, int32_t size);

// ksCom family: byte-stream ports (COM, USB, V-USB); rates in bit/s.
KS_INTF_EXPORT void ksComSetDataCallback(int32_t handle, DataCallback fn);
KS_INTF_EXPORT void ksComSetHotPlugCallback(int32_t handle, HotPlugCallback fn);
KS_INTF_EXPORT int32_t ksComSetBaudrate(int32_t handle, int32_t baud);
KS_INTF_EXPORT int32_t ksComGetBaudrate(int32_t handle);
KS_INTF_EXPORT int32_t ksComOpen(int32_t handle);
KS_INTF_EXPORT void ksComClose(int32_t handle);
KS_INTF_EXPORT int32_t ksComSendData(int32_t handle, const uint8_t* data, int32_t length);
KS_INTF_EXPORT int32_t ksComReadReceivedData(int32_t handle, int32_t maxCount, uint8_t* buffer);
KS_INTF_EXPORT int32_t ksComGetBufCount(int32_t handle, int32_t which);
KS_INTF_EXPORT void ksComSetXonXoff(int32_t handle, int32_t on);  // low byte is the truth value

// ksCan family: CAN ports; rates in kbit/s.
KS_INTF_EXPORT void ksCanSetDataCallback(int32_t handle, DataCallback fn);
KS_INTF_EXPORT void ksCanSetTraceDataCallback(int32_t handle, TraceDataCallback fn);
KS_INTF_EXPORT int32_t ksCanSetBaudrate(int32_t handle, int32_t kbit);  // 0 set, -3 not supported
KS_INTF_EXPORT int32_t ksCanGetBaudrate(int32_t handle);
KS_INTF_EXPORT int32_t ksCanOpen(int32_t handle);
KS_INTF_EXPORT void ksCanClose(int32_t handle);
KS_INTF_EXPORT int32_t ksCanSendData(int32_t handle, int32_t cobId, const uint8_t* data, int32_t length);
KS_INTF_EXPORT int32_t ksCanReadData(int32_t handle, CanFrame* frame);  // 0 moved, -1 none waiting
KS_INTF_EXPORT void ksCanSetupTrace(int32_t handle, int32_t cobId, int32_t firstByte, int32_t add);
KS_INTF_EXPORT void ksCanSetupMessageFilter(int32_t handle, const SMessageFilter* filter);
KS_INTF_EXPORT int32_t ksCanBusError(int32_t handle);

// ksNet family: network ports reached by SDO requests.
KS_INTF_EXPORT int32_t ksNetOpen(int32_t handle);
KS_INTF_EXPORT void ksNetClose(int32_t handle);
KS_INTF_EXPORT int32_t ksNetSDORead(int32_t handle, int32_t node, int32_t index, int32_t subindex, int32_t size,
                                    uint8_t* buffer, uint32_t* abortCode);  // bytes read; see IAdapterNET
KS_INTF_EXPORT int32_t ksNetSDOWrite(int32_t handle, int32_t node, int32_t index, int32_t subindex, int32_t size,
                                     const uint8_t* data, uint32_t* abortCode);  // truth value
}
