// The run-up function of the scripted VX5 drive (object 0x2381) with a motor of known inertia,
// friction and torque constant behind it. Writing 1 to 0x2381 sub 5 runs the trial on the motor
// model (RunUpMotorModel.h) with the demand, speed limit, time limit and cycles last written,
// fills the trace recorder's four buffers with what the drive would record (current and demand
// in per mille of the rated current, velocity in 1/min, position in position units) and keeps
// sub 5 at 1 for as many reads as the trial lasts in 25 ms polls. The objects the identification
// saves, sets and restores are kept as written. Tests can make the drive slow to get ready,
// fail with an error code, leave the movement range or never end the trial.
#pragma once

#include "RunUpMotorModel.h"
#include "ScriptedVX5.h"
#include "ScriptedVX5Trace.h"

#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

namespace e2e {

class CScriptedVX5RunUp
{
public:
    struct SConfig
    {
        SRunUpMotor Motor;
        double RatedCurrent = 5.0;        // A
        double EncoderIncrements = 4096;  // per revolution
        double PositionFactor = 1.0;      // position units per increment
        uint32_t Seed = 1;
    };

    // Installs its hooks on the drive and takes over the recorder's buffers; both must outlive it.
    CScriptedVX5RunUp(CScriptedVX5& drive, CScriptedVX5Trace& trace, const SConfig& config);

    // Bit 0 of 0x2324 sub 1.
    void SetReady(bool ready);
    // In trial n (1-based) the drive faults with this entry in 0x1003 sub 1.
    void FaultInTrial(int trial, uint32_t errorCode);
    // In trial n the statusword shows bit 14 (movement range left).
    void LeaveRangeInTrial(int trial);
    // The trial never ends by itself.
    void NeverEnd(bool never);

    int Trials();
    std::vector<SRunUpTrial> TrialLog();
    // Reads of 0x2324 sub 1 and of 0x2381 sub 5 so far.
    int ReadyPolls();
    int RunPolls();
    // What the recorder's buffer of channel k holds from the last trial, in drive units.
    std::vector<int32_t> Recorded(int channel);

private:
    void StartTrial();
    std::vector<uint8_t> Buffer(int channel);
    int64_t StoredValue(uint16_t index, uint8_t sub, bool isSigned);

    CScriptedVX5& m_Drive;
    CScriptedVX5Trace& m_Trace;
    SConfig m_Config;
    std::mutex m_Lock;
    std::mt19937 m_Rng;                       // guarded by m_Lock
    bool m_Ready = true;                      // guarded by m_Lock
    int m_FaultTrial = 0;                     // guarded by m_Lock
    uint32_t m_FaultCode = 0;                 // guarded by m_Lock
    int m_RangeTrial = 0;                     // guarded by m_Lock
    bool m_NeverEnd = false;                  // guarded by m_Lock
    int m_Trials = 0;                         // guarded by m_Lock
    int m_PollsLeft = 0;                      // guarded by m_Lock: reads of sub 5 until the end
    bool m_Running = false;                   // guarded by m_Lock
    int m_ReadyPolls = 0;                     // guarded by m_Lock
    int m_RunPolls = 0;                       // guarded by m_Lock
    std::vector<SRunUpTrial> m_Log;           // guarded by m_Lock
    std::vector<int32_t> m_Samples[4];        // guarded by m_Lock: drive units
};

} // namespace e2e
