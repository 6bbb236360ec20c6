// The trace settings dialog under the offscreen platform on the VX5 family's device
// description: the pages store into the settings clone only on OK, the recorder buffer rule
// keeps the dialog open, the drive's cached object values stay untouched, the TxPDO list, and
// the user's own sources offered in maker mode only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>

#include "CObjDictn.h"
#include "CTraceSettings.h"
#include "FakeDrive.h"
#include "Settings.h"
#include "TFormEditSource.h"
#include "TFormTraceConfig.h"
#include "TFrameMapping.h"
#include "TSettingsData.h"
#include "TestSys.h"

namespace {

namespace fs = std::filesystem;

// The byte size is taken from the data type, so an INTEGER32 entry counts as a 4-byte source, and
// the recorder's buffer limit in the tests follows from that.
SObjEntry Entry(const char* name, int index, int type)
{
  SObjEntry e;
  e.Name = name;
  e.Index = index;
  e.DataType = type;
  e.Size = ObjDataTypeSize(type);
  e.PdoMapping = true;
  return e;
}

// The dialog works on raw pointers to the clone and the dictionary, both owned by this fixture, so
// a dialog has to be gone before they are. Declaration order matters too: Dictn is built on Device
// and is therefore declared after it, which destroys it first.
class FormTraceConfig : public ::testing::Test
{
protected:
  // Puts global state aside before changing it: the system object and the user database path are
  // process-wide. A failed ASSERT in here skips the test body, but GoogleTest still runs TearDown,
  // so both are put back.
  void SetUp() override
  {
    Previous = &GetSys();
    SetSys(&Sys);
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal that follows clears what an earlier process with the same id may have left.
    Folder = fs::temp_directory_path() / ("traceconfig_" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    SavedDatabase = hlp::settings::GetPaths()->User.Database;
    hlp::settings::GetPaths()->User.Database = Folder.string() + "/";
    Device = std::make_unique<CFakeDevice>(nullptr);
    Dictn = std::make_unique<CObjDictn>(Device.get(), &Sys);
    ASSERT_TRUE(Dictn->LoadDescription(std::string(KS_SOURCE_DIR) + "/data/devices/605.0150001-0100.xdc"));

    Settings.EnsureConfigs("Konfiguration", 2);
    Settings.SetAuxFlag(true);
    for (int i = 0; i < 2; ++i) {
      CTraceConfig* config = Settings.GetConfig(i);
      config->GetMappingList()->AddNewMapping(1, 4, 16);
      config->GetMappingList()->AddNewMapping(2, 1, 4);
    }
    const SObjEntry velocity = Entry("Velocity", 0x606C, eObjDataTypeInteger32);
    const SObjEntry status = Entry("Statusword", 0x6041, eObjDataTypeUnsigned16);
    // The first configuration records a 4-byte value and triggers on the status word, while the
    // second records just the status word. The different contents and the explicit buffer of 400
    // let the tests tell which configuration the pages are showing.
    Settings.GetConfig(0)->GetChannelMapping()->AddEntry(&velocity, -1);
    Settings.GetConfig(0)->GetTriggerMapping()->AddEntry(&status, -1);
    Settings.GetConfig(0)->GetRecorder()->SetRecBuf(400);
    Settings.GetConfig(0)->GetRecorder()->SetUseMaxBuf(false);
    Settings.GetConfig(1)->GetChannelMapping()->AddEntry(&status, -1);
    Settings.SetActiveConfig(Settings.GetConfig(0));
    // TxPDO numbers count from 1, whereas the rows of the dialog's list count from 0: 3 and 4 here
    // are rows 2 and 3 there.
    Settings.SetTxPdos({3, 4});
  }
  void TearDown() override
  {
    hlp::settings::GetPaths()->User.Database = SavedDatabase;
    fs::remove_all(Folder);
    // GetSys hands out a const reference while SetSys wants a mutable pointer, hence the cast.
    SetSys(const_cast<ISys*>(Previous));
  }
  // Takes a fresh clone per call, so a test has to change Settings before calling this. The
  // assignment destroys the previous clone, so a dialog from an earlier call must already be
  // closed and destroyed; tests that open two put the first in its own block.
  std::unique_ptr<TFormTraceConfig> Open(bool maker, int txPdos = 8)
  {
    Clone = Settings.Clone();
    auto dialog = std::make_unique<TFormTraceConfig>(nullptr, txPdos, Proposed, Dictn.get(), Clone.get(), maker);
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }
  // The cached values of the recorder's objects in the drive's dictionary.
  std::vector<std::tuple<int64_t, int64_t, std::string>> RecorderCache()
  {
    std::vector<std::tuple<int64_t, int64_t, std::string>> out;
    // An object missing from the dictionary yields -1, -1 and "?" instead of a null access, so the
    // result has six rows either way and two snapshots can be compared directly.
    for (auto [index, sub] : {std::pair{0x2370, 2}, {0x2370, 3}, {0x2370, 5}, {0x2370, 6}, {0x2372, 1}, {0x2372, 2}}) {
      const SObjEntry* e = Dictn->FindObject(index, sub);
      out.emplace_back(e ? e->Value : -1, e ? e->NewValue : -1, e ? e->NewValueText : "?");
    }
    return out;
  }
  // QLineEdit::setText does not emit editingFinished, which normally comes from Return or loss of
  // focus. Emitting it by hand makes the dialog treat the text as a finished entry.
  void Leave(QLineEdit* edit, const QString& text)
  {
    edit->setText(text);
    emit edit->editingFinished();
  }
  std::string SourcesFile() const { return (Folder / "TraceSources.xml").string(); }

  CTestSys Sys;
  const ISys* Previous = nullptr;
  fs::path Folder;
  std::string SavedDatabase;
  std::unique_ptr<CFakeDevice> Device;
  std::unique_ptr<CObjDictn> Dictn;
  CTraceSettings Settings;
  std::unique_ptr<CTraceSettings> Clone;
  std::vector<SObjEntry*> Proposed;
};

TEST_F(FormTraceConfig, OkStoresEveryVisitedConfigurationIntoTheCloneOnly)
{
  // Taken before the dialog exists, so that values touched merely by opening it would show up as
  // well.
  const auto cache = RecorderCache();
  auto dialog = Open(false);
  EXPECT_EQ(dialog->EditBuffer->text(), "400");
  EXPECT_EQ(dialog->LabelTitle->text(), "Konfiguration 1 - Datenquellen");
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(0, 2));
  EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheetRec);
  EXPECT_EQ(dialog->LinkLabelTrigSrc->text(), "<a href=\"#\">Statusword</a>");
  Leave(dialog->EditBuffer, "256");
  Leave(dialog->EditTrigThreshold, "-70");
  Leave(dialog->EditTrigDelay, "40000");  // outside INTEGER16: the last valid text comes back
  EXPECT_EQ(dialog->EditTrigDelay->text(), "0");
  dialog->ComboBoxTrigEdge->setCurrentIndex(1);
  dialog->ComboBoxTriggerMode->setCurrentIndex(1);
  Leave(dialog->EditANDMask, "0x00FF");

