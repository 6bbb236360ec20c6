// The editor window and its pages under the offscreen platform: pages by file kind, the
// checker's messages as the user types, saving (atomic, changes by other programs noticed,
// failures reported), closing with the save question, and the open-file memory of a drive.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EditorDialogs.h"
#include "FraEditorBas.h"
#include "FraEditorRichEdit.h"
#include "FrmEditor.h"
#include "Settings.h"
#include "TFormNameEditor.h"

namespace fs = std::filesystem;

namespace {

// Runs fn on the name dialog once it is open (it is modal, so the test waits inside it).
void OnNameDialog(std::function<void(TFormNameEditor*)> fn)
{
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, fn] {
    if (auto* d = dynamic_cast<TFormNameEditor*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      fn(d);
    }
  });
  timer->start();
}

// Runs fn once on the widget that find() gives (a modal dialog or an open menu). The watch
// ends with the owner when no such widget comes.
template <class T>
QTimer* OnWidget(QObject* owner, std::function<QWidget*()> find, std::function<void(T*)> fn)
{
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, find, fn] {
    if (auto* w = dynamic_cast<T*>(find())) {
      timer->stop();
      timer->deleteLater();
      fn(w);
    }
  });
  timer->start();
  return timer;
}

// The tool button of the window whose text or action reads text.
QToolButton* ToolButton(QWidget* window, const QString& text)
{
  for (auto* b : window->findChildren<QToolButton*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// Opens the drop-down of the button with a click and clicks its entry.
void ClickMenuEntry(QToolButton* button, const QString& entry)
{
  OnWidget<QMenu>(button, [] { return QApplication::activePopupWidget(); }, [entry](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->text() == entry) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    menu->close();
  });
  QTest::mouseClick(button, Qt::LeftButton);
}

// Memo positions that carry a checker or include mark.
int MarkedPositions(TFrameEditorBas* page)
{
  QsciScintilla* memo = page->Memo();
  const int length = memo->length();
  int marked = 0;
  for (int pos = 0; pos < length; ++pos)
    if (memo->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TFrameEditorBas::kErrorIndicator, pos) != 0)
      ++marked;
  return marked;
}

std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EditorWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "ks_editorwin_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    fs::create_directories(Dir + "/Drive1/ProgSeq");
    Folder = Dir + "/Drive1/ProgSeq";
    Window = std::make_unique<TFormEditor>(nullptr, nullptr);
    Window->resize(1000, 600);
    Window->show();
    editor::SetAskHook([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      Questions.push_back(text.toStdString());
      return Answer;
    });
  }
  void TearDown() override
  {
    editor::SetAskHook({});
    Window.reset();
    fs::remove_all(Dir);
  }
  std::string Write(const std::string& path, const std::string& text)
  {
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  TFrameEditorBas* Bas(IEditor* e) { return dynamic_cast<TFrameEditorBas*>(e); }
  // Two ticks: the check, then its marks.
  void Check(TFrameEditorBas* page)
  {
    page->TimerSyntaxCheckTimer();
    page->TimerSyntaxCheckTimer();
  }

  std::string Dir, Folder;
  std::unique_ptr<TFormEditor> Window;
  std::vector<std::string> Questions;
  QMessageBox::StandardButton Answer = QMessageBox::No;
};

}  // namespace

TEST_F(EditorWindow, PagesByFileKindAndTabsByExactName)
{
  struct {
    const char* name;
    bool basic;
  } cases[] = {{"PROG.BAS", true}, {"x.Bi", true}, {"image.out", true}, {"notes.txt", false}, {"readme", false}, {"data.csv", false}};
  for (const auto& c : cases) {
    IEditor* e = Window->OpenEditor(Dir + "/" + c.name, "");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Bas(e) != nullptr, c.basic) << c.name;
    EXPECT_EQ(dynamic_cast<TFrameEditorRichEdit*>(e) != nullptr, !c.basic) << c.name;
    EXPECT_EQ(Window->GetActiveEditor(), e);
  }
  EXPECT_EQ(Window->PageCount(), 6);
  // The same name gives the same page, another letter case another one.
  EXPECT_EQ(Window->OpenEditor(Dir + "/PROG.BAS", "caption ignored"), Window->PageAt(0));
  EXPECT_NE(Window->OpenEditor(Dir + "/prog.bas", ""), Window->PageAt(0));
  EXPECT_EQ(Window->PageCount(), 7);

  // A missing file is reported and opens nothing.
  EXPECT_EQ(Window->OpenFile(Dir + "/gone.bas"), nullptr);
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("gone.bas"), std::string::npos);
  EXPECT_EQ(Window->PageCount(), 7);
}

