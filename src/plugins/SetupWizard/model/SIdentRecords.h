#pragma once
// The four records of a load identification run and their text forms. The numeric routines reach
// the members through the address of the first one, so member order and widths are fixed.

#include <cstdint>
#include <string>
#include <vector>

struct SValueEntry {
  double value = 0.0;
  std::string name;
  std::string unit;
};

enum eErrorCode : uint32_t
{
  eErrorCode_none = 0,
  eErrorCode_noData = 1,
  eErrorCode_MotorBlocked = 2,
  eErrorCode_Estimator = 4,
};

enum eEstCategory : uint32_t
{
  eEstCategory_noResult = 0,
  eEstCategory_goodEstimation = 1,
  eEstCategory_checkEstimation = 2,
  eEstCategory_badEstimation = 4,
};

enum eSuggestion : uint32_t
{
  eSuggestion_increasePosCorridor = 1,
};

// No virtual destructor on purpose: records live by value and are never deleted through a base.
struct SValues {
  virtual std::vector<SValueEntry> GetValueList() const = 0;

protected:
  SValues() = default;
  SValues(const SValues&) = default;
  SValues& operator=(const SValues&) = default;
  ~SValues() = default;
};

struct SIdentSignalData final : SValues {
  double demand = 0.0;
  double counter = 1.0;
  double estKJ = 1.0;
  double sMax_n = 0.0;
  double displayFilterTime = 0.0;
  double nLimit = 0.0;
  double nLimitFW = 0.0;
  double tLimit = 0.0;
  double nIteration = 0.0;
  double measFactor = 1.0;
  double varPosLimit = 1.0;
  double accRatio = 1.0;
  uint32_t state = 0;
  double increaseDemandTorque = 0.0;
  int16_t increasePosLimit = 0;

  std::vector<SValueEntry> GetValueList() const override;
};

struct SSysData final : SValues {
  double J0 = 0.0;
  double km = 0.0;
  double M_rated = 0.0;
  double n_rated = 0.0;
  double I_rated = 0.0;
  double velocityFilterTime = 0.0;
  double sampleTime = 0.0001;
  double nMeasPoints = 0.0;
  double posCorridor = 0.0;
  uint32_t commutationType = 0;
  double TorqueDemand_max = 0.0;
  double TorqueDemand_min = 0.0;
  double gearRatioNumerator = 0.0;
  double vMotor_max = 0.0;

  std::vector<SValueEntry> GetValueList() const override;
};

struct SEstData final : SValues {
  double kj = 1.0;
  double Load = 0.0;
  eEstCategory qualLoadEstimation = eEstCategory_noResult;
  double statFr = 0.0;
  double dynFr = 0.0;
  double statFr_n = 0.0;
  double dynFr_n = 0.0;
  eEstCategory qualFrEstimation = eEstCategory_noResult;
  eSuggestion suggestion = eSuggestion(0);
  uint32_t suggestionState = 0;
  eErrorCode errorCode = eErrorCode_none;
  uint32_t progress = 0;

  std::vector<SValueEntry> GetValueList() const override;
};

struct SClassData final : SValues {
  double demand_n = 0.0;
  double posCorridor = 0.0;
  double sMax = 0.0;
  double vMax = 0.0;
  double vMax_n = 0.0;
  double estLoad_estFr = 0.0;
  int32_t loopCounter = 0;
  double vStd_n = 0.0;
  double detM = 0.0;
  double tRatio = 0.0;
  double nIteration = 0.0;

  std::vector<SValueEntry> GetValueList() const override;
};

// A value as the record lines and the series files write it: "%g" style, "." whatever the locale.
std::string FormatValue(double value);

// Unit entries in brackets, joined with ",".
std::string GetHeaderLine(const SValues& record);
// Classic C "%g" style with "." whatever the locale, joined with ",".
std::string GetValueLine(const SValues& record);

// Empty for a value that has no name.
std::string ErrorCodeToString(eErrorCode code);
std::string EstCategoryToString(eEstCategory category);
std::vector<std::string> SuggestionsToStrings(eSuggestion suggestion);
