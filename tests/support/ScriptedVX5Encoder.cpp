/*
 * Simulates the motor, its feedback angle and its trace recorder by attaching read and write
 * handlers to the objects of a CScriptedVX5. Settings stay in the drive and are fetched through
 * Kept when needed; angle, speed and recorder state live here under m_Lock. A recording takes a
 * write that arms it, Tick calls that trigger and complete it, and a read that computes the
 * buffer. The Hall part needs no Tick, since it works out speed and sensed angle at each read.
 * Handlers capture this, so both objects must outlive their use by the drive.
 */
#include "ScriptedVX5Encoder.h"

#include <cmath>
#include <numbers>

namespace e2e {

namespace {

using B = CScriptedVX5;
constexpr double kTurn = 2 * std::numbers::pi;

// Decodes as signed before converting to T, so a stored two-byte 0x8000 arrives in an int as
// -32768. Callers that want the unsigned value mask it with 0xFFFF.
template <class T>
T Kept(CScriptedVX5& drive, uint16_t index, uint8_t sub, T fallback)
{
    const auto kept = drive.Stored(index, sub);
    return kept ? T(B::Signed(*kept)) : fallback;
}

using Lost = std::shared_ptr<std::atomic<bool>>;

SSdoReply Gone() { return SSdoReply::Refused(kAbortGeneral); }

// The handlers hold the flag by value and so share its ownership. With an empty pointer, as the
// Hall part passes, writes are accepted unconditionally and no read handler is installed.
void Keep(CScriptedVX5& drive, uint16_t index, uint8_t sub, int64_t initial, int size, const Lost& lost = {})
{
    drive.Store(index, sub, B::Bytes(initial, size));
    drive.OnWrite(index, sub, [lost](const std::vector<uint8_t>&) {
        return lost && *lost ? Gone() : SSdoReply::Accepted();
    });
    if (lost)
        drive.OnRead(index, sub, [lost, &drive, index, sub] {
            if (*lost)
                return Gone();
            return SSdoReply::Value(drive.Stored(index, sub).value_or(std::vector<uint8_t>(2, 0)));
        });
}

bool Powered(CScriptedVX5& drive)
{
    return drive.StateMachine().State() == CCiA402Responder::OperationEnabled && drive.Motion().Mode == -1;
}

} // namespace

CScriptedVX5Encoder::CScriptedVX5Encoder(CScriptedVX5& drive, double rpmPerVolt, std::function<double(double)> error)
    : m_Drive(drive), m_RpmPerVolt(rpmPerVolt), m_Error(std::move(error)),
      m_Lost(std::make_shared<std::atomic<bool>>(false))
{
    Keep(drive, 0x2341, 0, 0, 2, m_Lost);
    Keep(drive, 0x2315, 1, 0x0103, 2, m_Lost);
    Keep(drive, 0x2331, 1, 4, 1, m_Lost);
    Keep(drive, 0x608F, 1, 65536, 4, m_Lost);
    for (uint8_t sub = 1; sub <= 64; ++sub)
        Keep(drive, 0x2506, sub, 0, 2, m_Lost);
    drive.OnRead(0x2315, 10, [this] {
        if (*m_Lost)
            return Gone();
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(RawAngle(AngleLocked(m_Angle)), 2));
    });
    // The recorder: configuration kept, armed by bit 0 of its control word.
    const auto kept = [this](const std::vector<uint8_t>&) { return *m_Lost ? Gone() : SSdoReply::Accepted(); };
    // Sub 4 is the control word and gets its own handler below. Sub 5 (sample count) and sub 6
    // (interval) are fetched later with Kept.
    for (uint8_t sub = 1; sub <= 10; ++sub)
        if (sub != 4)
            drive.OnWrite(0x2370, sub, kept);
    drive.OnWrite(0x2372, 1, kept);
    drive.OnWrite(0x2372, 2, kept);
    drive.OnWrite(0x2370, 4, [this](const std::vector<uint8_t>& d) {
        if (*m_Lost)
            return Gone();
        const auto cw = uint16_t(B::Unsigned(d));
        const std::lock_guard<std::mutex> lock(m_Lock);
        // Setting bit 0 arms the recorder from any state, also after a complete recording;
        // clearing it returns to idle.
        m_State = (cw & 1) != 0 ? 1 : 0;
        return SSdoReply::Accepted();
    });
    drive.OnRead(0x2371, 1, [this] {
        if (*m_Lost)
            return Gone();
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(m_State, 2));
    });
    drive.OnRead(0x2371, 2, [this] {
        if (*m_Lost)
            return Gone();
        // The drive is asked before m_Lock is taken, so these calls into it do not run under the
        // lock. Tick keeps the same order.
        const int interval = Kept<int>(m_Drive, 0x2370, 6, 1);
        int samples = Kept<int>(m_Drive, 0x2370, 5, 0);
        const std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Samples > 0)
            samples = m_Samples;
        std::vector<uint8_t> data;
        for (int i = 0; i < samples; ++i) {
            // The buffer is computed at the read from the angle and speed caught at the trigger,
            // so later speed changes do not show in it. The interval counts 0.1 ms: at interval 2,
            // sample 50 lies 50 * 2 * 1e-4 = 0.01 s after the trigger.
            const double angle = m_StartAngle + m_Omega * i * interval * 1e-4;
            const std::vector<uint8_t> value = B::Bytes(RawAngle(AngleLocked(angle)), 2);
            data.insert(data.end(), value.begin(), value.end());
        }
        m_Reads.push_back(m_Omega < 0 ? -1 : 1);
        return SSdoReply::Value(std::move(data));
    });
}

