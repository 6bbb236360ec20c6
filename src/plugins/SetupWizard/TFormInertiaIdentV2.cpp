/*
 * Runs the dialog that finds the load inertia of a drive, as a single measurement or as a series
 * whose rows are compared with a known inertia. The constructor builds both pages, wires the
 * buttons through actions and fills the fields from the shared identification object. A run goes
 * through BeginRun, the blocking Identify call and EndRun, which must come in that order because
 * they swap the start button to Stop and back and restore held buttons. Results flow from the
 * identification's list of trials into the analysis lists and charts, and for a series also into
 * MeasurementTable and its list view, whose rows must keep matching positions. Running, CancelTag
 * and SeriesNotExported tie the handlers together and decide whether a start, an edit or a close
 * goes ahead.
 */
#include "TFormInertiaIdentV2.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "AtomicFile.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CInertiaIdentV2.h"
#include "FormPlacement.h"
#include "HlpVcl.h"
#include "IDevice.h"
#include "ISys.h"
#include "IVX.h"
#include "SObjEntry.h"
#include "StringTable.h"
#include "WaitCursor.h"

namespace {

constexpr SObjRef kEncoder{0x2330, 2, eObjDataTypeUnsigned8, 0, 24};
// The range reaches 4294967295, so the value is held in an int64_t where it is read; a signed
// 32-bit integer ends at 2147483647.
constexpr SObjRef kIncrements{0x6090, 1, eObjDataTypeUnsigned32, 0, 4294967295LL};
constexpr SObjRef kFirmware{0x100A, 0, eObjDataTypeVisibleString, 0, 0};
constexpr SObjRef kCommutation{0x2340, 1, eObjDataTypeUnsigned8, 0, 255};
// The constructor loads the window placement from this section and done() saves it there, so both
// must use the same name.
const char* const kPlacementSection = "ContConfig";
// The gear ratio box holds the entries 1 to this number in order, so an entry's index is its ratio
// minus 1. ShowBoundaryConditions and ComboBoxGearRatioNumSelect both count on that.
constexpr int kMaxGearRatio = 9999;
// A measurement series that cannot be compared ("%s": what the drive's dictionary said).
constexpr int kTextNoMotorInertia = 16610;
// Wraps the message of the exception that stopped FillMeasurement from collecting the data of a
// row.
constexpr int kTextSeriesDataUnread = 16611;

// The user's locale without thousands separators, so that a number written into a field has just
// digits and the decimal sign: with a decimal comma, 1234.5 becomes "1234,5". FormatFloat,
// FloatToStr and the text conversions share it, which lets a field be written by one and read back
// by another.
QLocale Regional()
{
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// A conversion the user's text did not pass, worded as the class library words it.
class EConvertError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// Takes the whole trimmed text or throws; an empty text, trailing characters and a number outside
// the int range all fail. The error quotes the text as typed, with its blanks.
int StrToInt(const QString& text)
{
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError("'" + text.toStdString() + "' ist kein gültiger Integerwert");
  return value;
}

// Reads with the decimal sign of the user's locale, matching what FormatFloat and FloatToStr
// write. Empty text and the "-" placeholder throw; use StrToFloatDef for fields that may still
// hold the placeholder.
double StrToFloat(const QString& text)
{
  bool ok = false;
  const double value = Regional().toDouble(text.trimmed(), &ok);
  if (!ok)
    throw EConvertError("'" + text.toStdString() + "' ist kein gültiger Gleitkommawert");
  return value;
}

// For result fields that may show "-" or nothing: the fallback then stands in for the number, and
// the caller picks one it can tell from, or use like, a real value.
double StrToFloatDef(const QString& text, double fallback)
{
  bool ok = false;
  const double value = Regional().toDouble(text.trimmed(), &ok);
  return ok ? value : fallback;
}

// Turns a numeric object value into the text the dictionary entry lists for it. A null entry and a
// value without a label both give an empty string, so callers need no check of their own.
std::string LabelOf(const SObjEntry* entry, int64_t value)
{
  if (entry != nullptr)
    for (const SAllowedValue& label : entry->AllowedValues)
      if (label.Value == value)
        return label.Text;
  return {};
}

QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& text, bool bold)
{
  auto* edit = new QLineEdit(text, parent);
  edit->setReadOnly(true);
  if (bold) {
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
  }
  return edit;
}

// A field with its unit label on one row.
QWidget* WithUnit(QWidget* parent, QWidget* field, const QString& unit)
{
  // The row takes over the field through setParent, which is why callers may create the field
  // without a parent. The row is what goes into the form layout, not the field.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  field->setParent(row);
  layout->addWidget(field, 1);
  auto* label = new QLabel(unit, row);
  // The common minimum width of six average characters lines up the fields above each other
  // although their units differ in length.
  label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 6);
  layout->addWidget(label);
  return row;
}

// The order matters: a series can be attached to axes only after it has been added to the chart,
// and the axes must already belong to that same chart, as MakeChart leaves them.
QLineSeries* AddSeries(QChart* chart, QValueAxis* x, QValueAxis* y, const QColor& colour, int width)
{
  auto* series = new QLineSeries(chart);
  QPen pen(colour);
  pen.setWidth(width);
  series->setPen(pen);
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
  return series;
}

// Builds a chart with one horizontal and two vertical axes and hands the axes back through the
// pointers, so that AddSeries can choose a side for each curve. The view owns the chart and the
// chart owns the axes; the caller must not delete them.
QChartView* MakeChart(QWidget* parent, const QString& leftTitle, const QString& rightTitle, QValueAxis** x,
                      QValueAxis** left, QValueAxis** right)
{
  auto* chart = new QChart();
  chart->legend()->hide();
  chart->setBackgroundBrush(Qt::white);
  *x = new QValueAxis(chart);
  *left = new QValueAxis(chart);
  (*left)->setTitleText(leftTitle);
  chart->addAxis(*x, Qt::AlignBottom);
  chart->addAxis(*left, Qt::AlignLeft);
  *right = new QValueAxis(chart);
  (*right)->setTitleText(rightTitle);
  chart->addAxis(*right, Qt::AlignRight);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

// Axes follow the points of their series.
void FitAxes(QChart* chart)
{
  // Each axis gets the smallest and largest value of the series attached to it, so the left and
  // right axes scale independently. An axis without points keeps its former range.
  for (QAbstractAxis* axis : chart->axes()) {
    auto* value = qobject_cast<QValueAxis*>(axis);
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    for (QAbstractSeries* s : chart->series()) {
      if (!s->attachedAxes().contains(axis))
        continue;
      // The cast relies on AddSeries being the source of the chart's series, which makes each of
      // them a QLineSeries.
      for (const QPointF& p : static_cast<QLineSeries*>(s)->points()) {
        const double v = axis->orientation() == Qt::Horizontal ? p.x() : p.y();
        // The first point sets both limits instead of being compared with 0, so a curve running
        // from 5 to 7 gets the range 5 to 7 and not 0 to 7.
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
      }
    }
    // A flat curve would give a range of no height, so it is widened by 1: values that are all 3
    // give an axis from 3 to 4.
    if (value != nullptr && any)
      value->setRange(lo, hi > lo ? hi : lo + 1.0);
  }
}

}  // namespace

