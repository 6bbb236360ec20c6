// The configuration overview offscreen on the six VX5 groups of the scripted drive: listing,
// opening a group, applying it (power stage off first, the later groups in line after a new
// motor), failed writes, leaving, the drive configuration file, factory settings, datasheet
// links and a release while an apply waits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "CCfgDriveVX5.h"
#include "CCfgItem.h"
#include "CCfgLimitsVX5.h"
#include "CCfgOperationVX5.h"
#include "CCfgOptionalVX5.h"
#include "CCfgSystemVX5.h"
#include "CCfgTuningVX5.h"
#include "CDeviceSettings.h"
#include "CDriveSetup.h"
#include "CObjDictn.h"
#include "CObjectBrowser.h"
#include "CSqlite.h"
#include "CSysData.h"
#include "FailureSweep.h"
#include "GroupsFixture.h"
#include "HangGuard.h"
#include "OverviewFixture.h"
#include "ISys.h"
#include "SharedLibrary.h"
#include "TDriveSystemsDB.h"
#include "TFormCfgOverview.h"
#include "TFrameCfgItem.h"
#include "TFrameCfgProduct.h"
#include "TFrameHintBar.h"
#include "TFrameProductEditor.h"
#include "TFrameProductSelector.h"
#include "UserDatabase.h"

using namespace groupstest;

namespace {

constexpr uint32_t kLoadSignature = 0x64616F6C;

TEST_F(Overview, ListsTheSixGroupsWithTheirItems)
{
  ASSERT_EQ(Form->TreeGroups->topLevelItemCount(), 6);
  EXPECT_EQ(Form->CardPanelMain->currentWidget(), Form->CardGroups);
  QTreeWidgetItem* drive = Form->TreeGroups->topLevelItem(0);
  QStringList titles;
  for (int i = 0; i < drive->childCount(); ++i)
    titles << drive->child(i)->text(0);
  EXPECT_EQ(titles, (QStringList{"Motor", "Getriebe", "Hallsensoren", "Encoder", "Signalzuordnung", "Kommutierung"}));
  QTreeWidgetItem* motor = Row(0, "Motor");
  ASSERT_NE(motor, nullptr);
  EXPECT_EQ(motor->text(1), "MOT-1");
  // Every item listed has its page here.
  for (int g = 0; g < Form->TreeGroups->topLevelItemCount(); ++g) {
    QTreeWidgetItem* header = Form->TreeGroups->topLevelItem(g);
    EXPECT_GT(header->childCount(), 0) << g;
    for (int i = 0; i < header->childCount(); ++i)
      EXPECT_FALSE(header->child(i)->text(2).contains("Wird hier nicht bearbeitet.")) << header->child(i)->text(0).toStdString();
  }
  ASSERT_NE(Row(2, "Maximaler Strom"), nullptr);
  EXPECT_NE(Row(5, "Kommunikation"), nullptr);

  // The Optional group: I/O, communication, diagnosis; the process data in front of them only
  // where the drive's node offers CAN bit rates.
  const auto optionalTitles = [this] {
    QStringList list;
    QTreeWidgetItem* optional = Form->TreeGroups->topLevelItem(5);
    for (int i = 0; optional && i < optional->childCount(); ++i)
      list << optional->child(i)->text(0);
    return list;
  };
  EXPECT_EQ(optionalTitles(), (QStringList{"I/Os", "Kommunikation", "Diagnose"}));
  Device->CanRates = {125000, 500000};
  Form->ListGroups();
  EXPECT_EQ(optionalTitles(), (QStringList{"Prozessdaten", "I/Os", "Kommunikation", "Diagnose"}));
}

// The items of one group show their icons in one colour, in the list and on the group's pages:
// also the I/Os of the Optional group, whose icon is the switches' of the Limits group.
TEST_F(Overview, TheItemsOfAGroupShowTheirIconsInTheGroupsColour)
{
  Device->CanRates = {125000, 500000};
  Form->ListGroups();
  const auto colour = [](const QIcon& icon) { return icon.pixmap(QSize(24, 24)).toImage().pixelColor(12, 12); };
  std::vector<QColor> groupColours;
  for (int g = 0; g < Form->TreeGroups->topLevelItemCount(); ++g) {
    QTreeWidgetItem* header = Form->TreeGroups->topLevelItem(g);
    ASSERT_GT(header->childCount(), 0);
    const QColor first = colour(header->child(0)->icon(0));
    EXPECT_GT(first.alpha(), 0) << "no icon in group " << g;
    for (int i = 1; i < header->childCount(); ++i)
      EXPECT_EQ(colour(header->child(i)->icon(0)), first)
        << header->child(i)->text(0).toStdString() << " beside " << header->child(0)->text(0).toStdString();
    for (const QColor& other : groupColours)
      EXPECT_NE(other, first) << "group " << g << " reads as another";
    groupColours.push_back(first);
  }
  Click(Row(5, "I/Os"));
  ASSERT_EQ(Form->GetShownGroup(), 5);
  for (TFrameCfgItem* page : Form->GetContainer(5)->GetItemFrames()) {
    const QImage image = page->VirtualImageItemIcon->pixmap().toImage();
    ASSERT_FALSE(image.isNull()) << page->objectName().toStdString();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), groupColours[5]) << page->objectName().toStdString();
  }
}