// The caller holds m_Lock, which is not recursive, so the error function must not call back into a
// method that takes it.
double CScriptedVX5Encoder::AngleLocked(double trueAngle) const { return trueAngle + m_Error(trueAngle); }

int CScriptedVX5Encoder::RawAngle(double radians)
{
    // fmod keeps the sign, hence the added turn: -0.25 turns becomes 0.75 and reads 49151.
    double turns = std::fmod(radians / kTurn, 1.0);
    if (turns < 0)
        turns += 1.0;
    return int(std::lround(turns * 65535.0)) & 0xFFFF;
}

void CScriptedVX5Encoder::Tick(int ms)
{
    const bool powered = Powered(m_Drive);
    // The int16_t keeps the direction: 250 is 2.5 V forward, -250 is 2.5 V backward.
    const double volts = Kept<int16_t>(m_Drive, 0x2341, 0, 0) / 100.0;
    const int interval = Kept<int>(m_Drive, 0x2370, 6, 1);
    const int samples = Kept<int>(m_Drive, 0x2370, 5, 0);
    const std::lock_guard<std::mutex> lock(m_Lock);
    // Without power the motor stands at once, there is no run-down. At 2.5 V, 100 rpm per volt and
    // share 1 it turns at 250 rpm, about 26.2 rad/s.
    const double omega = powered ? volts * m_RpmPerVolt * m_Share * kTurn / 60.0 : 0.0;
    // The trigger watches the angle: it fires once the motor turns.
    if (m_State == 1 && omega != 0.0) {
        // The block below runs in the same call, so the triggering tick already counts towards the
        // recording time. The start angle is taken before this tick moves the motor.
        m_State = 2;
        m_StartAngle = m_Angle;
        m_Omega = omega;
        m_Elapsed = 0;
    }
    if (m_State == 2) {
        m_Elapsed += ms;
        // 1000 samples at interval 1 need 100 ms, which is ten ticks of 10 ms including the
        // triggering one.
        if (m_Elapsed >= samples * interval * 0.1)
            m_State = 3;
    }
    m_Angle += omega * ms / 1000.0;
}

void CScriptedVX5Encoder::SetLost(bool lost) { *m_Lost = lost; }

void CScriptedVX5Encoder::SetSpeedShare(double share)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Share = share;
}

