#pragma once
// An in-memory drive behind the real IProt boundary: it answers object reads and writes like a
// drive (values, texts, SDO aborts, length refusals, time-outs) and records every request.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DeviceStub.h"
#include "IPort.h"
#include "IProt.h"

struct SFakeObj {
  uint32_t Value = 0;
  std::string Text;
  int32_t RequiredSize = 0;    // >0: writes of another size are refused with 0x06070010
  uint32_t ReadAbort = 0;      // reads answer with this abort code
  uint32_t WriteAbort = 0;     // writes answer with this abort code
  bool Silent = false;         // no answer at all (time-out)
  std::vector<std::pair<uint32_t, uint32_t>> RefusedValues;  // (value, abort code)
  std::vector<uint8_t> Bytes;  // what a read as data block brings; empty: the four bytes of Value
};

struct SFakeRequest {
  enum eOp { Get, GetStr, Set, SetStr, Async, Timeout, GetBuf } Op;
  int Node = 0, Index = 0, Sub = 0;
  uint32_t Value = 0;
  int Size = 0;
  std::string Text;
  bool operator==(const SFakeRequest&) const = default;
};

inline void PrintTo(const SFakeRequest& r, std::ostream* os)
{
  static const char* const kOps[] = {"Get", "GetStr", "Set", "SetStr", "Async", "Timeout", "GetBuf"};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s(node %d, 0x%04X.%02X, 0x%08X, size %d)", kOps[r.Op], r.Node, r.Index, r.Sub,
                r.Value, r.Size);
  *os << buf << (r.Text.empty() ? "" : " \"" + r.Text + "\"");
}

class CFakeProt final : public IProt
{
public:
  static int Key(int index, int sub) { return (index << 8) | sub; }

  SFakeObj& Obj(int index, int sub)
  {
    std::lock_guard<std::mutex> lock(Mutex);
    return Objects[Key(index, sub)];
  }
  std::vector<SFakeRequest> Requests()
  {
    std::lock_guard<std::mutex> lock(Mutex);
    return Log;
  }
  // Only the writes, as (index, sub, value, size).
  std::vector<SFakeRequest> Writes()
  {
    std::vector<SFakeRequest> out;
    for (const auto& r : Requests())
      if (r.Op == SFakeRequest::Set || r.Op == SFakeRequest::SetStr)
        out.push_back(r);
    return out;
  }
  void ClearLog()
  {
    std::lock_guard<std::mutex> lock(Mutex);
    Log.clear();
  }
  int TimeoutMs() const { return CurrentTimeout; }

  // Carries out the queued asynchronous requests and reports each to the SDO handlers.
  void DeliverSDO()
  {
    std::vector<protocol::SSdoio> pending;
    {
      std::lock_guard<std::mutex> lock(Mutex);
      pending.swap(AsyncQueue);
    }
    for (protocol::SSdoio r : pending) {
      uint32_t abort = 0;
      bool failed = false;
      protocol::SSdoio a = r;
      std::memset(a.data, 0, sizeof a.data);
      {
        std::lock_guard<std::mutex> lock(Mutex);
        auto it = Objects.find(Key(r.index, r.subIndex));
        if (it == Objects.end()) {
          failed = true;
          abort = 0x06020000;
        } else if (it->second.Silent) {
          failed = true;
        } else if (it->second.ReadAbort) {
          failed = true;
          abort = it->second.ReadAbort;
        } else if (r.dataRead == 1) {
          const std::string& t = it->second.Text;
          std::memcpy(a.data, t.data(), std::min(t.size(), sizeof a.data));
          a.length = static_cast<int32_t>(t.size());
        } else {
          std::memcpy(a.data, &it->second.Value, 4);
          a.length = it->second.RequiredSize > 0 ? it->second.RequiredSize : 4;
        }
      }
      Answer(a, abort, failed);
    }
  }
  // Calls every SDO handler with an answer, as the request worker does.
  void Answer(const protocol::SSdoio& answer, uint32_t abort, bool failed)
  {
    std::vector<std::pair<protocol::OnSDO, void*>> handlers;
    {
      std::lock_guard<std::mutex> lock(Mutex);
      handlers = Handlers;
    }
    for (auto& [fn, ctx] : handlers)
      fn(ctx, answer, abort, failed);
  }
  size_t HandlerCount()
  {
    std::lock_guard<std::mutex> lock(Mutex);
    return Handlers.size();
  }

