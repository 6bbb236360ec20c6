// The item pages of the Drive, Limits, System and Tuning groups offscreen, through the real
// overview on the scripted VX5 drive: a motor picked from the catalogue, applied and read back
// from the drive; a motor's own gear and encoder; the feedback following the sensors; a homing
// run from the Limits page; the tuning window recording a step and its gains applied with the
// group; the load identified by the configuration wizard and stored.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "CCfgItem.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CLimitsData.h"
#include "CSysData.h"
#include "ITuningWizard.h"
#include "IdentFixture.h"
#include "MotorFields.h"
#include "OverviewFixture.h"
#include "ScriptedVX5Tuning.h"
#include "Settings.h"
#include "TFormAlgProc.h"
#include "TFrameCfgCommutation.h"
#include "TFrameCfgControl.h"
#include "TFrameCfgEncoder.h"
#include "TFrameCfgGear.h"
#include "TFrameCfgHoming.h"
#include "TFrameCfgLoad.h"
#include "TFrameCfgMotor.h"
#include "TFrameCfgSensor.h"
#include "TFrameCfgSignalSource.h"
#include "TFrameCfgTuningWizard.h"
#include "TFrameHintBar.h"
#include "TFrameHoming.h"
#include "TFrameProductEditor.h"
#include "TFrameProductSelector.h"
#include "TFrameSelConnector.h"
#include "TNumberBox.h"
#include "TTreeComboBox.h"

namespace groupstest {
namespace {

class ItemPages : public Overview
{
protected:
  void SetUp() override
  {
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    Overview::SetUp();
  }
  void TearDown() override
  {
    Ticker.reset();
    Overview::TearDown();
  }

  // The shown group's page of that type, null when it has none.
  template <class TPage>
  TPage* Page(int group)
  {
    for (TFrameCfgItem* page : Form->GetContainer(group)->GetItemFrames())
      if (auto* found = dynamic_cast<TPage*>(page))
        return found;
    return nullptr;
  }
  // A product picked as a user does: the drop-down opened, its group opened, the product clicked.
  void Pick(TFrameProductSelector* selector, const QString& name)
  {
    QTreeWidget* tree = selector->ComboBoxProduct->Tree();
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
      if ((*it)->parent() && (*it)->text(0) == name)
        node = *it;
    ASSERT_NE(node, nullptr) << name.toStdString();
    selector->ComboBoxProduct->showPopup();
    node->parent()->setExpanded(true);
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    EXPECT_FALSE(selector->ComboBoxProduct->IsDroppedDown());
  }
  static void PickText(QComboBox* box, const QString& text)
  {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::sendPostedEvents();  // picks are reported from the event loop
  }
  static QStringList Texts(const QComboBox* box)
  {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
      out << box->itemText(i);
    return out;
  }
  static void Type(TNumberBox* box, const char* text)
  {
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  static QPushButton* Button(QWidget* window, const QString& text)
  {
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->text() == text)
        return button;
    return nullptr;
  }
  void Apply()
  {
    ASSERT_TRUE(Form->ActionApply->isEnabled());
    QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
    EXPECT_TRUE(Form->FrameHintBar->isHidden()) << Form->FrameHintBar->LabelHint->toolTip().toStdString();
    EXPECT_TRUE(Form->LabelApplied->isVisible());
  }
  // The plug-ins wait on the real clock: the drive's motor follows it while events are pumped.
  void TickDriveInRealTime()
  {
    Ticker = std::make_unique<QTimer>();
    Clock.start();
    QObject::connect(Ticker.get(), &QTimer::timeout, [this] {
      const int ms = static_cast<int>(Clock.restart());
      Sys.Clock += ms;
      Drive().Tick(ms);
    });
    Ticker->start(5);
  }
  // Pumps events until the condition holds; false after the time-out.
  static bool PumpUntil(const std::function<bool()>& condition, int timeoutMs)
  {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
      if (waited.elapsed() > timeoutMs)
        return false;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // A message box of a plug-in would wait for a user: the test fails instead of hanging.
  void CloseStrayModals(int afterMs)
  {
    QTimer::singleShot(afterMs, Form, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "left open: " << modal->windowTitle().toStdString();
        modal->close();
      }
    });
  }

