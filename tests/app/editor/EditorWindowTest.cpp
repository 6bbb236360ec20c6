// The editor window and its pages under the offscreen platform: pages by file kind, the
// checker's messages as the user types, saving (atomic, changes by other programs noticed,
// failures reported), closing with the save question, and the open-file memory of a drive.
#include <numeric>

#include "CBasicLexer.h"
#include "EditorWindowFixture.h"
#include "FileDialogInput.h"
#include "ISys.h"

// None of these names exists on disk. OpenEditor makes a page from the name alone, while OpenFile,
// used at the end, has to find the file first.
TEST_F(EditorWindow, PagesByFileKindAndTabsByExactName)
{
  // The extension decides the page kind whatever its letter case. A name without an extension,
  // such as "readme", and an unknown one, such as ".csv", both fall to the text page.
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
  // The counts build on each other: six cases give six pages, the repeated PROG.BAS adds none, and
  // prog.bas makes seven. The failed open at the end has to leave it at seven.
  EXPECT_EQ(Window->PageCount(), 6);
  // The same name gives the same page, another letter case another one.
  EXPECT_EQ(Window->OpenEditor(Dir + "/PROG.BAS", "caption ignored"), Window->PageAt(0));
  EXPECT_NE(Window->OpenEditor(Dir + "/prog.bas", ""), Window->PageAt(0));
  EXPECT_EQ(Window->PageCount(), 7);

  // A missing file is reported and opens nothing.
  EXPECT_EQ(Window->OpenFile(Dir + "/gone.bas"), nullptr);
  // The fixture's ask hook takes the place of the message box. It records the text in Questions
  // and returns Answer, so a reported error shows up here as one entry.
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
  // Datei1.bas exists only as an unsaved page and not as a file, yet its number already counts as
  // used. The proposal comes without an extension.
  EXPECT_EQ(Window->MakeNewFileName(), "Datei2");
  // Never saved: Save writes nothing and answers false.
  EXPECT_FALSE(page->Save());
}

// Takes a new program through its whole life: made from the menu, checked, saved, edited, built
// and then broken on purpose. Each stage works on the page the one before left, so the order of
// the steps matters.
TEST_F(EditorWindow, ANewProgramChecksCleanAndItsImageLiesBesideTheSource)
{
  Window->SetProgramFolder(Folder);
  QToolButton* buttonNew = ToolButton(Window.get(), "Neu");
  ASSERT_NE(buttonNew, nullptr);
  // The helper starts its watch for the popup before it clicks the button, because the open menu
  // may hold up the click until an entry is chosen.
  ClickMenuEntry(buttonNew, "Ablaufprogramm-Datei (*.bas)");
  auto* page = Bas(Window->GetActiveEditor());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetFileName(), "Datei1.bas");

  // The template names only include files the installation holds.
  const std::string macros = hlp::settings::GetPaths()->Machine.Macros;
  // Group 1 captures the text between the quotes. It is appended directly to the macro folder's
  // path, so that path has to end in a separator.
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
    // The name is typed without an extension. The ".bas" passed to HandleSaveRequest completes it,
    // so "Zaehler" becomes Zaehler.bas.
    d->EditName->setText("Zaehler");
    d->ButtonOk->click();
  });
  // The dialog is modal and this call returns only after it closes. OnNameDialog therefore has to
  // be armed beforehand; armed afterwards, it would never get its turn.
  EXPECT_TRUE(Window->HandleSaveRequest(".bas"));
  ASSERT_EQ(page->GetFileName(), Folder + "/Zaehler.bas");
  // Lines count from 0, so lines() - 1 is the last one. Typing there puts the new statement after
  // the template's text.
  page->Memo()->setCursorPosition(page->Memo()->lines() - 1, 0);
  QTest::keyClicks(page->Memo(), "x = 1");
  Check(page);
  EXPECT_TRUE(page->GetIncludeMessages().empty());
  EXPECT_EQ(MarkedPositions(page), 0);

  // The image is the source's full name with ".out": the drive's file list and program
  // slots find a source's image by that name.
  EXPECT_FALSE(page->BuildDownloadImage().empty());
  // The extension is appended and does not replace ".bas": Zaehler.bas gives Zaehler.bas.out. The
  // next check rules out the shorter form Zaehler.out.
  EXPECT_TRUE(fs::is_regular_file(Folder + "/Zaehler.bas.out"));
  EXPECT_FALSE(fs::exists(Folder + "/Zaehler.out"));

  // The check is live: a stray bracket is marked.
  QTest::keyClicks(page->Memo(), " )");
  // The line now reads "x = 1 )", a closing bracket that nothing opened. Without this
  // counter-check the earlier zero marks could also come from a checker that never ran.
  Check(page);
  EXPECT_GT(MarkedPositions(page), 0);
}

