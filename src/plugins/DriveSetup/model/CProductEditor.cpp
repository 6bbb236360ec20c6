/*
 * Holds the parameter rows behind a product form and converts between stored numbers and shown
 * texts. ShowType sets the type and its empty rows; ShowProductValues then refills them from a
 * product of that type, so it relies on ShowType having run. Typed texts come in by row position:
 * ReadValues takes the changed ones into the rows, CheckCommit judges the rows, and BuildProduct
 * packs them. AfterCommit finally picks up the id under which the product is found. The parameter
 * definitions are one list shared by all editors.
 */
#include "CProductEditor.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "CParameter.h"
#include "FileNames.h"
#include "ISys.h"
#include "ProductValueCheck.h"

namespace {

constexpr int kProtocolParameter = 55;
constexpr int kDirectionParameter = 56;
constexpr int kProtocolTexts[] = {2555, 2556, 2557};  // BiSS-C, SSI, SSI mit Gray-Code
constexpr int kPositiveText = 2541;
constexpr int kNegativeText = 2542;
constexpr int kNameTakenText = 2548;
constexpr int kMissingText = 15501;
constexpr int kNameCaptionText = 15503;

// Filled by the first editor that has a database and kept for the life of the program; later
// editors find it filled and do not load again.
std::vector<SProductParameter>& Definitions()
{
  static std::vector<SProductParameter> definitions;
  return definitions;
}

// Converting NaN or a number outside the range to an integer is undefined in C++, so these cases
// are settled first. The fraction is cut off: 2.9 gives 2 and -0.5 gives 0.
int64_t Truncated(double value)
{
  if (std::isnan(value))
    return 0;
  if (value >= 9223372036854775807.0)
    return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// "0.##": at most two decimals, rounded, the shown decimal separator, no grouping.
std::string FormatTwoDecimals(double value)
{
  // Halves round away from zero, as users expect of a shown value (4096.125 gives 4096.13).
  const double hundredths = std::round(value * 100.0);
  // A huge value overflows when multiplied by 100; it then stays as it was instead of turning into
  // infinity.
  if (std::isfinite(hundredths))
    value = hundredths / 100.0;
  return FormatMaxDecimals(value, 2);
}

}  // namespace

CProductEditor::CProductEditor(TDriveSystemsDB* database, const SProductCategory& category)
  : m_database(database), m_category(category)
{
  if (Definitions().empty() && m_database)
    m_database->GetProductParameters(Definitions());
}

const std::vector<SProductParameter>& CProductEditor::GetParameterDefinitions()
{
  return Definitions();
}

const SProductParameter* CProductEditor::FindDefinition(int parameterId)
{
  return products::FindProductParameter(Definitions(), parameterId);
}

// A catalog unit of "-" stands for no unit, and the name is then shown without brackets.
std::string CProductEditor::KeyText(const SProductParameter& definition)
{
  if (definition.CatalogUnit == "-")
    return definition.Name;
  return definition.Name + " [" + definition.CatalogUnit + "]";
}

// The order of the protocol texts is a contract: position plus one is the stored value, in
// ValueText and ParseValue alike. The list is empty for parameters that are typed freely.
std::vector<std::string> CProductEditor::PickList(int parameterId)
{
  std::vector<std::string> choices;
  if (parameterId == kProtocolParameter)
    for (int id : kProtocolTexts)
      choices.push_back(LoadText(id));
  else if (parameterId == kDirectionParameter)
    choices = {LoadText(kPositiveText), LoadText(kNegativeText)};
  return choices;
}

// With three protocols, 2 gives the second text, 7 gives "7" and anything below 1 gives an empty
// text. A direction is negative only when its truncated value is 0.
std::string CProductEditor::ValueText(int parameterId, double value)
{
  const int64_t n = Truncated(value);
  if (parameterId == kDirectionParameter)
    return LoadText(n == 0 ? kNegativeText : kPositiveText);
  if (parameterId == kProtocolParameter) {
    if (n < 1)
      return {};
    const std::vector<std::string> choices = PickList(parameterId);
    // A protocol the list does not know keeps its number, so that an untouched row commits it unchanged.
    return n <= static_cast<int64_t>(choices.size()) ? choices[static_cast<size_t>(n - 1)] : std::to_string(n);
  }
  return FormatTwoDecimals(value);
}

// Only free numbers can fail here. For the two pick lists an unknown text yields 0.0 and still
// returns true.
bool CProductEditor::ParseValue(int parameterId, const std::string& text, double& value)
{
  if (parameterId == kDirectionParameter) {
    value = text == LoadText(kPositiveText) ? 1.0 : 0.0;
    return true;
  }
  if (parameterId == kProtocolParameter) {
    const std::vector<std::string> choices = PickList(parameterId);
    value = 0.0;
    for (size_t i = 0; i < choices.size(); ++i)
      if (!text.empty() && choices[i] == text)
        value = static_cast<double>(i + 1);
    return true;
  }
  return ParseDouble(text, value);
}

std::string CProductEditor::GetTypeText(const SProductType& type) const
{
  return m_database ? m_database->GetCategoryName(type.Id) : std::string();
}

// Parameters without a definition get no row, so a row's position need not match its position in
// ParameterIds.
void CProductEditor::ShowType(const SProductType& type)
{
  m_rows.clear();
  m_rows.reserve(type.ParameterIds.size());
  for (int id : type.ParameterIds) {
    const SProductParameter* d = FindDefinition(id);
    if (!d)
      continue;
    m_rows.push_back({id, d->Name, d->CatalogUnit, std::string(), 0.0});
  }
  m_currentType = type;
}

void CProductEditor::ShowProductValues(const CProduct& product)
{
  m_rows.clear();
  m_rows.reserve(m_currentType.ParameterIds.size());
  for (int id : m_currentType.ParameterIds) {
    const SProductParameter* d = FindDefinition(id);
    double v = 0.0;
    if (!d || !product.GetParameterValue(id, v))
      continue;
    // The row keeps the full number beside the rounded text: 4096.125 is shown with two decimals,
    // yet stays 4096.125 as long as the text is not edited.
    m_rows.push_back({id, d->Name, d->CatalogUnit, ValueText(id, v), v});
  }
}

// Outside edit mode the current id stays as it is. In edit mode a database is required.
void CProductEditor::TakeProductName(const std::string& name)
{
  if (m_editMode)
    m_currentId = m_database->GetProductId(name);
}

bool CProductEditor::HasEmptyValue(const std::vector<std::string>& texts)
{
  for (const std::string& t : texts)
    if (t.empty())
      return true;
  return false;
}

// An empty name is no fault yet; CheckCommit reports it as NotReady.
std::string CProductEditor::NameRefusal(const std::string& name)
{
  return name.empty() ? std::string() : FileNameFaultText(name);
}

std::string CProductEditor::MissingText(const std::string& name, const std::vector<std::string>& texts) const
{
  bool begun = !name.empty();
  std::string missing;
  auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "„" : ", „") + what + "“"; };
  if (name.empty())
    add(LoadText(kNameCaptionText));
  for (size_t i = 0; i < m_rows.size() && i < texts.size(); ++i) {
    if (!texts[i].empty())
      begun = true;
    else
      add(m_rows[i].Name);
  }
  // Silent while the form is untouched and once it is complete; only a form that was begun and has
  // gaps gets a message.
  if (!begun || (!name.empty() && !HasEmptyValue(texts)))
    return {};
  std::string text = LoadText(kMissingText);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, missing);
  return text;
}

