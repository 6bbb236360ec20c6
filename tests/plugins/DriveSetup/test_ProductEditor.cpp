// The product editor's rules against the shipped catalogue and a user file of the test's own.
#include <gtest/gtest.h>

#include "CParameter.h"
#include "CProductEditor.h"
#include "ISys.h"
#include "ProductsFixture.h"

namespace {

using products_test::CProductsFixture;

SProductType Type(int id, std::vector<int> parameterIds)
{
  SProductType t;
  t.Id = id;
  t.ParameterIds = std::move(parameterIds);
  return t;
}

SProductCategory Encoders()
{
  SProductCategory c;
  c.Category = products::ePcEncoder;
  c.Types = {Type(31, {23, 56}), Type(33, {23, 53, 54, 55})};
  return c;
}

std::vector<std::string> Keys(const std::vector<SParameterRow>& rows)
{
  std::vector<std::string> keys;
  for (const SParameterRow& r : rows)
    keys.push_back(CProductEditor::KeyText(*CProductEditor::FindDefinition(r.ParameterId)));
  return keys;
}

class ProductEditorModel : public CProductsFixture
{
protected:
  void SetUp() override
  {
    CProductsFixture::SetUp();
    SetDecimalSeparator('.');
  }
  void TearDown() override
  {
    SetDecimalSeparator('\0');
    CProductsFixture::TearDown();
  }
};

TEST_F(ProductEditorModel, RowsOfATypeAndOfAProduct)
{
  CProductEditor editor(db.get(), Encoders());
  // 999 has no definition: no row. "-" units show the name alone.
  editor.ShowType(Type(33, {23, 999, 53, 55}));
  ASSERT_EQ(editor.GetRows().size(), 3u);
  EXPECT_EQ(editor.GetCurrentType().Id, 33);
  const std::string lines = CProductEditor::FindDefinition(23)->Name;
  EXPECT_EQ(Keys(editor.GetRows())[0], lines + " [Imp/U]");
  EXPECT_EQ(Keys(editor.GetRows())[2], CProductEditor::FindDefinition(55)->Name);
  for (const SParameterRow& r : editor.GetRows())
    EXPECT_EQ(r.ValueText, "");

  // A product shows only the parameters it has a value for, with full precision kept.
  SProductParameter empty{23, "Name", "", "", "", 1, 1, false};
  EXPECT_EQ(CProductEditor::KeyText(empty), "Name []");
  CProduct product({}, {}, {{23, 4096.125}, {55, 2.0}});
  editor.ShowProductValues(product);
  ASSERT_EQ(editor.GetRows().size(), 2u);
  EXPECT_EQ(editor.GetRows()[0].ValueText, "4096.13");
  EXPECT_EQ(editor.GetRows()[0].Value, 4096.125);
  EXPECT_EQ(editor.GetRows()[1].ValueText, "SSI");
}

TEST_F(ProductEditorModel, ValueTextsAndNumbersOfPickListsAndFreeNumbers)
{
  struct
  {
    int Id;
    double Value;
    const char* Text;
  } shown[] = {
    {55, 0.0, ""}, {55, 1.9, "BiSS-C"}, {55, 2.0, "SSI"}, {55, 3.0, "SSI mit Gray-Code"}, {55, 5.0, "5"},
    {56, 0.0, "Negativ"}, {56, 1.0, "Positiv"}, {56, -1.0, "Positiv"},
    {23, 2.0, "2"}, {23, 2.345, "2.35"}, {23, 0.004, "0"}, {23, -0.001, "0"}, {23, 1e6, "1000000"},
  };
  for (const auto& c : shown)
    EXPECT_EQ(CProductEditor::ValueText(c.Id, c.Value), c.Text) << c.Id << " " << c.Value;

  struct
  {
    int Id;
    const char* Text;
    bool Ok;
    double Value;
  } parsed[] = {
    {55, "SSI mit Gray-Code", true, 3.0}, {55, "", true, 0.0}, {55, "irgendwas", true, 0.0},
    {56, "Negativ", true, 0.0}, {56, "Positiv", true, 1.0}, {56, "", true, 0.0},
    {23, "12.5", true, 12.5}, {23, ".", false, 0.0}, {23, "1.2.3", false, 0.0},
  };
  for (const auto& c : parsed) {
    double v = 0.0;
    EXPECT_EQ(CProductEditor::ParseValue(c.Id, c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }

  SetDecimalSeparator(',');
  EXPECT_EQ(CProductEditor::ValueText(23, 2.5), "2,5");
  double v = 0.0;
  EXPECT_TRUE(CProductEditor::ParseValue(23, "2,5", v));
  EXPECT_EQ(v, 2.5);
}

TEST_F(ProductEditorModel, TypedValuesAreCheckedBeforeTheyAreTaken)
{
  CProductEditor editor(db.get(), Encoders());
  editor.ShowType(Type(33, {23, 53, 54}));  // all three integer parameters
  int refused = 0;
  std::string message;

  // Nothing is taken while a row is empty, but a wrong value is named at once.
  EXPECT_FALSE(editor.ReadValues({"1024.5", "", ""}, refused, message));
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(message, CProductEditor::FindDefinition(23)->Name + ": muss eine ganze Zahl sein");
  EXPECT_EQ(editor.GetRows()[0].ValueText, "");

  EXPECT_TRUE(editor.ReadValues({"1024", "12", "0"}, refused, message));
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(editor.GetRows()[2].Value, 0.0);

  // A refused row keeps its last value; the others are taken.
  EXPECT_TRUE(editor.ReadValues({"2048", ".", "99999999999"}, refused, message));
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(message, CProductEditor::FindDefinition(53)->Name + ": \".\" ist keine Zahl");
  EXPECT_EQ(editor.GetRows()[0].Value, 2048.0);
  EXPECT_EQ(editor.GetRows()[1].ValueText, "12");
  EXPECT_EQ(editor.GetRows()[1].Value, 12.0);
  EXPECT_EQ(editor.GetRows()[2].Value, 0.0);
  EXPECT_FALSE(editor.ReadValues({"2048", "12", "0"}, refused, message));  // nothing changed
}

TEST_F(ProductEditorModel, CommitNeedsAFreeNameAndValuesThatFit)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Meiner", 3, 31, {{23, 100.0}}));
  ASSERT_TRUE(db->SaveUserProduct(0, "Fremder", 3, 31, {{23, 200.0}}));
  CProductEditor editor(db.get(), Encoders());
  editor.SetEditMode(true);
  editor.ShowType(Type(31, {23}));
  editor.TakeProductName("Meiner");
  EXPECT_EQ(editor.GetCurrentId(), db->GetProductId("Meiner"));
  int refused = 0;
  std::string message;
  ASSERT_TRUE(editor.ReadValues({"300"}, refused, message));

  using C = CProductEditor::eCommit;
  EXPECT_EQ(editor.CheckCommit("", {"300"}, message), C::NotReady);
  EXPECT_EQ(editor.CheckCommit("Meiner", {""}, message), C::NotReady);
  EXPECT_EQ(editor.CheckCommit("Meiner", {"300"}, message), C::Commit);     // its own name
  EXPECT_EQ(editor.CheckCommit("Neu", {"300"}, message), C::Commit);        // a free name
  EXPECT_EQ(editor.CheckCommit("IE2-256", {"300"}, message), C::Commit);    // a catalogue name passes
  EXPECT_EQ(editor.CheckCommit("Fremder", {"300"}, message), C::NameTaken);
  EXPECT_EQ(message, "Produktname existiert bereits!");

  const CProduct p = editor.BuildProduct("Meiner", "Inkrementalencoder");
  EXPECT_EQ(p.Entry.Id, 0);
  EXPECT_EQ(p.Entry.Name, "Meiner");
  EXPECT_EQ(p.Entry.Type.Text, "Inkrementalencoder");
  EXPECT_EQ(p.Row.Id, editor.GetCurrentId());
  EXPECT_EQ(p.Row.MainCategory, 0);
  EXPECT_EQ(p.Row.SubCategory, 31);
  ASSERT_EQ(p.Values.size(), 1u);
  EXPECT_EQ(p.Values[0].ParameterId, 23);
  EXPECT_EQ(p.Values[0].Value, 300.0);

  // A stored value that its parameter cannot hold is named before anything is handed on.
  CProduct stored({}, {}, {{23, 1.5}});
  editor.ShowProductValues(stored);
  EXPECT_EQ(editor.CheckCommit("Meiner", {"1.5"}, message), C::InvalidValue);
  EXPECT_EQ(message, CProductEditor::FindDefinition(23)->Name + ": muss eine ganze Zahl sein");

  // Outside edit mode the committed row never names a stored product.
  CProductEditor plain(db.get(), Encoders());
  plain.TakeProductName("Meiner");
  EXPECT_EQ(plain.GetCurrentId(), 0);
}

}  // namespace