TEST_F(EditorWindow, ExamplesSayWhenNoneAreInstalledAndOtherwiseOpenInTheirFolder)
{
  const std::string examples = Dir + "/Examples/VX Basic/";
  // Points the window at a folder inside the test's own directory. The trailing slash is needed,
  // since file names are appended to the path as they are.
  Window->ExamplesFolder = examples;
  QToolButton* more = ToolButton(Window.get(), "Mehr");
  ASSERT_NE(more, nullptr);

  // None installed (no folder, or one without programs): the message says so without a path,
  // and no dialog opens.
  bool dialogShown = false;
  // The first pass runs without the folder, the second with a folder that holds only readme.txt.
  // Both count as having no examples, because a text file is not a program.
  for (bool withFolder : {false, true}) {
    if (withFolder) {
      fs::create_directories(examples);
      Write(examples + "readme.txt", "x");
    }
    Questions.clear();
    // The timer deletes itself once it has found a dialog, and the QPointer then turns null, so
    // the delete below is harmless in both cases. If no dialog comes, the delete is needed: a
    // watch left running would catch and reject the dialog opened later in this test.
    QPointer<QTimer> watch = OnWidget<QFileDialog>(Window.get(), [] { return QApplication::activeModalWidget(); }, [&](QFileDialog* d) {
      dialogShown = true;
      d->reject();
    });
    ClickMenuEntry(more, "Beispiele");
    delete watch;
    ASSERT_EQ(Questions.size(), 1u) << withFolder;
    // Said in the user's words: no path of the machine's installation folder.
    EXPECT_EQ(Questions[0], LoadText(13400)) << Questions[0];
    EXPECT_EQ(Questions[0].find('/'), std::string::npos) << Questions[0];
    EXPECT_EQ(Window->PageCount(), 0);
  }
  EXPECT_FALSE(dialogShown);

  // Installed: the dialog starts in the examples folder and the chosen example opens.
  fs::create_directories(examples + "Axis");
  const std::string homing = Write(examples + "Axis/Homing.bas", "x = 1\r\n");
  std::string shownFolder;
  Questions.clear();
  OnWidget<QFileDialog>(Window.get(), [] { return QApplication::activeModalWidget(); }, [&](QFileDialog* d) {
    // absolutePath() gives the folder without a trailing slash, which is why the comparison below
    // adds one before it matches the examples path.
    shownFolder = d->directory().absolutePath().toStdString();
    // A failing ASSERT inside a lambda leaves only the lambda, not the test. The checks after the
    // menu click still run.
    ASSERT_TRUE(EnterFileName(d, QString::fromStdString(homing)));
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
  // No program folder is set here. The include is found because Lib.bi lies beside Main.bas, and
  // it is listed with its full path.
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(page->GetIncludedFileList(), std::vector<std::string>{Folder + "/Lib.bi"});
  Check(page);
  EXPECT_TRUE(page->MessageAt(1, 2).isEmpty());

  // The user types a stray bracket into line 2.
  page->Memo()->setCursorPosition(1, 9);
  // "speed = 1" has nine characters, so column 9 is its end. Inserting " )" puts a blank in column
  // 9 and the bracket in column 10, the place queried below.
  page->Memo()->insert(" )");
  EXPECT_TRUE(page->IsCheckPending());
  // An edit only marks the check as pending and starts the timer. Check() then calls the timer's
  // handler directly, so the test does not have to wait for real ticks.
  EXPECT_TRUE(page->IsCheckTimerActive());
  EXPECT_TRUE(page->IsModified());
  Check(page);
  const QString message = page->MessageAt(1, 10);
  EXPECT_TRUE(message.contains("BRACKET_CLOSE")) << message.toStdString();
  // The indicator is asked for by position in the whole text, not by line and column, so the place
  // has to be converted first.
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
  // Include messages count lines from 1, unlike the memo and MessageAt. The #INCLUDE on the second
  // line is therefore reported as 2.
  EXPECT_EQ(page->GetIncludeMessages()[0].line, 2);
  // An include error stops the build: the returned path is empty and no image is left behind, not
  // even a partial one.
  EXPECT_EQ(page->BuildDownloadImage(), "");
  EXPECT_FALSE(fs::exists(main + ".out"));
}

TEST_F(EditorWindow, SavingIsAtomicNoticesOtherWritersAndReportsFailures)
{
  const std::string main = Write(Folder + "/Main.bas", "A = 1\r\n");
  Window->SetProgramFolder(Folder);
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  // Column 5 is the end of "A = 1", so inserting "2" makes it "A = 12", the text expected in the
  // file after the save.
  page->Memo()->setCursorPosition(0, 5);
  page->Memo()->insert("2");
  EXPECT_TRUE(page->IsModified());
  // A line changed since the last save has state 1. The save turns that into 2, so the line still
  // shows as edited in this session but no longer as unsaved.
  EXPECT_EQ(page->LineChangeState(0), 1);
  EXPECT_TRUE(Window->HandleSaveRequest(""));
  EXPECT_EQ(ReadAll(main), "A = 12\r\n") << "written as it came, without a byte-order mark";
  EXPECT_FALSE(page->IsModified());
  EXPECT_EQ(page->LineChangeState(0), 2);

  // Another program writes the file: the editor asks before it overwrites, No keeps theirs.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The short pause before this write keeps its time stamp apart from that of the editor's own
  // save. Without it the two could be equal on a file system with coarse times.
  Write(main, "B = 7\r\n");
  page->Memo()->insert("3");
  Questions.clear();
  Answer = QMessageBox::No;
  // No means that nothing is written and the request reports false. The page keeps its own text,
  // which is why the Yes below can still save it.
  EXPECT_FALSE(Window->HandleSaveRequest(""));
  EXPECT_EQ(ReadAll(main), "B = 7\r\n");
  ASSERT_GE(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("geändert"), std::string::npos);
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->HandleSaveRequest(""));
  // Only the first letter is compared: "A" comes from the page and "B" from the other program,
  // which is enough to tell whose text won.
  EXPECT_EQ(ReadAll(main).substr(0, 1), "A");

  // A folder that refuses the write: the save is reported as failed, the page stays modified.
  page->Memo()->insert("4");
  // Write permission is taken from the folder, while Main.bas itself stays writable. A save that
  // wrote into the existing file would still succeed here; one that puts a new file in its place
  // cannot.
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = access(Folder.c_str(), W_OK) == 0;  // root writes anyway
  Questions.clear();
  if (!writable) {
    EXPECT_FALSE(Window->HandleSaveRequest(""));
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(Questions.size(), 1u);
  }
  // The permission has to come back before TearDown, which could not empty the folder otherwise.
  // Only EXPECT checks stand in between, so a failed check does not skip this line.
  fs::permissions(Folder, fs::perms::owner_all);
}

TEST_F(EditorWindow, ClosingAsksToSaveAndActivatesTheNeighbour)
{
  std::vector<std::string> files;
  // Each file opened becomes the active page, so the test starts with f4 active and five pages in
  // the order f0 to f4.
  for (int i = 0; i < 5; ++i)
    files.push_back(Write(Folder + "/f" + std::to_string(i) + ".txt", "text"));
  Window->SetProgramFolder(Folder);
  for (const auto& f : files)
    ASSERT_NE(Window->OpenFile(f), nullptr);
  EXPECT_TRUE(Window->ClosePage(2));
  // f4 was the active page, yet closing page 2 activates f1. The neighbour is taken from the
  // closed page's place, not from the page that was active before.
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), files[1]);
  EXPECT_TRUE(Window->ClosePage(0));
  // Page 0 has no left neighbour. The page that moves into its place, f1, is active afterwards,
  // and the remaining order is f1, f3, f4.
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), files[1]);

  // A changed page: Cancel keeps it, Yes saves it.
  auto* text = dynamic_cast<TFrameEditorRichEdit*>(Window->PageAt(0));
  ASSERT_NE(text, nullptr);
  text->Edit()->selectAll();
  text->Edit()->insertPlainText("changed");
  // Only the changed page needs an answer. Cancel keeps f1 open, but the unchanged f3 and f4 are
  // closed all the same, so one page is left.
  Answer = QMessageBox::Cancel;
  EXPECT_FALSE(Window->QueryCloseAll());
  EXPECT_EQ(Window->PageCount(), 1);
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->QueryCloseAll());
  EXPECT_EQ(Window->PageCount(), 0);
  EXPECT_EQ(ReadAll(files[1]), "changed");
  // With the last page gone there is nothing to close or save: the close action is hidden, while
  // the save action stays visible to the user's eye only as disabled or not at all.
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
  // The drive's file holds only names from its program folder, written from the last page to the
  // first. notes.txt lies elsewhere and is left out. "<2>" is the active index: the pages were
  // Main 0, notes 1 and Lib 2.
  EXPECT_EQ(ReadAll(Dir + "/Drive1/OpenedDriveFiles.ini"), "Lib.bi\r\nMain.bas\r\n<2>\r\n");

  // Another drive without memory, then back: the files and the active index return.
  fs::create_directories(Dir + "/Drive2/ProgSeq");
  // Changing the folder closes the first drive's files. This drive has no memory file, so nothing
  // of its own opens, and the change back has to reopen the first drive's files.
  Window->SetProgramFolder(Dir + "/Drive2/ProgSeq");
  Window->SetProgramFolder(Folder);
  ASSERT_EQ(Window->PageCount(), 3);
  EXPECT_EQ(Window->PageAt(0)->GetFileName(), main);
  EXPECT_EQ(Window->PageAt(1)->GetFileName(), lib);
  EXPECT_EQ(Window->PageAt(2)->GetFileName(), notes);
  // The index is remembered, not the file. Lib.bi was active at index 2 when the memory was
  // written; on return the drive's files come first, so index 2 is now notes.txt.
  EXPECT_EQ(Window->Tabs()->currentIndex(), 2);
}

