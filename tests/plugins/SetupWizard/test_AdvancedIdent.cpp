// The advanced identification window under the offscreen platform, on the VX5 controller against
// the scripted drive with its run-up function and motor model: one identification compared with
// the model's inertia, its trials, records, charts and export; the boundary fields; a measurement
// series written to the series file and read back; the close rules; and the window's dialog
// going away while the window runs. The maker mode comes from the machine hive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "CInertiaIdentV2.h"
#include "IFrameRecorder.h"
#include "IdentFixture.h"
#include "PluginLoader.h"
#include "Settings.h"
#include "TFormInertiaIdentV2.h"
#include "TFormSetupWizard.h"
#include "TNumberBox.h"

using namespace identtest;

namespace {

// The maker mode: set in the machine hive before the settings are first read.
class CMakerModeHive : public ::testing::Environment
{
public:
  void SetUp() override
  {
    const std::string path = std::string(std::getenv("HOME")) + "/HKLM-maker.reg";
    std::ofstream(path) << "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0]\n"
                           "\"TvnMode\"=dword:00000001\n\n";
    ::setenv("KS_REGISTRY_HKLM", path.c_str(), 1);
  }
};
const auto* const g_makerMode = ::testing::AddGlobalTestEnvironment(new CMakerModeHive);

constexpr double kShaftLoad = (kLoadJ - kJ0) * 1e7;  // g cm^2 of load at the shaft
constexpr double kRotor = kJ0 * 1e7;

std::string ReadAll(const QString& path)
{
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AdvancedIdent : public RunUpDrive
{
protected:
  void SetUp() override
  {
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetUpDrive(true);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().ClearRequests();
    Dialog = std::make_unique<TFormSetupWizard>(nullptr, Controller.get());
    Dialog->SetIdentificationParams("gcm²", "Umdr.", 1.0);
  }
  void TearDown() override
  {
    Dialog.reset();
    QLocale::setDefault(QLocale::c());
    TearDownDrive();
  }
  std::unique_ptr<TFormInertiaIdentV2> MakeWindow(int corridor = 10)
  {
    auto window = std::make_unique<TFormInertiaIdentV2>(nullptr, corridor, Controller.get(), Dialog->ShareIdentification());
    window->ShowError = [this](const QString& text) { Errors.push_back(text.toStdString()); };
    return window;
  }
  static QStringList Lines(QListWidget* list)
  {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->text();
    return out;
  }

  std::unique_ptr<TFormSetupWizard> Dialog;
  std::vector<std::string> Errors;
  QTemporaryDir Dir;
};

TEST(AdvancedIdentFormat, NumbersAsTheClassLibraryShowsThem)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct SCase
  {
    const char* format;
    double value;
    const char* text;
  };
  const SCase cases[] = {
      {"0.##", 12.345, "12,35"}, {"0.##", 300.0, "300"},    {"0.##", 0.004, "0"},      {"#.##", 0.5, ",5"},
      {"#.##", 3.0, "3"},        {"#0.##", 12.3, "12,3"},   {"0.####", 0.5, "0,5"},    {"0.", 4.0, "4"},
      {"0.##", 1234.5, "1234,5"}, {"0.", -0.0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFormInertiaIdentV2::FormatFloat(c.format, c.value).toStdString(), c.text) << c.format << " " << c.value;
  // Halves go to the even neighbour.
  EXPECT_EQ(TFormInertiaIdentV2::RoundToWhole(0.5), 0.0);
  EXPECT_EQ(TFormInertiaIdentV2::RoundToWhole(1.5), 2.0);
  EXPECT_EQ(TFormInertiaIdentV2::RoundToWhole(-2.5), -2.0);
  EXPECT_EQ(TFormInertiaIdentV2::FloatToStr(3000.0).toStdString(), "3000");
  EXPECT_EQ(TFormInertiaIdentV2::FloatToStr(1.5).toStdString(), "1,5");
  QLocale::setDefault(QLocale::c());
}

// The link in the dialog exists in the maker mode and opens the window on the dialog's movement
// range in whole motor revolutions.
TEST_F(AdvancedIdent, TheMakerModeLinkOpensTheWindowOnTheDialogsRange)
{
  ASSERT_TRUE(hlp::settings::IsTvnMode());
  EXPECT_FALSE(Dialog->LinkLabelInertiaIdentAdvanced->isHidden());
  Dialog->SetIdentificationParams("kg", "mm", 2.5);  // 25 mm at 2.5 mm per revolution
  Dialog->NumberBoxPosRange->SetValue(25);
  QString corridor;
  bool seen = false;
  QTimer::singleShot(0, Dialog.get(), [&] {
    auto* window = qobject_cast<TFormInertiaIdentV2*>(Dialog->GetAdvancedWindow());
    if (window != nullptr) {
      seen = true;
      corridor = window->EditPosCorridor->text();
      EXPECT_EQ(window->windowTitle(), "Hochlaufversuch Trägheitsmoment");
      EXPECT_EQ(window->ComboBoxAnalysisNo->count(), 0) << "no trials yet";
      EXPECT_EQ(window->EditJL->text(), "-");
      window->ButtonFinish->click();
    }
  });
  Dialog->LinkLabelInertiaIdentAdvancedLinkClick();
  EXPECT_TRUE(seen);
  EXPECT_EQ(corridor, "10");
  EXPECT_EQ(Dialog->GetAdvancedWindow(), nullptr);
}

// One identification in the window against the motor model, then what the window shows of it.
TEST_F(AdvancedIdent, IdentifiesTheModelsLoadAndShowsEveryTrial)
{
  auto window = MakeWindow();
  window->show();
  EXPECT_EQ(window->EditPosCorridor->text(), "10");
  EXPECT_EQ(window->EditTfn->text(), "20");
  EXPECT_EQ(window->ComboBoxGearRatioNum->count(), 9999);
  EXPECT_EQ(window->ComboBoxGearRatioNum->currentText(), "1");
  EXPECT_NEAR(QLocale().toDouble(window->EditMaxVel->text()), 480.0 * 60.0 / (2.0 * M_PI), 1e-6);
  double min = 0.0;
  double max = 0.0;
  Dialog->GetIdentification()->CalcTorqueDemandLimits(min, max, 1.0);
  EXPECT_EQ(window->EditTargetCurrentFactorMin->text(), TFormInertiaIdentV2::FloatToStr(std::round(min * 10) / 10));
  EXPECT_EQ(window->EditTargetCurrentFactorMax->text(), TFormInertiaIdentV2::FloatToStr(std::round(max * 10) / 10));
  EXPECT_NE(window->LabelMotor->text().toStdString().find(" incr."), std::string::npos) << "the drive summary";

  bool stopShown = false;
  bool conditionsLocked = false;
  Sys.OnDelay = [&](unsigned) {
    stopShown = window->ButtonSysIdent->text() == "Stop";
    conditionsLocked = !window->EditPosCorridor->isEnabled() && !window->ComboBoxAnalysisNo->isEnabled() &&
                       window->EditJLexact->isEnabled();
  };
  window->ButtonSysIdent->click();
  Sys.OnDelay = nullptr;
  EXPECT_TRUE(stopShown);
  EXPECT_TRUE(conditionsLocked);
  EXPECT_EQ(window->ButtonSysIdent->text(), "Trägheitsmoment ermitteln");
  EXPECT_TRUE(window->EditPosCorridor->isEnabled());
  EXPECT_EQ(window->StatusBar1->currentMessage(), "Der Vorgang wurde erfolgreich beendet.");
  EXPECT_EQ(window->ProgressBarIdent->value(), 100);
  EXPECT_TRUE(PowerOff());

  // The identified load against the model's, as the window shows it.
  double result = 0.0;
  ASSERT_TRUE(Dialog->GetIdentification()->GetResult(result));
  EXPECT_NEAR(result, kShaftLoad, 0.03 * kLoadJ * 1e7);
  bool ok = false;
  const double shown = QLocale().toDouble(window->EditJL->text(), &ok);
  ASSERT_TRUE(ok) << window->EditJL->text().toStdString();
  EXPECT_NEAR(shown, result, 0.005);
  EXPECT_NEAR(QLocale().toDouble(window->EditKJ->text()), (result + kRotor) / kRotor, 0.005);

  // The known load: its factor and the deviation in whole percent.
  window->EditJLexact->setText(QLocale().toString(kShaftLoad));
  EXPECT_EQ(window->EditKJexact->text(), "4");
  const double kjShown = QLocale().toDouble(window->EditKJ->text());
  EXPECT_EQ(window->EditDeltaKJ->text(),
            TFormInertiaIdentV2::FormatFloat("0.", TFormInertiaIdentV2::RoundToWhole((kjShown - 4.0) * 100.0 / 4.0)));
  EXPECT_LE(std::abs(QLocale().toDouble(window->EditDeltaKJ->text())), 3.0);
  window->EditJLexact->setText(QString());
  EXPECT_EQ(window->EditKJexact->text(), "-");

  // Every trial in the selector, the last one shown.
  const auto& trials = Dialog->GetIdentification()->GetMeasurements();
  ASSERT_FALSE(trials.empty());
  ASSERT_EQ(window->ComboBoxAnalysisNo->count(), int(trials.size()));
  EXPECT_EQ(window->ComboBoxAnalysisNo->currentText(), QString::number(trials.size()));
  QStringList lines = Lines(window->ListBox1);
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], "J1 [gcm²]: " + TFormInertiaIdentV2::FormatFloat(
                                         "0.##", (trials.back().estData.Load - trials.back().sysData.J0) * 1e7));
  EXPECT_TRUE(lines[4].startsWith("stat. Fr. n.: ") && lines[4].endsWith("%"));
  EXPECT_EQ(lines[9], "Suggestions:");
  EXPECT_EQ(window->ListView1->topLevelItemCount(), 4);
  EXPECT_EQ(window->ListView1->topLevelItem(0)->text(0), "identSignalData");
  EXPECT_EQ(window->ListView1->topLevelItem(3)->text(0), "classData");
  EXPECT_GT(window->ListView1->topLevelItem(2)->childCount(), 5);
  const auto& rec = trials.back().recording;
  ASSERT_EQ(window->SeriesN->count(), int(rec.speed.size()));
  EXPECT_EQ(window->SeriesPos->count(), int(rec.speed.size()));
  EXPECT_DOUBLE_EQ(window->SeriesI->at(3).x(), 3 * rec.sampleTime);
  EXPECT_DOUBLE_EQ(window->SeriesN->at(3).y(), rec.speed[3]);