  std::unique_ptr<QTimer> Ticker;
  QElapsedTimer Clock;
};

// ---- the pages the overview opens, and what it says of the others

TEST_F(ItemPages, EveryGroupOpensWithItsPagesAndOnlyTheOthersAreNotEditedHere)
{
  const struct {
    int Group;
    const char* Title;
    bool EditedHere;
  } rows[] = {
    {0, "Motor", true},        {0, "Getriebe", true},           {0, "Hallsensoren", true},
    {0, "Encoder", true},      {0, "Signalzuordnung", true},    {0, "Kommutierung", true},
    {1, "Last", true},         {1, "Einheiten", false},         {2, "Homing", true},
    {2, "Maximaler Strom", false}, {3, "Reglerparameter", true}, {3, "Profilparameter", true},
    {4, "Sollwertvorgabe", true},  {4, "Betriebsart", false},    {5, "Kommunikation", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Title);
    QTreeWidgetItem* row = Row(r.Group, r.Title);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(!row->text(2).contains("Wird hier nicht bearbeitet."), r.EditedHere) << row->text(2).toStdString();
  }

  Click(Row(0, "Encoder"));
  ASSERT_EQ(Form->GetShownGroup(), 0);
  const std::vector<TFrameCfgItem*>& pages = Form->GetContainer(0)->GetItemFrames();
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_NE(dynamic_cast<TFrameCfgMotor*>(pages[0]), nullptr);
  EXPECT_NE(dynamic_cast<TFrameCfgGear*>(pages[1]), nullptr);
  EXPECT_NE(dynamic_cast<TFrameCfgSensor*>(pages[2]), nullptr);
  EXPECT_NE(dynamic_cast<TFrameCfgEncoder*>(pages[3]), nullptr);
  EXPECT_NE(dynamic_cast<TFrameCfgSignalSource*>(pages[4]), nullptr);
  EXPECT_NE(dynamic_cast<TFrameCfgCommutation*>(pages[5]), nullptr);
  // The drive's own motor is not in the catalogue: the overview kept it as a user product,
  // which the selector shows, its data in the editor.
  auto* motor = Page<TFrameCfgMotor>(0);
  EXPECT_LT(DriveGroup->GetWorkingData().GetMotor().Id, 0);
  EXPECT_EQ(motor->FrameProductSelector->ComboBoxProduct->Text(), "MOT-1");
  EXPECT_EQ(motor->FrameProductSelector->FrameProductEditor->EditProductName->text(), "MOT-1");
  // Gear, sensors and encoder are there, and each can be switched off.
  for (TFrameCfgItem* page : {pages[1], pages[2], pages[3]}) {
    EXPECT_TRUE(page->ToggleSwitch1->isVisible()) << page->objectName().toStdString();
    EXPECT_TRUE(page->ToggleSwitch1->isChecked()) << page->objectName().toStdString();
  }
  auto* sensor = Page<TFrameCfgSensor>(0);
  EXPECT_EQ(sensor->ComboBoxSensorType->currentText(), "Digital");
  auto* encoder = Page<TFrameCfgEncoder>(0);
  EXPECT_EQ(encoder->FrameSelConnector->GetConnector().type, 3);
  auto* sources = Page<TFrameCfgSignalSource>(0);
  EXPECT_EQ(sources->ComboBoxPositionSource->currentText(), "Encoder");
  EXPECT_FALSE(Form->ActionApply->isEnabled()) << "showing changes nothing";
}

// ---- Drive group

TEST_F(ItemPages, AMotorPickedFromTheCatalogueIsAppliedAndReadBackFromTheDrive)
{
  Click(Row(0, "Motor"));
  auto* page = Page<TFrameCfgMotor>(0);
  ASSERT_NE(page, nullptr);
  Pick(page->FrameProductSelector, "2057B024B");
  const SMotor& chosen = DriveGroup->GetWorkingData().GetMotor();
  EXPECT_EQ(chosen.CatalogNumber, "2057B024B");
  EXPECT_GT(chosen.Id, 0);
  EXPECT_TRUE(Form->GetContainer(0)->NeedsFollowingRefresh()) << "the later groups come in line";
  EXPECT_EQ(Form->ButtonDone->text(), "Abbrechen");

  Drive().ClearRequests();
  ASSERT_NO_FATAL_FAILURE(Apply());
  // The later groups were written after the drive system.
  EXPECT_LT(FirstWrite(0x6403, 0), FirstWrite(0x607B, 1));
  EXPECT_LT(FirstWrite(0x607B, 1), Drive().Writes().size());

  // What the drive holds now is the catalogue's motor.
  const SMotor back = DriveGroup->ReadMotor();
  EXPECT_EQ(back.CatalogNumber, "2057B024B");
  EXPECT_EQ(back.Data.Type, eMotorBrushless);
  EXPECT_NEAR(back.Data.Values[eMvResistance], 2.4, 1e-3);
  EXPECT_NEAR(back.Data.Values[eMvTorqueConstant], 18.9, 1e-3);
  EXPECT_NEAR(back.Data.Values[eMvRatedCurrent], 1.05, 1e-3);
  EXPECT_EQ(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().CatalogNumber, "2057B024B");
  // The list says so.
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  EXPECT_EQ(Row(0, "Motor")->text(1), "2057B024B");
}

TEST_F(ItemPages, AMotorsOwnGearAndEncoderAreShownReadOnlyAndGoWithIt)
{
  Click(Row(0, "Motor"));
  auto* motor = Page<TFrameCfgMotor>(0);
  auto* gear = Page<TFrameCfgGear>(0);
  auto* encoder = Page<TFrameCfgEncoder>(0);
  ASSERT_TRUE(motor && gear && encoder);
  CDriveData& data = DriveGroup->GetWorkingData();

  Pick(motor->FrameProductSelector, "2250B024BX4 66:1");
  EXPECT_TRUE(data.GetGear().PartOfMotor);
  EXPECT_EQ(data.GetGear().Numerator, 66);
  EXPECT_FALSE(gear->FrameProductSelector->ComboBoxProduct->isEnabled());
  EXPECT_EQ(gear->FrameProductSelector->CardPanelProduct->currentWidget(), gear->FrameProductSelector->CardProductEditor);
  EXPECT_FALSE(gear->FrameProductSelector->FrameProductEditor->ValueListEditor1->isEnabled()) << "read-only";
  EXPECT_TRUE(gear->ToggleSwitch1->isChecked());
  EXPECT_FALSE(gear->ToggleSwitch1->isEnabled()) << "a motor's own gear stays";

  Pick(motor->FrameProductSelector, "3268B024BX4 IE3");
  EXPECT_TRUE(data.GetGear().Name.empty()) << "the gear went with its motor";
  EXPECT_FALSE(gear->ToggleSwitch1->isChecked());
  EXPECT_TRUE(gear->ToggleSwitch1->isEnabled());
  EXPECT_TRUE(data.GetEncoder().PartOfMotor);
  EXPECT_EQ(data.GetEncoder().LinesPerRevolution, 1024);
  EXPECT_EQ(data.GetEncoder().Connector.type, 3) << "the input stays";
  EXPECT_FALSE(encoder->FrameProductSelector->ComboBoxProduct->isEnabled());
  EXPECT_EQ(encoder->FrameSelConnector->GetConnector().type, 3);

  // A catalogue gear put on by hand, through the switch.
  QTest::mouseClick(gear->ToggleSwitch1, Qt::LeftButton);
  EXPECT_FALSE(data.GetGear().Name.empty());
  EXPECT_FALSE(data.GetGear().PartOfMotor);
  EXPECT_EQ(data.GetGear().Name, gear->FrameProductSelector->ComboBoxProduct->Text().toStdString());
  Pick(gear->FrameProductSelector, "GP 32 A 3249:196");
  EXPECT_EQ(data.GetGear().Numerator, 3249);
  EXPECT_EQ(data.GetGear().Denominator, 196);
}

TEST_F(ItemPages, TheFeedbackFollowsTheSensorsAndAMotorWithoutCommutationIsNotApplied)
{
  Click(Row(0, "Hallsensoren"));
  auto* sensor = Page<TFrameCfgSensor>(0);
  auto* encoder = Page<TFrameCfgEncoder>(0);
  auto* sources = Page<TFrameCfgSignalSource>(0);
  ASSERT_TRUE(sensor && encoder && sources);
  CDriveData& data = DriveGroup->GetWorkingData();

  // Without the encoder the Hall sensors deliver position and velocity.
  QTest::mouseClick(encoder->ToggleSwitch1, Qt::LeftButton);
  EXPECT_EQ(data.GetEncoder().Type, eEncoderNone);
  EXPECT_TRUE(encoder->IsContentCollapsed());
  EXPECT_EQ(data.GetSignalSource().PositionSource, eSignalSourceHall);
  EXPECT_EQ(data.GetSignalSource().VelocitySource, eSignalSourceHall);
  EXPECT_EQ(Texts(sources->ComboBoxPositionSource), QStringList{"Hallsensoren"});

  // Without sensors a brushless motor has nothing to commutate with: the apply stays off.
  QTest::mouseClick(sensor->ToggleSwitch1, Qt::LeftButton);
  EXPECT_EQ(data.GetSensor().Type, eSensorNone);
  EXPECT_TRUE(Form->FrameHintBar->isVisible());
  EXPECT_FALSE(Form->ActionApply->isEnabled());

  // Analog sensors again, then the encoder: the feedback takes the encoder.
  QTest::mouseClick(sensor->ToggleSwitch1, Qt::LeftButton);
  PickText(sensor->ComboBoxSensorType, "Analog");
  EXPECT_EQ(data.GetSensor().Type, eSensorAnalog);
  EXPECT_TRUE(Form->FrameHintBar->isHidden());
  QTest::mouseClick(encoder->ToggleSwitch1, Qt::LeftButton);
  EXPECT_NE(data.GetEncoder().Type, eEncoderNone);
  EXPECT_NE(data.GetEncoder().Connector.type, 0) << "a usable input";
  PickText(sources->ComboBoxPositionSource, "Encoder");
  EXPECT_EQ(data.GetSignalSource().PositionSource, eSignalSourceEncoder);
  EXPECT_TRUE(Form->ActionApply->isEnabled());
}

// ---- Limits group

TEST_F(ItemPages, AHomingRunsFromTheLimitsPageWithTheChosenMethod)
{
  ASSERT_TRUE(Controller->ActivateOperatingMode(1));
  Click(Row(2, "Homing"));
  auto* page = Page<TFrameCfgHoming>(2);
  ASSERT_NE(page, nullptr);
  const QString current = QString::fromStdString(LoadText(2624));  // "aktueller Position"
  const int index = page->ComboBoxType->findText(current, Qt::MatchStartsWith);
  ASSERT_GE(index, 0) << Texts(page->ComboBoxType).join('|').toStdString();
  PickText(page->ComboBoxType, page->ComboBoxType->itemText(index));
  const int method = page->GetSelectedMethod();
  ASSERT_NE(method, 0);
  EXPECT_EQ(LimitsGroup->GetLimitsData().GetHoming().Method, method);
  EXPECT_TRUE(page->StackPanelStop->isHidden());
  EXPECT_TRUE(Form->ActionApply->isEnabled());

  Drive().ClearRequests();
  QString title, status;
  QTimer::singleShot(0, Form, [&] {
    auto* form = qobject_cast<TFormAlgProc*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    auto* frame = form->findChild<TFrameHoming*>();
    ASSERT_NE(frame, nullptr);
    frame->ButtonStartStop->click();
    status = frame->LabelStatusOpt->text();
    form->ButtonCancel->click();
  });
  QTest::mouseClick(page->ButtonHoming, Qt::LeftButton);
  EXPECT_EQ(title, "Homing durchführen");
  EXPECT_EQ(status, "Der Vorgang wurde erfolgreich beendet.");
  // The pending choice was applied before the run, and the run used it.
  EXPECT_EQ(Controller->GetDeviceSettings()->GetLimitsData()->GetHoming().Method, method);
  EXPECT_EQ(LastWrite(0x6098, 0), method);
  EXPECT_EQ(LastWrite(0x6060, 0), 1) << "the previous mode comes back";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(Form->ActionApply->isEnabled());
}

// ---- Tuning group

TEST_F(ItemPages, TheTuningPageRecordsAStepAndTheGroupsApplyWritesItsGains)
{
  CScriptedVX5Tuning tuning(Drive());
  TickDriveInRealTime();
  CloseStrayModals(60000);
  Click(Row(3, "Reglerparameter"));
  auto* page = Page<TFrameCfgTuningWizard>(3);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->GetWizard() != nullptr; }, 10000)) << "the window is loaded once shown";
  QPointer<QWidget> window = page->GetWizard()->GetWindow();
  EXPECT_TRUE(page->PanelTuning->isAncestorOf(window));
  EXPECT_FALSE(Form->ActionApply->isEnabled());

  // A velocity step, recorded once.
  QComboBox* mode = nullptr;
  for (QComboBox* box : window->findChildren<QComboBox*>())
    if (box->findText("Geschwindigkeit") >= 0 && box->findText("Position (relativ)") >= 0)
      mode = box;
  ASSERT_NE(mode, nullptr);
  mode->setCurrentIndex(mode->findText("Geschwindigkeit"));
  QPushButton* once = Button(window, "Einmal");
  ASSERT_NE(once, nullptr);
  once->click();
  ASSERT_TRUE(PumpUntil([&] { return tuning.Recordings() >= 1 && once->isEnabled(); }, 20000));

  // Twice the velocity gain with its slider: the Tuning group has changes to apply.
  QSlider* gain = nullptr;
  for (QSlider* slider : window->findChildren<QSlider*>())
    if (!gain && slider->maximum() == 2000)
      gain = slider;
  ASSERT_NE(gain, nullptr);
  gain->setValue(1301);
  ASSERT_TRUE(PumpUntil([&] { return Form->ActionApply->isEnabled(); }, 5000));
  Drive().ClearRequests();
  ASSERT_NO_FATAL_FAILURE(Apply());
  // The window's parameters went with the group's apply, and the drive notes tuned gains.
  const int64_t written = LastWrite(0x2344, 1);
  EXPECT_NE(written, -1);
  const auto kept = Drive().Stored(0x2344, 1);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(CScriptedVX5::Signed(*kept), written);
  EXPECT_NE(LastWrite(0x2605, 0) & 0x4, 0);
  EXPECT_TRUE(Controller->GetDeviceSettings()->GetTuningData()->IsContParamsModified());

  // Leaving the group takes the window down with its library.
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(window.isNull());
  EXPECT_FALSE(Controller->IsPowerStageEnabled());
}

