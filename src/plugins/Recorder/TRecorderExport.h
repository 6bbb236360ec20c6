#pragma once
// The recorder frame's export: the shown curves as a semicolon table into a file or onto the
// clipboard, the chart as a picture (BMP or SVG) and on a printer. The Save*, Copy* and Print
// operations ask for the target with their dialogs; the *To operations do the work (and are
// what tests drive).

#include <memory>
#include <string>
#include <vector>

class CChartExporter;
class QPrinter;
class TFrameRecorder;

class TRecorderExport
{
public:
  explicit TRecorderExport(TFrameRecorder& frame);
  ~TRecorderExport();
  TRecorderExport(const TRecorderExport&) = delete;
  TRecorderExport& operator=(const TRecorderExport&) = delete;

  void SaveAsPicture();
  void SaveAsCsv(bool wholeRecording);
  void CopyToClipboard();
  void Print();
  // name as typed: a name without ".bmp" or ".svg" gets ".bmp" (after asking when that file
  // exists); false when nothing was written. Throws on a write failure.
  bool SavePictureTo(const std::string& name);
  void SaveCsvTo(const std::string& path, bool wholeRecording);
  void PrintChart(QPrinter& printer);
  std::string ClipboardText();

private:
  class CCurveExport;
  // Look of the chart for a picture or a printout, undone by the guard's end.
  class CExportLook;

  // The exported curves of the chart, handed to the exporter; the list keeps them alive.
  void CollectExportCurves(std::vector<std::unique_ptr<CCurveExport>>& exports);
  // Rows of a text export of the whole recording or of the view.
  int ExportRowCount(bool wholeRecording);
  // False, after telling the user, when the export would hold no row.
  bool CheckExportRows(bool wholeRecording);

  TFrameRecorder& m_frame;
  std::unique_ptr<CChartExporter> m_exporter;
};
