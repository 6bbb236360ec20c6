#include "ProtProtoUsb.h"

namespace protocol {

namespace {

// A USB link has no bit rate to set; a telegram crosses it within a millisecond frame, so the
// upload deadline counts it as a line of 1 Mbit/s.
constexpr int32_t kUsbLinkRate = 1000000;

}  // namespace

CProtProtoUsb::CProtProtoUsb(int32_t portId, IAdapterCOM* adapter) : CProtProtoSerial(portId, adapter, nullptr, 0) {
  com_->SetLinkRate(kUsbLinkRate);
  com_->SetOnHotPlug(&CProtProtoUsb::OnHotPlug, this);
}

CProtProtoUsb::~CProtProtoUsb() {
  // A hot-plug call in progress reaches into this object: it ends before the object goes.
  com_->Unregister();
  StopWorkers();
}

int32_t CProtProtoUsb::Connect(int32_t* bitRate, bool) {
  std::lock_guard lock(accessMutex_);
  if (bitRate) *bitRate = 0;
  com_->Close();
  portOpen_ = false;
  if (com_->Open() != 0) return -1;
  portOpen_ = true;
  return InquireNode();
}

void CProtProtoUsb::OnHotPlug(void* context, bool arrived, int32_t info) {
  auto* self = static_cast<CProtProtoUsb*>(context);
  if (!arrived) self->CloseCom();
  if (!self->BootupWaitRunning()) {
    self->Deliver(self->hotPlugList_, arrived, info);
  } else if (arrived) {
    // A restarting device reports no boot-up: its return ends the restart's wait.
    self->EndBootupWait();
  }
}

}  // namespace protocol
