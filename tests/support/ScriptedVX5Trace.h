// The trace recorder of the scripted VX5 drive (objects 0x2370 to 0x2372) and its trace path
// on the bus. The recorder keeps its configuration, arms on bit 0 of the control word, waits
// for the trigger and records as the test says, and answers the status word and the four
// sample buffers (sample i of channel k: (k + 1) * 1000 + i, little-endian in the channel's
// size). CTraceBus sits between the protocol library and the scripted drive's bus and gives it
// the adapter's trace path: remote requests of transmit PDOs and the drive's trace stream
// arrive as trace frames on a thread of their own, as on a real adapter.
#pragma once

#include "ScriptedVX5.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "IAdapter.h"

namespace e2e {

class CScriptedVX5Trace
{
public:
    // Installs its hooks on the drive; the drive must outlive it.
    explicit CScriptedVX5Trace(CScriptedVX5& drive);

    // Bytes a sample of channel k (0..3) takes in its buffer.
    void SetSampleSize(int channel, int bytes);
    // Buffer reads of channel k are refused.
    void RefuseBuffer(int channel, bool refuse);
    // Waiting for the trigger -> recording; recording -> complete with the oldest sample at ring.
    void Trigger();
    void Complete(int ring);
    // 0 idle, 1 waiting for the trigger, 2 recording, 3 complete.
    int State();
    static int32_t SampleValue(int channel, int sample) { return (channel + 1) * 1000 + sample; }

private:
    int Samples();

    CScriptedVX5& m_Drive;
    std::mutex m_Lock;
    int m_State = 0;              // guarded by m_Lock
    int m_Ring = 0;               // guarded by m_Lock
    int m_Sizes[4] = {2, 2, 2, 2}; // guarded by m_Lock
    bool m_Refused[4] = {};        // guarded by m_Lock
};

// The bus of a scripted drive with a trace path: frames for identifiers set up with SetupTrace
// reach the trace callback instead of the data path.
class CTraceBus final : public IAdapterCAN
{
public:
    explicit CTraceBus(IAdapterCAN& bus);
    ~CTraceBus() override;
    CTraceBus(const CTraceBus&) = delete;
    CTraceBus& operator=(const CTraceBus&) = delete;

    // The data a transmit PDO answers to a remote request.
    void SetPdo(uint32_t cobId, std::vector<uint8_t> data);
    // One frame from the drive on the trace path (dropped unless its id is traced).
    void SendTrace(uint32_t cobId, std::vector<uint8_t> data);
    // Waits until every frame sent so far has been handed on.
    void Drain();
    std::vector<uint32_t> RemoteRequests();
    std::vector<int> Traced();

    void SetDataCallback(DataCallback fn) override { m_Bus.SetDataCallback(fn); }
    int Open() override { return m_Bus.Open(); }
    void Close() override { m_Bus.Close(); }
    void GetPortSetting(std::string& kind, int* portNumber, int* channel) override
    {
        m_Bus.GetPortSetting(kind, portNumber, channel);
    }
    void SetTraceDataCallback(TraceDataCallback fn) override;
    int SetBaudrate(int rate) override { return m_Bus.SetBaudrate(rate); }
    int SendData(int cobId, const uint8_t* data, int length) override;
    bool ReadData(CanFrame* frame) override { return m_Bus.ReadData(frame); }
    void SetupTrace(int cobId, int firstByte, bool add) override;
    void SetupMessageFilter(const SMessageFilter* filter) override { m_Bus.SetupMessageFilter(filter); }
    int GetBaudrate() override { return m_Bus.GetBaudrate(); }
    bool BusError() override { return m_Bus.BusError(); }

private:
    void DeliverThread();

    IAdapterCAN& m_Bus;
    std::mutex m_Lock;
    std::condition_variable m_Signal;
    TraceDataCallback m_Callback = nullptr;       // guarded by m_Lock
    std::vector<int> m_Traced;                    // guarded by m_Lock
    std::map<uint32_t, std::vector<uint8_t>> m_Pdos; // guarded by m_Lock
    std::deque<CanFrame> m_Queue;                 // guarded by m_Lock
    std::vector<uint32_t> m_Remote;               // guarded by m_Lock
    bool m_Busy = false;                          // guarded by m_Lock: a frame is being handed on
    bool m_Stop = false;                          // guarded by m_Lock
    std::thread m_Thread;
};

} // namespace e2e
