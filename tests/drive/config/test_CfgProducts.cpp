// Motor, encoder and gear items against the shipped catalogue and a user file made for the test.
#include <gtest/gtest.h>

#include "CCfgEncoder.h"
#include "CCfgGear.h"
#include "CCfgMotor.h"
#include "CfgFixture.h"
#include "CSqlite.h"
#include "ConvertToNumber.h"

using namespace cfg_test;

namespace {

// A product the way the selector hands one over.
CProduct MakeProduct(int id, const std::string& name, int main, int sub, const std::vector<SProductValue>& values)
{
  products::SProduct row;
  row.Id = id;
  row.Name = name;
  row.MainCategory = main;
  row.SubCategory = sub;
  SProductEntry entry = MakeProductEntry(row);
  entry.Name = name;
  return CProduct(entry, row, values);
}

// The test's system services (its message boxes) for as long as the scope lives.
class CSysScope
{
public:
  explicit CSysScope(ISys* sys) { SetSys(sys); }
  ~CSysScope() { SetSys(nullptr); }
  CSysScope(const CSysScope&) = delete;
  CSysScope& operator=(const CSysScope&) = delete;
};

}  // namespace

TEST(MotorDesignation, Parts)
{
  const struct {
    std::string Name;
    bool Ok;
    TMotorDesignation Parts;
  } cases[] = {
    {"3344Q123AB XY-9", true, {"3344Q", "33", "44", "Q", "123AB XY-9", "123", "AB", "XY-9"}},
    {"2250B024BX4 66:1", true, {"2250B", "22", "50", "B", "024BX4 66:1", "024", "BX4", "66:1"}},
    {"22500024BX4", true, {"2250", "22", "50", "", "0024BX4", "002", "4BX4", ""}},
    {"RZ 1504-048-01", true, {"1504", "15", "04", "", "048-01", "", "", ""}},
    {"GP 22 C 14:1", false, {"", "GP", " 2", "", "", "", "", ""}},
    {"22", false, {"", "22", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    TMotorDesignation parts;
    EXPECT_EQ(ParseMotorDesignation(parts, c.Name), c.Ok) << c.Name;
    EXPECT_EQ(parts, c.Parts) << c.Name;
  }
}

TEST(MotorDesignation, ConvertToDouble)
{
  EXPECT_EQ(ConvertToDouble(""), 0.0);
  EXPECT_EQ(ConvertToDouble("1,5"), 1.5);
  EXPECT_EQ(ConvertToDouble("024"), 24.0);
  for (const char* bad : {"12a", "x", "1e999"}) {
    try {
      ConvertToDouble(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertToNumError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Couldn't convert ") + bad + " to number!");
    }
  }
}

class CfgProducts : public CCfgFixture
{
protected:
  int UserProductCount(int mainCategory)
  {
    std::vector<products::SProduct> list;
    Database->GetUserProducts(mainCategory, 0, list);
    return static_cast<int>(list.size());
  }
};

TEST_F(CfgProducts, MotorFromTheCatalogue)
{
  CTestDrive group(&Controller, &Controller);
  CCfgMotor motor(Database.get(), &group);
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Type, eMotorNone);
  EXPECT_EQ(motor.GetValueTextOrDash(), "-");
  EXPECT_TRUE(motor.IsAvailable());

  ASSERT_TRUE(motor.SelectProductByName("2232S024SR"));
  const SMotor& m = group.GetDriveData().GetMotor();
  EXPECT_EQ(m.Id, 4);
  EXPECT_EQ(m.CatalogNumber, "2232S024SR");
  EXPECT_EQ(motor.GetValueText(), m.Name);
  EXPECT_EQ(m.Data.Type, eMotorDc);
  const double expected[13] = {24, 15.3, 590, 590, 365.9, 26.1, 163.99, 3.8, 125, 300, 6.0, 300.0, 0.35};
  for (int i = 0; i < 13; ++i)
    EXPECT_EQ(m.Data.Values[i], expected[i]) << i;
  EXPECT_EQ(m.Data.PolePairs, 0);
  EXPECT_EQ(m.Data.MoreValues[0], 0.2);
  EXPECT_EQ(m.Texts[0], "2232S");
  EXPECT_EQ(m.Texts[5], "024");
  EXPECT_EQ(UserProductCount(1), 0);

  // No rated current of its own: the related catalogue motor 1506_012% gives it.
  ASSERT_TRUE(motor.SelectProductByName("1512S012SR"));
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[12], 0.32);
  TMotorDesignation parts;
  parts[1] = "15";
  parts[2] = "12";
  parts[5] = "012";
  EXPECT_EQ(motor.FindRelatedProductId(parts), 1);  // 1506_012%
  parts[5] = "%";
  EXPECT_EQ(motor.FindRelatedProductId(parts), 0);  // a name's "%" matches only itself
  parts[1] = "99";
  parts[5] = "012";
  EXPECT_EQ(motor.FindRelatedProductId(parts), 0);  // _012%
}

TEST_F(CfgProducts, MotorTypesAndIntegratedParts)
{
  CTestDrive group(&Controller, &Controller);
  CCfgMotor motor(Database.get(), &group);
  ASSERT_TRUE(motor.SelectProductByName("2250B024BX4 66:1"));
  const SMotor& m = group.GetDriveData().GetMotor();
  EXPECT_EQ(m.Data.Type, eMotorBrushless);
  EXPECT_EQ(m.Data.PolePairs, 1);
  EXPECT_EQ(m.Data.MoreValues[0], 0.35);
  EXPECT_EQ(m.Data.MoreValues[1], 0.00012);
  const SGear& gear = group.GetDriveData().GetGear();
  EXPECT_EQ(gear.Name, "Integriert");
  EXPECT_EQ(gear.Numerator, 66);
  EXPECT_EQ(gear.Denominator, 1);
  EXPECT_TRUE(gear.PartOfMotor);

  SConnector wired{3, 1, "X4", true};
  SEncoder encoder = group.GetDriveData().GetEncoder();
  encoder.Connector = wired;
  group.GetDriveData().SetEncoder(encoder);
  ASSERT_TRUE(motor.SelectProductByName("3268B024BX4 IE3"));
  const SEncoder& integrated = group.GetDriveData().GetEncoder();
  EXPECT_EQ(integrated.Name, "Integriert");
  EXPECT_EQ(integrated.Type, 31);
  EXPECT_EQ(integrated.LinesPerRevolution, 1024);
  EXPECT_TRUE(integrated.IndexRisingEdge);
  EXPECT_TRUE(integrated.PartOfMotor);
  EXPECT_EQ(integrated.Connector.name, "X4");
  EXPECT_EQ(integrated.Protocol, 2);
  // The motor without a gear removed the integrated one.
  EXPECT_EQ(group.GetDriveData().GetGear().Name, "");
  EXPECT_EQ(group.GetDriveData().GetGear().Numerator, 1);

  // A gear the user chose stays when the next motor has none.
  SGear chosen;
  chosen.Name = "GP 22 C 14:1";
  chosen.Numerator = 14;
  group.GetDriveData().SetGear(chosen);
  ASSERT_TRUE(motor.SelectProductByName("2232S024SR"));
  EXPECT_EQ(group.GetDriveData().GetGear().Name, "GP 22 C 14:1");
  EXPECT_EQ(group.GetDriveData().GetEncoder().Name, "");

  // A stepper (sub-category 14) has no motor type.
  ASSERT_TRUE(motor.SelectProductByName("2015A024 SM"));
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Type, eMotorNone);
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[0], 24);
  EXPECT_EQ(motor.CreateProduct(group.GetDriveData().GetMotor()).Row.SubCategory, 0);
}

