// A CiA 402 drive state machine on top of an emulated drive. The shipped emulator stores
// values only; for tests that need a drive that reacts, CCiA402CanBus sits on the bus between
// the protocol library and the emulated drive's CANopen stack: it answers statusword reads
// from its state machine, moves the state on every controlword the drive accepted, answers
// node-guarding requests and NMT commands, and passes every other frame to the drive.
#pragma once

#include "EmuCanAdapter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace e2e {

// The CiA 402 power state machine: device control commands in, statusword out.
class CCiA402Responder
{
public:
    // Statusword state bits (mask 0x6F).
    enum eState : uint16_t
    {
        NotReadyToSwitchOn = 0x00,
        SwitchOnDisabled = 0x40,
        ReadyToSwitchOn = 0x21,
        SwitchedOn = 0x23,
        OperationEnabled = 0x27,
        QuickStopActive = 0x07,
        FaultReactionActive = 0x0F,
        Fault = 0x08,
    };

    // Takes one controlword as the drive would.
    void OnControlword(uint16_t controlword);
    // Makes the drive fail (fault reaction, then Fault).
    void InjectFault();
    uint16_t Statusword() const;
    eState State() const;

private:
    mutable std::mutex m_Lock;
    eState m_State = SwitchOnDisabled; // guarded by m_Lock
    uint16_t m_LastControlword = 0;    // guarded by m_Lock
};

// The CAN bus to one emulated drive with the responder in front of it.
class CCiA402CanBus final : public IAdapterCAN
{
public:
    CCiA402CanBus(uint32_t serialNumber, int node);
    ~CCiA402CanBus() override;
    CCiA402CanBus(const CCiA402CanBus&) = delete;
    CCiA402CanBus& operator=(const CCiA402CanBus&) = delete;

    CCiA402Responder& Drive() { return m_Drive; }
    // The NMT state the node reports (127, 4, 5).
    int NmtState() const { return m_NmtState.load(); }
    // NMT commands seen on the bus as (command specifier, node).
    std::vector<std::pair<int, int>> NmtCommands();
    int GuardingRequests() const { return m_Guarding.load(); }
    // An emergency telegram of the node, and a boot-up of any node.
    void SendEmergency(uint16_t code) { Inject(0x80u + uint32_t(m_Node), {uint8_t(code), uint8_t(code >> 8), 0, 0, 0, 0, 0, 0}); }
    void SendBootup(int node) { Inject(0x700u + uint32_t(node), {0x00}); }
    // The receive filter last set up: node, whether the list is used, the list.
    struct SFilter
    {
        int Node = 0;
        bool UseIdList = false;
        std::vector<int32_t> Ids;
    };
    SFilter LastFilter();
    // One heartbeat of the node with its NMT state, unasked.
    void SendHeartbeat() { Inject(0x700u + uint32_t(m_Node), {uint8_t(m_NmtState.load())}); }
    int Node() const { return m_Node; }

    // Sees every frame the host sends before the responder does; true when it took the frame
    // (it then answers through Answer). Called on the sending thread.
    using FrameHook = std::function<bool(uint32_t cobId, const uint8_t* data, int length)>;
    void SetFrameHook(FrameHook hook);
    // Frames for which it answers true do not leave the PC: SendData fails and nobody sees them,
    // as when the interface refuses a write.
    using SendRefusal = std::function<bool(uint32_t cobId)>;
    void SetSendRefusal(SendRefusal refusal);
    // A frame from the drive side, delivered on the bus thread like every answer.
    void Answer(uint32_t cobId, std::vector<uint8_t> data) { Inject(cobId, std::move(data)); }
    // Hands a frame to the emulated drive's stack, past the hook and the responder.
    int PassToDrive(int cobId, const uint8_t* data, int length) { return m_Inner.SendData(cobId, data, length); }

    void SetDataCallback(DataCallback fn) override;
    int Open() override { return m_Inner.Open(); }
    void Close() override { m_Inner.Close(); }
    void GetPortSetting(std::string& kind, int* portNumber, int* channel) override
    {
        m_Inner.GetPortSetting(kind, portNumber, channel);
    }
    void SetTraceDataCallback(TraceDataCallback fn) override { m_Inner.SetTraceDataCallback(fn); }
    int SetBaudrate(int rate) override { return m_Inner.SetBaudrate(rate); }
    int SendData(int cobId, const uint8_t* data, int length) override;
    bool ReadData(CanFrame* frame) override;
    void SetupTrace(int cobId, int firstByte, bool add) override { m_Inner.SetupTrace(cobId, firstByte, add); }
    void SetupMessageFilter(const SMessageFilter* filter) override;
    int GetBaudrate() override { return m_Inner.GetBaudrate(); }
    bool BusError() override { return false; }

private:
    void Inject(uint32_t cobId, std::vector<uint8_t> data);
    void DeliverThread();

    CEmuCanAdapter m_Inner;
    const int m_Node;
    CCiA402Responder m_Drive;
    std::atomic<int> m_NmtState{127};
    std::atomic<int> m_Guarding{0};
    // Held while the data callback runs: a new callback (or none) waits for a call in flight.
    std::mutex m_HookLock;
    FrameHook m_Hook; // guarded by m_HookLock
    SendRefusal m_Refusal; // guarded by m_HookLock
    std::mutex m_CallbackLock;
    DataCallback m_Callback = nullptr; // guarded by m_CallbackLock
    std::mutex m_Lock;
    std::condition_variable m_Signal;
    std::deque<CanFrame> m_Injected;                 // guarded by m_Lock: not yet read
    std::deque<CanFrame> m_ToAnnounce;               // guarded by m_Lock: not yet announced
    std::vector<std::pair<int, int>> m_NmtCommands;  // guarded by m_Lock
    uint8_t m_Toggle = 0;                            // guarded by m_Lock
    bool m_Stop = false;                             // guarded by m_Lock
    SFilter m_Filter;                                // guarded by m_Lock
    std::thread m_Thread;
};

} // namespace e2e
