// TestProt: a small protocol library for PortHub's tests. Its protocol object speaks
// expedited and segmented SDO over a CAN adapter, sends NMT commands and reports boot-ups;
// over a byte-stream adapter it sends telegrams as raw bytes. Ports numbered 66 and 67
// make ksCreateProt return null or throw, for the set-up failure paths.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "IAdapter.h"
#include "Immortal.h"
#include "IProt.h"

// C linkage keeps the exported names unmangled, so they can be looked up by their plain text.
#define KS_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kRates[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};

// A list of plain function pointers that may be changed and called from different threads. A
// function added twice is called twice, and one Remove drops both entries.
template <class Fn>
class CListeners {
 public:
  void Add(Fn fn) {
    std::lock_guard lock(mutex_);
    list_.push_back(fn);
  }
  void Remove(Fn fn) {
    std::lock_guard lock(mutex_);
    list_.erase(std::remove(list_.begin(), list_.end(), fn), list_.end());
  }
  // Calls a copy of the list with the mutex released, so a listener may add or remove listeners
  // without locking itself out. The price is that a function removed while a call is under way can
  // still be called once more.
  template <class... A>
  void Call(A... args) {
    std::vector<Fn> copy;
    {
      std::lock_guard lock(mutex_);
      copy = list_;
    }
    for (Fn fn : copy) fn(args...);
  }

 private:
  std::mutex mutex_;
  std::vector<Fn> list_;  // guarded by mutex_
};

class CTestProt;
// The protocol objects that exist; adapter callbacks find theirs here, also during the exit.
struct SLive {
  std::mutex Mutex;
  std::set<CTestProt*> Objects;  // guarded by Mutex
};
SLive& Live() { return ks::test::Immortal<SLive>(); }

// The object accesses inside any protocol object of this library, also those still waiting for
// their object's turn: a test waits for them to be inside before it tears a port down.
struct SInside {
  std::mutex Mutex;
  std::condition_variable Changed;
  int Calls = 0;  // guarded by Mutex
};
SInside& Inside() { return ks::test::Immortal<SInside>(); }

// Counts one object access for as long as it lives, so early returns are counted out too. Copying
// is deleted because a copy would count down without having counted up.
class CInsideCall {
 public:
  CInsideCall() { Count(+1); }
  ~CInsideCall() { Count(-1); }
  CInsideCall(const CInsideCall&) = delete;
  CInsideCall& operator=(const CInsideCall&) = delete;

 private:
  static void Count(int step) {
    {
      std::lock_guard lock(Inside().Mutex);
      Inside().Calls += step;
    }
    Inside().Changed.notify_all();
  }
};

// Plain functions, because the adapter's callbacks carry a port number and channel but no object
// pointer. ForServing turns the pair back into the object.
void OnAdapterData(int portNumber, int channel);
void OnAdapterTrace(int portNumber, int channel, const CanFrame* frame);

// Three kinds of thread meet here: callers run SDO transfers, the adapter's receive thread
// delivers the answers, and worker_ serves RequestSDO. A transfer holds accessMutex_ from start to
// end and takes mutex_ for short moments inside it; taking the two in the opposite order could
// deadlock.
class CTestProt final : public IProt {
 public:
  CTestProt(int32_t portId, IAdapter* adapter)
      : portId_(portId), adapter_(adapter), can_(dynamic_cast<IAdapterCAN*>(adapter)),
        com_(dynamic_cast<IAdapterCOM*>(adapter)) {
    std::string kind;
    adapter->GetPortSetting(kind, &portNumber_, &channel_);
    {
      // The port number and channel have to be known by now, since Serves compares them as soon as
      // the object can be found. Entering the object before the callbacks are set means that the
      // first callback already finds it.
      std::lock_guard lock(Live().Mutex);
      Live().Objects.insert(this);
    }
    if (can_) {
      can_->SetTraceDataCallback(&OnAdapterTrace);
      can_->SetDataCallback(&OnAdapterData);
    } else if (com_) {
      com_->SetDataCallback(&OnAdapterData);
    }
    worker_ = std::thread([this] { Work(); });
  }