// ---- System group

TEST_F(ItemPages, TheIdentifiedLoadIsStoredAndWrittenWithTheGroup)
{
  std::unique_ptr<CScriptedVX5Trace> trace;
  std::unique_ptr<CScriptedVX5RunUp> runUp;
  identtest::InstallRunUpDrive(*Controller, Drive(), trace, runUp);
  TickDriveInRealTime();
  CloseStrayModals(120000);
  Click(Row(1, "Last"));
  auto* page = Page<TFrameCfgLoad>(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LabelLoadUnit->text(), "gcm²");

  bool identified = false;
  QString shown;
  QTimer::singleShot(0, Form, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    QPushButton* start = Button(dialog, "Identifikation starten");
    ASSERT_NE(start, nullptr);
    start->click();  // runs the trials, letting events through
    QPushButton* apply = Button(dialog, "Übernehmen");
    ASSERT_NE(apply, nullptr);
    identified = apply->isVisible();
    if (auto* value = dialog->findChild<QLabel*>("LabelLoad"))
      shown = value->text();
    if (identified)
      apply->click();
    else
      Button(dialog, "Schließen")->click();
  });
  QTest::mouseClick(page->ButtonIdentify, Qt::LeftButton);
  ASSERT_TRUE(identified);
  // 300 gcm² at the motor shaft are 25 times as much behind the drive's 5:1 gear.
  const double load = SystemGroup->GetSysData().GetLoad();
  EXPECT_NEAR(load, 25 * (identtest::kLoadJ - identtest::kJ0) * 1e7, 25 * 0.03 * identtest::kLoadJ * 1e7);
  EXPECT_EQ(std::round(load * 10.0) / 10.0, load) << "one decimal";
  EXPECT_DOUBLE_EQ(double(page->NumberBoxLoad->Value()), load);
  EXPECT_TRUE(Form->ActionApply->isEnabled());

  Drive().ClearRequests();
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
  EXPECT_EQ(LastWrite(0x2329, 10), std::llround(load * 1000 / 25)) << "rotary: gcm² x 1000 at the motor shaft";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The load box takes what the drive can hold: no sign, at most what 0x2329.10 keeps.