TFormInertiaIdentV2::TFormInertiaIdentV2(QWidget* owner, int posCorridor, IVX* controller,
                                         std::shared_ptr<CInertiaIdentV2> ident)
    : QDialog(owner), InertiaIdent(std::move(ident)), Controller(controller)
{
  setObjectName(QStringLiteral("FormInertiaIdentV2"));
  setWindowTitle(QStringLiteral("Hochlaufversuch Trägheitsmoment"));
  // The questions to the user are held as replaceable functions, so the handlers below can run
  // without opening a real box. The two file questions return an empty name when cancelled, and
  // the handlers take that as "do nothing".
  AskSaveFileName = [this](const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("Comma Seperated Values (*.csv)"));
  };
  AskOpenFileName = [this] { return QFileDialog::getOpenFileName(this); };
  AskComment = [this](QString& comment) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Kommentar"), QString(), QLineEdit::Normal, comment, &ok);
    if (ok)
      comment = text;
    return true;  // a cancelled box keeps the former comment
  };
  // True means the rows may be lost. Cancel is the default button, so pressing Enter or closing
  // the box keeps the series.
  ConfirmDiscardSeries = [this] {
    return QMessageBox::warning(this, windowTitle(), QStringLiteral("Daten hinzugefügt, aber nicht exportiert!"),
                                QMessageBox::Cancel | QMessageBox::Ignore, QMessageBox::Cancel) == QMessageBox::Ignore;
  };
  ShowError = [](const QString& text) { GetSys().ShowMessage(text.toStdString(), eMsgError, eMsgOk); };

  // Must come before everything below, which writes into the widgets created here.
  BuildForm();

  // The drive summary; a drive that does not answer leaves the label as it is.
  try {
    // The label is written only after every read has succeeded, so a failure halfway leaves the
    // plain caption and not a partial summary.
    IObjDictn* dictn = Controller->GetObjDictn();
    const int64_t encoder = dictn->GetObjectByRef(kEncoder);
    const std::string encoderText = LabelOf(Controller->GetObject(kEncoder), encoder);
    const int64_t increments = dictn->GetObjectByRef(kIncrements);
    const std::string motor = Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name;
    char number[32];
    std::snprintf(number, sizeof number, "%lli", static_cast<long long>(increments));
    LabelMotor->setText(QString::fromStdString(motor + " | " + encoderText + " | " + number + " incr."));
  } catch (...) {
  }
  ClearCharts(false);
  // The identification object is shared and may already hold trials from earlier, so the newest
  // one is shown right away.
  RefreshAnalyses();
  for (int i = 1; i <= kMaxGearRatio; ++i)
    ComboBoxGearRatioNum->addItem(QString::number(i));
  ComboBoxGearRatioNum->setCurrentIndex(0);
  // Needs the gear ratio entries to be in place, because it selects one of them by index.
  ShowBoundaryConditions(InertiaIdent->CalcDefaultSettings(posCorridor));
  {
    // The column count set here is also what AddMeasurementItem uses to split a row, so the
    // captions must be set before the first row is added.
    const QStringList captions = QString::fromStdString(GetSeriesHeaderLine()).split(QLatin1Char(','));
    ListViewSeries->setColumnCount(int(captions.size()));
    ListViewSeries->setHeaderLabels(captions);
    AutoSizeColumns(ListViewSeries);
  }
  PageControl3->setCurrentWidget(TabSheetSingle);
  // Called directly because selecting the page that is already current emits no currentChanged
  // signal.
  TabSheetSingleShow();
  hlp::settings::LoadFormPlacement(kPlacementSection, this);
  SeriesNotExported = false;
}

TFormInertiaIdentV2::~TFormInertiaIdentV2()
{
  // Destroyed under a run of its own: stop the drive and let the run's handler return alone.
  if (Registered) {
    // The registration carries a bare pointer to this window, so it has to be withdrawn before the
    // object goes away; otherwise the next progress report would write into freed widgets.
    InertiaIdent->Unregister(&TFormInertiaIdentV2::OnIdentProgress, this);
    InertiaIdent->ClearTag();
  }
  if (Running && InertiaIdent->IsRunning())
    InertiaIdent->Cancel();
}

// Creates the pages first, then the actions, and binds the two last: Bind needs both the button
// and the action to exist.
void TFormInertiaIdentV2::BuildForm()
{
  resize(800, 600);
  auto* layout = new QVBoxLayout(this);
  PageControl3 = new QTabWidget(this);
  TabSheetSingle = BuildSinglePage();
  TabSheetSeries = BuildSeriesPage();
  PageControl3->addTab(TabSheetSingle, QStringLiteral("Einzelmessung"));
  PageControl3->addTab(TabSheetSeries, QStringLiteral("Messreihe"));
  // Connected after both pages were added, since adding the first page makes it current and would
  // already call the handler.
  connect(PageControl3, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl3->widget(index) == TabSheetSeries)
      TabSheetSeriesShow();
    else
      TabSheetSingleShow();
  });
  layout->addWidget(PageControl3, 1);

  ProgressBarIdent = new QProgressBar(this);
  ProgressBarIdent->setRange(0, 100);
  ProgressBarIdent->setValue(0);
  layout->addWidget(ProgressBarIdent);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setStyleSheet(QStringLiteral("QStatusBar { background: silver; }"));
  layout->addWidget(StatusBar1);

  auto* bottom = new QHBoxLayout();
  LabelMotor = new QLabel(QStringLiteral("Motor"), this);
  LabelMotor->setTextFormat(Qt::PlainText);  // the motor's and encoder's names
  QFont bold = LabelMotor->font();
  bold.setBold(true);
  LabelMotor->setFont(bold);
  bottom->addWidget(LabelMotor, 1);
  ButtonHelp = new QPushButton(QStringLiteral("Hilfe"), this);
  // Buttons in a dialog are auto-default, so Enter in an input field could click one. It is
  // switched off for the push buttons of this window.
  ButtonHelp->setAutoDefault(false);
  bottom->addWidget(ButtonHelp);
  ButtonFinish = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonFinish->setAutoDefault(false);
  // reject() ends in done(), where CanClose can still refuse, so the button does not bypass the
  // question about an unexported series.
  connect(ButtonFinish, &QPushButton::clicked, this, [this] { reject(); });
  bottom->addWidget(ButtonFinish);
  layout->addLayout(bottom);

  ActionInertiaIdent = new QAction(QStringLiteral("Trägheitsmoment ermitteln"), this);
  ActionAutoIdent = new QAction(QStringLiteral("Hochlaufparameter ermitteln"), this);
  ActionCancel = new QAction(QStringLiteral("Stop"), this);
  ActionStartRepeat = new QAction(QStringLiteral("Messreihe starten"), this);
  connect(ActionInertiaIdent, &QAction::triggered, this, [this] { ActionInertiaIdentExecute(); });
  connect(ActionAutoIdent, &QAction::triggered, this, [this] { ActionInertiaIdentExecute(); });
  connect(ActionCancel, &QAction::triggered, this, [this] { ActionCancelExecute(); });
  connect(ActionStartRepeat, &QAction::triggered, this, [this] { ActionStartRepeatExecute(); });
  // Both start buttons were created without a text and get it here from their actions. BeginRun
  // and EndRun use the same call to switch them to Stop and back.
  Bind(ButtonSysIdent, ActionInertiaIdent);
  Bind(ButtonRepeat, ActionStartRepeat);
}

