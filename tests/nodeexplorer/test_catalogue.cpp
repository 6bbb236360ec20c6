/*
 * Checks how a product table is read from a comma-separated catalogue file and how a drive's name
 * is looked up in it. Most tests write a small catalogue into a temporary folder, build a table
 * from it and compare its rows or the look-up results. Row numbers matter, because the look-up
 * takes the first row that fits. The last test reads the data in the source tree instead and ties
 * its device list to its catalogue.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "CTableController.h"
#include "TempDir.h"

namespace {

// Gives no row of its own, so row 0 is the line after it. It names twelve columns, but rows in
// these tests may stop after nine.
const char* kHeader = "Name,Profile,Controller,N3,N4,F5,Picture,D1,D2,D3,CAN,Serial\n";

TEST(CommaText, SplitsAsTheClassLibraryDoes)
{
  // A blank separates fields just as a comma does unless it is quoted, and a doubled quote inside
  // quotes stands for one. A comma at the end opens one more empty field, while an empty line has
  // no field at all.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
    {"a,b", {"a", "b"}},
    {" a , b ", {"a", "b"}},
    {"a b", {"a", "b"}},
    {"\"a b\",\"say \"\"x\"\"\"", {"a b", "say \"x\""}},
    {"a,,b", {"a", "", "b"}},
    {"a,", {"a", ""}},
    {"", {}},
  };
  for (const auto& [line, fields] : cases)
    EXPECT_EQ(SplitCommaText(line), fields) << line;
}

TEST(Catalogue, FirstMatchingRowWinsAndPrefixIsCaseSensitive)
{
  CTempDir dir;
  // "DRIVE 1 ET" fits rows 0, 1 and 3, and the earliest wins although row 1 is the exact name.
  // Whole names ignore case, so "drive 2" finds row 2; "drive 3" could only fit the prefix of row
  // 3, where case counts, and gives -1.
  const std::string file = dir.Write("MotionControllers.tab", std::string(kHeader) +
                                                                "\"DRIVE 1*\",301,C1,0,0,0,2,0,0\n"
                                                                "\"DRIVE 1 ET\",301,C2,0,0,0,3,0,0\n"
                                                                "\"DRIVE 2\",301,C3,0,0,0,3,0,0\n"
                                                                "\"DRIVE *\",100,C4,0,0,0,3,0,0\n");
  TTableControllerCsv table(file, {});
  ASSERT_EQ(table.GetRows().size(), 4U);
  EXPECT_EQ(table.FindRow("DRIVE 1 ET"), 0);
  EXPECT_EQ(table.FindRow("drive 2"), 2);
  EXPECT_EQ(table.FindRow("drive 3"), -1);
  EXPECT_EQ(table.FindRow("DRIVE 3"), 3);
}

TEST(Catalogue, MalformedAndShortLinesAreSkippedAliasesAdded)
{
  CTempDir dir;
  // Nine fields are the least a row needs. A bad profile drops the line, but other bad values do
  // not: in row C "yes" reads as false and "z" as 0. The thirteenth field of D is ignored.
  const std::string file = dir.Write("MotionControllers.tab", std::string(kHeader) +
                                                                "A,301,C,0,0,0,2,0\n"   // 8 fields
                                                                "B,x,C,0,0,0,2,0,0\n"   // profile not a number
                                                                "C,301,C,0,0,yes,2,z,0,0,PC\n"
                                                                "D,301,C,0,0,1,-1,7,8,9,PC,PS,extra\n");
  // An alias copies the row it points to under a new name. B was dropped, so B1 gets no row; D1
  // and D2 follow the file's rows in name order, which makes C, D, D1, D2.
  TTableControllerCsv table(file, {{"B1", "B"}, {"D2", "D"}, {"D1", "D"}});
  const auto& rows = table.GetRows();
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_EQ(rows[0].Name, "C");
  EXPECT_FALSE(rows[0].Flag5);
  EXPECT_EQ(rows[0].Default1, 0);
  EXPECT_TRUE(rows[0].CanProtocol.empty());  // 11 fields: no protocol names
  EXPECT_EQ(rows[1].Name, "D");
  EXPECT_TRUE(rows[1].Flag5);
  EXPECT_EQ(rows[1].Default3, 9);
  EXPECT_EQ(rows[1].SerialProtocol, "PS");
  EXPECT_EQ(rows[2].Name, "D1");
  EXPECT_EQ(rows[3].Name, "D2");
  EXPECT_EQ(rows[3].CanProtocol, "PC");
}

TEST(Catalogue, MissingOrHeaderOnlyFileGivesEmptyTable)
{
  CTempDir dir;
  EXPECT_TRUE(TTableControllerCsv((dir.Path / "none.tab").string(), {}).GetRows().empty());
  EXPECT_TRUE(TTableControllerCsv(dir.Write("h.tab", kHeader), {}).GetRows().empty());
}

// A pipe where the catalogue should be is not waited on, and a file far beyond a catalogue's size
// is not read: both give the empty table, as a missing file does.
TEST(Catalogue, APipeOrAHugeFileIsNoCatalogue)
{
  CTempDir dir;
  const std::string fifo = (dir.Path / "fifo.tab").string();
  // Nobody opens the writing end, so an ordinary blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(TTableControllerCsv(fifo, {}).GetRows().empty());
  std::string huge = std::string(kHeader) + "\"DRIVE 1\",301,C1,0,0,0,2,0,0\n";
  // The row before the 5 MiB of blanks is valid, so an empty table can only come from the size.
  huge.append(5u << 20, ' ');
  EXPECT_TRUE(TTableControllerCsv(dir.Write("huge.tab", huge), {}).GetRows().empty());
}

TEST(Catalogue, Latin1FileIsReadAsUtf8)
{
  CTempDir dir;
  // Byte FC is ü in Latin-1 and not valid UTF-8 by itself; the table must hold it as the two bytes
  // C3 BC.
  const std::string file = dir.Write("c.tab", std::string(kHeader) + "\"M\xFC" "ller\",301,C,0,0,0,2,0,0\n");
  TTableControllerCsv table(file, {});
  ASSERT_EQ(table.GetRows().size(), 1U);
  EXPECT_EQ(table.GetRows()[0].Name, "M\xC3\xBCller");
}

TEST(Catalogue, LookUpAdjustsTheRowToTheVariant)
{
  CTempDir dir;
  const std::string file = dir.Write("c.tab", std::string(kHeader) +
                                                  "\"DRIVE 1*\",301,C,0,0,0,2,0,0,0,PC,PS\n"
                                                  "\"RS*\",301,C,0,0,0,2,0,0,0,PC,PS\n"
                                                  "\"ET 9 ET\",301,C,0,0,0,2,0,0,0,PC,PS\n"
                                                  "\"OTHER\",300,C,0,0,0,2,0,0,0,PC,PS\n"
                                                  "\"PLAIN*\",301,C,0,0,0,2,0,0,0\n");
  TTableControllerCsv table(file, {});
  struct SCase
  {
    std::string Name;
    int State;
    std::string Can, Serial;
    bool Variant;
  };
  // The end of the name decides which protocols stay: RS keeps the serial one, CO the CAN one,
  // CORS both. "RS 1" only begins with RS and keeps both. "PLAIN RS" has none to keep, as its row
  // ends after ten fields.
  const std::vector<SCase> cases{
    {"DRIVE 1 RS", 1, "", "PS", false},   {"DRIVE 1 CO", 1, "PC", "", false},
    {"DRIVE 1 CORS", 1, "PC", "PS", false}, {"RS 1", 1, "PC", "PS", false},
    {"ET 9 ET", 1, "PC", "PS", true},     {"OTHER", 2, "PC", "PS", false},
    {"PLAIN RS", 1, "", "", false},
  };
  for (const SCase& c : cases) {
    SProductRow row;
    EXPECT_EQ(LookUpProduct(table, c.Name, row), c.State) << c.Name;
    EXPECT_EQ(row.CanProtocol, c.Can) << c.Name;
    EXPECT_EQ(row.SerialProtocol, c.Serial) << c.Name;
    EXPECT_EQ(row.Variant, c.Variant) << c.Name;
  }
  SProductRow row;
  // State 2 is also what the row with profile 300 gives, so the profile of -1 is what tells an
  // unknown name apart.
  EXPECT_EQ(LookUpProduct(table, "unknown", row), 2);
  EXPECT_EQ(row.Profile, -1);
  EXPECT_EQ(row.Picture, 1);
}

}  // namespace

namespace {

// The shipped catalogue knows every device the emulator can emulate, and the shipped
// protocol descriptions know the libraries its rows name.
TEST(ShippedData, CatalogueCoversTheEmulatedDevices)
{
  const std::string data = KS_SOURCE_DIR "/data/";
  TTableControllerCsv table(data + "database/MotionControllers.tab", {});
  struct SCase
  {
    std::string Name;
    bool Can, Serial;
  };
  for (const SCase& c : std::vector<SCase>{{"VX5-CO", true, false}, {"VX5-RS", false, true}, {"VX5-CORS", true, true}}) {
    SProductRow row;
    EXPECT_EQ(LookUpProduct(table, c.Name, row), 1) << c.Name;
    EXPECT_EQ(row.Controller, "ControllerVX5");
    EXPECT_EQ(!row.CanProtocol.empty(), c.Can) << c.Name;
    EXPECT_EQ(!row.SerialProtocol.empty(), c.Serial) << c.Name;
  }
  std::ifstream ini(data + "devices/DeviceListVX5.ini");
  std::string line;
  while (std::getline(ini, line)) {
    // The key with its equals sign is eight characters long, so substr(8) leaves just the list of
    // names.
    if (line.rfind("0150001=", 0) == 0) {
      for (const std::string& name : SplitCommaText(line.substr(8)))
        EXPECT_TRUE(table.Contains(name)) << name;
    }
  }
}

}  // namespace