TEST_F(EditorWindow, ANewBasicPageHoldsTheHeaderAndCountsAsModified)
{
  auto* page = Bas(Window->NewFile(".bas"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetFileName(), "Datei1.bas");
  const QString text = page->Memo()->text();
  EXPECT_TRUE(text.startsWith("'--------------------------------------------\r\n'Author:\r\n'Date:\r\n"));
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(Window->MakeNewFileName(), "Datei2");
  // Never saved: Save writes nothing and answers false.
  EXPECT_FALSE(page->Save());
}

TEST_F(EditorWindow, ANewProgramChecksCleanAndItsImageLiesBesideTheSource)
{
  Window->SetProgramFolder(Folder);
  QToolButton* buttonNew = ToolButton(Window.get(), "Neu");
  ASSERT_NE(buttonNew, nullptr);
  QTest::mouseClick(buttonNew, Qt::LeftButton, {}, QPoint(4, buttonNew->height() / 2));
  auto* page = Bas(Window->GetActiveEditor());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetFileName(), "Datei1.bas");

  // The template names only include files the installation holds.
  const std::string macros = hlp::settings::GetPaths()->Machine.Macros;
  const QRegularExpression include(QStringLiteral("#INCLUDE \"([^\"]*)\""));
  for (auto it = include.globalMatch(page->Memo()->text()); it.hasNext();) {
    const std::string name = it.next().captured(1).toStdString();
    EXPECT_TRUE(fs::is_regular_file(macros + name)) << name;
  }
  Check(page);
  EXPECT_TRUE(page->GetIncludeMessages().empty());
  EXPECT_EQ(MarkedPositions(page), 0);

  // Saved into the drive's program folder under the name the user types.
  OnNameDialog([](TFormNameEditor* d) {
    d->EditName->setText("Zaehler");
    d->ButtonOk->click();
  });
  EXPECT_TRUE(Window->HandleSaveRequest(".bas"));
  ASSERT_EQ(page->GetFileName(), Folder + "/Zaehler.bas");
  page->Memo()->setCursorPosition(page->Memo()->lines() - 1, 0);
  QTest::keyClicks(page->Memo(), "x = 1");
  Check(page);
  EXPECT_TRUE(page->GetIncludeMessages().empty());
  EXPECT_EQ(MarkedPositions(page), 0);

  // The image is the source's full name with ".out": the drive's file list and program
  // slots find a source's image by that name.
  EXPECT_FALSE(page->BuildDownloadImage().empty());
  EXPECT_TRUE(fs::is_regular_file(Folder + "/Zaehler.bas.out"));
  EXPECT_FALSE(fs::exists(Folder + "/Zaehler.out"));

  // The check is live: a stray bracket is marked.
  QTest::keyClicks(page->Memo(), " )");
  Check(page);
  EXPECT_GT(MarkedPositions(page), 0);
}

TEST_F(EditorWindow, ExamplesSayWhenNoneAreInstalledAndOtherwiseOpenInTheirFolder)
{
  const std::string examples = Dir + "/Examples/VX Basic/";
  Window->ExamplesFolder = examples;
  QToolButton* more = ToolButton(Window.get(), "Mehr");
  ASSERT_NE(more, nullptr);

  // None installed (no folder, or one without programs): the message names the folder and
  // no dialog opens.
  bool dialogShown = false;
  for (bool withFolder : {false, true}) {
    if (withFolder) {
      fs::create_directories(examples);
      Write(examples + "readme.txt", "x");
    }
    Questions.clear();
    QPointer<QTimer> watch = OnWidget<QFileDialog>(Window.get(), [] { return QApplication::activeModalWidget(); }, [&](QFileDialog* d) {
      dialogShown = true;
      d->reject();
    });
    ClickMenuEntry(more, "Beispiele");
    delete watch;
    ASSERT_EQ(Questions.size(), 1u) << withFolder;
    EXPECT_NE(Questions[0].find(examples), std::string::npos) << Questions[0];
    EXPECT_EQ(Window->PageCount(), 0);
  }
  EXPECT_FALSE(dialogShown);

  // Installed: the dialog starts in the examples folder and the chosen example opens.
  fs::create_directories(examples + "Axis");
  const std::string homing = Write(examples + "Axis/Homing.bas", "x = 1\r\n");
  std::string shownFolder;
  Questions.clear();
  OnWidget<QFileDialog>(Window.get(), [] { return QApplication::activeModalWidget(); }, [&](QFileDialog* d) {
    shownFolder = d->directory().absolutePath().toStdString();
    d->selectFile(QString::fromStdString(homing));
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      QTest::keyClick(name, Qt::Key_Return);
    else
      QMetaObject::invokeMethod(d, "accept");
  });
  ClickMenuEntry(more, "Beispiele");
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(shownFolder + "/", examples);
  ASSERT_NE(Window->GetActiveEditor(), nullptr);
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), homing);
}

