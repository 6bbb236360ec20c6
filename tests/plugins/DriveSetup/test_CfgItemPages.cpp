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
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "CCfgItem.h"
#include "CCfgLoad.h"
#include "CDeviceSettings.h"
#include "CDriveData.h"
#include "CLimitsData.h"
#include "CSysData.h"
#include "HangGuard.h"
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
#include "TFrameCfgIO.h"
#include "TFrameCfgMaxCurrent.h"
#include "TFrameCfgOpmode.h"
#include "TFrameCfgPosLimits.h"
#include "TFrameCfgProcessData.h"
#include "TFrameCfgSwitch.h"
#include "TFormBitMask.h"
#include "TFrameMapping.h"
#include "TFrameCfgExtEncoder.h"
#include "TFrameCfgGear.h"
#include "TFrameCfgHoming.h"
#include "TFrameCfgLoad.h"
#include "TFrameCfgLoadTransmission.h"
#include "TFrameCfgMotor.h"
#include "TFrameCfgProduct.h"
#include "TFrameCfgOverVoltage.h"
#include "TFrameCfgSensor.h"
#include "TFrameCfgSignalSource.h"
#include "TFrameCfgThermal.h"
#include "TFrameCfgTuningWizard.h"
#include "TFrameCfgUnits.h"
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

  // The pages fit their height a moment after they change.
  static void Settle() { PumpUntil([] { return false; }, 100); }
  // A click lands where the control is on the screen: it is scrolled into view first.
  void ClickOn(QWidget* control)
  {
    Form->ScrollBoxContent->ensureWidgetVisible(control);
    // A check box takes clicks on its box and text only, not across its whole row.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(std::min(8, control->width() / 2), control->height() / 2));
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
    {1, "Last", true},         {1, "Einheiten", true},         {2, "Homing", true},
    {2, "Maximaler Strom", true}, {3, "Reglerparameter", true}, {3, "Profilparameter", true},
    {4, "Sollwertvorgabe", true},  {4, "Betriebsart", true},    {5, "Kommunikation", true},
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

// No two visible labels or buttons of the overview share a mnemonic, in any group and with every
// product editor of the Drive group shown; no entry's icon carries a letter that would read as
// a key (entries that share an image index would share it).
TEST_F(ItemPages, NoMnemonicIsSharedAndNoIconCarriesALetter)
{
  for (int g = 0; g < Form->TreeGroups->topLevelItemCount(); ++g) {
    QTreeWidgetItem* header = Form->TreeGroups->topLevelItem(g);
    for (int i = 0; i < header->childCount(); ++i) {
      SCOPED_TRACE(header->child(i)->text(0).toStdString());
      const QImage image = header->child(i)->icon(0).pixmap(48, 48).toImage();
      ASSERT_FALSE(image.isNull());
      std::set<QRgb> opaque;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (const QRgb pixel = image.pixel(x, y); qAlpha(pixel) == 255)
            opaque.insert(pixel);
      EXPECT_EQ(opaque.size(), 1u) << "one colour, no glyph on it";
    }
  }

  const struct {
    int Group;
    const char* Row;
  } groups[] = {{0, "Motor"}, {1, "Last"}, {2, "Homing"}, {3, "Reglerparameter"}, {4, "Betriebsart"}, {5, "Kommunikation"}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.Row);
    Click(Row(g.Group, QString::fromUtf8(g.Row)));
    ASSERT_EQ(Form->GetShownGroup(), g.Group);
    Settle();
    for (TFrameCfgItem* page : Form->GetContainer(g.Group)->GetItemFrames()) {
      auto* product = dynamic_cast<TFrameCfgProduct*>(page);
      TFrameProductSelector* selector = product ? product->FrameProductSelector : nullptr;
      if (selector && selector->CardPanelProduct->currentWidget() != selector->CardProductEditor)
        selector->LinkLabelManualSettingLinkClick();
    }
    std::map<int, QString> seen;
    int editors = 0;
    for (QWidget* w : Form->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(Form))
        continue;
      if (qobject_cast<TFrameProductEditor*>(w))
        ++editors;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
        text = label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
      const QKeySequence key = QKeySequence::mnemonic(text);
      if (key.isEmpty())
        continue;
      const auto [at, fresh] = seen.emplace(key[0].toCombined(), text);
      EXPECT_TRUE(fresh) << text.toStdString() << " and " << at->second.toStdString();
    }
    if (g.Group == 0) {
      EXPECT_GE(editors, 2) << "the motor's and the encoder's editor at least";
    }
    Form->LeaveGroup();
  }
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

// "Abbrechen" (or Escape) while the motor editor that the manual link opened is shown takes back
// the editor only: the catalogue motor chosen before it is in the working copy and shown again;
// the next "Abbrechen" leaves the group, whose motor never reached the drive.
TEST_F(ItemPages, CancellingTheMotorEditorComesBackToTheCatalogueMotorChosenBefore)
{
  const std::string inDrive = DriveGroup->ReadMotor().Name;
  static int runs = 0;
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Abbrechen");
    Click(Row(0, "Motor"));
    auto* page = Page<TFrameCfgMotor>(0);
    ASSERT_NE(page, nullptr);
    TFrameProductSelector* selector = page->FrameProductSelector;
    Pick(selector, "2057B024B");
    ASSERT_EQ(DriveGroup->GetWorkingData().GetMotor().CatalogNumber, "2057B024B");
    selector->LinkLabelManualSettingLinkClick();
    TFrameProductEditor* editor = selector->FrameProductEditor;
    // The catalogue motor's values under a name of the user's own, taken by the editor.
    const std::string name = "Eigener Motor " + std::to_string(++runs) + (escape ? " E" : " A");
    editor->EditProductName->setText(QString::fromStdString(name));
    ASSERT_TRUE(PumpUntil([&] { return !editor->IsCommitPending(); }, ks::test::kHangGuardMs));
    ASSERT_EQ(DriveGroup->GetWorkingData().GetMotor().Name, name);
    ASSERT_EQ(Form->ButtonDone->text(), "Abbrechen");

    const auto cancel = [&] {
      if (escape) {
        editor->EditProductName->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      } else {
        QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
      }
    };
    cancel();
    ASSERT_EQ(Form->GetShownGroup(), 0) << "only the editor was cancelled";
    EXPECT_EQ(selector->CardPanelProduct->currentWidget(), selector->CardProductSelector);
    EXPECT_EQ(selector->ComboBoxProduct->Text(), "2057B024B");
    EXPECT_EQ(DriveGroup->GetWorkingData().GetMotor().CatalogNumber, "2057B024B");
    EXPECT_EQ(Form->ButtonDone->text(), "Abbrechen") << "the catalogue motor is still to be applied";

    // Opened and left without a product of its own: the motor stays, nothing is told anew.
    selector->LinkLabelManualSettingLinkClick();
    editor->EditProductName->setText("unfertig");
    selector->LinkLabelProductSelectionLinkClick();
    EXPECT_FALSE(editor->IsCommitPending()) << "nothing is taken once the editor was left";
    EXPECT_EQ(selector->ComboBoxProduct->Text(), "2057B024B");
    EXPECT_EQ(DriveGroup->GetWorkingData().GetMotor().CatalogNumber, "2057B024B");

    // The second cancel is the group's: nothing of it reached the drive.
    cancel();
    EXPECT_EQ(Form->GetShownGroup(), -1);
    EXPECT_EQ(DriveGroup->ReadMotor().Name, inDrive);
  }
}

