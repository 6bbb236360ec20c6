/*
 * Builds the text table, picture name and print rectangle for the recorder's exports.
 * RebuildCurves comes first: it picks the curves, and the first of them sets the times and the
 * number of rows for the table, the row count and the clipboard text. The other curves are matched
 * to those times point by point. The picture name and print rectangle are plain calculations that
 * use no curves.
 */
#include "CChartExporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "AtomicFile.h"
#include "CParameter.h"
#include "ISys.h"

namespace {

constexpr int kTitleId = 4011;

std::string Lower(std::string text)
{
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // non-ASCII characters can have as plain char.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

CChartExporter::CChartExporter(char decimalSeparator)
  : m_separator(decimalSeparator != '\0' ? decimalSeparator : GetDecimalSeparator())
{
}

void CChartExporter::RebuildCurves(const std::vector<const IExportSeries*>& series)
{
  // Only the pointers are stored, so the series must live until the next call; passing an empty
  // list releases them.
  m_curves.clear();
  for (const IExportSeries* s : series)
    if (s && s->IsExportedCurve())
      m_curves.push_back(s);
}

std::string CChartExporter::FormatNumber(double value, int decimals) const
{
  // Half away from zero on the decimal digits, as the number patterns of the exports round.
  const double scale = std::pow(10.0, decimals);
  // With one decimal, 1.25 becomes 13 / 10 and prints as "1.3"; printf alone would round this
  // exact half to "1.2".
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0)
    rounded = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text = buffer;
  // Zeros are stripped only behind a decimal point, so "100" keeps its own. "12.500" becomes
  // "12.5" and then gets the separator, while "3.000" shrinks to "3." and loses the point too.
  const size_t point = text.find('.');
  if (point != std::string::npos)
  {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.')
      text.pop_back();
    else
      text[point] = m_separator;
  }
  return text;
}

void CChartExporter::WriteHeader(std::vector<hlp::TCsvLine>& lines, const std::string& date,
                                 const std::string& time) const
{
  lines.push_back({LoadText(kTitleId)});
  lines.push_back({date, time});
  lines.push_back({});
  std::string legend;
  for (size_t n = 0; n < m_curves.size(); ++n)
  {
    if (n > 0)
      legend += " / ";
    legend += "Y" + std::to_string(n + 1) + ":" + m_curves[n]->GetLegendTitle();
  }
  lines.push_back({legend});
}

// Needs at least one curve; the callers check that. Visible points 3 to 7 give [3, 7), four rows.
// With nothing visible the two -1 values become [0, -1), which GetRowCount reports as 0 and
// WriteTable's loop skips.
std::pair<int, int> CChartExporter::RowRange(bool wholeRecording) const
{
  const IExportSeries& reference = *m_curves.front();
  if (wholeRecording)
    return {0, reference.GetCount()};
  // The last visible point itself is left out.
  return {std::max(reference.GetFirstVisible(), 0), reference.GetLastVisible()};
}

int CChartExporter::GetRowCount(bool wholeRecording) const
{
  if (m_curves.empty())
    return 0;
  const auto [first, end] = RowRange(wholeRecording);
  return std::max(end - first, 0);
}

void CChartExporter::WriteTable(std::vector<hlp::TCsvLine>& lines, bool wholeRecording) const
{
  if (m_curves.empty())
    throw std::out_of_range("no curve to export");
  const IExportSeries& reference = *m_curves.front();
  hlp::TCsvLine header{"t[ms]"};
  for (size_t n = 0; n < m_curves.size(); ++n)
    header.push_back("Y" + std::to_string(n + 1) + "[" + m_curves[n]->GetAxisTitle() + "]");
  lines.push_back(std::move(header));

  const auto [first, end] = RowRange(wholeRecording);
  // Rows follow the reference curve alone: a point of another curve at a time the reference lacks
  // does not appear in the table.
  for (int i = first; i < end; ++i)
  {
    hlp::TCsvLine row{FormatNumber(reference.GetX(i), 1), FormatNumber(reference.GetY(i), 3)};
    for (int curve = 1; curve < static_cast<int>(m_curves.size()); ++curve)
    {
      double value = 0;
      row.push_back(GetValueAt(curve, i, value) ? FormatNumber(value, 3) : std::string());
    }
    lines.push_back(std::move(row));
  }
}

// Finds the value by exact time, without interpolation; false leaves the cell empty. The index
// must be valid for the reference curve.
bool CChartExporter::GetValueAt(int curve, int index, double& value) const
{
  if (curve < 0 || curve >= static_cast<int>(m_curves.size()))
    throw std::out_of_range("no such curve to export");
  const IExportSeries& c = *m_curves[curve];
  const double t = m_curves.front()->GetX(index);
  // Curves recorded together share indexes: one comparison per cell.
  if (c.GetCount() > index && c.GetX(index) == t)
  {
    value = c.GetY(index);
    return true;
  }
  // Reached when the indexes are shifted. With reference times 0, 10, 20 and a curve holding 10,
  // 20, index 1 compares 20 with 10 and fails, and the search then finds 10 at index 0.
  const int j = c.IndexOfX(t);
  if (j < 0 || c.IsNull(j))
    return false;
  value = c.GetY(j);
  return true;
}

void CChartExporter::SaveAsCsv(const std::string& path, bool wholeRecording, const std::string& date,
                               const std::string& time) const
{
  std::vector<hlp::TCsvLine> lines;
  WriteHeader(lines, date, time);
  // The table is complete before the file is touched, so the exception for missing curves comes
  // before any writing.
  WriteTable(lines, wholeRecording);
  try
  {
    platform::WriteFileAtomic(path, hlp::CsvText(lines, hlp::CsvTextField));
  }
  catch (const std::system_error& e)
  {
    throw std::runtime_error(e.what());
  }
}

std::string CChartExporter::GetClipboardText() const
{
  std::vector<hlp::TCsvLine> lines;
  WriteTable(lines, true);
  std::string text;
  for (size_t i = 1; i < lines.size(); ++i)
  {
    if (i > 1)
      text += '\n';
    text += hlp::CsvLine(lines[i], hlp::CsvTextField);
  }
  return text;
}

SPicturePath CChartExporter::PicturePath(const std::string& name)
{
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of('/');
  std::string ext;
  // A dot counts only after the last slash: "/data.v2/plot" has no extension and becomes
  // "/data.v2/plot.bmp". An unknown one is kept, so "a.png" becomes "a.png.bmp".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    ext = Lower(name.substr(dot));
  if (ext == ".svg")
    return {name, ePictureKind::Svg, false};
  if (ext == ".bmp")
    return {name, ePictureKind::Bitmap, false};
  return {name + ".bmp", ePictureKind::Bitmap, true};
}

SPrintRect CChartExporter::PrintRect(int pageWidth, int pageHeight, int chartWidth, int chartHeight)
{
  const int marginX = pageWidth / 20;
  const int marginY = pageHeight / 20;
  const int printableX = pageWidth - 2 * marginX;
  const int printableY = pageHeight - 2 * marginY;
  // Guards the divisions below; the result is an empty rectangle at the margin corner.
  if (chartWidth <= 0 || chartHeight <= 0 || printableX <= 0 || printableY <= 0)
    return {marginX, marginY, marginX, marginY};
  const int scaleX = printableX / chartWidth;
  const int scaleY = printableY / chartHeight;
  SPrintRect rect{marginX, marginY, 0, 0};
  if (scaleX == 0 || scaleY == 0)
  {
    // A chart larger than the page is shrunk to fit, keeping its proportions.
    const double factor = std::min(static_cast<double>(printableX) / chartWidth,
                                   static_cast<double>(printableY) / chartHeight);
    // A page of 1000 x 1000 leaves 900 x 900 inside the margins; a chart of 1800 x 600 gets factor
    // 0.5 and ends at 950, 350.
    rect.Right = marginX + static_cast<int>(factor * chartWidth);
    rect.Bottom = marginY + static_cast<int>(factor * chartHeight);
    return rect;
  }
  // The smaller factor wins, and its direction fills the printable length. Page 2000 x 1000 and
  // chart 400 x 300 give margins 100 and 50 and factors 4 and 3, so the right edge is 3 * 400 +
  // 100 = 1300 and the bottom 1000 - 50 - 1 = 949.
  if (scaleY > scaleX)
  {
    rect.Right = pageWidth - marginX - 1;
    rect.Bottom = scaleX * chartHeight + marginY;
  }
  else
  {
    rect.Right = scaleY * chartWidth + marginX;
    rect.Bottom = pageHeight - marginY - 1;
  }
  return rect;
}