  // Choosing the first trial shows it.
  window->ComboBoxAnalysisNo->setCurrentIndex(0);
  window->ComboBoxAnalysisNoSelect();
  EXPECT_EQ(Lines(window->ListBox1)[2],
            "JL [gcm²]: " + TFormInertiaIdentV2::FormatFloat("0.##", trials.front().estData.Load * 1e7));
  EXPECT_EQ(window->SeriesN->count(), int(trials.front().recording.speed.size()));

  // The export of the trials: a header line and one line per trial, CR LF.
  const QString base =
      "SysIdent_Drive_" + QString::fromStdString(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name);
  QString proposed;
  window->AskSaveFileName = [&](const QString& name) {
    proposed = name;
    return Dir.filePath(base + "_warm");
  };
  window->Button1Click();
  EXPECT_EQ(proposed, base + ".csv");
  const std::string text = ReadAll(Dir.filePath(base + "_warm.csv"));
  EXPECT_EQ(text.substr(0, GetTrialHeaderLine(trials.front()).size() + 2), GetTrialHeaderLine(trials.front()) + "\r\n");
  size_t crlf = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++crlf;
  EXPECT_EQ(crlf, trials.size() + 1);
  window->Button1Click();
  EXPECT_EQ(proposed, base + "_warm.csv") << "the earlier export of this drive and motor is proposed again";

