#include "ProtProtoCan.h"

#include <memory>

#include "Strbuilderprot.h"

namespace protocol {

CProtProtoCan::CProtProtoCan(int32_t portId, IAdapterCAN* adapter) : CProtCO(portId), adapter_(adapter) {
  auto transport = std::make_unique<CProtocolCAN>(adapter);
  can_ = transport.get();
  SetBaudrateList(kCanBaudrates, static_cast<int32_t>(std::size(kCanBaudrates)));
  AttachTransport(std::move(transport));
}

CProtProtoCan::~CProtProtoCan() {
  // The workers call this object's virtual operations: they end before it goes away.
  StopWorkers();
}

bool CProtProtoCan::SetBaudrate(int32_t bitRate) {
  baudrate_.store(0);
  can_->SetLinkRate(0);
  if (portOpen_) return false;
  if (adapter_->SetBaudrate(bitRate) != 0) return false;
  baudrate_.store(bitRate);
  can_->SetLinkRate(bitRate);
  return true;
}

int32_t CProtProtoCan::ProbeNodes(int32_t first, int32_t last, std::vector<int32_t>& answers) {
  if (first > last) return -4;
  std::lock_guard lock(accessMutex_);
  if (!portOpen_) return -5;
  try {
    answers = can_->ProbeNodes(first, last);
    return 0;
  } catch (...) {
    return -1;
  }
}

void CProtProtoCan::SetupMessageFilter(int32_t node, int32_t mode, const std::vector<int32_t>& ids) {
  std::lock_guard lock(accessMutex_);
  const std::vector<int> copy(ids.begin(), ids.end());
  can_->SetupMessageFilter(node, mode, &copy);
}

int32_t CProtProtoCan::Connect(int32_t* bitRate, bool searchBitRate) {
  std::lock_guard lock(accessMutex_);
  can_->Close();
  portOpen_ = false;
  SetBaudrate(*bitRate);
  if (can_->Open() != 0) return -1;
  int32_t r = can_->DetectNodeId(false);
  if (r == -1) r = can_->DetectNodeId(true);
  if (r == -1 && searchBitRate) {
    const int32_t n = baudrateCount_;
    if (n > 0) {
      int32_t index = 0;
      for (int32_t i = 0; i < n; ++i) {
        if (baudrateTable_[i] == *bitRate) {
          index = i;
          break;
        }
      }
      bool found = false;
      for (int32_t attempt = 0; attempt < n; ++attempt) {
        const int32_t rate = baudrateTable_[index];
        index = (index + 1) % n;
        can_->Close();
        portOpen_ = false;
        SetBaudrate(rate);
        can_->Open();
        r = can_->DetectNodeId(true);
        if (r > 0) {
          *bitRate = rate;
          found = true;
          break;
        }
      }
      if (!found) {
        // Nobody answered at any rate: back to the rate the caller asked for, so that the
        // adapter and GetBaudrate agree with *bitRate.
        can_->Close();
        SetBaudrate(*bitRate);
        can_->Open();
      }
    }
  }
  portOpen_ = true;
  return r;
}

void CProtProtoCan::TraceLogger(int32_t cobId, bool add) { can_->SetupTrace(cobId, add); }

void CProtProtoCan::TraceRequest(int32_t cobId) { can_->SendTraceRequest(cobId); }

bool CProtProtoCan::SendNMT(int32_t node, int32_t command) {
  std::lock_guard lock(accessMutex_);
  STelegram telegram;
  telegram.id = 0;
  telegram.length = 2;
  telegram.data[0] = static_cast<uint8_t>(command & 0xFF);
  telegram.data[1] = static_cast<uint8_t>(node & 0xFF);
  const std::string text = BuildTelegramText(telegram);
  return can_->SendRaw(&telegram, &text, true);
}

bool CProtProtoCan::LSSChangeNodeNr(int32_t nodeNr) {
  std::lock_guard lock(accessMutex_);
  return can_->LssConfigNodeId(nodeNr);
}

bool CProtProtoCan::LSSChangeBaudrate(int32_t bitRate, int32_t mode) {
  std::lock_guard lock(accessMutex_);
  return can_->LssConfigBitTiming(bitRate, mode);
}

bool CProtProtoCan::LSSGetNodeNr(int32_t* nodeNr) {
  std::lock_guard lock(accessMutex_);
  if (nodeNr) *nodeNr = 0;
  int node = 0;
  const bool ok = can_->LssInquireNodeId(&node);
  if (ok && nodeNr) *nodeNr = node;
  return ok;
}

int32_t CProtProtoCan::UnconfiguredSlavesCount() {
  std::lock_guard lock(accessMutex_);
  return can_->LssService(3, 0, 0, 0, 0);
}

}  // namespace protocol