// A motor whose rated current comes from a related catalogue motor is not applied when that
// motor's values cannot be read: the rated current would otherwise be 0.
TEST_F(CfgProducts, MotorWhoseRelatedValuesCannotBeReadIsNotApplied)
{
  const fs::path catalogue = Folder / "Catalogue.db";
  fs::copy_file(ShippedCatalogue(), catalogue);
  {
    products::CSqliteDb db(catalogue.string(), products::CSqliteDb::eOpen::ReadWrite);
    db.Exec("DROP TABLE ProductData");
  }
  TDriveSystemsDB broken(catalogue.string(), UserFile);
  CTestDrive group(&Controller, &Controller);
  CCfgMotor motor(&broken, &group);
  SMotor before;
  before.Name = before.CatalogNumber = "2232S024SR";
  before.Data.Values[12] = 0.5;
  group.GetDriveData().SetMotor(before);
  EXPECT_THROW(motor.ApplyProduct(MakeProduct(2, "1512S012SR", 1, 11, {{1, 12.0}})), std::exception);
  EXPECT_EQ(group.GetDriveData().GetMotor().CatalogNumber, "2232S024SR");
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[12], 0.5);
}

TEST_F(CfgProducts, LinearMotor)
{
  CTestDrive group(&Controller, &Controller);
  CCfgMotor motor(Database.get(), &group);
  ASSERT_TRUE(motor.SelectProductByName("RZ 1504-048-01"));
  const SMotorData& d = group.GetDriveData().GetMotor().Data;
  EXPECT_EQ(d.Type, eMotorLinear);
  EXPECT_EQ(d.Values[0], 48);
  EXPECT_EQ(d.Values[12], 0.5);
  EXPECT_EQ(d.Values[5], 1.6);
  EXPECT_EQ(d.Values[7], 5);
  EXPECT_EQ(d.PolePairs, 15);

  motor.ApplyProduct(MakeProduct(-3, "RZ 0000-000-00", 1, 13, {{47, 0.5}, {16, 6}}));
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[4], 20000);
  // Without a pole pitch there is no speed constant, rather than a division by zero.
  motor.ApplyProduct(MakeProduct(-3, "RZ 0000-000-00", 1, 13, {{47, 0.5}}));
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[4], 0);
}