  // The picture of the window (KS_SCREENSHOT_DIR names a folder to keep it in).
  window->ComboBoxAnalysisNo->setCurrentIndex(window->ComboBoxAnalysisNo->count() - 1);
  window->ComboBoxAnalysisNoSelect();
  window->EditJLexact->setText(QLocale().toString(kShaftLoad));
  window->resize(1000, 720);
  const QString folder =
      qEnvironmentVariableIsSet("KS_SCREENSHOT_DIR") ? qEnvironmentVariable("KS_SCREENSHOT_DIR") : Dir.path();
  EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/advanced-identification.png")));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(AdvancedIdent, BoundaryFieldsThatDoNotConvertStartNothing)
{
  auto window = MakeWindow();
  // A gear ratio of 66 selects "66"; the factor fields follow the chosen ratio.
  SIdentSettings s = Dialog->GetIdentification()->CalcDefaultSettings(5);
  s.gearRatioNumerator = 66.0;
  window->ShowBoundaryConditions(s);
  EXPECT_EQ(window->ComboBoxGearRatioNum->currentText(), "66");
  double min = 0.0;
  double max = 0.0;
  Dialog->GetIdentification()->CalcTorqueDemandLimits(min, max, 66.0);
  EXPECT_EQ(window->EditTargetCurrentFactorMax->text(), TFormInertiaIdentV2::FloatToStr(std::round(max * 10) / 10));
  SIdentSettings read;
  ASSERT_TRUE(window->ReadBoundaryConditions(read));
  EXPECT_EQ(read.gearRatioNumerator, 66.0);
  EXPECT_EQ(read.posCorridor, 5);
  s.gearRatioNumerator = 12000.0;
  window->ShowBoundaryConditions(s);
  EXPECT_EQ(window->ComboBoxGearRatioNum->currentIndex(), -1);

  struct SCase
  {
    QLineEdit* edit;
    const char* text;
  };
  const std::vector<SCase> cases = {{window->EditPosCorridor, "abc"}, {window->EditTfn, "2,5"},
                                    {window->EditMaxVel, "x"},        {nullptr, nullptr}};
  for (const auto& c : cases) {
    window->ShowBoundaryConditions(Dialog->GetIdentification()->CalcDefaultSettings(5));
    if (c.edit != nullptr)
      c.edit->setText(QString::fromLatin1(c.text));
    else
      window->ComboBoxGearRatioNum->setCurrentIndex(-1);  // no ratio chosen
    Errors.clear();
    window->ActionInertiaIdentExecute();
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(RunUp->Trials(), 0);
    EXPECT_TRUE(window->EditPosCorridor->isEnabled());
    EXPECT_EQ(window->ButtonSysIdent->text(), "Trägheitsmoment ermitteln");
  }
  // "Stop" with nothing running does nothing visible.
  window->ActionCancelExecute();
  EXPECT_EQ(window->StatusBar1->currentMessage(), "");
}

// A series of two measurements, exported and read back; rows deleted; a comment; the close query.
TEST_F(AdvancedIdent, AMeasurementSeriesGoesToTheSeriesFileAndBack)
{
  auto window = MakeWindow(8);
  window->PageControl3->setCurrentWidget(window->TabSheetSeries);
  EXPECT_EQ(window->GroupBoxConditions->parentWidget(), window->PanelSeriesSettings);
  EXPECT_EQ(window->ListViewSeries->columnCount(), 22);
  window->EditJ1_series->setText(QLocale().toString(kShaftLoad));
  window->EditLoadTransition->setText(QStringLiteral("Schwungscheibe 2 Stück"));
  window->UpDownMeasurementsCount->setValue(2);
  EXPECT_FALSE(window->ButtonExport->isEnabled());
  window->ButtonRepeat->click();
  EXPECT_EQ(window->ButtonRepeat->text(), "Messreihe starten");
  ASSERT_EQ(window->GetMeasurementTable().Rows.size(), 2u);
  EXPECT_EQ(window->ListViewSeries->topLevelItemCount(), 2);
  EXPECT_TRUE(window->IsSeriesNotExported());
  EXPECT_TRUE(window->ButtonExport->isEnabled());
  for (const SMeasurement& row : window->GetMeasurementTable().Rows) {
    EXPECT_EQ(row.Time, window->GetMeasurementTable().Rows[0].Time) << "one start time per run";
    EXPECT_EQ(row.Controller, "Drive");
    EXPECT_EQ(row.Corridor, 8);
    EXPECT_EQ(row.Setup, "Schwungscheibe 2 Stück");
    EXPECT_EQ(row.JM, kRotor);
    EXPECT_NEAR(row.KJ, 4.0, 1e-9);
    EXPECT_NEAR(row.J1Ident, kShaftLoad, 0.03 * kLoadJ * 1e7);
    EXPECT_NEAR(row.KJError, row.KJIdent / 4.0 - 1.0, 1e-12);
    EXPECT_LT(std::abs(row.KJError), 0.04);
  }
  EXPECT_EQ(window->ListViewSeries->topLevelItem(0)->text(6), "Schwungscheibe 2 Stück");

  // Closing asks while the series is not exported; Cancel keeps the window.
  int asked = 0;
  window->ConfirmDiscardSeries = [&] {
    ++asked;
    return false;
  };
  window->show();
  window->ButtonFinish->click();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window->isVisible());