  // Ends the worker first and leaves the live set last. A transfer still running in the worker
  // needs its answers, and these reach the object through the live set; erasing first would make
  // it wait for its timeout. Requests still queued are dropped.
  ~CTestProt() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // ForServing holds this mutex during a callback, so the erase waits for a callback in
    // progress, and later ones no longer find the object. The members can then be destroyed.
    std::lock_guard lock(Live().Mutex);
    Live().Objects.erase(this);
  }

  bool Serves(int portNumber, int channel) const { return portNumber == portNumber_ && channel == channel_; }

  // On the adapter's receive thread.
  void OnData() {
    // Reads until the adapter has nothing left, so several waiting frames are handled on one
    // notification.
    if (can_) {
      CanFrame frame{};
      while (can_->ReadData(&frame)) Received(frame);
    } else if (com_) {
      uint8_t buffer[256];
      int n = 0;
      // A backlog above 256 bytes is taken in several rounds. Zero or a negative count ends the
      // loop.
      while ((n = com_->ReadReceivedData(sizeof buffer, buffer)) > 0) {
        std::lock_guard lock(mutex_);
        echo_.insert(echo_.end(), buffer, buffer + n);
      }
      wake_.notify_all();
    }
  }

  void OnTrace(const CanFrame& frame) {
    traceData_.Call(portId_, static_cast<int32_t>(frame.cobId), frame.data, static_cast<int32_t>(frame.length));
  }

  // ---- listeners
#define KS_TEST_LISTENERS(Event, member)                                                     \
  void Add##Event##Handler(protocol::On##Event, void*) override {}                          \
  void Remove##Event##Handler(protocol::On##Event, void*) override {}                       \
  void RegisterOn##Event(protocol::On##Event##PortId fn) override { member.Add(fn); }       \
  void UnregisterOn##Event(protocol::On##Event##PortId fn) override { member.Remove(fn); }
  // The handler forms with a user pointer do nothing; listeners register through the PortId forms.
  KS_TEST_LISTENERS(Bootup, bootup_)
  KS_TEST_LISTENERS(HotPlug, hotPlug_)
  KS_TEST_LISTENERS(Emcy, emcy_)
  KS_TEST_LISTENERS(NMT, nmt_)
  KS_TEST_LISTENERS(SDO, sdo_)
  KS_TEST_LISTENERS(Async, async_)
  KS_TEST_LISTENERS(TraceData, traceData_)
  KS_TEST_LISTENERS(SendCmd, sendCmd_)