TEST_F(EditorWindow, FileListEntriesAndSlotTexts)
{
  // The first argument of AddFileEntry picks the category and the last one carries a number as
  // text. What that number means depends on whether a file name is given.
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(0, "Main.bas", "3");
  Window->AddFileEntry(0, "Lift.bas", "-103");
  Window->AddFileEntry(0, "New.bas", "-100");
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(2, "Lib.bi", "0");
  // With an empty name no entry is made. The number goes into the heading of the device memory
  // category instead, here as 37 percent in use.
  Window->AddFileEntry(0, "", "37");
  EXPECT_EQ(Window->FindFileEntry("Main.bas")->text(1), "");
  // A value of -100 or below adds a star, and what lies beyond -100 is the slot: -103 gives slot 3
  // and "P3*", while -100 gives slot 0 and so the star alone.
  EXPECT_EQ(Window->FindFileEntry("Lift.bas")->text(1), "P3*");
  EXPECT_EQ(Window->FindFileEntry("New.bas")->text(1), "*");
  EXPECT_EQ(Window->FileList()->topLevelItem(0)->text(0), QString::fromUtf8("Gerätespeicher (37% belegt)"));
  // The entries in the list do not have the form Datei followed by a number, so counting starts at
  // 1.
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
  // Lets pending layout and paint events run first, so that the picture shows the finished window.
  QApplication::processEvents();
  const QPixmap picture = Window->grab();
  EXPECT_FALSE(picture.isNull());
  // The picture is written to a file only when this environment variable names one, for a person
  // to look at. Otherwise the test only checks that the window can be drawn.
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
  // The selection ends where the comment begins, so it keeps the blank after the 3 but not "'
  // limit".
  EXPECT_EQ(libPage->Memo()->selectedText(), "#DEFINE TOP 3 ");

  // The file is already open, so this only brings its page back to the front; the page pointer
  // taken earlier stays valid.
  Window->OpenFile(main);
  page->Memo()->setCursorPosition(0, 12);  // inside Lib
  // Lib.bi is page 1, opened by the jump. It is closed so that the next action really has to open
  // the file and cannot just switch to its page.
  Window->ClosePage(1);
  page->ActionOpenFileAtCursorExecute();
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), lib);

  // A build lists the program's variables; the selection survives when the name does.
  page->VariableList()->setCurrentIndex(page->VariableList()->findText("z"));
  EXPECT_FALSE(page->BuildDownloadImage().empty());
  EXPECT_EQ(page->VariableList()->currentText(), "z");
  // The list holds 26 entries, although program and include assign only a and z.
  EXPECT_EQ(page->VariableList()->count(), 26);
}