// Escape (or F4) with a product drop-down open closes the drop-down only, from its search box as
// from its tree: the group stays shown and its product as it was; the next Escape leaves the group.
TEST_F(ItemPages, EscapeInAnOpenProductDropDownClosesOnlyTheDropDown)
{
  Click(Row(0, "Motor"));
  auto* page = Page<TFrameCfgMotor>(0);
  ASSERT_NE(page, nullptr);
  TFrameProductSelector* selector = page->FrameProductSelector;
  Pick(selector, "2057B024B");
  // The pages go with the group: a key that left it leaves no box to look at.
  QPointer<TTreeComboBox> box = selector->ComboBoxProduct;
  const struct
  {
    const char* Where;
    bool InTree;
    Qt::Key Key;
  } cases[] = {{"search box, Escape", false, Qt::Key_Escape},
               {"tree, Escape", true, Qt::Key_Escape},
               {"search box, F4", false, Qt::Key_F4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    box->showPopup();
    ASSERT_TRUE(box->IsDroppedDown());
    if (c.InTree)
      box->Tree()->setFocus();
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(box->DropDown()->isAncestorOf(focus)) << focus->metaObject()->className();
    QTest::keyClick(focus, c.Key);
    ASSERT_EQ(Form->GetShownGroup(), 0) << "the key left the group";
    ASSERT_FALSE(box.isNull());
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(box->Text(), "2057B024B");
    EXPECT_EQ(DriveGroup->GetWorkingData().GetMotor().CatalogNumber, "2057B024B");
  }
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(Form->GetShownGroup(), -1) << "with the drop-down closed Escape leaves the group";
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

// Sensors whose signals can be optimised offer it; the button asks the controller page for its
// Hall sensor adaptation (host action 0), and the hint says when it is strongly recommended.
TEST_F(ItemPages, TheHallPageStartsTheSensorOptimisation)
{
  std::vector<int> actions;
  Controller->SetHostCallback([&](int action) { actions.push_back(action); });
  Click(Row(0, "Hallsensoren"));
  auto* sensor = Page<TFrameCfgSensor>(0);
  ASSERT_NE(sensor, nullptr);
  PickText(sensor->ComboBoxSensorType, "Digital");
  EXPECT_FALSE(sensor->ButtonOptimization->isVisibleTo(sensor)) << "digital signals need none";
  PickText(sensor->ComboBoxSensorType, "Analog");
  ASSERT_TRUE(sensor->ButtonOptimization->isVisibleTo(sensor));
  CDriveData& data = DriveGroup->GetWorkingData();
  SMotor motor = data.GetMotor();
  motor.Data.PolePairs = 2;  // with analog sensors and an encoder input: recommended
  data.SetMotor(motor);
  EXPECT_EQ(sensor->LabelOptimization->isVisibleTo(sensor), Controller->HasEncoderConnector());
  QTest::mouseClick(sensor->ButtonOptimization, Qt::LeftButton);
  EXPECT_EQ(actions, std::vector<int>{0});
  Controller->SetHostCallback({});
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

// The controller page goes during the homing's waits for the drive (the drive removed, the
// program asked to close), at each wait in turn: the overview it lets go of is hidden at once and
// stays, with the groups the run works on, until the run has ended; the run still ends as the user
// made it end (cancelled here) and puts the drive back.
TEST_F(ItemPages, AnOverviewReleasedInAnyHomingWaitGoesOnceTheRunHasEnded)
{
  Drive().OnRead(0x6041, 0, [this] {
    return SSdoReply::Value(CScriptedVX5::Bytes(Drive().Statusword() & ~0x1000, 2));
  });
  // One run: released at the given wait (none: -1), cancelled at the fourth homing poll.
  const auto run = [&](int releaseAt, int& waits) {
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    if (!Form) {
      Form = new TFormCfgOverview(nullptr, nullptr, DriveGroup.get(), SystemGroup.get(), LimitsGroup.get(),
                                  TuningGroup.get(), OperationGroup.get(), OptionalGroup.get());
      Form->resize(900, 700);
      Form->show();
    }
    Click(Row(2, "Homing"));
    auto* page = Page<TFrameCfgHoming>(2);
    ASSERT_NE(page, nullptr);
    const QPointer<QWidget> overview = Form.data();
    bool keptInTheWait = releaseAt < 0;
    bool hiddenInTheWait = releaseAt < 0;
    QString status;
    waits = 0;
    QTimer::singleShot(0, Form, [&] {
      auto* form = qobject_cast<TFormAlgProc*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      const QPointer<TFrameHoming> frame = form->findChild<TFrameHoming*>();
      ASSERT_NE(frame, nullptr);
      const QPointer<TFormAlgProc> dialog = form;
      int polls = 0;
      Sys.OnDelay = [&, frame](unsigned ms) {
        if (waits++ == releaseAt && overview) {
          qobject_cast<TFormCfgOverview*>(overview.data())->Release();
          keptInTheWait = !overview.isNull();
          hiddenInTheWait = keptInTheWait && overview->isHidden();
        }
        if (ms == 500 && ++polls == 4 && frame)
          frame->ButtonStartStop->click();  // cancel
      };
      frame->ButtonStartStop->click();
      Sys.OnDelay = nullptr;
      if (frame)
        status = frame->LabelStatusOpt->text();
      if (dialog)
        dialog->ButtonCancel->click();
    });
    page->ButtonHoming->click();
    EXPECT_TRUE(keptInTheWait);
    EXPECT_TRUE(hiddenInTheWait);
    EXPECT_EQ(status, "Der Vorgang wurde abgebrochen.");
    EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    EXPECT_EQ(Drive().Motion().Mode, 1) << "the previous mode comes back";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(overview.isNull(), releaseAt >= 0);
  };
  int waits = 0;
  ASSERT_NO_FATAL_FAILURE(run(-1, waits));
  ASSERT_GT(waits, 4);
  const int all = waits;
  for (int w = 0; w < all; ++w) {
    SCOPED_TRACE("released in wait " + std::to_string(w));
    ASSERT_NO_FATAL_FAILURE(run(w, waits));
  }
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
  ASSERT_TRUE(PumpUntil([&] { return page->GetWizard() != nullptr; }, ks::test::kHangGuardMs)) << "the window is loaded once shown";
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
  // The step has ended (the button is no longer its "Anhalten") with its move back.
  ASSERT_TRUE(PumpUntil([&] { return tuning.Recordings() >= 1 && once->isEnabled() && once->text() == "Einmal"; },
                        ks::test::kHangGuardMs));

  // Twice the velocity gain with its slider: the Tuning group has changes to apply.
  QSlider* gain = nullptr;
  for (QSlider* slider : window->findChildren<QSlider*>())
    if (!gain && slider->maximum() == 2000)
      gain = slider;
  ASSERT_NE(gain, nullptr);
  gain->setValue(1301);
  ASSERT_TRUE(PumpUntil([&] { return Form->ActionApply->isEnabled(); }, ks::test::kHangGuardMs));

  // The drive refuses the position gain: the apply fails and says which of the window's set the
  // drive holds and which it did not get; the changes stay pending and the drive notes no tuning.
  Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return write && index == 0x2348 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
  });
  Drive().ClearRequests();
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
  Drive().SetFaultHook(nullptr);
  const std::string shown = Form->FrameHintBar->LabelHint->toolTip().toStdString();
  EXPECT_FALSE(Form->FrameHintBar->isHidden());
  EXPECT_FALSE(Form->LabelApplied->isVisible());
  EXPECT_NE(shown.find(LoadText(16102)), std::string::npos) << shown;
  EXPECT_NE(shown.find(LoadText(16103) + " "), std::string::npos) << "the velocity gain went before: " << shown;
  EXPECT_NE(shown.find(LoadText(16104) + " "), std::string::npos) << shown;
  EXPECT_NE(shown.find("0x2348.01"), std::string::npos) << shown;
  EXPECT_EQ(LastWrite(0x2605, 0), -1) << "the drive notes tuned gains it did not get";
  EXPECT_TRUE(Form->ActionApply->isEnabled()) << "the changes are still to apply";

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

// "Fertig" clicked in each wait of a velocity step for the drive in turn (the power-on's first):
// the tuning window goes once its wait has ended, with its library still there until then; the
// drive ends standing with its power stage off, as it was.
TEST_F(ItemPages, TheTuningPageMayBeLeftInAnyWaitOfAStep)
{
  CScriptedVX5Tuning tuning(Drive());
  TickDriveInRealTime();
  CloseStrayModals(240000);
  ASSERT_FALSE(Controller->IsPowerStageEnabled());
  // One step, the page left at the given wait (none: -1); the waits it had.
  const auto step = [&](int at) {
    Click(Row(3, "Reglerparameter"));
    auto* page = Page<TFrameCfgTuningWizard>(3);
    EXPECT_NE(page, nullptr);
    if (page == nullptr || !PumpUntil([&] { return page->GetWizard() != nullptr; }, ks::test::kHangGuardMs))
      return 0;
    QPointer<QWidget> window = page->GetWizard()->GetWindow();
    QComboBox* mode = nullptr;
    for (QComboBox* box : window->findChildren<QComboBox*>())
      if (box->findText("Geschwindigkeit") >= 0)
        mode = box;
    EXPECT_NE(mode, nullptr);
    if (mode == nullptr)
      return 0;
    mode->setCurrentIndex(mode->findText("Geschwindigkeit"));
    QPushButton* once = Button(window, "Einmal");
    int waits = 0;
    bool left = false;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ != at || left)
        return;
      left = true;
      QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
      EXPECT_TRUE(window.isNull() || window->isHidden());
    };
    const int before = tuning.Recordings();
    once->click();
    PumpUntil([&] { return left || (tuning.Recordings() > before && once->isEnabled()); }, ks::test::kHangGuardMs);
    Sys.OnDelay = nullptr;
    if (!left)
      QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
    // Clicked from outside an event loop here: its deferred deletion is handed on by hand.
    EXPECT_TRUE(PumpUntil(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
      },
      ks::test::kHangGuardMs))
      << "the window goes once its wait has ended";
    Settle();
    Drive().Tick(500);
    EXPECT_FALSE(Controller->IsPowerStageEnabled()) << "it was off when the page was opened";
    EXPECT_EQ(Drive().Motion().TargetVelocity, 0);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    return at < waits ? waits : -1;
  };
  const int all = step(-1);
  ASSERT_GT(all, 0) << "the step never waited for the drive";
  for (int at = 0; at < all && !HasFatalFailure(); ++at) {
    SCOPED_TRACE("left in wait " + std::to_string(at));
    EXPECT_GT(step(at), 0) << "the step ended before that wait";
  }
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
  ASSERT_TRUE(PumpUntil([&] { return !tuningPage->LabelNotAvailable->isHidden(); }, ks::test::kHangGuardMs));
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

