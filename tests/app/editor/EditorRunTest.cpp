// The BASIC page end to end under the offscreen platform: the editor window bound to the
// program sequences of the scripted VX5 drive through the real protocol stack. A program with
// an include is written, checked, downloaded and stored, halts inside its include, shows the
// call stack and its variables, steps back into its own text and runs to its end; a run-time
// error inside the include is shown with its file and the calling line.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>

#include "EditorDialogs.h"
#include "FraEditorBas.h"
#include "FailureSweep.h"
#include "FileNames.h"
#include "FrmEditor.h"
#include "ProgSeqFixture.h"
#include "StringTable.h"
#include "TCategoryPanel.h"
#include "UiTestSys.h"

namespace {

class EditorRun : public ProgSeqFixture
{
protected:
  void SetUp() override
  {
    ProgSeqFixture::SetUp();
    editor::SetAskHook([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      Questions.push_back(text.toStdString());
      return Answer;
    });
  }
  void TearDown() override
  {
    Window.reset();
    editor::SetAskHook({});
    ProgSeqFixture::TearDown();
  }
  // The drive's description names the interpreter's call stack (0x3006): functions and DIM are
  // allowed, and the page reads the stack when the program halts. With 0x2322 too the drive
  // takes the whole language (ERROR among it).
  void WithCallStack(bool fullLanguage = false)
  {
    IObjDictn* dictn = CANopen->GetObjDictn();
    if (fullLanguage)
      dictn->GetOrAddObject({0x2322, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF});
    dictn->GetOrAddObject({0x3006, 0, eObjDataTypeUnsigned8, 0, 8});
    for (uint16_t k = 1; k <= 8; ++k)
      dictn->GetOrAddObject({0x3006, k, eObjDataTypeUnsigned16, 0, 0xFFFF});
  }
  // The window bound to the drive as the controller page binds it.
  void Start(CProgSeqVX5& seq)
  {
    Window = std::make_unique<TFormEditor>(nullptr, nullptr);
    Window->resize(1100, 640);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Window->AddExecutor(&seq);
    Window->SetActiveExecutor(&seq, 8);
    Window->SetProgramFolder(Folder.substr(0, Folder.size() - 1));
  }
  TFrameEditorBas* Open(const std::string& file) { return dynamic_cast<TFrameEditorBas*>(Window->OpenFile(file)); }
  // The offset of the first line of the drive's program in slot that holds text.
  int OffsetOf(int slot, const std::string& text)
  {
    const std::string program = Program->Slot(slot).Text;
    const size_t at = program.find(text);
    return at == std::string::npos ? -1 : static_cast<int>(program.rfind('\n', at) + 1);
  }

  CUiTestSys HandlerErrors;
  std::unique_ptr<TFormEditor> Window;
  std::vector<std::string> Questions;
  QMessageBox::StandardButton Answer = QMessageBox::Ok;
};

}  // namespace

TEST_F(EditorRun, DownloadRunBreakpointVariableStepContinueAndStore)
{
  CProgSeqVX5& seq = Make();
  // The scripted drive has no call stack: language level 1, so no DIM.
  EXPECT_EQ(seq.GetLanguageLevel(), 1);
  WriteFile("Lib.bi", "#DEFINE TOP 3\r\n");
  const std::string main =
      WriteFile("Main.bas", "#INCLUDE \"Lib.bi\"\r\na = 1\r\nz = 2\r\na = TOP\r\nz = 4\r\na = 5\r\n");
  const std::string folder = Folder.substr(0, Folder.size() - 1);

  Window = std::make_unique<TFormEditor>(nullptr, nullptr);
  Window->resize(1000, 600);
  Window->show();
  Window->AddExecutor(&seq);
  Window->SetActiveExecutor(&seq, 8);
  Window->SetProgramFolder(folder);
  auto* page = dynamic_cast<TFrameEditorBas*>(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetExecutor(), &seq);
  EXPECT_TRUE(page->ActionRun->isEnabled());

  // Stored into the slot the drive proposes (the scripted drive runs stored programs only).
  ASSERT_TRUE(page->DownloadProgram());
  EXPECT_EQ(Program->Slot(1).Text.rfind("REM <File: ", 0), 0u);
  EXPECT_EQ(seq.GetProgNrOfFile(main), 1);

  // A breakpoint on line 4, then Run: download, breakpoint, start.
  page->ToggleBreakpoint(3);
  EXPECT_EQ(page->GetBreakpointLine(), 4);
  page->ActionRunExecute();
  EXPECT_TRUE(Questions.empty()) << Questions.front();
  EXPECT_TRUE(std::filesystem::exists(main + ".out"));
  Program->Advance(10);
  ASSERT_TRUE(Cycle([&] { return seq.GetState() == 2 && page->GetMarkedLine() == 4; }));
  EXPECT_TRUE(page->IsRunMode());
  EXPECT_TRUE(page->IsEditLocked());
  EXPECT_EQ(page->StatusText(0), "Status: Halted");

  // The variable z is the drive's variable 25.
  ASSERT_TRUE(seq.WriteVariable(25, -7));
  int32_t value = 0;
  ASSERT_TRUE(page->ReadProgramVariable("z", value));
  EXPECT_EQ(value, -7);
  EXPECT_EQ(page->CallStackList()->count(), 0);

  // One step shows the next line of the page's own text.
  page->ActionSingleStepExecute();
  EXPECT_EQ(page->GetMarkedLine(), 5);

  // Continue: no new download, the program runs to its end and the page leaves run mode.
  page->ActionRunExecute();
  Program->Advance(20);
  ASSERT_TRUE(Cycle([&] { return seq.GetState() == 0 && !page->IsRunMode(); }));
  EXPECT_FALSE(page->IsEditLocked());
}

