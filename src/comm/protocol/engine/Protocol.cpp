#include "Protocol.h"

#include <iterator>

#include "EngineText.h"

namespace protocol {
namespace {

struct SAbortText {
  uint32_t code;
  const char* text;
};

// CiA 301 SDO abort codes.
constexpr SAbortText kAbortTexts[] = {
    {0x05030000, "Toggle bit not alternated"},
    {0x05040000, "SDO protocol timed out"},
    {0x05040001, "Client/server command specifier not valid or unknown"},
    {0x05040002, "Invalid block size"},
    {0x05040003, "Invalid sequence number"},
    {0x05040004, "CRC error"},
    {0x05040005, "Out of memory"},
    {0x06010000, "Unsupported access to an object"},
    {0x06010001, "Attempt to read a write only object"},
    {0x06010002, "Attempt to write a read only object"},
    {0x06020000, "Object does not exist in the object dictionary"},
    {0x06040041, "Object cannot be mapped to the PDO"},
    {0x06040042, "The number and length of the objects to be mapped would exceed PDO length"},
    {0x06040043, "General parameter incompatibility reason"},
    {0x06040047, "General internal incompatibility in the device"},
    {0x06060000, "Access failed due to an hardware error"},
    {0x06070010, "Data type does not match, length of service parameter does not match"},
    {0x06070012, "Data type does not match, length of service parameter too high"},
    {0x06070013, "Data type does not match, length of service parameter too low"},
    {0x06090011, "Sub-index does not exist"},
    {0x06090030, "Value range of parameter exceeded"},
    {0x06090031, "Value of parameter written too high"},
    {0x06090032, "Value of parameter written too low"},
    {0x06090036, "Maximum value is less than minimum value"},
    {0x08000000, "general error"},
    {0x08000020, "Data cannot be transferred or stored to the application"},
    {0x08000021, "Data cannot be transferred or stored to the application because of local control"},
    {0x08000022, "Data cannot be transferred or stored to the application because of the present device state"},
    {0x08000024, "No data available"},
};

struct SEmcySub {
  uint8_t low;
  const char* text;
};

struct SEmcyClass {
  uint8_t high;
  const char* text;
  std::initializer_list<SEmcySub> subs;
};

// EMCY error classes (high byte) and the sub-texts of some low bytes.
const SEmcyClass kEmcyClasses[] = {
    {0x00, "Error Reset or No Error", {}},
    {0x10, "Generic Error", {}},
    {0x20, "Current", {}},
    {0x21, "Current, device input side", {}},
    {0x22, "Current inside the device", {}},
    {0x23, "Current, device output side", {{0x10, " - Continuous current limit"}}},
    {0x30, "Voltage", {}},
    {0x31, "Mains Voltage", {}},
    {0x32, "Voltage inside the device", {{0x10, " - Overvoltage"}, {0x20, " - Undervoltage"}}},
    {0x33, "Output Voltage", {}},
    {0x40, "Temperature", {}},
    {0x41, "Ambient Temperature", {}},
    {0x42, "Device Temperature", {}},
    {0x43, "Drive Temperature", {{0x10, " - Temperature Error"}, {0xF0, " - Temperature Warning"}}},
    {0x50, "Device Hardware", {}},
    {0x54, "Device Hardware", {{0x10, " - Output Stages"}, {0x80, " - Output Stage deactivated"}}},
    {0x55, "Data Storage", {{0x30, " - EEPROM Fault"}}},
    {0x60, "Device Software", {}},
    {0x61, "Internal Software", {}},
    {0x62, "User Software", {}},
    {0x63, "Data Set", {}},
    {0x70, "Additional Modules", {}},
    {0x72, "Measurement Circuit", {}},
    {0x73, "Sensor Fault", {{0x00, " - Hall Sensor"}, {0x20, " - Encoder"}, {0x21, " - Encoder CRC"}}},
    {0x74, "Computation Circuit", {}},
    {0x80, "Monitoring", {}},
    {0x81,
     "Communication",
     {{0x01, " - CAN initialization error"},
      {0x10, " - CAN Overrun (Objects lost)"},
      {0x20, " - CAN in Error Passive Mode"},
      {0x30, " - Life Guard Error or Heartbeat Error"},
      {0x40, " - Recovered from Bus Off"},
      {0x41, " - Bus Off"},
      {0x50, " - Transmit COB-ID collision"}}},
    {0x82, "Protocol Error", {{0x10, " - PDO not processed due to length error"}, {0x20, " - PDO length exceeded"}}},
    {0x83, "RS232 Protocol Error", {{0x30, " - Overrun"}}},
    {0x84, "Velocity Speed Controller", {{0x00, " - Deviation Error"}, {0xF0, " - Deviation Error"}, {0xFF, " - Max. Speed Error"}}},
    {0x85, "Position Controller", {}},
    {0x86, "Positioning Controller", {{0x11, " - Following Error"}, {0x12, " - Reference Limit"}}},
    {0x90, "External Error", {}},
    {0xF0, "Additional Functions", {}},
    {0xFF, "Device Specific", {{0x01, " - Convertion Overflow"}}},
};

}  // namespace

CProtocol::CProtocol() : history_(std::make_unique<CHistoryBuffer>()) {}

void CProtocol::WriteInfoLine(const std::string& text) {
  SHistoryRecord record;
  record.kind = HistoryInfo;
  record.text = text;
  record.status = HistoryOk;
  history_->Write(record);
}

void CProtocol::WriteClosedLine(IAdapter& adapter) {
  std::string kind;
  int first = 0;
  int second = 0;
  adapter.GetPortSetting(kind, &first, &second);
  WriteInfoLine(kind + " closed");
}

CProtocol::~CProtocol() = default;

void CProtocol::SetTimeout(int ms) { timeoutMs_.store(ms > 499 ? ms : 500); }

bool CProtocol::HasBusError() { return false; }

void CProtocol::SetOnEventQueued(EventQueuedFn fn, void* context) {
  std::lock_guard lock(pairMutex_);
  eventQueuedFn_ = fn;
  eventQueuedContext_ = context;
}

void CProtocol::SetOnTraceData(TraceDataFn fn, void* context) {
  std::lock_guard lock(pairMutex_);
  traceDataFn_ = fn;
  traceDataContext_ = context;
}

void CProtocol::SetOnSendCmd(SendCmdFn fn, void* context) {
  std::lock_guard lock(pairMutex_);
  sendCmdFn_ = fn;
  sendCmdContext_ = context;
}

void CProtocol::SetOnHotPlug(HotPlugFn fn, void* context) {
  std::lock_guard lock(pairMutex_);
  hotPlugFn_ = fn;
  hotPlugContext_ = context;
}

void CProtocol::NotifyHotPlug(bool arrived, int32_t serialNumber) {
  HotPlugFn fn;
  void* context;
  {
    std::lock_guard lock(pairMutex_);
    fn = hotPlugFn_;
    context = hotPlugContext_;
  }
  if (fn) fn(context, arrived, serialNumber);
}

bool CProtocol::HasEventQueued() {
  std::lock_guard lock(pairMutex_);
  return eventQueuedFn_ != nullptr;
}

bool CProtocol::NotifyEventQueued() {
  EventQueuedFn fn;
  void* context;
  {
    std::lock_guard lock(pairMutex_);
    fn = eventQueuedFn_;
    context = eventQueuedContext_;
  }
  if (!fn) return false;
  fn(context);
  return true;
}

void CProtocol::NotifyTraceData(int cobId, int length, const uint8_t* data) {
  TraceDataFn fn;
  void* context;
  {
    std::lock_guard lock(pairMutex_);
    fn = traceDataFn_;
    context = traceDataContext_;
  }
  if (fn) fn(context, cobId, length, data);
}

void CProtocol::NotifySendCmd(const std::string* text) {
  SendCmdFn fn;
  void* context;
  {
    std::lock_guard lock(pairMutex_);
    fn = sendCmdFn_;
    context = sendCmdContext_;
  }
  if (fn) fn(context, text);
}

std::string CProtocol::GetAbortText(uint32_t abortCode) {
  for (const auto& entry : kAbortTexts) {
    if (entry.code == abortCode) {
      return std::string(entry.text) + " (Abort Code = 0x" + HexMin(abortCode, 8) + ")";
    }
  }
  return std::string("Abort Code = 0x") + HexMin(abortCode, 8);
}

std::string CProtocol::GetAbortText(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return GetAbortText(static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
                      static_cast<uint32_t>(b3) << 24);
}

std::string CProtocol::GetEmcyText(uint32_t errorCode) {
  const uint32_t code = errorCode & 0xFFFF;
  const uint8_t high = static_cast<uint8_t>(code >> 8);
  const uint8_t low = static_cast<uint8_t>(code & 0xFF);
  for (const auto& cls : kEmcyClasses) {
    if (cls.high != high) continue;
    std::string text = cls.text;
    for (const auto& sub : cls.subs) {
      if (sub.low == low) {
        text += sub.text;
        break;
      }
    }
    return text + " (Error Code = 0x" + HexMin(code, 4) + ")";
  }
  return std::string("Error Code = 0x") + HexMin(code, 4);
}

std::string CProtocol::GetEmcyText(uint8_t low, uint8_t high) {
  return GetEmcyText(static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 8);
}

}  // namespace protocol