TEST_F(EditorWindow, CheckerMessagesAppearAfterAnEditAndGoAfterTheFix)
{
  Write(Folder + "/Lib.bi", "DIM speed\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\nspeed = 1\r\n");
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(page->GetIncludedFileList(), std::vector<std::string>{Folder + "/Lib.bi"});
  Check(page);
  EXPECT_TRUE(page->MessageAt(1, 2).isEmpty());

  // The user types a stray bracket into line 2.
  page->Memo()->setCursorPosition(1, 9);
  page->Memo()->insert(" )");
  EXPECT_TRUE(page->IsCheckPending());
  EXPECT_TRUE(page->IsCheckTimerActive());
  EXPECT_TRUE(page->IsModified());
  Check(page);
  const QString message = page->MessageAt(1, 10);
  EXPECT_TRUE(message.contains("BRACKET_CLOSE")) << message.toStdString();
  const int marked = static_cast<int>(page->Memo()->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT,
                                                                  TFrameEditorBas::kErrorIndicator,
                                                                  page->Memo()->positionFromLineIndex(1, 10)));
  EXPECT_NE(marked, 0);

  // The fix removes the mark.
  page->Memo()->setSelection(1, 9, 1, 11);
  page->Memo()->removeSelectedText();
  Check(page);
  EXPECT_TRUE(page->MessageAt(1, 10).isEmpty());
  // The next quiet tick stops the timer.
  page->TimerSyntaxCheckTimer();
  EXPECT_FALSE(page->IsCheckTimerActive());
}

TEST_F(EditorWindow, AMissingIncludeIsMarkedOnItsLine)
{
  const std::string main = Write(Folder + "/Main.bas", "x = 1\r\n#INCLUDE \"Gone.bi\"\r\n");
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  Check(page);
  ASSERT_EQ(page->GetIncludeMessages().size(), 1u);
  EXPECT_EQ(page->GetIncludeMessages()[0].line, 2);
  EXPECT_EQ(page->BuildDownloadImage(), "");
  EXPECT_FALSE(fs::exists(main + ".out"));
}

TEST_F(EditorWindow, SavingIsAtomicNoticesOtherWritersAndReportsFailures)
{
  const std::string main = Write(Folder + "/Main.bas", "A = 1\r\n");
  Window->SetProgramFolder(Folder);
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  page->Memo()->setCursorPosition(0, 5);
  page->Memo()->insert("2");
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(page->LineChangeState(0), 1);
  EXPECT_TRUE(Window->HandleSaveRequest(""));
  EXPECT_EQ(ReadAll(main), "\xEF\xBB\xBF" "A = 12\r\n");
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(page->LineChangeState(0), 2);

  // Another program writes the file: the editor asks before it overwrites, No keeps theirs.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Write(main, "B = 7\r\n");
  page->Memo()->insert("3");
  Questions.clear();
  Answer = QMessageBox::No;
  EXPECT_FALSE(Window->HandleSaveRequest(""));
  EXPECT_EQ(ReadAll(main), "B = 7\r\n");
  ASSERT_GE(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("geändert"), std::string::npos);
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->HandleSaveRequest(""));
  EXPECT_EQ(ReadAll(main).substr(3, 1), "A");

  // A folder that refuses the write: the save is reported as failed, the page stays modified.
  page->Memo()->insert("4");
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = access(Folder.c_str(), W_OK) == 0;  // root writes anyway
  Questions.clear();
  if (!writable) {
    EXPECT_FALSE(Window->HandleSaveRequest(""));
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(Questions.size(), 1u);
  }
  fs::permissions(Folder, fs::perms::owner_all);
}

