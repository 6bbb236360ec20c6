// The measurement series and its file: line form, strict whole-file reading, atomic saving.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "CMeasurementTable.h"

namespace {

namespace fs = std::filesystem;

// A complete row whose fields each exercise the line form: a non-ASCII motor name, a negative
// resolution, and numbers with more than six digits or a small exponent. Only the comment varies,
// so tests can tell rows apart by it.
SMeasurement Row(const std::string& comment)
{
  SMeasurement m;
  m.Time = "18.12.2026 01:40:00";
  m.Controller = "VX5 Achse 1";
  m.FW = "V 2.10";
  m.FWSvn = 4711;
  m.ApiVersion = 3;
  m.ApiInfo = "SysIdent 3.0";
  m.Setup = "Direktantrieb";
  m.Motor = "MX 40 Ü";
  m.Encoder = "Resolver";
  m.Resolution = -1;  // low 32 bits of 0xFFFFFFFF
  m.Commutation = "Sinus";
  m.Corridor = 10;
  m.JM = 12.5;
  m.J1 = 1234567.0;
  m.KJ = 98766.4;
  m.J1Ident = 2.5e-06;
  m.KJIdent = 0.5;
  m.KJError = -0.0125;
  m.Rating = 2;
  m.Suggestions = 1;
  m.DemandCurrent = 1.23456789;
  m.Comment = comment;
  return m;
}

// Gives each test its own folder. The process id and the test name in its path keep tests that run
// at the same time from touching each other's files.
class SeriesFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Dir = fs::temp_directory_path() / ("ks_series_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Uses one fixed name, so a second call in the same test replaces the first file. The stream is
  // a temporary that closes at the end of its statement, so the bytes are in the file before the
  // path is returned.
  std::string Write(const std::string& bytes)
  {
    const std::string path = (Dir / "SysIdent_MeasurementSeries.csv").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Binary mode on both sides keeps line ends as they are, which the CR LF comparison depends on.
  static std::string Read(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path Dir;
};

// Numbers are written with six significant digits and a decimal point: 1234567 becomes
// 1.23457e+06, while 98766.4 fits and stays as it is. The comment comes last, so an empty one
// leaves a comma at the end of the line.
TEST(SeriesLine, FieldsInOrderWithClassicNumbers)
{
  EXPECT_EQ(MeasurementToLine(Row("")),
            "18.12.2026 01:40:00,VX5 Achse 1,V 2.10,4711,3,SysIdent 3.0,Direktantrieb,MX 40 Ü,Resolver,-1,"
            "Sinus,10,12.5,1.23457e+06,98766.4,2.5e-06,0.5,-0.0125,2,1,1.23457,");
  EXPECT_EQ(GetSeriesHeaderLine(),
            "Zeit,Controller,FW,FW SVN,API-Version,API-Info,Aufbau,Motor,Geber,Auflösung,Kommutierung,"
            "Korridor,JM,J1,KJ,J1 ident.,KJ ident.,KJ Fehler,Bewertung,Vorschläge,Sollstrom,Kommentar");
}

// The comment is the 22nd and last field and takes the rest of the line, so "a,b,,c" comes back
// whole without quoting. Writing the row read back must give the same line: digits are lost in the
// first save only, not again in each later one.
TEST(SeriesLine, ReadBackKeepsSixDigitsAndTheWholeComment)
{
  for (const std::string comment : {"", "zweiter Lauf", "a,b,,c"}) {
    SMeasurement back;
    ASSERT_TRUE(ParseMeasurementLine(back, MeasurementToLine(Row(comment)))) << comment;
    EXPECT_EQ(back.Comment, comment);
    EXPECT_EQ(back.Motor, "MX 40 Ü");
    EXPECT_EQ(back.Resolution, -1);
    EXPECT_DOUBLE_EQ(back.J1, 1234570.0);  // six significant digits
    EXPECT_DOUBLE_EQ(back.J1Ident, 2.5e-06);
    EXPECT_EQ(MeasurementToLine(back), MeasurementToLine(Row(comment)));
  }
}

// A line counts only if it has all 22 fields and every number field parses to its end. In the last
// case the extra comma moves "G" into the resolution field, which is how the shift is noticed.
TEST(SeriesLine, IncompleteOrNonNumericLinesAreNotTaken)
{
  const std::string good = MeasurementToLine(Row("x"));
  const std::string cases[] = {
      "",
      "a,b,c",
      good.substr(0, good.rfind(',')),                                         // 21 pieces
      GetSeriesHeaderLine(),                                                    // captions in number fields
      "18.12.2026,C,FW,12abc,3,i,A,M,G,1,K,10,1,2,3,4,5,6,2,1,1,",              // trailing text on an integer
      "18.12.2026,C,FW,12,3,i,A,M,G,1,K,10,1,2,3,,5,6,2,1,1,",                  // empty number
      "18.12.2026,C,FW,12,3,i,Auf,bau,M,G,1,K,10,1,2,3,4,5,6,2,1,1,",           // comma in an early text shifts
  };
  for (const std::string& line : cases) {
    // The row is filled beforehand to show that a refused line leaves the caller's comment as it
    // was.
    SMeasurement row = Row("unchanged");
    EXPECT_FALSE(ParseMeasurementLine(row, line)) << line;
    EXPECT_EQ(row.Comment, "unchanged") << line;
  }
}

// Deleting index 1 moves "3" down to it. Two rows remain, so index 2 is then just past the end and
// must be ignored.
TEST(SeriesTable, AddAndDelete)
{
  CMeasurementTable table;
  table.Add(Row("1"));
  table.Add(Row("2"));
  table.Add(Row("3"));
  table.Delete(1);
  table.Delete(2);  // beyond the end: nothing
  ASSERT_EQ(table.Rows.size(), 2u);
  EXPECT_EQ(table.Rows[0].Comment, "1");
  EXPECT_EQ(table.Rows[1].Comment, "3");
}

// The last line ends in CR LF too, and a comma in the comment needs no escaping.
TEST_F(SeriesFile, SaveWritesCrLfLinesAndLoadsThemBack)
{
  CMeasurementTable table;
  table.Add(Row(""));
  table.Add(Row("mit, Komma"));
  const std::string path = (Dir / "series.csv").string();
  table.SaveToFile(path);
  EXPECT_EQ(Read(path), MeasurementToLine(Row("")) + "\r\n" + MeasurementToLine(Row("mit, Komma")) + "\r\n");

  CMeasurementTable loaded;
  loaded.LoadFromFile(path);
  ASSERT_EQ(loaded.Rows.size(), 2u);
  EXPECT_EQ(loaded.Rows[1].Comment, "mit, Komma");

  // Saving an empty table leaves a file of zero bytes. Loading that is no error and clears the two
  // rows held, so loading replaces the rows and does not append to them.
  CMeasurementTable empty;
  empty.SaveToFile(path);
  EXPECT_EQ(Read(path), "");
  loaded.LoadFromFile(path);
  EXPECT_TRUE(loaded.Rows.empty());
}

// LF, a lone CR and CR LF all end a line, with or without a line end after the last row. A byte
// order mark selects the encoding and must not become part of the first field.
TEST_F(SeriesFile, LineEndsAndByteOrderMarks)
{
  const std::string a = MeasurementToLine(Row("a"));
  const std::string b = MeasurementToLine(Row("b"));
  // A UTF-16LE file whose comment is "Ü".
  std::string utf16 = "\xFF\xFE";
  SMeasurement ascii = Row("");
  // Replaces the motor name with its "Ü": putting a zero after each byte gives valid UTF-16 only
  // for ASCII text.
  ascii.Motor = "M";
  for (char c : MeasurementToLine(ascii)) {
    utf16 += c;
    utf16 += '\0';
  }
  // U+00DC is stored as DC 00 in little-endian order. It follows the line's final comma and so
  // becomes the comment, expected below in UTF-8 as C3 9C.
  utf16 += "\xDC";
  // Added as a single character, because a zero inside a string literal would end the text being
  // appended.
  utf16 += '\0';
  // The same text big-endian.
  std::string utf16be = "\xFE\xFF";
  // Starts behind the two-byte mark, which was already written in big-endian form, and swaps each
  // pair.
  for (size_t i = 2; i + 1 < utf16.size(); i += 2) {
    utf16be += utf16[i + 1];
    utf16be += utf16[i];
  }

  const struct {
    std::string bytes;
    size_t rows;
    std::string lastComment;
  } cases[] = {
      {a + "\n" + b, 2, "b"},
      {a + "\r" + b + "\r", 2, "b"},
      {"\xEF\xBB\xBF" + a + "\r\n\r\n" + b + "\r\n", 2, "b"},  // blank lines are no rows
      {utf16, 1, "\xC3\x9C"},
      {utf16be, 1, "\xC3\x9C"},
  };
  for (const auto& c : cases) {
    CMeasurementTable table;
    table.LoadFromFile(Write(c.bytes));
    // Must stop the test on a wrong count, as back() on an empty vector is undefined.
    ASSERT_EQ(table.Rows.size(), c.rows);
    EXPECT_EQ(table.Rows.back().Comment, c.lastComment);
  }
}

TEST_F(SeriesFile, BadLineIsReportedByNumberAndNothingIsLoaded)
{
  CMeasurementTable table;
  table.Add(Row("before"));
  const std::string path =
      Write(MeasurementToLine(Row("a")) + "\r\n\r\n" + GetSeriesHeaderLine() + "\r\n" + MeasurementToLine(Row("b")));
  try {
    table.LoadFromFile(path);
    FAIL() << "a header line was taken as a row";
  } catch (const EMeasurementFileError& e) {
    // The blank second line is no row but is counted, so the number matches what an editor shows.
    EXPECT_EQ(e.Line(), 3);
    EXPECT_NE(std::string(e.what()).find("Line 3"), std::string::npos) << e.what();
  }
  ASSERT_EQ(table.Rows.size(), 1u);
  EXPECT_EQ(table.Rows[0].Comment, "before");

  EXPECT_THROW(table.LoadFromFile((Dir / "missing.csv").string()), EMeasurementFileError);
  EXPECT_EQ(table.Rows.size(), 1u);

  // A file far beyond any series, or a pipe in its place, is refused before it is read.
  const std::string huge = Write("");
  // Extends the empty file to one byte over 16 MiB without the test having to write the contents.
  std::filesystem::resize_file(huge, (uint64_t{16} << 20) + 1);
  try {
    table.LoadFromFile(huge);
    FAIL() << "a file beyond the bound was read";
  } catch (const EMeasurementFileError& e) {
    EXPECT_NE(std::string(e.what()).find("file too large"), std::string::npos) << e.what();
  }
  const std::string pipe = (Dir / "pipe.csv").string();
  // An ordinary open for reading would wait here for a writer that never comes, so a missing check
  // would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(table.LoadFromFile(pipe), EMeasurementFileError);
  EXPECT_EQ(table.Rows.size(), 1u);
}

// A comma in a text before the comment would shift the later fields, and a line break in the
// comment would split the row in two. The bad row is second, so the unchanged file shows that the
// good row ahead of it was not written either.
TEST_F(SeriesFile, RowsThatWouldNotReadBackAreNotSaved)
{
  const std::string path = Write("old contents");
  SMeasurement commaInMotor = Row("");
  commaInMotor.Motor = "MX 40, Bremse";
  SMeasurement breakInComment = Row("eins\nzwei");
  for (const SMeasurement& bad : {commaInMotor, breakInComment}) {
    CMeasurementTable table;
    table.Add(Row("ok"));
    table.Add(bad);
    EXPECT_THROW(table.SaveToFile(path), std::invalid_argument);
    EXPECT_EQ(Read(path), "old contents");
  }
}

// A failure of the file system has another exception type than a row that cannot be saved, so a
// caller can tell the two apart.
TEST_F(SeriesFile, UnwritableFolderIsReported)
{
  CMeasurementTable table;
  table.Add(Row(""));
  EXPECT_THROW(table.SaveToFile((Dir / "no_such_folder" / "series.csv").string()), std::system_error);
}

// Columns count from 1. A count of zero or less gives an empty string without a stray comma.
TEST(TrialLines, SignalColumnsAndValues)
{
  EXPECT_EQ(GetSignalColumnNames("I", 3), "I_1,I_2,I_3");
  EXPECT_EQ(GetSignalColumnNames("Pos", 0), "");
  EXPECT_EQ(GetSignalColumnNames("N", -2), "");
  const std::string names = GetSignalColumnNames("Idmnd", 512);
  EXPECT_EQ(names.substr(0, 16), "Idmnd_1,Idmnd_2,");
  EXPECT_TRUE(names.ends_with(",Idmnd_512"));
  EXPECT_EQ(GetSignalValueLine({0.5, 1234567.0, -2.5e-06}), "0.5,1.23457e+06,-2.5e-06");
  EXPECT_EQ(GetSignalValueLine({}), "");
}

}  // namespace

#include "CInertiaIdentV2.h"

namespace {

// The export of one trial: its three records and four signals, names and values in step.
TEST(TrialLines, HeaderAndValuesMatchColumnForColumn)
{
  // One distinctive value per record and two samples per signal keep the expected text short while
  // every section is filled.
  SIdentMeasurement m;
  m.sysData.J0 = 1e-5;
  m.signalData.demand = 2.5;
  m.estData.Load = 4e-5;
  m.recording.current = {0.5, -0.5};
  m.recording.speed = {10, 20};
  m.recording.demand = {2.5, -2.5};
  m.recording.position = {0.125, 1234567.0};
  const std::string header = GetTrialHeaderLine(m);
  const std::string values = GetTrialValueLine(m);
  // rfind with position 0 can only match at the start, so this checks the prefix: the three
  // records in fixed order, each followed by a comma.
  EXPECT_EQ(header.rfind(GetHeaderLine(m.sysData) + "," + GetHeaderLine(m.signalData) + "," +
                             GetHeaderLine(m.estData) + ",",
                         0),
            0u);
  EXPECT_NE(header.find(",I_1,I_2,N_1,N_2,Idmnd_1,Idmnd_2,Pos_1,Pos_2"), std::string::npos);
  EXPECT_EQ(values.rfind(GetValueLine(m.sysData) + ",", 0), 0u);
  EXPECT_NE(values.find(",0.5,-0.5,10,20,2.5,-2.5,0.125,1.23457e+06"), std::string::npos);
  // Equal comma counts mean equal column counts, which catches a field added to the names but not
  // to the values.
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(values.begin(), values.end(), ','));
}

}  // namespace
