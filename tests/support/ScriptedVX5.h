// A VX5 drive that reacts, for tests that run procedures, program sequences and trace data
// through the real protocol stack. It sits in front of the emulated drive (whose dictionary
// keeps storing values as before) on the CiA 402 bus: SDO requests for objects that a test or
// an add-on (program memory, trace buffer) registered a hook for are answered here, with
// expedited and segmented transfers; everything else reaches the emulated drive unchanged.
//
// Built in: the CiA 402 power state machine of CCiA402Responder, the modes of operation
// (0x6060 stored by the emulator, 0x6061 answered from it), a statusword with target reached
// (bit 10) and set-point acknowledge / homing attained (bit 12), and a motor model that
// follows the targets in profile position, profile velocity and homing mode. The model moves
// only when the test calls Tick, so a test decides how much drive time passes.
#pragma once

#include "CiA402Responder.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace e2e {

// What a hook answers to one SDO request.
struct SSdoReply
{
    enum eKind
    {
        Pass,   // the emulated drive answers (a segmented write is kept by the scripted drive)
        Accept, // confirmed; a write is kept by the scripted drive, a read answers Data
        Abort,  // refused with AbortCode
    };
    eKind Kind = Pass;
    std::vector<uint8_t> Data;
    uint32_t AbortCode = 0;

    static SSdoReply Passed() { return {}; }
    static SSdoReply Accepted() { return {Accept, {}, 0}; }
    static SSdoReply Value(std::vector<uint8_t> data) { return {Accept, std::move(data), 0}; }
    static SSdoReply Refused(uint32_t code) { return {Abort, {}, code}; }
};

// SDO abort codes the scripted drive uses.
constexpr uint32_t kAbortNoObject = 0x06020000;
constexpr uint32_t kAbortReadOnly = 0x06010002;
constexpr uint32_t kAbortWriteOnly = 0x06010001;
constexpr uint32_t kAbortValueRange = 0x06090030;
constexpr uint32_t kAbortNotNow = 0x08000022; // data cannot be stored in the present state
constexpr uint32_t kAbortGeneral = 0x08000000;

// One SDO request as the scripted drive saw it (whole transfers, segmented ones joined).
struct SSdoRequest
{
    bool Write = false;
    uint16_t Index = 0;
    uint8_t SubIndex = 0;
    std::vector<uint8_t> Data; // written bytes
};

class CScriptedVX5
{
public:
    // The hooks run on the sending thread of the protocol library, one request at a time,
    // with no lock of the scripted drive held: they may call every operation of this class.
    using WriteHook = std::function<SSdoReply(const std::vector<uint8_t>& data)>;
    using ReadHook = std::function<SSdoReply()>;

    CScriptedVX5(uint32_t serialNumber, int node);
    ~CScriptedVX5();
    CScriptedVX5(const CScriptedVX5&) = delete;
    CScriptedVX5& operator=(const CScriptedVX5&) = delete;

    // The adapter to hand to the protocol library.
    CCiA402CanBus& Bus() { return m_Bus; }
    CCiA402Responder& StateMachine() { return m_Bus.Drive(); }

    // One hook per object and direction; a later one replaces the earlier.
    void OnWrite(uint16_t index, uint8_t subIndex, WriteHook hook);
    void OnRead(uint16_t index, uint8_t subIndex, ReadHook hook);
    void RemoveHooks(uint16_t index, uint8_t subIndex);

    // While set, the node takes every frame and answers none, as a drive that was switched off:
    // a reset brings no boot-up.
    void SetGone(bool gone) { m_Gone = gone; }

    // What becomes of a request before any object hook sees it: passed on, refused (abort
    // 0x08000000) or never answered (the client's SDO timeout ends it). Refused and unanswered
    // requests reach neither the drive nor Requests(). The hook runs on the sending thread, once
    // per transfer, and may sleep to make the drive slow; empty: every request passes.
    enum class eFault { None, Refuse, Silent };
    using FaultHook = std::function<eFault(bool write, uint16_t index, uint8_t subIndex)>;
    void SetFaultHook(FaultHook hook);

    // Runs before each segment of an upload is answered (offset: the bytes sent before it), on
    // the sending thread with no lock of the scripted drive held; it may wait, as a slow link.
    using SegmentHook = std::function<void(uint16_t index, uint8_t subIndex, size_t offset)>;
    void SetSegmentHook(SegmentHook hook);
    // Segmented uploads say their size in the first answer (as by default) or not.
    void SetUploadSizeAnnounced(bool announced) { m_SizeAnnounced = announced; }

