/*
 * Edits and describes the external encoder record in the group's system data. Each setter takes a
 * copy through Record, changes it and hands the whole record back through Store, so no edited
 * value is cached here between calls. SetDefaults and Activate replace the record outright, both
 * starting from OffRecord. GetValueText words the record by revolution on rotary systems and by
 * step size on the others.
 */
#include "CCfgExtEncoder.h"

#include <cstdio>
#include <vector>

#include "CCfgSystem.h"
#include "CCfgUnits.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CParameter.h"
#include "ISys.h"
#include "SFraction.h"

namespace {

// Connector types that Activate chooses between.
constexpr int kEncoderConnector = 3;
constexpr int kSecondEncoderConnector = 4;

const std::map<int, std::string>& IndexTexts()
{
  // Loaded at the first call and kept from then on.
  static const std::map<int, std::string> texts = {{0, LoadText(2561)}, {1, LoadText(2562)}};
  return texts;
}

std::string Lookup(const std::map<int, std::string>& table, int key)
{
  // An unknown key gives an empty text; find also leaves the shared table without a new entry.
  const auto it = table.find(key);
  return it != table.end() ? it->second : std::string();
}

SExtEncoder OffRecord()
{
  // Every field used by the setters gets a value here, so switching the encoder off discards
  // earlier edits. Activate builds on the same numbers: a step of 10/1, 1000 lines and 12
  // singleturn bits.
  SExtEncoder encoder;
  encoder.Name.clear();
  encoder.Connector = {0, 0, "", false};
  encoder.Type = eEncoderNone;
  encoder.KindText.clear();
  encoder.StepNumerator = 10;
  encoder.StepDenominator = 1;
  encoder.LinesPerRevolution = 1000;
  encoder.IndexRisingEdge = true;
  encoder.SingleturnBits = 12;
  encoder.MultiturnBits = 0;
  encoder.Protocol = eAEProtocolSsi;
  return encoder;
}

}  // namespace

std::string FormatStepSize(int64_t numerator, int64_t denominator)
{
  // Both parts are converted before the division, since an integer quotient would lose the
  // decimals: 5/2 has to give 2.5, not 2.
  const long double step =
    denominator == 0 ? 1.0L : static_cast<long double>(numerator) / static_cast<long double>(denominator);
  return FormatMaxDecimals(step, 12);
}

CCfgExtEncoder::CCfgExtEncoder(TDriveSystemsDB* database, CCfgSystem* group) : m_group(group)
{
  // The database is needed only during construction; the pointer is not kept.
  for (int type : {eEncoderIncremental, eEncoderIncrementalIndex, eEncoderAbsolute})
    m_types[type] = database->GetCategoryName(type);
}

std::string CCfgExtEncoder::GetTypeText(int type) const
{
  return Lookup(m_types, type);
}

std::map<int, std::string> CCfgExtEncoder::GetIndexProcessingTexts()
{
  return IndexTexts();
}

std::string CCfgExtEncoder::GetIndexProcessingText(int processing)
{
  return Lookup(IndexTexts(), processing);
}

const std::map<int, std::string>& CCfgExtEncoder::GetProtocolTexts()
{
  static const std::map<int, std::string> texts = {
    {eAEProtocolBiss, LoadText(2555)}, {eAEProtocolSsi, LoadText(2556)}, {eAEProtocolSsiGray, LoadText(2557)}};
  return texts;
}

std::string CCfgExtEncoder::GetProtocolText(int protocol)
{
  return Lookup(GetProtocolTexts(), protocol);
}

SExtEncoder CCfgExtEncoder::Record() const
{
  return m_group->GetSysData().GetExtEncoder();
}

void CCfgExtEncoder::Store(const SExtEncoder& encoder)
{
  m_group->GetSysData().SetExtEncoder(encoder);
}

void CCfgExtEncoder::SetType(int type)
{
  SExtEncoder e = Record();
  e.Type = type;
  Store(e);
}