#undef KS_TEST_LISTENERS

  int32_t GetPortId() override { return portId_; }
  void WriteHistory(bool enable) override { writeHistory_ = enable; }
  void DisableEvents(bool disable) override {}
  void EnableSendCmdEvents(bool enable) override {}
  bool IsOpen() override { return open_; }
  void GetSupportedBaudrates(std::vector<int32_t>& rates) override {
    rates.assign(std::begin(kRates), std::end(kRates));
  }
  // The rate can be changed only while the port is closed. GetBaudrate keeps the last rate the
  // adapter accepted, so a refused one leaves no mark.
  bool SetBaudrate(int32_t bitRate) override {
    if (open_) return false;
    const int result = can_ ? can_->SetBaudrate(bitRate) : com_ ? com_->SetBaudrate(bitRate) : -1;
    if (result == 0) baudrate_ = bitRate;
    return result == 0;
  }
  int32_t GetBaudrate() override { return baudrate_; }
  int32_t OpenCom() override {
    const int result = adapter_->Open();
    open_ = result == 0;
    // The adapter's -2 becomes -5, and its other failures become -1.
    return result == 0 ? 0 : result == -2 ? -5 : -1;
  }
  void CloseCom() override {
    adapter_->Close();
    open_ = false;
  }
  void SetupMessageFilter(int32_t node, int32_t mode, const std::vector<int32_t>& ids) override {
    if (!can_) return;
    // The filter points into the caller's vector, so it is valid only as long as ids is.
    SMessageFilter filter{node, mode != 0, static_cast<int32_t>(ids.size()), ids.data()};
    can_->SetupMessageFilter(&filter);
  }
  int32_t Connect(int32_t* bitRate, bool searchBitRate) override { return -1; }
  // Needs both the serial number and the name. The result is filled after the second read has
  // succeeded, so on false it is unchanged.
  bool ScanNode(int32_t node, protocol::SNode& result) override {
    uint32_t serial = 0;
    uint32_t abort = 0;
    std::string name;
    if (GetObj(node, 0x1018, 4, &serial, &abort) != 0) return false;
    if (GetStrObj(node, 0x1008, 0, name, &abort) != 0) return false;
    result.nodeId = node;
    result.serialNumber = serial;
    result.deviceName = name;
    result.deviceMode = 1;
    return true;
  }
  bool SendTelegram(int32_t id, const void* data, uint32_t length) override {
    // 255 is let through as a special length, which the adapter receives as it is; otherwise 64 is
    // the limit.
    if (length > 64 && length != 255) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (can_) return can_->SendData(id, bytes, static_cast<int>(length)) == 0;
    if (com_) return com_->SendData(bytes, static_cast<int>(length)) == 0;
    return false;
  }
  // Returns at once. The worker carries the request out and reports through the SDO listeners, on
  // its own thread.
  void RequestSDO(protocol::SSdoio request) override {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    wake_.notify_all();
  }
  int32_t GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value, uint32_t* abortCode) override {
    *value = 0;
    *abortCode = 0;
    std::vector<uint8_t> data;
    const int32_t result = Upload(node, index, subIndex, data, abortCode);
    if (result == 0) {
      // The lowest byte comes first: 39 30 00 00 gives 0x3039, which is 12345. Bytes after the
      // fourth are dropped, and after a failure the value stays 0.
      for (size_t i = 0; i < data.size() && i < 4; ++i) *value |= uint32_t(data[i]) << (8 * i);
    }
    return result;
  }
  int32_t GetStrObj(int32_t node, int32_t index, int32_t subIndex, std::string& text, uint32_t* abortCode) override {
    *abortCode = 0;
    std::vector<uint8_t> data;
    const int32_t result = Upload(node, index, subIndex, data, abortCode);
    // Also done after a failure, when data may hold the segments that came before it; the text is
    // complete only if the result is 0.
    text.assign(data.begin(), data.end());
    return result;
  }
  int32_t GetBufObj(int32_t node, int32_t index, int32_t subIndex, std::vector<uint8_t>& data,
                    uint32_t* abortCode) override {
    *abortCode = 0;
    return Upload(node, index, subIndex, data, abortCode);
  }
  int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                 uint32_t* abortCode) override {
    *abortCode = 0;
    if (size < 1 || size > 4) return -4;
    std::vector<uint8_t> data;
    // Lowest byte first: 0x1234 with size 2 becomes 34 12. Value bits beyond size are cut off
    // without an error.
    for (int i = 0; i < size; ++i) data.push_back(uint8_t(value >> (8 * i)));
    return Download(node, index, subIndex, data, abortCode);
  }
  int32_t SetStrObj(int32_t node, int32_t index, int32_t subIndex, const std::string& text,
                    uint32_t* abortCode) override {
    *abortCode = 0;
    return Download(node, index, subIndex, std::vector<uint8_t>(text.begin(), text.end()), abortCode);
  }
  int32_t SetBufObj(int32_t node, int32_t index, int32_t subIndex, const std::vector<uint8_t>& data,
                    uint32_t* abortCode) override {
    *abortCode = 0;
    return Download(node, index, subIndex, data, abortCode);
  }
  int32_t AbortSDO(int32_t, int32_t, int32_t, uint32_t) override { return 0; }
  // Applies to one request and its answer, not to the whole transfer, so a segmented transfer may
  // last many times as long. An exchange already waiting keeps its old limit.
  void SetObjTimeout(int32_t ms) override { timeoutMs_ = ms; }
  std::string GetAbortMessage(uint32_t abortCode) override {
    char text[40];
    std::snprintf(text, sizeof text, "SDO abort 0x%08X", abortCode);
    return text;
  }
  std::string GetEmcyMessage(uint32_t) override { return {}; }
  // Hands out the oldest record and removes it, so calling until false empties the history.
  bool GetCommunicationHistory(protocol::SHistoryRecord& record) override {
    std::lock_guard lock(mutex_);
    if (history_.empty()) return false;
    record = history_.front();
    history_.pop_front();
    return true;
  }
  void TraceLogger(int32_t cobId, bool add) override {
    if (can_) can_->SetupTrace(cobId, 0, add);
  }
  void TraceRequest(int32_t cobId) override {
    if (can_) can_->SendData(cobId, nullptr, 255);
  }
  void NMTCommand(int32_t node, int32_t command) override {
    // An NMT command goes out under COB-ID 0 with the command first: 0x81 for node 5 is sent as 81
    // 05.
    const uint8_t data[2] = {uint8_t(command), uint8_t(node)};
    if (can_) can_->SendData(0, data, 2);
  }
  bool LSSChangeNodeNr(int32_t) override { return false; }
  bool LSSChangeBaudrate(int32_t, int32_t) override { return false; }
  bool LSSGetNodeNr(int32_t* nodeNr) override {
    *nodeNr = 5;
    return true;
  }
  int32_t NetworkService(int32_t, int32_t, int32_t, int32_t, int32_t) override { return -1; }
  int32_t UnconfiguredSlavesCount() override { return 0; }
  bool IsConnected(int32_t node) override {
    // Node -1 asks about the bus itself. A positive node has to answer a read of object 0x1000, so
    // the call can block for the SDO timeout.
    if (node == -1) return can_ && !can_->BusError();
    uint32_t value = 0;
    uint32_t abort = 0;
    return node > 0 && GetObj(node, 0x1000, 0, &value, &abort) == 0;
  }
  // Forgets earlier boot-ups before sending, so that an old one cannot pass for the answer. The
  // mutex is free during the send because Received needs it to note the boot-up. One that arrives
  // before the wait begins is not lost, as the condition is tested first.
  bool ResetWaitBootup(int32_t node, int32_t command, int32_t timeoutMs) override {
    std::unique_lock lock(mutex_);
    bootedNode_ = 0;
    lock.unlock();
    NMTCommand(node, command);
    lock.lock();
    return wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return bootedNode_ == node; });
  }
  int32_t ResetObjWaitBootup(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size,
                             uint32_t* abortCode, int32_t timeoutMs) override {
    return SetObj(node, index, subIndex, value, size, abortCode);
  }

  // Bytes looped back on a byte-stream port (for the tests).
  std::vector<uint8_t> TakeEcho(size_t count, int timeoutMs) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return echo_.size() >= count; });
    std::vector<uint8_t> out(echo_.begin(), echo_.end());
    echo_.clear();
    return out;
  }

 private:
  void Received(const CanFrame& frame) {
    const uint32_t id = frame.cobId;
    // Answers to SDO requests come under 0x580 plus the node, while Exchange sends under 0x600
    // plus the node. Storing the frame and waking the waiter completes the exchange.
    if (id >= 0x581 && id <= 0x5FF) {
      {
        std::lock_guard lock(mutex_);
        answer_ = frame;
      }
      wake_.notify_all();
    } else if (id >= 0x701 && id <= 0x77F && frame.length >= 1 && frame.data[0] == 0) {
      // 0x705 gives node 5.
      const int node = static_cast<int>(id - 0x700);
      {
        std::lock_guard lock(mutex_);
        bootedNode_ = node;
      }
      wake_.notify_all();
      // Called without mutex_, so the listener may use methods that lock it. It runs on the
      // receive thread, though: an SDO access from here would block the very thread that has to
      // deliver its answer.
      bootup_.Call(portId_, node, "Boot-up");
    }
  }

  // One request frame and its answer; -2 when none comes in time, -1 when it cannot be sent.
  int Exchange(int node, const uint8_t (&request)[8], CanFrame& answer) {
    std::unique_lock lock(mutex_);
    // Drops an answer left over from an earlier exchange that had timed out, which would otherwise
    // end this wait at once.
    answer_.reset();
    // The answer may arrive while SendData is still running, and Received needs mutex_ to store
    // it. The condition below is tested before waiting, so such an early answer counts.
    lock.unlock();
    if (!can_ || can_->SendData(0x600 + node, request, 8) != 0) return -1;
    lock.lock();
    if (!wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs_.load()), [&] { return answer_.has_value(); }))
      return -2;
    answer = *answer_;
    return 0;
  }

  void Log(const char* what, int index, int subIndex, int status) {
    protocol::SHistoryRecord record;
    record.time = "00:00:00.000";
    record.kind = protocol::HistorySent;
    char text[64];
    // Gives, for example, "SDO read 0x1018/4".
    std::snprintf(text, sizeof text, "%s 0x%04X/%d", what, index, subIndex);
    record.text = text;
    record.frames = "600";
    record.status = status;
    std::lock_guard lock(mutex_);
    history_.push_back(record);
  }

  static uint32_t AbortOf(const CanFrame& f) {
    // The code is in bytes 4 to 7, lowest first: 11 00 09 06 gives 0x06090011. The top byte is
    // made unsigned before the shift, since 0x80 and above would not fit a signed int.
    return f.data[4] | (f.data[5] << 8) | (f.data[6] << 16) | (uint32_t(f.data[7]) << 24);
  }

  int32_t Upload(int node, int index, int subIndex, std::vector<uint8_t>& data, uint32_t* abortCode) {
    // Made before accessMutex_ is taken, so accesses queuing for their turn are counted as well.
    const CInsideCall inside;
    std::lock_guard access(accessMutex_);
    data.clear();
    // Node numbers run from 1 to 127. Others give -4 without a frame being sent or a history
    // record written.
    if (node < 1 || node > 127) return -4;
    const int32_t result = UploadLocked(node, index, subIndex, data, abortCode);
    Log("SDO read", index, subIndex, result);
    return result;
  }

  // Reads one object while the caller holds accessMutex_. Gives 0 on success, -1 when a frame
  // cannot be sent or the answer is of no known form, -2 on timeout and -3 when the node aborts;
  // only -3 sets abortCode.
  int32_t UploadLocked(int node, int index, int subIndex, std::vector<uint8_t>& data, uint32_t* abortCode) {
    CanFrame answer{};
    const uint8_t initiate[8] = {0x40, uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex)};
    if (int r = Exchange(node, initiate, answer); r != 0) return r;
    if (answer.data[0] == 0x80) {
      *abortCode = AbortOf(answer);
      return -3;
    }
    if ((answer.data[0] & 0xE3) == 0x43) {  // expedited with size
      // Bits 2 and 3 count the unused bytes at the end of the frame: 0x43 carries four bytes, 0x4B
      // leaves two unused and carries bytes 4 and 5.
      data.assign(answer.data + 4, answer.data + 8 - ((answer.data[0] >> 2) & 3));
      return 0;
    }
    // What remains has to be the start of a segmented transfer, 0x40 or 0x41. The total size a
    // node may announce is not read; the last segment ends the loop.
    if ((answer.data[0] & 0xE2) != 0x40) return -1;
    uint8_t toggle = 0;
    for (;;) {
      // The toggle bit makes the requests alternate between 0x60 and 0x70.
      const uint8_t segment[8] = {uint8_t(0x60 | (toggle << 4))};
      if (int r = Exchange(node, segment, answer); r != 0) return r;
      if (answer.data[0] == 0x80) {
        *abortCode = AbortOf(answer);
        return -3;
      }
      // Bits 1 to 3 count the unused bytes of the seven. An answer starting with 0x05 has two
      // unused, so five are added, and its bit 0 marks the last segment.
      const int n = 7 - ((answer.data[0] >> 1) & 7);
      data.insert(data.end(), answer.data + 1, answer.data + 1 + n);
      if (answer.data[0] & 1) return 0;
      toggle ^= 1;
    }
  }

  int32_t Download(int node, int index, int subIndex, const std::vector<uint8_t>& data, uint32_t* abortCode) {
    const CInsideCall inside;
    std::lock_guard access(accessMutex_);
    if (node < 1 || node > 127) return -4;
    const int32_t result = DownloadLocked(node, index, subIndex, data, abortCode);
    Log("SDO write", index, subIndex, result);
    return result;
  }

  int32_t DownloadLocked(int node, int index, int subIndex, const std::vector<uint8_t>& data, uint32_t* abortCode) {
    CanFrame answer{};
    // One to four bytes fit into the request itself. Two bytes give 0x23 | (2 << 2) = 0x2B. Empty
    // data has to go the segmented way, because a count of four unused bytes does not fit the
    // two-bit field.
    if (!data.empty() && data.size() <= 4) {
      uint8_t request[8] = {uint8_t(0x23 | ((4 - data.size()) << 2)), uint8_t(index), uint8_t(index >> 8),
                            uint8_t(subIndex)};
      std::copy(data.begin(), data.end(), request + 4);
      if (int r = Exchange(node, request, answer); r != 0) return r;
    } else {
      const auto size = uint32_t(data.size());
      // Announces a segmented transfer, with the total size in bytes 4 to 7, lowest first.
      const uint8_t request[8] = {0x21, uint8_t(index), uint8_t(index >> 8), uint8_t(subIndex),
                                  uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
      if (int r = Exchange(node, request, answer); r != 0) return r;
      uint8_t toggle = 0;
      // Goes on while the node agrees: 0x60 confirms the start, 0x20 or 0x30 a segment, the mask
      // hiding the toggle bit. An abort ends the loop and is handled below it.
      for (size_t pos = 0; answer.data[0] == 0x60 || (answer.data[0] & 0xEF) == 0x20;) {
        if (pos >= data.size() && answer.data[0] != 0x60) break;
        const size_t n = std::min<size_t>(7, data.size() - pos);
        const bool last = pos + n >= data.size();
        // Ten bytes go out as seven and three: the first segment starts with 0x00, the second with
        // 0x10 | (4 << 1) | 1 = 0x19. Empty data sends a single segment that starts with 0x0F.
        uint8_t segment[8] = {uint8_t((toggle << 4) | ((7 - n) << 1) | (last ? 1 : 0))};
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos), n, segment + 1);
        if (int r = Exchange(node, segment, answer); r != 0) return r;
        pos += n;
        toggle ^= 1;
        if (last) break;
      }
    }
    if (answer.data[0] == 0x80) {
      *abortCode = AbortOf(answer);
      return -3;
    }
    return 0;
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
      // Tested before the queue is looked at, so stopping wins over waiting requests.
      if (stop_) return;
      protocol::SSdoio request = requests_.front();
      requests_.pop_front();
      // The transfer takes mutex_ itself in Exchange and Log, and callers have to be able to queue
      // more requests meanwhile.
      lock.unlock();
      uint32_t abort = 0;
      int32_t result = 0;
      // A positive length asks for a write, of 32 bytes at most; zero or less asks for a read.
      if (request.length > 0) {
        result = Download(request.node, request.index, request.subIndex,
                          std::vector<uint8_t>(request.data, request.data + std::min(request.length, 32)), &abort);
      } else {
        std::vector<uint8_t> data;
        result = Upload(request.node, request.index, request.subIndex, data, &abort);
        // A longer object is cut to the room in the request, and length tells how many bytes were
        // kept.
        const size_t n = std::min<size_t>(data.size(), sizeof request.data);
        std::copy_n(data.begin(), n, request.data);
        request.length = static_cast<int32_t>(n);
      }
      // Runs on the worker with no lock held, so a listener may queue the next request. The last
      // argument is true on failure.
      sdo_.Call(portId_, request, abort, result != 0);
      lock.lock();
    }
  }

  const int32_t portId_;
  IAdapter* const adapter_;  // borrowed from PortHub
  IAdapterCAN* const can_;
  IAdapterCOM* const com_;
  // The adapter's own numbers, by which callbacks find the object; portId_ is the one passed to
  // listeners.
  int portNumber_ = 0;
  int channel_ = 0;
  // Atomic because these are read and set on different threads without mutex_.
  std::atomic<bool> open_{false};
  std::atomic<bool> writeHistory_{true};
  std::atomic<int32_t> baudrate_{0};
  std::atomic<int32_t> timeoutMs_{500};

  CListeners<protocol::OnBootupPortId> bootup_;
  CListeners<protocol::OnHotPlugPortId> hotPlug_;
  CListeners<protocol::OnEmcyPortId> emcy_;
  CListeners<protocol::OnNMTPortId> nmt_;
  CListeners<protocol::OnSDOPortId> sdo_;
  CListeners<protocol::OnAsyncPortId> async_;
  CListeners<protocol::OnTraceDataPortId> traceData_;
  CListeners<protocol::OnSendCmdPortId> sendCmd_;

  // Needed because answer_ has room for a single answer: two transfers at once would take each
  // other's.
  std::mutex accessMutex_;  // one SDO transfer at a time
  std::mutex mutex_;
  // Shared by the worker, Exchange, ResetWaitBootup and TakeEcho, which wait for different things.
  // Hence notify_all: notify_one could wake a waiter whose condition is still false.
  std::condition_variable wake_;
  std::optional<CanFrame> answer_;             // guarded by mutex_
  int bootedNode_ = 0;                         // guarded by mutex_
  std::deque<protocol::SHistoryRecord> history_;  // guarded by mutex_
  std::deque<protocol::SSdoio> requests_;      // guarded by mutex_
  std::vector<uint8_t> echo_;                  // guarded by mutex_
  bool stop_ = false;                          // guarded by mutex_
  std::thread worker_;
};