// ---- every item on its page: a change, a refused value, "Übernehmen", and what the drive holds

// The page of the shown group whose header is the title.
template <class TPage>
TPage* TitledPage(TFrameCfgContainer* container, const QString& title)
{
  for (TFrameCfgItem* page : container->GetItemFrames())
    if (page->LabelHeader->text() == title)
      return dynamic_cast<TPage*>(page);
  return nullptr;
}

TEST_F(ItemPages, EachItemIsChangedOnItsPageAppliedAndReadBackFromTheDrive)
{
  // Process data go over CAN: the drive's node offers CAN bit rates.
  Device->CanRates = {125000, 250000, 500000, 1000000};
  Form->ListGroups();
  TFrameCfgContainer* shown = nullptr;
  // A value outside the range is refused where it is typed: the item keeps what it had.
  const auto refused = [](TNumberBox* box, const char* text, const std::function<double()>& stored) {
    const double before = stored();
    Type(box, text);
    EXPECT_EQ(stored(), before) << text;
    EXPECT_FALSE(box->toolTip().isEmpty());
  };
  const auto sys = [this] { return &SystemGroup->GetSysData(); };
  uint32_t expectedMask = 0;
  struct SCase {
    int Group;
    const char* Title;
    std::function<void()> Edit;
    std::function<void()> ReadBack;
  };
  const SCase cases[] = {
    {1, "Lastübertragung",
     [&] {
       auto* page = TitledPage<TFrameCfgLoadTransmission>(shown, "Lastübertragung");
       ASSERT_NE(page, nullptr);
       EXPECT_FALSE(page->ToggleSwitch1->isChecked()) << "the drive has none";
       EXPECT_TRUE(page->IsContentCollapsed());
       ClickOn(page->ToggleSwitch1);
       EXPECT_FALSE(page->IsContentCollapsed());
       EXPECT_EQ(Texts(page->ComboBoxType), (QStringList{"Linear", "Rotatorisch"}));
       PickText(page->ComboBoxType, "Rotatorisch");
       EXPECT_EQ(page->LabelDenominatorCaption->text(), "Umdrehungen der Last");
       Type(page->NumberBoxNumerator, "3");
       refused(page->NumberBoxDenominator, "0", [&] { return double(sys()->GetLoadTransmission().Denominator); });
       EXPECT_EQ(sys()->GetLoadTransmission().Type, eLoadTransmissionRotary);
       EXPECT_EQ(sys()->GetLoadTransmission().Numerator, 3);
     },
     [&] {
       const SLoadTransmission back = SystemGroup->ReadLoadTransmission();
       EXPECT_EQ(back.Type, eLoadTransmissionRotary);
       EXPECT_EQ(back.Numerator, 3);
       EXPECT_EQ(back.Denominator, 1);
     }},
    {1, "Lastseitiger Encoder",
     [&] {
       auto* page = TitledPage<TFrameCfgExtEncoder>(shown, "Lastseitiger Encoder");
       ASSERT_NE(page, nullptr);
       ClickOn(page->ToggleSwitch1);
       // The motor's encoder is on the first input: the load-side one takes the second.
       EXPECT_EQ(sys()->GetExtEncoder().Type, eEncoderIncremental);
       EXPECT_EQ(sys()->GetExtEncoder().Connector.type, 4);
       EXPECT_FALSE(page->StackPanelLines->isHidden());
       EXPECT_TRUE(page->StackPanelProtocol->isHidden());
       Type(page->NumberBoxLines, "2048");
       refused(page->NumberBoxLines, "0", [&] { return double(sys()->GetExtEncoder().LinesPerRevolution); });
       EXPECT_EQ(sys()->GetExtEncoder().LinesPerRevolution, 2048);
     },
     [&] {
       const SExtEncoder back = SystemGroup->ReadExtEncoder();
       EXPECT_EQ(back.Type, eEncoderIncremental);
       EXPECT_EQ(back.Connector.type, 4);
       EXPECT_EQ(back.LinesPerRevolution, 2048);
     }},
    {1, "Einheiten",
     [&] {
       auto* page = TitledPage<TFrameCfgUnits>(shown, "Einheiten");
       ASSERT_NE(page, nullptr);
       EXPECT_EQ(page->ComboBoxPositionUnit->currentText(), "inc");
       EXPECT_FALSE(page->LabelPositionIncrements->isHidden()) << "inc counts per revolution";
       PickText(page->ComboBoxPositionUnit, "0,1°");
       PickText(page->ComboBoxVelocityUnit, "°/s");
       EXPECT_TRUE(page->LabelPositionIncrements->isHidden());
       EXPECT_EQ(sys()->GetUnits().PositionUnit, 2);
       EXPECT_EQ(sys()->GetUnits().VelocityUnit, 6);
     },
     [&] {
       const SUnits back = SystemGroup->ReadUnits();
       EXPECT_EQ(back.PositionUnit, 2);
       EXPECT_EQ(back.VelocityUnit, 6);
     }},
    {1, "Thermischer Schutz",
     [&] {
       auto* page = TitledPage<TFrameCfgThermal>(shown, "Thermischer Schutz");
       ASSERT_NE(page, nullptr);
       Type(page->NumberBoxAmbient, "40");
       refused(page->NumberBoxAmbient, "300", [&] { return double(sys()->GetThermal().AmbientTemperature); });
       PickText(page->ComboBoxMounting, "Kunststoffflansch");
       EXPECT_EQ(sys()->GetThermal().AmbientTemperature, 40);
     },
     [&] {
       const SThermal back = SystemGroup->ReadThermal();
       EXPECT_EQ(back.AmbientTemperature, 40);
       EXPECT_EQ(back.Mounting, eMountingPlasticFlange);
     }},
    {1, "Überspannungsschutz",
     [&] {
       auto* page = TitledPage<TFrameCfgOverVoltage>(shown, "Überspannungsschutz");
       ASSERT_NE(page, nullptr);
       Type(page->NumberBoxThreshold, "50");
       refused(page->NumberBoxThreshold, "70", [&] { return double(sys()->GetOverVoltageThreshold()); });
       EXPECT_EQ(sys()->GetOverVoltageThreshold(), 50000u);
     },
     [&] { EXPECT_EQ(SystemGroup->ReadOverVoltageThreshold(), 50000u); }},
    {2, "Maximaler Strom",
     [&] {
       auto* page = TitledPage<TFrameCfgMaxCurrent>(shown, "Maximaler Strom");
       ASSERT_NE(page, nullptr);
       Type(page->NumberBoxCurrent, "150");
       refused(page->NumberBoxCurrent, "601", [&] { return double(LimitsGroup->GetLimitsData().GetMaxCurrent()); });
       refused(page->NumberBoxCurrent, "0", [&] { return double(LimitsGroup->GetLimitsData().GetMaxCurrent()); });
       EXPECT_EQ(LimitsGroup->GetLimitsData().GetMaxCurrent(), 150u);
       // 150 % of the motor's 2.5 A.
       EXPECT_TRUE(page->LabelValueInfo->text().contains(QRegularExpression("^Entspricht 3[.,]75 A bzw\\. ")))
         << page->LabelValueInfo->text().toStdString();
     },
     [&] { EXPECT_EQ(LimitsGroup->ReadMaxCurrent(), 150u); }},
    {2, "Maximale Geschwindigkeit",
     [&] {
       auto* page = TitledPage<TFrameCfgMaxVelocity>(shown, "Maximale Geschwindigkeit");
       ASSERT_NE(page, nullptr);
       EXPECT_FALSE(page->LabelVelocityCaption->text().isEmpty());
       Type(page->NumberBoxVelocity, "2000");
       refused(page->NumberBoxVelocity, "0", [&] { return double(LimitsGroup->GetLimitsData().GetMaxVelocity()); });
       // No faster than the motor turns: the box says so where it was typed, the page why.
       const auto stored = [&] { return double(LimitsGroup->GetLimitsData().GetMaxVelocity()); };
       refused(page->NumberBoxVelocity, "99999999", stored);
       EXPECT_TRUE(page->NumberBoxVelocity->toolTip().contains(QStringLiteral("erlaubt: 1...")))
         << page->NumberBoxVelocity->toolTip().toStdString();
       const QString motorMax = page->NumberBoxVelocity->toolTip().section(QStringLiteral("..."), 1).remove(')').remove('.');
       EXPECT_GT(motorMax.toInt(), 2000);
       EXPECT_LT(motorMax.toInt(), 100000) << "bounded by the motor, not by the type of the object";
       EXPECT_TRUE(page->LabelMotorInfo->isVisible());
       EXPECT_TRUE(page->LabelMotorInfo->text().contains(motorMax)) << page->LabelMotorInfo->text().toStdString();
       refused(page->NumberBoxVelocity, QByteArray::number(motorMax.toInt() + 1).constData(), stored);
       Type(page->NumberBoxVelocity, "2000");
       EXPECT_EQ(LimitsGroup->GetLimitsData().GetMaxVelocity(), 2000u);
     },
     [&] { EXPECT_EQ(LimitsGroup->ReadMaxVelocity(), 2000u); }},
    {2, "Schalter",
     [&] {
       auto* lower = TitledPage<TFrameCfgSwitch>(shown, "Unterer Endschalter");
       auto* home = TitledPage<TFrameCfgSwitch>(shown, "Referenzschalter");
       ASSERT_NE(lower, nullptr);
       ASSERT_NE(home, nullptr);
       EXPECT_FALSE(lower->ToggleSwitch1->isChecked()) << "none wired yet";
       ClickOn(lower->ToggleSwitch1);
       PickText(lower->FrameSelDigIn->ComboBoxConnector, "DigIn 3");
       ClickOn(home->ToggleSwitch1);
       PickText(home->FrameSelDigIn->ComboBoxLevel, "Low-aktiv");
       const std::vector<SDigIn>& negative = LimitsGroup->GetLimitsData().GetNegativeLimitSwitches();
       ASSERT_EQ(negative.size(), 1u);
       EXPECT_EQ(negative[0].connector.number, 3);
       EXPECT_GT(LimitsGroup->GetLimitsData().GetHomeSwitch().connector.number, 0);
     },
     [&] {
       const std::vector<SDigIn> negative = LimitsGroup->ReadNegativeLimitSwitches();
       ASSERT_EQ(negative.size(), 1u);
       EXPECT_EQ(negative[0].connector.number, 3);
       const SDigIn home = LimitsGroup->ReadHomeSwitch();
       EXPECT_EQ(home.connector.number, 1);
       EXPECT_EQ(home.polarity.level, 1);
     }},
    {2, "Software-Positionsgrenzen",
     [&] {
       auto* page = TitledPage<TFrameCfgPosLimits>(shown, "Software-Positionsgrenzen");
       ASSERT_NE(page, nullptr);
       EXPECT_TRUE(page->IsContentCollapsed());
       ClickOn(page->ToggleSwitch1);
       Settle();
       const auto limits = [&] { return LimitsGroup->GetLimitsData().GetPosLimits(); };
       EXPECT_LT(limits().LowerLimit, limits().UpperLimit) << "the group's defaults";
       Type(page->NumberBoxMax, "1000");
       Type(page->NumberBoxMin, "-1000");
       // Each limit stays on its side of the other.
       refused(page->NumberBoxMin, "2000", [&] { return double(limits().LowerLimit); });
       ClickOn(page->CheckBoxSpeedMode);
       EXPECT_EQ(limits().LowerLimit, -1000);
       EXPECT_EQ(limits().UpperLimit, 1000);
       EXPECT_TRUE(limits().LimitsInSpeedMode);
     },
     [&] {
       const SPosLimits back = LimitsGroup->ReadPosLimits();
       EXPECT_EQ(back.LowerLimit, -1000);
       EXPECT_EQ(back.UpperLimit, 1000);
       EXPECT_TRUE(back.LimitsInSpeedMode);
     }},
    {4, "Betriebsart",
     [&] {
       auto* page = TitledPage<TFrameCfgOpmode>(shown, "Betriebsart");
       ASSERT_NE(page, nullptr);
       EXPECT_EQ(page->LabelOpmode->text().toStdString(), OperationGroup->GetDevice()->GetOperatingModeName(OperationGroup->GetOpMode()));
       ClickOn(page->CheckBoxAutoEnable);
       ClickOn(page->CheckBoxHoldPosition);
       EXPECT_TRUE(OperationGroup->GetOperationData().GetControl().AutoEnable);
     },
     [&] {
       const SControl back = OperationGroup->ReadControl();
       EXPECT_TRUE(back.AutoEnable);
       EXPECT_TRUE(back.HoldPosition);
     }},
    {5, "Prozessdaten",
     [&] {
       auto* page = TitledPage<TFrameCfgProcessData>(shown, "Prozessdaten");
       ASSERT_NE(page, nullptr);
       TFrameMapping* rx = page->FrameMappingRx;
       ASSERT_GE(rx->TreeViewMap->topLevelItemCount(), 3);
       rx->TreeViewMap->setCurrentItem(rx->TreeViewMap->topLevelItem(2));
       const QList<QTreeWidgetItem*> found = rx->ListViewObj->findItems("6040.00", Qt::MatchExactly);
       ASSERT_EQ(found.size(), 1);
       rx->ListViewObj->setCurrentItem(found[0]);
       ClickOn(rx->ToolButtonMapObject);
       EXPECT_EQ(rx->TreeViewMap->topLevelItem(2)->childCount(), 1);
       EXPECT_TRUE(Form->ActionApply->isEnabled()) << "a mapping change is a change of the group";
     },
     [&] {
       EXPECT_EQ(LastWrite(0x1602, 1), 0x60400010);
       EXPECT_EQ(LastWrite(0x1602, 0), 1);
     }},
    {5, "I/Os",
     [&] {
       auto* page = TitledPage<TFrameCfgIO>(shown, "I/Os");
       ASSERT_NE(page, nullptr);
       // The level is picked by the object's own texts, not by a box whose ticks mean nothing.
       EXPECT_EQ(Texts(page->ComboBoxInputLevel), (QStringList{"5V TTL", "24V PLC"}));
       EXPECT_EQ(page->ComboBoxInputLevel->currentText(), "5V TTL");
       PickText(page->ComboBoxInputLevel, "24V PLC");
       EXPECT_TRUE(Form->ActionApply->isEnabled());
     },
     [&] {
       EXPECT_EQ(LastWrite(0x2310, 17), 1);
       EXPECT_EQ(LastWrite(0x2310, 5), 3) << "the input option follows";
     }},
    {5, "Diagnose",
     [&] {
       auto* page = TitledPage<TFrameCfgErrorHandling>(shown, "Diagnose");
       ASSERT_NE(page, nullptr);
       const SObjEntry* mask = OptionalGroup->GetObject({0x2321, 2, eObjDataTypeUnsigned16, 0, 0xFFFF});
       const QString before = page->EditErrorMask->text();
       // The dialog left with OK and no bit clicked changes nothing.
       QTimer::singleShot(0, Form, [&] {
         auto* dialog = qobject_cast<TFormBitMask*>(QApplication::activeModalWidget());
         ASSERT_NE(dialog, nullptr);
         QTest::mouseClick(dialog->ButtonSave, Qt::LeftButton);
       });
       ClickOn(page->ButtonMask);
       EXPECT_EQ(page->EditErrorMask->text(), before);
       EXPECT_FALSE(Form->ActionApply->isEnabled());
       // More than the drive's mask holds is refused where it is typed.
       page->EditErrorMask->setFocus();
       page->EditErrorMask->selectAll();
       QTest::keyClicks(page->EditErrorMask, "0xC000");
       QTest::keyClick(page->EditErrorMask, Qt::Key_Return);
       EXPECT_TRUE(mask->NewValueText.empty());
       page->EditErrorMask->setText(before);
       emit page->EditErrorMask->textEdited(before);
       // Bit 13 the drive takes and the mask has clear; bit 14 it does not take.
       const uint32_t value = before.toUInt(nullptr, 0);
       ASSERT_EQ(value & 0x2000, 0u);
       expectedMask = value | 0x2000;
       QTimer::singleShot(0, Form, [&] {
         auto* dialog = qobject_cast<TFormBitMask*>(QApplication::activeModalWidget());
         ASSERT_NE(dialog, nullptr);
         EXPECT_FALSE(dialog->BitCheckBox(14)->isEnabled());
         QTest::mouseClick(dialog->BitCheckBox(13), Qt::LeftButton);
         QTest::mouseClick(dialog->ButtonSave, Qt::LeftButton);
       });
       ClickOn(page->ButtonMask);
       EXPECT_EQ(page->EditErrorMask->text().toUInt(nullptr, 0), value | 0x2000);
       EXPECT_TRUE(Form->ActionApply->isEnabled());
     },
     [&] { EXPECT_EQ(LastWrite(0x2321, 2), int64_t(expectedMask)); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Title);
    QTreeWidgetItem* row = Row(c.Group, QString::fromUtf8(c.Title));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->text(2).contains("Wird hier nicht bearbeitet."));
    Click(row);
    ASSERT_EQ(Form->GetShownGroup(), c.Group);
    shown = Form->GetContainer(c.Group);
    Settle();
    ASSERT_NO_FATAL_FAILURE(c.Edit());
    Drive().ClearRequests();
    ASSERT_NO_FATAL_FAILURE(Apply());
    c.ReadBack();
    QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
    ASSERT_EQ(Form->GetShownGroup(), -1);
  }
}

