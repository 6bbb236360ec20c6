/*
 * Ties the protocol engine to a serial transport and finds the drive on the port. Connect opens at
 * the caller's rate, asks for a node and, if allowed, repeats this over the rate table. portOpen_
 * links the steps: SetBaudrate refuses while it is true, so Connect closes the port and clears it
 * before each rate change. Connect and SendNMT hold accessMutex_ while they use the link.
 */
#include "ProtProtoSerial.h"

#include <memory>

#include "Strbuilderprot.h"

namespace protocol {
namespace {

constexpr int32_t kResetNode = 129;
constexpr int32_t kResetCommunication = 130;

}  // namespace

CProtProtoSerial::CProtProtoSerial(int32_t portId, IAdapterCOM* adapter)
    : CProtProtoSerial(portId, adapter, kSerialBaudrates, static_cast<int32_t>(std::size(kSerialBaudrates))) {}

CProtProtoSerial::CProtProtoSerial(int32_t portId, IAdapterCOM* adapter, const int32_t* rates, int32_t rateCount)
    : CProtCO(portId), adapter_(adapter) {
  auto transport = std::make_unique<CProtocolCOM>(adapter);
  // The engine takes ownership below; this pointer is kept for the serial calls and stays valid as
  // long as the engine holds the transport.
  com_ = transport.get();
  SetBaudrateList(rates, rateCount);
  AttachTransport(std::move(transport));
}

CProtProtoSerial::~CProtProtoSerial() {
  // The adapter's callbacks and the workers call into this object: they end before it goes.
  com_->Unregister();
  StopWorkers();
}

bool CProtProtoSerial::SetBaudrate(int32_t bitRate) {
  // A refused change leaves the rate the adapter still runs at.
  if (portOpen_) return false;
  if (adapter_->SetBaudrate(bitRate) != 0) return false;
  baudrate_.store(bitRate);
  // The transport needs the rate too: its upload deadline is worked out from it.
  com_->SetLinkRate(bitRate);
  return true;
}

int32_t CProtProtoSerial::InquireNode() {
  const int32_t r = com_->DetectNodeId(false);
  return r != -1 ? r : com_->DetectNodeId(true);
}

int32_t CProtProtoSerial::Connect(int32_t* bitRate, bool searchBitRate) {
  std::lock_guard lock(accessMutex_);
  com_->Close();
  portOpen_ = false;
  SetBaudrate(*bitRate);
  if (com_->Open() != 0) return -1;
  portOpen_ = true;
  int32_t r = InquireNode();
  if (r != -1 || !searchBitRate || baudrateCount_ == 0) return r;

  // The search starts at the requested rate and wraps round: with 57600 asked, the serial table
  // gives 57600, 115200, 9600, 19200. A rate missing from the table starts at the first entry.
  int32_t index = 0;
  for (int32_t i = 0; i < baudrateCount_; ++i) {
    if (baudrateTable_[i] == *bitRate) {
      index = i;
      break;
    }
  }
  for (int32_t attempt = 0; attempt < baudrateCount_; ++attempt) {
    const int32_t rate = baudrateTable_[index];
    index = (index + 1) % baudrateCount_;
    com_->Close();
    portOpen_ = false;
    SetBaudrate(rate);
    // The open flag follows the port, so a drive found here leaves it open and usable.
    portOpen_ = com_->Open() == 0;
    r = com_->DetectNodeId(true);
    // The caller's rate changes only when a drive is found; after a fruitless search it keeps the
    // requested value.
    if (r > 0) {
      *bitRate = rate;
      return r;
    }
  }
  return r;
}

void CProtProtoSerial::TraceLogger(int32_t node, bool add) { com_->SetupTrace(node, add); }

void CProtProtoSerial::TraceRequest(int32_t node) { com_->SendTraceRequest(node); }

bool CProtProtoSerial::SendNMT(int32_t node, int32_t command) {
  if (command != kResetNode && command != kResetCommunication) return false;
  std::lock_guard lock(accessMutex_);
  STelegram telegram;
  telegram.id = node;
  telegram.length = 1;
  telegram.data[0] = 0;
  const std::string text = BuildTelegramText(telegram);
  return com_->SendRaw(&telegram, &text, true);
}

bool CProtProtoSerial::LSSGetNodeNr(int32_t* nodeNr) {
  if (nodeNr) *nodeNr = 0;
  return false;
}

}  // namespace protocol
