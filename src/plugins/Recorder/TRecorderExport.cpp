/*
 * Turns the recorder's chart into CSV text, a picture or a printed page. Text exports wrap the
 * chart's channel curves in adapters and hand them to the exporter, which only borrows them, so
 * the adapter list has to outlive the exporter's work. Pictures and printouts change the live
 * chart itself: a guard switches its look, the view is rendered, and the end of the guard puts the
 * look back. The CSV and clipboard commands first count the rows and stop with a message when
 * there are none. Failures of the working methods reach the caller as exceptions.
 */
#include "TRecorderExport.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "AtomicFile.h"
#include "CChartExporter.h"
#include "ISys.h"
#include "TFrameRecorder.h"
#include "TRecorderChartView.h"
#include "WaitCursor.h"

namespace {

// The empty exports.
constexpr int kNothingRecorded = 13704;
constexpr int kNothingInView = 13705;

QString Text(int id)
{
  return QString::fromStdString(LoadText(id));
}

}  // namespace

// A channel's curve as the export reads it: all of its points, not the reduced ones.
class TRecorderExport::CCurveExport final : public IExportSeries
{
public:
  // Keeps references only, so each read sees the frame's present points and time axis; frame and
  // channel must outlive the adapter.
  CCurveExport(const TFrameRecorder& frame, const SRecorderChannel& channel) : m_frame(frame), m_channel(channel) {}

  // Checked before the other getters are used: GetLegendTitle dereferences Series without a test
  // of its own and relies on RebuildCurves having dropped channels without a series.
  bool IsExportedCurve() const override { return m_channel.Series && m_channel.Series->isVisible(); }
  std::string GetLegendTitle() const override { return m_channel.Series->name().toStdString(); }
  std::string GetAxisTitle() const override
  {
    // A curve without an axis gets an empty title, which the table header shows as "Y1[]".
    const QValueAxis* axis = m_frame.AxisOf(m_channel.Series);
    return axis ? axis->titleText().toStdString() : std::string();
  }
  int GetCount() const override { return m_channel.Points.Count(); }
  double GetX(int index) const override { return m_channel.Points.X(index); }
  double GetY(int index) const override { return m_channel.Points.Y(index); }
  // Every stored point counts as a value, so a table cell stays blank only where the curve has no
  // point at the row's time.
  bool IsNull(int) const override { return false; }
  int IndexOfX(double x) const override { return m_channel.Points.IndexOfX(x); }
  // Tests only the left edge of the window, so the point found may lie beyond the right edge. With
  // points at 0, 10 and 20 and a window from 12 to 18 this gives index 2, while GetLastVisible
  // finds 10, rejects it as left of the window and gives -1; the row range is then empty.
  int GetFirstVisible() const override
  {
    if (m_channel.Points.Empty())
      return -1;
    const int i = m_channel.Points.LowerBound(m_frame.FTimeAxis->min());
    return i < m_channel.Points.Count() ? i : -1;
  }
  int GetLastVisible() const override
  {
    // A window right of the last point shows none: the chart draws nothing there either.
    const int i = m_channel.Points.LastAtOrBefore(m_frame.FTimeAxis->max());
    return i >= 0 && m_channel.Points.X(i) >= m_frame.FTimeAxis->min() ? i : -1;
  }

private:
  const TFrameRecorder& m_frame;
  const SRecorderChannel& m_channel;
};