TEST_F(Overview, ApplyingTheDriveGroupSwitchesOffFirstAndBringsTheLaterGroupsInLine)
{
  ASSERT_TRUE(Controller->EnablePowerStage());
  ASSERT_TRUE(Controller->IsPowerStageEnabled());
  Click(Row(0, "Motor"));
  ASSERT_EQ(Form->GetShownGroup(), 0);
  EXPECT_EQ(Form->CardPanelMain->currentWidget(), Form->CardContent);
  EXPECT_EQ(Form->CardContent->objectName(), "CardContent");
  // The Drive group's six pages, the commutation page last.
  ASSERT_EQ(Form->GetContainer(0)->GetItemFrames().size(), 6u);
  EXPECT_EQ(Form->GetContainer(0)->GetItemFrames()[5]->GetCfgItem()->GetTitle(), "Kommutierung");
  EXPECT_TRUE(Form->GetContainer(0)->GetItemFrames()[5]->isVisible());
  EXPECT_FALSE(Form->ActionApply->isEnabled());
  EXPECT_EQ(Form->ButtonDone->text(), "Fertig");

  // A unit choice the new motor brings back to its default.
  SUnits units = SystemGroup->GetSysData().GetUnits();
  units.PositionUnit = eUnitMicrometre;
  Controller->GetDeviceSettings()->GetSysData()->SetUnits(units);
  ChooseMotor("MOT-2");
  EXPECT_TRUE(Form->ActionApply->isEnabled());
  EXPECT_EQ(Form->ButtonDone->text(), "Abbrechen");
  Drive().ClearRequests();
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);

  EXPECT_FALSE(Controller->IsPowerStageEnabled());
  const auto writes = Drive().Writes();
  ASSERT_FALSE(writes.empty());
  // The power stage goes off before anything of the drive system is written.
  EXPECT_EQ(std::get<0>(writes.front()), 0x6040);
  EXPECT_LT(FirstWrite(0x6040, 0), FirstWrite(0x6403, 0));
  // Then the later groups in their order: System (units), Limits (current), Operation (mode).
  EXPECT_LT(FirstWrite(0x6403, 0), FirstWrite(0x607B, 1));
  EXPECT_LT(FirstWrite(0x607B, 1), FirstWrite(0x6060, 0));
  EXPECT_EQ(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, "MOT-2");
  EXPECT_EQ(Controller->GetDeviceSettings()->GetSysData()->GetUnits().PositionUnit, eUnitInc);
  EXPECT_TRUE(Form->LabelApplied->isVisible());
  EXPECT_TRUE(Form->FrameHintBar->isHidden());
  EXPECT_FALSE(Form->ActionApply->isEnabled());
  EXPECT_EQ(Form->ButtonDone->text(), "Fertig");

  // "Fertig": back to the list, which shows the new motor.
  QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
  EXPECT_EQ(Form->GetShownGroup(), -1);
  EXPECT_EQ(Form->CardPanelMain->currentWidget(), Form->CardGroups);
  EXPECT_EQ(Row(0, "Motor")->text(1), "MOT-2");
}

// A motor made by hand that still lacks values is not taken over: nothing to apply, and
// nothing said to be in the drive, also after a catalogue motor was chosen before.
TEST_F(Overview, AHandMadeMotorThatLacksValuesIsNeitherAppliedNorSaidToBe)
{
  const std::string before = DriveGroup->GetWorkingData().GetMotor().Name;
  Click(Row(0, "Motor"));
  ASSERT_EQ(Form->GetShownGroup(), 0);
  auto* page = dynamic_cast<TFrameCfgProduct*>(Form->GetContainer(0)->GetItemFrames().front());
  ASSERT_NE(page, nullptr);
  ChooseMotor("MOT-2");
  EXPECT_TRUE(Form->ActionApply->isEnabled());
  page->FrameProductSelector->LinkLabelManualSettingLinkClick();
  TFrameProductEditor* editor = page->FrameProductSelector->FrameProductEditor;
  editor->ActionNewExecute();
  editor->EditProductName->setText("M2");
  ASSERT_GE(editor->ValueListEditor1->rowCount(), 2);
  editor->ValueListEditor1->item(0, 1)->setText("500");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsCommitPending(); }, ks::test::kHangGuardMs));
  ASSERT_FALSE(editor->LabelMissing->isHidden());
  EXPECT_TRUE(editor->LabelMissing->text().startsWith(QStringLiteral("Noch nicht übernommen"))) << editor->LabelMissing->text().toStdString();
  EXPECT_FALSE(Form->ActionApply->isEnabled());
  EXPECT_FALSE(Form->ButtonApply->isEnabled());
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
  EXPECT_FALSE(Form->LabelApplied->isVisible());
  EXPECT_EQ(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, before);

  // Back to the catalogue: the normal rule holds again.
  page->FrameProductSelector->LinkLabelProductSelectionLinkClick();
  ChooseMotor("MOT-2");
  EXPECT_TRUE(Form->ActionApply->isEnabled());

  // Completed by hand (the catalogue motor's values, a name): it may be applied again once the
  // editor has taken it.
  page->FrameProductSelector->LinkLabelManualSettingLinkClick();
  editor->EditProductName->setText("M2");
  QTest::qWait(300);
  EXPECT_TRUE(editor->LabelMissing->isHidden()) << editor->LabelMissing->text().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsCommitPending(); }, ks::test::kHangGuardMs));
  EXPECT_TRUE(Form->ActionApply->isEnabled());
}