TEST_F(EditorWindow, RenameCopyDeleteAndExportFromTheFileList)
{
  const std::string lib = Write(Folder + "/Lib.bi", "#DEFINE TOP 3\r\n");
  fs::create_directories(Dir + "/Other");
  const std::string far = Write(Dir + "/Other/Far.bi", "#DEFINE FAR 1\r\n");
  // One include lies in the program folder, the other is named by its full path in a foreign
  // folder. The export below has to treat the two differently.
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\n#INCLUDE \"" + far + "\"\r\na = TOP\r\n");
  Write(main + ".out", "image");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(2, "Lib.bi", "0");
  ASSERT_NE(Window->OpenFile(main), nullptr);
  Window->FindFileEntry("Main.bas")->setSelected(true);

  // Export: the includes are listed before they are copied; No copies the program and its image.
  // An include from outside the program's folder and the include folder is never read: neither
  // listed nor copied, whatever the answer.
  fs::create_directories(Dir + "/Export");
  Answer = QMessageBox::No;
  ASSERT_TRUE(Window->ExportSelected(Dir + "/Export/Copy.bas"));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find(lib), std::string::npos);
  EXPECT_EQ(Questions[0].find(far), std::string::npos);
  EXPECT_TRUE(fs::exists(Dir + "/Export/Copy.bas"));
  // The program takes the name chosen for the export, but its image keeps the name of the source:
  // Copy.bas lies beside Main.bas.out.
  EXPECT_TRUE(fs::exists(Dir + "/Export/Main.bas.out"));
  EXPECT_FALSE(fs::exists(Dir + "/Export/Lib.bi"));
  Answer = QMessageBox::Yes;
  ASSERT_TRUE(Window->ExportSelected(Dir + "/Export/Copy.bas"));
  EXPECT_TRUE(fs::exists(Dir + "/Export/Lib.bi"));
  EXPECT_FALSE(fs::exists(Dir + "/Export/Far.bi"));

  // Copy proposes Main1.bas; the copy gets its entry and tab.
  std::vector<std::string> proposals;
  // Replaces the name dialog. Returning the proposal unchanged is the same as the user pressing OK
  // at once, and the recorded list shows that the question came exactly once.
  Window->AskFileName = [&](const std::string&, const std::string& proposal) {
    proposals.push_back(proposal);
    return proposal;
  };
  Window->CopyFile1Click();
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0], "Main1.bas");
  EXPECT_TRUE(fs::exists(Folder + "/Main1.bas"));
  EXPECT_NE(Window->FindFileEntry("Main1.bas"), nullptr);
  // The copy is now the active page. The renames below therefore apply to Main1.bas and leave
  // Main.bas alone.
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
  // The selection is cleared first, so that Main.bas is the only entry the delete can act on; the
  // renamed copy has to survive.
  Window->FindFileEntry("Main.bas")->setSelected(true);
  Answer = QMessageBox::Yes;
  Window->DeleteFile1Click();
  EXPECT_FALSE(fs::exists(main));
  EXPECT_FALSE(fs::exists(main + ".out"));
  EXPECT_EQ(Window->FindFileEntry("Main.bas"), nullptr);
  EXPECT_EQ(Window->FindEditor(main), nullptr);
  // Deleting a program takes its image along but not its includes, which other programs may use as
  // well.
  EXPECT_TRUE(fs::exists(lib));
}

TEST_F(EditorWindow, TypingVxDotOffersTheDefinedMembers)
{
  Write(Folder + "/Lib.bi", "#DEFINE VX.Speed 1000\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\n#DEFINE VX.Acc 5\r\n\r\n");
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  page->Memo()->setCursorPosition(2, 0);
  // The keys go to the viewport one by one, as a user types them. The list opens on the dot, the
  // last key.
  QTest::keyClicks(page->Memo()->viewport(), "a = VX.");
  EXPECT_TRUE(page->Memo()->isListActive());
  QTest::keyClick(page->Memo()->viewport(), Qt::Key_Escape);
  const QStringList& keywords = CBasicLexer::CompletionList();
  // The keywords come first, then the members in the order they are defined. Speed stands before
  // Acc because the #INCLUDE is on the line above the program's own #DEFINE.
  EXPECT_EQ(page->CompletionEntries("a = VX."), keywords + QStringList({"Speed", "Acc"}));
  // Without "VX." only the keywords; none in a comment, a string or after a decimal digit.
  EXPECT_EQ(page->CompletionEntries("c."), keywords);
  page->Memo()->setCursorPosition(0, 0);
  QTest::keyClicks(page->Memo()->viewport(), "c.");
  EXPECT_TRUE(page->Memo()->isListActive());
  QTest::keyClick(page->Memo()->viewport(), Qt::Key_Escape);
  for (const char* typed : {"' a note.", "s = \"x.", "v = 1."}) {
    // Starting from fresh text for each case keeps the comment or the open string of one case from
    // affecting the next.
    page->Memo()->setText("\r\n");
    page->Memo()->setCursorPosition(0, 0);
    QTest::keyClicks(page->Memo()->viewport(), typed);
    EXPECT_FALSE(page->Memo()->isListActive()) << typed;
  }
}

TEST_F(EditorWindow, KeywordsTypedInMixedCaseAreCorrected)
{
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "\r\n")));
  ASSERT_NE(page, nullptr);
  // Every variant with a lower-cased tail, after one empty pair; #DEFINE gives "#define" twice.
  const QStringList& from = page->GetAutoCorrectOldValues();
  const QStringList& to = page->GetAutoCorrectNewValues();
  // The two lists are read in parallel: the wrong spelling at an index is replaced by the entry at
  // the same index of the other list, so their lengths have to match.
  ASSERT_EQ(from.size(), to.size());
  EXPECT_EQ(from.first(), QString());
  for (const char* variant : {"goto", "Goto", "GOto", "GOTo"}) {
    const qsizetype at = from.indexOf(variant);
    ASSERT_GE(at, 0) << variant;
    EXPECT_EQ(to[at], "GOTO");
  }
  // Only spellings with a capital start and a lower-case rest are variants. "gOTO" has them the
  // other way round, and "GOTO" is already right and needs no pair.
  EXPECT_EQ(from.indexOf("gOTO"), -1);
  EXPECT_EQ(from.indexOf("GOTO"), -1);
  // The "#" has no letter case, so lowering all seven characters or only the last six gives the
  // same "#define".
  EXPECT_EQ(from.count("#define"), 2);
  // A keyword of n characters has n variants, one for each place where the lower-case tail can
  // begin: GOTO has goto, Goto, GOto and GOTo. The extra 1 is the empty pair at the front.
  EXPECT_EQ(from.size(), 1 + std::accumulate(CBasicLexer::KeywordList().begin(), CBasicLexer::KeywordList().end(), 0,
                                             [](int n, const QString& k) { return n + static_cast<int>(k.size()); }));

  // Typed as the user types them: a word ends at a blank, a bracket or the line's end.
  struct SCase {
    const char* typed;
    const char* expected;
  };
  // A keyword is corrected only when the character that ends it is typed, hence the trailing
  // blanks. The last case carries a brace comment over a line break: the word on its second line
  // has to stay as written too.
  const SCase cases[] = {
    {"Delay 10 ", "DELAY 10 "},
    {"if a=1 then\n", "IF a=1 THEN\r\n"},
    {"#define X 1", "#DEFINE X 1"},
    {"gOTO x ", "gOTO x "},        // not a variant
    {"delays ", "delays "},        // not a whole keyword
    {"' goto here ", "' goto here "},  // comments stay as written
    {"s = \"goto \"", "s = \"goto \""},
    {"{ loop\nloop }", "{ loop\r\nloop }"},
  };
  for (const SCase& c : cases) {
    page->Memo()->setText("");
    // The line break is typed as a carriage return, the character of the Return key. The memo
    // turns it into "\r\n", as the expected texts show.
    QTest::keyClicks(page->Memo()->viewport(), QString::fromUtf8(c.typed).replace("\n", "\r"));
    EXPECT_EQ(page->Memo()->text().toStdString(), c.expected) << c.typed;
  }
}