TEST_F(EditorRun, ABuildErrorMarksTheLineAndLoadsNothing)
{
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Bad.bas", "x = 1\r\nGOTO Nowhere\r\n");
  Window = std::make_unique<TFormEditor>(nullptr, nullptr);
  Window->show();
  Window->AddExecutor(&seq);
  Window->SetActiveExecutor(&seq, 8);
  Window->SetProgramFolder(Folder.substr(0, Folder.size() - 1));
  auto* page = dynamic_cast<TFrameEditorBas*>(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  page->ActionRunExecute();
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].rfind("Line 2:", 0), 0u) << Questions[0];
  EXPECT_EQ(page->GetMarkedLine(), 2);
  EXPECT_FALSE(page->IsRunMode());
  EXPECT_TRUE(Program->Commands().empty() || seq.GetCurrentProgram() == 0);
}

TEST_F(EditorRun, AnIncludeFromOutsideTheFoldersIsNamedAndNeverLoaded)
{
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Out.bas", "#INCLUDE \"/etc/passwd\"\r\nx = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->DownloadProgram());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("Line 1:"), std::string::npos) << Questions[0];
  EXPECT_NE(Questions[0].find("\"/etc/passwd\""), std::string::npos) << Questions[0];
  EXPECT_EQ(page->GetMarkedLine(), 1);
  for (int slot = 1; slot <= 8; ++slot)
    EXPECT_EQ(Program->Slot(slot).Text.find("root:"), std::string::npos) << slot;
  EXPECT_LE(seq.GetProgNrOfFile(main), 0);
}

TEST_F(EditorRun, FileListMenuMovesAutoStartsReadsBackAndClears)
{
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Main.bas", "a = 1\r\nz = 2\r\n");
  Window = std::make_unique<TFormEditor>(nullptr, nullptr);
  Window->show();
  Window->AddExecutor(&seq);
  Window->SetActiveExecutor(&seq, 8);
  Window->SetProgramFolder(Folder.substr(0, Folder.size() - 1));
  auto* page = dynamic_cast<TFrameEditorBas*>(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  ASSERT_EQ(seq.GetProgNrOfFile(main), 1);

  Window->AddFileEntry(0, "Main.bas", "1");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  ASSERT_TRUE(Window->PrepareListMenu());
  EXPECT_TRUE(Window->Speicherplatz1->actions()[0]->isChecked());
  EXPECT_FALSE(Window->AutoStart1->isChecked());
  Window->AutoStart1Click();
  EXPECT_EQ(Program->AutoStart(), 1);
  ASSERT_TRUE(Window->PrepareListMenu());
  EXPECT_TRUE(Window->AutoStart1->isChecked());

  // Moving the program clears the auto start that pointed at its old slot.
  Window->MoveSelectedToSlot(4);
  EXPECT_EQ(Program->Slot(4).Text.rfind("REM <File: ", 0), 0u);
  EXPECT_TRUE(Program->Slot(1).Text.empty());
  EXPECT_EQ(seq.GetProgNrOfFile(main), 4);
  EXPECT_LE(Program->AutoStart(), 0);

  // A program of a source elsewhere comes back as an image in the program folder.
  Program->Preload(6, 4096, "REM <File: Elsewhere/Far.bas,2026-12-01 10:00>\nA=1\n");
  Window->ActionUploadProgSeqsExecute();
  EXPECT_TRUE(std::filesystem::exists(Folder + "Far.bas.out"));
  EXPECT_FALSE(std::filesystem::exists(Folder + "Main.bas.out.out"));
  EXPECT_EQ(seq.GetProgNrOfFile(Folder + "Far.bas.out"), 6);

  Window->ActionClearProgMemoryExecute();  // the hook answers Ok: not Yes, nothing happens
  EXPECT_FALSE(Program->Slot(4).Text.empty());
}

// "Run automatically" that the drive does not take is said: the program does not start by itself.
TEST_F(EditorRun, AnAutoStartTheDriveRefusesIsSaid)
{
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  Window->AddFileEntry(0, "Main.bas", "1");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  Link.Drive->OnWrite(0x3002, 0, [](const std::vector<uint8_t>&) { return e2e::SSdoReply::Refused(e2e::kAbortNotNow); });
  Questions.clear();
  ASSERT_TRUE(Window->PrepareListMenu());
  Window->AutoStart1Click();
  EXPECT_LE(Program->AutoStart(), 0);
  ASSERT_EQ(Questions.size(), 1u) << "the refusal is not said";
  EXPECT_EQ(Questions.front(), LoadText(18404));
  ASSERT_TRUE(Window->PrepareListMenu());
  EXPECT_FALSE(Window->AutoStart1->isChecked());
}

TEST_F(EditorRun, AChosenSlotThatHoldsAnotherProgramKeepsTheAutoStart)
{
  Program->Preload(5, 8192, "REM <File: Other.bas,1>\nB=1\n");
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  ASSERT_EQ(seq.GetProgNrOfFile(main), 1);
  // Stored, the page checks again as the user types.
  page->Memo()->setCursorPosition(0, 0);
  page->Memo()->insert(" ");
  EXPECT_TRUE(page->IsCheckPending());

  Window->AddFileEntry(0, "Main.bas", "1");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  ASSERT_TRUE(Window->PrepareListMenu());
  Window->AutoStart1Click();
  ASSERT_EQ(Program->AutoStart(), 1);
  ASSERT_TRUE(Window->PrepareListMenu());
  ASSERT_TRUE(Window->AutoStart1->isChecked());
  // Slot 5 holds another program: nothing moves, so the drive still starts this one.
  Window->MoveSelectedToSlot(5);
  EXPECT_EQ(Program->Slot(5).Text, "REM <File: Other.bas,1>\nB=1\n");
  EXPECT_EQ(seq.GetProgNrOfFile(main), 1);
  EXPECT_EQ(Program->AutoStart(), 1);
}

TEST_F(EditorRun, WithEverySlotTakenNoProgramIsReplacedUnasked)
{
  for (int slot = 1; slot <= 8; ++slot)
    Program->Preload(slot, static_cast<uint16_t>((slot - 1) * 1024),
                     "REM <File: Other" + std::to_string(slot) + ".bas,1>\nB=1\n");
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);

  // Storing would replace a program the user did not pick: refused with the reason.
  EXPECT_FALSE(page->DownloadProgram());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("belegt"), std::string::npos) << Questions[0];
  // A run asks first; No loads nothing.
  Questions.clear();
  Answer = QMessageBox::No;
  EXPECT_FALSE(page->DownloadForRun());
  ASSERT_EQ(Questions.size(), 1u);
  // Yes loads it for this run only: no record sends it into slot 1 later.
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(page->DownloadForRun());
  EXPECT_EQ(Files()->GetProgCount(), 0u);
  EXPECT_FALSE(seq.StoreProgram(0));
  EXPECT_FALSE(page->RemoveFromDrive());
  for (int slot = 1; slot <= 8; ++slot)
    EXPECT_EQ(Program->Slot(slot).Text, "REM <File: Other" + std::to_string(slot) + ".bas,1>\nB=1\n") << slot;
}

