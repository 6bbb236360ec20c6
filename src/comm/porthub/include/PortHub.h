/* PortHub's C API: the port manager and the protocol object of each port, for programs that
 * do not use IPortManager or IProt. Usable from C and C++.
 *
 * Every text is a NUL-terminated UTF-8 string. Library names are plain file names (letters,
 * digits, '_', '-', '.'); ".so" is appended when the name has no extension.
 *
 * Output pointers: every export refuses a NULL output pointer with its failure result (the
 * value in its comment; -1 for ksEnumeratePorts and ksFindPorts) and then calls nothing and
 * writes nothing. A records or rates array may be NULL when max is 0 or less. Two outputs are
 * optional and may be NULL: the status of ksSetupPort and every abortCode.
 *
 * Port types: 0 CAN, 1 COM, 2 USB, 3 NET, 4 V-USB. */
#ifndef KS_PORTHUB_H
#define KS_PORTHUB_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define KS_PORTHUB_STATIC_ASSERT(cond, text) static_assert(cond, text)
extern "C" {
#else
#define KS_PORTHUB_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#define KS_PORTHUB_EXPORT __attribute__((visibility("default")))

/* One port a library can serve; also the record of the interface libraries' ksIntfEnumPorts. */
typedef struct PortInfoRecord {
  int32_t portNumber;
  int32_t channel;
  char text[256]; /* at most 255 bytes and a NUL; bytes after the NUL are not written */
} PortInfoRecord;
KS_PORTHUB_STATIC_ASSERT(sizeof(PortInfoRecord) == 264 && offsetof(PortInfoRecord, channel) == 4 &&
                             offsetof(PortInfoRecord, text) == 8,
                         "PortInfoRecord crosses the C API");

/* One device a library finds; also the record of the interface libraries' ksIntfFindPorts. */
typedef struct FoundPortRecord {
  char first[256];
  char second[256];
} FoundPortRecord;
KS_PORTHUB_STATIC_ASSERT(sizeof(FoundPortRecord) == 512 && offsetof(FoundPortRecord, second) == 256,
                         "FoundPortRecord crosses the C API");

/* Identity of a node, filled by ksProtScanNode. */
typedef struct ScanNodeRecord {
  int32_t nodeNr;
  uint32_t serialNumber; /* object 0x1018 sub-index 4 */
  char deviceName[256];
  int32_t deviceMode;
} ScanNodeRecord;
KS_PORTHUB_STATIC_ASSERT(sizeof(ScanNodeRecord) == 268 && offsetof(ScanNodeRecord, serialNumber) == 4 &&
                             offsetof(ScanNodeRecord, deviceName) == 8 && offsetof(ScanNodeRecord, deviceMode) == 264,
                         "ScanNodeRecord crosses the C API");

/* An asynchronous SDO request (ksProtRequestSDO) and its result (OnSDO), passed by value. */
typedef struct ksSdoio {
  int32_t node;
  int32_t index;
  int32_t subIndex;
  uint8_t data[32];
  int32_t length;   /* >0 write of that many bytes; 0 read (afterwards: bytes received) */
  int32_t dataRead; /* read only: 0 read as a number, otherwise as data */
} ksSdoio;
KS_PORTHUB_STATIC_ASSERT(sizeof(ksSdoio) == 52 && offsetof(ksSdoio, data) == 12 && offsetof(ksSdoio, length) == 44 &&
                             offsetof(ksSdoio, dataRead) == 48,
                         "ksSdoio crosses the C API");

/* Event callbacks; the first argument is the port handle of the port that raised the event.
 * They run on the protocol object's worker threads and must return promptly. A callback may
 * call the ksProt exports, but must not free its own port or destroy the port manager: both
 * wait for the port's worker threads. */
typedef void (*ksOnBootup)(int32_t port, int32_t node, const char* text);
typedef void (*ksOnHotPlug)(int32_t port, bool arrived, int32_t serial);
typedef void (*ksOnEmcy)(int32_t port, int32_t node, int32_t errorCode, const char* text);
typedef void (*ksOnNMT)(int32_t port, int32_t node, int32_t state, const char* text);
typedef void (*ksOnSDO)(int32_t port, ksSdoio result, uint32_t abortCode, bool failed);
typedef void (*ksOnAsync)(int32_t port, int32_t node, const char* text);
typedef void (*ksOnTraceData)(int32_t port, int32_t id, const uint8_t* data, int32_t length);
typedef void (*ksOnSendCmd)(int32_t port, const char* text);

/* ---- Port manager ---------------------------------------------------------------------- */

/* Creates the process's port manager on the first call; every call sets the two plug-in
 * folders (each holding the sub-folders CAN, COM, USB, NET, V-USB). The result is the
 * IPortManager of C++ callers; C callers only test it for null. */
#ifdef __cplusplus
}
class IPortManager;
extern "C" {
KS_PORTHUB_EXPORT IPortManager* ksCreatePortman(const char* interfaceFolder, const char* protocolFolder);
#else
KS_PORTHUB_EXPORT void* ksCreatePortman(const char* interfaceFolder, const char* protocolFolder);
#endif
/* Frees every port that is still set up, then the port manager. Calls already inside an
 * export finish first; calls that come later get their "no port" result. Handles count from
 * 1 again in the next port manager, so a handle kept across it may name another port.
 * Called from inside a port's callback, that port is released as ksFreePort describes; the
 * next ksDestroyPortman waits for that release to end. */
KS_PORTHUB_EXPORT void ksDestroyPortman(void);
/* Number of ports (may exceed max; only the first max records are written), or -1. */
KS_PORTHUB_EXPORT int32_t ksEnumeratePorts(int32_t portType, const char* interfaceLibrary,
                                           PortInfoRecord* records, int32_t max);
KS_PORTHUB_EXPORT int32_t ksFindPorts(int32_t portType, const char* interfaceLibrary,
                                      FoundPortRecord* records, int32_t max);
/* Port handle (1, 2, ...), or 0 on failure with *status 3; *status 0 on success. Without a
 * port manager: 0, and *status is not written. */
KS_PORTHUB_EXPORT int32_t ksSetupPort(int32_t portType, int32_t portNumber, int32_t channel,
                                      const char* interfaceLibrary, const char* protocolLibrary,
                                      int32_t* status);
/* Calls already inside the port's exports finish first; later ones get "no port".
 * Called from inside one of the port's own callbacks (whose thread the port's release has to
 * wait for), it returns at once: the handle names no port from then on, and the port is
 * released on another thread as soon as the callback has returned (callbacks already due may
 * still arrive until then). ksDestroyPortman waits for that release. */
KS_PORTHUB_EXPORT void ksFreePort(int32_t handle);

/* ---- Protocol object of a port ----------------------------------------------------------
 * The first argument is the port handle. For a handle that names no live port the export
 * returns the value given in its comment and writes no output. */

KS_PORTHUB_EXPORT void ksProtRegisterOnBootup(int32_t port, ksOnBootup fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnBootup(int32_t port, ksOnBootup fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnHotPlug(int32_t port, ksOnHotPlug fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnHotPlug(int32_t port, ksOnHotPlug fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnEmcy(int32_t port, ksOnEmcy fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnEmcy(int32_t port, ksOnEmcy fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnNMT(int32_t port, ksOnNMT fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnNMT(int32_t port, ksOnNMT fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnSDO(int32_t port, ksOnSDO fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnSDO(int32_t port, ksOnSDO fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnAsync(int32_t port, ksOnAsync fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnAsync(int32_t port, ksOnAsync fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnTraceData(int32_t port, ksOnTraceData fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnTraceData(int32_t port, ksOnTraceData fn);
KS_PORTHUB_EXPORT void ksProtRegisterOnSendCmd(int32_t port, ksOnSendCmd fn);
KS_PORTHUB_EXPORT void ksProtUnregisterOnSendCmd(int32_t port, ksOnSendCmd fn);

KS_PORTHUB_EXPORT void ksProtWriteHistory(int32_t port, bool enable);
KS_PORTHUB_EXPORT void ksProtDisableEvents(int32_t port, bool disable);
KS_PORTHUB_EXPORT bool ksProtIsOpen(int32_t port);                                   /* false */
/* Number of rates written (bit/s), -1 when they do not fit into max. */
KS_PORTHUB_EXPORT int32_t ksProtGetSupportedBaudrates(int32_t port, int32_t* rates, int32_t max); /* -1 */
KS_PORTHUB_EXPORT bool ksProtSetBaudrate(int32_t port, int32_t bitRate);             /* false */
KS_PORTHUB_EXPORT int32_t ksProtOpenCom(int32_t port);                               /* -4 */
KS_PORTHUB_EXPORT void ksProtCloseCom(int32_t port);
KS_PORTHUB_EXPORT void ksProtSetupMessageFilter(int32_t port, int32_t node, int32_t mode,
                                                const int32_t* ids, int32_t count);
KS_PORTHUB_EXPORT int32_t ksProtConnect(int32_t port, int32_t* bitRate, bool search);  /* -1 */
KS_PORTHUB_EXPORT bool ksProtScanNode(int32_t port, int32_t node, ScanNodeRecord* record); /* false */
KS_PORTHUB_EXPORT bool ksProtSendTelegram(int32_t port, int32_t id, const uint8_t* data,
                                          int32_t length);                           /* false */
KS_PORTHUB_EXPORT void ksProtRequestSDO(int32_t port, ksSdoio request);
KS_PORTHUB_EXPORT int32_t ksProtGetObj(int32_t port, int32_t node, int32_t index, int32_t subindex,
                                       uint32_t* value, uint32_t* abortCode);        /* -4 */
/* text: a buffer of at least 256 bytes; receives at most 255 bytes and a NUL. */
KS_PORTHUB_EXPORT int32_t ksProtGetStrObj(int32_t port, int32_t node, int32_t index,
                                          int32_t subindex, char* text, uint32_t* abortCode); /* -4 */
/* *data points into PortHub's result buffer, valid until the next ksProtGetBufObj. */
KS_PORTHUB_EXPORT int32_t ksProtGetBufObj(int32_t port, int32_t node, int32_t index,
                                          int32_t subindex, const uint8_t** data, int32_t* length,
                                          uint32_t* abortCode);                      /* -4 */
KS_PORTHUB_EXPORT int32_t ksProtSetObj(int32_t port, int32_t node, int32_t index, int32_t subindex,
                                       uint32_t value, int32_t size, uint32_t* abortCode); /* -4 */
KS_PORTHUB_EXPORT int32_t ksProtSetStrObj(int32_t port, int32_t node, int32_t index,
                                          int32_t subindex, const char* text,
                                          uint32_t* abortCode);                      /* -4 */
KS_PORTHUB_EXPORT int32_t ksProtSetBufObj(int32_t port, int32_t node, int32_t index,
                                          int32_t subindex, const uint8_t* data, int32_t length,
                                          uint32_t* abortCode);                      /* -4 */
/* The time-out of the object transfers the calling thread starts on the port (0: the default). */
KS_PORTHUB_EXPORT void ksProtSetObjTimeout(int32_t port, int32_t ms);
/* Points into PortHub's message buffer, valid until the next call; for an unknown port the
 * previous message again. */
KS_PORTHUB_EXPORT const char* ksProtGetAbortMessage(int32_t port, uint32_t abortCode);
/* The texts point into PortHub's history buffers, valid until the next call. */
KS_PORTHUB_EXPORT bool ksProtGetCommunicationHistory(int32_t port, const char** text1, int32_t* kind,
                                                     const char** text2, const char** text3,
                                                     int32_t* value2);               /* false */
KS_PORTHUB_EXPORT void ksProtTraceLogger(int32_t port, int32_t id, bool enable);
KS_PORTHUB_EXPORT void ksProtTraceRequest(int32_t port, int32_t request);
KS_PORTHUB_EXPORT void ksProtNMTCommand(int32_t port, int32_t node, int32_t command);
KS_PORTHUB_EXPORT bool ksProtLSSChangeNodeNr(int32_t port, int32_t nodeNr);          /* false */
KS_PORTHUB_EXPORT bool ksProtLSSChangeBaudrate(int32_t port, int32_t first, int32_t second); /* false */
KS_PORTHUB_EXPORT bool ksProtLSSGetNodeNr(int32_t port, int32_t* nodeNr);            /* false */
KS_PORTHUB_EXPORT int32_t ksProtNetworkService(int32_t port, int32_t service, int32_t vendorId,
                                               int32_t productCode, int32_t revisionNumber,
                                               int32_t serialNumber);                /* -1 */
KS_PORTHUB_EXPORT int32_t ksProtUnconfiguredSlavesCount(int32_t port);              /* 0 */
KS_PORTHUB_EXPORT bool ksProtIsConnected(int32_t port, int32_t node);                /* false */
KS_PORTHUB_EXPORT bool ksProtResetWaitBootup(int32_t port, int32_t node, int32_t nmtCommand,
                                             int32_t timeoutMs);                     /* false */
KS_PORTHUB_EXPORT int32_t ksProtResetObjWaitBootup(int32_t port, int32_t node, int32_t index,
                                                   int32_t subindex, uint32_t value, int32_t size,
                                                   uint32_t* abortCode, int32_t timeoutMs); /* -4 */

#ifdef __cplusplus
}
#endif

#endif /* KS_PORTHUB_H */