TEST_F(EditorWindow, ParameterHintsShowWhileACallIsTyped)
{
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "\r\n")));
  ASSERT_NE(page, nullptr);
  QsciScintilla* memo = page->Memo();
  // Asks the editor component itself whether a call tip is showing, so the test does not depend on
  // the tip's text.
  auto tipActive = [memo] { return memo->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE) != 0; };
  memo->setCursorPosition(0, 0);
  QTest::keyClicks(memo->viewport(), "ShowMessage(");
  EXPECT_TRUE(tipActive());
  // The closing bracket ends the call and with it the hint; the text argument before it does not
  // matter.
  QTest::keyClicks(memo->viewport(), "\"x\")");
  EXPECT_FALSE(tipActive());
  QTest::keyClicks(memo->viewport(), " MessageDlg(");
  EXPECT_TRUE(tipActive());
  // This call is left open, so its hint has to be dismissed by hand. Otherwise it could still be
  // showing when the unknown name "Other(" is checked.
  QTest::keyClick(memo->viewport(), Qt::Key_Escape);
  QTest::keyClicks(memo->viewport(), " Other(");
  EXPECT_FALSE(tipActive());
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
  // The page's file lies outside the program folder, so saving asks for a new name even though the
  // file already has one.
  EXPECT_FALSE(Window->HandleSaveRequest(".bas"));
  EXPECT_EQ(page->GetFileName(), Dir + "/Other/Datei1.bas");
  // Only the refusal is reported. The question about the includes must not come before the name is
  // accepted.
  EXPECT_EQ(Questions.size(), 1u);

  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Axis.bas"); };
  Questions.clear();
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->HandleSaveRequest(".bas"));
  EXPECT_EQ(page->GetFileName(), Folder + "/Axis.bas");
  EXPECT_EQ(Window->Tabs()->tabText(0), "Axis.bas");
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find(far), std::string::npos);
  // The include is copied along because the program names it without a path and would not find it
  // from its new folder.
  EXPECT_TRUE(fs::exists(Folder + "/Far.bi"));
  EXPECT_NE(Window->FindFileEntry("Axis.bas"), nullptr);
  EXPECT_NE(Window->FindFileEntry("Far.bi"), nullptr);
}

TEST_F(EditorWindow, TheNameDialogChecksTheNameAsItIsTyped)
{
  Write(Folder + "/Datei1.bas", "A = 1\r\n");
  // There is no Prog.bas, only this image. It is enough to make the typed name "Prog" count as
  // taken, because the check compares the base name too.
  Write(Folder + "/Prog.out", "image\n");
  Window->SetProgramFolder(Folder);
  ASSERT_NE(Window->NewFile(".bas"), nullptr);
  const std::string name = Window->GetActiveEditor()->GetShortFileName();
  // Puts a file under the unsaved page's own name, so the dialog opens with a proposal that is
  // already taken and has to show the error before anything is typed.
  Write(Folder + "/" + name, "taken\r\n");

  // Cancelled: nothing is written and the page keeps its name.
  std::string caption, shownError;
  // Starts as true, so that the false expected below can only come from the dialog and not from a
  // handler that never ran.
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
      // The label is read only while it is visible, since a hidden one may still hold an earlier
      // message. A hidden label is recorded as an empty text.
      errors.push_back(d->LabelError->isVisible() ? d->LabelError->text().toStdString() : std::string());
      okStates.push_back(d->ButtonOk->isEnabled());
    }
    // The last name in the list, "Lift", is valid, so the button is enabled by now and the click
    // closes the dialog.
    d->ButtonOk->click();
  });
  EXPECT_TRUE(Window->HandleSaveRequest(".bas"));
  // If the dialog never opened, both lists would be empty. Stopping here keeps the loop from
  // reading past their end.
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(errors[i], cases[i].error) << cases[i].typed;
    // The first character of an empty string is 0, so this expects the button to be enabled
    // exactly when the case has no error text.
    EXPECT_EQ(okStates[i], *cases[i].error == 0) << cases[i].typed;
  }
  EXPECT_TRUE(fs::exists(Folder + "/Lift.bas"));
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), Folder + "/Lift.bas");

  // Rename offers the current name under its own caption and accepts it unchanged.
  Window->FileList()->clearSelection();
  Window->FindFileEntry("Lift.bas")->setSelected(true);
  OnNameDialog([&](TFormNameEditor* d) {
    caption = d->windowTitle().toStdString();
    // When renaming, the file of the current name does exist, but it is the file itself. That name
    // must not be refused as taken, unlike in the save dialog above.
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
    // The expected letters are worked out from the key bindings of the running platform, because
    // these differ between platforms. The loop over numbers stands in for walking the enumeration
    // of standard keys.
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
    // Clears the choice before every key. Otherwise a key without effect would pass unnoticed when
    // the wanted variable was already selected.
    page->VariableList()->setCurrentIndex(-1);
    QTest::keyClick(page->Memo(), Qt::Key(Qt::Key_A + (letter.unicode() - 'A')), Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut uses the capital letter, while the list holds the variable in lower case:
    // Ctrl+Shift+A picks "a".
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
  // Shortcuts belong to the active window, so the second window has to become active before its
  // key is sent.
  QApplication::setActiveWindow(&other);
  edit->setFocus();
  page->VariableList()->setCurrentIndex(-1);
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(saved, 1);
  // The other window's action ran once and the editor's list stayed without a choice, so the key
  // press was not handled twice.
  EXPECT_EQ(page->VariableList()->currentIndex(), -1);
}

TEST_F(EditorWindow, TheTabMenuOpensOnTheClickedTabOnly)
{
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i)
    files.push_back(Write(Folder + "/f" + std::to_string(i) + ".txt", "text"));
  for (const auto& f : files)
    ASSERT_NE(Window->OpenFile(f), nullptr);
  QTabBar* bar = Window->Tabs()->tabBar();
  // The file opened last is active, which makes tab 0 an inactive one for the first right click.
  ASSERT_EQ(Window->Tabs()->currentIndex(), 2);

  // A right click on an inactive tab makes it the active one and opens the menu for it.
  auto rightClick = [bar](const QPoint& at) {
    // The menu event is sent by hand between press and release, because a simulated mouse press
    // alone does not bring one. The press is what makes the clicked tab active.
    QTest::mousePress(bar, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &menu);
    QTest::mouseRelease(bar, Qt::RightButton, {}, at);
  };
  rightClick(bar->tabRect(0).center());
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), files[0]);
  EXPECT_TRUE(Window->PopupMenuPage->isVisible());
  ASSERT_EQ(Window->PopupMenuPage->actions().size(), 1);
  EXPECT_EQ(Window->PopupMenuPage->actions()[0]->text(), QString::fromUtf8("Schließen"));
  // Closing has to hit the tab the menu was opened on, f0, and not f2, which was active before the
  // click.
  Window->PopupMenuPage->actions()[0]->trigger();
  Window->PopupMenuPage->close();
  EXPECT_EQ(Window->PageCount(), 2);
  EXPECT_EQ(Window->FindEditor(files[0]), nullptr);

  // Beside the tabs: no menu.
  const QPoint beside(bar->tabRect(bar->count() - 1).right() + 20, bar->height() / 2);
  // The tab bar may end right after its last tab. The point would then lie outside the widget, and
  // the check is left out.
  if (beside.x() < bar->width()) {
    rightClick(beside);
    EXPECT_FALSE(Window->PopupMenuPage->isVisible());
  }
  // On the active tab the menu opens again.
  rightClick(bar->tabRect(bar->currentIndex()).center());
  EXPECT_TRUE(Window->PopupMenuPage->isVisible());
  Window->PopupMenuPage->close();
}