// A complete motor typed by hand holds the apply while the editor's quiet time still runs: the
// apply would write the motor before it and say it was applied. Once taken, it is what the apply
// writes.
TEST_F(Overview, AHandMadeMotorStillWaitingToBeTakenHoldsTheApply)
{
  Click(Row(0, "Motor"));
  ASSERT_EQ(Form->GetShownGroup(), 0);
  auto* page = dynamic_cast<TFrameCfgProduct*>(Form->GetContainer(0)->GetItemFrames().front());
  ASSERT_NE(page, nullptr);
  TFrameProductEditor* editor = page->FrameProductSelector->FrameProductEditor;
  // The user's products stay in the process's user file: a new name for every run.
  static int runs = 0;
  const std::string name = "Eigener Motor " + std::to_string(++runs);
  ChooseMotor("MOT-2");
  ASSERT_TRUE(Form->ActionApply->isEnabled());
  // The catalogue motor's values under a name of the user's own.
  page->FrameProductSelector->LinkLabelManualSettingLinkClick();
  editor->EditProductName->setText(QString::fromStdString(name));
  ASSERT_TRUE(editor->IsCommitPending());
  EXPECT_FALSE(Form->ActionApply->isEnabled());
  Drive().ClearRequests();
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
  Form->ActionApply->setEnabled(true);  // as if the hold had not reached the button yet
  Form->ActionApply->trigger();
  EXPECT_FALSE(Form->LabelApplied->isVisible());
  EXPECT_TRUE(Drive().Writes().empty());
  EXPECT_NE(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, "MOT-2");

  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsCommitPending(); }, ks::test::kHangGuardMs));
  ASSERT_TRUE(Form->ActionApply->isEnabled());
  QTest::mouseClick(Form->ButtonApply, Qt::LeftButton);
  EXPECT_TRUE(Form->LabelApplied->isVisible());
  EXPECT_EQ(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, name);
}

// A write the drive refuses: in the group applied, and in a group brought in line after it.
TEST_F(Overview, AFailedWriteIsNamedAndNeverShownAsApplied)
{
  struct SCase {
    uint16_t Index;
    uint8_t Sub;
    const char* Expected;
  };
  const SCase cases[] = {
    {0x2600, 1, "(0x2600.01)"},
    {0x60E0, 0, "Grenzwerte: "},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    Click(Row(0, "Getriebe"));
    ASSERT_EQ(Form->GetShownGroup(), 0);
    ChooseMotor(std::string("MOT-") + c.Expected);
    // The Drive group writes 0x60E0 too: only the Limits group's write is refused.
    const int refuseFrom = c.Index == 0x60E0 ? 2 : 1;
    int count = 0;
    Drive().OnWrite(c.Index, c.Sub, [&count, refuseFrom](const std::vector<uint8_t>&) {
      return ++count >= refuseFrom ? SSdoReply::Refused(kAbortValueRange) : SSdoReply::Passed();
    });
    Drive().ClearRequests();
    Form->ActionApply->trigger();
    const std::string hint = Form->FrameHintBar->LabelHint->toolTip().toStdString();
    EXPECT_TRUE(Form->FrameHintBar->isVisible());
    EXPECT_NE(hint.find(c.Expected), std::string::npos) << hint;
    EXPECT_FALSE(Form->LabelApplied->isVisible());
    EXPECT_EQ(Form->ButtonDone->text(), "Abbrechen");
    EXPECT_TRUE(Form->ActionApply->isEnabled()) << "the user can try again";
    Drive().RemoveHooks(c.Index, c.Sub);
    // "Abbrechen" discards the edit.
    QTest::mouseClick(Form->ButtonDone, Qt::LeftButton);
    EXPECT_EQ(DriveGroup->GetWorkingData().GetMotor().Name,
              Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name);
    EXPECT_TRUE(DriveGroup->GetError().Text.empty());
  }
}

