#pragma once
// The drive-independent steps of a run-up identification: default conditions from the drive
// data, the system record of a run, the unit conversions towards the drive, the corridor and the
// classification of the last evaluation. The procedure that drives the trials calls these.

#include <cstdint>
#include <string>

#include "CDriveData.h"
#include "SIdentRecords.h"

struct SIdentSettings {
  int32_t posCorridor = 10;  // motor revolutions either side of the start; <= 0: no corridor
  double TorqueDemand_min = 1.0;
  double TorqueDemand_max = 1.0;
  int32_t displayFilterTime = 20;  // 100 us
  double gearRatioNumerator = 1.0;
  double vMotor_max = 0.0;  // 1/min
};

// Indices into the motor record's values.
constexpr int kMotorNoLoadValue = 0;
constexpr int kMotorTorqueConstant = 5;  // mNm/A
constexpr int kMotorRotorInertia = 7;    // g cm^2
constexpr int kMotorRatedCurrent = 12;   // A

void CalcTorqueDemandLimits(const SMotor& motor, double& min, double& max, double gearRatioNumerator);
SIdentSettings CalcDefaultSettings(const SMotor& motor, const SGear& gear, int movementRange);

// Throws std::runtime_error "Unknown commutation type" unless commutation is 1, 2 or 3.
SSysData MakeSysData(const SMotor& motor, int32_t velocityFilterTime, int32_t commutation,
                     const SIdentSettings& settings, int nMeasPoints);
SIdentSignalData MakeInitialSignalData(const SIdentSettings& settings);

// What the drive is handed for one trial, each truncated toward zero.
struct SRunUpDemand {
  int32_t demand = 0;             // per mille of the rated current
  int32_t nLimit = 0;             // 1/min
  int32_t tLimit = 0;             // 100 us
  int32_t nIteration = 0;
  int32_t measFactor = 0;
  int32_t displayFilterTime = 0;  // 100 us, object 0x2502 sub 1
};
SRunUpDemand MakeRunUpDemand(const SIdentSignalData& signal, const SSysData& sys);

// The drive's software position limits for a run; outside is true when the drive already stands
// at or beyond the corridor's edge.
struct SCorridorLimits {
  int32_t min = INT32_MIN;
  int32_t max = INT32_MAX;
  bool outside = false;
};
SCorridorLimits CalcCorridorLimits(int32_t posCorridor, int32_t encoderIncrements, double positionFactor,
                                   int32_t startPosition, int32_t actualPosition);

double LoadInertiaOf(const SEstData& est, const SSysData& sys);  // g cm^2, rotor excluded

// 0 when the last evaluation gives a result, else the string-table id of the status text.
int ClassifyEvaluation(const SEstData& est);
// Advice on the last evaluation; empty when there is none.
std::string GetResultHint(const SEstData& last);