TEST_F(EditorWindow, TheMenusReadAsTheUserKnowsThemAndDelDeletesFromTheList)
{
  Write(Folder + "/Main.bas", "a = 1\r\n");
  Write(Folder + "/Stored.bas", "s = 1\r\n");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(0, "Stored.bas", "2");

  // Collects what the user would see: hidden actions and separators are skipped, and the order of
  // the menu is kept, so the comparisons below check the order too.
  auto texts = [](QMenu* menu) {
    std::vector<QString> out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible())
        out.push_back(a->text());
    return out;
  };
  // Without a drive the program memory offers only its read-back.
  EXPECT_EQ(texts(Window->PopupMenuMore),
            (std::vector<QString>{QString::fromUtf8("Gerätespeicher auslesen"), "Hilfe", "Beispiele"}));
  QToolButton* buttonNew = ToolButton(Window.get(), "Neu");
  ASSERT_NE(buttonNew, nullptr);
  EXPECT_EQ(texts(buttonNew->defaultAction()->menu()),
            (std::vector<QString>{"Ablaufprogramm-Datei (*.bas)", "Include-Datei (*.bi)", "Text-Datei (*.txt)"}));

  Window->FindFileEntry("Main.bas")->setSelected(true);
  // The list's menu is fitted to the selected entry, so it has to be prepared again after each
  // change of the selection before its texts are read.
  ASSERT_TRUE(Window->PrepareListMenu());
  EXPECT_EQ(texts(Window->ListMenu()), (std::vector<QString>{"Exportieren", "Umbenennen", "Kopie erstellen",
                                                             QString::fromUtf8("Löschen")}));
  // A stored program cannot be renamed from the list; without a drive there are no slots.
  Window->FileList()->clearSelection();
  Window->FindFileEntry("Stored.bas")->setSelected(true);
  ASSERT_TRUE(Window->PrepareListMenu());
  EXPECT_EQ(texts(Window->ListMenu()), (std::vector<QString>{"Exportieren", "Kopie erstellen", QString::fromUtf8("Löschen"),
                                                             QString::fromUtf8("Automatisch ausführen")}));
  Window->FileList()->clearSelection();
  Window->FindFileEntry("Main.bas")->setSelected(true);

  // Del while the list has the focus asks before it deletes.
  QApplication::setActiveWindow(Window.get());
  // The list needs the focus, because Del in a memo must delete text and not files.
  Window->FileList()->setFocus();
  Questions.clear();
  Answer = QMessageBox::No;
  QTest::keyClick(Window->FileList(), Qt::Key_Delete);
  ASSERT_EQ(Questions.size(), 1u);
  // The question names the file, so the user can see what would go. The answer is No, and the file
  // stays on disk.
  EXPECT_NE(Questions[0].find("Main.bas"), std::string::npos);
  EXPECT_TRUE(fs::exists(Folder + "/Main.bas"));
  // With nothing selected Del does nothing.
  Window->FileList()->clearSelection();
  Questions.clear();
  QTest::keyClick(Window->FileList(), Qt::Key_Delete);
  EXPECT_TRUE(Questions.empty());
}

TEST_F(EditorWindow, AnExportTakesTheIncludesOfTheExportedProgram)
{
  Write(Folder + "/Lib.bi", "#DEFINE TOP 3\r\n");
  Write(Folder + "/Other.bi", "#DEFINE LOW 1\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\na = TOP\r\n");
  const std::string other = Write(Folder + "/Other.bas", "#INCLUDE \"Other.bi\"\r\nb = LOW\r\n");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->AddFileEntry(1, "Other.bas", "0");
  ASSERT_NE(Window->OpenFile(other), nullptr);
  {
    // Main.bas is the selected entry while Other.bas is the active page.
    const QSignalBlocker block(Window->FileList());
    // With the list's signals blocked, selecting the entry does not open or activate Main.bas.
    // This makes the selected file and the active page two different ones.
    Window->FileList()->clearSelection();
    Window->FindFileEntry("Main.bas")->setSelected(true);
  }
  fs::create_directories(Dir + "/Export");
  Answer = QMessageBox::Yes;
  // The selected entry decides what is exported. Main.bas has no page here, so its includes have
  // to come from the file on disk and not from the text of the active page.
  ASSERT_TRUE(Window->ExportSelected(Dir + "/Export/Main.bas"));
  EXPECT_TRUE(fs::exists(Dir + "/Export/Main.bas"));
  EXPECT_TRUE(fs::exists(Dir + "/Export/Lib.bi"));
  EXPECT_FALSE(fs::exists(Dir + "/Export/Other.bi"));
  (void)main;
}