  // To the second configuration: the first is stored into the clone, the pages show the second.
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(1, 1));
  EXPECT_EQ(Clone->GetActiveConfig(), Clone->GetConfig(1));
  EXPECT_EQ(Clone->GetConfig(0)->GetRecorder()->GetRecBuf(), 256);
  // SetUp gave the second configuration no buffer size. 512 is neither the 256 just typed nor the
  // original 400, which proves that the page was reloaded.
  EXPECT_EQ(dialog->EditBuffer->text(), "512");
  EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheetLog);
  dialog->RadioButtonTimeBasePC->setChecked(true);
  EXPECT_TRUE(dialog->ComboBoxLogSampleTime->isEnabled());
  dialog->ComboBoxLogSampleTime->setCurrentText("250");
  dialog->RadioButtonBufLin->setChecked(true);
  dialog->CheckListBoxPdo->item(0)->setCheckState(Qt::Checked);
  dialog->CheckListBoxPdo->item(3)->setCheckState(Qt::Unchecked);

  // done(1) is the OK path, 1 being QDialog::Accepted. It has to store the second configuration,
  // which is still on show; the first went into the clone when the tree moved on.
  dialog->done(1);
  EXPECT_EQ(dialog->result(), 1);
  const CTriggerSet& trig = Clone->GetConfig(0)->GetRecorder()->GetTrigger();
  EXPECT_EQ(trig.Threshold, -70);
  EXPECT_EQ(trig.Edge, 1);
  // INTEGER16 ends at 32767, so the 40000 typed above was refused and the delay is stored as the 0
  // it fell back to.
  EXPECT_EQ(trig.Delay, 0);
  EXPECT_TRUE(trig.LogicTrigger);
  EXPECT_EQ(trig.AndMask, 0xFF);
  EXPECT_TRUE(Clone->GetConfig(1)->GetLogger()->GetLogTimebasePC());
  EXPECT_EQ(Clone->GetConfig(1)->GetLogger()->GetLogTs(), 250);
  EXPECT_TRUE(Clone->GetTotBufIsLin());
  // Started as 3 and 4; ticking row 0 adds 1 and clearing row 3 removes 4, which leaves 1 and 3.
  EXPECT_EQ(Clone->GetTxPdos(), (std::vector<int>{1, 3}));

  // The live settings and the drive's cached object values are as they were.
  EXPECT_EQ(Settings.GetConfig(0)->GetRecorder()->GetRecBuf(), 400);
  EXPECT_EQ(Settings.GetActiveConfig(), Settings.GetConfig(0));
  EXPECT_EQ(RecorderCache(), cache);
  EXPECT_TRUE(Sys.Messages.empty());
}