TEST_F(Overview, NothingIsWrittenWhileThePowerStageStaysOn)
{
  ASSERT_TRUE(Controller->EnablePowerStage());
  // The drive takes no controlword any more: its power stage stays on.
  Drive().OnWrite(0x6040, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Click(Row(0, "Motor"));
  ChooseMotor("MOT-3");
  Drive().ClearRequests();
  Form->ActionApply->trigger();
  for (const auto& [index, sub, value] : Drive().Writes())
    EXPECT_EQ(index, 0x6040) << std::hex << index;
  EXPECT_TRUE(Form->FrameHintBar->isVisible());
  EXPECT_NE(Form->FrameHintBar->LabelHint->toolTip().toStdString().find("Endstufe"), std::string::npos);
  EXPECT_FALSE(Form->LabelApplied->isVisible());
  EXPECT_NE(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, "MOT-3");
}

TEST_F(Overview, TheOptionalGroupOpensOnlyFromAnItem)
{
  Click(Form->TreeGroups->topLevelItem(5));
  EXPECT_EQ(Form->GetShownGroup(), -1);
  Click(Form->TreeGroups->topLevelItem(2));
  EXPECT_EQ(Form->GetShownGroup(), 2);
  EXPECT_EQ(Form->LabelContentHeader->text(), "Grenzwerte");
  // Escape leaves the group.
  QTest::keyClick(Form->ButtonDone, Qt::Key_Escape);
  EXPECT_EQ(Form->GetShownGroup(), -1);
  Click(Row(5, "Kommunikation"));
  EXPECT_EQ(Form->GetShownGroup(), 5);
}

TEST_F(Overview, ContainersHearTheirGroupOnlyWhileActive)
{
  TFrameCfgContainer* limits = Form->GetContainer(2);
  int modified = 0;
  int errors = 0;
  limits->onModified = [&](bool) { ++modified; };
  limits->onError = [&](const SCfgError&) { ++errors; };
  LimitsGroup->SetError({"x", true});
  LimitsGroup->Notify(eNotifyConfigChanged);
  EXPECT_EQ(modified + errors, 0);

  limits->Activate();
  EXPECT_EQ(modified, 1) << "Open's own event";
  LimitsGroup->SetError({"Fehler", true});
  EXPECT_EQ(errors, 1);
  limits->Deactivate();
  EXPECT_TRUE(LimitsGroup->GetError().Text.empty());
  const int heard = modified + errors;
  LimitsGroup->Notify(eNotifyConfigChanged);
  EXPECT_EQ(modified + errors, heard);
  limits->Clear();  // no pages: only the bindings go
  EXPECT_TRUE(limits->GetItemFrames().empty());
}

TEST_F(Overview, TheConfigurationFileIsSavedAndApplied)
{
  const fs::path file = Folder / "DriveConfiguration.xdc";
  ASSERT_TRUE(Form->SaveConfigurationFile());
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_FALSE(Drive().Requests().empty()) << "read from the drive";
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(Folder))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  // The drive's gear changes; applying the file puts the stored value back.
  Put(0x2600, 1, 9);
  Drive().ClearRequests();
  ASSERT_TRUE(Form->ApplyConfigurationFile());
  EXPECT_EQ(LastWrite(0x2600, 1), 5);
  EXPECT_EQ(Drive().Requests().size() > 0, true);

  // A file the drive refuses names the object, and the overview says it failed.
  Put(0x2600, 1, 9);
  Drive().OnWrite(0x2600, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  CDriveSetup setup(Controller.get());
  EXPECT_FALSE(setup.ApplyConfigurationFile());
  EXPECT_NE(setup.GetError().find("0x2600.01"), std::string::npos) << setup.GetError();
  Drive().RemoveHooks(0x2600, 1);

  // A folder that cannot take the file: the old file stays, the user reads 1553.
  Device->Folder = (Folder / "DriveConfiguration.xdc" / "x").string() + "/";
  EXPECT_FALSE(Form->SaveConfigurationFile());
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find(LoadText(1553)), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(file));
  // No configuration file: nothing to apply.
  Device->Folder = (Folder / "empty").string() + "/";
  EXPECT_FALSE(Form->ApplyConfigurationFile());
}

TEST_F(Overview, FactorySettingsWaitForTheDriveToComeBack)
{
  const fs::path file = Folder / "DriveConfiguration.xdc";
  Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Click(Row(0, "Motor"));
  ASSERT_TRUE(Form->RestoreFactorySettings());
  EXPECT_EQ(LastWrite(0x1011, 3), kLoadSignature);
  const auto nmt = Drive().Bus().NmtCommands();
  EXPECT_NE(std::find(nmt.begin(), nmt.end(), std::make_pair(0x81, kNode)), nmt.end());
  EXPECT_EQ(Device->Reconnects, 1);
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Form->GetShownGroup(), -1) << "the overview is rebuilt";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Overview, FactorySettingsSayWhenTheDriveDoesNotComeBack)
{
  // The drive is gone from the moment of the reset.
  Drive().OnWrite(0x1011, 3, [this](const std::vector<uint8_t>&) {
    Drive().SetGone(true);
    return SSdoReply::Accepted();
  });
  EXPECT_FALSE(Form->RestoreFactorySettings());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("nicht zurückgemeldet"), std::string::npos) << Messages()[0];
  EXPECT_FALSE(Device->Online);
  EXPECT_EQ(Device->Reconnects, 0);
  EXPECT_FALSE(fs::exists(Folder / "DriveConfiguration.xdc"));

  // A drive that refuses the restore is not reset at all.
  Drive().SetGone(false);
  Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); });
  Device->SetOnline(true);
  const size_t resets = Drive().Bus().NmtCommands().size();
  EXPECT_FALSE(Form->RestoreFactorySettings());
  EXPECT_EQ(Drive().Bus().NmtCommands().size(), resets);
}