TEST_F(ItemPages, ALoadIsTypedWithinWhatTheDriveHolds)
{
  Click(Row(1, "Last"));
  auto* page = Page<TFrameCfgLoad>(1);
  ASSERT_NE(page, nullptr);
  Type(page->NumberBoxLoad, "12,5");
  EXPECT_DOUBLE_EQ(SystemGroup->GetSysData().GetLoad(), 12.5);
  Type(page->NumberBoxLoad, "-3");
  EXPECT_DOUBLE_EQ(SystemGroup->GetSysData().GetLoad(), 3.0) << "the minus sign is not taken";
  // Rotary behind the 5:1 gear: gcm² x 1000 / 25 in 32 bits, at most 107374182.3 gcm².
  Type(page->NumberBoxLoad, "107374183");
  EXPECT_DOUBLE_EQ(SystemGroup->GetSysData().GetLoad(), 3.0) << "refused where it is typed";
  Type(page->NumberBoxLoad, "107374182");
  EXPECT_DOUBLE_EQ(SystemGroup->GetSysData().GetLoad(), 107374182.0);
}

// Without the wizards' libraries both pages say which file is missing and stay usable.
TEST_F(ItemPages, AMissingWizardLibraryIsNamedAndNothingElseHappens)
{
  const std::string empty = (Folder / "NoPlugins").string() + "/";
  fs::create_directories(empty);
  hlp::settings::GetPaths()->Plugin.Root = empty;

  Click(Row(3, "Reglerparameter"));
  auto* tuningPage = Page<TFrameCfgTuningWizard>(3);
  ASSERT_NE(tuningPage, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !tuningPage->LabelNotAvailable->isHidden(); }, 5000));
  EXPECT_EQ(tuningPage->GetWizard(), nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("TuningWizard.so' nicht gefunden"), std::string::npos) << Messages()[0];

  Click(Row(1, "Last"));
  auto* loadPage = Page<TFrameCfgLoad>(1);
  ASSERT_NE(loadPage, nullptr);
  const double load = SystemGroup->GetSysData().GetLoad();
  QTest::mouseClick(loadPage->ButtonIdentify, Qt::LeftButton);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find("SetupWizard.so' nicht gefunden"), std::string::npos) << Messages()[1];
  EXPECT_EQ(SystemGroup->GetSysData().GetLoad(), load);
  EXPECT_FALSE(Form->ActionApply->isEnabled());
}