TEST_F(CfgProducts, MotorUpdateFromTheDatabase)
{
  CTestDrive group(&Controller, &Controller);
  CCfgMotor motor(Database.get(), &group);

  // A catalogue motor is rewritten from the catalogue and stored in the device settings.
  SMotor stale;
  stale.Name = "2232S024SR";
  stale.CatalogNumber = "2232S024SR";
  stale.Data.Values[0] = 99;
  group.GetDriveData().SetMotor(stale);
  motor.UpdateFromProductDatabase();
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[0], 24);
  EXPECT_EQ(Settings.GetDriveData()->GetMotor().Data.Values[0], 24);
  EXPECT_EQ(Settings.GetDriveData()->GetMotor().Id, 4);

  // An unknown motor becomes a user product and is selected as such.
  SMotor own;
  own.Name = "Hausmotor 7";
  own.CatalogNumber = "Hausmotor 7";
  own.Data.Type = eMotorBrushless;
  own.Data.Values[0] = 36;
  own.Data.PolePairs = 4;
  group.GetDriveData().SetMotor(own);
  motor.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(1), 1);
  const SMotor& selected = group.GetDriveData().GetMotor();
  EXPECT_LT(selected.Id, 0);
  EXPECT_EQ(selected.Data.Values[0], 36);
  EXPECT_EQ(selected.Data.PolePairs, 4);
  EXPECT_EQ(Settings.GetDriveData()->GetMotor().Id, selected.Id);
  // Selected again, the user product is rewritten, not added.
  motor.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(1), 1);

  // A motor without a catalogue name is not saved: nothing could find it again.
  SMotor nameless;
  nameless.Name = "Antrieb";
  group.GetDriveData().SetMotor(nameless);
  motor.UpdateFromProductDatabase();
  motor.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(1), 1);

  group.GetDriveData().SetMotor(SMotor{});
  group.GetDriveData().SetMotor([] { SMotor m; m.Data.Values[3] = 5; return m; }());
  motor.UpdateFromProductDatabase();
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Type, eMotorNone);
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[3], 0);
}

TEST_F(CfgProducts, EncoderProducts)
{
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  CTestDrive group(&Controller, &Controller);
  CCfgEncoder encoder(Database.get(), &group);
  EXPECT_FALSE(encoder.IsAvailable());

  ASSERT_TRUE(encoder.SelectProductByName("AEMT-17/12"));
  EXPECT_EQ(group.GetDriveData().GetEncoder().LinesPerRevolution, 131072);
  EXPECT_EQ(encoder.GetValueText(), "AEMT-17/12 | Absolutencoder Multiturn | 131072 Schritte/Umdrehung");
  EXPECT_TRUE(encoder.IsAvailable());
  ASSERT_TRUE(encoder.SelectProductByName("AES-131072"));
  EXPECT_EQ(encoder.GetValueText(), "AES-131072 | Absolutencoder Singleturn | 131072 Schritte/Umdrehung");
  ASSERT_TRUE(encoder.SelectProductByName("IEH2-1024 L"));
  EXPECT_EQ(encoder.GetValueText(), "IEH2-1024 L | Inkremental | 1024 Impulse/Umdrehung");
  EXPECT_TRUE(group.GetDriveData().GetEncoder().IndexRisingEdge);

  encoder.ApplyProduct(MakeProduct(-1, "Abs", 3, 33, {{23, 4096}}));
  EXPECT_EQ(group.GetDriveData().GetEncoder().LinesPerRevolution, 1);
  encoder.ApplyProduct(MakeProduct(-1, "Inc", 3, 32, {{23, 500}, {56, 0}}));
  EXPECT_FALSE(group.GetDriveData().GetEncoder().IndexRisingEdge);
  encoder.ApplyProduct(MakeProduct(-1, "Odd", 3, 34, {{23, 500}}));
  EXPECT_EQ(encoder.GetValueText(), "");
  EXPECT_FALSE(encoder.IsAvailable());
}