// The general page belongs to no configuration: passing it on the way from one configuration's
// page to another's stores each edit into its own configuration.
TEST_F(FormTraceConfig, EditsMadeAroundTheGeneralPageGoToTheirOwnConfiguration)
{
  auto dialog = Open(false);
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(1, 2));
  EXPECT_EQ(Clone->GetActiveConfig(), Clone->GetConfig(1));
  Leave(dialog->EditBuffer, "128");
  dialog->TreeView1->setCurrentItem(dialog->TreeView1->topLevelItem(0));
  EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheetGeneral);
  // The second configuration stays active while the general page is shown, so an edit made before
  // the detour still has an owner.
  EXPECT_EQ(Clone->GetActiveConfig(), Clone->GetConfig(1));
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(1, 1));
  EXPECT_EQ(dialog->LabelTitle->text(), "Konfiguration 2 - Logger");
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(1, 2));
  EXPECT_EQ(dialog->EditBuffer->text(), "128");
  // Through the general page to the first configuration: the second keeps its edit.
  dialog->TreeView1->setCurrentItem(dialog->TreeView1->topLevelItem(0));
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(0, 2));
  EXPECT_EQ(dialog->EditBuffer->text(), "400");
  Leave(dialog->EditBuffer, "300");
  // The first configuration is the one on show, so OK stores its 300. The 128 must already be in
  // the clone from leaving the second configuration.
  dialog->done(1);
  EXPECT_EQ(Clone->GetConfig(1)->GetRecorder()->GetRecBuf(), 128);
  EXPECT_EQ(Clone->GetConfig(0)->GetRecorder()->GetRecBuf(), 300);
}

