// Telegrams a drive sends of its own accord (boot-up, emergency, status word, aborts, trace
// data) and broken telegrams, decoded for the engine's event worker; trace set-up.
#include <algorithm>

#include "HexText.h"
#include "ProtocolCOM.h"
#include "Strbuilderprot.h"

namespace protocol {
namespace {

enum eEventCommand : uint8_t {
  CmdBootup = 0,
  CmdAbort = 3,
  CmdStatusword = 5,
  CmdTrace = 6,
  CmdEmergency = 7,
};

// Kinds of CProtocol::ReceiveEvent beyond those of eProtEvent.
constexpr int kEventFrameError = 1;
constexpr int kEventAbortConfirmed = 3;
constexpr int kEventAborted = 4;
// Index, subindex and the four bytes of the abort code.
constexpr int kAbortDataBytes = 7;
// A status word or an emergency error code.
constexpr int kWordBytes = 2;

// "0x" and the data bytes, last byte first, so a little-endian number reads naturally.
std::string DataHex(const SSerialTelegram& t) {
  std::string text = "0x";
  for (int i = t.dataLength - 1; i >= 0; --i) text += hlp::ToHexStr(t.data[i], 2);
  return text;
}

uint16_t Word(const SSerialTelegram& t) { return static_cast<uint16_t>(t.data[0] | (t.data[1] << 8)); }

}  // namespace

int CProtocolCOM::ReceiveEvent(SProtEvent* event) {
  SSerialRecord record;
  if (!TakeEvent(record)) return eProtEventNone;
  return DecodeEvent(record, *event);
}

int CProtocolCOM::DecodeEvent(const SSerialRecord& record, SProtEvent& event) {
  const SSerialTelegram& t = record.telegram;
  event.id = t.node;
  event.value = 0;
  event.text.clear();
  std::string line;
  int32_t status = HistoryOk;
  int kind = eProtEventAsync;

  // A status word or emergency too short for its word is shown as an unknown command.
  const bool shortWord = (t.command == CmdStatusword || t.command == CmdEmergency) && t.dataLength < kWordBytes;
  if (t.status != SerialGood) {
    event.text = "Frame Error";
    line = event.text;
    status = HistoryError;
    kind = kEventFrameError;
  } else if (shortWord) {
    badEvents_.fetch_add(1);
    event.text = BuildCmdText(t.node, ToDecStr(t.command), DataHex(t));
    line = event.text;
  } else {
    switch (t.command) {
      case CmdBootup:
        event.text = ToVisibleText(t.data.data(), t.dataLength);
        line = BuildBootupText(t.node, event.text);
        kind = eProtEventBootup;
        break;
      case CmdAbort:
        if (t.dataLength == kAbortDataBytes) {
          event.text = GetAbortText(t.data[3], t.data[4], t.data[5], t.data[6]);
          line = BuildAbortText(t.node, event.text);
          status = HistoryError;
          kind = kEventAborted;
        } else {
          event.text = BuildAbortText(t.node, "");
          line = event.text;
          kind = kEventAbortConfirmed;
        }
        break;
      case CmdStatusword:
        event.value = Word(t);
        event.text = BuildStatuswordText(t.node, "0x" + hlp::ToHexStr(event.value, 4));
        line = event.text;
        break;
      case CmdTrace:
        event.text = BuildTraceLogText(t.node, DataHex(t));
        line = event.text;
        break;
      case CmdEmergency:
        event.value = Word(t);
        event.text = GetEmcyText(t.data[0], t.data[1]);
        line = BuildEmcyText(t.node, event.text);
        status = HistoryEmcy;
        kind = eProtEventEmcy;
        break;
      default:
        event.text = BuildCmdText(t.node, ToDecStr(t.command), DataHex(t));
        line = event.text;
        break;
    }
  }

  SHistoryRecord history;
  history.kind = HistoryReceived;
  history.text = line;
  history.frames = BuildReceiveText(record);
  history.status = status;
  GetHistory()->Write(history);
  return kind;
}

// ---- trace ----

void CProtocolCOM::SetupTrace(int node, bool add) {
  std::lock_guard lock(traceMutex_);
  auto it = std::find(traceNodes_.begin(), traceNodes_.end(), node);
  if (add) {
    if (it == traceNodes_.end()) traceNodes_.push_back(node);
  } else if (it != traceNodes_.end()) {
    traceNodes_.erase(it);
  }
}

std::vector<int> CProtocolCOM::TraceNodes() {
  std::lock_guard lock(traceMutex_);
  return traceNodes_;
}

void CProtocolCOM::SendTraceRequest(int node) {
  SendFrame(BuildSerialFrame(static_cast<uint8_t>(node), CmdTrace, nullptr, 0));
}

}  // namespace protocol