  // Export proposes the default name, then the file is read back whole.
  QString proposed;
  const QString file = Dir.filePath(QStringLiteral("series.csv"));
  window->AskSaveFileName = [&](const QString& name) {
    proposed = name;
    return file;
  };
  window->ButtonExportClick();
  EXPECT_EQ(proposed, "SysIdent_MeasurementSeries.csv");
  EXPECT_FALSE(window->IsSeriesNotExported());
  EXPECT_TRUE(Errors.empty());

  // A comment on the second row, then the first row deleted.
  window->ListViewSeries->topLevelItem(1)->setSelected(true);
  window->AskComment = [](QString& comment) {
    comment = QStringLiteral("Lauf, warm");
    return true;
  };
  window->ListViewSeriesDblClick();
  EXPECT_EQ(window->GetMeasurementTable().Rows[1].Comment, "Lauf, warm");
  EXPECT_EQ(window->ListViewSeries->topLevelItem(1)->text(21), "Lauf, warm");
  window->ListViewSeries->clearSelection();
  window->ListViewSeries->topLevelItem(0)->setSelected(true);
  EXPECT_TRUE(window->ButtonDeleteRows->isEnabled());
  window->ButtonDeleteRowsClick();
  ASSERT_EQ(window->GetMeasurementTable().Rows.size(), 1u);
  EXPECT_EQ(window->GetMeasurementTable().Rows[0].Comment, "Lauf, warm");
  EXPECT_FALSE(window->ButtonDeleteRows->isEnabled());