TEST_F(CfgProducts, EncoderKeepsItsConnectorAcrossUpdates)
{
  CTestDrive group(&Controller, &Controller);
  CCfgEncoder encoder(Database.get(), &group);
  ASSERT_TRUE(encoder.SelectProductByName("IE3-1024"));
  EXPECT_EQ(group.GetDriveData().GetEncoder().Connector.type, 0);
  encoder.SetConnector({3, 2, "X5", true});
  encoder.UpdateFromProductDatabase();
  const SEncoder& stored = Settings.GetDriveData()->GetEncoder();
  EXPECT_EQ(stored.Name, "IE3-1024");
  EXPECT_EQ(stored.Connector.name, "X5");
  EXPECT_EQ(group.GetDriveData().GetEncoder().Connector.number, 2);

  // Unknown encoders become user products; integrated ones never do.
  SEncoder own = group.GetDriveData().GetEncoder();
  own.Name = "Eigenbau 600";
  own.LinesPerRevolution = 600;
  group.GetDriveData().SetEncoder(own);
  encoder.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(3), 1);
  EXPECT_LT(group.GetDriveData().GetEncoder().Id, 0);
  EXPECT_EQ(group.GetDriveData().GetEncoder().LinesPerRevolution, 600);
  EXPECT_EQ(group.GetDriveData().GetEncoder().Connector.name, "X5");
  own.Name = "Integriert";
  own.PartOfMotor = true;
  group.GetDriveData().SetEncoder(own);
  encoder.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(3), 1);

  encoder.ResetEncoder();
  const SEncoder& empty = group.GetDriveData().GetEncoder();
  EXPECT_EQ(empty.Name, "");
  EXPECT_EQ(empty.Type, 0);
  EXPECT_TRUE(empty.IndexRisingEdge);
  EXPECT_EQ(empty.Protocol, 2);
}

TEST_F(CfgProducts, GearProducts)
{
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  CTestDrive group(&Controller, &Controller);
  CCfgGear gear(Database.get(), &group);
  EXPECT_FALSE(gear.IsAvailable());
  ASSERT_TRUE(gear.SelectProductByName("GP 22 C 14:1"));
  const SGear& g = group.GetDriveData().GetGear();
  EXPECT_EQ(g.Numerator, 14);
  EXPECT_EQ(g.Denominator, 1);
  EXPECT_EQ(g.CatalogValue, 2);
  EXPECT_EQ(g.MaxInputSpeed, 8000);
  EXPECT_EQ(g.MaxShortTermTorque, 0.9);
  EXPECT_EQ(gear.GetValueText(), "GP 22 C 14:1");
  EXPECT_TRUE(gear.IsAvailable());

  const struct {
    double Numerator;
    double Denominator;
    int64_t StoredNumerator;
    int64_t StoredDenominator;
  } ratios[] = {
    {4294967296.0, 3, 1431655765, 1},
    {2147483647.0, 100, 2147483647, 100},
    {3249, 196, 3249, 196},
    // A part of 2^31 and more is halved with the other, which keeps at least 1.
    {2147483648.0, 1, 1073741824, 1},
    {7, 4294967296.0, 2, 1431655765},
    {-2147483649.0, 5, -1073741824, 2},
  };
  for (const auto& r : ratios) {
    gear.ApplyProduct(MakeProduct(-1, "G", 4, 41, {{21, r.Numerator}, {22, r.Denominator}}));
    EXPECT_EQ(group.GetDriveData().GetGear().Numerator, r.StoredNumerator) << r.Numerator;
    EXPECT_EQ(group.GetDriveData().GetGear().Denominator, r.StoredDenominator) << r.Numerator;
  }
  // ApplyProduct of a user product rewrites that product.
  EXPECT_EQ(UserProductCount(4), 0);

  SGear own;
  own.Name = "Riemen 3:1";
  own.Numerator = 3;
  group.GetDriveData().SetGear(own);
  gear.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(4), 1);
  EXPECT_LT(group.GetDriveData().GetGear().Id, 0);
  EXPECT_EQ(Settings.GetDriveData()->GetGear().Numerator, 3);

  own.Name = "Integriert";
  own.PartOfMotor = true;
  group.GetDriveData().SetGear(own);
  gear.UpdateFromProductDatabase();
  EXPECT_EQ(UserProductCount(4), 1);
  gear.ResetGear();
  EXPECT_EQ(group.GetDriveData().GetGear().Name, "");
  EXPECT_EQ(group.GetDriveData().GetGear().Denominator, 1);
}