QWidget* TFormInertiaIdentV2::BuildSinglePage()
{
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout();

  // This panel and PanelSeriesSettings take turns holding GroupBoxConditions, so one set of input
  // fields serves both pages. The box starts here and moves when the tab changes.
  PanelIdent = new QWidget(page);
  auto* identColumn = new QVBoxLayout(PanelIdent);
  identColumn->setContentsMargins(0, 0, 0, 0);
  GroupBoxConditions = new QGroupBox(QStringLiteral("Randbedingungen"), PanelIdent);
  auto* form = new QFormLayout(GroupBoxConditions);
  EditPosCorridor = new QLineEdit(QStringLiteral("-"));
  EditTargetCurrentFactorMin = new QLineEdit(QStringLiteral("-"), GroupBoxConditions);
  EditTargetCurrentFactorMax = new QLineEdit(QStringLiteral("-"), GroupBoxConditions);
  EditTfn = new QLineEdit(QStringLiteral("-"));
  ComboBoxGearRatioNum = new QComboBox();
  EditMaxVel = new QLineEdit(QStringLiteral("-"));
  form->addRow(QStringLiteral("Korridor:"), WithUnit(GroupBoxConditions, EditPosCorridor, QStringLiteral("Umdr.")));
  form->addRow(QStringLiteral("Sollstromfaktor min:"), EditTargetCurrentFactorMin);
  form->addRow(QStringLiteral("Sollstromfaktor max:"), EditTargetCurrentFactorMax);
  form->addRow(QStringLiteral("Display TFn:"), WithUnit(GroupBoxConditions, EditTfn, QStringLiteral("x100 µs")));
  form->addRow(QStringLiteral("Getriebeverh.:"), WithUnit(GroupBoxConditions, ComboBoxGearRatioNum, QStringLiteral(": 1")));
  form->addRow(QStringLiteral("Max. Geschw."), WithUnit(GroupBoxConditions, EditMaxVel, QStringLiteral("1/min")));
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so filling
  // the box in code does not overwrite the current factors through this handler.
  connect(ComboBoxGearRatioNum, &QComboBox::activated, this, [this] { ComboBoxGearRatioNumSelect(); });
  identColumn->addWidget(GroupBoxConditions);
  ButtonSysIdent = new QPushButton(PanelIdent);
  ButtonSysIdent->setAutoDefault(false);
  identColumn->addWidget(ButtonSysIdent);
  identColumn->addStretch(1);
  top->addWidget(PanelIdent);

  GroupBox1 = new QGroupBox(QStringLiteral("Auswertung"), page);
  auto* results = new QFormLayout(GroupBox1);
  // J1, KJ and the deviation are read-only results; only the exact J1 can be typed, and the exact
  // KJ is derived from it.
  EditJL = ReadOnlyEdit(nullptr, QStringLiteral("-"), true);
  EditKJ = ReadOnlyEdit(GroupBox1, QString(), false);
  EditJLexact = new QLineEdit();
  EditKJexact = ReadOnlyEdit(GroupBox1, QStringLiteral("-"), false);
  EditDeltaKJ = ReadOnlyEdit(nullptr, QStringLiteral("-"), true);
  results->addRow(QStringLiteral("J1:"), WithUnit(GroupBox1, EditJL, QStringLiteral("gcm²")));
  results->addRow(QStringLiteral("KJ:"), EditKJ);
  auto* exactLabel = new QLabel(QStringLiteral("J1 exakt:"), GroupBox1);
  QFont bold = exactLabel->font();
  bold.setBold(true);
  exactLabel->setFont(bold);
  results->addRow(exactLabel, WithUnit(GroupBox1, EditJLexact, QStringLiteral("gcm²")));
  results->addRow(QStringLiteral("KJ exakt:"), EditKJexact);
  auto* deltaLabel = new QLabel(QStringLiteral("delta KJ:"), GroupBox1);
  deltaLabel->setStyleSheet(QStringLiteral("color: maroon"));
  results->addRow(deltaLabel, WithUnit(GroupBox1, EditDeltaKJ, QStringLiteral("%")));
  // Fires on every keystroke, so EditJLexactChange has to cope with half-typed input.
  connect(EditJLexact, &QLineEdit::textChanged, this, [this] { EditJLexactChange(); });
  top->addWidget(GroupBox1, 1);
  layout->addLayout(top);

  GroupBoxAnalysis = new QGroupBox(QStringLiteral("Analyse"), page);
  auto* analysis = new QVBoxLayout(GroupBoxAnalysis);
  auto* pick = new QHBoxLayout();
  pick->addWidget(new QLabel(QStringLiteral("Messung:"), GroupBoxAnalysis));
  ComboBoxAnalysisNo = new QComboBox(GroupBoxAnalysis);
  ComboBoxAnalysisNo->addItem(QStringLiteral("-"));
  ComboBoxAnalysisNo->setMinimumContentsLength(4);
  connect(ComboBoxAnalysisNo, &QComboBox::activated, this, [this] { ComboBoxAnalysisNoSelect(); });
  pick->addWidget(ComboBoxAnalysisNo);
  pick->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("Export"), GroupBoxAnalysis);
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  pick->addWidget(Button1);
  analysis->addLayout(pick);

  auto* splitter = new QSplitter(Qt::Horizontal, GroupBoxAnalysis);
  PageControl2 = new QTabWidget(splitter);
  ListBox1 = new QListWidget(PageControl2);
  ListView1 = new QTreeWidget(PageControl2);
  ListView1->setColumnCount(2);
  ListView1->setHeaderHidden(true);
  ListView1->setColumnWidth(0, 100);
  ListView1->setColumnWidth(1, 100);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PageControl2->addTab(ListBox1, QStringLiteral("Resultat"));
  PageControl2->addTab(ListView1, QStringLiteral("Parameter"));
  PageControl1 = new QTabWidget(splitter);
  QValueAxis* x = nullptr;
  QValueAxis* left = nullptr;
  QValueAxis* right = nullptr;
  // Measured and demanded current share the left axis and the speed has the right one. The axis
  // pointers are reused for the position chart below, so the series of this chart have to be added
  // before that.
  ChartNI = MakeChart(PageControl1, QStringLiteral("A"), QStringLiteral("rad/s"), &x, &left, &right);
  SeriesI = AddSeries(ChartNI->chart(), x, left, QColor(0x00, 0x80, 0xFF), 2);
  SeriesIdmd = AddSeries(ChartNI->chart(), x, left, QColor(0x00, 0xFF, 0x40), 1);
  SeriesN = AddSeries(ChartNI->chart(), x, right, QColor(0xFF, 0x80, 0x40), 2);
  Chart1 = MakeChart(PageControl1, QStringLiteral("rad"), QStringLiteral("A"), &x, &left, &right);
  SeriesPos = AddSeries(Chart1->chart(), x, left, QColor(0xFF, 0x80, 0x40), 2);
  PageControl1->addTab(ChartNI, QStringLiteral("Strom + Geschw."));
  PageControl1->addTab(Chart1, QStringLiteral("Position"));
  splitter->setStretchFactor(1, 2);
  analysis->addWidget(splitter, 1);
  layout->addWidget(GroupBoxAnalysis, 1);
  return page;
}