TEST_F(EditorRun, AFailedStoreSaysWhichProgramsTheDriveLost)
{
  Program->Preload(2, 200, "REM <File: Two.bas,1>\nB=1\n");
  CProgSeqVX5& seq = Make();
  std::string text = "a = 1\r\n";
  for (int i = 0; i < 60; ++i)
    text += "b = " + std::to_string(i) + "\r\n";
  const std::string main = WriteFile("Main.bas", text);
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  // The program no longer fits before slot 2: both move, and the drive refuses the first
  // store and then the start address that would point slot 2 back to its program.
  Program->RefuseStoresAfter(0, true);
  EXPECT_FALSE(page->DownloadProgram());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("P2 (Two.bas)"), std::string::npos) << Questions[0];
  EXPECT_LT(seq.GetProgNrOfFile(main), 0) << "not recorded as stored";
}

// "Speichern im Gerät" again after a change, every request of it refused or never answered:
// the failure is shown, the record keeps the program stored before, the page checks again as
// the user types, and another file's program stays whole.
TEST_F(EditorRun, FailureSweepOfTheStoreOfAChangedProgram)
{
  const std::string other = "REM <File: Other.bas,1>\nB=1\n";
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  TFrameEditorBas* page = nullptr;
  std::string stored, stamp;
  bool result = false;
  e2e::CFailureSweep sweep(*Link.Drive);
  sweep.Reset = [&] {
    Window.reset();
    ResetPrograms({{2, 4096, other}});
    WriteFile("Main.bas", "a = 1\r\n");
    Start(Make());
    page = Open(main);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->DownloadProgram());
    stored = Program->Slot(1).Text;
    stamp = Files()->FindProgBySlot(1)->GetTimeStamp();
    page->Memo()->setCursorPosition(0, 0);
    page->Memo()->insert("z = 2\r\n");
    Questions.clear();
  };
  sweep.Run = [&](const e2e::SSweepCase&) { result = page->DownloadProgram(); };
  sweep.Check = [&](const e2e::SSweepCase& c) {
    const std::string now = Program->Slot(1).Text;
    EXPECT_EQ(Program->Slot(2).Text, other);
    EXPECT_EQ(Program->Slot(2).Start, 4096);
    EXPECT_EQ(Seq->GetProgNrOfFile(main), 1);
    if (result) {
      EXPECT_NE(now.find("z = 2"), std::string::npos) << now;
      EXPECT_TRUE(Questions.empty());
    } else {
      EXPECT_NE(c.Kind, e2e::SSweepCase::Clean);
      EXPECT_EQ(Questions.size(), 1u) << "the failure is shown";
      EXPECT_TRUE(now == stored || now.find("z = 2") != std::string::npos) << "whole: " << now;
      EXPECT_EQ(Files()->FindProgBySlot(1)->GetTimeStamp(), stamp) << "not the new program's";
    }
    page->Memo()->insert(" ");
    EXPECT_TRUE(page->IsCheckPending()) << "the check is on again";
  };
  sweep.SweepRequests();
}

// The first store of a file, and its download for a run, while the drive holds programs the
// file list does not know (from another PC), every request refused or never answered: neither
// of them is replaced, and the file is recorded only for the slot the drive confirmed its
// program in (stored) or a free one it waits for (run).
TEST_F(EditorRun, FailureSweepOfAFirstStoreBesideProgramsTheListDoesNotKnow)
{
  const std::string one = "REM <File: One.bas,1>\nB=1\n";
  const std::string two = "REM <File: Two.bas,1>\nB=2\n";
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  for (const bool forRun : {false, true}) {
    SCOPED_TRACE(forRun ? "download for a run" : "store");
    TFrameEditorBas* page = nullptr;
    bool result = false;
    e2e::CFailureSweep sweep(*Link.Drive);
    sweep.Reset = [&] {
      Window.reset();
      ResetPrograms({{1, 0, one}, {2, 512, two}});
      Start(Make());
      page = Open(main);
      ASSERT_NE(page, nullptr);
      Questions.clear();
    };
    sweep.Run = [&](const e2e::SSweepCase&) { result = forRun ? page->DownloadForRun() : page->DownloadProgram(); };
    sweep.Check = [&](const e2e::SSweepCase& c) {
      EXPECT_EQ(Program->Slot(1).Text, one);
      EXPECT_EQ(Program->Slot(2).Text, two);
      const int recorded = Seq->GetProgNrOfFile(main);
      if (result && forRun) {
        EXPECT_LE(recorded, -103) << "waits for a free slot";
        EXPECT_GE(recorded, -108);
        EXPECT_TRUE(Program->Slot(-100 - recorded).Text.empty());
      } else if (result) {
        ASSERT_GE(recorded, 3);
        EXPECT_NE(Program->Slot(recorded).Text.find("a = 1"), std::string::npos);
      } else {
        EXPECT_NE(c.Kind, e2e::SSweepCase::Clean);
        EXPECT_EQ(Questions.size(), 1u) << "the failure is shown";
        EXPECT_LE(recorded, 0) << "not recorded as stored";
        EXPECT_GT(recorded, -100) << "no slot waits for it";
      }
    };
    sweep.SweepRequests();
  }
}