// A product whose row is there but whose values cannot be read is applied to nothing: the record
// keeps its values, no second user product of that name is made, and the user hears why. A
// product without any values is still a product.
TEST_F(CfgProducts, ProductWhoseValuesCannotBeReadIsNotApplied)
{
  const CSysScope sys(&Sys);
  CTestDrive group(&Controller, &Controller);
  CCfgMotor motor(Database.get(), &group);
  CCfgEncoder encoder(Database.get(), &group);
  CCfgGear gear(Database.get(), &group);

  SMotor ownMotor;
  ownMotor.Name = ownMotor.CatalogNumber = "Hausmotor 7";
  ownMotor.Data.Type = eMotorBrushless;
  ownMotor.Data.Values[0] = 36;
  group.GetDriveData().SetMotor(ownMotor);
  motor.UpdateFromProductDatabase();
  SEncoder ownEncoder;
  ownEncoder.Name = "Eigenbau 600";
  ownEncoder.Type = 32;
  ownEncoder.LinesPerRevolution = 600;
  group.GetDriveData().SetEncoder(ownEncoder);
  encoder.UpdateFromProductDatabase();
  SGear ownGear;
  ownGear.Name = "Riemen 3:1";
  ownGear.Numerator = 3;
  group.GetDriveData().SetGear(ownGear);
  gear.UpdateFromProductDatabase();
  ASSERT_EQ(UserProductCount(1), 1);
  ASSERT_EQ(UserProductCount(3), 1);
  ASSERT_EQ(UserProductCount(4), 1);
  ASSERT_TRUE(Sys.Messages.empty());
  {
    products::CSqliteDb db(UserFile, products::CSqliteDb::eOpen::ReadWrite);
    db.Exec("DROP TABLE ProductData");
  }

  const struct {
    const char* Name;
    CCfgProduct* Item;
    std::function<double()> Value;  // the record's value that a product without values would zero
    double Kept;
  } cases[] = {
    {"Hausmotor 7", &motor, [&] { return group.GetDriveData().GetMotor().Data.Values[0]; }, 36},
    {"Eigenbau 600", &encoder, [&] { return double(group.GetDriveData().GetEncoder().LinesPerRevolution); }, 600},
    {"Riemen 3:1", &gear, [&] { return double(group.GetDriveData().GetGear().Numerator); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Item->SelectProductByName(c.Name);
      ADD_FAILURE() << "applied";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("„") + c.Name + "“ konnten nicht gelesen werden"),
                std::string::npos)
        << e.what();
      EXPECT_NE(std::string(e.what()).find("ProductData"), std::string::npos) << e.what();
    }
    EXPECT_EQ(c.Value(), c.Kept);
  }

  // The updates a page runs when it opens: each tells once, changes nothing, adds nothing.
  const double storedVolts = Settings.GetDriveData()->GetMotor().Data.Values[0];
  const int storedLines = Settings.GetDriveData()->GetEncoder().LinesPerRevolution;
  const int storedNumerator = Settings.GetDriveData()->GetGear().Numerator;
  Sys.Messages.clear();
  motor.UpdateFromProductDatabase();
  encoder.UpdateFromProductDatabase();
  gear.UpdateFromProductDatabase();
  ASSERT_EQ(Sys.Messages.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Sys.Messages[i].Type, unsigned(eMsgError));
    EXPECT_NE(Sys.Messages[i].Text.find(cases[i].Name), std::string::npos) << Sys.Messages[i].Text;
    EXPECT_EQ(cases[i].Value(), cases[i].Kept) << cases[i].Name;
  }
  EXPECT_EQ(Settings.GetDriveData()->GetMotor().Data.Values[0], storedVolts);
  EXPECT_EQ(Settings.GetDriveData()->GetEncoder().LinesPerRevolution, storedLines);
  EXPECT_EQ(Settings.GetDriveData()->GetGear().Numerator, storedNumerator);
  EXPECT_EQ(UserProductCount(1), 1);
  EXPECT_EQ(UserProductCount(3), 1);
  EXPECT_EQ(UserProductCount(4), 1);

  // A readable product that has no values is applied as one.
  {
    products::CSqliteDb db(UserFile, products::CSqliteDb::eOpen::ReadWrite);
    db.Exec("CREATE TABLE ProductData (Products_Id INTEGER, Parameters_Id INTEGER, Value REAL)");
  }
  Sys.Messages.clear();
  ASSERT_TRUE(motor.SelectProductByName("Hausmotor 7"));
  EXPECT_LT(group.GetDriveData().GetMotor().Id, 0);
  EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[0], 0);
  EXPECT_TRUE(Sys.Messages.empty());
}

