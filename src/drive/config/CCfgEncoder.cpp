/*
 * Moves an encoder between the group's drive data, which is the working copy, the device settings
 * and the product database. UpdateFromProductDatabase looks the record up by name; a hit, or a
 * record newly saved as a user product, ends in StoreWithConnector. ApplyProduct builds a fresh
 * record from a product and leaves the connector out, so the old connector has to be kept and put
 * back afterwards. CreateProduct goes the other way, from record to product parameters.
 */
#include "CCfgEncoder.h"

#include <cmath>

#include "CCfgDrive.h"
#include "CDeviceSettings.h"
#include "ISys.h"
#include "ProductParameterIds.h"
#include "ProductValues.h"

using namespace products;

namespace {

constexpr int kMainCategoryEncoder = 3;

}  // namespace

CCfgEncoder::CCfgEncoder(TDriveSystemsDB* database, CCfgDrive* group) : CCfgProduct(database), m_group(group)
{
  // The first lookup runs while m_initialised is still false, so an ApplyProduct during it changes
  // the drive data but saves no user product.
  UpdateFromProductDatabase();
  m_initialised = true;
}

bool CCfgEncoder::IsAvailable()
{
  return m_group->IsDriveSystemSet() && !GetValueText().empty();
}

std::string CCfgEncoder::GetValueText()
{
  const SEncoder& encoder = m_group->GetDriveData().GetEncoder();
  const std::string resolution = std::to_string(encoder.LinesPerRevolution);
  switch (encoder.Type) {
    case eEncoderIncremental:
    case eEncoderIncrementalIndex:
      return JoinValueTexts({encoder.Name, LoadText(2571), resolution + " " + LoadText(2572)});
    case eEncoderAbsolute:
      return JoinValueTexts({encoder.Name, encoder.KindText + " " + LoadText(encoder.MultiturnBits > 0 ? 2573 : 2574),
                             resolution + " " + LoadText(2583)});
    // The empty text for every other type is also what makes IsAvailable return false.
    default:
      return {};
  }
}

void CCfgEncoder::ApplyProduct(const CProduct& product)
{
  SEncoder encoder;
  encoder.Id = product.Row.Id;
  encoder.Name = product.Row.Name;
  encoder.Type = product.Row.SubCategory;
  encoder.KindText = product.Entry.Type.Text;
  encoder.Protocol = eAEProtocolSsi;
  double value = 0.0;
  // When the getter returns false, the field keeps the default of SEncoder, here and below.
  if (product.GetParameterValue(ePpEncoderLines, value))
    encoder.LinesPerRevolution = RoundToInt32(value);
  if (encoder.Type == eEncoderAbsolute) {
    if (product.GetParameterValue(ePpAbsoluteProtocol, value))
      encoder.Protocol = RoundToInt32(value);
    if (product.GetParameterValue(ePpSingleturnBits, value))
      encoder.SingleturnBits = RoundToInt32(value);
    if (product.GetParameterValue(ePpMultiturnBits, value))
      encoder.MultiturnBits = RoundToInt32(value);
    // The resolution of an absolute encoder follows from its bits and replaces a line count read
    // above: 12 singleturn bits give 4096.
    encoder.LinesPerRevolution = RoundToInt32(std::ldexp(1.0, encoder.SingleturnBits));
  } else if (encoder.Type == eEncoderIncrementalIndex) {
    if (product.GetParameterValue(ePpIndexRisingEdge, value))
      encoder.IndexRisingEdge = RoundToInt32(value) != 0;
  }
  m_group->GetDriveData().SetEncoder(encoder);
  // Only ids of 0 or below are written back as user products, and only once construction is over.
  if (m_initialised && encoder.Id <= 0)
    StoreUserProduct(encoder.Id, encoder.Name, kMainCategoryEncoder, product.Row.SubCategory, product.Values);
}

void CCfgEncoder::StoreWithConnector(const SConnector& connector)
{
  // The record is fetched again because ApplyProduct may have replaced it; only the connector
  // comes from the caller. Without device settings just the working copy changes.
  SEncoder encoder = m_group->GetDriveData().GetEncoder();
  encoder.Connector = connector;
  m_group->GetDriveData().SetEncoder(encoder);
  if (CDeviceSettings* settings = m_group->GetDeviceSettings())
    settings->GetDriveData()->SetEncoder(encoder);
}

void CCfgEncoder::UpdateFromProductDatabase()
{
  // A copy, not a reference: it still holds the connector and the name after the working record
  // has been replaced.
  const SEncoder encoder = m_group->GetDriveData().GetEncoder();
  bool found = false;
  // Values that cannot be read leave the record as it is: it is not a new encoder either.
  if (!SelectProductOrTell(encoder.Name, found))
    return;
  if (found) {
    StoreWithConnector(encoder.Connector);
    return;
  }
  if (encoder.Name.empty() || encoder.PartOfMotor)
    return;
  const CProduct product = CreateProduct(encoder);
  // The new product is looked up again by name after the save, and the device settings get the
  // record only if both steps succeed.
  if (GetDatabase()->SaveUserProduct(0, product.Entry.Name, product.Row.MainCategory, product.Row.SubCategory,
                                     product.Values) &&
      SelectProductOrTell(product.Entry.Name, found) && found)
    StoreWithConnector(encoder.Connector);
}

void CCfgEncoder::SetConnector(const SConnector& connector)
{
  // Changes the working copy alone, unlike StoreWithConnector.
  SEncoder encoder = m_group->GetDriveData().GetEncoder();
  encoder.Connector = connector;
  m_group->GetDriveData().SetEncoder(encoder);
}

void CCfgEncoder::ResetEncoder()
{
  m_group->GetDriveData().SetEncoder(SEncoder{});
}

CProduct CCfgEncoder::CreateProduct(const SEncoder& encoder)
{
  SProductEntry entry;
  entry.Name = encoder.Name;
  products::SProduct row;
  row.Id = encoder.Id;
  row.Name = encoder.Name;
  row.MainCategory = kMainCategoryEncoder;
  row.SubCategory = encoder.Type;
  std::vector<SProductValue> values;
  const auto add = [&values](int parameter, double value) {
    SProductValue v;
    if (MakeParamValue(parameter, value, v))
      values.push_back(v);
  };
  // Written for absolute encoders too, although ApplyProduct derives their resolution from the
  // singleturn bits.
  add(ePpEncoderLines, encoder.LinesPerRevolution);
  if (encoder.Type == eEncoderAbsolute) {
    add(ePpAbsoluteProtocol, encoder.Protocol);
    add(ePpSingleturnBits, encoder.SingleturnBits);
    add(ePpMultiturnBits, encoder.MultiturnBits);
  } else if (encoder.Type == eEncoderIncrementalIndex) {
    add(ePpIndexRisingEdge, encoder.IndexRisingEdge ? 1.0 : 0.0);
  }
  return CProduct(entry, row, values);
}
