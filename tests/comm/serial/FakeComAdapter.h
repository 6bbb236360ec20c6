#pragma once
// An in-memory serial adapter whose peer is a scripted drive. What the drive sends reaches the
// transport from the adapter's own receive thread, split into small pieces the way a serial
// line splits them, each piece announced through the data callback.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CSerialReceiver.h"
#include "IAdapter.h"
#include "ScriptedSerialDrive.h"

namespace protocol::test {

class CFakeComAdapter : public IAdapterCOM {
 public:
  CFakeComAdapter(int portNumber = 3, int channel = 0, std::string kind = "COM");
  ~CFakeComAdapter() override;

  void SetDataCallback(DataCallback fn) override { dataCallback_.store(fn); }
  int Open() override;
  void Close() override;
  void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;
  void SetHotPlugCallback(HotPlugCallback fn) override { hotPlugCallback_.store(fn); }
  int SetBaudrate(int baud) override;
  int GetBaudrate() override;
  int SendData(const uint8_t* data, int length) override;
  int ReadReceivedData(int maxCount, uint8_t* buffer) override;
  int GetBufCount(int) override { return 0; }
  void SetXonXoff(bool) override {}

  // The drive; change it only while nothing is in flight (see WaitIdle).
  CScriptedSerialDrive& Drive() { return drive_; }
  // Bytes from the drive's side, delivered by the receive thread.
  void Inject(const Bytes& bytes);
  // The device arrives or leaves, reported from the receive thread.
  void HotPlug(bool arrived);
  // Waits until the receive thread has handled everything handed to it.
  void WaitIdle();
  std::vector<Bytes> Sent();
  void ClearSent();
  bool IsOpen();

  std::atomic<int> openResult{0};
  std::atomic<int> baudrateResult{0};  // non-zero: SetBaudrate refuses
  // Telegrams for which it answers true do not leave the PC: SendData fails. Set while idle.
  std::function<bool(const Bytes& telegram)> refuseSend;

 private:
  enum class eItem { FromPc, FromDrive, Arrived, Left };
  struct SItem {
    eItem kind;
    Bytes bytes;
  };
  void ReceiveThread();
  void Deliver(const Bytes& bytes);

  const int portNumber_;
  const int channel_;
  const std::string kind_;
  std::atomic<DataCallback> dataCallback_{nullptr};
  std::atomic<HotPlugCallback> hotPlugCallback_{nullptr};

  std::mutex mutex_;  // guards everything below
  std::condition_variable signal_;
  std::deque<SItem> work_;
  bool busy_ = false;
  bool stop_ = false;
  bool open_ = false;
  int pendingRate_ = 0;  // set by SetBaudrate, in force from the next Open
  int rate_ = 0;
  std::deque<uint8_t> rx_;
  std::vector<Bytes> sent_;
  size_t piece_ = 0;

  // Used only by the receive thread.
  CScriptedSerialDrive drive_;
  CSerialReceiver driveReceiver_;
  std::thread thread_;
};

}  // namespace protocol::test
