#include "ScriptedVX5RunUp.h"

#include <cmath>
#include <numbers>

namespace e2e {

namespace {

constexpr uint16_t kRunUp = 0x2381;
constexpr uint16_t kTraceConfig = 0x2370;
constexpr uint16_t kTraceRecorded = 0x2371;
constexpr int kPollMs = 25;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct SKept
{
    uint16_t Index;
    uint8_t Sub;
    int64_t Value;
    int Size;
};

// What the identification saves, sets and restores, with the drive's values before a run.
constexpr SKept kKept[] = {
    {0x2331, 2, 1, 1},    {0x238F, 1, 0, 1},     {0x2502, 1, 20, 2},  {0x2321, 1, 0x11, 4},
    {0x2321, 2, 0x22, 4}, {0x233F, 0, 0x40, 4},  {0x2344, 5, 6000, 4}, {0x60E0, 0, 1500, 2},
    {0x60E1, 0, 1500, 2}, {0x607D, 1, -100000, 4}, {0x607D, 2, 100000, 4}, {0x2325, 5, 3000, 2},
    {0x233A, 1, 5, 2},    {0x2400, 4, 7, 1},     {0x2310, 3, 1, 1},   {0x234B, 1, 4, 1},
    {0x2341, 0, 0, 2},    {0x2345, 1, 10, 2},    {0x2340, 1, 3, 1},   {0x1003, 1, 0, 4},
    {kRunUp, 1, 0, 2},    {kRunUp, 3, 0, 2},     {kRunUp, 4, 0, 1},   {kRunUp, 7, 0, 4},
    {kRunUp, 8, 0, 4},
};

} // namespace

CScriptedVX5RunUp::CScriptedVX5RunUp(CScriptedVX5& drive, CScriptedVX5Trace& trace, const SConfig& config)
    : m_Drive(drive), m_Trace(trace), m_Config(config), m_Rng(config.Seed)
{
    using B = CScriptedVX5;
    for (const SKept& k : kKept) {
        drive.Store(k.Index, k.Sub, B::Bytes(k.Value, k.Size));
        drive.OnWrite(k.Index, k.Sub, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    }
    drive.OnRead(0x2324, 1, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        ++m_ReadyPolls;
        return SSdoReply::Value(CScriptedVX5::Bytes(m_Ready ? 1 : 0, 4));
    });
    drive.OnWrite(kRunUp, 5, [this](const std::vector<uint8_t>& d) {
        if (CScriptedVX5::Unsigned(d) == 1)
            StartTrial();
        return SSdoReply::Accepted();
    });
    drive.OnRead(kRunUp, 5, [this] {
        bool ended = false;
        int value = 0;
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
            ++m_RunPolls;
            if (m_Running) {
                if (m_FaultTrial == m_Trials) {
                    m_FaultTrial = 0;
                    m_Drive.Store(0x1003, 1, CScriptedVX5::Bytes(m_FaultCode, 4));
                    m_Drive.StateMachine().InjectFault();
                }
                if (!m_NeverEnd && --m_PollsLeft <= 0) {
                    m_Running = false;
                    ended = true;
                }
            }
            value = m_Running ? 1 : 0;
        }
        if (ended)
            m_Trace.Complete(0);
        return SSdoReply::Value(CScriptedVX5::Bytes(value, 1));
    });
    drive.OnRead(0x6041, 0, [this] {
        uint16_t sw = m_Drive.Statusword();
        const std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Running && m_RangeTrial == m_Trials)
            sw |= 0x4000;
        return SSdoReply::Value(CScriptedVX5::Bytes(sw, 2));
    });
    for (int k = 0; k < 4; ++k)
        drive.OnRead(kTraceRecorded, uint8_t(2 + k), [this, k] { return SSdoReply::Value(Buffer(k)); });
}

int64_t CScriptedVX5RunUp::StoredValue(uint16_t index, uint8_t sub, bool isSigned)
{
    const auto kept = m_Drive.Stored(index, sub);
    if (!kept)
        return 0;
    return isSigned ? CScriptedVX5::Signed(*kept) : int64_t(CScriptedVX5::Unsigned(*kept));
}

void CScriptedVX5RunUp::StartTrial()
{
    SRunUpTrial trial;
    trial.demand = double(int16_t(StoredValue(kRunUp, 3, false))) * m_Config.RatedCurrent / 1000.0;
    trial.nLimit = double(StoredValue(kRunUp, 1, false)) * kTwoPi / 60.0;
    trial.tLimit = double(StoredValue(kRunUp, 7, false)) * 1e-4;
    trial.nIteration = int(StoredValue(kRunUp, 8, false));
    const int64_t divider = StoredValue(kTraceConfig, 6, false);
    trial.Ts = double(divider > 0 ? divider : 1) * 1e-4;
    const int64_t samples = StoredValue(kTraceConfig, 5, false);
    trial.samples = int(samples > 0 ? samples : 512);

    const std::lock_guard<std::mutex> lock(m_Lock);
    const SRunUpSignals s = SimulateRunUp(m_Config.Motor, trial, m_Rng);
    const double perMille = 1000.0 / m_Config.RatedCurrent;
    const double unitsPerRad = m_Config.EncoderIncrements * m_Config.PositionFactor / kTwoPi;
    const int32_t start = m_Drive.Motion().Position;
    for (auto& channel : m_Samples)
        channel.clear();
    for (size_t i = 0; i < s.speed.size(); ++i) {
        m_Samples[0].push_back(int16_t(std::trunc(s.current[i] * perMille)));
        m_Samples[1].push_back(int16_t(std::trunc(s.speed[i] * 60.0 / kTwoPi)));
        m_Samples[2].push_back(int16_t(std::lround(s.demand[i] * perMille)));
        m_Samples[3].push_back(start + int32_t(std::trunc(s.position[i] * unitsPerRad)));
    }
    m_Log.push_back(trial);
    ++m_Trials;
    m_Running = true;
    m_PollsLeft = std::max(1, int(std::ceil(trial.samples * trial.Ts * 1000.0 / kPollMs)));
    m_Trace.Trigger();
}

std::vector<uint8_t> CScriptedVX5RunUp::Buffer(int channel)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    const int size = channel == 3 ? 4 : 2;
    std::vector<uint8_t> data;
    for (int32_t v : m_Samples[channel]) {
        const auto bytes = CScriptedVX5::Bytes(v, size);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

void CScriptedVX5RunUp::SetReady(bool ready)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Ready = ready;
}

void CScriptedVX5RunUp::FaultInTrial(int trial, uint32_t errorCode)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_FaultTrial = trial;
    m_FaultCode = errorCode;
}

void CScriptedVX5RunUp::LeaveRangeInTrial(int trial)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_RangeTrial = trial;
}

void CScriptedVX5RunUp::NeverEnd(bool never)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_NeverEnd = never;
}

int CScriptedVX5RunUp::Trials()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Trials;
}

std::vector<SRunUpTrial> CScriptedVX5RunUp::TrialLog()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Log;
}

int CScriptedVX5RunUp::ReadyPolls()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_ReadyPolls;
}

int CScriptedVX5RunUp::RunPolls()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_RunPolls;
}

std::vector<int32_t> CScriptedVX5RunUp::Recorded(int channel)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Samples[channel];
}

} // namespace e2e
