// The item base: defaults, summary helpers and product selection against the real catalogue.
#include <gtest/gtest.h>

#include "CCfgItem.h"
#include "CfgFixture.h"

using namespace cfg_test;

namespace {

// Overrides nothing, so the test sees the defaults of the base class.
class CPlainItem final : public CCfgItem
{
};

// Records what SelectProduct hands over.
class CRecordingProduct final : public CCfgProduct
{
public:
  using CCfgProduct::CCfgProduct;
  // Keeps a copy of each product, so a test can tell no call from one call and look at the content
  // later.
  void ApplyProduct(const CProduct& product) override { Applied.push_back(product); }
  std::vector<CProduct> Applied;
};

}  // namespace

TEST(CfgItem, BaseItemWithoutInfoAndAfterSetInfo)
{
  CPlainItem item;
  EXPECT_EQ(item.GetImageIndex(), -1);
  EXPECT_EQ(item.GetTitle(), "dummy");
  EXPECT_TRUE(item.IsAvailable());
  EXPECT_TRUE(IsCfgItemAvailable(&item));
  // An item without a value text shows a dash.
  EXPECT_EQ(item.GetValueTextOrDash(), "-");
  EXPECT_EQ(item.GetHint(), "");
  item.SetInfo({7, "Motor"});
  EXPECT_EQ(item.GetImageIndex(), 7);
  EXPECT_EQ(item.GetTitle(), "Motor");
}

// Empty texts keep their place: A, an empty text and C give two separators with nothing between
// them.
TEST(CfgItem, JoinValueTexts)
{
  const struct {
    std::vector<std::string> Texts;
    std::string Joined;
  } cases[] = {
    {{}, ""},
    {{"A"}, "A"},
    {{"A", "B"}, "A | B"},
    {{"A", "", "C"}, "A |  | C"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JoinValueTexts(c.Texts), c.Joined);
}

TEST(CfgItem, RoundToTens)
{
  // Despite the name, digits are cut towards zero: 19 gives 10 and -19 gives -10. Values below ten
  // stay as they are, so 7 does not turn into 0. The smallest int is written as a subtraction
  // because its magnitude does not fit an int literal.
  const std::pair<int, int> cases[] = {{10, 10}, {-10, -10}, {11, 10}, {19, 10}, {-19, -10}, {15, 10},
                                       {-15, -10}, {123, 120}, {0, 0}, {7, 7}, {-2147483647 - 1, -2147483640}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(RoundToTens(in), out) << in;
}

class CfgProduct : public CCfgFixture
{
};

TEST_F(CfgProduct, SelectsCatalogueAndUserProductsOnly)
{
  CRecordingProduct item(Database.get());
  // Id 0, an empty name and unknown ids or names are refused without ApplyProduct being called.
  EXPECT_FALSE(item.SelectProduct(0));
  EXPECT_FALSE(item.SelectProductByName(""));
  EXPECT_FALSE(item.SelectProductByName("No such motor"));
  EXPECT_FALSE(item.SelectProduct(99999));
  EXPECT_TRUE(item.Applied.empty());

  ASSERT_TRUE(item.SelectProductByName("IE3-1024"));
  ASSERT_EQ(item.Applied.size(), 1u);
  const CProduct& product = item.Applied[0];
  EXPECT_EQ(product.Row.Name, "IE3-1024");
  EXPECT_EQ(product.Row.SubCategory, 31);
  EXPECT_EQ(product.Entry.Type.Text, "Inkrementalencoder");
  double lines = 0;
  EXPECT_TRUE(product.GetParameterValue(23, lines));
  EXPECT_EQ(lines, 1024);
}

TEST_F(CfgProduct, ParameterValuesOnlyForDefinedParameters)
{
  CRecordingProduct item(Database.get());
  ASSERT_FALSE(CCfgProduct::GetProductParameters().empty());
  // Start values that no success would leave behind, so an untouched result can be recognised.
  SProductValue value{-1, -1.0};
  EXPECT_FALSE(CCfgProduct::MakeParamValue(9999, 2.0, value));
  EXPECT_EQ(value.ParameterId, -1);
  EXPECT_TRUE(CCfgProduct::MakeParamValue(23, 512.0, value));
  EXPECT_EQ(value.ParameterId, 23);
  EXPECT_EQ(value.Value, 512.0);
}