  // ---- IProt ----
  void AddSDOHandler(protocol::OnSDO fn, void* context) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    Handlers.emplace_back(fn, context);
  }
  void RemoveSDOHandler(protocol::OnSDO fn, void* context) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    std::erase(Handlers, std::make_pair(fn, context));
  }
  void RequestSDO(protocol::SSdoio request) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    Log.push_back({SFakeRequest::Async, request.node, request.index, request.subIndex, 0, request.dataRead, {}});
    AsyncQueue.push_back(request);
  }
  // Called at the start of every GetObj, outside the fake's lock (set before threads start).
  std::function<void()> OnGet;
  std::vector<std::pair<protocol::OnBootup, void*>> BootupListeners;  // guarded by Mutex

  int32_t GetObj(int32_t node, int32_t index, int32_t sub, uint32_t* value, uint32_t* abortCode) override
  {
    if (OnGet)
      OnGet();
    std::lock_guard<std::mutex> lock(Mutex);
    *value = 0;
    *abortCode = 0;
    Log.push_back({SFakeRequest::Get, node, index, sub, 0, 0, {}});
    if (node < 1)
      return -4;
    auto it = Objects.find(Key(index, sub));
    if (it == Objects.end())
      return Abort(abortCode, 0x06020000);
    if (it->second.Silent)
      return -2;
    if (it->second.ReadAbort)
      return Abort(abortCode, it->second.ReadAbort);
    *value = it->second.Value;
    if (it->second.RequiredSize > 0 && it->second.RequiredSize < 4)  // bytes not received stay 0
      *value &= (1u << (8 * it->second.RequiredSize)) - 1;
    return 0;
  }
  int32_t GetStrObj(int32_t node, int32_t index, int32_t sub, std::string& text, uint32_t* abortCode) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    *abortCode = 0;
    Log.push_back({SFakeRequest::GetStr, node, index, sub, 0, 0, {}});
    if (node < 1)
      return -4;
    auto it = Objects.find(Key(index, sub));
    if (it == Objects.end())
      return Abort(abortCode, 0x06020000);
    if (it->second.Silent)
      return -2;
    if (it->second.ReadAbort)
      return Abort(abortCode, it->second.ReadAbort);
    text = it->second.Text;
    return 0;
  }
  int32_t SetObj(int32_t node, int32_t index, int32_t sub, uint32_t value, int32_t size, uint32_t* abortCode) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    *abortCode = 0;
    Log.push_back({SFakeRequest::Set, node, index, sub, value, size, {}});
    if (node < 1 || size >= 5 || size == 0)
      return -4;
    auto it = Objects.find(Key(index, sub));
    if (it == Objects.end())
      return Abort(abortCode, 0x06020000);
    SFakeObj& o = it->second;
    if (o.Silent)
      return -2;
    if (o.WriteAbort)
      return Abort(abortCode, o.WriteAbort);
    for (auto [v, code] : o.RefusedValues)
      if (v == value)
        return Abort(abortCode, code);
    if (o.RequiredSize > 0 && size != o.RequiredSize)
      return Abort(abortCode, 0x06070010);
    o.Value = size >= 4 ? value : (value & ((1u << (8 * size)) - 1));
    return 0;
  }
  int32_t SetStrObj(int32_t node, int32_t index, int32_t sub, const std::string& text, uint32_t* abortCode) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    *abortCode = 0;
    Log.push_back({SFakeRequest::SetStr, node, index, sub, 0, 0, text});
    if (node < 1)
      return -4;
    auto it = Objects.find(Key(index, sub));
    if (it == Objects.end())
      return Abort(abortCode, 0x06020000);
    if (it->second.Silent)
      return -2;
    if (it->second.WriteAbort)
      return Abort(abortCode, it->second.WriteAbort);
    it->second.Text = text;
    return 0;
  }
  void SetObjTimeout(int32_t ms) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    Log.push_back({SFakeRequest::Timeout, 0, 0, 0, static_cast<uint32_t>(ms), 0, {}});
    CurrentTimeout = ms < 500 ? 500 : ms;
  }
  std::string GetAbortMessage(uint32_t abortCode) override
  {
    return abortCode == 0x06010002 ? "Attempt to write a read only object." : "Abort code " + std::to_string(abortCode);
  }
  bool IsConnected(int32_t) override { return true; }

  // Boot-up listeners as registered, for the tests of their objects; the rest is not used by
  // the device model.
  void AddBootupHandler(protocol::OnBootup fn, void* context) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    BootupListeners.emplace_back(fn, context);
  }
  void RemoveBootupHandler(protocol::OnBootup fn, void* context) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    std::erase(BootupListeners, std::make_pair(fn, context));
  }
  void RegisterOnBootup(protocol::OnBootupPortId) override {}
  void UnregisterOnBootup(protocol::OnBootupPortId) override {}
  void AddHotPlugHandler(protocol::OnHotPlug, void*) override {}
  void RemoveHotPlugHandler(protocol::OnHotPlug, void*) override {}
  void RegisterOnHotPlug(protocol::OnHotPlugPortId) override {}
  void UnregisterOnHotPlug(protocol::OnHotPlugPortId) override {}
  void AddEmcyHandler(protocol::OnEmcy, void*) override {}
  void RemoveEmcyHandler(protocol::OnEmcy, void*) override {}
  void RegisterOnEmcy(protocol::OnEmcyPortId) override {}
  void UnregisterOnEmcy(protocol::OnEmcyPortId) override {}
  void AddNMTHandler(protocol::OnNMT, void*) override {}
  void RemoveNMTHandler(protocol::OnNMT, void*) override {}
  void RegisterOnNMT(protocol::OnNMTPortId) override {}
  void UnregisterOnNMT(protocol::OnNMTPortId) override {}
  void RegisterOnSDO(protocol::OnSDOPortId) override {}
  void UnregisterOnSDO(protocol::OnSDOPortId) override {}
  void AddAsyncHandler(protocol::OnAsync, void*) override {}
  void RemoveAsyncHandler(protocol::OnAsync, void*) override {}
  void RegisterOnAsync(protocol::OnAsyncPortId) override {}
  void UnregisterOnAsync(protocol::OnAsyncPortId) override {}
  void AddTraceDataHandler(protocol::OnTraceData, void*) override {}
  void RemoveTraceDataHandler(protocol::OnTraceData, void*) override {}
  void RegisterOnTraceData(protocol::OnTraceDataPortId) override {}
  void UnregisterOnTraceData(protocol::OnTraceDataPortId) override {}
  void AddSendCmdHandler(protocol::OnSendCmd, void*) override {}
  void RemoveSendCmdHandler(protocol::OnSendCmd, void*) override {}
  void RegisterOnSendCmd(protocol::OnSendCmdPortId) override {}
  void UnregisterOnSendCmd(protocol::OnSendCmdPortId) override {}
  int32_t GetPortId() override { return 0; }
  void WriteHistory(bool) override {}
  void DisableEvents(bool) override {}
  void EnableSendCmdEvents(bool) override {}
  bool IsOpen() override { return true; }
  void GetSupportedBaudrates(std::vector<int32_t>&) override {}
  bool SetBaudrate(int32_t) override { return true; }
  int32_t GetBaudrate() override { return 500000; }
  int32_t OpenCom() override { return 0; }
  void CloseCom() override {}
  void SetupMessageFilter(int32_t, int32_t, const std::vector<int32_t>&) override {}
  int32_t Connect(int32_t*, bool) override { return -1; }
  bool ScanNode(int32_t, protocol::SNode&) override { return false; }
  bool SendTelegram(int32_t, const void*, uint32_t) override { return false; }
  int32_t GetBufObj(int32_t node, int32_t index, int32_t sub, std::vector<uint8_t>& data, uint32_t* abortCode) override
  {
    std::lock_guard<std::mutex> lock(Mutex);
    *abortCode = 0;
    data.clear();
    Log.push_back({SFakeRequest::GetBuf, node, index, sub, 0, 0, {}});
    if (node < 1)
      return -4;
    auto it = Objects.find(Key(index, sub));
    if (it == Objects.end())
      return Abort(abortCode, 0x06020000);
    if (it->second.Silent)
      return -2;
    if (it->second.ReadAbort)
      return Abort(abortCode, it->second.ReadAbort);
    data = it->second.Bytes;
    if (data.empty())
      for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<uint8_t>(it->second.Value >> (8 * i)));
    return 0;
  }
  int32_t SetBufObj(int32_t, int32_t, int32_t, const std::vector<uint8_t>&, uint32_t*) override { return -1; }
  int32_t AbortSDO(int32_t, int32_t, int32_t, uint32_t) override { return -1; }
  std::string GetEmcyMessage(uint32_t) override { return {}; }
  bool GetCommunicationHistory(protocol::SHistoryRecord&) override { return false; }
  void TraceLogger(int32_t, bool) override {}
  void TraceRequest(int32_t) override {}
  void NMTCommand(int32_t, int32_t) override {}
  bool LSSChangeNodeNr(int32_t) override { return false; }
  bool LSSChangeBaudrate(int32_t, int32_t) override { return false; }
  bool LSSGetNodeNr(int32_t*) override { return false; }
  int32_t NetworkService(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
  int32_t UnconfiguredSlavesCount() override { return 0; }
  bool ResetWaitBootup(int32_t, int32_t, int32_t) override { return false; }
  int32_t ResetObjWaitBootup(int32_t, int32_t, int32_t, uint32_t, int32_t, uint32_t*, int32_t) override { return -1; }

private:
  static int32_t Abort(uint32_t* abortCode, uint32_t code)
  {
    *abortCode = code;
    return -3;
  }

  std::mutex Mutex;
  std::map<int, SFakeObj> Objects;                           // guarded by Mutex
  std::vector<SFakeRequest> Log;                             // guarded by Mutex
  std::vector<protocol::SSdoio> AsyncQueue;                  // guarded by Mutex
  std::vector<std::pair<protocol::OnSDO, void*>> Handlers;   // guarded by Mutex
  int CurrentTimeout = 500;                                  // guarded by Mutex
};