TEST_F(EditorWindow, ClosingAsksToSaveAndActivatesTheNeighbour)
{
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i)
    files.push_back(Write(Folder + "/f" + std::to_string(i) + ".txt", "text"));
  Window->SetProgramFolder(Folder);
  for (const auto& f : files)
    ASSERT_NE(Window->OpenFile(f), nullptr);
  EXPECT_TRUE(Window->ClosePage(2));
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), files[1]);
  EXPECT_TRUE(Window->ClosePage(0));
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), files[1]);

  // A changed page: Cancel keeps it, Yes saves it.
  auto* text = dynamic_cast<TFrameEditorRichEdit*>(Window->PageAt(0));
  ASSERT_NE(text, nullptr);
  text->Edit()->selectAll();
  text->Edit()->insertPlainText("changed");
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Window->QueryCloseAll());
  EXPECT_EQ(Window->PageCount(), 1);
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->QueryCloseAll());
  EXPECT_EQ(Window->PageCount(), 0);
  EXPECT_EQ(ReadAll(files[1]), "changed");
  EXPECT_FALSE(Window->ActionClose->isVisible());
  EXPECT_FALSE(Window->ActionSave->isEnabled());
}

TEST_F(EditorWindow, OpenFilesComeBackPerDrive)
{
  const std::string main = Write(Folder + "/Main.bas", "A = 1\r\n");
  const std::string lib = Write(Folder + "/Lib.bi", "DIM b\r\n");
  fs::create_directories(Dir + "/My Files");
  const std::string notes = Write(Dir + "/My Files/notes.txt", "n");
  Window->SetProgramFolder(Folder);  // first folder: nothing remembered yet
  ASSERT_NE(Window->OpenFile(main), nullptr);
  ASSERT_NE(Window->OpenFile(notes), nullptr);
  ASSERT_NE(Window->OpenFile(lib), nullptr);
  Window->SaveOpenFiles();
  EXPECT_EQ(ReadAll(Dir + "/Drive1/OpenedDriveFiles.ini"), "Lib.bi\r\nMain.bas\r\n<2>\r\n");

  // Another drive without memory, then back: the files and the active index return.
  fs::create_directories(Dir + "/Drive2/ProgSeq");
  Window->SetProgramFolder(Dir + "/Drive2/ProgSeq");
  Window->SetProgramFolder(Folder);
  ASSERT_EQ(Window->PageCount(), 3);
  EXPECT_EQ(Window->PageAt(0)->GetFileName(), main);
  EXPECT_EQ(Window->PageAt(1)->GetFileName(), lib);
  EXPECT_EQ(Window->PageAt(2)->GetFileName(), notes);
  EXPECT_EQ(Window->Tabs()->currentIndex(), 2);
}

TEST_F(EditorWindow, FileListEntriesAndSlotTexts)
{
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(0, "Main.bas", "3");
  Window->AddFileEntry(0, "Lift.bas", "-103");
  Window->AddFileEntry(0, "New.bas", "-100");
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(2, "Lib.bi", "0");
  Window->AddFileEntry(0, "", "37");
  EXPECT_EQ(Window->FindFileEntry("Main.bas")->text(1), "");
  EXPECT_EQ(Window->FindFileEntry("Lift.bas")->text(1), "P3*");
  EXPECT_EQ(Window->FindFileEntry("New.bas")->text(1), "*");
  EXPECT_EQ(Window->FileList()->topLevelItem(0)->text(0), QString::fromUtf8("Gerätespeicher (37% belegt)"));
  EXPECT_EQ(Window->MakeNewFileName(), "Datei1");
}