// Returns true only if a row took a new value. With two number rows and the texts "x" and "5", the
// second is taken and the result is true, although refusedRow is 0, so callers need to look at
// both. With "12" and an empty text nothing is taken.
bool CProductEditor::ReadValues(const std::vector<std::string>& texts, int& refusedRow, std::string& message)
{
  refusedRow = -1;
  message.clear();
  // Every changed text is checked before anything is taken, so that a wrong value is
  // refused while it is typed, not only once the last row is filled.
  std::vector<bool> refused(m_rows.size(), false);
  for (size_t i = 0; i < m_rows.size() && i < texts.size(); ++i) {
    const SParameterRow& row = m_rows[i];
    if (texts[i].empty() || texts[i] == row.ValueText)
      continue;
    double value = 0.0;
    std::string reason;
    if (!ParseValue(row.ParameterId, texts[i], value))
      reason = "\"" + texts[i] + "\" ist keine Zahl";
    else
      reason = products::ProductValueFaultText(products::CheckProductValue(FindDefinition(row.ParameterId), value),
                                               FindDefinition(row.ParameterId));
    if (reason.empty())
      continue;
    refused[i] = true;
    if (refusedRow < 0) {
      refusedRow = static_cast<int>(i);
      message = row.Name + ": " + reason;
    }
  }
  if (HasEmptyValue(texts))
    return false;
  bool changed = false;
  for (size_t i = 0; i < m_rows.size() && i < texts.size(); ++i) {
    SParameterRow& row = m_rows[i];
    if (refused[i] || texts[i] == row.ValueText)
      continue;
    double value = 0.0;
    // The result needs no test: the same text was parsed in the first pass, and refused rows were
    // skipped above.
    ParseValue(row.ParameterId, texts[i], value);
    row.ValueText = texts[i];
    row.Value = value;
    changed = true;
  }
  return changed;
}

// The texts are only tested for being empty; the values checked are those in the rows, so
// ReadValues must have taken the texts before.
CProductEditor::eCommit CProductEditor::CheckCommit(const std::string& name, const std::vector<std::string>& texts,
                                                    std::string& message)
{
  message.clear();
  if (name.empty() || HasEmptyValue(texts))
    return eCommit::NotReady;
  if (message = NameRefusal(name); !message.empty())
    return eCommit::InvalidName;
  const int id = m_database->GetProductId(name);
  // Only a negative id blocks the name, and not when it is the current product's own: with
  // m_currentId -3, a name found as -3 passes and one found as -5 is taken.
  if (id < 0 && id != m_currentId) {
    message = LoadText(kNameTakenText);
    return eCommit::NameTaken;
  }
  // Values shown from a stored product were never typed here: they are checked too.
  std::vector<SProductValue> values;
  values.reserve(m_rows.size());
  for (const SParameterRow& row : m_rows)
    values.push_back({row.ParameterId, row.Value});
  std::string error;
  if (!products::CheckProductValues(Definitions(), values, error)) {
    message = error;
    return eCommit::InvalidValue;
  }
  return eCommit::Commit;
}

// The current id goes into the row record only, while the entry keeps 0; the name stands in both.
// The values come from the rows as ReadValues left them.
CProduct CProductEditor::BuildProduct(const std::string& name, const std::string& typeText) const
{
  SProductEntry entry;
  entry.Id = 0;
  entry.Name = name;
  entry.Type.Text = typeText;
  products::SProduct row;
  row.Id = m_currentId;
  row.Name = name;
  row.MainCategory = 0;
  row.SubCategory = m_currentType.Id;
  std::vector<SProductValue> values;
  values.reserve(m_rows.size());
  for (const SParameterRow& r : m_rows)
    values.push_back({r.ParameterId, r.Value});
  return CProduct(entry, row, values);
}

// In edit mode the id must follow the stored name, or the next CheckCommit could take the
// product's own name for another's.
void CProductEditor::AfterCommit(const std::string& name)
{
  TakeProductName(name);
}