TEST_F(EditorWindow, CodeBlocksAddedOnAnyPageSurviveEveryClose)
{
  const std::string userFile = hlp::settings::GetPaths()->User.Macros + "Codeblocks.bas";
  // This file lies in the user's macro folder, outside the test's own directory, so blocks from an
  // earlier test could still be in it. It is removed before the first page loads it.
  fs::remove(userFile);
  auto* a = Bas(Window->OpenFile(Write(Folder + "/A.bas", "a = 1\r\n")));
  auto* b = Bas(Window->OpenFile(Write(Folder + "/B.bas", "b = 2\r\n")));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A block added on each page (as text dropped from the page's memo onto its list).
  a->AddUserCodeBlock("x = 1\n");
  b->AddUserCodeBlock("y = 2\n");
  // Page a sees the block added on page b as well: the pages share one list of user blocks and do
  // not each hold a copy.
  EXPECT_EQ(a->UserCodeBlocks().size(), 2u);

  // The second page closes first, then the first: neither drops the other's block.
  Window->ClosePage(Window->Tabs()->indexOf(b));
  Window->ClosePage(Window->Tabs()->indexOf(a));
  // The blocks stand in the order they were added, not in the order the pages closed, and their
  // "\n" is written as "\r\n".
  EXPECT_EQ(ReadAll(userFile), "<codeblock>\r\nx = 1\r\n</codeblock>\r\n<codeblock>\r\ny = 2\r\n</codeblock>\r\n");
  auto* c = Bas(Window->OpenFile(Write(Folder + "/C.bas", "c = 3\r\n")));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CodeList()->count(), 2);

  // A page that changes nothing writes nothing.
  fs::remove(userFile);
  Window->ClosePage(Window->Tabs()->indexOf(c));
  // The file was deleted while the page still showed two blocks. Its absence after the close
  // proves that an unchanged page does not write its list back.
  EXPECT_FALSE(fs::exists(userFile));
}

TEST_F(EditorWindow, TheCodeListTakesTextOnlyFromItsOwnMemo)
{
  const std::string userFile = hlp::settings::GetPaths()->User.Macros + "Codeblocks.bas";
  fs::remove(userFile);
  auto* a = Bas(Window->OpenFile(Write(Folder + "/A.bas", "a = 1\r\n")));
  auto* b = Bas(Window->OpenFile(Write(Folder + "/B.bas", "b = 2\r\n")));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->CodeList()->AcceptsDragFrom(a->Memo()));
  // A drag out of a scrolling widget starts in its viewport, so both the memo and its viewport
  // have to count as the source.
  EXPECT_TRUE(a->CodeList()->AcceptsDragFrom(a->Memo()->viewport()));
  EXPECT_FALSE(a->CodeList()->AcceptsDragFrom(b->Memo()));
  EXPECT_FALSE(a->CodeList()->AcceptsDragFrom(a->CodeList()));
  // A null source is what a drag from another program looks like.
  EXPECT_FALSE(a->CodeList()->AcceptsDragFrom(nullptr));
  // Text from another program (no source in this one) is refused on entering and on dropping.
  QMimeData data;
  data.setText("x = 1\n");
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(a->CodeList()->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  // The drop is sent although the entering was refused, so the drop handler has to refuse by
  // itself as well.
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(a->CodeList()->viewport(), &drop);
  EXPECT_TRUE(a->UserCodeBlocks().empty());
}

TEST_F(EditorWindow, ControlsOfTheMainWindowStandAtTheBottom)
{
  auto* bar = new QLabel(QStringLiteral("Hinweis"));
  EXPECT_TRUE(Window->InsertBottomControl(bar));
  // The new control gets its place only when the pending layout events have run; the positions
  // checked below would be wrong before that.
  QApplication::processEvents();
  EXPECT_EQ(bar->window(), Window.get());
  EXPECT_TRUE(bar->isVisible());
  const QPoint top = bar->mapTo(Window.get(), QPoint(0, 0));
  // Both points are mapped to the window's coordinates to be comparable. The control's upper edge
  // has to lie at or below the lower edge of the file list.
  EXPECT_GE(top.y(), Window->FileList()->mapTo(Window.get(), QPoint(0, Window->FileList()->height())).y());
  // A control that already stands in the window is not inserted a second time, and the call says
  // so with false.
  EXPECT_FALSE(Window->InsertBottomControl(bar));
}