// ---- Operation group: the set-point gain's denominator

TEST_F(ItemPages, TheGainDenominatorNeverTakesZero)
{
  Click(Row(4, "Sollwertvorgabe"));
  auto* page = Page<TFrameCfgControl>(4);
  ASSERT_NE(page, nullptr);
  PickText(page->ComboBoxSignal, "Analoges Signal");
  const int64_t stored = OperationGroup->GetOperationData().GetSignalScaling().GainDenominator;
  Type(page->NumberBoxGainDen, "0");
  EXPECT_EQ(OperationGroup->GetOperationData().GetSignalScaling().GainDenominator, stored);
  Type(page->NumberBoxGainDen, "4");
  EXPECT_EQ(OperationGroup->GetOperationData().GetSignalScaling().GainDenominator, 4);
}

}  // namespace
}  // namespace groupstest

namespace groupstest {
namespace {

// The pictures in the README: the motor page with a catalogue motor, and the Tuning page after a
// velocity step. KS_SCREENSHOT_SIZE ("1366x768") sizes the overview as a screen of that size
// would show it.
TEST_F(ItemPages, Screenshots)
{
  QSize size(980, 760);
  const QStringList wanted = qEnvironmentVariable("KS_SCREENSHOT_SIZE").split('x');
  if (wanted.size() == 2)
    size = QSize(wanted[0].toInt(), wanted[1].toInt());
  Form->resize(size);
  const QString folder = QString::fromUtf8(KS_SCREENSHOT_DIR);

  Click(Row(0, "Motor"));
  auto* motor = Page<TFrameCfgMotor>(0);
  ASSERT_NE(motor, nullptr);
  Pick(motor->FrameProductSelector, "2057B024B");
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(Form->grab().save(folder + "/config-motor-page.png"));
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);

  CScriptedVX5Tuning tuning(Drive());
  TickDriveInRealTime();
  CloseStrayModals(60000);
  Click(Row(3, "Reglerparameter"));
  auto* page = Page<TFrameCfgTuningWizard>(3);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->GetWizard() != nullptr; }, 10000));
  QWidget* window = page->GetWizard()->GetWindow();
  for (QComboBox* box : window->findChildren<QComboBox*>())
    if (box->findText("Geschwindigkeit") >= 0 && box->findText("Position (relativ)") >= 0)
      box->setCurrentIndex(box->findText("Geschwindigkeit"));
  QPushButton* once = Button(window, "Einmal");
  ASSERT_NE(once, nullptr);
  once->click();
  ASSERT_TRUE(PumpUntil([&] { return tuning.Recordings() >= 1 && once->isEnabled(); }, 20000));
  // The drive moves back to where the step started before the next may begin.
  PumpUntil([] { return false; }, 300);
  PumpUntil([&] { return once->isEnabled(); }, 5000);
  EXPECT_TRUE(Form->grab().save(folder + "/config-tuning-page.png"));
}

}  // namespace
}  // namespace groupstest