TEST_F(EditorRun, TheWaitCursorGoesWhenTheReadBackFails)
{
  // An executor that throws while the stored programs are read back.
  struct CThrowingSeq : CProgSeqVX5
  {
    using CProgSeqVX5::CProgSeqVX5;
    bool GetProgramText(int, std::string&, std::string&) override { throw std::runtime_error("drive gone"); }
  };
  Program->Preload(1, 0, "REM <File: Far.bas,1>\nA=1\n");
  CThrowingSeq seq(CANopen.get(), Device.get(), Files(), Folder);
  Start(seq);
  EXPECT_THROW(Window->ActionUploadProgSeqsExecute(), std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Window.reset();
}

TEST_F(EditorRun, WrittenCheckedStoredHaltedInItsIncludeSteppedAndRunToItsEnd)
{
  CProgSeqVX5& seq = Make();
  WithCallStack();
  ASSERT_EQ(seq.GetLanguageLevel(), 2);
  WriteFile("Lib.bi", "#DEFINE GAIN 3\r\nFUNCTION Scale(v)\r\nDIM t\r\nt = v * GAIN\r\nRETURN t\r\nEND FUNCTION\r\n");
  Start(seq);

  // The user writes a new program that uses the include, and saves it into the drive's folder.
  auto* page = dynamic_cast<TFrameEditorBas*>(Window->NewFile(".bas"));
  ASSERT_NE(page, nullptr);
  page->Memo()->setFocus();
  page->Memo()->selectAll();
  for (const char* line : {"#INCLUDE \"Lib.bi\"", "a = 1", "b = Scale(a)", "c = b + 1", "END"}) {
    QTest::keyClicks(page->Memo(), line);
    QTest::keyClick(page->Memo(), Qt::Key_Return);
  }
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Main"); };
  QTest::keyClick(page->Memo(), Qt::Key_S, Qt::ControlModifier);
  const std::string main = Folder + "Main.bas";
  ASSERT_EQ(page->GetFileName(), main);

  // Checked: the include is found and the checker has nothing to say.
  page->TimerSyntaxCheckTimer();
  page->TimerSyntaxCheckTimer();
  EXPECT_TRUE(page->GetIncludeMessages().empty());
  EXPECT_EQ(page->GetIncludedFileList(), std::vector<std::string>{Folder + "Lib.bi"});
  EXPECT_TRUE(page->StatusText(4).isEmpty()) << page->StatusText(4).toStdString();

  // "Download and store" from its tool button.
  auto* store = Window->findChild<QToolButton*>(QStringLiteral("ToolButtonProgDL"));
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->isEnabled());
  QTest::mouseClick(store, Qt::LeftButton);
  EXPECT_TRUE(Questions.empty()) << Questions.front();
  EXPECT_EQ(Program->Slot(1).Text.rfind("REM <File: ", 0), 0u);
  EXPECT_EQ(seq.GetProgNrOfFile(main), 1);
  ASSERT_TRUE(Cycle([&] { return seq.GetCurrentProgram() == 1; }));
  // The list as the controller page fills it after the store.
  Window->SetProgramFolder(Folder.substr(0, Folder.size() - 1));
  Window->AddFileEntry(0, "Main.bas", std::to_string(seq.GetProgNrOfFile(main)));
  Window->AddFileEntry(2, "Lib.bi", "0");
  Window->AddFileEntry(0, "", "2");

  // Run; the drive halts at a breakpoint inside the include's function.
  const int inside = OffsetOf(1, "* 3");
  ASSERT_GT(inside, 0);
  page->ActionRun->trigger();
  ASSERT_TRUE(seq.SetBreakpoint(inside));
  ASSERT_TRUE(seq.WriteVariable(1, 3));
  Program->Advance(10);
  ASSERT_TRUE(Cycle([&] { return seq.GetState() == 2 && page->StatusText(0) == "Status: Halted"; }));
  EXPECT_EQ(Program->Position(), inside);
  EXPECT_TRUE(page->IsRunMode());
  // No line of the page is marked: the program stands in the include. The call stack names the
  // page's line that called into it.
  EXPECT_EQ(page->GetMarkedLine(), -1);
  EXPECT_TRUE(page->StatusText(1).isEmpty());
  EXPECT_FALSE(page->CallStackPanel()->IsCollapsed());
  ASSERT_EQ(page->CallStackList()->count(), 1);
  EXPECT_EQ(page->CallStackList()->item(0)->text(), ": Line 3");

  // The variables: b picked with the keyboard is read from the drive, a new value is written.
  QComboBox* variables = page->VariableList();
  variables->setFocus();
  QTest::keyClicks(variables, "b");
  EXPECT_EQ(variables->currentText(), "b");
  EXPECT_EQ(page->ValueEdit()->text(), "3");
  ASSERT_TRUE(page->ValueEdit()->isEnabled());
  page->ValueEdit()->setText("41");
  QTest::keyClick(page->ValueEdit(), Qt::Key_Return);
  EXPECT_EQ(Program->Variable(1), 41);
  EXPECT_EQ(page->ValueEdit()->text(), "41");

  QApplication::processEvents();
  if (const char* path = std::getenv("KS_EDITOR_HALT_SCREENSHOT")) {
    EXPECT_TRUE(Window->grab().save(QString::fromUtf8(path), "PNG"));
  }

  // A double click on the entry leads to the calling line.
  const QPoint entry = page->CallStackList()->visualItemRect(page->CallStackList()->item(0)).center();
  QTest::mouseClick(page->CallStackList()->viewport(), Qt::LeftButton, {}, entry);
  QTest::mouseDClick(page->CallStackList()->viewport(), Qt::LeftButton, {}, entry);
  EXPECT_EQ(page->GetMarkedLine(), 3);

  // A step leaves the include and stops on the page's next line; the variable is read anew.
  ASSERT_TRUE(seq.WriteVariable(1, 9));
  page->ActionSingleStep->trigger();
  EXPECT_EQ(page->GetMarkedLine(), 4);
  EXPECT_TRUE(Program->CallStack().empty());
  EXPECT_EQ(page->CallStackList()->count(), 0);
  EXPECT_EQ(page->ValueEdit()->text(), "9");

  // Run on: no new download, the program ends and the page leaves run mode.
  const size_t commands = Program->Commands().size();
  page->ActionRun->trigger();
  Program->Advance(20);
  ASSERT_TRUE(Cycle([&] { return seq.GetState() == 0 && !page->IsRunMode(); }));
  EXPECT_EQ(Program->Commands().size(), commands + 1);
  EXPECT_FALSE(page->IsEditLocked());
  EXPECT_TRUE(Questions.empty()) << Questions.front();
  EXPECT_TRUE(HandlerErrors.Messages.empty()) << HandlerErrors.Messages.front();
}

