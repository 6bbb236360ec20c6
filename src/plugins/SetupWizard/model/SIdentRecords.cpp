#include "SIdentRecords.h"

#include <locale>
#include <sstream>

namespace {

// Unsigned members go through double as unsigned, so a set top bit stays positive.
SValueEntry Entry(double value, const char* name, const char* unit = "")
{
  return SValueEntry{value, name, unit};
}

double U(uint32_t value)
{
  return static_cast<double>(value);
}

}  // namespace

std::vector<SValueEntry> SIdentSignalData::GetValueList() const
{
  return {
      Entry(demand, "demand", "A"),
      Entry(counter, "counter"),
      Entry(estKJ, "estKJ"),
      Entry(sMax_n, "sMax_n"),
      Entry(displayFilterTime, "displayFilterTime", "s"),
      Entry(nLimit, "nLimit", "rad/s"),
      Entry(nLimitFW, "nLimitFW", "rad/s"),
      Entry(tLimit, "tLimit", "s"),
      Entry(nIteration, "nIteration"),
      Entry(measFactor, "measFactor"),
      Entry(varPosLimit, "varPosLimit"),
      Entry(accRatio, "accRatio"),
      Entry(U(state), "state"),
      Entry(increaseDemandTorque, "increaseDemandTorque"),
      Entry(static_cast<double>(increasePosLimit), "increasePosLimit"),
  };
}

std::vector<SValueEntry> SSysData::GetValueList() const
{
  return {
      Entry(J0, "J0", "kgm^2"),
      Entry(km, "km", "N/A"),
      Entry(M_rated, "M_rated", "Nm"),
      Entry(n_rated, "n_rated", "rad/s"),
      Entry(I_rated, "I_rated", "A"),
      Entry(velocityFilterTime, "velocityFilterTime", "s"),
      Entry(sampleTime, "sampleTime", "s"),
      Entry(nMeasPoints, "nMeasPoints"),
      Entry(posCorridor, "posCorridor", "rad"),
      Entry(U(commutationType), "commutationType"),
      Entry(TorqueDemand_max, "TorqueDemand_max"),
      Entry(TorqueDemand_min, "TorqueDemand_min"),
      Entry(gearRatioNumerator, "gearRatioNumerator"),
      Entry(vMotor_max, "vMotor_max", "rad/s"),
  };
}

std::vector<SValueEntry> SEstData::GetValueList() const
{
  return {
      Entry(kj, "kj"),
      Entry(Load, "Load", "kgm^2"),
      Entry(U(qualLoadEstimation), "qualLoadEstimation"),
      Entry(statFr, "statFr"),
      Entry(dynFr, "dynFr"),
      Entry(statFr_n, "statFr_n"),
      Entry(dynFr_n, "dynFr_n"),
      Entry(U(qualFrEstimation), "qualFrEstimation"),
      Entry(U(suggestion), "suggestion"),
      Entry(U(suggestionState), "suggestionState"),
      Entry(U(errorCode), "errorCode"),
      Entry(U(progress), "progress"),
  };
}

std::vector<SValueEntry> SClassData::GetValueList() const
{
  return {
      Entry(demand_n, "demand_n"),
      Entry(posCorridor, "posCorridor", "rad"),
      Entry(sMax, "sMax", "rad"),
      Entry(vMax, "vMax"),
      Entry(vMax_n, "vMax_n"),
      Entry(estLoad_estFr, "estLoad_estFr"),
      Entry(static_cast<double>(loopCounter), "loopCounter"),
      Entry(vStd_n, "vStd_n"),
      Entry(detM, "detM"),
      Entry(tRatio, "tRatio"),
      Entry(nIteration, "nIteration"),
  };
}

std::string GetHeaderLine(const SValues& record)
{
  std::string line;
  bool first = true;
  for (const SValueEntry& entry : record.GetValueList()) {
    if (!first)
      line += ',';
    first = false;
    line += entry.name;
    if (!entry.unit.empty())
      line += " [" + entry.unit + "]";
  }
  return line;
}

std::string FormatValue(double value)
{
  // The files are read on machines with other regional settings: never the user's locale.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

std::string GetValueLine(const SValues& record)
{
  std::string line;
  bool first = true;
  for (const SValueEntry& entry : record.GetValueList()) {
    if (!first)
      line += ',';
    first = false;
    line += FormatValue(entry.value);
  }
  return line;
}

std::string ErrorCodeToString(eErrorCode code)
{
  switch (code) {
  case eErrorCode_none: return "eErrorCode_none";
  case eErrorCode_noData: return "eErrorCode_noData";
  case eErrorCode_MotorBlocked: return "eErrorCode_MotorBlocked";
  case eErrorCode_Estimator: return "eErrorCode_Estimator";
  }
  return {};
}

std::string EstCategoryToString(eEstCategory category)
{
  switch (category) {
  case eEstCategory_noResult: return "eEstCategory_noResult";
  case eEstCategory_goodEstimation: return "eEstCategory_goodEstimation";
  case eEstCategory_checkEstimation: return "eEstCategory_checkEstimation";
  case eEstCategory_badEstimation: return "eEstCategory_badEstimation";
  }
  return {};
}

std::vector<std::string> SuggestionsToStrings(eSuggestion suggestion)
{
  const auto asSigned = static_cast<int32_t>(static_cast<uint32_t>(suggestion));
  if (asSigned <= 0 || (asSigned & eSuggestion_increasePosCorridor) == 0)
    return {};
  return {"eSuggestion_increasePosCorridor"};
}
