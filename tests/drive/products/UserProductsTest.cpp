/*
 * Runs TDriveSystemsDB against a user product file and the shipped catalogue: saving, reading,
 * deleting, exporting and importing products. User products are addressed by negative ids, while
 * an import returns a positive number that has to be negated to reach the product. Refused writes
 * are checked by their return value, by the reason in the error text and by comparing a Snapshot
 * of the user file from before with one from after. The helpers further down assemble a valid
 * exchange file, and the hostile cases are made by replacing pieces of it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include "CSqlite.h"
#include "ProductExchangeFile.h"
#include "ProductsFixture.h"

namespace {

using products_test::CProductsFixture;
using products_test::ReadFile;
using products_test::Snapshot;
using products_test::WriteFile;
namespace fs = std::filesystem;

// Sorting by parameter id, the first member of each pair, keeps the comparisons independent of the
// order in which the database returns its rows.
std::vector<std::pair<int, double>> Pairs(const std::vector<SProductValue>& values)
{
  std::vector<std::pair<int, double>> out;
  for (const auto& v : values)
    out.emplace_back(v.ParameterId, v.Value);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(CProductsFixture, SaveCreatesUserProductsListedUnderUser)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "My motor", 1, 12, {{1, 24.0}, {8, 30.5}}));
  ASSERT_TRUE(db->SaveUserProduct(0, "My motor", 1, 12, {}));  // names are the caller's business
  std::vector<products::SProduct> rows;
  ASSERT_TRUE(db->GetUserProducts(1, 12, rows));
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) {
    EXPECT_LT(r.Id, 0);
    EXPECT_EQ(r.Group, "User");
    EXPECT_EQ(r.Images_Id, 0);
  }
  products::SProduct row;
  ASSERT_TRUE(db->GetProduct(rows[0].Id, row));
  EXPECT_EQ(row.Id, rows[0].Id);
  // The same product says "User" in the list above and "N/A" here, so the group a caller sees
  // depends on which call filled the row.
  EXPECT_EQ(row.Group, "N/A");
  EXPECT_FALSE(row.Catalog);
  std::vector<SProductValue> values;
  ASSERT_TRUE(db->GetProductData(rows[0].Id, values));
  // Only the first of the two equally named products was saved with values, so this also shows
  // that rows[0] is the one saved first.
  EXPECT_EQ(Pairs(values), (std::vector<std::pair<int, double>>{{1, 24.0}, {8, 30.5}}));
}

TEST_F(CProductsFixture, UpdateSetsAndAddsValuesAndKeepsTheRest)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Gear", 4, 41, {{21, 5.0}, {22, 1.0}, {30, 2.0}}));
  const int id = db->GetProductId("Gear");
  ASSERT_LT(id, 0);
  ASSERT_TRUE(db->SaveUserProduct(id, "Gear 2", 4, 42, {{21, 7.0}, {58, 3000.0}}));
  products::SProduct row;
  ASSERT_TRUE(db->GetProduct(id, row));
  EXPECT_EQ(row.Name, "Gear 2");
  EXPECT_EQ(row.SubCategory, 42);
  std::vector<SProductValue> values;
  ASSERT_TRUE(db->GetProductData(id, values));
  // Saving under an existing id merges: 21 goes from 5.0 to 7.0, 58 is added, and 22 and 30, which
  // the second call does not mention, keep their values.
  EXPECT_EQ(Pairs(values), (std::vector<std::pair<int, double>>{{21, 7.0}, {22, 1.0}, {30, 2.0}, {58, 3000.0}}));
}

TEST_F(CProductsFixture, RefusedWritesChangeNothing)
{
  // Gives the file a product and a value that a half-done write could disturb; the snapshot below
  // covers them.
  ASSERT_TRUE(db->SaveUserProduct(0, "Kept", 3, 31, {{23, 500.0}}));
  const std::string before = Snapshot(user);
  EXPECT_FALSE(db->SaveUserProduct(5, "Catalogue", 1, 11, {}));      // catalogue products are never written
  EXPECT_FALSE(db->SaveUserProduct(-999, "Gone", 1, 11, {{1, 2.0}}));  // no such user product
  // A value twice for one parameter fails the whole write, not only its second row.
  EXPECT_FALSE(db->SaveUserProduct(0, "Twice", 1, 11, {{1, 2.0}, {1, 3.0}}));
  EXPECT_FALSE(db->DeleteUserProduct("kept"));  // exact, letter case included
  EXPECT_EQ(Snapshot(user), before);
}

// A product without values and one whose values cannot be read are told apart, and a refused
// write says why.
TEST_F(CProductsFixture, ValuesThatCannotBeReadAndRefusedWritesSayWhy)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Full", 1, 12, {{1, 24.0}}));
  ASSERT_TRUE(db->SaveUserProduct(0, "Empty", 1, 12, {}));
  const int full = db->GetProductId("Full");
  const int empty = db->GetProductId("Empty");
  std::vector<SProductValue> values;
  std::string error;
  ASSERT_TRUE(db->ReadProductData(full, values, error)) << error;
  EXPECT_EQ(Pairs(values), (std::vector<std::pair<int, double>>{{1, 24.0}}));
  // Success with an empty list means that the product has no values. GetProductData returns false
  // for the same product, so its result alone cannot tell "no values" from "not readable".
  EXPECT_TRUE(db->ReadProductData(empty, values, error)) << error;
  EXPECT_TRUE(values.empty());
  EXPECT_FALSE(db->GetProductData(empty, values));
  EXPECT_TRUE(db->ReadProductData(1, values, error)) << error;  // the catalogue's
  EXPECT_FALSE(values.empty());

  const struct {
    const char* Case;
    int Id;
    std::vector<SProductValue> Values;
    // Only a part of the message is compared, so "UNIQUE" is found whatever text SQLite puts
    // around it.
    const char* Reason;
  } refused[] = {
    {"catalogue", 5, {}, "Ein Katalogprodukt wird nie überschrieben."},
    {"gone", -999, {{1, 2.0}}, "Das Produkt steht nicht mehr in der Benutzer-Produktdatei."},
    {"twice", 0, {{1, 2.0}, {1, 3.0}}, "UNIQUE"},
    {"not whole", 0, {{20, 2.5}}, "muss eine ganze Zahl sein"},
  };
  for (const auto& r : refused) {
    // Cleared for each case, so that a reason left by the case before cannot satisfy the search
    // below.
    error.clear();
    EXPECT_FALSE(db->SaveUserProduct(r.Id, "x", 1, 12, r.Values, error)) << r.Case;
    EXPECT_NE(error.find(r.Reason), std::string::npos) << r.Case << ": " << error;
  }

  {
    // The inner block ends this second connection before db uses the file again. With the table
    // dropped, the file still exists but neither values can be read nor a product with values
    // saved.
    products::CSqliteDb file(user.string(), products::CSqliteDb::eOpen::ReadWrite);
    file.Exec("DROP TABLE ProductData");
  }
  // Filled on purpose: the check after the call shows that a failed read empties the list instead
  // of leaving old values in it.
  values = {{1, 1.0}};
  EXPECT_FALSE(db->ReadProductData(full, values, error));
  EXPECT_TRUE(values.empty());
  EXPECT_NE(error.find("ProductData"), std::string::npos) << error;
  EXPECT_FALSE(db->SaveUserProduct(0, "x", 1, 12, {{1, 2.0}}, error));
  EXPECT_NE(error.find("ProductData"), std::string::npos) << error;

  fs::remove(user);
  EXPECT_FALSE(db->ReadProductData(full, values, error));
  EXPECT_NE(error.find("fehlt"), std::string::npos) << error;
  // Saved without values, so that the refusal can only come from the absent file and not from a
  // value.
  EXPECT_FALSE(db->SaveUserProduct(0, "x", 1, 12, {}, error));
  EXPECT_NE(error.find("Es gibt keine Benutzer-Produktdatei"), std::string::npos) << error;
}

TEST_F(CProductsFixture, DeleteRemovesTheFirstProductOfThatNameWithItsValues)
{
  // Holds both kinds of quote: pasted unescaped into an SQL statement, the name would end its
  // string literal early.
  const std::string name = "O'Neil's \"motor\"";
  ASSERT_TRUE(db->SaveUserProduct(0, name, 1, 12, {{1, 1.0}}));
  ASSERT_TRUE(db->SaveUserProduct(0, name, 1, 12, {{1, 2.0}}));
  std::vector<products::SProduct> rows;
  ASSERT_TRUE(db->GetUserProducts(1, 12, rows));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(db->DeleteUserProduct(name));
  std::vector<products::SProduct> left;
  ASSERT_TRUE(db->GetUserProducts(1, 12, left));
  ASSERT_EQ(left.size(), 1u);
  // With two products of one name, the one listed first goes and the other keeps its id.
  EXPECT_EQ(left[0].Id, rows[1].Id);
  std::vector<SProductValue> values;
  // The values of the deleted product are gone with it, while 2.0 below shows that the other
  // product kept its own.
  EXPECT_FALSE(db->GetProductData(rows[0].Id, values));
  ASSERT_TRUE(db->GetProductData(rows[1].Id, values));
  EXPECT_EQ(values[0].Value, 2.0);
}

TEST_F(CProductsFixture, WritesNeedAUserFileAndNeverReachTheCatalogue)
{
  const fs::path missing = dir / "missing.db";
  TDriveSystemsDB noUser(products_test::ShippedCatalogue(), missing.string());
  EXPECT_FALSE(noUser.SaveUserProduct(0, "x", 1, 11, {}));
  EXPECT_FALSE(noUser.DeleteUserProduct("x"));
  EXPECT_FALSE(noUser.ExportUserProduct("x", (dir / "x.xml").string()));
  // 0 is the failure result of an import; a successful one returns a number above 0.
  EXPECT_EQ(noUser.ImportUserProduct((dir / "x.xml").string()), 0);
  // Neither creating the object nor the refused calls may make the user file as a side effect.
  EXPECT_FALSE(fs::exists(missing));

  // A user path that names the catalogue file is refused; the fixture checks its bytes.
  TDriveSystemsDB same(products_test::ShippedCatalogue(), products_test::ShippedCatalogue());
  EXPECT_FALSE(same.SaveUserProduct(0, "x", 1, 11, {}));
  // The catalogue does have a product of this name, so a delete that reached the catalogue file
  // would find something to remove.
  EXPECT_FALSE(same.DeleteUserProduct("2232S024SR"));
}

TEST_F(CProductsFixture, ExportAndImportRoundTrip)
{
  // 0.1 + 0.2 is not the double nearest to 0.3. An export that wrote fewer than 17 significant
  // digits could turn it into 0.3, and the exact comparison below would fail.
  ASSERT_TRUE(db->SaveUserProduct(0, "Motor A", 1, 12, {{1, 24.0}, {3, 0.1 + 0.2}, {12, 4.0}}));
  const fs::path file = dir / "Motor A.xml";
  // Names are compared with letter case, and an export that finds no product must not leave a file
  // behind.
  EXPECT_FALSE(db->ExportUserProduct("Motor a", file.string()));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(db->ExportUserProduct("Motor A", file.string()));
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  // The file is two XML documents in a row, the product table and then the value table, so a
  // second declaration follows the one at position 0.
  EXPECT_NE(text.find("<?xml", 1), std::string::npos);

  std::string error;
  const int id = db->ImportUserProduct(file.string(), error);
  ASSERT_GT(id, 0) << error;
  EXPECT_TRUE(error.empty());
  products::SProduct row;
  // The import returned a positive number; the product is found under its negative.
  ASSERT_TRUE(db->GetProduct(-id, row));
  EXPECT_EQ(row.Name, "Motor A1");  // the name was taken
  EXPECT_EQ(row.SubCategory, 12);
  std::vector<SProductValue> original, imported;
  ASSERT_TRUE(db->GetProductData(db->GetProductId("Motor A"), original));
  ASSERT_TRUE(db->GetProductData(-id, imported));
  EXPECT_EQ(Pairs(imported), Pairs(original));  // doubles survive exactly
  // The same file again gets the next id. "Motor A" and "Motor A1" are both taken by now, so the
  // number behind the name goes on to 2.
  EXPECT_EQ(db->ImportUserProduct(file.string()), id + 1);
  ASSERT_TRUE(db->GetProduct(-(id + 1), row));
  EXPECT_EQ(row.Name, "Motor A2");
}

TEST_F(CProductsFixture, ImportTakesCatalogueNamesIntoAccountAndIgnoresLaterDocuments)
{
  // A product without values: its second document has no rows.
  ASSERT_TRUE(db->SaveUserProduct(0, "2232S024SR", 1, 11, {}));
  const fs::path file = dir / "p.xml";
  ASSERT_TRUE(db->ExportUserProduct("2232S024SR", file.string()));
  // With the user product gone, only the catalogue still holds the name, so the "1" added by the
  // import must come from looking there.
  ASSERT_TRUE(db->DeleteUserProduct("2232S024SR"));
  int id = db->ImportUserProduct(file.string());
  ASSERT_GT(id, 0);
  products::SProduct row;
  ASSERT_TRUE(db->GetProduct(-id, row));
  EXPECT_EQ(row.Name, "2232S024SR1");  // the catalogue has that name
  std::vector<SProductValue> values;
  // False here means that the product has no values: the empty second document added none.
  EXPECT_FALSE(db->GetProductData(-id, values));

  // The first document alone: the product without values; a third document is ignored.
  ASSERT_TRUE(db->SaveUserProduct(0, "Valued", 1, 11, {{2, 1.5}}));
  ASSERT_TRUE(db->ExportUserProduct("Valued", file.string()));
  const std::string text = ReadFile(file);
  // The search starts at 1 to skip the declaration at position 0, so this is where the value table
  // begins and the text before it is the product table alone.
  const size_t second = text.find("<?xml", 1);
  WriteFile(dir / "one.xml", text.substr(0, second));
  // The third document is not even well-formed; the import succeeds only if it stops reading after
  // the second.
  WriteFile(dir / "three.xml", text + "<?xml version=\"1.0\"?><junk");
  id = db->ImportUserProduct((dir / "one.xml").string());
  ASSERT_GT(id, 0);
  EXPECT_FALSE(db->GetProductData(-id, values));
  id = db->ImportUserProduct((dir / "three.xml").string());
  ASSERT_GT(id, 0);
  ASSERT_TRUE(db->GetProductData(-id, values));
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(CProductsFixture, SqlInNamesIsStoredAsText)
{
  // Pasted into an INSERT, the quote and bracket would close the statement and the DROP would run
  // as one of its own. Bound as a value it is plain text.
  const std::string name = "x'); DROP TABLE Products; --";
  ASSERT_TRUE(db->SaveUserProduct(0, name, 1, 11, {{1, 1.0}}));
  const fs::path file = dir / "sql.xml";
  ASSERT_TRUE(db->ExportUserProduct(name, file.string()));
  // Frees the name, so that the import can give it back unchanged, without a number added.
  ASSERT_TRUE(db->DeleteUserProduct(name));
  const int id = db->ImportUserProduct(file.string());
  ASSERT_GT(id, 0);
  products::SProduct row;
  ASSERT_TRUE(db->GetProduct(-id, row));
  EXPECT_EQ(row.Name, name);
  EXPECT_EQ(db->GetProductId(name), -id);
}

// A valid exchange file as our export writes it, with one value row per entry of `values`.
std::string Document(const std::string& table, const std::string& columns, const std::string& rows)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProductExchange Table=\"" + table + "\">\n<Columns>\n" +
         columns + "</Columns>\n<Rows>\n" + rows + "</Rows>\n</ProductExchange>\n";
}

// One column per line, in this order: adding or moving one shifts the line numbers expected by the
// hostile cases.
const std::string kProductColumns =
  "<Column Name=\"Id\" Type=\"integer\"/>\n<Column Name=\"Name\" Type=\"text\"/>\n"
  "<Column Name=\"MainCategory\" Type=\"integer\"/>\n<Column Name=\"SubCategory\" Type=\"integer\"/>\n"
  "<Column Name=\"Group\" Type=\"text\"/>\n<Column Name=\"Catalog\" Type=\"boolean\"/>\n"
  "<Column Name=\"Images_Id\" Type=\"integer\"/>\n";
// The Id 7 is the number that the value rows name as their Products_Id.
const std::string kProductRow =
  "<Row><Field Name=\"Id\">7</Field><Field Name=\"Name\">Foreign</Field><Field Name=\"MainCategory\">1</Field>"
  "<Field Name=\"SubCategory\">12</Field><Field Name=\"Group\">N/A</Field><Field Name=\"Catalog\">0</Field>"
  "<Field Name=\"Images_Id\">0</Field></Row>\n";
const std::string kDataColumns =
  "<Column Name=\"Products_Id\" Type=\"integer\"/>\n<Column Name=\"Parameters_Id\" Type=\"integer\"/>\n"
  "<Column Name=\"Value\" Type=\"real\"/>\n";

// Both arguments go in unescaped, so a case can pass text that is no number, such as "abc", or a
// character reference such as "1&#00;5".
std::string DataRow(const std::string& parameter, const std::string& value)
{
  return "<Row><Field Name=\"Products_Id\">7</Field><Field Name=\"Parameters_Id\">" + parameter +
         "</Field><Field Name=\"Value\">" + value + "</Field></Row>\n";
}

std::string ValidFile()
{
  return Document("Products", kProductColumns, kProductRow) +
         Document("ProductData", kDataColumns, DataRow("1", "24") + DataRow("2", "1.5"));
}

// Changes the first occurrence only: replacing "</Rows>" breaks the product table and leaves the
// value table whole. A text that is not found fails the test, so a case cannot quietly run on the
// unchanged valid file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
  const size_t at = text.find(from);
  // ASSERT_NE cannot be used in a function that returns a value, hence the check again before
  // replacing.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// The parser turns &quot; into a plain quote, which would end a quoted SQL identifier and let the
// rest run as statements.
const std::string kEvilColumn = "Group&quot;) VALUES (1); DROP TABLE Products; --";

TEST_F(CProductsFixture, HostileExchangeFilesChangeNothing)
{
  ASSERT_TRUE(db->SaveUserProduct(0, "Existing", 1, 12, {{1, 12.0}}));
  // The valid file imports, so each case below fails for its own fault only.
  WriteFile(dir / "valid.xml", ValidFile());
  std::string error;
  ASSERT_GT(db->ImportUserProduct((dir / "valid.xml").string(), error), 0) << error;
  // Takes the imported product out again, so that the name "Foreign" is free and no case can fail
  // because of it.
  ASSERT_TRUE(db->DeleteUserProduct("Foreign"));

  const std::string valid = ValidFile();
  struct
  {
    const char* Case;
    // A std::string and not a char pointer, because some texts contain NUL bytes and are built
    // with an explicit length, such as the 12 bytes of the UTF-16 case.
    std::string Text;
    // Ties each case to the check meant to refuse it. For example, 4294967296 is 2 to the power of
    // 32 and would become 0 if cut to 32 bits, so the message has to speak of the integer range.
    const char* Message;  // a part of the error text
  } const cases[] = {
    {"unknown column", Replace(valid, "<Column Name=\"Images_Id\"", "<Column Name=\"Evil\" Type=\"text\"/>\n<Column Name=\"Images_Id\""),
     "line 10: table Products has no column \"Evil\""},
    {"SQL as a column name",
     Replace(Replace(valid, "Name=\"Group\" Type", "Name=\"" + kEvilColumn + "\" Type"), "Name=\"Group\">",
             "Name=\"" + kEvilColumn + "\">"),
     "line 8: table Products has no column"},
    {"SQL as the table name", Replace(valid, "Table=\"Products\"", "Table=\"Products; DROP TABLE ProductData\""),
     "the first table must be Products"},
    {"text in an integer column", Replace(valid, "\"MainCategory\">1<", "\"MainCategory\">1; DROP TABLE Products<"),
     "record 1 of Products: column \"MainCategory\" needs a 32-bit integer"},
    {"integer beyond 32 bits", Replace(valid, "\"SubCategory\">12<", "\"SubCategory\">4294967296<"), "32-bit integer"},
    {"flag that is no flag", Replace(valid, "\"Catalog\">0<", "\"Catalog\">2<"), "needs 0 or 1"},
    {"column kind against the schema", Replace(valid, "Name=\"Name\" Type=\"text\"", "Name=\"Name\" Type=\"integer\""),
     "holds text values, not integer"},
    {"second value row is text: nothing of the product stays", Replace(valid, DataRow("2", "1.5"), DataRow("2", "abc")),
     "record 2 of ProductData: column \"Value\" needs a finite number"},
    {"value not finite", Replace(valid, DataRow("2", "1.5"), DataRow("2", "inf")), "finite number"},
    {"one parameter twice", Replace(valid, DataRow("2", "1.5"), DataRow("1", "1.5")), "not imported"},
    {"value row without parameter", Replace(valid, "<Field Name=\"Parameters_Id\">2</Field>", ""), "no Parameters_Id"},
    {"field of an undeclared column", Replace(valid, "<Field Name=\"Images_Id\">0</Field>", "<Field Name=\"Images\">0</Field>"),
     "undeclared column"},
    {"column given twice", Replace(valid, "<Field Name=\"Images_Id\">0</Field>", "<Field Name=\"Images_Id\">0</Field><Field Name=\"Images_Id\">1</Field>"),
     "given twice"},
    {"no name", Replace(valid, "<Field Name=\"Name\">Foreign</Field>", ""), "no product name"},
    {"unknown value column", Replace(valid, "<Column Name=\"Value\"", "<Column Name=\"Products_Id2\" Type=\"integer\"/>\n<Column Name=\"Value\""),
     "line 21: table ProductData has no column \"Products_Id2\""},
    {"broken XML", Replace(valid, "</Rows>", "</Rowz>"), "not a readable XML document"},
    {"no XML at all", "Id;Name\n7;Foreign\n", "holds no XML document"},
    {"UTF-16 file", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), "holds no XML document"},
    {"empty products table", Replace(valid, kProductRow, ""), "one row"},
    {"second product row", Replace(valid, kProductRow, kProductRow + Replace(kProductRow, "Foreign", "Second")),
     "line 14: the Products table holds more than one row"},
    {"NUL as a reference", Replace(valid, ">Foreign<", ">a&#0;b<"), "line 13: NUL character (\"&#0;\")"},
    {"NUL as a hex reference", Replace(valid, "\"Group\">N/A<", "\"Group\">&#x000;<"), "line 13: NUL character"},
    {"NUL as it is", Replace(valid, ">Foreign<", std::string(">a\0b<", 5)), "line 13: NUL character"},
    {"NUL in the value table", Replace(valid, DataRow("2", "1.5"), DataRow("2", "1&#00;5")), "line 25: NUL character"},
    {"name too long", Replace(valid, ">Foreign<", ">" + std::string(5000, 'x') + "<"),
     "line 13: the text of field \"Name\" is longer than 4096 bytes"},
    {"column name too long", Replace(valid, "<Column Name=\"Group\"", "<Column Name=\"" + std::string(5000, 'G') + "\""),
     "line 8: a column name is longer than 4096 bytes"},
    {"element with too many attributes",
     Replace(valid, "<Row><Field Name=\"Id\">", "<Row" + [] {
       std::string a;
       // Makes 17 attributes, one more than the limit of 16. Their names a0 to a16 differ, because
       // a repeated attribute name would already be an XML error of its own.
       for (int i = 0; i < 17; ++i)
         a += " a" + std::to_string(i) + "=\"\"";
       return a;
     }() + "><Field Name=\"Id\">"),
     "line 13: an element has more than 16 attributes"},
  };
  // Taken after the valid import and its deletion, so that whatever these two left in the file
  // does not count as a change.
  const std::string before = Snapshot(user);
  for (const auto& c : cases) {
    const fs::path file = dir / "hostile.xml";
    WriteFile(file, c.Text);
    error.clear();
    EXPECT_EQ(db->ImportUserProduct(file.string(), error), 0) << c.Case;
    EXPECT_NE(error.find(c.Message), std::string::npos) << c.Case << ": " << error;
    EXPECT_NE(error.find("hostile.xml"), std::string::npos) << c.Case;
    // Compared after each case, so a product row left behind by a fault in the value table is
    // caught in the case that caused it.
    EXPECT_EQ(Snapshot(user), before) << c.Case;
  }
}

// The file is refused before it is read when it is too large or no plain file: neither a
// file of rows beyond the bound nor a FIFO holds the import up.
TEST_F(CProductsFixture, ExchangeFilesTooLargeOrNotPlainAreRefusedBeforeReading)
{
  const std::string before = Snapshot(user);
  std::string error;
  std::string rows;
  // Ends with the rows alone just above the limit; the text around them only adds to it. The rows
  // repeat one parameter, but the size has to be refused before that can matter.
  while (rows.size() <= products::kMaxExchangeFileBytes)
    rows += DataRow("1", "24");
  WriteFile(dir / "rows.xml", Document("Products", kProductColumns, kProductRow) + Document("ProductData", kDataColumns, rows));
  EXPECT_EQ(db->ImportUserProduct((dir / "rows.xml").string(), error), 0);
  EXPECT_NE(error.find("file too large"), std::string::npos) << error;

  // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here.
  // The import therefore has to look at the kind of file before opening it in the usual blocking
  // way, or the test would hang.
  ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
  EXPECT_EQ(db->ImportUserProduct((dir / "fifo.xml").string(), error), 0);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // A folder exists and has a path like a file, but gets the same refusal as the FIFO.
  EXPECT_EQ(db->ImportUserProduct(dir.string(), error), 0);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(Snapshot(user), before);
}

}  // namespace
