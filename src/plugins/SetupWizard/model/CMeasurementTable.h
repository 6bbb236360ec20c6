#pragma once
// The measurement series of the advanced identification and its comma-separated file. A file is
// taken whole or not at all: a bad line is reported with its number and the table stays as it was.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct SMeasurement {
  std::string Time;
  std::string Controller;
  std::string FW;
  int32_t FWSvn = 0;
  int32_t ApiVersion = 0;
  std::string ApiInfo;
  std::string Setup;  // "Aufbau"
  std::string Motor;
  std::string Encoder;
  int32_t Resolution = 0;
  std::string Commutation;
  int32_t Corridor = 0;
  double JM = 0.0;
  double J1 = 0.0;
  double KJ = 0.0;
  double J1Ident = 0.0;
  double KJIdent = 0.0;
  double KJError = 0.0;
  int32_t Rating = 0;
  int32_t Suggestions = 0;
  double DemandCurrent = 0.0;
  std::string Comment;
};

// A series file that cannot be taken; Line() is 1-based, 0 for the file as a whole.
class EMeasurementFileError : public std::runtime_error
{
public:
  EMeasurementFileError(const std::string& message, int line) : std::runtime_error(message), LineNo(line) {}
  int Line() const { return LineNo; }

private:
  int LineNo;
};

class CMeasurementTable
{
public:
  CMeasurementTable() = default;
  virtual ~CMeasurementTable() = default;

  void Add(const SMeasurement& row);
  // An index not below the row count does nothing.
  void Delete(unsigned index);
  // Atomic: the old file stays whole when writing fails. Throws std::invalid_argument for a row
  // whose texts would not read back, std::system_error when the file cannot be written.
  void SaveToFile(const std::string& fileName) const;
  // Replaces the rows only when every line is taken; throws EMeasurementFileError otherwise.
  void LoadFromFile(const std::string& fileName);

  std::vector<SMeasurement> Rows;
};

std::string MeasurementToLine(const SMeasurement& row);
// False when the line is not a complete row; the row is then unchanged.
bool ParseMeasurementLine(SMeasurement& row, const std::string& line);
std::string GetSeriesHeaderLine();

std::string GetSignalColumnNames(const std::string& name, int count);
std::string GetSignalValueLine(const std::vector<double>& samples);

// The single-measurement export: the records of one trial (system, signal, estimate) and its
// four recorded signals, as column names and as values.
struct SIdentMeasurement;
std::string GetTrialHeaderLine(const SIdentMeasurement& m);
std::string GetTrialValueLine(const SIdentMeasurement& m);
