/*
 * Simulates the drive's recorder by hooking reads and writes of its objects. Writing the control
 * word notes the current targets and arms. No thread or timer watches for the trigger: each read
 * of the status word while armed compares the target with the noted one, and the first difference
 * computes the whole recording at once. The sample buffers then serve that result, so a client has
 * to arm, step the target, poll the status and only then read the buffers.
 */
#include "ScriptedVX5Tuning.h"

#include <algorithm>
#include <cmath>

namespace e2e {

namespace {

constexpr uint16_t kConfig = 0x2370;
constexpr uint16_t kRecorded = 0x2371;
constexpr uint16_t kMasks = 0x2372;
constexpr int kPreTrigger = 50;

struct SKept
{
    uint16_t Index;
    uint8_t Sub;
    int64_t Value;
    int Size;
};

// The tuning parameters and what the default gains are computed from.
const SKept kKept[] = {
    {0x2344, 1, CScriptedVX5Tuning::kBaseKpVel, 4}, {0x2348, 1, CScriptedVX5Tuning::kBaseKpPos, 1},
    {0x2349, 1, 0, 1},    {0x234A, 1, 0, 1},     {0x6086, 0, 0, 2},    {0x6083, 0, 10000, 4},
    {0x6084, 0, 10000, 4}, {0x6067, 0, 20, 4},   {0x6068, 0, 10, 2},   {0x606D, 0, 20, 2},
    {0x606E, 0, 10, 2},   {0x2330, 2, 5, 1},     {0x6090, 1, 2048, 4}, {0x2329, 3, 3000, 2},
    {0x2340, 1, 3, 1},    {0x608F, 1, 4096, 4},
};

} // namespace

CScriptedVX5Tuning::CScriptedVX5Tuning(CScriptedVX5& drive) : m_Drive(drive)
{
    using B = CScriptedVX5;
    // Each value is stored before its write hook goes in, so Kept finds a start value even if
    // nothing was ever written.
    for (const SKept& k : kKept) {
        drive.Store(k.Index, k.Sub, B::Bytes(k.Value, k.Size));
        drive.OnWrite(k.Index, k.Sub, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    }
    // Subindex 4 is left out because the control word gets a hook of its own below.
    for (uint8_t sub = 1; sub <= 10; ++sub)
        if (sub != 4)
            drive.OnWrite(kConfig, sub, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    drive.OnWrite(kMasks, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    drive.OnWrite(kMasks, 2, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    drive.OnWrite(kConfig, 4, [this](const std::vector<uint8_t>& d) {
        const auto cw = uint16_t(B::Unsigned(d));
        const B::SMotion m = m_Drive.Motion();
        const std::lock_guard<std::mutex> lock(m_Lock);
        // Any write replaces the state, also a completed one: 1 arms again, 0 goes back to idle.
        // The buffers keep their samples until the next recording.
        m_State = (cw & 1) != 0 ? 1 : 0;
        m_ArmedPosition = m.TargetPosition;
        m_ArmedVelocity = m.TargetVelocity;
        return SSdoReply::Accepted();
    });
    drive.OnRead(kRecorded, 1, [this] {
        int state = 0;
        int32_t armedPos = 0, armedVel = 0;
        {
            // The lock ends with this block because Fire takes m_Lock itself and a std::mutex
            // can't be locked twice by one thread.
            const std::lock_guard<std::mutex> lock(m_Lock);
            state = m_State;
            armedPos = m_ArmedPosition;
            armedVel = m_ArmedVelocity;
        }
        if (state == 1) {
            // Fires once the commanded target of the drive's mode has left its armed value.
            const B::SMotion m = m_Drive.Motion();
            const bool velocity = m.Mode == 3;
            const int32_t target = velocity ? m.TargetVelocity : m.TargetPosition;
            const int32_t armed = velocity ? armedVel : armedPos;
            if (target != armed) {
                Fire(armed, target, velocity);
                // Fire has set m_State to 3; the local copy follows, so the read that triggers
                // already reports completion.
                state = 3;
            }
        }
        return SSdoReply::Value(B::Bytes(state, 2));
    });
    // Channels 0 to 3 are subindexes 2 to 5. Before the first recording the buffers are empty and
    // so is the answer.
    for (uint8_t k = 0; k < 4; ++k)
        drive.OnRead(kRecorded, uint8_t(2 + k), [this, k] {
            const std::lock_guard<std::mutex> lock(m_Lock);
            std::vector<uint8_t> data;
            for (int32_t v : m_Buffers[k]) {
                const std::vector<uint8_t> bytes = B::Bytes(v, m_Sizes[k]);
                data.insert(data.end(), bytes.begin(), bytes.end());
            }
            return SSdoReply::Value(std::move(data));
        });
}

int64_t CScriptedVX5Tuning::Kept(uint16_t index, uint8_t sub, int64_t fallback)
{
    const auto kept = m_Drive.Stored(index, sub);
    return kept ? CScriptedVX5::Signed(*kept) : fallback;
}

std::vector<int32_t> CScriptedVX5Tuning::Response(int32_t start, int32_t end, double gainRatio, bool velocity,
                                                  int samples, double sampleMs)
{
    // The floor keeps the square roots real and the loop moving when the gain is zero or negative.
    const double g = std::max(gainRatio, 0.01);
    // Natural frequency in rad/ms and damping of the closed loop.
    const double wn = (velocity ? 0.15 : 0.04) * std::sqrt(g);
    // Both grow with the root of the gain: ratio 1 gives a damping of 0.3, ratio 4 gives 0.6 at
    // twice the frequency.
    const double zeta = 0.3 * std::sqrt(g);
    std::vector<int32_t> out;
    double x = start, v = 0;
    // Twenty substeps per sample keep the integration fine: a sample of 0.1 ms advances in steps
    // of 0.005 ms.
    const int steps = 20;
    const double dt = sampleMs / steps;
    for (int i = 0; i < samples; ++i) {
        if (i >= kPreTrigger)
            for (int s = 0; s < steps; ++s) {
                const double a = wn * wn * (end - x) - 2 * zeta * wn * v;
                // The speed is updated first and the position uses the new speed; this order keeps
                // the oscillation from growing through integration error.
                v += a * dt;
                x += v * dt;
            }
        out.push_back(int32_t(std::lround(x)));
    }
    return out;
}

// Must be called without m_Lock held. It computes the curves first and takes the lock only to
// publish them.
void CScriptedVX5Tuning::Fire(int32_t start, int32_t end, bool velocity)
{
    const int samples = int(Kept(kConfig, 5, 500));
    const int divider = int(std::max<int64_t>(1, Kept(kConfig, 6, 1)));
    // The ratio is formed in double, so a velocity gain of 666 against 444 gives 1.5 and not 1.
    const double gain = velocity ? double(Kept(0x2344, 1, kBaseKpVel)) / kBaseKpVel
                                 : double(Kept(0x2348, 1, kBaseKpPos)) / kBaseKpPos;
    // The divider counts units of 0.1 ms: 5 means a sample every 0.5 ms.
    const std::vector<int32_t> actual = Response(start, end, gain, velocity, samples, divider * 0.1);
    // A negative count becomes 0 here, as it would otherwise turn into a huge size_t.
    std::vector<int32_t> demand(size_t(std::max(samples, 0)), end);
    for (int i = 0; i < std::min(kPreTrigger, samples); ++i)
        demand[size_t(i)] = start;
    // Sizes, samples and state change under one lock, so a reader never sees state 3 with old
    // buffers.
    const std::lock_guard<std::mutex> lock(m_Lock);
    for (int k = 0; k < 4; ++k) {
        const auto key = m_Drive.Stored(kConfig, uint8_t(7 + k));
        const int64_t source = key ? int64_t(CScriptedVX5::Unsigned(*key)) : 0;
        // The channel's source holds the object index above its low byte: 0x606C00 gives 0x606C.
        // An unset channel gives 0 and records zeros.
        const int index = int(source >> 8);
        m_Sizes[k] = (index == 0x6077 || index == 0x6074) ? 2 : 4;
        if (index == 0x606C || index == 0x6064)
            m_Buffers[k] = actual;
        else if (index == 0x606B || index == 0x6062)
            m_Buffers[k] = demand;
        else
            m_Buffers[k].assign(size_t(std::max(samples, 0)), 0);
    }
    m_State = 3;
    ++m_Recordings;
}

int CScriptedVX5Tuning::State()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_State;
}

int CScriptedVX5Tuning::Recordings()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Recordings;
}

} // namespace e2e