// Holds the live set's mutex while fn runs, which keeps the object from being destroyed under it.
// Listeners called from fn must therefore not create or destroy a protocol object of this library,
// as both need the same mutex.
template <class Fn>
void ForServing(int portNumber, int channel, Fn fn) {
  std::lock_guard lock(Live().Mutex);
  for (CTestProt* p : Live().Objects) {
    if (p->Serves(portNumber, channel)) fn(*p);
  }
}

void OnAdapterData(int portNumber, int channel) {
  ForServing(portNumber, channel, [](CTestProt& p) { p.OnData(); });
}

void OnAdapterTrace(int portNumber, int channel, const CanFrame* frame) {
  ForServing(portNumber, channel, [&](CTestProt& p) { p.OnTrace(*frame); });
}

}  // namespace

KS_TEST_EXPORT IProt* ksCreateProt(int32_t portId, IAdapter* adapter) {
  if (adapter) {
    std::string kind;
    int portNumber = 0;
    int channel = 0;
    // Asked before an object exists, so a refused port leaves neither a worker thread nor an entry
    // in the live set.
    adapter->GetPortSetting(kind, &portNumber, &channel);
    if (portNumber == 66) return nullptr;
    if (portNumber == 67) throw std::runtime_error("TestProt refuses port 67");
  }
  return new CTestProt(portId, adapter);
}