// The load-side encoder page shows what its kind needs: lines per revolution on a rotary system,
// the step size on a linear one, the index edge for an encoder with index, protocol and bits for
// an absolute one (its singleturn bits the whole resolution on a linear system).
TEST_F(ItemPages, TheLoadSideEncoderPageShowsWhatItsKindNeeds)
{
  Click(Row(1, "Lastseitiger Encoder"));
  Settle();
  auto* page = TitledPage<TFrameCfgExtEncoder>(Form->GetContainer(1), "Lastseitiger Encoder");
  ASSERT_NE(page, nullptr);
  ClickOn(page->ToggleSwitch1);
  ASSERT_EQ(page->ComboBoxType->count(), 3);
  const struct {
    int Kind;  // index in the list: incremental, with index, absolute
    bool Linear;
    bool Lines, Index, Absolute, Multiturn, Step;
  } cases[] = {
    {0, false, true, false, false, false, false}, {1, false, true, true, false, false, false},
    {2, false, false, false, true, true, false},  {0, true, false, false, false, false, true},
    {1, true, false, true, false, false, true},   {2, true, false, false, true, false, true},
  };
  CCfgLoadTransmission transmission(SystemGroup.get());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Kind << (c.Linear ? " linear" : " rotary"));
    transmission.SetType(c.Linear ? eLoadTransmissionLinear : eLoadTransmissionNone);
    PickText(page->ComboBoxType, page->ComboBoxType->itemText(c.Kind));
    EXPECT_EQ(!page->StackPanelLines->isHidden(), c.Lines);
    EXPECT_EQ(!page->StackPanelIndex->isHidden(), c.Index);
    EXPECT_EQ(!page->StackPanelProtocol->isHidden(), c.Absolute);
    EXPECT_EQ(!page->StackPanelSingleturn->isHidden(), c.Absolute);
    EXPECT_EQ(!page->StackPanelMultiturn->isHidden(), c.Multiturn);
    EXPECT_EQ(!page->StackPanelStep->isHidden(), c.Step);
  }
  // Linear and absolute: the singleturn bits are the whole resolution, up to the family's 32.
  Type(page->NumberBoxSingleturn, "30");
  EXPECT_EQ(SystemGroup->GetSysData().GetExtEncoder().SingleturnBits, 30);
  Type(page->NumberBoxStep, "2,5");
  EXPECT_EQ(SystemGroup->GetSysData().GetExtEncoder().StepNumerator, 5);
  EXPECT_EQ(SystemGroup->GetSysData().GetExtEncoder().StepDenominator, 2);
  // Rotary: at most 22 singleturn bits, and together with the multiturn bits at most 32.
  transmission.SetType(eLoadTransmissionNone);
  Type(page->NumberBoxSingleturn, "23");
  EXPECT_EQ(SystemGroup->GetSysData().GetExtEncoder().SingleturnBits, 30) << "refused";
  Type(page->NumberBoxSingleturn, "20");
  Type(page->NumberBoxMultiturn, "13");
  EXPECT_EQ(SystemGroup->GetSysData().GetExtEncoder().MultiturnBits, 0) << "refused";
  Type(page->NumberBoxMultiturn, "12");
  EXPECT_EQ(SystemGroup->GetSysData().GetExtEncoder().MultiturnBits, 12);
}