TEST_F(EditorWindow, PictureOfAProgramWithABreakpointAndAMessage)
{
  Write(Folder + "/Lib.bi", "#DEFINE TOP 3\r\n");
  const std::string main = Write(Folder + "/Main.bas",
                                 "'--------------------------------------------\r\n'Author: Axis team\r\n"
                                 "'--------------------------------------------\r\n#INCLUDE \"Lib.bi\"\t'limits\r\n"
                                 "DIM speed\r\n\r\nFUNCTION Move(target)\r\n  speed = target * 2\r\n  RETURN speed\r\nEND FUNCTION\r\n\r\n"
                                 ":Start\r\n  a = Move(TOP)\r\n  IF a > 10 THEN\r\n    z = a )\r\n  ENDIF\r\n  DELAY 100\r\nGOTO Start\r\n");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(2, "Lib.bi", "0");
  Window->AddFileEntry(0, "Main.bas", "1");
  Window->AddFileEntry(0, "", "12");
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  page->ToggleBreakpoint(12);
  page->Memo()->setCursorPosition(14, 10);
  Check(page);
  EXPECT_FALSE(page->MessageAt(14, 10).isEmpty());
  QApplication::processEvents();
  const QPixmap picture = Window->grab();
  EXPECT_FALSE(picture.isNull());
  if (const char* path = std::getenv("KS_EDITOR_SCREENSHOT")) {
    EXPECT_TRUE(picture.save(QString::fromUtf8(path), "PNG"));
  }
}

TEST_F(EditorWindow, GoToDefinitionOpensTheIncludeAndVariablesFollowTheBuild)
{
  const std::string lib = Write(Folder + "/Lib.bi", "a = 0\r\n#DEFINE TOP 3 ' limit\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\nFUNCTION Go(x)\r\nEND FUNCTION\r\nz = TOP\r\n");
  Window->SetProgramFolder(Folder);
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);

  page->Memo()->setCursorPosition(3, 5);
  page->ActionGotoDefinitionExecute();
  ASSERT_EQ(Window->GetActiveEditor()->GetFileName(), lib);
  auto* libPage = Bas(Window->GetActiveEditor());
  int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  libPage->Memo()->getSelection(&l1, &c1, &l2, &c2);
  EXPECT_EQ(l1, 1);
  EXPECT_EQ(libPage->Memo()->selectedText(), "#DEFINE TOP 3 ");

  Window->OpenFile(main);
  page->Memo()->setCursorPosition(0, 12);  // inside Lib
  Window->ClosePage(1);
  page->ActionOpenFileAtCursorExecute();
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), lib);

  // A build lists the program's variables; the selection survives when the name does.
  page->VariableList()->setCurrentIndex(page->VariableList()->findText("z"));
  EXPECT_FALSE(page->BuildDownloadImage().empty());
  EXPECT_EQ(page->VariableList()->currentText(), "z");
  EXPECT_EQ(page->VariableList()->count(), 26);
}

TEST_F(EditorWindow, RenameCopyDeleteAndExportFromTheFileList)
{
  const std::string lib = Write(Folder + "/Lib.bi", "#DEFINE TOP 3\r\n");
  fs::create_directories(Dir + "/Other");
  const std::string far = Write(Dir + "/Other/Far.bi", "#DEFINE FAR 1\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\n#INCLUDE \"" + far + "\"\r\na = TOP\r\n");
  Write(main + ".out", "image");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(2, "Lib.bi", "0");
  ASSERT_NE(Window->OpenFile(main), nullptr);
  Window->FindFileEntry("Main.bas")->setSelected(true);

  // Export: the includes are listed before they are copied; No copies the program and its image.
  fs::create_directories(Dir + "/Export");
  Answer = QMessageBox::No;
  ASSERT_TRUE(Window->ExportSelected(Dir + "/Export/Copy.bas"));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find(far), std::string::npos);
  EXPECT_TRUE(fs::exists(Dir + "/Export/Copy.bas"));
  EXPECT_TRUE(fs::exists(Dir + "/Export/Main.bas.out"));
  EXPECT_FALSE(fs::exists(Dir + "/Export/Far.bi"));
  Answer = QMessageBox::Yes;
  ASSERT_TRUE(Window->ExportSelected(Dir + "/Export/Copy.bas"));
  EXPECT_TRUE(fs::exists(Dir + "/Export/Far.bi"));
  EXPECT_TRUE(fs::exists(Dir + "/Export/Lib.bi"));

  // Copy proposes Main1.bas; the copy gets its entry and tab.
  std::vector<std::string> proposals;
  Window->AskFileName = [&](const std::string&, const std::string& proposal) {
    proposals.push_back(proposal);
    return proposal;
  };
  Window->CopyFile1Click();
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0], "Main1.bas");
  EXPECT_TRUE(fs::exists(Folder + "/Main1.bas"));
  EXPECT_NE(Window->FindFileEntry("Main1.bas"), nullptr);
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), Folder + "/Main1.bas");

  // Rename to an existing name is refused; to a new name moves the file.
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Lib.bi"); };
  Questions.clear();
  Window->RenameFile1Click();
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_TRUE(fs::exists(Folder + "/Main1.bas"));
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Axis.bas"); };
  Window->RenameFile1Click();
  EXPECT_FALSE(fs::exists(Folder + "/Main1.bas"));
  EXPECT_TRUE(fs::exists(Folder + "/Axis.bas"));
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), Folder + "/Axis.bas");

  // Delete asks, then removes the file, its image, its entry and its page.
  Window->FileList()->clearSelection();
  Window->FindFileEntry("Main.bas")->setSelected(true);
  Answer = QMessageBox::Yes;
  Window->DeleteFile1Click();
  EXPECT_FALSE(fs::exists(main));
  EXPECT_FALSE(fs::exists(main + ".out"));
  EXPECT_EQ(Window->FindFileEntry("Main.bas"), nullptr);
  EXPECT_EQ(Window->FindEditor(main), nullptr);
  EXPECT_TRUE(fs::exists(lib));
}