  // Import: the exported two rows replace the one left; a broken file changes nothing.
  window->AskOpenFileName = [&] { return file; };
  window->Button2Click();
  ASSERT_EQ(window->GetMeasurementTable().Rows.size(), 2u);
  EXPECT_EQ(window->ListViewSeries->topLevelItemCount(), 2);
  window->ButtonExportClick();
  EXPECT_EQ(proposed, "series.csv") << "the imported file's name";
  const QString broken = Dir.filePath(QStringLiteral("broken.csv"));
  {
    std::ofstream out(broken.toStdString(), std::ios::binary);
    out << ReadAll(file) << "kaputt\r\n";
  }
  window->AskOpenFileName = [&] { return broken; };
  Errors.clear();
  window->Button2Click();
  ASSERT_EQ(Errors.size(), 1u);
  const std::string good = ReadAll(file);
  const int badLine = int(std::count(good.begin(), good.end(), '\n')) + 1;
  EXPECT_NE(Errors[0].find("Line " + std::to_string(badLine) + " "), std::string::npos) << Errors[0];
  EXPECT_EQ(window->GetMeasurementTable().Rows.size(), 2u);
  EXPECT_EQ(window->ListViewSeries->topLevelItemCount(), 2);

  // Exported: closing asks nothing.
  window->ButtonFinish->click();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window->isVisible());
}