// Title and legend shown, the given background, undone on every exit.
class TRecorderExport::CExportLook
{
public:
  CExportLook(TFrameRecorder& frame, const QColor& background) : m_frame(frame)
  {
    QChart* chart = frame.Chart1;
    // The old legend state and background are read before anything is changed, since the
    // destructor restores from these copies.
    m_legendVisible = chart->legend()->isVisible();
    m_background = chart->backgroundBrush();
    chart->setTitle(Text(4011));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setVisible(true);
    // Only the curves belong in the legend.
    for (QLegendMarker* marker : chart->legend()->markers())
      marker->setVisible(frame.ChannelOf(marker->series()) >= 0);
    chart->setBackgroundBrush(background);
    // Runs after all the changes above, so that one layout pass takes in the new title, legend and
    // markers.
    Relayout(chart);
  }
  ~CExportLook()
  {
    QChart* chart = m_frame.Chart1;
    // The title is tied to the legend: it stays only if the legend was visible before the export,
    // otherwise it is cleared.
    chart->setTitle(m_legendVisible ? Text(4011) : QString());
    chart->legend()->setVisible(m_legendVisible);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundBrush(m_background);
    Relayout(chart);
  }
  CExportLook(const CExportLook&) = delete;
  CExportLook& operator=(const CExportLook&) = delete;

private:
  // The chart lays itself out on the next turn of the event loop; a picture is drawn before
  // that, so its title, legend, plot and curves are laid out now.
  static void Relayout(QChart* chart)
  {
    if (QGraphicsLayout* layout = chart->layout())
      layout->activate();
  }

  TFrameRecorder& m_frame;
  bool m_legendVisible = false;
  QBrush m_background;
};

TRecorderExport::TRecorderExport(TFrameRecorder& frame) : m_frame(frame), m_exporter(std::make_unique<CChartExporter>())
{
}

// Defined here because the header only declares CChartExporter, and the unique_ptr needs the
// complete type to delete it.
TRecorderExport::~TRecorderExport() = default;

void TRecorderExport::SaveAsPicture()
{
  const QString name = QFileDialog::getSaveFileName(&m_frame, "Analysegrafik speichern unter", QString(),
                                                    "Bitmap (*.bmp);;SVG-Grafik (*.svg)");
  if (name.isEmpty())
    return;
  SavePictureTo(name.toStdString());
}

// Builds the whole picture in memory and touches the target file only at the end, so a failure
// while drawing or encoding leaves an existing file as it was.
bool TRecorderExport::SavePictureTo(const std::string& name)
{
  const SPicturePath target = CChartExporter::PicturePath(name);
  // For "plot" the dialog asked about "plot", not about "plot.bmp", so an existing "plot.bmp"
  // needs its own question here.
  if (target.Appended && std::filesystem::exists(target.Path))
  {
    char question[4096];
    std::snprintf(question, sizeof question, LoadText(4010).c_str(), target.Path.c_str());
    if (!GetSys().ShowMessage(question, eMsgWarning, eMsgYesNo))
      return false;
  }
  CWaitCursor wait;
  // Created after the question, so a refusal leaves the chart untouched. It stays in force until
  // the method returns or throws.
  CExportLook look(m_frame, QColor(0xFE, 0xFE, 0xFE));
  QByteArray bytes;
  if (target.Kind == ePictureKind::Svg)
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(m_frame.FChartView->size());
    // The view box equals the picture size, so one chart pixel is one SVG unit.
    generator.setViewBox(QRect(QPoint(0, 0), m_frame.FChartView->size()));
    generator.setTitle(Text(4011));
    QPainter painter(&generator);
    m_frame.FChartView->render(&painter);
    // The generator completes its output when painting ends; before that the buffer does not hold
    // the full document.
    painter.end();
  }
  else
  {
    QImage image(m_frame.FChartView->size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is encoded.
      QPainter painter(&image);
      m_frame.FChartView->render(&painter);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
      throw std::runtime_error("the picture could not be made");
  }
  platform::WriteFileAtomic(target.Path, bytes.toStdString());
  return true;
}

void TRecorderExport::SaveAsCsv(bool wholeRecording)
{
  // Asking for a file name first and then writing a table of headers only would hide that
  // nothing was recorded.
  if (!CheckExportRows(wholeRecording))
    return;
  QString name = QFileDialog::getSaveFileName(&m_frame, "Analysegrafik als CSV-Datei speichern", QString(),
                                              "CSV-Datei (*.csv)");
  if (name.isEmpty())
    return;
  // Any suffix the user typed is kept: "run" becomes "run.csv", but "run.txt" stays.
  if (QFileInfo(name).suffix().isEmpty())
    name += ".csv";
  SaveCsvTo(name.toStdString(), wholeRecording);
}

