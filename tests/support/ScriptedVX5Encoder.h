// The scripted VX5 drive's motor in voltage mode with a feedback of known error, for the encoder
// compensation and the Hall sensor adaptation:
// - CScriptedVX5Encoder: with the power stage on and mode -1 the motor turns at the speed the
//   voltage set-point (0x2341, 10 mV) gives; the feedback angle 0x2315 sub 10 (65535 a turn)
//   carries the error the test chose; the trace recorder (0x2370 to 0x2372) triggers on the
//   moving angle, records it for sample count x interval and answers it as its buffer; the
//   compensation table 0x2506 sub 1..64 and the control word 0x2315 sub 1 are kept.
// - CScriptedVX5Hall: the speed value 0x2360 sub 5 follows the voltage set-point, and the
//   sensed angle 0x2360 sub 8 follows the voltage vector of the phase outputs 0x2340 sub 6..8,
//   shifted by a phase error the test chose; the adaptation objects are kept.
// Drive time passes only in Tick, which the test calls with the drive's own Tick.
#pragma once

#include "ScriptedVX5.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace e2e {

class CScriptedVX5Encoder
{
public:
    // rpmPerVolt: motor speed per volt of set-point; error: feedback error (rad) at a true angle.
    CScriptedVX5Encoder(CScriptedVX5& drive, double rpmPerVolt, std::function<double(double)> error);

    void Tick(int ms);
    // The motor turns at this share of the speed the voltage should give (1: as it should).
    void SetSpeedShare(double share);
    // The recorder answers this many samples (0: as many as configured).
    void SetRecordedSamples(int samples);
    // The drive goes away: every object of the motor and its recorder is refused from now on.
    void SetLost(bool lost);
    // Raw feedback value of an angle, as the drive reports it (65535 a turn).
    static int RawAngle(double radians);
    std::vector<int> Recordings();  // how many buffers were read, by direction (+1 / -1)
    bool RecorderArmed();           // armed or recording, not idle or complete

private:
    double AngleLocked(double trueAngle) const;

    CScriptedVX5& m_Drive;
    double m_RpmPerVolt;
    std::function<double(double)> m_Error;
    std::mutex m_Lock;
    double m_Angle = 0.3;          // guarded by m_Lock: true angle, rad
    double m_Share = 1.0;          // guarded by m_Lock
    int m_State = 0;               // guarded by m_Lock: recorder 0 idle, 1 armed, 2 recording, 3 complete
    double m_Elapsed = 0;          // guarded by m_Lock: ms since the trigger
    double m_StartAngle = 0;       // guarded by m_Lock
    double m_Omega = 0;            // guarded by m_Lock: rad/s of the recording
    int m_Samples = 0;             // guarded by m_Lock: forced sample count, 0 none
    std::vector<int> m_Reads;      // guarded by m_Lock
    std::shared_ptr<std::atomic<bool>> m_Lost;
};

class CScriptedVX5Hall
{
public:
    // speedPerStep: 0x2360 sub 5 per unit of 0x2341; phaseError: added to the sensed angle.
    CScriptedVX5Hall(CScriptedVX5& drive, double speedPerStep, int phaseError);
    void SetSpeedPerStep(double speedPerStep);
    // The sensed angle (65536 a turn) the phase outputs give, without the phase error.
    static int VectorAngle(int duty6, int duty7, int duty8);

private:
    CScriptedVX5& m_Drive;
    std::mutex m_Lock;
    double m_SpeedPerStep;  // guarded by m_Lock
    int m_PhaseError;
};

} // namespace e2e
