#pragma once
// "Hochlaufversuch Trägheitsmoment": the expert window of the load identification, opened from
// the load identification dialog in the maker mode. Page "Einzelmessung": editable boundary
// conditions, one identification, its result against a known inertia, every trial with its
// records and charts, and the trials' export. Page "Messreihe": the same identification
// repeated into a series table that is exported to and imported from the series file.
//
// The window works on the dialog's identification (shared, so a run that outlives the window or
// the dialog still has it); it owns neither it nor the controller.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CMeasurementTable.h"
#include "CNotifier.h"
#include "InertiaIdentSetup.h"

class CInertiaIdentV2;
class IVX;
class QAction;
class QChart;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
struct SIdentMeasurement;
struct SValues;

class TFormInertiaIdentV2 final : public QDialog
{
  Q_OBJECT

public:
  TFormInertiaIdentV2(QWidget* owner, int posCorridor, IVX* controller, std::shared_ptr<CInertiaIdentV2> ident);
  ~TFormInertiaIdentV2() override;

  // Page "Einzelmessung".
  void ActionInertiaIdentExecute();
  void ActionCancelExecute();
  void EditJLexactChange();
  void ComboBoxAnalysisNoSelect();
  void ComboBoxGearRatioNumSelect();
  void Button1Click();
  void TabSheetSingleShow();
  void RefreshAnalyses();
  void ShowResult(double j1);
  void ShowAnalysis(const SIdentMeasurement& m);
  void AddValuesToListView(const SValues& record, QTreeWidget* view, int groupId);
  void UpdateCurrentFactorRange(double gearRatio);
  void ShowBoundaryConditions(const SIdentSettings& s);
  bool ReadBoundaryConditions(SIdentSettings& s);
  static void AutoSizeColumns(QTreeWidget* view);
  static void OnIdentProgress(void* context, eNotify event);

  // Page "Messreihe".
  bool FillMeasurement(SMeasurement& row);
  void ActionStartRepeatExecute();
  void TabSheetSeriesShow();
  void ButtonExportClick();
  void Button2Click();
  void ButtonDeleteRowsClick();
  void ListViewSeriesSelectItem();
  void ListViewSeriesDblClick();
  void AddMeasurementItem(const SMeasurement& row);

  // Numbers as the class library formats them, in the user's regional format.
  static QString FormatFloat(const char* format, double value);
  static QString FloatToStr(double value);
  // Whole number with halves to the even neighbour.
  static double RoundToWhole(double value);

  const CMeasurementTable& GetMeasurementTable() const { return MeasurementTable; }
  bool IsSeriesNotExported() const { return SeriesNotExported; }
  const QString& GetExportFileName() const { return ExportFileName; }
  bool IsRunning() const { return Running; }

  // The user's side of the window's questions; tests answer them without a modal box.
  std::function<QString(const QString& proposed)> AskSaveFileName;
  std::function<QString()> AskOpenFileName;
  std::function<bool(QString& comment)> AskComment;
  std::function<bool()> ConfirmDiscardSeries;  // true: close anyway
  std::function<void(const QString&)> ShowError;

  QLabel* LabelMotor = nullptr;
  QPushButton* ButtonFinish = nullptr;
  QPushButton* ButtonHelp = nullptr;
  QProgressBar* ProgressBarIdent = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QTabWidget* PageControl3 = nullptr;
  QWidget* TabSheetSingle = nullptr;
  QWidget* TabSheetSeries = nullptr;
  QWidget* PanelIdent = nullptr;
  QGroupBox* GroupBoxConditions = nullptr;
  QLineEdit* EditPosCorridor = nullptr;
  QLineEdit* EditTargetCurrentFactorMin = nullptr;
  QLineEdit* EditTargetCurrentFactorMax = nullptr;
  QLineEdit* EditTfn = nullptr;
  QComboBox* ComboBoxGearRatioNum = nullptr;
  QLineEdit* EditMaxVel = nullptr;
  QPushButton* ButtonSysIdent = nullptr;
  QAction* ActionInertiaIdent = nullptr;
  QAction* ActionAutoIdent = nullptr;
  QAction* ActionCancel = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* EditJL = nullptr;
  QLineEdit* EditKJ = nullptr;
  QLineEdit* EditJLexact = nullptr;
  QLineEdit* EditKJexact = nullptr;
  QLineEdit* EditDeltaKJ = nullptr;
  QGroupBox* GroupBoxAnalysis = nullptr;
  QComboBox* ComboBoxAnalysisNo = nullptr;
  QPushButton* Button1 = nullptr;
  QTabWidget* PageControl2 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QChartView* ChartNI = nullptr;
  QChartView* Chart1 = nullptr;
  QLineSeries* SeriesI = nullptr;
  QLineSeries* SeriesIdmd = nullptr;
  QLineSeries* SeriesN = nullptr;
  QLineSeries* SeriesPos = nullptr;

  QWidget* PanelSeriesSettings = nullptr;
  QGroupBox* GroupBoxSeriesSettings = nullptr;
  QLineEdit* EditJ1_series = nullptr;
  QLineEdit* EditLoadTransition = nullptr;
  QSpinBox* UpDownMeasurementsCount = nullptr;
  QPushButton* ButtonRepeat = nullptr;
  QAction* ActionStartRepeat = nullptr;
  QPushButton* ButtonDeleteRows = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* ButtonExport = nullptr;
  QTreeWidget* ListViewSeries = nullptr;

  // "Schließen", Esc and the close box: a run is stopped first; an unexported series asks.
  void done(int result) override;

private:
  void BuildForm();
  QWidget* BuildSinglePage();
  QWidget* BuildSeriesPage();
  void Bind(QPushButton* button, QAction* action);
  void BeginRun(QPushButton* button, QAction*& remembered);
  void EndRun(QPushButton* button, QAction* remembered);
  bool CanClose();
  double MotorInertia() const;
  void ClearCharts(bool positionToo);

  std::shared_ptr<CInertiaIdentV2> InertiaIdent;
  IVX* Controller;  // not owned
  CMeasurementTable MeasurementTable;
  QString SeriesFileName;
  QString ExportFileName;
  bool SeriesNotExported = false;
  bool Running = false;
  bool CancelTag = false;
  // The table's and the analysis' buttons as they were before a run took them off.
  std::vector<std::pair<QPushButton*, bool>> HeldButtons;
  bool Registered = false;
  bool PlacementSaved = false;
};