// Fills the caller's list with one adapter per channel series and passes plain pointers to the
// exporter. Series that belong to no channel are skipped; hidden curves are added here and dropped
// by RebuildCurves.
void TRecorderExport::CollectExportCurves(std::vector<std::unique_ptr<CCurveExport>>& exports)
{
  std::vector<const IExportSeries*> series;
  for (QAbstractSeries* s : m_frame.Chart1->series())
  {
    const int c = m_frame.ChannelOf(s);
    if (c < 0)
      continue;
    // The adapters are held by unique_ptr, so the pointers collected in series stay valid when the
    // list grows and moves its elements.
    exports.push_back(std::make_unique<CCurveExport>(m_frame, m_frame.FChannels[static_cast<size_t>(c)]));
    series.push_back(exports.back().get());
  }
  m_exporter->RebuildCurves(series);
}

int TRecorderExport::ExportRowCount(bool wholeRecording)
{
  std::vector<std::unique_ptr<CCurveExport>> exports;
  CollectExportCurves(exports);
  const int rows = m_exporter->GetRowCount(wholeRecording);
  // The adapters die with the local list, so the exporter lets go of them first.
  m_exporter->RebuildCurves({});
  return rows;
}

bool TRecorderExport::CheckExportRows(bool wholeRecording)
{
  // Counts with the same row range the table uses, so a positive count means the export will have
  // rows.
  if (ExportRowCount(wholeRecording) > 0)
    return true;
  // An empty view of a recording that has rows is told apart from an empty recording.
  const bool elsewhere = !wholeRecording && ExportRowCount(true) > 0;
  GetSys().ShowMessage(LoadText(elsewhere ? kNothingInView : kNothingRecorded), eMsgInformation, eMsgOk);
  return false;
}

// Throws when no curve is exported; SaveAsCsv rules that out by counting rows first, and a direct
// caller has to do the same or handle the exception.
void TRecorderExport::SaveCsvTo(const std::string& path, bool wholeRecording)
{
  CWaitCursor wait;
  std::vector<std::unique_ptr<CCurveExport>> exports;
  CollectExportCurves(exports);
  const QLocale locale;
  const QDateTime now = QDateTime::currentDateTime();
  m_exporter->SaveAsCsv(path, wholeRecording, locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
                       locale.toString(now.time(), QLocale::LongFormat).toStdString());
  m_exporter->RebuildCurves({});
}

std::string TRecorderExport::ClipboardText()
{
  std::vector<std::unique_ptr<CCurveExport>> exports;
  CollectExportCurves(exports);
  // The exporter drops its pointers on both ways out, because the adapters are destroyed as soon
  // as this method is left, also when GetClipboardText throws for lack of curves.
  try
  {
    std::string text = m_exporter->GetClipboardText();
    m_exporter->RebuildCurves({});
    return text;
  }
  catch (...)
  {
    m_exporter->RebuildCurves({});
    throw;
  }
}

void TRecorderExport::CopyToClipboard()
{
  // Nothing to copy: the clipboard keeps what it has, and the user learns why.
  if (!CheckExportRows(true))
    return;
  std::string text;
  {
    CWaitCursor wait;
    text = ClipboardText();
  }
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TRecorderExport::Print()
{
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, &m_frame);
  if (dialog.exec() != QDialog::Accepted)
    return;
  CWaitCursor wait;
  PrintChart(printer);
}

void TRecorderExport::PrintChart(QPrinter& printer)
{
  // Set before the painter begins, since the document name cannot be changed while the printer is
  // active.
  printer.setDocName(Text(4012));
  // The printable area in device pixels at the printer's resolution, the unit in which PrintRect
  // scales the chart.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QSize chart = m_frame.FChartView->size();
  const SPrintRect r = CChartExporter::PrintRect(page.width(), page.height(), chart.width(), chart.height());
  CExportLook look(m_frame, Qt::white);
  QPainter painter;
  // When this throws, the guard created above still gives the chart its normal look back.
  if (!painter.begin(&printer))
    throw std::runtime_error("the printer could not be started");
  // PrintRect gives edges, while QRectF takes a width and a height, hence the differences.
  m_frame.FChartView->render(&painter, QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
  painter.end();
}