QWidget* TFormInertiaIdentV2::BuildSeriesPage()
{
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout();
  // Stays empty until TabSheetSeriesShow moves the shared conditions box into it.
  PanelSeriesSettings = new QWidget(page);
  auto* conditions = new QVBoxLayout(PanelSeriesSettings);
  conditions->setContentsMargins(0, 0, 0, 0);
  top->addWidget(PanelSeriesSettings);

  auto* column = new QVBoxLayout();
  GroupBoxSeriesSettings = new QGroupBox(QStringLiteral("Messung"), page);
  auto* form = new QFormLayout(GroupBoxSeriesSettings);
  EditJ1_series = new QLineEdit(QStringLiteral("0"));
  EditLoadTransition = new QLineEdit(QStringLiteral("Direktantrieb"), GroupBoxSeriesSettings);
  UpDownMeasurementsCount = new QSpinBox(GroupBoxSeriesSettings);
  UpDownMeasurementsCount->setObjectName(QStringLiteral("Edit4"));
  // A count of 0 is allowed; the series then starts and ends without a measurement.
  UpDownMeasurementsCount->setRange(0, 100000);
  UpDownMeasurementsCount->setValue(3);
  form->addRow(QStringLiteral("J1:"), WithUnit(GroupBoxSeriesSettings, EditJ1_series, QStringLiteral("gcm²")));
  form->addRow(QStringLiteral("Aufbau:"), EditLoadTransition);
  form->addRow(QStringLiteral("Anzahl:"), UpDownMeasurementsCount);
  column->addWidget(GroupBoxSeriesSettings);
  ButtonRepeat = new QPushButton(page);
  ButtonRepeat->setAutoDefault(false);
  column->addWidget(ButtonRepeat);
  column->addStretch(1);
  top->addLayout(column, 1);
  layout->addLayout(top);

  auto* rows = new QGroupBox(QStringLiteral("Messungen"), page);
  auto* rowsLayout = new QVBoxLayout(rows);
  auto* buttons = new QHBoxLayout();
  ButtonDeleteRows = new QPushButton(QStringLiteral("Zeile(n) löschen"), rows);
  ButtonDeleteRows->setEnabled(false);
  Button2 = new QPushButton(QStringLiteral("Import"), rows);
  ButtonExport = new QPushButton(QStringLiteral("Export"), rows);
  // Comes on after an import or when a run has ended with unexported rows.
  ButtonExport->setEnabled(false);
  for (QPushButton* b : {ButtonDeleteRows, Button2, ButtonExport}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  rowsLayout->addLayout(buttons);
  ListViewSeries = new QTreeWidget(rows);
  ListViewSeries->setRootIsDecorated(false);
  ListViewSeries->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListViewSeries->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewSeries->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rowsLayout->addWidget(ListViewSeries, 1);
  layout->addWidget(rows, 1);

  connect(ButtonDeleteRows, &QPushButton::clicked, this, [this] { ButtonDeleteRowsClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(ButtonExport, &QPushButton::clicked, this, [this] { ButtonExportClick(); });
  connect(ListViewSeries, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewSeriesSelectItem(); });
  connect(ListViewSeries, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewSeriesDblClick(); });
  return page;
}

void TFormInertiaIdentV2::Bind(QPushButton* button, QAction* action)
{
  // Drops the earlier click connection so that the button triggers a single action. Without this,
  // a button switched to Stop would trigger the start action and the cancel action with one click.
  button->disconnect();
  button->setText(action->text());
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

// Follows the format's digits: the characters after the point give the most decimals, trailing
// zeros are cut, and a format without "0" before the point also drops a leading zero. With a
// decimal point, "0.##" turns 12.50 into "12.5" and 3 into "3", and "#.##" turns 0.25 into ".25".
QString TFormInertiaIdentV2::FormatFloat(const char* format, double value)
{
  const QString f = QString::fromLatin1(format);
  const QLocale locale = Regional();
  // Infinity and NaN have no digits to trim, so they are returned as the locale writes them.
  if (!std::isfinite(value))
    return locale.toString(value);
  const qsizetype point = f.indexOf(QLatin1Char('.'));
  // "0.##" has its point at 1 and a length of 4, which gives 4 - 1 - 1 = 2 decimals; "0." gives
  // none.
  const int decimals = point < 0 ? 0 : int(f.size() - point - 1);
  const bool leadingZero = point < 0 ? true : f.left(point).contains(QLatin1Char('0'));
  QString text = locale.toString(value, 'f', decimals);
  // Guarded because without decimals the zeros at the end are part of the number: 100 must not
  // become "1".
  if (decimals > 0) {
    while (text.endsWith(locale.zeroDigit()))
      text.chop(1);
    if (text.endsWith(locale.decimalPoint()))
      text.chop(locale.decimalPoint().size());
  }
  // A small negative value can round to zero and keep its sign: -0.004 with two decimals gives
  // "-0.00", is cut to "-0" and is shown as "0".
  if (text == QStringLiteral("-0"))
    text = QStringLiteral("0");
  if (!leadingZero) {
    const QString zero = locale.zeroDigit();
    if (text == zero)
      return QString();
    if (text.startsWith(zero + locale.decimalPoint()))
      text.remove(0, zero.size());
    else if (text.startsWith(QStringLiteral("-") + zero + locale.decimalPoint()))
      text.remove(1, zero.size());
  }
  return text;
}

QString TFormInertiaIdentV2::FloatToStr(double value)
{
  return Regional().toString(value, 'g', 15);
}

// Rounds to the nearest whole number with ties going to the even one, so 2.5 gives 2 and 3.5 gives
// 4. The rounding mode is set for the call and then put back, so the result does not depend on
// what other code in the thread has set.
double TFormInertiaIdentV2::RoundToWhole(double value)
{
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(mode);
  return rounded;
}

// Read from the drive data on each call and not cached. It is added directly to J1 values in gcm²,
// so it has to be in that unit too.
double TFormInertiaIdentV2::MotorInertia() const
{
  return Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Data.Values[kMotorRotorInertia];
}

// Empties the current and speed chart, and the position chart on request. At the start of a run
// the position curve stays until ShowAnalysis replaces it.
void TFormInertiaIdentV2::ClearCharts(bool positionToo)
{
  for (QLineSeries* s : {SeriesI, SeriesIdmd, SeriesN})
    s->clear();
  ChartNI->chart()->setTitle(QString());
  if (positionToo) {
    SeriesPos->clear();
    Chart1->chart()->setTitle(QString());
  }
}

void TFormInertiaIdentV2::RefreshAnalyses()
{
  // The result fields are written only when the identification has a result; otherwise they keep
  // the placeholder set when the run began.
  double j1 = 0.0;
  if (InertiaIdent->GetResult(j1))
    ShowResult(j1);
  const auto& trials = InertiaIdent->GetMeasurements();
  ComboBoxAnalysisNo->clear();
  for (size_t i = 0; i < trials.size(); ++i)
    ComboBoxAnalysisNo->addItem(QString::number(i + 1));
  if (ComboBoxAnalysisNo->count() > 0) {
    // Selects the newest trial and draws it directly, because setCurrentIndex does not emit the
    // activated signal that a user's choice would.
    const int last = ComboBoxAnalysisNo->count() - 1;
    ComboBoxAnalysisNo->setCurrentIndex(last);
    if (size_t(last) < trials.size())
      ShowAnalysis(trials[size_t(last)]);
  }
}

// KJ is the total inertia over the motor's own: with J1 = 30 and a motor of 10 it is (30 + 10) /
// 10 = 4. The deviation is relative to the exact KJ, so against 5 it is (4 - 5) * 100 / 5 = -20 %.
void TFormInertiaIdentV2::ShowResult(double j1)
{
  EditJL->setText(FormatFloat("0.##", j1));
  const double jm = MotorInertia();
  const double kj = (j1 + jm) / jm;
  EditKJ->setText(FormatFloat("0.##", kj));
  // While no exact J1 has been entered the field shows "-"; the fallback of -2 then fails the test
  // below and the deviation stays a dash as well.
  const double kjExact = StrToFloatDef(EditKJexact->text(), -2.0);
  if (kjExact > -1.0)
    EditDeltaKJ->setText(FormatFloat("0.", RoundToWhole((kj - kjExact) * 100.0 / kjExact)));
  else
    EditDeltaKJ->setText(QStringLiteral("-"));
}

void TFormInertiaIdentV2::EditJLexactChange()
{
  // Reset first, so that empty or unreadable input does not leave the ratio of the former number
  // standing.
  EditKJexact->setText(QStringLiteral("-"));
  const QString text = EditJLexact->text();
  // An empty field and a single "-", which also begins a negative number, are passed over quietly;
  // other text that does not convert raises a message.
  if (text == QStringLiteral("-") || text.isEmpty())
    return;
  try {
    const double j1Exact = StrToFloat(text);
    const double jm = MotorInertia();
    const double kjExact = (j1Exact + jm) / jm;
    EditKJexact->setText(FormatFloat("0.##", kjExact));
    const double kj = StrToFloatDef(EditKJ->text(), 0.0);
    EditDeltaKJ->setText(FormatFloat("0.", RoundToWhole((kj - kjExact) * 100.0 / kjExact)));
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void TFormInertiaIdentV2::ShowAnalysis(const SIdentMeasurement& m)
{
  ListBox1->clear();
  const SEstData& est = m.estData;
  // The factor 10000000 turns kgm² into gcm² (1000 g times 10000 cm²). J1 is the estimate less J0:
  // a Load of 0.000005 and a J0 of 0.000002 give 30 gcm², while JL below shows the full 50.
  ListBox1->addItem(QStringLiteral("J1 [gcm²]: ") + FormatFloat("0.##", (est.Load - m.sysData.J0) * 10000000.0));
  ListBox1->addItem(QString());
  ListBox1->addItem(QStringLiteral("JL [gcm²]: ") + FormatFloat("0.##", est.Load * 10000000.0));
  ListBox1->addItem(QStringLiteral("KJ: ") + FormatFloat("#.##", est.kj));
  ListBox1->addItem(QStringLiteral("stat. Fr. n.: ") + FormatFloat("#0.##", est.statFr_n * 100.0) + QStringLiteral("%"));
  ListBox1->addItem(QStringLiteral("dyn. Fr. n.: ") + FormatFloat("0.####", est.dynFr_n));
  ListBox1->addItem(QStringLiteral("Errorcode: ") + QString::fromStdString(ErrorCodeToString(est.errorCode)));
  ListBox1->addItem(QStringLiteral("J quality: ") + QString::fromStdString(EstCategoryToString(est.qualLoadEstimation)));
  ListBox1->addItem(QStringLiteral("Fr quality: ") + QString::fromStdString(EstCategoryToString(est.qualFrEstimation)));
  ListBox1->addItem(QStringLiteral("Suggestions:"));
  for (const std::string& s : SuggestionsToStrings(est.suggestion))
    ListBox1->addItem(QString::fromStdString(s));

  // Repainting is held back while the four groups are rebuilt and must be switched on again
  // afterwards, or the list would stay frozen.
  ListView1->setUpdatesEnabled(false);
  ListView1->clear();
  AddValuesToListView(m.signalData, ListView1, 0);
  AddValuesToListView(m.sysData, ListView1, 1);
  AddValuesToListView(m.estData, ListView1, 2);
  AddValuesToListView(m.classData, ListView1, 3);
  ListView1->expandAll();
  ListView1->setUpdatesEnabled(true);

  ClearCharts(true);
  const SIdentRecording& r = m.recording;
  // The speed samples set the length and the time axis. A shorter current, demand or position
  // record is filled up with 0, so with 5 speed samples and 3 current samples the last two current
  // points lie at 0.
  const size_t n = r.speed.size();
  QList<QPointF> current;
  QList<QPointF> speed;
  QList<QPointF> demand;
  QList<QPointF> position;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) * r.sampleTime;
    current.append({t, i < r.current.size() ? r.current[i] : 0.0});
    speed.append({t, r.speed[i]});
    demand.append({t, i < r.demand.size() ? r.demand[i] : 0.0});
    position.append({t, i < r.position.size() ? r.position[i] : 0.0});
  }
  // Each curve is replaced in one call instead of point by point, which spares the chart an update
  // for every sample.
  SeriesI->replace(current);
  SeriesN->replace(speed);
  SeriesIdmd->replace(demand);
  SeriesPos->replace(position);
  FitAxes(ChartNI->chart());
  FitAxes(Chart1->chart());
}

// Pairs the comma-separated header line of a record with its value line and lists them as name and
// value under the group. If the two lines do not split into the same number of parts, nothing is
// added, since the names could not be matched to the values.
void TFormInertiaIdentV2::AddValuesToListView(const SValues& record, QTreeWidget* view, int groupId)
{
  static const char* const kGroups[] = {"identSignalData", "sysData", "estData", "classData"};
  const QStringList headers = QString::fromStdString(GetHeaderLine(record)).split(QLatin1Char(','));
  const QStringList values = QString::fromStdString(GetValueLine(record)).split(QLatin1Char(','));
  if (headers.size() != values.size())
    return;
  // Groups are the top-level items, in group-id order.
  QTreeWidgetItem* group = nullptr;
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    if (view->topLevelItem(i)->data(0, Qt::UserRole).toInt() == groupId)
      group = view->topLevelItem(i);
  if (group == nullptr && groupId >= 0 && groupId < 4) {
    group = new QTreeWidgetItem(view, QStringList{QString::fromLatin1(kGroups[groupId])});
    group->setData(0, Qt::UserRole, groupId);
    // Works only once the item belongs to the view, which the constructor with the view as parent
    // has already seen to.
    group->setFirstColumnSpanned(true);
  }
  for (qsizetype i = 0; i < headers.size(); ++i) {
    const QStringList texts{headers[i], values[i]};
    if (group != nullptr)
      new QTreeWidgetItem(group, texts);
    else
      new QTreeWidgetItem(view, texts);
  }
}

void TFormInertiaIdentV2::UpdateCurrentFactorRange(double gearRatio)
{
  double min = 0.0;
  double max = 0.0;
  InertiaIdent->CalcTorqueDemandLimits(min, max, gearRatio);
  // Limits are shown with one decimal, using the tie rule of RoundToWhole: 0.25 becomes 2.5, then
  // 2, and is shown as 0.2. ReadBoundaryConditions later reads these rounded texts, not the
  // calculated numbers.
  EditTargetCurrentFactorMin->setText(FloatToStr(RoundToWhole(min * 10.0) / 10.0));
  EditTargetCurrentFactorMax->setText(FloatToStr(RoundToWhole(max * 10.0) / 10.0));
}

void TFormInertiaIdentV2::ShowBoundaryConditions(const SIdentSettings& s)
{
  EditPosCorridor->setText(QString::number(s.posCorridor));
  EditTfn->setText(QString::number(s.displayFilterTime));
  const double ratio = std::trunc(s.gearRatioNumerator);
  // A ratio of 5 selects index 4. A ratio outside 1 to 9999 selects nothing, and the range test
  // comes before the conversion to int so that no out-of-range number is converted.
  ComboBoxGearRatioNum->setCurrentIndex(ratio >= 1.0 && ratio <= kMaxGearRatio ? int(ratio) - 1 : -1);
  UpdateCurrentFactorRange(s.gearRatioNumerator);
  EditMaxVel->setText(FloatToStr(s.vMotor_max));
}

// Fills the settings field by field and stops at the first text that does not convert, after
// showing its message. On false the structure may be partly filled and must not be used. With no
// gear ratio selected the text is empty, so this fails too.
bool TFormInertiaIdentV2::ReadBoundaryConditions(SIdentSettings& s)
{
  try {
    s.posCorridor = StrToInt(EditPosCorridor->text());
    s.TorqueDemand_min = StrToFloat(EditTargetCurrentFactorMin->text());
    s.TorqueDemand_max = StrToFloat(EditTargetCurrentFactorMax->text());
    s.displayFilterTime = StrToInt(EditTfn->text());
    s.gearRatioNumerator = StrToFloat(ComboBoxGearRatioNum->currentText());
    s.vMotor_max = StrToFloat(EditMaxVel->text());
    return true;
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(e.what()));
    return false;
  }
}

void TFormInertiaIdentV2::AutoSizeColumns(QTreeWidget* view)
{
  view->setUpdatesEnabled(false);
  for (int c = 0; c < view->columnCount(); ++c) {
    view->resizeColumnToContents(c);
    // A column is made at least as wide as its caption, so that short values do not cut the
    // heading off.
    const int header = view->header()->sectionSizeHint(c);
    if (view->columnWidth(c) < header)
      view->setColumnWidth(c, header);
  }
  view->setUpdatesEnabled(true);
}

void TFormInertiaIdentV2::OnIdentProgress(void* context, eNotify)
{
  // The context is the window pointer given to Register, since the callback is static. It is valid
  // because EndRun or the destructor withdraws the registration.
  auto* self = static_cast<TFormInertiaIdentV2*>(context);
  // QProgressBar ignores values outside its range, so without the limit a progress of 120 would
  // leave the bar where it was instead of filling it.
  self->ProgressBarIdent->setValue(std::clamp(self->InertiaIdent->GetProgress(), 0, 100));
  self->StatusBar1->showMessage(QString::fromStdString(self->InertiaIdent->GetStatusText()));
}

// Puts the window into its running state and turns the pressed button into Stop. The action to
// restore is handed back through the reference, and the caller must pass it to EndRun with the
// same button.
void TFormInertiaIdentV2::BeginRun(QPushButton* button, QAction*& remembered)
{
  InertiaIdent->Register(&TFormInertiaIdentV2::OnIdentProgress, this);
  InertiaIdent->SetTag(1);
  Registered = true;
  remembered = button == ButtonSysIdent ? ActionInertiaIdent : ActionStartRepeat;
  Bind(button, ActionCancel);
  ProgressBarIdent->setStyleSheet(QString());
  // Import, delete and the exports change the series or ask for a file: a question's own loop
  // would hold the run's polls, and its cancel, until it is answered.
  HeldButtons.clear();
  for (QPushButton* held : {Button2, ButtonDeleteRows, ButtonExport, Button1}) {
    // The former state is stored with each button, because some of them may have been disabled
    // before the run and must not come back enabled.
    HeldButtons.emplace_back(held, held->isEnabled());
    held->setEnabled(false);
  }
  Running = true;
  ActionCancel->setEnabled(true);
  // Clears a cancel left from an earlier run, which would otherwise end a new series after its
  // first measurement.
  CancelTag = false;
}

// Undoes BeginRun and must be reached on every path on which the window still exists, even when
// the input could not be read and nothing ran.
void TFormInertiaIdentV2::EndRun(QPushButton* button, QAction* remembered)
{
  Running = false;
  for (const auto& [held, enabled] : HeldButtons)
    held->setEnabled(enabled);
  HeldButtons.clear();
  // A series measured meanwhile can be exported, and a selection deleted.
  ButtonExport->setEnabled(ButtonExport->isEnabled() || SeriesNotExported);
  // Run after the stored states are back, so that the delete button follows the present selection
  // and not the one from before the run.
  ListViewSeriesSelectItem();
  InertiaIdent->Unregister(&TFormInertiaIdentV2::OnIdentProgress, this);
  InertiaIdent->ClearTag();
  Registered = false;
  Bind(button, remembered);
}

void TFormInertiaIdentV2::ActionInertiaIdentExecute()
{
  // The second test covers a run that was not started by this window, since the identification
  // object is shared.
  if (Running || InertiaIdent->IsRunning())
    return;
  CWaitCursor wait;
  QAction* remembered = nullptr;
  BeginRun(ButtonSysIdent, remembered);
  EditJL->setText(QStringLiteral("-"));
  EditKJ->setText(QStringLiteral("-"));
  EditDeltaKJ->setText(QStringLiteral("-"));
  ClearCharts(false);
  ComboBoxAnalysisNo->clear();
  ComboBoxAnalysisNo->addItem(QStringLiteral("-"));
  ComboBoxAnalysisNo->setCurrentIndex(0);
  ListView1->clear();
  // The inputs are locked for the length of the run, so the fields on screen keep matching the
  // settings that were read.
  SetControlsEnabled(GroupBoxConditions, false);
  SetControlsEnabled(GroupBoxAnalysis, false);
  ActionCancel->setEnabled(true);

  SIdentSettings s;
  if (ReadBoundaryConditions(s)) {
    double load = 0.0;
    // The run keeps the identification alive; the window may be gone when it returns.
    QPointer<TFormInertiaIdentV2> alive(this);
    // This local copy keeps the identification object alive until Identify returns, even if the
    // window and its own pointer are destroyed meanwhile.
    const std::shared_ptr<CInertiaIdentV2> ident = InertiaIdent;
    const bool ok = ident->Identify(load, s);
    // From here on a destroyed window must not be touched, not even for the clean-up; its
    // destructor has already withdrawn the registration.
    if (!alive)
      return;
    if (ok) {
      // Shows the settings the identification reports after the run in place of the ones typed in.
      SIdentSettings used;
      InertiaIdent->GetSettings(used);
      ShowBoundaryConditions(used);
    }
  }
  // Also done after a failed or cancelled run, so that whatever trials are stored can still be
  // examined.
  RefreshAnalyses();
  SetControlsEnabled(GroupBoxConditions, true);
  SetControlsEnabled(GroupBoxAnalysis, true);
  EndRun(ButtonSysIdent, remembered);
}

// Sets the flag even when no measurement is active at this moment, so a series stops before its
// next measurement as well.
void TFormInertiaIdentV2::ActionCancelExecute()
{
  if (InertiaIdent->IsRunning())
    InertiaIdent->Cancel();
  CancelTag = true;
}

void TFormInertiaIdentV2::ComboBoxAnalysisNoSelect()
{
  const int index = ComboBoxAnalysisNo->currentIndex();
  const auto& trials = InertiaIdent->GetMeasurements();
  bool ok = false;
  // The number comes from the entry's text, so the "-" placeholder fails to convert and selects
  // nothing. Entry "3" shows the trial at index 2.
  const int number = ComboBoxAnalysisNo->currentText().toInt(&ok);
  if (index >= 0 && ok && number >= 1 && size_t(number) <= trials.size())
    ShowAnalysis(trials[size_t(number) - 1]);
}

void TFormInertiaIdentV2::ComboBoxGearRatioNumSelect()
{
  // Index 4 stands for the ratio 5. Only the two current factors are recalculated; the other
  // conditions stay as typed.
  UpdateCurrentFactorRange(ComboBoxGearRatioNum->currentIndex() + 1);
}

void TFormInertiaIdentV2::Button1Click()
{
  std::string device;
  // The device name serves just the proposed file name, so a failure here leaves it empty and does
  // not stop the export.
  try {
    device = Controller->GetDevice()->GetDispName();
  } catch (...) {
  }
  const QString name = QStringLiteral("SysIdent_") + QString::fromStdString(device) + QStringLiteral("_") +
                       QString::fromStdString(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name) +
                       QStringLiteral(".csv");
  const QString base = QFileInfo(name).completeBaseName();
  // The last file name is proposed again while it still contains the base name for this device and
  // motor, so a user's "_2" at the end is kept. With another device or motor the new default is
  // proposed.
  const QString proposed = ExportFileName.contains(base) ? QFileInfo(ExportFileName).fileName() : name;
  QString chosen = AskSaveFileName(proposed);
  if (chosen.isEmpty())
    return;
  if (QFileInfo(chosen).suffix().isEmpty())
    chosen += QStringLiteral(".csv");
  std::string text;
  const auto& trials = InertiaIdent->GetMeasurements();
  if (!trials.empty()) {
    // The header line is taken from the first trial and stands for all rows. Without trials the
    // text stays empty and an empty file is written.
    text += GetTrialHeaderLine(trials.front()) + "\r\n";
    for (const SIdentMeasurement& m : trials)
      text += GetTrialValueLine(m) + "\r\n";
  }
  try {
    platform::WriteFileAtomic(chosen.toStdString(), text);
    // Remembered after the write has succeeded, so a failed export does not change the next
    // proposal.
    ExportFileName = QFileInfo(chosen).absoluteFilePath();
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void TFormInertiaIdentV2::TabSheetSingleShow()
{
  // The box is taken out of both layouts, whichever holds it; removing a widget that a layout does
  // not contain has no effect. Inserting it at 0 puts it above the button and gives it the new
  // parent.
  PanelIdent->layout()->removeWidget(GroupBoxConditions);
  PanelSeriesSettings->layout()->removeWidget(GroupBoxConditions);
  static_cast<QVBoxLayout*>(PanelIdent->layout())->insertWidget(0, GroupBoxConditions);
}

void TFormInertiaIdentV2::TabSheetSeriesShow()
{
  PanelIdent->layout()->removeWidget(GroupBoxConditions);
  PanelSeriesSettings->layout()->removeWidget(GroupBoxConditions);
  // The cast holds because BuildSeriesPage gives this panel a QVBoxLayout; a change of layout type
  // there has to be followed here.
  static_cast<QVBoxLayout*>(PanelSeriesSettings->layout())->insertWidget(0, GroupBoxConditions);
}

// Collects what stays the same for the whole series: time, device, motor, encoder and the
// reference ratio. It returns false after showing a message, and the row may then be partly filled
// and must not be stored.
bool TFormInertiaIdentV2::FillMeasurement(SMeasurement& row)
{
  try {
    row.Time = QLocale().toString(QDateTime::currentDateTime(),
                                  QStringLiteral("dd.MM.yyyy hh") + QLocale().timeFormat().mid(2, 1) +
                                      QStringLiteral("mm") + QLocale().timeFormat().mid(2, 1) + QStringLiteral("ss"))
                   .toStdString();
    row.Controller = Controller->GetDevice()->GetDispName();
    IObjDictn* dictn = Controller->GetObjDictn();
    row.FW = dictn->GetObjectTextByRef(kFirmware);
    row.FWSvn = int32_t(Controller->GetObject2407());
    row.ApiVersion = InertiaIdent->GetLibraryVersion(row.ApiInfo);
    row.Setup = EditLoadTransition->text().toStdString();
    const SMotor motor = Controller->GetDeviceSettings()->GetDriveData()->GetMotor();
    row.Motor = motor.Name;
    row.Encoder = LabelOf(Controller->GetObject(kEncoder), dictn->GetObjectByRef(kEncoder));
    row.Resolution = int32_t(uint32_t(dictn->GetObjectByRef(kIncrements)));
    const SObjEntry* commutation = Controller->GetObject(kCommutation);
    row.Commutation = commutation != nullptr ? LabelOf(commutation, commutation->Value) : std::string();
    row.JM = motor.Data.Values[kMotorRotorInertia];
    row.J1 = StrToFloat(EditJ1_series->text());
    // Every row of the series is compared with this ratio: without the motor's inertia there is
    // none.
    if (!(row.JM > 0.0))
      throw EConvertError(platform::LoadString(kTextNoMotorInertia));
    // The ratio expected from the J1 typed in: a motor of 10 and a J1 of 30 give 4.
    // ActionStartRepeatExecute divides each identified ratio by it.
    row.KJ = (row.JM + row.J1) / row.JM;
    return true;
  } catch (const EConvertError& e) {
    // This handler has to stand before the general one, which would catch the error too. Its text
    // is already meant for the user and is shown as it is, while other errors are wrapped in a
    // message.
    ShowError(QString::fromStdString(e.what()));
    return false;
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(platform::LoadString(kTextSeriesDataUnread, {e.what()})));
    return false;
  }
}

void TFormInertiaIdentV2::AddMeasurementItem(const SMeasurement& row)
{
  // The comment is the last column and may hold commas of its own.
  const QString line = QString::fromStdString(MeasurementToLine(row));
  QStringList texts;
  qsizetype from = 0;
  const int columns = ListViewSeries->columnCount();
  // Splits until one column is left, which takes the rest of the line with its commas: with 3
  // columns "a,b,c,d" becomes "a", "b" and "c,d".
  while (texts.size() + 1 < columns) {
    const qsizetype comma = line.indexOf(QLatin1Char(','), from);
    if (comma < 0)
      break;
    texts.append(line.mid(from, comma - from));
    from = comma + 1;
  }
  texts.append(line.mid(from));
  new QTreeWidgetItem(ListViewSeries, texts);
}

void TFormInertiaIdentV2::ActionStartRepeatExecute()
{
  if (Running || InertiaIdent->IsRunning())
    return;
  CWaitCursor wait;
  QAction* remembered = nullptr;
  BeginRun(ButtonRepeat, remembered);
  SetControlsEnabled(GroupBoxConditions, false);
  SetControlsEnabled(GroupBoxSeriesSettings, false);
  ActionCancel->setEnabled(true);
  SIdentSettings s;
  SMeasurement row;
  // A field that does not read runs nothing on the drive and stores no row.
  if (ReadBoundaryConditions(s) && FillMeasurement(row)) {
    // The same row object is reused for the whole series: the fixed fields are filled once, so
    // each row carries the time at which the series started, and the results are overwritten per
    // measurement.
    row.Corridor = s.posCorridor;
    QPointer<TFormInertiaIdentV2> alive(this);
    const std::shared_ptr<CInertiaIdentV2> ident = InertiaIdent;
    for (int i = 0; i < UpDownMeasurementsCount->value(); ++i) {
      double load = 0.0;
      const bool ok = ident->Identify(load, s);
      if (!alive)
        return;
      if (ok) {
        row.J1Ident = load;
        // With a motor of 10 an identified load of 32 gives a ratio of 4.2. Against an expected 4
        // the error is 4.2 / 4 - 1 = 0.05, a fraction and not a percentage.
        row.KJIdent = (row.J1Ident + row.JM) / row.JM;
        row.KJError = row.KJIdent / row.KJ - 1.0;
        const auto& trials = InertiaIdent->GetMeasurements();
        if (!trials.empty()) {
          row.Rating = int32_t(trials.back().estData.qualLoadEstimation);
          row.Suggestions = int32_t(trials.back().estData.suggestion);
          row.DemandCurrent = trials.back().signalData.demand;
        }
        // The row goes into the table and into the list together, because deleting and commenting
        // use the position in the list as the index into the table.
        MeasurementTable.Add(row);
        AddMeasurementItem(row);
        AutoSizeColumns(ListViewSeries);
        SeriesNotExported = true;  // its export comes on when the series has ended
      }
      // Only a cancel ends the series early. A measurement that fails adds no row, and the loop
      // goes on with the next one.
      if (CancelTag)
        break;
    }
  }
  SetControlsEnabled(GroupBoxConditions, true);
  SetControlsEnabled(GroupBoxSeriesSettings, true);
  EndRun(ButtonRepeat, remembered);
}

void TFormInertiaIdentV2::ButtonExportClick()
{
  // After an import the name of that file is proposed, otherwise a fixed default.
  const QString proposed = SeriesFileName.isEmpty() ? QStringLiteral("SysIdent_MeasurementSeries.csv")
                                                    : QFileInfo(SeriesFileName).fileName();
  QString chosen = AskSaveFileName(proposed);
  if (chosen.isEmpty())
    return;
  if (QFileInfo(chosen).suffix().isEmpty())
    chosen += QStringLiteral(".csv");
  try {
    MeasurementTable.SaveToFile(chosen.toStdString());
    // Cleared only after the save went through, so after a failure closing and importing still ask
    // about the rows.
    SeriesNotExported = false;
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void TFormInertiaIdentV2::Button2Click()
{
  // The series read replaces the one shown: one not exported is asked for, as closing asks.
  if (SeriesNotExported && !ConfirmDiscardSeries())
    return;
  const QString chosen = AskOpenFileName();
  if (chosen.isEmpty())
    return;
  SeriesFileName = chosen;
  CWaitCursor wait;
  try {
    // Taken whole or not at all: on a bad file the table and the list keep the former rows.
    MeasurementTable.LoadFromFile(chosen.toStdString());
  } catch (const std::exception& e) {
    ShowError(QString::fromStdString(e.what()));
    return;
  }
  ListViewSeries->setUpdatesEnabled(false);
  // The list is rebuilt from the table only after the load has succeeded, in table order, so that
  // list positions and table indexes match again.
  ListViewSeries->clear();
  for (const SMeasurement& row : MeasurementTable.Rows)
    AddMeasurementItem(row);
  ListViewSeries->setUpdatesEnabled(true);
  AutoSizeColumns(ListViewSeries);
  // The rows now equal the file just read, so closing has nothing to ask about.
  SeriesNotExported = false;
  ButtonExport->setEnabled(true);
}

void TFormInertiaIdentV2::ButtonDeleteRowsClick()
{
  std::vector<int> removed;
  // Runs from the last row to the first, so that deleting an item does not shift the ones still to
  // be checked.
  for (int i = ListViewSeries->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* item = ListViewSeries->topLevelItem(i);
    if (item->isSelected()) {
      delete item;
      removed.push_back(i);
    }
  }
  // The indexes were collected in descending order and must be used that way: with rows 1 and 3
  // selected, deleting 3 first leaves 1 valid, whereas deleting 1 first would move row 3 to
  // position 2.
  for (const int index : removed)
    MeasurementTable.Delete(unsigned(index));
  ButtonDeleteRows->setEnabled(false);
}

void TFormInertiaIdentV2::ListViewSeriesSelectItem()
{
  ButtonDeleteRows->setEnabled(!ListViewSeries->selectedItems().isEmpty());
}

void TFormInertiaIdentV2::ListViewSeriesDblClick()
{
  // The comment box runs a loop of its own, which would hold up a running measurement, and a new
  // row could be added while the reference below is in use.
  if (Running)
    return;
  QTreeWidgetItem* first = nullptr;
  // Takes the topmost selected row, which with several rows selected need not be the one
  // double-clicked.
  for (int i = 0; i < ListViewSeries->topLevelItemCount() && first == nullptr; ++i)
    if (ListViewSeries->topLevelItem(i)->isSelected())
      first = ListViewSeries->topLevelItem(i);
  if (first == nullptr)
    return;
  const int index = ListViewSeries->indexOfTopLevelItem(first);
  if (index < 0 || size_t(index) >= MeasurementTable.Rows.size()) {
    ShowError(QStringLiteral("Index out of bounds!"));
    return;
  }
  // A reference into the table, so the new comment is stored in place. It is held across the
  // comment box and is valid only while no rows are added or removed.
  SMeasurement& row = MeasurementTable.Rows[size_t(index)];
  QString comment = QString::fromStdString(row.Comment);
  if (!AskComment(comment))
    return;
  row.Comment = comment.toStdString();
  // The comment is the last column, as in AddMeasurementItem, so the list is updated without being
  // rebuilt.
  first->setText(ListViewSeries->columnCount() - 1, comment);
}

// Decides whether the window may close, and has the side effect of cancelling an active run. The
// user is asked only when there are rows not yet exported.
bool TFormInertiaIdentV2::CanClose()
{
  if (Running) {
    // Closing during a run stops the drive; the window closes when the run has ended.
    ActionCancelExecute();
  }
  return !SeriesNotExported || ConfirmDiscardSeries();
}

void TFormInertiaIdentV2::done(int result)
{
  // A refusal returns before anything is saved or closed, so the dialog stays open with its rows.
  if (!CanClose())
    return;
  // Saved before the dialog is closed, while the window still has the position and size the user
  // gave it.
  hlp::settings::SaveFormPlacement(kPlacementSection, this);
  QDialog::done(result);
}