TEST_F(EditorRun, ARunTimeErrorInTheIncludeNamesItsFileAndMarksTheCallingLine)
{
  CProgSeqVX5& seq = Make();
  WithCallStack(true);
  WriteFile("Lib.bi", "FUNCTION Fail(v)\r\nERROR\r\nRETURN v\r\nEND FUNCTION\r\n");
  const std::string main = WriteFile("Main.bas", "#INCLUDE \"Lib.bi\"\r\na = 1\r\nb = Fail(a)\r\nc = 2\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  // The scripted drive runs stored programs.
  ASSERT_TRUE(page->DownloadProgram());
  page->ActionRun->trigger();
  ASSERT_TRUE(Questions.empty()) << Questions.front();
  Program->Advance(10);
  ASSERT_EQ(Program->EndReason(), 1);
  ASSERT_TRUE(Cycle([&] { return page->StatusText(4).contains("Lib.bi"); }));
  EXPECT_EQ(page->StatusText(4), "Unknown Error in Lib.bi, Line 2");
  // The error ends the run but not the page's run mode: the calling line stays marked.
  EXPECT_TRUE(page->IsRunMode());
  EXPECT_EQ(page->GetMarkedLine(), 3);
  ASSERT_EQ(page->CallStackList()->count(), 1);
  EXPECT_EQ(page->CallStackList()->item(0)->text(), ": Line 3");
  // Stop ends run mode and clears the marks.
  page->ActionStop->trigger();
  EXPECT_FALSE(page->IsRunMode());
  EXPECT_EQ(page->GetMarkedLine(), -1);
  EXPECT_TRUE(page->CallStackPanel()->IsCollapsed());
}

TEST_F(EditorRun, AVariableTheProgramNoLongerDeclaresIsNeitherReadNorWritten)
{
  CProgSeqVX5& seq = Make();
  WithCallStack();
  const std::string main = WriteFile("Main.bas", "DIM speed\r\nspeed = 1\r\na = 2\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  ASSERT_TRUE(seq.WriteVariable(0, 5));
  QComboBox* variables = page->VariableList();
  ASSERT_EQ(variables->itemText(0), "speed");
  variables->setFocus();
  QTest::keyClicks(variables, "spe");
  ASSERT_EQ(variables->currentText(), "speed");

  // Back on the page, the user deletes the DIM and the check runs again; the list still offers
  // the old name.
  page->ActivatePage();
  page->Memo()->setSelection(0, 0, 1, 0);
  page->Memo()->removeSelectedText();
  page->TimerSyntaxCheckTimer();
  page->TimerSyntaxCheckTimer();
  ASSERT_EQ(variables->currentText(), "speed");
  Questions.clear();
  page->ValueEdit()->setText("99");
  page->ChangeButton()->click();
  // Refused with a message; variable a, which the name would have fallen back to, is untouched.
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("speed"), std::string::npos) << Questions[0];
  EXPECT_EQ(Program->Variable(0), 5);
}

// A value that is no number, or none a program variable (32 bits, signed) can hold, is refused
// in the field where it was typed; the drive's variable keeps its value.
TEST_F(EditorRun, AValueThatIsNoVariableValueIsRefusedWhereItWasTyped)
{
  CProgSeqVX5& seq = Make();
  WithCallStack();
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  ASSERT_TRUE(seq.WriteVariable(0, 5));
  QComboBox* variables = page->VariableList();
  variables->setFocus();
  QTest::keyClicks(variables, "a");
  ASSERT_EQ(variables->currentText(), "a");
  ASSERT_EQ(page->ValueEdit()->text(), "5");
  Questions.clear();
  struct SCase
  {
    const char* Text;
    const char* Why;  // empty: written
    int32_t Value;    // the variable afterwards
  };
  const SCase cases[] = {
    {"", "Bitte einen Wert eingeben", 5},
    {"  ", "Bitte einen Wert eingeben", 5},
    {"fast", "Keine gültige Zahl", 5},
    {"12x", "Keine gültige Zahl", 5},
    {"1.5", "Nur ganze Zahlen", 5},
    {"2147483648", "Wert außerhalb des Bereichs", 5},
    {"-2147483649", "Wert außerhalb des Bereichs", 5},
    {"0xFFFFFFFF", "Wert außerhalb des Bereichs", 5},
    {"99999999999999999999", "Wert außerhalb des Bereichs", 5},
    {" -2147483648 ", "", INT32_MIN},
    {"2147483647", "", INT32_MAX},
    {"0x10", "", 16},
    {"-7", "", -7},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const int32_t before = Program->Variable(0);
    page->ValueEdit()->setText(QString::fromUtf8(c.Text));
    QTest::keyClick(page->ValueEdit(), Qt::Key_Return);
    EXPECT_EQ(Program->Variable(0), c.Value);
    const std::string tip = page->ValueEdit()->toolTip().toStdString();
    if (*c.Why) {
      EXPECT_EQ(Program->Variable(0), before);
      EXPECT_EQ(page->ValueEdit()->text().toStdString(), c.Text) << "the typed text stays to be mended";
      EXPECT_NE(tip.find(c.Why), std::string::npos) << tip;
      EXPECT_NE(tip.find("-2147483648"), std::string::npos) << tip;
    } else {
      EXPECT_EQ(page->ValueEdit()->text(), QString::number(c.Value));
      EXPECT_TRUE(tip.empty()) << tip;
    }
  }
  EXPECT_TRUE(Questions.empty()) << Questions.front();
  EXPECT_TRUE(HandlerErrors.Messages.empty()) << HandlerErrors.Messages.front();
}

// The change of a variable selects it and writes its value: whichever request fails, the
// variable holds the new value or the user is told that it was not written.
TEST_F(EditorRun, FailureSweepOfTheVariableWrite)
{
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  TFrameEditorBas* page = nullptr;
  e2e::CFailureSweep sweep(*Link.Drive);
  sweep.Reset = [&] {
    Window.reset();
    ResetPrograms({});
    CProgSeqVX5& seq = Make();
    WithCallStack();
    Start(seq);
    page = Open(main);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->DownloadProgram());
    ASSERT_TRUE(seq.WriteVariable(0, 5));
    page->VariableList()->setFocus();
    QTest::keyClicks(page->VariableList(), "a");
    ASSERT_EQ(page->ValueEdit()->text(), "5");
    page->ValueEdit()->setText("77");
    Questions.clear();
  };
  sweep.Run = [&](const e2e::SSweepCase&) { page->ChangeButton()->click(); };
  sweep.Check = [&](const e2e::SSweepCase& c) {
    const int32_t value = Program->Variable(0);
    const bool said = !Questions.empty();
    if (c.Kind == e2e::SSweepCase::Clean) {
      EXPECT_FALSE(said) << Questions.front();
    }
    if (!said) {
      EXPECT_EQ(value, 77) << "shown as written";
    } else {
      EXPECT_NE(Questions[0].find("nicht in die Variable „a“ geschrieben"), std::string::npos) << Questions[0];
    }
    EXPECT_TRUE(value == 77 || value == 5) << value;
    const QString shown = page->ValueEdit()->text();
    EXPECT_TRUE(shown == "77" || shown == QString::number(value)) << shown.toStdString();
  };
  sweep.SweepRequests();
  EXPECT_GE(sweep.Runs(), 3u);
}

