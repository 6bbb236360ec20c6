#include "TProductSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kDataSheetNamesId = 6;
constexpr int kDataSheetGroupsId = 2;

std::vector<SProductParameter>& Definitions()
{
  static std::vector<SProductParameter> definitions;
  return definitions;
}

// Group names compare byte by byte as signed characters: a UTF-8 lead byte sorts
// before ASCII at the first difference, as the catalogue's lists always showed it.
bool GroupNameLess(const SProductGroup& a, const SProductGroup& b)
{
  const std::string& x = a.Name;
  const std::string& y = b.Name;
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    const auto cx = static_cast<signed char>(x[i]);
    const auto cy = static_cast<signed char>(y[i]);
    if (cx != cy)
      return cx < cy;
  }
  return x.size() < y.size();
}

// The value truncated toward zero, in decimal (2.9 gives 2, -2.9 gives -2).
std::string TruncatedText(double value)
{
  if (std::isnan(value))
    return "0";
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (value >= kLimit)
    return std::to_string(std::numeric_limits<int64_t>::max());
  if (value < -kLimit)
    return std::to_string(std::numeric_limits<int64_t>::min());
  return std::to_string(static_cast<int64_t>(value));
}

}  // namespace

TProductSelector::TProductSelector(TDriveSystemsDB* database, const SProductCategory& category)
  : m_database(database), m_category(category)
{
}

const std::vector<SProductParameter>& TProductSelector::GetParameterDefinitions()
{
  return Definitions();
}

void TProductSelector::Update()
{
  if (Definitions().empty())
    m_database->GetProductParameters(Definitions());
  if (m_catalogueGroups.empty())
    m_catalogueGroups = BuildGroups(eSource::Catalogue);
  std::vector<SProductGroup> shown = m_catalogueGroups;
  std::vector<SProductGroup> user = BuildGroups(eSource::User);
  shown.insert(shown.end(), std::make_move_iterator(user.begin()), std::make_move_iterator(user.end()));
  m_groups = std::move(shown);
}

std::vector<SProductGroup> TProductSelector::BuildGroups(eSource source)
{
  const std::vector<SProductParameter>& definitions = Definitions();
  std::vector<SProductGroup> result;
  for (const SProductType& type : m_category.Types) {
    std::vector<products::SProduct> rows;
    if (source == eSource::Catalogue)
      m_database->GetCatalogProducts(m_category.Category, type.Id, rows);
    else
      m_database->GetUserProducts(m_category.Category, type.Id, rows);

    // Only this type's groups are searched: groups of different types never merge.
    const size_t first = result.size();
    for (const products::SProduct& row : rows) {
      auto group = std::find_if(result.begin() + static_cast<std::ptrdiff_t>(first), result.end(),
                                [&](const SProductGroup& g) { return g.Name == row.Group; });
      if (group == result.end()) {
        SProductGroup added;
        added.Name = row.Group;
        added.ImagesId = row.Images_Id;
        added.ImageFileName = row.FileName;
        added.Type = type;
        const int n = type.Parameter1.ParameterId;
        if (n >= 1 && static_cast<size_t>(n) <= definitions.size()) {
          // The n-th definition read describes parameter n.
          const SProductParameter& d = definitions[static_cast<size_t>(n - 1)];
          added.Type.Parameter1.Name = d.Name;
          added.Type.Parameter1.ShortName = d.ShortName;
          added.Type.Parameter1.Unit = d.CatalogUnit == "-" ? std::string() : d.CatalogUnit;
        }
        result.push_back(std::move(added));
        group = result.end() - 1;
      }
      SProductEntry entry = MakeProductEntry(row);
      entry.GroupName = group->Name;
      entry.ImagesId = group->ImagesId;
      entry.ImageFileName = group->ImageFileName;
      entry.Type = group->Type;
      group->Entries.push_back(std::move(entry));
    }
  }
  std::sort(result.begin(), result.end(), GroupNameLess);
  return result;
}

bool TProductSelector::SelectProduct(int productId, std::string& error)
{
  error.clear();
  for (const SProductGroup& g : m_groups)
    for (const SProductEntry& e : g.Entries)
      if (e.Id == productId)
        return SelectEntry(e, error);
  return false;
}

bool TProductSelector::SelectProductByName(const std::string& name, std::string& error)
{
  error.clear();
  for (const SProductGroup& g : m_groups)
    for (const SProductEntry& e : g.Entries)
      if (e.Name == name)
        return SelectEntry(e, error);
  return false;
}

void TProductSelector::SelectProduct(int productId)
{
  std::string error;
  SelectProduct(productId, error);
}

void TProductSelector::SelectProductByName(const std::string& name)
{
  std::string error;
  SelectProductByName(name, error);
}

bool TProductSelector::SelectEntry(const SProductEntry& found, std::string& error)
{
  SProductEntry entry = found;
  products::SProduct row;
  std::vector<SProductValue> values;
  // A product without the values it has would be handed on as one with none.
  if (m_database->GetProduct(entry.Id, row) && !m_database->ReadProductData(entry.Id, values, error))
    return false;

  if (entry.Type.Parameter1.ParameterId != 0) {
    std::vector<SProductValue> keyValues;
    m_database->GetProductData(entry.Id, keyValues);
    for (const SProductValue& v : keyValues) {
      if (v.ParameterId == entry.Type.Parameter1.ParameterId)
        entry.Info = TruncatedText(v.Value);
      else if (v.ParameterId == entry.Type.Parameter2.ParameterId)
        entry.Info += " / " + TruncatedText(v.Value);
    }
  }
  if (entry.Type.Id != 0)
    entry.Type.Text = m_database->GetCategoryName(entry.Type.Id);
  m_product = CProduct(entry, row, values);
  return true;
}

std::string TProductSelector::GetDataSheetLink()
{
  std::vector<SDocumentation> documents;
  if (!m_database->GetDocumentations(m_product.Entry.Id, documents))
    return {};
  for (const SDocumentation& d : documents)
    if (d.DocumentationNamesId == kDataSheetNamesId && d.DocumentationGroupsId == kDataSheetGroupsId)
      return d.Link;
  return {};
}

bool TProductSelector::GetImage(int imagesId, std::ostream& out)
{
  return m_database->GetImage(imagesId, out);
}