// Exported so that the object is deleted by the library that allocated it.
KS_TEST_EXPORT void ksDestroyProt(IProt* prot) { delete prot; }

// Hooks of the test program.
KS_TEST_EXPORT int32_t ksTestProtLiveCount() {
  // An object counts from its constructor until its destructor has joined the worker.
  std::lock_guard lock(Live().Mutex);
  return static_cast<int32_t>(Live().Objects.size());
}

// Waits up to timeoutMs for `count` looped-back bytes of the port's protocol object.
KS_TEST_EXPORT int32_t ksTestProtTakeEcho(IProt* prot, uint8_t* buffer, int32_t count, int32_t timeoutMs) {
  // prot must come from this library's ksCreateProt, as the cast is unchecked. The buffer gets at
  // most count bytes, while the result is the number of bytes taken from the object and can be
  // larger.
  const std::vector<uint8_t> echo = static_cast<CTestProt*>(prot)->TakeEcho(static_cast<size_t>(count), timeoutMs);
  std::copy_n(echo.begin(), std::min<size_t>(echo.size(), static_cast<size_t>(count)), buffer);
  return static_cast<int32_t>(echo.size());
}

// Waits up to timeoutMs until at least `count` object accesses are inside the library's
// protocol objects at the same time; false when they never were.
KS_TEST_EXPORT bool ksTestProtWaitCallsInside(int32_t count, int32_t timeoutMs) {
  std::unique_lock lock(Inside().Mutex);
  // Tested before the first wait, so accesses already inside are enough to return at once.
  return Inside().Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return Inside().Calls >= count; });
}