// A restore that did not happen names who did not take it: a drive that is not connected is not
// asked, one that does not answer is not said to refuse, and a refusal gives the drive's reason.
TEST_F(Overview, FactorySettingsNameWhyTheyWereNotRestored)
{
  struct SCase
  {
    const char* Name;
    std::function<void()> Arrange;
    std::string Begins;
    bool Asked;
  };
  const SCase cases[] = {
    {"not connected", [this] { Device->SetOnline(false); }, LoadText(17410), false},
    {"never answered",
     [this] {
       Drive().SetFaultHook([](bool write, uint16_t index, uint8_t sub) {
         return write && index == 0x1011 && sub == 3 ? CScriptedVX5::eFault::Silent : CScriptedVX5::eFault::None;
       });
     },
     LoadText(17412), true},
    {"refused",
     [this] { Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortNotNow); }); },
     "Der Antrieb hat das Laden der Werkseinstellungen abgelehnt.\n", true},
  };
  for (const SCase& c : cases) {
    Device->SetOnline(true);
    Sys.Inner.Messages.clear();
    Drive().SetFaultHook(nullptr);
    Drive().RemoveHooks(0x1011, 3);
    Drive().ClearRequests();
    const size_t resets = Drive().Bus().NmtCommands().size();
    c.Arrange();
    EXPECT_FALSE(Form->RestoreFactorySettings()) << c.Name;
    Drive().SetFaultHook(nullptr);
    ASSERT_EQ(Messages().size(), 1u) << c.Name;
    EXPECT_EQ(Messages()[0].rfind(c.Begins, 0), 0u) << c.Name << ": " << Messages()[0];
    if (c.Asked) {
      EXPECT_GT(Messages()[0].size(), c.Begins.size()) << c.Name << ": no reason given";
    }
    bool asked = false;
    for (const auto& q : Drive().Requests())
      asked = asked || (q.Index == 0x1011 && q.SubIndex == 3);
    if (!c.Asked) {
      EXPECT_FALSE(asked) << c.Name;
    }
    EXPECT_EQ(Drive().Bus().NmtCommands().size(), resets) << c.Name << ": reset although not restored";
    EXPECT_EQ(Device->Reconnects, 0) << c.Name;
  }
  Drive().RemoveHooks(0x1011, 3);
}

TEST_F(Overview, FactorySettingsSayWhenTheResetNeverLeft)
{
  // The interface refuses the NMT telegram; the drive goes on answering with its old values.
  Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Drive().Bus().SetSendRefusal([](uint32_t cobId) { return cobId == 0; });
  Drive().ClearRequests();
  EXPECT_FALSE(Form->RestoreFactorySettings());
  Drive().Bus().SetSendRefusal(nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], LoadText(15101));
  EXPECT_TRUE(Drive().Bus().NmtCommands().empty());
  EXPECT_EQ(Device->Reconnects, 0);
  EXPECT_TRUE(Device->Online);
  EXPECT_FALSE(fs::exists(Folder / "DriveConfiguration.xdc")) << "nothing read back as if reset";
}

// After the factory settings the overview reads every group again: a group the drive does not
// let it read shows what it held before the reset, and says so at its header.
TEST_F(Overview, AGroupNotReadAgainAfterTheFactorySettingsSaysSo)
{
  bool refuse = false;
  bool refuseAfterReset = true;
  Drive().OnWrite(0x1011, 3, [&](const std::vector<uint8_t>&) {
    refuse = refuseAfterReset;
    return SSdoReply::Accepted();
  });
  Drive().OnRead(0x6080, 0, [&refuse] { return refuse ? SSdoReply::Refused(kAbortNotNow) : SSdoReply::Passed(); });
  const auto header = [this](int g) { return Form->TreeGroups->topLevelItem(g)->text(2); };
  ASSERT_TRUE(header(2).isEmpty());
  Device->OnReconnect = [this] { Device->SetOnline(true); };
  ASSERT_TRUE(Form->RestoreFactorySettings());
  EXPECT_FALSE(header(2).isEmpty()) << "the limits shown as read from the drive";
  EXPECT_TRUE(header(0).isEmpty());
  // Read again once the drive answers: the hint goes.
  refuse = refuseAfterReset = false;
  ASSERT_TRUE(Form->RestoreFactorySettings());
  EXPECT_TRUE(header(2).isEmpty()) << header(2).toStdString();
}

// The factory settings with their requests refused or never answered (the writes, and every
// twentieth read of the drive's objects read back afterwards): done means the drive came back and
// its configuration file was written; anything else is told.
TEST_F(Overview, FailureSweepOfTheFactorySettings)
{
  const fs::path file = Folder / "DriveConfiguration.xdc";
  Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  bool done = false;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.Select = [](size_t i, const SSweepRequest& q) { return q.Write || i % 20 == 0; };
  sweep.MaxOccurrences = 1;
  sweep.Reset = [&] {
    fs::remove(file);
    Device->SetOnline(true);
    Sys.Inner.Messages.clear();
  };
  sweep.Run = [&](const SSweepCase&) { done = Form->RestoreFactorySettings(); };
  sweep.Check = [&](const SSweepCase& c) {
    if (done) {
      EXPECT_TRUE(Messages().empty()) << Messages().front();
      EXPECT_TRUE(fs::is_regular_file(file));
    } else {
      EXPECT_FALSE(Messages().empty()) << "a failed restore without a word";
      EXPECT_NE(c.Kind, SSweepCase::Clean);
    }
  };
  sweep.SweepRequests();
}