TEST_F(EditorRun, AnImageRunsAndIsStoredWithoutAQuestionAboutMessages)
{
  CProgSeqVX5& seq = Make();
  // The checker would fault the bracket if it looked at an image as BASIC.
  const std::string image = WriteFile("Prog.bas.out", "REM <File: Prog.bas,1>\r\na = 1\r\nz = a )\r\n");
  Start(seq);
  auto* page = Open(image);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->ActionRun->isEnabled());
  EXPECT_TRUE(page->ActionDownloadProg->isEnabled());
  EXPECT_FALSE(page->ActionSingleStep->isEnabled());
  page->TimerSyntaxCheckTimer();
  page->TimerSyntaxCheckTimer();
  page->ActionDownloadProg->trigger();
  EXPECT_TRUE(Questions.empty()) << Questions.front();
  EXPECT_EQ(Program->Slot(1).Text, "REM <File: Prog.bas,1>\na = 1\nz = a )\n");
  page->ActionRun->trigger();
  EXPECT_TRUE(Questions.empty()) << Questions.front();
  EXPECT_EQ(Program->Commands().back(), 2);
  // Without the drive nothing of it is offered.
  Window->RemoveExecutor(&seq);
  EXPECT_FALSE(page->ActionRun->isEnabled());
  EXPECT_FALSE(page->ActionDownloadProg->isEnabled());
}