// The units page offers what the mechanics allow; a unit the mechanics no longer allow is
// replaced by the first one offered, so that the drive gets what the page shows.
TEST_F(ItemPages, TheUnitsFollowTheMechanics)
{
  CCfgLoadTransmission transmission(SystemGroup.get());
  transmission.SetType(eLoadTransmissionRotary);
  Click(Row(1, "Einheiten"));
  Settle();
  auto* page = TitledPage<TFrameCfgUnits>(Form->GetContainer(1), "Einheiten");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(page->ComboBoxReference), (QStringList{"Antriebswelle", "Last"}));
  PickText(page->ComboBoxReference, "Last");
  EXPECT_EQ(SystemGroup->GetSysData().GetUnits().Reference, eUnitRefLoad);
  EXPECT_EQ(Texts(page->ComboBoxPositionUnit), (QStringList{"0,1°", "inc", "rad"}));
  EXPECT_EQ(page->ComboBoxPositionUnit->currentText(), "inc");

  transmission.SetType(eLoadTransmissionLinear);
  EXPECT_EQ(Texts(page->ComboBoxPositionUnit), (QStringList{"µm", "mm"}));
  EXPECT_EQ(page->ComboBoxPositionUnit->currentText(), "µm");
  EXPECT_EQ(SystemGroup->GetSysData().GetUnits().PositionUnit, 8);
  transmission.SetType(eLoadTransmissionNone);
  EXPECT_EQ(Texts(page->ComboBoxReference), QStringList{"Antriebswelle"});
  EXPECT_EQ(SystemGroup->GetSysData().GetUnits().Reference, eUnitRefMotor);
  EXPECT_EQ(page->ComboBoxPositionUnit->currentText(), "inc");
}

