#pragma once
// Records exchanged between the protocol engine, its transports, the telegram texts and
// the callers of IProt.

#include <cstdint>
#include <cstring>
#include <string>

namespace protocol {

// Identity of a scanned node.
struct SNode {
  int32_t nodeId = 0;
  uint32_t serialNumber = 0;
  std::string deviceName;
  std::string softwareVersion;
  std::string hardwareVersion;
  int32_t deviceMode = 0;
};

// One asynchronous SDO request and, after execution, its result. Crosses the C interface
// by value, so its layout is fixed (52 bytes, no padding).
struct SSdoio {
  int32_t node;
  int32_t index;
  int32_t subIndex;
  uint8_t data[32];
  int32_t length;    // >0 write of that many bytes; 0 read (afterwards: bytes received); <0 refused
  int32_t dataRead;  // read only: 0 ReadObject, otherwise ReadObjectData
};
static_assert(sizeof(SSdoio) == 52, "SSdoio crosses the C interface");

enum eHistoryKind : int32_t {
  HistorySent = 0,
  HistoryAnswer = 1,
  HistoryReceived = 2,
  HistoryInfo = 3,
  HistoryBlank = 4,
};

enum eHistoryStatus : int32_t {
  HistoryOk = 0,
  HistoryError = 2,
  HistoryTimeout = 3,
  HistoryEmcy = 4,
  HistoryUnset = 6,
};

// One entry of a port's communication history.
struct SHistoryRecord {
  std::string time;  // "hh:mm:ss.mmm", set when the record is stored
  int32_t kind = HistoryBlank;
  std::string text;
  std::string frames;
  int32_t status = HistoryUnset;
  int32_t index = 0;
  int32_t subIndex = 0;
};

enum eProtEvent : int {
  eProtEventAsync = 0,
  eProtEventNone = 8,
  eProtEventEmcy = 10,
  eProtEventNmt = 12,
  eProtEventBootup = 14,
  eProtEventNmtRequest = 16,
};

// One received event as a transport hands it to the event worker.
struct SProtEvent {
  int id = 0;
  std::string text;
  int value = 0;
};

// One raw telegram; length 0 to 64, 255 for a remote request.
struct STelegram {
  int id = 0;
  int length = 0;
  uint8_t data[64] = {};
};

// Result of a transport's SDO operation.
enum eTransferResult : int {
  eTransferAcknowledged = 0,
  eTransferNotSent = 1,
  eTransferTimeout = 2,
  eTransferDone = 3,
  eTransferAborted = 4,
  eTransferUnexpected = 5,
};

// Description of one SDO request for its history text. For a segmented write `data`
// holds a pointer to the caller's bytes instead of inline bytes (see SetDataPointer).
struct SSdoRequest {
  int32_t node = 0;
  int32_t index = 0;
  int32_t subIndex = 0;
  int32_t length = 0;  // 0 read, -1 read of text/buffer, >0 bytes written (4 for an abort)
  uint8_t data[8] = {};

  void SetDataPointer(const uint8_t* p) { std::memcpy(data, &p, sizeof p); }
  const uint8_t* DataPointer() const {
    const uint8_t* p = nullptr;
    std::memcpy(&p, data, sizeof p);
    return p;
  }
};
static_assert(sizeof(void*) <= sizeof(SSdoRequest::data), "pointer must fit the data field");

// One sent telegram as the history log sees it.
struct SSentTelegram {
  int32_t kind = 0;  // 0 SDO request; -1 never to the send-command listeners; >0 raw telegram (its COB-ID)
  SSdoRequest sdo;
  std::string text;
  std::string frameText;
};

}  // namespace protocol