TEST_F(EditorRun, TheMemoryMenuOffersLockOrUnlockAsTheDriveStands)
{
  CProgSeqVX5& seq = Make();
  seq.SetKeyPrompt([](uint32_t& key, bool& erase, bool&) {
    key = 4711;
    erase = false;
    return true;
  });
  Start(seq);
  auto* panel = Window->findChild<QWidget*>(QStringLiteral("PanelProgramMemoryLocked"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Window->ActionClearProgMemory->isVisible());
  EXPECT_TRUE(Window->ActionLockProgMemory->isVisible());
  EXPECT_FALSE(Window->ActionUnlockProgMemory->isVisible());
  EXPECT_TRUE(panel->isHidden());

  Window->ActionLockProgMemory->trigger();
  ASSERT_TRUE(Program->Locked());
  // The display follows with the next page event.
  Window->HandlePageEvent(0);
  EXPECT_FALSE(Window->ActionLockProgMemory->isVisible());
  EXPECT_TRUE(Window->ActionUnlockProgMemory->isVisible());
  EXPECT_FALSE(panel->isHidden());

  Window->ActionUnlockProgMemory->trigger();
  EXPECT_FALSE(Program->Locked());
  EXPECT_TRUE(Window->ActionLockProgMemory->isVisible());
  EXPECT_TRUE(panel->isHidden());

  // Without the drive neither is offered.
  Window->SetActiveExecutor(nullptr, 0);
  EXPECT_FALSE(Window->ActionLockProgMemory->isVisible());
  EXPECT_FALSE(Window->ActionUnlockProgMemory->isVisible());
  EXPECT_FALSE(Window->ActionClearProgMemory->isVisible());
}

// The key question cancelled stays silent; a key the drive refuses is said with its reason, and
// the memory stays as the drive has it (the lock display follows the drive).
TEST_F(EditorRun, ALockOrUnlockTheDriveRefusesIsSaidAndACancelIsNot)
{
  struct SCase
  {
    const char* name;
    bool lock;
    bool refuse;  // false: the key question is cancelled
  };
  for (const SCase& c : {SCase{"lock cancelled", true, false}, SCase{"lock refused", true, true},
                         SCase{"unlock cancelled", false, false}, SCase{"unlock refused", false, true}}) {
    SCOPED_TRACE(c.name);
    Window.reset();
    ResetPrograms({});
    CProgSeqVX5& seq = Make();
    seq.SetKeyPrompt([](uint32_t& key, bool& erase, bool&) {
      key = 4711;
      erase = false;
      return true;
    });
    if (!c.lock) {
      ASSERT_TRUE(seq.LockProgramMemory());
    }
    Start(seq);
    seq.SetKeyPrompt([&c](uint32_t& key, bool& erase, bool&) {
      key = 4711;
      erase = false;
      return c.refuse;
    });
    Link.Drive->SetFaultHook([](bool write, uint16_t index, uint8_t) {
      return write && index == 0x3003 ? e2e::CScriptedVX5::eFault::Refuse : e2e::CScriptedVX5::eFault::None;
    });
    Questions.clear();
    if (c.lock)
      Window->ActionLockProgMemoryExecute();
    else
      Window->ActionUnlockProgMemoryExecute();
    Link.Drive->SetFaultHook({});
    EXPECT_EQ(Program->Locked(), !c.lock);
    if (!c.refuse) {
      EXPECT_TRUE(Questions.empty()) << Questions.front();
      continue;
    }
    ASSERT_EQ(Questions.size(), 1u) << "the refusal is not said";
    EXPECT_EQ(Questions[0].rfind(LoadText(c.lock ? 18680 : 18681), 0), 0u) << Questions[0];
    EXPECT_NE(Questions[0].find(Link.Prot->GetAbortMessage(e2e::kAbortGeneral)), std::string::npos) << Questions[0];
    if (!c.lock) {
      EXPECT_TRUE(Window->ActionUnlockProgMemory->isVisible()) << "shown unlocked";
    }
  }
}

// A move whose copy the drive takes but whose delete of the old slot it refuses: the program is
// in both slots, the user is told so, the file stays recorded for the old slot and the drive
// still starts it by itself. Removing it from the drive, refused as well, is said and keeps the
// auto start too.
TEST_F(EditorRun, AMoveOrRemovalWhoseDeleteTheDriveRefusesIsSaidAndKeepsTheAutoStart)
{
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  const std::string image = Program->Slot(1).Text;
  Window->AddFileEntry(0, "Main.bas", "1");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  ASSERT_TRUE(Window->PrepareListMenu());
  Window->AutoStart1Click();
  ASSERT_EQ(Program->AutoStart(), 1);
  ASSERT_TRUE(Window->PrepareListMenu());
  ASSERT_TRUE(Window->AutoStart1->isChecked());

  Program->RefuseCommand(7);
  Questions.clear();
  Window->MoveSelectedToSlot(4);
  EXPECT_EQ(Program->Slot(1).Text, image);
  EXPECT_EQ(Program->Slot(4).Text, image);
  EXPECT_EQ(seq.GetProgNrOfFile(main), 1);
  EXPECT_EQ(Program->AutoStart(), 1) << "the program the drive starts is still in slot 1";
  ASSERT_EQ(Questions.size(), 1u) << "the half move is not said";
  EXPECT_EQ(Questions[0].rfind(platform::LoadString(18683, {"P4", "P1", "P1"}), 0), 0u) << Questions[0];
  EXPECT_NE(Questions[0].find(Link.Prot->GetAbortMessage(e2e::kAbortNotNow)), std::string::npos) << Questions[0];

  Questions.clear();
  Window->FindFileEntry("Main.bas")->setSelected(true);
  Window->DeleteFile1Click();
  EXPECT_EQ(Program->Slot(1).Text, image);
  EXPECT_EQ(Program->AutoStart(), 1);
  EXPECT_EQ(seq.GetProgNrOfFile(main), 1);
  ASSERT_EQ(Questions.size(), 1u) << "the refused removal is not said";
  EXPECT_EQ(Questions[0].rfind(platform::LoadString(18686, {"P1"}), 0), 0u) << Questions[0];
}

// A moved program's auto start that the drive keeps, and a double click whose selection the drive
// refuses, are said.
TEST_F(EditorRun, AnAutoStartClearOrSelectionTheDriveRefusesIsSaid)
{
  Program->Preload(2, 4096, "REM <File: Two.bas,1>\nB=1\n");
  CProgSeqVX5& seq = Make();
  const std::string main = WriteFile("Main.bas", "a = 1\r\n");
  Start(seq);
  auto* page = Open(main);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->DownloadProgram());
  Window->AddFileEntry(0, "Main.bas", "1");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  ASSERT_TRUE(Window->PrepareListMenu());
  Window->AutoStart1Click();
  ASSERT_EQ(Program->AutoStart(), 1);
  ASSERT_TRUE(Window->PrepareListMenu());

  Link.Drive->SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return write && index == 0x3002 ? e2e::CScriptedVX5::eFault::Refuse : e2e::CScriptedVX5::eFault::None;
  });
  Questions.clear();
  Window->MoveSelectedToSlot(4);
  Link.Drive->SetFaultHook({});
  EXPECT_EQ(seq.GetProgNrOfFile(main), 4);
  EXPECT_EQ(Program->AutoStart(), 1);
  ASSERT_EQ(Questions.size(), 1u) << "the auto start the drive kept is not said";
  EXPECT_EQ(Questions[0], LoadText(18688));

  Window->AddFileEntry(0, "Two.bas", "2");
  Window->FileList()->clearSelection();
  Window->FindFileEntry("Two.bas")->setSelected(true);
  Program->RefuseCommand(1);
  Questions.clear();
  Window->ListView1DblClick();
  EXPECT_NE(Program->Current(), 2);
  ASSERT_FALSE(Questions.empty()) << "the refused selection is not said";
  EXPECT_EQ(Questions.back(), editor::TextOf(18690, "P2").toStdString());
}