void CCfgExtEncoder::SetLinesPerRevolution(int lines)
{
  SExtEncoder e = Record();
  e.LinesPerRevolution = lines;
  Store(e);
}

void CCfgExtEncoder::SetIndexProcessing(bool risingEdge)
{
  // Takes the edge flag itself, not a key of the index processing texts, where 0 is the rising
  // edge.
  SExtEncoder e = Record();
  e.IndexRisingEdge = risingEdge;
  Store(e);
}

void CCfgExtEncoder::SetProtocol(int protocol)
{
  SExtEncoder e = Record();
  e.Protocol = protocol;
  Store(e);
}

void CCfgExtEncoder::SetSingleturnBits(int bits)
{
  SExtEncoder e = Record();
  e.SingleturnBits = bits;
  Store(e);
}

void CCfgExtEncoder::SetMultiturnBits(int bits)
{
  SExtEncoder e = Record();
  e.MultiturnBits = bits;
  Store(e);
}

void CCfgExtEncoder::SetStepSize(double micrometres)
{
  // Numerator and denominator come from one conversion and are stored together, so the record
  // never pairs a new numerator with an old denominator.
  const SFraction step = DoubleToFraction(micrometres);
  SExtEncoder e = Record();
  e.StepNumerator = step.Numerator;
  e.StepDenominator = step.Denominator;
  Store(e);
}

void CCfgExtEncoder::SetConnector(const SConnector& connector)
{
  SExtEncoder e = Record();
  e.Connector = connector;
  Store(e);
}

void CCfgExtEncoder::SetDefaults()
{
  Store(OffRecord());
}

void CCfgExtEncoder::Activate()
{
  SExtEncoder e = OffRecord();
  e.Type = eEncoderIncremental;
  e.Connector = {kSecondEncoderConnector, 0, "", false};
  // The motor encoder is read from the device settings, not from a working copy. If it has a type
  // and sits on connector type 4, this encoder takes 3; in all other cases, also without device
  // settings, it stays on 4.
  if (CDeviceSettings* settings = m_group->GetDeviceSettings()) {
    const SEncoder& motorEncoder = settings->GetDriveData()->GetEncoder();
    if (motorEncoder.Type != eEncoderNone && motorEncoder.Connector.type == kSecondEncoderConnector)
      e.Connector = {kEncoderConnector, 0, "", false};
  }
  Store(e);
}

bool CCfgExtEncoder::IsAvailable()
{
  // An encoder that is switched off still counts as available; the item does not depend on its
  // value text.
  return m_group->IsDriveSystemSet();
}

std::string CCfgExtEncoder::GetValueText()
{
  const SExtEncoder e = Record();
  std::vector<std::string> parts;
  const bool incremental = e.Type == eEncoderIncremental || e.Type == eEncoderIncrementalIndex;
  if (m_group->IsRotarySystem()) {
    if (incremental) {
      parts = {LoadText(2571), std::to_string(e.LinesPerRevolution) + " " + LoadText(2572)};
    } else if (e.Type == eEncoderAbsolute) {
      // Any multiturn bits select text 2573, none selects 2574.
      parts = {e.KindText + " " + LoadText(e.MultiturnBits > 0 ? 2573 : 2574),
               std::to_string(e.LinesPerRevolution) + " " + LoadText(2583)};
    }
  } else {
    if (incremental)
      parts.push_back(LoadText(2571));
    else if (e.Type == eEncoderAbsolute)
      parts.push_back(e.KindText);
    // Outside rotary systems the step size follows the kind for every type but eEncoderNone, which
    // leaves the list empty. The initial step of 10/1 is shown as 10 before its unit text.
    if (e.Type != eEncoderNone)
      parts.push_back(FormatStepSize(e.StepNumerator, e.StepDenominator) + " " + LoadText(1605));
  }
  return JoinValueTexts(parts);
}