void CScriptedVX5Encoder::SetRecordedSamples(int samples)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Samples = samples;
}

bool CScriptedVX5Encoder::RecorderArmed()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_State == 1 || m_State == 2;
}

std::vector<int> CScriptedVX5Encoder::Recordings()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Reads;
}

// ---- CScriptedVX5Hall ----

CScriptedVX5Hall::CScriptedVX5Hall(CScriptedVX5& drive, double speedPerStep, int phaseError)
    : m_Drive(drive), m_SpeedPerStep(speedPerStep), m_PhaseError(phaseError)
{
    Keep(drive, 0x2341, 0, 0, 2);
    Keep(drive, 0x2318, 2, 0, 1);
    Keep(drive, 0x2318, 3, 700, 4);
    Keep(drive, 0x2325, 4, 6000, 2);
    Keep(drive, 0x2325, 7, 4800, 2);  // 48 V
    Keep(drive, 0x2329, 1, 500, 2);
    Keep(drive, 0x2329, 8, 0, 2);
    Keep(drive, 0x232A, 1, 20000, 4);  // with 0x2329.1: 10 V test voltage
    Keep(drive, 0x2331, 1, 4, 1);
    Keep(drive, 0x2331, 3, 2, 1);
    Keep(drive, 0x2340, 1, 0, 1);
    for (uint8_t sub = 6; sub <= 8; ++sub)
        Keep(drive, 0x2340, sub, 0x8000, 2);
    Keep(drive, 0x250F, 0, 0, 1);
    Keep(drive, 0x2410, 1, 0, 4);
    Keep(drive, 0x6083, 0, 1000, 4);
    Keep(drive, 0x6084, 0, 1000, 4);
    // Profile velocity in mm/s, positions in micrometres.
    drive.Store(0x6081, 0, B::Bytes(100, 4));
    drive.OnWrite(0x6081, 0, [this](const std::vector<uint8_t>& d) {
        auto motion = m_Drive.Motion();
        // Motion holds micrometres per second: a written 100 mm/s becomes 100000.
        motion.ProfileVelocity = int32_t(B::Unsigned(d) * 1000);
        m_Drive.SetMotion(motion);
        return SSdoReply::Accepted();
    });
    drive.OnRead(0x2360, 5, [this] {
        const double steps = Powered(m_Drive) ? Kept<int16_t>(m_Drive, 0x2341, 0, 0) : 0;
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(int64_t(steps * m_SpeedPerStep), 2));
    });
    drive.OnRead(0x2360, 8, [this] {
        const int angle = VectorAngle(Kept<int>(m_Drive, 0x2340, 6, 0x8000) & 0xFFFF,
                                      Kept<int>(m_Drive, 0x2340, 7, 0x8000) & 0xFFFF,
                                      Kept<int>(m_Drive, 0x2340, 8, 0x8000) & 0xFFFF);
        // The sum wraps at one turn and is then read as signed: 30000 with a phase error of 5000
        // gives 35000, answered as -30536.
        return SSdoReply::Value(B::Bytes(int16_t(uint16_t((angle + m_PhaseError) & 0xFFFF)), 2));
    });
}

void CScriptedVX5Hall::SetSpeedPerStep(double speedPerStep)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_SpeedPerStep = speedPerStep;
}

// Takes 0x8000 as zero voltage and turns the three phases into a two-axis vector. Raising only
// duty6 gives 0; raising only duty7 puts the vector at 120 degrees, so the result is -21845. Three
// equal duties also give 0.
int CScriptedVX5Hall::VectorAngle(int duty6, int duty7, int duty8)
{
    const double u = duty6 - 32768.0, v = duty7 - 32768.0, w = duty8 - 32768.0;
    const double alpha = (2 * u - v - w) / 3.0;
    const double beta = (v - w) / std::sqrt(3.0);
    // The sensor counts against the voltage vector's direction.
    return int(std::lround(-std::atan2(beta, alpha) / kTurn * 65536.0));
}

} // namespace e2e