// A product the user made or changed by hand is taken into the drive data; when the user file
// does not store it, the user is told that and why, and the drive data keep the values.
TEST_F(CfgProducts, HandMadeProductNotStoredIsTold)
{
  const CSysScope sys(&Sys);
  const struct {
    const char* Case;
    int Id;
    std::vector<SProductValue> Values;
    bool RemoveUserFile;
    const char* Reason;  // empty: stored
  } cases[] = {
    {"stored", 0, {{1, 36.0}}, false, ""},
    {"user file gone", 0, {{1, 36.0}}, true, "Es gibt keine Benutzer-Produktdatei"},
    {"user product gone", -42, {{1, 36.0}}, false, "Das Produkt steht nicht mehr in der Benutzer-Produktdatei."},
    {"value it cannot hold", 0, {{1, 36.0}, {20, 2.5}}, false, "muss eine ganze Zahl sein"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    fs::remove(UserFile);
    std::string error;
    ASSERT_TRUE(products::CreateUserDatabase(UserFile, error)) << error;
    CTestDrive group(&Controller, &Controller);
    CCfgMotor motor(Database.get(), &group);
    CCfgEncoder encoder(Database.get(), &group);
    CCfgGear gear(Database.get(), &group);
    if (c.RemoveUserFile)
      fs::remove(UserFile);
    Sys.Messages.clear();
    motor.ApplyProduct(MakeProduct(c.Id, "Eigenmotor", 1, 12, c.Values));
    encoder.ApplyProduct(MakeProduct(c.Id, "Eigengeber", 3, 32, {{23, 500}}));
    gear.ApplyProduct(MakeProduct(c.Id, "Eigengetriebe", 4, 41, {{21, 5}, {22, 1}}));
    EXPECT_EQ(group.GetDriveData().GetMotor().Name, "Eigenmotor");
    EXPECT_EQ(group.GetDriveData().GetMotor().Data.Values[0], 36);
    EXPECT_EQ(group.GetDriveData().GetEncoder().LinesPerRevolution, 500);
    EXPECT_EQ(group.GetDriveData().GetGear().Numerator, 5);
    if (*c.Reason == '\0') {
      EXPECT_TRUE(Sys.Messages.empty());
      EXPECT_EQ(UserProductCount(1), 1);
      EXPECT_EQ(UserProductCount(3), 1);
      EXPECT_EQ(UserProductCount(4), 1);
      continue;
    }
    ASSERT_FALSE(Sys.Messages.empty());
    EXPECT_EQ(Sys.Messages[0].Type, unsigned(eMsgWarning));
    EXPECT_NE(Sys.Messages[0].Text.find("„Eigenmotor“ wurde nicht in den Benutzerprodukten gespeichert"),
              std::string::npos)
      << Sys.Messages[0].Text;
    EXPECT_NE(Sys.Messages[0].Text.find(c.Reason), std::string::npos) << Sys.Messages[0].Text;
    EXPECT_NE(Sys.Messages[0].Text.find("Die Antriebsdaten behalten seine Werte."), std::string::npos);
    EXPECT_EQ(UserProductCount(1), 0);
    // The encoder and the gear were refused for the same reason where the file is gone.
    if (c.RemoveUserFile || c.Id < 0) {
      ASSERT_EQ(Sys.Messages.size(), 3u);
      EXPECT_NE(Sys.Messages[1].Text.find("„Eigengeber“"), std::string::npos);
      EXPECT_NE(Sys.Messages[2].Text.find("„Eigengetriebe“"), std::string::npos);
    } else {
      EXPECT_EQ(Sys.Messages.size(), 1u);
    }
  }
}