// A series whose load does not read runs nothing on the drive and stores no row; an import over a
// series not exported asks first, as closing does.
TEST_F(AdvancedIdent, AnUnreadableLoadRunsNoSeriesAndAnImportAsksFirst)
{
  auto window = MakeWindow();
  window->PageControl3->setCurrentWidget(window->TabSheetSeries);
  window->UpDownMeasurementsCount->setValue(2);
  for (const char* text : {"abc", "", "1,2,3"}) {
    window->EditJ1_series->setText(QString::fromLatin1(text));
    Errors.clear();
    window->ActionStartRepeatExecute();
    EXPECT_EQ(Errors.size(), 1u) << text;
    EXPECT_EQ(RunUp->Trials(), 0) << text;
    EXPECT_TRUE(window->GetMeasurementTable().Rows.empty()) << text;
    EXPECT_FALSE(window->IsSeriesNotExported()) << text;
    EXPECT_EQ(window->ButtonRepeat->text(), "Messreihe starten");
    EXPECT_TRUE(window->EditJ1_series->isEnabled());
  }

  // One measurement exported, a second one not: the import asks before it replaces them.
  window->EditJ1_series->setText(QLocale().toString(kShaftLoad));
  window->UpDownMeasurementsCount->setValue(1);
  window->ActionStartRepeatExecute();
  ASSERT_EQ(window->GetMeasurementTable().Rows.size(), 1u);
  const QString file = Dir.filePath(QStringLiteral("one.csv"));
  window->AskSaveFileName = [&](const QString&) { return file; };
  window->ButtonExportClick();
  ASSERT_FALSE(window->IsSeriesNotExported());
  window->ActionStartRepeatExecute();
  ASSERT_EQ(window->GetMeasurementTable().Rows.size(), 2u);
  ASSERT_TRUE(window->IsSeriesNotExported());
  int asked = 0;
  bool discard = false;
  window->ConfirmDiscardSeries = [&] {
    ++asked;
    return discard;
  };
  int picked = 0;
  window->AskOpenFileName = [&] {
    ++picked;
    return file;
  };
  window->Button2Click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(picked, 0) << "Cancel: no file is even asked for";
  EXPECT_EQ(window->GetMeasurementTable().Rows.size(), 2u);
  EXPECT_TRUE(window->IsSeriesNotExported());
  discard = true;
  window->Button2Click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(window->GetMeasurementTable().Rows.size(), 1u);
  EXPECT_EQ(window->ListViewSeries->topLevelItemCount(), 1);
  EXPECT_FALSE(window->IsSeriesNotExported());
  // Nothing unexported: nothing to ask.
  window->Button2Click();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(picked, 2);
}

// "Stop" during measurement 1 of 3 ends the series after it; a count of 0 runs nothing.
TEST_F(AdvancedIdent, StopEndsTheSeriesAfterTheRunningMeasurement)
{
  auto window = MakeWindow();
  window->UpDownMeasurementsCount->setValue(0);
  window->ActionStartRepeatExecute();
  EXPECT_EQ(RunUp->Trials(), 0);
  EXPECT_TRUE(window->GetMeasurementTable().Rows.empty());

  window->UpDownMeasurementsCount->setValue(3);
  bool stopped = false;
  Sys.OnDelay = [&](unsigned ms) {
    if (!stopped && ms == 25 && RunUp->Trials() >= 1) {
      stopped = true;
      window->ButtonRepeat->click();  // "Stop"
    }
  };
  window->ActionStartRepeatExecute();
  Sys.OnDelay = nullptr;
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(window->GetMeasurementTable().Rows.empty());
  EXPECT_FALSE(window->IsSeriesNotExported());
  EXPECT_EQ(window->StatusBar1->currentMessage(), "Der Vorgang wurde abgebrochen.");
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(window->ButtonRepeat->text(), "Messreihe starten");
  EXPECT_TRUE(window->EditJ1_series->isEnabled());
}

