#pragma once
// What the recorder's export makes of the chart's curves, without the chart: the semicolon text
// table (file and clipboard), the picture's file name and kind, and the printout's rectangle.
// The frame hands in its series through IExportSeries and does the dialogs, the picture and the
// printer itself. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "CsvWriter.h"
#include "IRecorder.h"

// One series of the chart as the export reads it.
class KS_RECORDER_API IExportSeries
{
public:
  virtual ~IExportSeries() = default;
  // A shown curve of a channel (markers and hidden series are not exported).
  virtual bool IsExportedCurve() const = 0;
  virtual std::string GetLegendTitle() const = 0;
  // The caption of the title of the curve's value axis.
  virtual std::string GetAxisTitle() const = 0;
  virtual int GetCount() const = 0;
  virtual double GetX(int index) const = 0;  // time in ms
  virtual double GetY(int index) const = 0;
  virtual bool IsNull(int index) const = 0;
  // The first point whose time equals x exactly; -1 when none does.
  virtual int IndexOfX(double x) const = 0;
  // The first and last point the chart drew at its last paint; -1 when none.
  virtual int GetFirstVisible() const = 0;
  virtual int GetLastVisible() const = 0;
};

// Kinds of picture file; SVG stands where a Windows metafile was written.
enum class ePictureKind
{
  Bitmap,
  Svg,
};

struct SPicturePath
{
  std::string Path;
  ePictureKind Kind = ePictureKind::Bitmap;
  // ".bmp" was appended: the save dialog has not asked about overwriting this name.
  bool Appended = false;
};

struct SPrintRect
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

class KS_RECORDER_API CChartExporter
{
public:
  // decimalSeparator '\0': the one of the shown texts (hlp GetDecimalSeparator).
  explicit CChartExporter(char decimalSeparator = '\0');

  // The exported curves, in the chart's order, taken from all of its series; the first one is
  // the reference curve that gives the time column and the rows. Kept until the next call.
  void RebuildCurves(const std::vector<const IExportSeries*>& series);
  int GetCurveCount() const { return static_cast<int>(m_curves.size()); }

  // The file: title, "date;time", an empty line, the legend line, the column header and the
  // rows of the whole recording or of the visible part. Throws std::out_of_range without
  // curves, std::runtime_error when the file cannot be written; nothing is written then.
  void SaveAsCsv(const std::string& path, bool wholeRecording, const std::string& date,
                 const std::string& time) const;
  // The rows of the whole recording joined by line feeds, none after the last; the text the
  // clipboard gets. Throws std::out_of_range without curves.
  std::string GetClipboardText() const;

  // Rows of the table of the whole recording or of the visible part; 0 without curves.
  int GetRowCount(bool wholeRecording) const;

  void WriteHeader(std::vector<hlp::TCsvLine>& lines, const std::string& date, const std::string& time) const;
  void WriteTable(std::vector<hlp::TCsvLine>& lines, bool wholeRecording) const;
  // The value of curve `curve` (0-based) at the reference curve's time of point `index`.
  bool GetValueAt(int curve, int index, double& value) const;

  // "0.#" and "0.###": at most that many decimals, rounded, trailing zeros dropped.
  std::string FormatNumber(double value, int decimals) const;

  // The file a picture goes to: a name that does not end in ".bmp" or ".svg" (any case) gets
  // ".bmp" appended.
  static SPicturePath PicturePath(const std::string& name);
  // The chart scaled onto the page by whole factors inside a margin of a twentieth; a chart
  // larger than the page is shrunk to fit instead.
  static SPrintRect PrintRect(int pageWidth, int pageHeight, int chartWidth, int chartHeight);

private:
  // The reference curve's point indexes of the rows: [first, end).
  std::pair<int, int> RowRange(bool wholeRecording) const;

  char m_separator;
  std::vector<const IExportSeries*> m_curves;  // borrowed from the chart until the next rebuild
};