// Another drive's values taken over (as the import dialog does): its gear and operating mode,
// and what that drive was commanded (an enabled power stage in 0x6040, a velocity set-point, a
// store command). With each request refused or never answered, and on a drive whose power stage
// is on: no command object is ever written, nothing at all with the power stage on, a success
// means the drive holds the values, and a failure is told and names what the drive lacks.
TEST_F(Overview, FailureSweepOfTakingOverAnotherDrivesValues)
{
  CObjDictn source(Device.get());
  ASSERT_TRUE(source.LoadDescription(Link.Description().string()));
  for (SObjEntry* e : source.GetObjects())
    if (e != nullptr)
      e->ValueText.clear();
  const auto set = [&](uint16_t index, uint8_t sub, int64_t value) {
    SObjEntry* e = source.FindObject(index, sub);
    ASSERT_NE(e, nullptr) << std::hex << index;
    e->Value = value;
    e->ValueText = std::to_string(value);
  };
  set(0x2600, 1, 5);           // gear numerator: a setting
  set(0x6060, 0, 3);           // profile velocity mode: a setting
  set(0x6040, 0, 0x000F);      // enable operation
  set(0x60FF, 0, 500);         // target velocity
  set(0x1010, 1, 0x65766173);  // "save"
  bool powerOn = false;
  bool ok = false;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  // The take-over's own requests; the overview's reading of its groups afterwards is no part.
  sweep.Select = [](size_t, const SSweepRequest& q) { return q.Write || q.Index == 0x6041; };
  sweep.MaxOccurrences = 1;
  sweep.Reset = [&] {
    Put(0x2600, 1, 9);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Controller->DisablePowerStage();
    if (powerOn) {
      ASSERT_TRUE(Controller->EnablePowerStage());
    }
    Sys.Inner.Messages.clear();
    Drive().ClearRequests();
  };
  sweep.Run = [&](const SSweepCase&) { ok = Form->ImportValues(&source); };
  sweep.Check = [&](const SSweepCase& c) {
    for (const auto& [index, sub, value] : Drive().Writes())
      EXPECT_FALSE(IsDriveCommandObject(index, sub)) << std::hex << index << "." << int(sub) << " = " << value;
    EXPECT_EQ(Controller->IsPowerStageEnabled(), powerOn) << "the power stage changed";
    if (powerOn) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(Drive().Writes().empty()) << "written with the power stage on";
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_TRUE(Messages()[0] == LoadText(16300) || Messages()[0] == LoadText(16301)) << Messages()[0];
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_EQ(Messages()[0], LoadText(16300));
      }
      return;
    }
    const int64_t gear = Dictn()->GetObjectByRef({0x2600, 1, 7, 0, 0xFFFFFFFF});
    if (ok) {
      EXPECT_EQ(gear, 5);
      EXPECT_EQ(Drive().Motion().Mode, 3);
      EXPECT_TRUE(Messages().empty()) << Messages().front();
    } else {
      ASSERT_EQ(Messages().size(), 1u) << "a failed take-over without a word";
      if (gear != 5 && !Drive().Writes().empty()) {
        EXPECT_NE(Messages()[0].find("0x2600.01"), std::string::npos) << Messages()[0];
      }
    }
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(ok) << (Messages().empty() ? "" : Messages()[0]);
    }
  };
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "power stage on" : "power stage off");
    powerOn = on;
    sweep.SweepRequests();
  }
}

// The drive's own configuration file holds the drive's controlword, set-points and store objects
// as they were read: applied, none of them is written.
TEST_F(Overview, TheConfigurationFileWritesNoCommandOfTheDrive)
{
  // As the drive was read while it turned: enable operation, a target velocity and a voltage.
  Drive().Store(0x6040, 0, CScriptedVX5::Bytes(0x000F, 2));
  Drive().Store(0x60FF, 0, CScriptedVX5::Bytes(500, 4));
  Drive().Store(0x2341, 0, CScriptedVX5::Bytes(300, 2));
  ASSERT_TRUE(Form->SaveConfigurationFile());
  // Since then the drive was stopped, as the program knows: the file's values differ.
  const SObjRef stopped[] = {{0x6040, 0, eObjDataTypeUnsigned16, 0, 0xFFFF},
                             {0x60FF, 0, eObjDataTypeInteger32, INT32_MIN, INT32_MAX},
                             {0x2341, 0, eObjDataTypeInteger16, -32768, 32767}};
  for (const SObjRef& ref : stopped) {
    Drive().Store(ref.Index, ref.SubIndex, CScriptedVX5::Bytes(0, ObjDataTypeSize(ref.DataType)));
    EXPECT_EQ(Dictn()->GetObjectByRef(ref), 0);
  }
  Put(0x2600, 1, 9);
  Drive().ClearRequests();
  ASSERT_TRUE(Form->ApplyConfigurationFile()) << (Messages().empty() ? "" : Messages()[0]);
  EXPECT_EQ(LastWrite(0x2600, 1), 5);
  for (const auto& [index, sub, value] : Drive().Writes())
    EXPECT_FALSE(IsDriveCommandObject(index, sub)) << std::hex << index << "." << int(sub) << " = " << value;
}