TEST_F(EditorWindow, TypingVxDotOffersTheDefinedMembers)
{
  Write(Folder + "/Lib.bi", "#DEFINE VX.Speed 1000\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\n#DEFINE VX.Acc 5\r\n\r\n");
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  page->Memo()->setCursorPosition(2, 0);
  QTest::keyClicks(page->Memo()->viewport(), "a = VX.");
  EXPECT_TRUE(page->Memo()->isListActive());
  QTest::keyClick(page->Memo()->viewport(), Qt::Key_Escape);
  page->Memo()->setCursorPosition(0, 0);
  QTest::keyClicks(page->Memo()->viewport(), "c.");
  EXPECT_FALSE(page->Memo()->isListActive());
}

TEST_F(EditorWindow, AFileFromElsewhereGoesIntoTheProgramFolderWithItsIncludesListedFirst)
{
  fs::create_directories(Dir + "/Other");
  const std::string far = Write(Dir + "/Other/Far.bi", "#DEFINE FAR 1\r\n");
  Write(Folder + "/Taken.bas", "x = 1\r\n");
  Window->SetProgramFolder(Folder);
  // A program from elsewhere whose include lies beside it.
  auto* page = Bas(Window->OpenFile(Write(Dir + "/Other/Datei1.bas", "#INCLUDE \"Far.bi\"\r\na = FAR\r\n")));
  ASSERT_NE(page, nullptr);

  // A name that exists is refused; the page keeps its bare name.
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Taken.bas"); };
  EXPECT_FALSE(Window->HandleSaveRequest(".bas"));
  EXPECT_EQ(page->GetFileName(), Dir + "/Other/Datei1.bas");
  EXPECT_EQ(Questions.size(), 1u);

  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Axis.bas"); };
  Questions.clear();
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->HandleSaveRequest(".bas"));
  EXPECT_EQ(page->GetFileName(), Folder + "/Axis.bas");
  EXPECT_EQ(Window->Tabs()->tabText(0), "Axis.bas");
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find(far), std::string::npos);
  EXPECT_TRUE(fs::exists(Folder + "/Far.bi"));
  EXPECT_NE(Window->FindFileEntry("Axis.bas"), nullptr);
  EXPECT_NE(Window->FindFileEntry("Far.bi"), nullptr);
}

