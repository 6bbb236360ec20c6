// The recorder's export without the chart: the text file compared with its expected text, the
// view's row range, the clipboard text, failures, the picture's file name and the print rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "CChartExporter.h"

namespace {

// Drives CChartExporter with series held in vectors, so rows, text and files can be checked
// without a chart control. The fixture passes pointers to its series to RebuildCurves, which picks
// the exported ones. Saving, clipboard text and row counts then read the series through those
// pointers, so they must stay alive and later changes to them are seen. The first exported curve
// sets the rows, and the others are looked up by its times. Number format, picture names and print
// rectangle are tested apart, without any series.
struct SPoint
{
  double X;
  double Y;
  // A true value leaves the cell empty whatever Y holds: the 4 at 12.25 in Speed must not reach
  // the file.
  bool Null = false;
};

// A chart series held in vectors.
class CSeries final : public IExportSeries
{
public:
  // With curve false the series is passed over by RebuildCurves and gets no Y number.
  CSeries(std::string title, std::string axis, std::vector<SPoint> points, bool curve = true)
    : Title(std::move(title)), Axis(std::move(axis)), Points(std::move(points)), Curve(curve)
  {
  }
  bool IsExportedCurve() const override { return Curve; }
  std::string GetLegendTitle() const override { return Title; }
  std::string GetAxisTitle() const override { return Axis; }
  int GetCount() const override { return static_cast<int>(Points.size()); }
  double GetX(int i) const override { return Points.at(i).X; }
  double GetY(int i) const override { return Points.at(i).Y; }
  bool IsNull(int i) const override { return Points.at(i).Null; }
  // Compares times exactly, without tolerance. A result of -1 means the series has no point at
  // that time, which the export shows as an empty cell.
  int IndexOfX(double x) const override
  {
    for (size_t i = 0; i < Points.size(); ++i)
      if (Points[i].X == x)
        return static_cast<int>(i);
    return -1;
  }
  int GetFirstVisible() const override { return First; }
  int GetLastVisible() const override { return Last; }