// "Empfohlenen Wert einstellen" stores 1.15 times the measured motor supply; a supply the drive
// does not give is said on the page and changes nothing.
TEST_F(ItemPages, TheRecommendedThresholdIsMeasuredOrTheFailureIsSaid)
{
  Drive().Store(0x2325, 7, CScriptedVX5::Bytes(4800, 2));  // 48 V in 10 mV
  Click(Row(1, "Überspannungsschutz"));
  Settle();
  auto* page = TitledPage<TFrameCfgOverVoltage>(Form->GetContainer(1), "Überspannungsschutz");
  ASSERT_NE(page, nullptr);
  ClickOn(page->ButtonRecommended);
  EXPECT_TRUE(page->LabelNoSupply->isHidden());
  const uint32_t recommended = SystemGroup->GetSysData().GetOverVoltageThreshold();
  EXPECT_NEAR(double(recommended), 48000 * 1.15, 1.0);
  EXPECT_TRUE(page->NumberBoxThreshold->Text().startsWith("55")) << page->NumberBoxThreshold->Text().toStdString();

  Drive().OnRead(0x2325, 7, [] { return SSdoReply::Refused(0x06020000); });
  ClickOn(page->ButtonRecommended);
  EXPECT_FALSE(page->LabelNoSupply->isHidden());
  EXPECT_EQ(page->LabelNoSupply->text(), "Motorversorgungsspannung konnte nicht ausgelesen werden!");
  EXPECT_EQ(SystemGroup->GetSysData().GetOverVoltageThreshold(), recommended);
}

// The page's input and the overview's row show the threshold with one rounding: the 48 V supply's
// recommendation (55 199 mV) reads 55,2 in both, and so does every stored value beside it.
TEST_F(ItemPages, TheOverviewShowsTheThresholdAsThePageDoes)
{
  Drive().Store(0x2325, 7, CScriptedVX5::Bytes(4800, 2));  // 48 V in 10 mV
  Click(Row(1, "Überspannungsschutz"));
  Settle();
  auto* page = TitledPage<TFrameCfgOverVoltage>(Form->GetContainer(1), "Überspannungsschutz");
  ASSERT_NE(page, nullptr);
  CCfgItem* item = nullptr;
  for (CCfgItem* i : Form->GetContainer(1)->GetItems())
    if (i->GetTitle() == "Überspannungsschutz")
      item = i;
  ASSERT_NE(item, nullptr);
  const QString unit = QStringLiteral(" V");
  const struct {
    unsigned Millivolts;
    const char* Shown;
  } cases[] = {{55199, "55,2"}, {55150, "55,2"}, {55149, "55,1"}, {52940, "52,9"}, {52999, "53"}, {0, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Millivolts);
    SystemGroup->GetSysData().SetOverVoltageThreshold(c.Millivolts);
    Settle();
    EXPECT_EQ(page->NumberBoxThreshold->Text().replace('.', ','), QString::fromLatin1(c.Shown));
    EXPECT_EQ(QString::fromStdString(item->GetValueText()), page->NumberBoxThreshold->Text() + unit);
  }

  // The road the fault was seen on: the recommendation applied, the overview shown again.
  ClickOn(page->ButtonRecommended);
  EXPECT_EQ(SystemGroup->GetSysData().GetOverVoltageThreshold(), 55199u);
  const QString shown = page->NumberBoxThreshold->Text();
  Apply();
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  ASSERT_EQ(Form->GetShownGroup(), -1);
  ASSERT_NE(Row(1, "Überspannungsschutz"), nullptr);
  EXPECT_EQ(Row(1, "Überspannungsschutz")->text(1), shown + unit);
}

