#pragma once
// The transport of COM and USB ports: the drive family's serial telegram over an IAdapterCOM.
// The receive path runs on the adapter's thread, an object access on its caller's thread
// (under the engine's port lock), event decoding on the engine's event worker.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "CSerialAnswerDecoder.h"
#include "CSerialReceiver.h"
#include "IAdapter.h"
#include "Protocol.h"
#include "SerialTelegram.h"

namespace protocol {

class CProtocolCOM : public CProtocol, private ISerialAnswerPort {
 public:
  explicit CProtocolCOM(IAdapterCOM* adapter);
  ~CProtocolCOM() override;

  // 0 open; 1 the adapter failed; 15 the adapter reported -2.
  int Open() override;
  void Close() override;
  int ReadObject(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int ReadObjectData(int node, int index, int subIndex, std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int WriteObject(int node, int index, int subIndex, const std::vector<uint8_t>* data, uint32_t* abortCode) override;
  int WriteObjectData(int node, int index, int subIndex, const std::vector<uint8_t>* data,
                      uint32_t* abortCode) override;
  int SendAbort(int node, int index, int subIndex, uint32_t abortCode) override;
  bool SendRaw(const STelegram* telegram, const std::string* text, bool notify) override;
  int ReceiveEvent(SProtEvent* event) override;
  void SetupTrace(int node, bool add) override;
  void SendTraceRequest(int node) override;
  // The node inquiry: global asks node 0 (any drive answers), else the last node addressed.
  int DetectNodeId(bool global) override;
  int LssService(int, uint32_t, uint32_t, uint32_t, uint32_t) override { return -3; }
  int GetLinkKind() override { return 1; }
  bool LssConfigBitTiming(int, int) override { return false; }
  bool LssConfigNodeId(int) override { return false; }
  bool LssInquireNodeId(int*) override { return false; }
  void SetupMessageFilter(int, int, const std::vector<int>*) override {}
  void StimulateAutoBaud() override {}

  // Stops the adapter's callbacks from reaching this transport and waits for one in progress.
  // The protocol object calls it first when it goes away, since the callbacks reach into it.
  void Unregister();

  // Adapter callbacks; they find their transport by the port's two numbers.
  static void OnAdapterData(int first, int second);
  static void OnAdapterHotPlug(int first, bool arrived, uint32_t info);

  // Receive path (adapter thread): reads byte by byte until the adapter has no more.
  void ReceiveBytes();
  void PushAnswer(const SSerialRecord& record);
  void PushEvent(const SSerialRecord& record) override;
  bool TakeAnswer(SSerialRecord& out);
  bool TakeEvent(SSerialRecord& out);
  int DecodeEvent(const SSerialRecord& record, SProtEvent& event);

  static std::string BuildTransmitText(const SSerialFrame& frame);
  void WriteSendHistory(const SSentTelegram& entry);

  // Telegrams refused as broken (CRC, end byte, length, time-out) or too short for their
  // fields, since construction.
  int32_t BadTelegramCount() const;
  std::vector<int> TraceNodes();
  int LastNode() const { return currentNode_.load(); }

 private:
  // ISerialAnswerPort
  void SendFrame(const SSerialFrame& frame) override;
  void WriteHistory(const SHistoryRecord& record) override;
  std::string AbortText(uint32_t code) override;
  bool StopAsked() override { return IsStopAsked(); }


  // Writes the request's history record, marks the answer awaited and sends the frame.
  void SendRequest(const SSerialFrame& frame, const SSentTelegram& request, eSerialService service);
  int ReadImpl(int node, int index, int subIndex, std::vector<uint8_t>& data, uint32_t& abortCode, bool dataRead);
  int WaitReadAnswer(std::vector<uint8_t>& data, const SSentTelegram& request, uint32_t& abortCode);
  int WaitWriteAnswer(int& sequence, const SSentTelegram& request, uint32_t& abortCode);
  // The drain loop both waits share; writeWait: a download acknowledgement ends the wait and
  // an upload segment does not restart the time-out.
  int WaitAnswer(std::vector<uint8_t>& data, const SSentTelegram& request, uint32_t& abortCode, bool writeWait);
  void SendSegment(int node, int sequence, const uint8_t* bytes, int count, bool last);
  int DownloadSegments(int node, const std::vector<uint8_t>& block, int offset, const SSentTelegram& request,
                       uint32_t& abortCode);
  bool IsTraced(uint8_t node);

  IAdapterCOM* const adapter_;  // borrowed from PortHub

  // Receive state: touched only by the adapter's receive thread.
  CSerialReceiver receiver_;
  std::atomic<int32_t> badReceived_{0};

  // Object-access state: one request per port at a time (the engine's port lock).
  CSerialAnswerDecoder decoder_{*this};

  // Events too short for their fields; written by the event worker.
  std::atomic<int32_t> badEvents_{0};

  std::atomic<bool> answerAwaited_{false};
  std::mutex answerMutex_;  // guards answerQueue_
  std::condition_variable answerSignal_;
  std::deque<SSerialRecord> answerQueue_;
  std::mutex eventMutex_;  // guards eventQueue_
  std::deque<SSerialRecord> eventQueue_;
  std::mutex traceMutex_;  // guards traceNodes_
  std::vector<int> traceNodes_;

  // Adapter callbacks in flight on this transport; guarded by the registry lock.
  std::atomic<bool> unregistered_{false};
};

}  // namespace protocol
