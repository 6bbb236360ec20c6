#pragma once
// The load-side encoder item of the System group: kind, resolution, absolute-encoder protocol and
// bits, step size on linear systems, and the connector it is wired to.

#include <map>
#include <string>

#include "CCfgItem.h"
#include "CSysData.h"

class CCfgSystem;

class CCfgExtEncoder : public CCfgItem
{
public:
  // The type texts are the database's category names, read once here.
  CCfgExtEncoder(TDriveSystemsDB* database, CCfgSystem* group);

  const std::map<int, std::string>& GetTypes() const { return m_types; }
  std::string GetTypeText(int type) const;
  // 0 rising edge, 1 falling edge.
  static std::map<int, std::string> GetIndexProcessingTexts();
  static std::string GetIndexProcessingText(int processing);
  static const std::map<int, std::string>& GetProtocolTexts();
  static std::string GetProtocolText(int protocol);

  // Each stores the record with one field changed; none checks its value.
  void SetType(int type);
  void SetLinesPerRevolution(int lines);
  void SetIndexProcessing(bool risingEdge);
  void SetProtocol(int protocol);
  void SetSingleturnBits(int bits);
  void SetMultiturnBits(int bits);
  // Kept as an exact fraction; 0 gives 1 µm.
  void SetStepSize(double micrometres);
  void SetConnector(const SConnector& connector);

  // The off record: no load-side encoder.
  void SetDefaults() override;
  // The on record: an incremental encoder on the second encoder input, or on the first when the
  // motor encoder occupies the second.
  void Activate();

  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  SExtEncoder Record() const;
  void Store(const SExtEncoder& encoder);

  CCfgSystem* m_group;  // not owned
  std::map<int, std::string> m_types;
};

// A step size in µm as shown: at least one integer digit, at most twelve decimals, no trailing
// zeros, the user's decimal separator; a zero denominator reads as 1 µm.
std::string FormatStepSize(int64_t numerator, int64_t denominator);
