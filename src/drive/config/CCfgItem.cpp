/*
 * Supplies the neutral behaviour that configuration items inherit and binds product items to the
 * product database. A derived item overrides only the answers it needs; the base is available, has
 * empty texts and writes no defaults. Product selection runs from name to id, from id to row and
 * values, and hands both as one CProduct to the virtual ApplyProduct. Unreadable values leave
 * SelectProduct as an exception, which SelectProductOrTell turns into a message.
 */
#include "CCfgItem.h"

#include <cstdlib>

#include "ISys.h"
#include "StringTable.h"

namespace {

constexpr int kTextProductUnreadable = 18620;  // "%s" product, "%s" reason
constexpr int kTextProductNotStored = 18621;   // "%s" product, "%s" reason

// The database's parameter definitions, shared by every product item for the program's life.
std::vector<SProductParameter>& ProductParameters()
{
  // Built at the first call, so it does not depend on the order in which static objects are
  // initialised.
  static std::vector<SProductParameter> parameters;
  return parameters;
}

}  // namespace

bool CCfgItem::IsAvailable()
{
  return true;
}

std::string CCfgItem::GetValueText()
{
  return {};
}

std::string CCfgItem::GetHintText()
{
  return {};
}

void CCfgItem::SetDefaults() {}

void CCfgItem::SetInfo(const SCfgItemInfo& info)
{
  m_imageIndex = info.ImageIndex;
  m_title = info.Title;
}

std::string CCfgItem::GetValueTextOrDash()
{
  std::string text = GetValueText();
  return text.empty() ? "-" : text;
}

std::string CCfgItem::GetHint()
{
  return GetHintText();
}

bool IsCfgItemAvailable(const CCfgItem* item)
{
  // IsAvailable is not const, so the cast is needed to ask through a const pointer. The item must
  // not be null.
  return const_cast<CCfgItem*>(item)->IsAvailable();
}

std::string JoinValueTexts(const std::vector<std::string>& texts)
{
  std::string joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0)
      joined += " | ";
    joined += texts[i];
  }
  return joined;
}

int RoundToTens(int value)
{
  // Widened first because the magnitude of the smallest int does not fit an int. 7 stays 7 instead
  // of becoming 0, 27 becomes 20 and -27 becomes -20.
  if (std::abs(static_cast<long long>(value)) <= 10)
    return value;
  return value / 10 * 10;
}

EProductDataError::EProductDataError(const std::string& product, const std::string& reason)
  : std::runtime_error(platform::LoadString(kTextProductUnreadable, {product, reason}))
{
}

CCfgProduct::CCfgProduct(TDriveSystemsDB* database) : m_database(database)
{
  if (ProductParameters().empty() && m_database)
    m_database->GetProductParameters(ProductParameters());
}

void CCfgProduct::ApplyProduct(const CProduct& /*product*/) {}

bool CCfgProduct::SelectProduct(int productId)
{
  if (productId == 0)
    return false;
  products::SProduct row;
  if (!m_database->GetProduct(productId, row))
    return false;
  std::vector<SProductValue> values;
  std::string reason;
  // A product without its values would set the drive's record to zeros.
  if (!m_database->ReadProductData(productId, values, reason))
    throw EProductDataError(row.Name, reason);
  SProductEntry entry = MakeProductEntry(row);
  entry.Type.Text = m_database->GetCategoryName(row.SubCategory);
  const CProduct product(entry, row, values);
  ApplyProduct(product);
  return true;
}

bool CCfgProduct::SelectProductByName(const std::string& name)
{
  if (name.empty())
    return false;
  return SelectProduct(m_database->GetProductId(name));
}

bool CCfgProduct::SelectProductOrTell(const std::string& name, bool& found)
{
  // Cleared first, so it is false when the selection throws. The return value only says that no
  // read error occurred: an empty name gives true with found false.
  found = false;
  try {
    found = SelectProductByName(name);
    return true;
  } catch (const EProductDataError& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
    return false;
  }
}

void CCfgProduct::StoreUserProduct(int id, const std::string& name, int mainCategory, int subCategory,
                                   const std::vector<SProductValue>& values)
{
  std::string reason;
  if (!m_database->SaveUserProduct(id, name, mainCategory, subCategory, values, reason))
    GetSys().ShowMessage(platform::LoadString(kTextProductNotStored, {name, reason}), eMsgWarning, eMsgOk);
}

bool CCfgProduct::MakeParamValue(int parameterId, double value, SProductValue& out)
{
  // When no definition matches, out is left untouched.
  for (const SProductParameter& p : ProductParameters())
    if (p.Id == parameterId) {
      out = {parameterId, value};
      return true;
    }
  return false;
}

const std::vector<SProductParameter>& CCfgProduct::GetProductParameters()
{
  return ProductParameters();
}