// The page of the item clicked in the list is what the content shows, also far down a group.
TEST_F(ItemPages, TheClickedItemsPageIsBroughtIntoView)
{
  // A low and narrow window (the main window with its docked tools): the groups are longer
  // than it, and a long remark takes two lines.
  Device->CanRates = {125000, 250000, 500000, 1000000};
  Form->ListGroups();
  Form->resize(480, 420);
  const struct {
    int Group;
    const char* Row;
    const char* Page;
  } rows[] = {{5, "Diagnose", "FrameCfgErrorHandling"},
              {2, "Software-Positionsgrenzen", "FrameCfgPosLimits"},
              {2, "Schalter", "FrameCfgNegativeLimitSwitch"},
              {2, "Maximaler Strom", "FrameCfgMaxCurrent"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Row);
    Click(Row(r.Group, QString::fromUtf8(r.Row)));
    ASSERT_EQ(Form->GetShownGroup(), r.Group);
    ASSERT_TRUE(PumpUntil([&] { return !Form->TimerContent->isActive(); }, ks::test::kHangGuardMs));
    QWidget* page = Form->GetContainer(r.Group)->findChild<QWidget*>(QString::fromLatin1(r.Page));
    ASSERT_NE(page, nullptr);
    QWidget* viewport = Form->ScrollBoxContent->viewport();
    const QRect shown(page->mapTo(viewport, QPoint(0, 0)), QSize(page->width(), 1));
    EXPECT_TRUE(viewport->rect().contains(shown)) << "page top at " << shown.y();
    // And it stays there once the pages have their heights: at the top, or whole when the group
    // ends below it.
    Settle();
    const int top = page->mapTo(viewport, QPoint(0, 0)).y();
    EXPECT_TRUE(top == 0 || (top > 0 && top + page->height() <= viewport->height()))
      << "page at " << top << ".." << top + page->height() << " of " << viewport->height();
    // A page that gets its height later (the pages above it or itself grow once their values
    // are read) is brought back: at the top, or whole.
    QWidget* first = Form->GetContainer(r.Group)->findChildren<TFrameCfgItem*>().value(0);
    for (QWidget* grown : {page, first}) {
      grown->setFixedHeight(grown->height() + viewport->height() / 2);
      Settle();
      const int after = page->mapTo(viewport, QPoint(0, 0)).y();
      EXPECT_TRUE(after == 0 || (after > 0 && after + page->height() <= viewport->height()))
        << grown->objectName().toStdString() << " grew: page at " << after << ".." << after + page->height()
        << " of " << viewport->height();
    }
    // Once the user scrolls, the content stays where the user put it.
    QScrollBar* scroll = Form->ScrollBoxContent->verticalScrollBar();
    scroll->triggerAction(QAbstractSlider::SliderToMinimum);
    page->setFixedHeight(page->height() + 40);
    Settle();
    EXPECT_EQ(scroll->value(), 0);
    QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  }
}

// In a narrow panel (the main window with its docked tools) the pages keep to its width: a long
// remark takes more lines, shown whole, instead of pushing the page out sideways. The mapping
// editor's tree has a width of its own: with process data the panel is wider.
TEST_F(ItemPages, LongRemarksWrapInANarrowPanel)
{
  const QSize wide = Form->size();
  const struct {
    int Group;
    const char* Row;
    bool Can;
    int Width;
  } rows[] = {{5, "Diagnose", true, 480}, {5, "Diagnose", false, 340}, {2, "Maximaler Strom", false, 400}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.Row) + " " + std::to_string(r.Width));
    Device->CanRates = r.Can ? std::vector<int32_t>{125000, 500000} : std::vector<int32_t>{};
    Form->resize(wide);
    Form->ListGroups();
    Click(Row(r.Group, QString::fromUtf8(r.Row)));
    ASSERT_EQ(Form->GetShownGroup(), r.Group);
    ASSERT_TRUE(PumpUntil([&] { return !Form->TimerContent->isActive(); }, ks::test::kHangGuardMs));
    Form->resize(r.Width, wide.height());
    PumpUntil([] { return false; }, 300);
    QWidget* viewport = Form->ScrollBoxContent->viewport();
    EXPECT_EQ(Form->ScrollBoxContent->horizontalScrollBar()->maximum(), 0);
    bool remark = false;
    for (TFrameCfgItem* page : Form->GetContainer(r.Group)->GetItemFrames())
      for (QLabel* label : page->findChildren<QLabel*>())
        if (label->wordWrap() && label->isVisible() && !label->text().isEmpty()) {
          remark = true;
          SCOPED_TRACE(label->text().toStdString());
          EXPECT_LE(label->mapTo(viewport, QPoint(label->width(), 0)).x(), viewport->width());
          EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line shown";
          EXPECT_GE(page->mapTo(viewport, QPoint(0, page->height())).y(),
                    label->mapTo(viewport, QPoint(0, label->height())).y()) << "inside its page";
        }
    EXPECT_TRUE(remark);
    QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  }
}