TEST_F(EditorWindow, TheNameDialogChecksTheNameAsItIsTyped)
{
  Write(Folder + "/Datei1.bas", "A = 1\r\n");
  Write(Folder + "/Prog.out", "image\n");
  Window->SetProgramFolder(Folder);
  ASSERT_NE(Window->NewFile(".bas"), nullptr);
  const std::string name = Window->GetActiveEditor()->GetShortFileName();
  Write(Folder + "/" + name, "taken\r\n");

  // Cancelled: nothing is written and the page keeps its name.
  std::string caption, shownError;
  bool okAtStart = true;
  OnNameDialog([&](TFormNameEditor* d) {
    caption = d->windowTitle().toStdString();
    shownError = d->LabelError->text().toStdString();
    okAtStart = d->ButtonOk->isEnabled();
    d->reject();
  });
  EXPECT_FALSE(Window->HandleSaveRequest(".bas"));
  EXPECT_EQ(caption, "Datei im Projektordner speichern");
  EXPECT_EQ(shownError, "Datei bereits vorhanden");
  EXPECT_FALSE(okAtStart);
  EXPECT_EQ(Window->GetActiveEditor()->GetShortFileName(), name);

  // Typed names: a wrong extension, a name whose base is taken, then a good one completed to .bas.
  struct {
    const char* typed;
    const char* error;
  } cases[] = {{"Prog.txt", "Die Dateiendung muss „.bas“ sein."}, {"Prog", "Datei bereits vorhanden"},
               {"a/b", "Das Zeichen „/“ ist in Namen nicht erlaubt."},
               {"Lift", ""}};
  std::vector<std::string> errors;
  std::vector<bool> okStates;
  OnNameDialog([&](TFormNameEditor* d) {
    for (const auto& c : cases) {
      d->EditName->setText(QString::fromUtf8(c.typed));
      errors.push_back(d->LabelError->isVisible() ? d->LabelError->text().toStdString() : std::string());
      okStates.push_back(d->ButtonOk->isEnabled());
    }
    d->ButtonOk->click();
  });
  EXPECT_TRUE(Window->HandleSaveRequest(".bas"));
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(errors[i], cases[i].error) << cases[i].typed;
    EXPECT_EQ(okStates[i], *cases[i].error == 0) << cases[i].typed;
  }
  EXPECT_TRUE(fs::exists(Folder + "/Lift.bas"));
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), Folder + "/Lift.bas");

  // Rename offers the current name under its own caption and accepts it unchanged.
  Window->FileList()->clearSelection();
  Window->FindFileEntry("Lift.bas")->setSelected(true);
  OnNameDialog([&](TFormNameEditor* d) {
    caption = d->windowTitle().toStdString();
    okAtStart = d->ButtonOk->isEnabled();
    d->EditName->setText("Start");
    d->ButtonOk->click();
  });
  Window->RenameFile1Click();
  EXPECT_EQ(caption, "Datei umbenennen");
  EXPECT_TRUE(okAtStart);
  EXPECT_TRUE(fs::exists(Folder + "/Start.bas"));
  EXPECT_FALSE(fs::exists(Folder + "/Lift.bas"));
}

TEST_F(EditorWindow, CtrlShiftLetterPicksAVariableOnThePageButLeavesStandardKeysAndOtherWindowsAlone)
{
  auto* page = Bas(Window->NewFile(".bas"));
  ASSERT_NE(page, nullptr);
  QApplication::setActiveWindow(Window.get());
  page->Memo()->setFocus();
  const QString letters = TFrameEditorBas::VariableShortcutLetters();
  EXPECT_FALSE(letters.isEmpty());
  for (char c = 'A'; c <= 'Z'; ++c) {
    const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_A + (c - 'A')));
    bool standard = false;
    for (int k = 1; k <= 100; ++k)
      standard = standard || QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(k)).contains(key);
    EXPECT_EQ(letters.contains(QChar(c)), !standard) << c;
  }
  // Redo keeps its key wherever the platform gives it Ctrl+Shift+Z.
  if (QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))) {
    EXPECT_FALSE(letters.contains('Z'));
  }

  for (const QChar letter : letters) {
    page->VariableList()->setCurrentIndex(-1);
    QTest::keyClick(page->Memo(), Qt::Key(Qt::Key_A + (letter.unicode() - 'A')), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page->VariableList()->currentText(), QString(letter.toLower())) << letter.toLatin1();
  }
  EXPECT_TRUE(page->ValueEdit()->isEnabled());

  // Another window of the application keeps its own Ctrl+Shift shortcut.
  QWidget other;
  auto* edit = new QLineEdit(&other);
  auto* save = new QAction(&other);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  other.addAction(save);
  int saved = 0;
  QObject::connect(save, &QAction::triggered, [&] { ++saved; });
  other.show();
  QApplication::setActiveWindow(&other);
  edit->setFocus();
  page->VariableList()->setCurrentIndex(-1);
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(page->VariableList()->currentIndex(), -1);
}