// While a run waits for the drive, the series table is neither imported over, cut nor edited, and
// no file or comment question opens: a question's own loop would hold the run's polls, and its
// cancel with them, until it is answered.
TEST_F(AdvancedIdent, DuringARunNoRowChangesAndNoQuestionOpens)
{
  auto window = MakeWindow();
  window->show();
  int asked = 0;
  window->AskComment = [&](QString&) { return ++asked, true; };
  window->AskOpenFileName = [&] { return ++asked, QString(); };
  window->AskSaveFileName = [&](const QString&) { return ++asked, QString(); };
  window->ConfirmDiscardSeries = [&] { return ++asked, true; };
  window->UpDownMeasurementsCount->setValue(1);
  window->ActionStartRepeatExecute();
  ASSERT_EQ(window->GetMeasurementTable().Rows.size(), 1u);
  window->ListViewSeries->topLevelItem(0)->setSelected(true);
  for (const bool series : {true, false}) {
    SCOPED_TRACE(series ? "series" : "single run");
    const int before = RunUp->Trials();
    bool acted = false;
    Sys.OnDelay = [&](unsigned ms) {
      if (acted || ms != 25 || RunUp->Trials() <= before)
        return;
      acted = true;
      for (QPushButton* button : {window->Button2, window->ButtonDeleteRows, window->ButtonExport, window->Button1}) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        button->click();
      }
      window->ListViewSeriesDblClick();
    };
    if (series)
      window->ActionStartRepeatExecute();
    else
      window->ActionInertiaIdentExecute();
    Sys.OnDelay = nullptr;
    EXPECT_TRUE(acted);
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(window->GetMeasurementTable().Rows.size(), 2u) << "the first row and the series' one";
  EXPECT_TRUE(window->GetMeasurementTable().Rows.front().Comment.empty());
  // After the runs the table's buttons work again.
  EXPECT_TRUE(window->Button2->isEnabled());
  EXPECT_TRUE(window->ButtonExport->isEnabled());
}

// Esc or "Schließen" during a run stops the drive at once and closes the window when the run ends.
TEST_F(AdvancedIdent, ClosingTheWindowDuringARunStopsTheDrive)
{
  auto window = MakeWindow();
  window->show();
  bool acted = false;
  bool powerOffAtOnce = false;
  Sys.OnDelay = [&](unsigned ms) {
    if (!acted && ms == 25 && RunUp->Trials() >= 1) {
      acted = true;
      window->reject();
      powerOffAtOnce = PowerOff();
    }
  };
  window->ButtonSysIdent->click();
  Sys.OnDelay = nullptr;
  EXPECT_TRUE(acted);
  EXPECT_TRUE(powerOffAtOnce);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->StatusBar1->currentMessage(), "Der Vorgang wurde abgebrochen.");
  EXPECT_EQ(window->EditJL->text(), "-") << "no result of the stopped run";
  EXPECT_TRUE(PowerOff());
}

// The dialog (and with it the window) destroyed while the window's identification waits for the
// drive: the drive stops and the run returns into nothing freed.
TEST_F(AdvancedIdent, DestroyingTheDialogWhileTheWindowRunsStopsTheDrive)
{
  QPointer<TFormInertiaIdentV2> window =
      new TFormInertiaIdentV2(Dialog.get(), 10, Controller.get(), Dialog->ShareIdentification());
  bool acted = false;
  bool powerOffAtOnce = false;
  Sys.OnDelay = [&](unsigned ms) {
    if (!acted && ms == 25 && RunUp->Trials() >= 1) {
      acted = true;
      Dialog.reset();
      powerOffAtOnce = PowerOff();
    }
  };
  window->ButtonSysIdent->click();
  Sys.OnDelay = nullptr;
  EXPECT_TRUE(acted);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(powerOffAtOnce);
  EXPECT_TRUE(PowerOff());
}

// The recording engine is shared with the other windows that record (a trace window, another
// drive's tuning window): once the wizard is gone, the engine polls nothing of its drive, also
// when the drive and its trace data are gone as well.
TEST_F(AdvancedIdent, TheWizardGoingTakesItsPollAwayFromTheSharedEngine)
{
  QWidget owner;
  new QVBoxLayout(&owner);
  TPluginModule module = nullptr;
  auto* other = static_cast<IFrameRecorder*>(
    CreatePluginObject4(std::string(KS_DIST_DIR) + "/Plugin/Recorder.so", module, &owner, nullptr));
  ASSERT_NE(other, nullptr);
  IRecorder* engine = other->GetRecorder();
  Dialog.reset();
  Controller.reset();
  Drive().ClearRequests();
  for (const int q : {0, 2})
    engine->Poll(q);
  EXPECT_TRUE(Drive().Requests().empty()) << "the engine still polls the drive of a wizard that is gone";
  UnloadPlugin(module, nullptr, &owner);
}

}  // namespace