// The default mapping is shown when the group opens, before the user edits, as a change of the
// group; the mapping the user then applies stays as applied, in the drive and on the page, and
// the default never comes back over it.
TEST_F(ItemPages, TheDefaultMappingComesBeforeTheUsersEditAndNeverOverAnAppliedOne)
{
  Device->CanRates = {125000, 250000, 500000, 1000000};
  Form->ListGroups();
  const auto open = [&] {
    Click(Row(5, "Prozessdaten"));
    Settle();
    return TitledPage<TFrameCfgProcessData>(Form->GetContainer(5), "Prozessdaten");
  };
  TFrameCfgProcessData* page = open();
  ASSERT_NE(page, nullptr);
  TFrameMapping* rx = page->FrameMappingRx;
  ASSERT_GE(rx->TreeViewMap->topLevelItemCount(), 4);
  EXPECT_EQ(rx->TreeViewMap->topLevelItem(1)->childCount(), 3) << "the default's RxPDO 2";
  EXPECT_EQ(rx->TreeViewMap->topLevelItem(2)->childCount(), 0);
  EXPECT_TRUE(Form->ActionApply->isEnabled()) << "the default is a change of the group";
  EXPECT_EQ(Form->ButtonDone->text(), "Abbrechen");

  // The user maps the controlword into RxPDO 3 and applies.
  rx->TreeViewMap->setCurrentItem(rx->TreeViewMap->topLevelItem(2));
  const QList<QTreeWidgetItem*> found = rx->ListViewObj->findItems("6040.00", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  rx->ListViewObj->setCurrentItem(found[0]);
  ClickOn(rx->ToolButtonMapObject);
  ASSERT_EQ(rx->TreeViewMap->topLevelItem(2)->childCount(), 1);
  Drive().ClearRequests();
  ASSERT_NO_FATAL_FAILURE(Apply());
  EXPECT_EQ(LastWrite(0x1602, 1), 0x60400010);
  EXPECT_EQ(LastWrite(0x1602, 0), 1);
  EXPECT_EQ(LastWrite(0x1601, 0), 3) << "the default's PDOs are written with the user's";
  EXPECT_EQ(LastWrite(0x1603, 0), 0);
  EXPECT_EQ(rx->TreeViewMap->topLevelItem(2)->childCount(), 1) << "the page shows what was applied";
  CPDOList* rxList = OptionalGroup->GetPDOMapping()->GetRxPDOs();
  for (unsigned nr = 0; nr < rxList->GetMappingCount(); ++nr)
    EXPECT_FALSE(rxList->GetPDO(nr)->IsModified()) << nr;
  EXPECT_FALSE(Form->ActionApply->isEnabled());

  // Opened again: the drive's mapping, no default over it, nothing to apply.
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  ASSERT_EQ(Form->GetShownGroup(), -1);
  page = open();
  ASSERT_NE(page, nullptr);
  rx = page->FrameMappingRx;
  EXPECT_EQ(rx->TreeViewMap->topLevelItem(1)->childCount(), 3) << "the default went with the apply";
  EXPECT_EQ(rx->TreeViewMap->topLevelItem(2)->childCount(), 1);
  EXPECT_FALSE(Form->ActionApply->isEnabled());
  Drive().ClearRequests();
  EXPECT_TRUE(OptionalGroup->Apply());
  EXPECT_EQ(LastWrite(0x1602, 0), -1) << "no PDO is written again";
}

// A mapping edit left with "Abbrechen" is not written by a later apply of the group (the groups
// brought in line after a new motor are applied without their pages), and the page opened again
// offers each dummy object once.
TEST_F(ItemPages, AProcessDataEditNotAppliedGoesWithThePage)
{
  Device->CanRates = {125000, 250000, 500000, 1000000};
  Form->ListGroups();
  const auto open = [&] {
    Click(Row(5, "Prozessdaten"));
    Settle();
    return TitledPage<TFrameCfgProcessData>(Form->GetContainer(5), "Prozessdaten");
  };
  TFrameCfgProcessData* page = open();
  ASSERT_NE(page, nullptr);
  TFrameMapping* rx = page->FrameMappingRx;
  rx->TreeViewMap->setCurrentItem(rx->TreeViewMap->topLevelItem(3));
  const QList<QTreeWidgetItem*> found = rx->ListViewObj->findItems("6040.00", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  rx->ListViewObj->setCurrentItem(found[0]);
  ClickOn(rx->ToolButtonMapObject);
  ASSERT_EQ(rx->TreeViewMap->topLevelItem(3)->childCount(), 1);
  ASSERT_EQ(Form->ButtonDone->text(), "Abbrechen");
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);

  Drive().ClearRequests();
  EXPECT_TRUE(OptionalGroup->Apply());
  EXPECT_EQ(LastWrite(0x1603, 0), -1);
  EXPECT_EQ(LastWrite(0x1603, 1), -1);

  page = open();
  ASSERT_NE(page, nullptr);
  rx = page->FrameMappingRx;
  EXPECT_EQ(rx->TreeViewMap->topLevelItem(3)->childCount(), 0);
  auto* dummies = qobject_cast<QTreeWidget*>(rx->PageControlObj->widget(1));
  ASSERT_NE(dummies, nullptr);
  EXPECT_EQ(dummies->topLevelItemCount(), 6);
}

TEST_F(ItemPages, AMaskAboveTheDrivesLimitFromTheBitDialogIsRefusedByTheApply)
{
  // The drive holds bits its description does not allow; the bit dialog keeps them and adds one
  // the user ticks. Applied with a click on Apply while the edit never had the focus, the mask is
  // neither written nor replaced by the old one: the apply names the field and keeps the text.
  Drive().Store(0x2321, 2, CScriptedVX5::Bytes(0xC000, 2));
  Form->ListGroups();
  Click(Row(5, "Diagnose"));
  Settle();
  auto* page = TitledPage<TFrameCfgErrorHandling>(Form->GetContainer(5), "Diagnose");
  ASSERT_NE(page, nullptr);
  const SObjEntry* mask = OptionalGroup->GetObject({0x2321, 2, eObjDataTypeUnsigned16, 0, 0xFFFF});
  ASSERT_LT(mask->HighLimit, 0xC000);
  QLineEdit* edit = page->EditErrorMask;
  ASSERT_EQ(edit->text().toUInt(nullptr, 0), 0xC000u);
  QTimer::singleShot(0, Form, [&] {
    auto* dialog = qobject_cast<TFormBitMask*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->BitCheckBox(14)->isChecked());
    EXPECT_FALSE(dialog->BitCheckBox(14)->isEnabled());
    QTest::mouseClick(dialog->BitCheckBox(13), Qt::LeftButton);
    QTest::mouseClick(dialog->ButtonSave, Qt::LeftButton);
  });
  ClickOn(page->ButtonMask);
  ASSERT_EQ(edit->text().toUInt(nullptr, 0), 0xE000u);
  ASSERT_TRUE(Form->ActionApply->isEnabled());
  Drive().ClearRequests();
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
  EXPECT_EQ(LastWrite(0x2321, 2), -1);
  EXPECT_FALSE(Form->LabelApplied->isVisible());
  EXPECT_FALSE(Form->FrameHintBar->isHidden());
  const std::string shown = Form->FrameHintBar->LabelHint->toolTip().toStdString();
  EXPECT_NE(shown.find("0x2321.02"), std::string::npos) << shown;
  EXPECT_EQ(edit->text().toUInt(nullptr, 0), 0xE000u);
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
  ASSERT_TRUE(PumpUntil([&] { return page->GetWizard() != nullptr; }, ks::test::kHangGuardMs));
  QWidget* window = page->GetWizard()->GetWindow();
  for (QComboBox* box : window->findChildren<QComboBox*>())
    if (box->findText("Geschwindigkeit") >= 0 && box->findText("Position (relativ)") >= 0)
      box->setCurrentIndex(box->findText("Geschwindigkeit"));
  QPushButton* once = Button(window, "Einmal");
  ASSERT_NE(once, nullptr);
  once->click();
  ASSERT_TRUE(PumpUntil([&] { return tuning.Recordings() >= 1 && once->isEnabled(); }, ks::test::kHangGuardMs));
  // The drive moves back to where the step started before the next may begin.
  PumpUntil([] { return false; }, 300);
  PumpUntil([&] { return once->isEnabled(); }, ks::test::kHangGuardMs);
  EXPECT_TRUE(Form->grab().save(folder + "/config-tuning-page.png"));
}

// Each item page as the overview shows it, switched on where it has a switch, one picture per
// page ("config-page-<page>.png").
TEST_F(ItemPages, PageScreenshots)
{
  QSize size(1366, 768);
  const QStringList wanted = qEnvironmentVariable("KS_SCREENSHOT_SIZE").split('x');
  if (wanted.size() == 2)
    size = QSize(wanted[0].toInt(), wanted[1].toInt());
  Form->resize(size);
  Device->CanRates = {125000, 250000, 500000, 1000000};
  Form->ListGroups();
  const QString folder = qEnvironmentVariableIsSet("KS_SCREENSHOT_DIR") ? qEnvironmentVariable("KS_SCREENSHOT_DIR")
                                                                       : QString::fromUtf8(KS_SCREENSHOT_DIR);
  const struct {
    int Group;
    const char* Row;
  } groups[] = {{1, "Last"}, {2, "Homing"}, {4, "Betriebsart"}, {5, "Kommunikation"}};
  for (const auto& g : groups) {
    Click(Row(g.Group, QString::fromUtf8(g.Row)));
    ASSERT_EQ(Form->GetShownGroup(), g.Group);
    for (TFrameCfgItem* page : Form->GetContainer(g.Group)->GetItemFrames())
      if (!page->ToggleSwitch1->isHidden() && !page->ToggleSwitch1->isChecked() && page->ToggleSwitch1->isEnabled())
        ClickOn(page->ToggleSwitch1);
    PumpUntil([] { return false; }, 300);
    for (TFrameCfgItem* page : Form->GetContainer(g.Group)->GetItemFrames()) {
      Form->ScrollBoxContent->ensureWidgetVisible(page, 0, 0);
      PumpUntil([] { return false; }, 50);
      EXPECT_TRUE(Form->grab().save(folder + "/config-page-" + page->objectName() + ".png"));
    }
    QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
    if (Form->GetShownGroup() >= 0)
      Form->LeaveGroup();
  }
}

}  // namespace
}  // namespace groupstest