    // Sees every NMT command (command specifier, addressed node) on the sending thread before the
    // drive does; true: the drive takes it and does nothing (no reset, no boot-up). It may block
    // to hold the drive's answer, and may call every operation of this class. Empty: none.
    using NmtHook = std::function<bool(uint8_t command, uint8_t node)>;
    void SetNmtHook(NmtHook hook);

    // The value the scripted drive keeps for an object (written through an accepting hook, or
    // put here by the test); reads of an object with a kept value and no read hook answer it.
    void Store(uint16_t index, uint8_t subIndex, std::vector<uint8_t> data);
    std::optional<std::vector<uint8_t>> Stored(uint16_t index, uint8_t subIndex);
    void Forget(uint16_t index, uint8_t subIndex);

    // Every request of a whole transfer, oldest first, and every request since the last Clear.
    std::vector<SSdoRequest> Requests();
    void ClearRequests();
    // Only the writes, as (index, subindex, value) with the value little-endian.
    std::vector<std::tuple<uint16_t, uint8_t, int64_t>> Writes();

    // The motor model.
    struct SMotion
    {
        int8_t Mode = 0;           // modes of operation as last written
        int32_t Position = 0;      // 0x6064
        int32_t Velocity = 0;      // 0x606C, units per second
        int32_t TargetPosition = 0;
        int32_t TargetVelocity = 0;
        int32_t ProfileVelocity = 1000;  // 0x6081
        int32_t Acceleration = 0;        // units/s², 0: jumps to the target velocity
        bool TargetReached = true;
        bool HomingAttained = false;
        bool SetpointAcknowledged = false;
    };
    SMotion Motion();
    void SetMotion(const SMotion& motion);
    // Advances the drive by ms milliseconds.
    void Tick(int ms);
    // The statusword the drive answers now.
    uint16_t Statusword();

    // Little-endian helpers for hooks.
    static std::vector<uint8_t> Bytes(int64_t value, int size);
    static int64_t Signed(const std::vector<uint8_t>& data);
    static uint64_t Unsigned(const std::vector<uint8_t>& data);

private:
    using Key = std::pair<uint16_t, uint8_t>;
    struct STransfer
    {
        bool Active = false;
        bool Upload = false;
        Key Object{};
        std::vector<uint8_t> Data;
        size_t Offset = 0;
        uint8_t Toggle = 0;
    };

    bool OnFrame(uint32_t cobId, const uint8_t* data, int length);
    bool OnSdo(const uint8_t* data);
    bool Hooked(Key object, bool write);
    void Reply(std::vector<uint8_t> data);
    void AbortReply(Key object, uint32_t code);
    void Record(bool write, Key object, std::vector<uint8_t> data);
    // Writes: the hook's answer; Pass from an expedited write goes on to the emulated drive.
    bool FinishWrite(Key object, const std::vector<uint8_t>& data, const uint8_t* frame);
    std::optional<SSdoReply> ReadValue(Key object);
    void OnControlword(uint16_t cw);

    CCiA402CanBus m_Bus;
    std::mutex m_Lock;
    std::map<Key, WriteHook> m_WriteHooks;          // guarded by m_Lock
    std::map<Key, ReadHook> m_ReadHooks;            // guarded by m_Lock
    std::map<Key, std::vector<uint8_t>> m_Store;    // guarded by m_Lock
    FaultHook m_FaultHook;                          // guarded by m_Lock
    SegmentHook m_SegmentHook;                      // guarded by m_Lock
    NmtHook m_NmtHook;                              // guarded by m_Lock
    std::vector<SSdoRequest> m_Requests;            // guarded by m_Lock
    SMotion m_Motion;                               // guarded by m_Lock
    uint16_t m_Controlword = 0;                     // guarded by m_Lock
    int64_t m_Destination = 0;                      // guarded by m_Lock: profile position goal
    int64_t m_Travel = 0;                           // guarded by m_Lock: unit fractions x 1000
    bool m_Homing = false;                          // guarded by m_Lock
    STransfer m_Transfer; // only on the sending thread, under the bus's hook lock
    std::atomic<bool> m_Gone{false};
    std::atomic<bool> m_SizeAnnounced{true};
};

} // namespace e2e