TEST_F(FormTraceConfig, CancelAndTooLargeBuffersStoreNothing)
{
  const auto cache = RecorderCache();
  auto dialog = Open(false);
  // 4-byte source: 512 values at most; the dialog stays open on the recorder page.
  Leave(dialog->EditBuffer, "513");
  dialog->done(1);
  // 0 is the result a dialog starts with, so the refused OK has set none.
  EXPECT_EQ(dialog->result(), 0);
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].Text.find("512"), std::string::npos) << Sys.Messages[0].Text;
  // The dialog had opened on the data sources page; the refusal itself brings the recorder page to
  // the front, where the faulty field is.
  EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheetRec);
  EXPECT_EQ(Clone->GetConfig(0)->GetRecorder()->GetRecBuf(), 400);
  // Nor may the tree leave the configuration.
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(1));
  EXPECT_EQ(Clone->GetActiveConfig(), Clone->GetConfig(0));
  EXPECT_EQ(Sys.Messages.size(), 2u);

  // "Gesamten Gerätepuffer verwenden" fills the largest buffer that fits and locks the field.
  dialog->CheckBoxMaxRecBuf->click();
  EXPECT_EQ(dialog->EditBuffer->text(), "512");
  EXPECT_FALSE(dialog->EditBuffer->isEnabled());
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(1));
  EXPECT_EQ(Clone->GetConfig(0)->GetRecorder()->GetRecBuf(), 512);
  // The tests use 2 as the cancel code, which differs from QDialog::Rejected (0). The clone keeps
  // the 512 already stored on leaving the configuration; cancelling does not roll it back.
  dialog->done(2);
  EXPECT_EQ(dialog->result(), 2);
  EXPECT_EQ(Settings.GetConfig(0)->GetRecorder()->GetRecBuf(), 400) << "the caller drops the clone";
  EXPECT_EQ(RecorderCache(), cache);
}

// A drive without the logic trigger: a configuration stored with it keeps its masks through OK.
TEST_F(FormTraceConfig, WithoutTheLogicTriggerTheStoredMasksAreKept)
{
  // Has to come before Open, since the dialog sees a clone taken at that moment.
  Settings.SetAuxFlag(false);
  CTriggerSet& trig = Settings.GetConfig(0)->GetRecorder()->GetTrigger();
  trig.LogicTrigger = true;
  trig.AndMask = 0x00FF;
  trig.OrMask = 0x0F00;
  auto dialog = Open(false);
  dialog->TreeView1->setCurrentItem(dialog->ConfigNode(0, 2));
  EXPECT_FALSE(dialog->ComboBoxTriggerMode->isEnabled());
  EXPECT_TRUE(dialog->EditANDMask->isVisible());
  EXPECT_EQ(dialog->EditANDMask->text(), "0x00FF");
  EXPECT_EQ(dialog->EditORMask->text(), "0x0F00");
  EXPECT_TRUE(dialog->EditANDMask->isReadOnly());
  EXPECT_TRUE(dialog->EditORMask->isReadOnly());

  // OK writes the page back although the mode box is disabled and the masks are read-only. The
  // flag and both masks must come through that unchanged.
  dialog->done(1);
  ASSERT_EQ(dialog->result(), 1);
  const CTriggerSet& stored = Clone->GetConfig(0)->GetRecorder()->GetTrigger();
  EXPECT_TRUE(stored.LogicTrigger);
  EXPECT_EQ(stored.AndMask, 0x00FF);
  EXPECT_EQ(stored.OrMask, 0x0F00);
}

TEST_F(FormTraceConfig, TxPdoListFollowsTheDrivesCount)
{
  {
    auto dialog = Open(false, 8);
    ASSERT_EQ(dialog->CheckListBoxPdo->count(), 8);
    EXPECT_EQ(dialog->CheckListBoxPdo->item(7)->text(), "TxPDO8");
    // Rows 2 and 3 stand for TxPDO3 and TxPDO4, the two set in SetUp.
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(dialog->CheckListBoxPdo->item(i)->checkState() == Qt::Checked, i == 2 || i == 3) << i;
  }
  auto dialog = Open(false, 0);
  // isHidden() asks about the panel itself; isVisible() would also be false merely because its
  // page is not the current tab.
  EXPECT_TRUE(dialog->StackPanelPdo->isHidden());
  dialog->done(1);
  // With no TxPDOs on the drive, OK empties the list even though the settings came in with 3 and
  // 4.
  EXPECT_TRUE(Clone->GetTxPdos().empty());
}