TEST(DatasheetLink, OnlyWebAddresses)
{
  struct SCase {
    const char* Address;
    bool Web;
  };
  const SCase cases[] = {
    {"https://media.tervani.de/documents/MOT-1.pdf", true},
    {"http://example.com/a.pdf", true},
    {"HTTPS://example.com", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com/a.pdf", false},
    {"https://", false},
    {"https:///path", false},
    {"https://exa mple.com", false},
    {"https://example.com/\"><x", false},
    {"smb://server/share", false},
    {"/usr/bin/xterm", false},
    {"", false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CDriveSetup::IsWebAddress(c.Address), c.Web) << c.Address;
}

}  // namespace

namespace {

TEST(DatasheetLink, TheProductsDocumentFromTheCatalogue)
{
  const fs::path folder = fs::path(std::getenv("HOME")) / "Datasheets";
  fs::create_directories(folder);
  const std::string catalog = (folder / "DriveSystems.db").string();
  std::string error;
  ASSERT_TRUE(products::CreateUserDatabase(catalog, error)) << error;
  {
    products::CSqliteDb db(catalog, products::CSqliteDb::eOpen::ReadWrite);
    db.Exec("INSERT INTO Products (Id, Name, MainCategory, SubCategory, Catalog) VALUES (7, 'MOT-1', 1, 11, 1);"
            "INSERT INTO Documentations (Id, DocumentationNames_Id, DocumentationGroups_Id, FileName, Language) "
            "VALUES (1, 1, 1, 'MOT-1 Datenblatt.pdf', 'en');"
            "INSERT INTO ProductDocumentation (Products_Id, Documentations_Id) VALUES (7, 1);");
  }
  TDriveSystemsDB database(catalog, (folder / "DriveSystemsUser.db").string());
  CDriveSetup setup(nullptr);
  EXPECT_EQ(setup.GetDatasheetLink(&database, "MOT-1"), "https://media.tervani.de/documents/MOT-1%20Datenblatt.pdf");
  EXPECT_EQ(setup.GetDatasheetLink(&database, "MOT-2"), "");
  EXPECT_EQ(setup.GetDatasheetLink(nullptr, "MOT-1"), "");
}

using CreateFn = IDriveSetupPlugin* (*)(QWidget*, IGUI*, CCfgDrive*, CCfgSystem*, CCfgLimits*, CCfgTuning*,
                                        CCfgOperation*, CCfgOptional*);
using DestroyFn = void (*)(IDriveSetupPlugin*);

// An overview made through the installed library's export, as the controller page makes it, on
// a drive whose power stage is on, with a new motor chosen and "Übernehmen" ready.
struct SLibraryOverview
{
  QPointer<IDriveSetupPlugin> Window;
  QAction* Apply = nullptr;
};

class OverviewFromLibrary : public Overview
{
protected:
  void MakeWithNewMotor(const std::string& motor, SLibraryOverview& made)
  {
    ASSERT_NE(Create, nullptr);
    ASSERT_NE(Destroy, nullptr);
    ASSERT_TRUE(Controller->EnablePowerStage());
    made.Window = Create(nullptr, nullptr, DriveGroup.get(), SystemGroup.get(), LimitsGroup.get(), TuningGroup.get(),
                         OperationGroup.get(), OptionalGroup.get());
    ASSERT_FALSE(made.Window.isNull());
    made.Window->resize(900, 700);
    made.Window->show();
    auto* tree = made.Window->findChild<QTreeWidget*>("TreeGroups");
    made.Apply = made.Window->findChild<QAction*>("ActionApply");
    ASSERT_TRUE(tree && made.Apply);
    QTreeWidgetItem* motorRow = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(motorRow->text(0), "Motor");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(motorRow).center());
    ChooseMotor(motor);
    ASSERT_TRUE(made.Apply->isEnabled());
  }

  platform::CSharedLibrary Library{std::string(KS_DIST_DIR) + "/DriveSetup.so"};
  CreateFn Create = Library.Function<CreateFn>("ksCreateCfgOverview");
  DestroyFn Destroy = Library.Function<DestroyFn>("ksDestroyCfgOverview");
};

// The installed library's exports, as the controller plug-in reaches them.
TEST_F(Overview, TheLibraryExportsRefuseWhatTheyDidNotMake)
{
  platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/DriveSetup.so");
  auto create = library.Function<CreateFn>("ksCreateCfgOverview");
  auto destroy = library.Function<DestroyFn>("ksDestroyCfgOverview");
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  EXPECT_EQ(create(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(create(nullptr, nullptr, DriveGroup.get(), SystemGroup.get(), LimitsGroup.get(), TuningGroup.get(),
                   OperationGroup.get(), nullptr),
            nullptr);
  destroy(nullptr);
  // A pointer the library did not make is left alone.
  alignas(16) unsigned char garbage[256] = {0xCD};
  destroy(reinterpret_cast<IDriveSetupPlugin*>(garbage));
  destroy(Form.data());
  EXPECT_FALSE(Form.isNull());

  IDriveSetupPlugin* overview = create(nullptr, nullptr, DriveGroup.get(), SystemGroup.get(), LimitsGroup.get(),
                                       TuningGroup.get(), OperationGroup.get(), OptionalGroup.get());
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->objectName(), "FormCfgOverview");
  EXPECT_EQ(overview->GetPanelId(), 0);
  EXPECT_EQ(overview->GetDatasheetLink("no such product"), "");
  destroy(overview);
  destroy(overview);  // a second time: already gone, ignored
}

// Let go of through the library's export while its apply waits for the drive (the controller page
// does so when it goes): the overview is hidden at once and goes once the apply has ended, which
// leaves the drive as it always does. A second release meanwhile changes nothing.
TEST_F(OverviewFromLibrary, ReleasedWhileApplyingItGoesOnceTheApplyHasEnded)
{
  for (int releases : {1, 2}) {
    SCOPED_TRACE(releases);
    const std::string motor = "MOT-R" + std::to_string(releases);
    SLibraryOverview made;
    ASSERT_NO_FATAL_FAILURE(MakeWithNewMotor(motor, made));
    QPointer<IDriveSetupPlugin>& overview = made.Window;
    QAction* apply = made.Apply;

    bool released = false;
    bool keptInTheWait = false;
    bool hiddenInTheWait = false;
    Sys.OnDelay = [&](unsigned) {
      if (released || overview.isNull())
        return;
      released = true;
      for (int i = 0; i < releases; ++i)
        Destroy(overview.data());
      keptInTheWait = !overview.isNull();
      hiddenInTheWait = keptInTheWait && overview->isHidden();
    };
    apply->trigger();
    Sys.OnDelay = {};
    ASSERT_TRUE(released) << "the apply never waited";
    EXPECT_TRUE(keptInTheWait);
    EXPECT_TRUE(hiddenInTheWait);
    // The apply ran to its end: power stage off, the motor in the drive's settings.
    EXPECT_FALSE(Controller->IsPowerStageEnabled());
    EXPECT_EQ(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, motor);
    EXPECT_TRUE(DriveGroup->GetError().Text.empty()) << DriveGroup->GetError().Text;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overview.isNull());
  }
}

// "Übernehmen" clicked again and the overview let go of in each of the apply's waits in turn (the
// power stage switched off first): the second click starts nothing, the apply runs to its end
// once, and the released overview goes only after it.
TEST_F(OverviewFromLibrary, AClickAndAReleaseInAnyApplyWait)
{
  // One apply of a new motor, clicked again and released at the given wait (none: -1).
  const auto apply = [&](int at, const std::string& motor, int& waits, size_t& nameWrites) {
    SLibraryOverview made;
    ASSERT_NO_FATAL_FAILURE(MakeWithNewMotor(motor, made));
    QPointer<IDriveSetupPlugin>& overview = made.Window;
    QAction* action = made.Apply;
    bool kept = at < 0;
    waits = 0;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ != at || overview.isNull())
        return;
      action->trigger();
      Destroy(overview.data());
      kept = !overview.isNull() && overview->isHidden();
    };
    Drive().ClearRequests();
    action->trigger();
    Sys.OnDelay = {};
    nameWrites = 0;
    for (const auto& [index, sub, value] : Drive().Writes())
      nameWrites += index == 0x6403 ? 1 : 0;
    EXPECT_TRUE(kept) << "released in its wait, the overview went at once";
    EXPECT_FALSE(Controller->IsPowerStageEnabled());
    EXPECT_EQ(Controller->GetDeviceSettings()->GetDriveData()->GetMotor().Name, motor);
    EXPECT_TRUE(DriveGroup->GetError().Text.empty()) << DriveGroup->GetError().Text;
    if (at < 0)
      Destroy(overview.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overview.isNull());
  };
  int waits = 0;
  size_t cleanNameWrites = 0;
  ASSERT_NO_FATAL_FAILURE(apply(-1, "MOT-W", waits, cleanNameWrites));
  ASSERT_GT(waits, 0) << "the apply never waited";
  const int all = waits;
  for (int w = 0; w < all; ++w) {
    SCOPED_TRACE("in wait " + std::to_string(w));
    size_t nameWrites = 0;
    ASSERT_NO_FATAL_FAILURE(apply(w, "MOT-W" + std::to_string(w), waits, nameWrites));
    EXPECT_EQ(nameWrites, cleanNameWrites) << "the second click applied again";
  }
}

// The picture in the README: the overview of an emulated drive under the offscreen platform.
TEST_F(Overview, Screenshot)
{
  Form->resize(760, 560);
  QApplication::processEvents();
  const QString picture = QString::fromUtf8(KS_SCREENSHOT_DIR) + "/config-overview.png";
  EXPECT_TRUE(Form->grab().save(picture));
}

}  // namespace