class CFakePort final : public IPort
{
public:
  explicit CFakePort(IProt* prot) : Prot(prot) {}
  bool Open() override { return OpenFlag = Prot != nullptr; }
  void Close() override { OpenFlag = false; }
  bool IsOpen() override { return OpenFlag; }
  IProt* GetProtocol() override { return Prot; }
  std::string GetDisplayText() override { return "CAN1: 500 kBit/s"; }
  int32_t GetType() override { return 0; }
  void SetBaudrate(int32_t) override {}
  bool IsConnected(int32_t node, bool) override
  {
    Probes.push_back(node);
    return Connected;
  }
  void PushHistory(const protocol::SHistoryRecord&) override {}
  bool GetHistoryRecord(uint32_t, const protocol::SHistoryRecord**) override { return false; }
  void ClearHistory() override {}
  int32_t GetHistoryCount(std::string&) override { return 0; }

  IProt* Prot;
  bool OpenFlag = true;
  bool Connected = true;
  std::vector<int> Probes;
};

class CFakeDevice final : public CDeviceStub
{
public:
  explicit CFakeDevice(IPort* port) : CDeviceStub(port) { Node = 5; }
  void SetOnline(bool online) override
  {
    OnlineCalls.push_back(online);
    Online = online;
  }
  void SetModified(bool modified) override { Modified = modified; }
  bool IsModified() override { return Modified; }
  void Reconnect() override
  {
    ++Reconnects;
    Online = ReconnectResult;
  }

  bool Modified = true;
  bool ReconnectResult = true;
  int Reconnects = 0;
  std::vector<bool> OnlineCalls;
};

// The three parts wired together.
struct SFakeDrive {
  CFakeProt Prot;
  CFakePort Port{&Prot};
  CFakeDevice Device{&Port};
};
