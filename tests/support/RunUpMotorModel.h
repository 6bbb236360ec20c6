// A motor with a known inertia, Coulomb and viscous friction and torque constant that a drive
// runs up and down with a current demand, the way a VX5 carries out its run-up trial: the
// demand reverses each time the speed reaches the limit (or the time limit passes); after the
// asked number of cycles (two reversals each) the motor is brought back to standstill. Sampled every Ts into the four signals the trial records, with
// optional Gaussian noise on speed and current. Header-only: the numeric tests and the scripted
// drive's run-up function share it.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace e2e {

struct SRunUpMotor
{
    double J = 1e-4;         // kg m^2, total at the motor shaft
    double Fs = 0.01;        // Nm, Coulomb friction
    double Fd = 1e-5;        // Nm per rad/s, viscous friction
    double km = 0.1;         // Nm/A
    double speedNoise = 0.0;   // rad/s, standard deviation
    double currentNoise = 0.0; // A, standard deviation
};

struct SRunUpTrial
{
    double demand = 1.0;  // A, signed: the direction of the first run-up
    double nLimit = 100;  // rad/s
    double tLimit = 0.1;  // s, longest time between two reversals
    int nIteration = 1;   // cycles (two reversals each); 0 counts as 1
    double Ts = 1e-4;     // s between samples
    int samples = 512;
    double startSpeed = 0.0;
};

struct SRunUpSignals
{
    std::vector<double> current;  // A
    std::vector<double> speed;    // rad/s
    std::vector<double> demand;   // A
    std::vector<double> position; // rad from the start
    double speedLimitUsed = 0.0;  // rad/s, what the drive reports back
};

inline SRunUpSignals SimulateRunUp(const SRunUpMotor& m, const SRunUpTrial& t, std::mt19937& rng)
{
    std::normal_distribution<double> gauss(0.0, 1.0);
    SRunUpSignals out;
    out.speedLimitUsed = t.nLimit;
    constexpr int kSub = 50;
    const double dt = t.Ts / kSub;
    const int reversalsToEnd = 2 * (t.nIteration > 0 ? t.nIteration : 1);
    double w = t.startSpeed;
    double pos = 0.0;
    double dir = t.demand >= 0 ? 1.0 : -1.0;
    const double level = std::fabs(t.demand);
    bool active = level > 0.0;
    int reversals = 0;
    double sinceReversal = 0.0;
    for (int s = 0; s < t.samples; ++s) {
        const double u = active ? dir * level : 0.0;
        out.demand.push_back(u);
        out.current.push_back(u + (m.currentNoise > 0 ? m.currentNoise * gauss(rng) : 0.0));
        out.speed.push_back(w + (m.speedNoise > 0 ? m.speedNoise * gauss(rng) : 0.0));
        out.position.push_back(pos);
        // The current stays as sampled for the whole period: the fit sees a zero-order hold.
        for (int k = 0; k < kSub; ++k) {
            const double drive = m.km * u;
            double accel;
            if (w == 0.0 && std::fabs(drive) <= m.Fs)
                accel = 0.0;
            else
                accel = (drive - m.Fs * (w > 0 ? 1.0 : w < 0 ? -1.0 : (drive > 0 ? 1.0 : -1.0)) - m.Fd * w) / m.J;
            const double next = w + accel * dt;
            // Friction alone never turns the motor round.
            if (drive == 0.0 && ((w > 0 && next < 0) || (w < 0 && next > 0)))
                w = 0.0;
            else
                w = next;
            pos += w * dt;
        }
        sinceReversal += t.Ts;
        if (!active)
            continue;
        if (reversals >= reversalsToEnd) {
            // After the last reversal the motor is brought back to standstill, then the demand ends.
            if (dir * w >= 0.0 || sinceReversal >= t.tLimit)
                active = false;
        } else if ((dir > 0 && w >= t.nLimit) || (dir < 0 && w <= -t.nLimit) || sinceReversal >= t.tLimit) {
            ++reversals;
            dir = -dir;
            sinceReversal = 0.0;
        }
    }
    return out;
}

} // namespace e2e