// Emptying the program memory and reading it back, refused by the drive: neither passes for done.
TEST_F(EditorRun, AClearOrReadBackTheDriveRefusesIsSaid)
{
  Program->Preload(2, 1024, "REM <File: Far.bas,1>\nA=1\n");
  CProgSeqVX5& seq = Make();
  Start(seq);
  Program->RefuseCommand(7);
  Answer = QMessageBox::Yes;
  Window->ActionClearProgMemoryExecute();
  EXPECT_EQ(Program->Slot(2).Text, "REM <File: Far.bas,1>\nA=1\n");
  ASSERT_EQ(Questions.size(), 2u) << "the refusal is not said";
  EXPECT_EQ(Questions[1].rfind(LoadText(18685), 0), 0u) << Questions[1];
  EXPECT_NE(Questions[1].find("P2"), std::string::npos) << Questions[1];

  Questions.clear();
  Link.Drive->SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return !write && index == 0x3000 ? e2e::CScriptedVX5::eFault::Refuse : e2e::CScriptedVX5::eFault::None;
  });
  Window->ActionUploadProgSeqsExecute();
  Link.Drive->SetFaultHook({});
  ASSERT_EQ(Questions.size(), 1u) << "a read-back the drive refused passes for an empty memory";
  EXPECT_EQ(Questions[0].rfind(LoadText(18687), 0), 0u) << Questions[0];
  EXPECT_FALSE(std::filesystem::exists(Folder + "Far.bas.out"));

  // A name from the drive that is no file name here is neither written nor recorded, and said.
  Program->Preload(3, 8192, "REM <File: Elsewhere/Bad:Name.bas,1>\nA=1\n");
  Questions.clear();
  Window->ActionUploadProgSeqsExecute();
  EXPECT_TRUE(std::filesystem::exists(Folder + "Far.bas.out"));
  EXPECT_FALSE(std::filesystem::exists(Folder + "Bad:Name.bas.out"));
  EXPECT_EQ(Files()->FindProgBySlot(3), nullptr);
  ASSERT_EQ(Questions.size(), 1u) << "the refused name is not said";
  EXPECT_EQ(Questions[0], FileNameFaultText("Bad:Name.bas"));
}

// A file that cannot be deleted (a folder with content stands in its place, which no user may
// remove with a file deletion) keeps its entry and the reason is said; an image that stays is said
// while its deleted source leaves the list.
TEST_F(EditorRun, AFileThatCannotBeDeletedKeepsItsEntryAndSaysWhy)
{
  CProgSeqVX5& seq = Make();
  Start(seq);
  struct SCase
  {
    const char* name;
    const char* blocked;  // the path that is a folder with content
    bool entryStays;
  };
  for (const SCase& c : {SCase{"Stuck.bas", "Stuck.bas", true}, SCase{"Img.bas", "Img.bas.out", false}}) {
    SCOPED_TRACE(c.name);
    if (std::string(c.blocked) != c.name)
      WriteFile(c.name, "a = 1\r\n");
    WriteFile(std::string(c.blocked) + "/inside.txt", "x");
    Window->AddFileEntry(1, c.name, "0");
    Window->FileList()->clearSelection();
    Window->FindFileEntry(c.name)->setSelected(true);
    Questions.clear();
    Answer = QMessageBox::Yes;
    Window->DeleteFile1Click();
    EXPECT_TRUE(std::filesystem::exists(Folder + c.blocked + "/inside.txt"));
    EXPECT_EQ(Window->FindFileEntry(c.name) != nullptr, c.entryStays);
    EXPECT_EQ(std::filesystem::exists(Folder + c.name), c.entryStays);
    // The question, then the failure (selecting the entry left behind may open its file after).
    ASSERT_GE(Questions.size(), 2u) << "the failed deletion is not said";
    EXPECT_EQ(Questions[1].rfind(editor::TextOf(18684, QString::fromUtf8(c.blocked)).toStdString(), 0), 0u)
      << Questions[1];
  }
}

// Stop, pause, step and continue of a program under way, every request of each refused or never
// answered: nothing the drive did not confirm passes for done. A program the drive still runs is
// never shown as stopped, and Stop stays at hand; a pause or step it did not take, and a run it
// did not start, are said.
TEST_F(EditorRun, FailureSweepOfTheRunControl)
{
  constexpr int kIdle = 0, kRunning = 4, kHalted = 5;
  const std::string main = WriteFile("Main.bas", "a = 1\r\nz = 2\r\na = 3\r\nz = 4\r\na = 5\r\n");
  enum eAction { eStop, ePause, eStep, eContinue };
  const std::pair<eAction, const char*> actions[] = {
    {eStop, "stop"}, {ePause, "pause"}, {eStep, "step"}, {eContinue, "continue"}};
  for (const auto& [action, name] : actions) {
    SCOPED_TRACE(name);
    const bool halted = action == eStep || action == eContinue;
    TFrameEditorBas* page = nullptr;
    int position = -1;
    e2e::CFailureSweep sweep(*Link.Drive);
    sweep.Reset = [&] {
      Window.reset();
      ResetPrograms({});
      Start(Make());
      page = Open(main);
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(page->DownloadProgram());
      if (halted)
        page->ToggleBreakpoint(2);
      page->ActionRunExecute();
      if (halted)
        Program->Advance(10);
      ASSERT_TRUE(Cycle([&] { return Seq->GetState() == (halted ? 2 : 1) && page->IsRunMode(); }));
      ASSERT_EQ(Program->State(), halted ? kHalted : kRunning);
      position = Program->Position();
      Questions.clear();
    };
    sweep.Run = [&](const e2e::SSweepCase&) {
      switch (action) {
        case eStop: page->ActionStopExecute(); break;
        case ePause: page->ActionPauseExecute(); break;
        case eStep: page->ActionSingleStepExecute(); break;
        case eContinue: page->ActionRunExecute(); break;
      }
    };
    sweep.Check = [&](const e2e::SSweepCase& c) {
      const int state = Program->State();
      const bool said = !Questions.empty();
      if (c.Kind == e2e::SSweepCase::Clean) {
        EXPECT_FALSE(said) << Questions.front();
      }
      switch (action) {
        case eStop:
          if (state != kIdle) {
            EXPECT_TRUE(page->IsRunMode()) << "shown as stopped while the drive runs it";
            EXPECT_TRUE(page->ActionStop->isEnabled());
            EXPECT_TRUE(page->IsEditLocked());
          }
          if (page->IsRunMode()) {
            EXPECT_TRUE(said);
            EXPECT_TRUE(page->ActionStop->isEnabled());
          }
          break;
        case ePause:
          EXPECT_TRUE(state == kHalted || said);
          break;
        case eStep:
          EXPECT_TRUE(Program->Position() != position || said);
          break;
        case eContinue:
          EXPECT_TRUE(state == kRunning || said);
          break;
      }
    };
    sweep.SweepRequests();
  }
}
