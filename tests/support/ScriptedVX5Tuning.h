// Step responses of the scripted VX5 drive for the tuning wizard: a trace recorder (objects
// 0x2370 to 0x2372) that, once armed, fires when the commanded target of the drive's mode
// (0x60FF.00 or 0x607A.00) leaves the value it had when armed and fills its buffers with the response of a second-order
// loop whose speed and damping follow the drive's gains (0x2344.01 in velocity steps,
// 0x2348.01 in position steps): a higher gain settles faster with less overshoot. It also keeps
// the tuning parameters and the objects the default gains are computed from.
#pragma once

#include "ScriptedVX5.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace e2e {

class CScriptedVX5Tuning
{
public:
    // The gains the responses are scaled to (the defaults of the test motor).
    static constexpr int32_t kBaseKpVel = 444;
    static constexpr int32_t kBaseKpPos = 29;

    // Installs its hooks and values on the drive; the drive must outlive it.
    explicit CScriptedVX5Tuning(CScriptedVX5& drive);

    // 0 idle, 1 armed, 3 complete.
    int State();
    // How many recordings were completed.
    int Recordings();
    // The response the recorder gives for a step (sample i of n, pre-trigger samples first).
    static std::vector<int32_t> Response(int32_t start, int32_t end, double gainRatio, bool velocity, int samples,
                                         double sampleMs);

private:
    void Fire(int32_t start, int32_t end, bool velocity);
    int64_t Kept(uint16_t index, uint8_t sub, int64_t fallback);

    CScriptedVX5& m_Drive;
    std::mutex m_Lock;
    int m_State = 0;                    // guarded by m_Lock
    int m_Recordings = 0;               // guarded by m_Lock
    int32_t m_ArmedPosition = 0;        // guarded by m_Lock
    int32_t m_ArmedVelocity = 0;        // guarded by m_Lock
    std::vector<int32_t> m_Buffers[4];  // guarded by m_Lock
    int m_Sizes[4] = {4, 4, 4, 4};      // guarded by m_Lock
};

} // namespace e2e