TEST_F(EditorWindow, EveryPageWritesItsFileBackInTheEncodingItCameIn)
{
  Window->SetProgramFolder(Folder);
  struct SCase {
    std::string name;
    std::string bytes;   // as the file holds them
    std::string shown;   // the page's text, UTF-8
    std::string saved;   // after " x" is typed at the start
  };
  // The literals are split before an "e" because a hex escape takes in every hex digit that
  // follows: "\xDFe" would be read as one number. The concatenated parts give the byte DF and then
  // the letter.
  const std::vector<SCase> cases = {
      // Windows-1252 umlauts in an #INCLUDE name and a comment, no byte-order mark.
      {"Old.bas", "#INCLUDE \"Ma\xDF.bi\"\r\n' Gr\xFC\xDF" "e \x80\r\n", "#INCLUDE \"Ma\xC3\x9F.bi\"\r\n' Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n",
       " x#INCLUDE \"Ma\xDF.bi\"\r\n' Gr\xFC\xDF" "e \x80\r\n"},
      {"Old.txt", "Gr\xFC\xDF" "e\n", "Gr\xC3\xBC\xC3\x9F" "e\n", " xGr\xFC\xDF" "e\n"},
      {"Bom.bas", "\xEF\xBB\xBF" "a = 1 ' \xC3\xA4\r\n", "a = 1 ' \xC3\xA4\r\n", "\xEF\xBB\xBF" " xa = 1 ' \xC3\xA4\r\n"},
      {"Plain.bi", "' \xC3\xA4\r\n", "' \xC3\xA4\r\n", " x' \xC3\xA4\r\n"},
  };
  for (const SCase& c : cases) {
    const std::string path = Write(Folder + "/" + c.name, c.bytes);
    IEditor* page = Window->OpenFile(path);
    ASSERT_NE(page, nullptr) << c.name;
    if (auto* bas = Bas(page)) {
      // Whatever the file's encoding, the page holds Unicode text. The byte-order mark of Bom.bas
      // is not part of that text, but it has to be back in the saved file.
      EXPECT_EQ(bas->Memo()->text().toStdString(), c.shown) << c.name;
      bas->Memo()->setCursorPosition(0, 0);
      bas->Memo()->insert(" x");
    } else {
      auto* text = dynamic_cast<TFrameEditorRichEdit*>(page);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->Edit()->toPlainText().toStdString(), c.shown) << c.name;
      text->Edit()->moveCursor(QTextCursor::Start);
      text->Edit()->insertPlainText(" x");
    }
    EXPECT_TRUE(Window->HandleSaveRequest("")) << c.name;
    // Comparing all bytes also covers the line ends: Old.txt came with a bare "\n" and must not be
    // saved with "\r\n".
    EXPECT_EQ(ReadAll(path), c.saved) << c.name;
  }
  // A character the old code page lacks: the file becomes UTF-8 rather than lose it.
  auto* old = Bas(Window->OpenFile(Folder + "/Old.bas"));
  ASSERT_NE(old, nullptr);
  old->Memo()->setCursorPosition(0, 0);
  // An arrow, U+2192, which Windows-1252 cannot express.
  old->Memo()->insert("\xE2\x86\x92");
  EXPECT_TRUE(Window->HandleSaveRequest(""));
  const std::string bytes = ReadAll(Folder + "/Old.bas");
  // rfind with position 0 tests whether the text starts this way. The ß, once the single byte DF,
  // is now the two bytes C3 9F, and no byte-order mark stands in front.
  EXPECT_EQ(bytes.rfind("\xE2\x86\x92 x#INCLUDE \"Ma\xC3\x9F.bi\"", 0), 0u) << testing::PrintToString(bytes);
  // These bytes are U+FFFD, the replacement character. Finding them would mean that a character
  // was lost in the conversion.
  EXPECT_EQ(bytes.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(EditorWindow, RenameRemovesOnlyThePagesOwnFile)
{
  fs::create_directories(Dir + "/Other");
  const std::string here = Write(Folder + "/Main.bas", "a = 1\r\n");
  const std::string elsewhere = Write(Dir + "/Other/Main.bas", "b = 2\r\n");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  // The active page is the other folder's Main.bas.
  ASSERT_NE(Window->OpenFile(elsewhere), nullptr);
  ASSERT_EQ(Window->GetActiveEditor()->GetFileName(), elsewhere);
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Axis.bas"); };
  Window->RenameFile1Click();
  // The rename works on the active page and not on the selected entry of the same name, so
  // Axis.bas receives the text "b = 2" from the other folder.
  EXPECT_EQ(ReadAll(Folder + "/Axis.bas"), "b = 2\r\n");
  EXPECT_EQ(ReadAll(here), "a = 1\r\n") << "the program folder's file of that name is another file";
  EXPECT_TRUE(fs::exists(elsewhere));
}

// The renamed page's old file cannot be deleted (a folder with content took its place): the new
// file is written and the old one that stays is said.
TEST_F(EditorWindow, ARenameWhoseOldFileStaysSaysSo)
{
  const std::string here = Write(Folder + "/Main.bas", "a = 1\r\n");
  Window->SetProgramFolder(Folder);
  Window->AddFileEntry(1, "Main.bas", "0");
  Window->FindFileEntry("Main.bas")->setSelected(true);
  ASSERT_NE(Window->OpenFile(here), nullptr);
  fs::remove(here);
  // A folder that holds a file cannot be removed by a plain delete, not even by root, so the
  // failure is the same for every user.
  fs::create_directories(here);
  Write(here + "/inside.txt", "x");
  Window->AskFileName = [](const std::string&, const std::string&) { return std::string("Axis.bas"); };
  Questions.clear();
  Window->RenameFile1Click();
  EXPECT_EQ(ReadAll(Folder + "/Axis.bas"), "a = 1\r\n");
  EXPECT_TRUE(fs::exists(here + "/inside.txt"));
  ASSERT_FALSE(Questions.empty()) << "the old file that stays is not said";
  // The expected text is built from the same message and file name, and rfind with position 0 asks
  // for it at the start only, so a reason may follow. The last message counts, as others may come
  // before it.
  EXPECT_EQ(Questions.back().rfind(editor::TextOf(18684, "Main.bas").toStdString(), 0), 0u) << Questions.back();
}

TEST_F(EditorWindow, AnImagePageAsksBeforeItReplacesAFileOfItsName)
{
  fs::create_directories(Dir + "/Other");
  const std::string taken = Write(Folder + "/Prog.bas.out", "REM old\r\n");
  Window->SetProgramFolder(Folder);
  // The page's file lies outside the program folder. Saving an image page writes to the program
  // folder under the same name without asking for a new one, which is how it meets the file
  // already there.
  ASSERT_NE(Window->OpenFile(Write(Dir + "/Other/Prog.bas.out", "REM new\r\n")), nullptr);
  Answer = QMessageBox::No;
  EXPECT_FALSE(Window->HandleSaveRequest(""));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("Prog.bas.out"), std::string::npos) << Questions[0];
  EXPECT_EQ(ReadAll(taken), "REM old\r\n");
  Answer = QMessageBox::Yes;
  EXPECT_TRUE(Window->HandleSaveRequest(""));
  EXPECT_NE(ReadAll(taken).find("REM new"), std::string::npos);
  // After the answer Yes the page belongs to the file in the program folder and no longer to the
  // one it was opened from.
  EXPECT_EQ(Window->GetActiveEditor()->GetFileName(), taken);
}