  std::string Title, Axis;
  std::vector<SPoint> Points;
  bool Curve;
  // As a first index, -1 counts as row 0; as a last index, -1 leaves the view without rows. With
  // both defaults the view is empty, so a test that gets rows has asked for all of them.
  int First = -1;
  int Last = -1;
};

// Binary mode keeps the byte order mark and the CR LF pairs as stored. A file that can't be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ChartExport : public ::testing::Test
{
protected:
  // The process id keeps test processes running side by side out of each other's directory, which
  // the destructor deletes with all its content.
  ChartExport() : Dir(std::filesystem::temp_directory_path() / ("recexport_" + std::to_string(::getpid())))
  {
    std::filesystem::create_directories(Dir);
  }
  ~ChartExport() override { std::filesystem::remove_all(Dir); }

  std::filesystem::path Dir;
  // The decimal sign is a comma here, while the fields are separated by semicolons, so numbers
  // need no quotes.
  CChartExporter Exporter{','};
  // Position and current recorded together; a hidden marker between them; a speed curve with
  // time stamps of its own, one of them a null point.
  CSeries Position{"Position [inc]", "Position [inc]", {{0, 1.23456}, {0.5, -2}, {12.25, 1000000}, {13, -0.0004}}};
  CSeries Marker{"Marke", "", {{0.5, 7}}, false};
  CSeries Current{"Strom [mA]", "Strom [mA]", {{0, 10.5}, {0.5, 11}, {12.25, 12.0006}}};
  CSeries Speed{"Drehzahl", "U/min", {{0.5, 3}, {12.25, 4, true}, {20, 5}}};
};

TEST_F(ChartExport, FileHoldsHeaderLegendColumnsAndRows)
{
  Exporter.RebuildCurves({&Position, &Marker, &Current, &Speed});
  ASSERT_EQ(Exporter.GetCurveCount(), 3);
  const auto file = Dir / "rec.csv";
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the export has to replace it.
  std::ofstream(file) << "old";
  Exporter.SaveAsCsv(file.string(), true, "17.12.2026", "14:03:07");
  // Times get one decimal and values up to three: 12.25 becomes 12,3 and 12.0006 becomes 12,001.
  // Position supplies the four rows. Current has no point at 13, so that cell is empty, and
  // Speed's point at 20 gets no row because Position has no such time.
  EXPECT_EQ(ReadAll(file),
            "\xEF\xBB\xBF"
            "TERVANI Kinetra Studio - Dynamische Antriebsanalyse\r\n"
            "17.12.2026;14:03:07\r\n"
            "\r\n"
            "Y1:Position [inc] / Y2:Strom [mA] / Y3:Drehzahl\r\n"
            "t[ms];Y1[Position [inc]];Y2[Strom [mA]];Y3[U/min]\r\n"
            "0;1,235;10,5;\r\n"
            "0,5;-2;11;3\r\n"
            "12,3;1000000;12,001;\r\n"
            "13;0;;\r\n");
}

TEST_F(ChartExport, OneCurveWithoutPointsGivesTheHeaderOnly)
{
  CSeries empty{"Spannung", "V", {}};
  Exporter.RebuildCurves({&Marker, &empty});
  const auto file = Dir / "empty.csv";
  Exporter.SaveAsCsv(file.string(), true, "1.2.2027", "08:00:00");
  EXPECT_EQ(ReadAll(file),
            "\xEF\xBB\xBF"
            "TERVANI Kinetra Studio - Dynamische Antriebsanalyse\r\n"
            "1.2.2027;08:00:00\r\n"
            "\r\n"
            "Y1:Spannung\r\n"
            "t[ms];Y1[V]\r\n");
  // One curve without points is a valid export with empty text, unlike no curve at all, which
  // throws.
  EXPECT_EQ(Exporter.GetClipboardText(), "");
  EXPECT_EQ(Exporter.GetRowCount(true), 0);
}

TEST_F(ChartExport, TitlesThatWouldBreakTheTableAreQuoted)
{
  CSeries odd{"=HYPERLINK(\"x\")", "mA;peak", {{1, 2}}};
  Exporter.RebuildCurves({&odd});
  std::vector<hlp::TCsvLine> lines;
  Exporter.WriteHeader(lines, "d", "t");
  Exporter.WriteTable(lines, true);
  EXPECT_EQ(hlp::CsvLine(lines[3], hlp::CsvTextField), "\"Y1:=HYPERLINK(\"\"x\"\")\"");
  EXPECT_EQ(hlp::CsvLine(lines[4], hlp::CsvTextField), "t[ms];\"Y1[mA;peak]\"");
}

TEST_F(ChartExport, ViewRowsRunFromTheFirstVisibleUpToButNotIncludingTheLast)
{
  Exporter.RebuildCurves({&Position, &Current});
  struct SCase
  {
    int First, Last;
    std::vector<std::string> Times;
  };
  const SCase cases[] = {
    {1, 3, {"0,5", "12,3"}},
    {-1, 2, {"0", "0,5"}},
    {0, -1, {}},
  };
  for (const SCase& c : cases)
  {
    // Only the first curve's range is set. Current keeps -1 and -1, so a range taken from it would
    // give no rows.
    Position.First = c.First;
    Position.Last = c.Last;
    std::vector<hlp::TCsvLine> lines;
    Exporter.WriteTable(lines, false);
    std::vector<std::string> times;
    for (size_t i = 1; i < lines.size(); ++i)
      times.push_back(lines[i][0]);
    EXPECT_EQ(times, c.Times) << c.First << ".." << c.Last;
    EXPECT_EQ(Exporter.GetRowCount(false), static_cast<int>(c.Times.size())) << c.First << ".." << c.Last;
  }
}

TEST_F(ChartExport, ClipboardGetsTheRowsJoinedByLineFeeds)
{
  Exporter.RebuildCurves({&Current, &Position});
  // Current comes first and so supplies the times: Position's point at 13 is missing. There is no
  // header and no line feed after the last row.
  EXPECT_EQ(Exporter.GetClipboardText(), "0;10,5;1,235\n0,5;11;-2\n12,3;12,001;1000000");
}

TEST_F(ChartExport, WithoutCurvesNothingIsWritten)
{
  Exporter.RebuildCurves({&Marker});
  const auto file = Dir / "none.csv";
  // The exception must come before the file is opened, or an empty file would stay behind.
  // GetRowCount answers 0 in the same state instead of throwing.
  EXPECT_THROW(Exporter.SaveAsCsv(file.string(), true, "d", "t"), std::out_of_range);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_THROW(Exporter.GetClipboardText(), std::out_of_range);
  EXPECT_EQ(Exporter.GetRowCount(true), 0);

  Exporter.RebuildCurves({&Position});
  EXPECT_THROW(Exporter.SaveAsCsv((Dir / "missing" / "x.csv").string(), true, "d", "t"), std::runtime_error);
}

TEST(ChartExportNumbers, PatternsRoundAndDropTrailingZeros)
{
  const CChartExporter comma(',');
  const CChartExporter point('.');
  EXPECT_EQ(comma.FormatNumber(12.5, 1), "12,5");
  EXPECT_EQ(comma.FormatNumber(12, 1), "12");
  // 12.25 and 1.0625 are exact in binary, so these are real ties and must round away from zero;
  // rounding to even would give 12,2 and -1.062.
  EXPECT_EQ(comma.FormatNumber(12.25, 1), "12,3");
  EXPECT_EQ(comma.FormatNumber(-12.25, 1), "-12,3");
  EXPECT_EQ(comma.FormatNumber(0.04, 1), "0");
  // A negative value that rounds to zero loses its sign too.
  EXPECT_EQ(comma.FormatNumber(-0.04, 1), "0");
  EXPECT_EQ(comma.FormatNumber(2147483647, 3), "2147483647");
  EXPECT_EQ(point.FormatNumber(-1.0625, 3), "-1.063");
}

// The extension is compared without regard to case. Any other one is kept and .bmp is appended to
// it, and the dot in the directory v1.2 does not count as an extension.
TEST(ChartExportPicture, NamesWithoutAPictureExtensionBecomeBitmaps)
{
  struct SCase
  {
    const char* Name;
    const char* Path;
    ePictureKind Kind;
    bool Appended;
  };
  const SCase cases[] = {
    {"/tmp/a.bmp", "/tmp/a.bmp", ePictureKind::Bitmap, false},
    {"/tmp/a.SVG", "/tmp/a.SVG", ePictureKind::Svg, false},
    {"/tmp/a.png", "/tmp/a.png.bmp", ePictureKind::Bitmap, true},
    {"/tmp/a.WMF", "/tmp/a.WMF.bmp", ePictureKind::Bitmap, true},
    {"/tmp/v1.2/chart", "/tmp/v1.2/chart.bmp", ePictureKind::Bitmap, true},
  };
  for (const SCase& c : cases)
  {
    const SPicturePath p = CChartExporter::PicturePath(c.Name);
    EXPECT_EQ(p.Path, c.Path);
    EXPECT_EQ(p.Kind, c.Kind) << c.Name;
    EXPECT_EQ(p.Appended, c.Appended) << c.Name;
  }
}

TEST(ChartExportPrint, ChartIsScaledByWholeFactorsInsideTheMargins)
{
  // A4 at 600 dpi; a wide chart spans the printable width.
  SPrintRect r = CChartExporter::PrintRect(4960, 7016, 1000, 400);
  EXPECT_EQ(r.Left, 248);
  EXPECT_EQ(r.Top, 350);
  EXPECT_EQ(r.Right, 4711);
  EXPECT_EQ(r.Bottom, 4 * 400 + 350);
  // A tall one spans the printable height.
  r = CChartExporter::PrintRect(4960, 7016, 400, 1000);
  EXPECT_EQ(r.Right, 6 * 400 + 248);
  EXPECT_EQ(r.Bottom, 7016 - 350 - 1);
  // Larger than the page: shrunk to fit, proportions kept.
  r = CChartExporter::PrintRect(4960, 7016, 6000, 400);
  EXPECT_EQ(r.Right, 248 + 4464);
  EXPECT_EQ(r.Bottom, 350 + 297);
}

}  // namespace
