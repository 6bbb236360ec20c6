#include "ScriptedVX5Trace.h"

#include <algorithm>

namespace e2e {

namespace {

constexpr uint16_t kConfig = 0x2370;
constexpr uint16_t kRecorded = 0x2371;
constexpr uint16_t kMasks = 0x2372;
constexpr int RemoteFrame = 255;

} // namespace

CScriptedVX5Trace::CScriptedVX5Trace(CScriptedVX5& drive) : m_Drive(drive)
{
    using B = CScriptedVX5;
    // The configuration is kept as written and read back as kept.
    for (uint8_t sub = 1; sub <= 10; ++sub)
        if (sub != 4)
            drive.OnWrite(kConfig, sub, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    drive.OnWrite(kMasks, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    drive.OnWrite(kMasks, 2, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    drive.OnWrite(kConfig, 4, [this](const std::vector<uint8_t>& d) {
        const auto cw = uint16_t(B::Unsigned(d));
        const std::lock_guard<std::mutex> lock(m_Lock);
        if ((cw & 1) == 0)
            m_State = 0;
        else
            m_State = (cw & 0xC0) != 0 ? 1 : 2;
        return SSdoReply::Accepted();
    });
    drive.OnRead(kRecorded, 1, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes((m_Ring & 0xFFF) << 4 | m_State, 2));
    });
    for (uint8_t k = 0; k < 4; ++k)
        drive.OnRead(kRecorded, uint8_t(2 + k), [this, k] {
            const int samples = Samples();
            const std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Refused[k])
                return SSdoReply::Refused(kAbortNotNow);
            std::vector<uint8_t> data;
            for (int i = 0; i < samples; ++i) {
                const std::vector<uint8_t> value = B::Bytes(SampleValue(k, i), m_Sizes[k]);
                data.insert(data.end(), value.begin(), value.end());
            }
            return SSdoReply::Value(std::move(data));
        });
}

int CScriptedVX5Trace::Samples()
{
    const auto kept = m_Drive.Stored(kConfig, 5);
    return kept ? int(CScriptedVX5::Unsigned(*kept)) : 0;
}

void CScriptedVX5Trace::SetSampleSize(int channel, int bytes)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Sizes[channel] = bytes;
}

void CScriptedVX5Trace::RefuseBuffer(int channel, bool refuse)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Refused[channel] = refuse;
}

void CScriptedVX5Trace::Trigger()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (m_State == 1)
        m_State = 2;
}

void CScriptedVX5Trace::Complete(int ring)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (m_State == 2) {
        m_State = 3;
        m_Ring = ring;
    }
}

int CScriptedVX5Trace::State()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_State;
}

// ---- CTraceBus ----

CTraceBus::CTraceBus(IAdapterCAN& bus) : m_Bus(bus), m_Thread([this] { DeliverThread(); }) {}

CTraceBus::~CTraceBus()
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Stop = true;
    }
    m_Signal.notify_all();
    m_Thread.join();
}

void CTraceBus::SetTraceDataCallback(TraceDataCallback fn)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Callback = fn;
}

void CTraceBus::SetupTrace(int cobId, int, bool add)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    const auto it = std::find(m_Traced.begin(), m_Traced.end(), cobId);
    if (add && it == m_Traced.end())
        m_Traced.push_back(cobId);
    if (!add && it != m_Traced.end())
        m_Traced.erase(it);
}

int CTraceBus::SendData(int cobId, const uint8_t* data, int length)
{
    if (length == RemoteFrame) {
        std::vector<uint8_t> answer;
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            m_Remote.push_back(uint32_t(cobId));
            const auto it = m_Pdos.find(uint32_t(cobId));
            if (it == m_Pdos.end())
                return 0; // nobody answers, as on a bus
            answer = it->second;
        }
        SendTrace(uint32_t(cobId), std::move(answer));
        return 0;
    }
    return m_Bus.SendData(cobId, data, length);
}

void CTraceBus::SetPdo(uint32_t cobId, std::vector<uint8_t> data)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Pdos[cobId] = std::move(data);
}

void CTraceBus::SendTrace(uint32_t cobId, std::vector<uint8_t> data)
{
    CanFrame frame{};
    frame.cobId = cobId;
    frame.length = uint8_t(std::min<size_t>(data.size(), sizeof frame.data));
    std::copy_n(data.begin(), frame.length, frame.data);
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(frame);
    }
    m_Signal.notify_all();
}

void CTraceBus::Drain()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Signal.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
}

std::vector<uint32_t> CTraceBus::RemoteRequests()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Remote;
}

std::vector<int> CTraceBus::Traced()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Traced;
}

void CTraceBus::DeliverThread()
{
    std::string kind;
    int port = 0;
    int channel = 0;
    m_Bus.GetPortSetting(kind, &port, &channel);
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;) {
        m_Signal.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
        if (m_Stop)
            return;
        const CanFrame frame = m_Queue.front();
        m_Queue.pop_front();
        const bool traced = std::find(m_Traced.begin(), m_Traced.end(), int(frame.cobId)) != m_Traced.end();
        const TraceDataCallback fn = m_Callback;
        m_Busy = true;
        lock.unlock();
        if (traced && fn)
            fn(port, channel, &frame);
        lock.lock();
        m_Busy = false;
        m_Signal.notify_all();
    }
}

} // namespace e2e
