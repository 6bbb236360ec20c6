// The BASIC page end to end under the offscreen platform: the editor window bound to the
// program sequences of the scripted VX5 drive through the real protocol stack. A program with
// an include is downloaded, runs to a breakpoint, shows its line, a variable is read, a step
// moves on, the run continues to the end, and the program is stored in a slot.
#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QTreeWidget>

#include "EditorDialogs.h"
#include "FraEditorBas.h"
#include "FrmEditor.h"
#include "ProgSeqFixture.h"

namespace {

class EditorRun : public ProgSeqFixture
{
protected:
  void SetUp() override
  {
    ProgSeqFixture::SetUp();
    editor::SetAskHook([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      Questions.push_back(text.toStdString());
      return QMessageBox::Ok;
    });
  }
  void TearDown() override
  {
    Window.reset();
    editor::SetAskHook({});
    ProgSeqFixture::TearDown();
  }
  std::unique_ptr<TFormEditor> Window;
  std::vector<std::string> Questions;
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
  EXPECT_TRUE(page->ReadCallStackLines().empty());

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