TEST_F(FormTraceConfig, UserSourcesAreOfferedInMakerModeOnlyAndKeptOnCancel)
{
  {
    // The block closes the stream, so the records are on disk before they are loaded.
    std::ofstream file(SourcesFile());
    file << "<?xml version=\"1.0\"?>\n<Trace>\n<UserSources>\n"
            "<Source0>,A,UserDefined,8552,0,3,0,0,1,0,</Source0>\n"
            "<Source1>,B,UserDefined,8553,0,3,0,0,1,0,</Source1>\n"
            "<Source2>,C,UserDefined,8554,0,3,0,0,1,0,</Source2>\n"
            "</UserSources>\n</Trace>\n";
  }
  TUserSources before;
  ASSERT_TRUE(LoadUserSources(SourcesFile(), before).empty());
  ASSERT_EQ(before.size(), 3u);
  {
    auto dialog = Open(false);
    EXPECT_EQ(dialog->FrameMappingSrc->PageControlObj->count(), 2);
    EXPECT_EQ(dialog->GetUserSourceView(), nullptr);
    // The sources are loaded without maker mode too; what is missing is the tab and its view.
    EXPECT_EQ(dialog->GetUserSources().size(), 3u);
    dialog->done(2);
  }
  auto dialog = Open(true);
  ASSERT_EQ(dialog->FrameMappingSrc->PageControlObj->count(), 3);
  EXPECT_EQ(dialog->FrameMappingSrc->PageControlObj->tabText(2), "Benutzerdefiniert");
  QTreeWidget* view = dialog->GetUserSourceView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->topLevelItemCount(), 3);

  // A new source through the source editor.
  QTimer::singleShot(0, [] {
    auto* editor = qobject_cast<TFormEditSource*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    editor->EditName->setText("Fix");
    editor->ComboBoxSourceType->setCurrentIndex(1);
    editor->EditFixVal->setText("12");
    editor->accept();
  });
  view->clearSelection();
  // The popup handler sets which actions are visible from the current selection, so it is called
  // again after the selection changes. With nothing selected, a source can be added but not
  // deleted.
  dialog->PopupMenuSourcesPopup();
  EXPECT_TRUE(dialog->ActionNewSource->isVisible());
  EXPECT_FALSE(dialog->ActionDelSourceMenu->isVisible());
  dialog->ActionNewSourceExecute(true);
  ASSERT_EQ(view->topLevelItemCount(), 4);

  // Removing the first source focuses the new first one.
  view->setCurrentItem(view->topLevelItem(0));
  // A tree widget keeps the current item and the selection as separate states, so the test sets
  // both explicitly.
  view->topLevelItem(0)->setSelected(true);
  dialog->PopupMenuSourcesPopup();
  EXPECT_TRUE(dialog->ActionDelSourceMenu->isVisible());
  dialog->ActionDelSourceMenuExecute();
  ASSERT_EQ(view->topLevelItemCount(), 3);
  EXPECT_EQ(view->currentItem(), view->topLevelItem(0));
  EXPECT_EQ(dialog->GetUserSources().front()->Name, "B");

  dialog->done(2);
  // Destroys the dialog before the file is read, so that closing and destruction have both
  // finished.
  dialog.reset();
  TUserSources after;
  ASSERT_TRUE(LoadUserSources(SourcesFile(), after).empty());
  // Three sources, plus Fix, minus A, leaves B, C and Fix. Cancel drops the settings but not the
  // edits to the user's sources.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0]->Name, "B");
  EXPECT_EQ(after[2]->Name, "Fix");
}

TEST_F(FormTraceConfig, AFileWithUnreadableRecordsIsNotRewrittenUnchanged)
{
  // The second record lacks the closing comma that the first one has, and the dialog loads one
  // source out of the two.
  const std::string text = "<?xml version=\"1.0\"?>\n<Trace>\n<UserSources>\n"
                            "<Source0>,A,UserDefined,8552,0,3,0,0,1,0,</Source0>\n"
                            "<Source1>,Ten,UserDefined,1,0,3,0,0,1,0</Source1>\n"
                            "</UserSources>\n</Trace>\n";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the dialog reads it.
  std::ofstream(SourcesFile()) << text;
  {
    auto dialog = Open(true);
    EXPECT_EQ(dialog->GetUserSources().size(), 1u);
    EXPECT_EQ(Sys.Messages.size(), 1u) << "the record left out is named";
    // Closes with OK on purpose: writing back the one loaded source would lose the record Ten for
    // good.
    dialog->done(1);
  }
  std::ifstream in(SourcesFile());
  // Compares the whole text, so even a rewrite with the same sources in another layout would fail.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

}  // namespace
