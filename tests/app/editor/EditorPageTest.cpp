// The BASIC page without a drive: how an image page is built, the side column, the include
// lines the background check follows (with the automatic check off too), the status bar's
// caret position and caret-line message, the right click, and the programming manual.
#include <QMouseEvent>

#include "CBasicLexer.h"
#include "EditorWindowFixture.h"
#include "SettleLayouts.h"

namespace {

using EditorPage = EditorWindow;

std::vector<QString> Captions(TFrameEditorBas* page)
{
  std::vector<QString> out;
  for (auto* panel : page->SideColumn()->findChildren<TCategoryPanel*>())
    if (!panel->isHidden())
      out.push_back(panel->Caption());
  return out;
}

}  // namespace

TEST_F(EditorPage, AnImagePageHasNoSideColumnAndIsNeverChecked)
{
  // An image that the checker would fault as BASIC.
  const std::string image = Write(Folder + "/Prog.bas.out", "REM <File: Prog.bas,1>\r\nz = a )\r\n");
  const std::string source = Write(Folder + "/Prog.bas", "z = a\r\n");
  auto* out = Bas(Window->OpenFile(image));
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->SideColumn()->isHidden());
  EXPECT_FALSE(out->ActionHelpSyntaxCheck->isChecked());
  EXPECT_FALSE(out->ActionHelpSyntaxCheck->isEnabled());
  EXPECT_TRUE(out->Memo()->isReadOnly());
  // Without a drive nothing runs or goes into the drive.
  EXPECT_FALSE(out->ActionRun->isEnabled());
  EXPECT_FALSE(out->ActionDownloadProg->isEnabled());
  out->Memo()->setCursorPosition(1, 3);
  Check(out);
  Check(out);
  EXPECT_EQ(MarkedPositions(out), 0);
  EXPECT_TRUE(out->StatusText(4).isEmpty());

  // A source page has the column with its three panels; the call stack starts folded.
  auto* bas = Bas(Window->OpenFile(source));
  ASSERT_NE(bas, nullptr);
  EXPECT_FALSE(bas->SideColumn()->isHidden());
  const std::vector<QString> captions = Captions(bas);
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], "Aufruf-Stack");
  EXPECT_EQ(captions[1], "Programmvariablen");
  EXPECT_TRUE(bas->CallStackPanel()->IsCollapsed());
  EXPECT_EQ(bas->ActionHelpSyntaxCheck->text(), QString::fromUtf8("Automatische Syntaxprüfung"));
  EXPECT_TRUE(bas->ActionHelpSyntaxCheck->isChecked());
  EXPECT_EQ(bas->ReadButton()->toolTip(), "Aktualisieren");
  EXPECT_FALSE(bas->ValueEdit()->isEnabled());
  EXPECT_FALSE(bas->ReadButton()->isEnabled());
}

TEST_F(EditorPage, IncludeLinesAreComparedWithTheFilesOfTheLastExpansion)
{
  Write(Folder + "/A.bi", "#DEFINE A 1\r\n");
  Write(Folder + "/B.bi", "#DEFINE B 2\r\n");
  Write(Folder + "/C.bi", "#DEFINE C 3\r\n");
  const std::string base = "#INCLUDE \"A.bi\"\r\n#INCLUDE \"B.bi\"\r\nx = 1\r\n";
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", base)));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetIncludedFileList(), (std::vector<std::string>{Folder + "/A.bi", Folder + "/B.bi"}));
  struct {
    const char* text;
    bool changed;
  } cases[] = {
      {"#INCLUDE \"A.bi\"\r\n#INCLUDE \"B.bi\"\r\nx = 1\r\n", false},
      {"#INCLUDE \"A.bi\" ' first\r\n  #INCLUDE B.bi\r\nx = 1 ' #INCLUDE \"C.bi\"\r\n", false},
      {"#INCLUDE \"A.bi\"\r\n#INCLUDE \"B.bi\"\r\n#INCLUDE \"C.bi\"\r\n", true},
      {"#INCLUDE \"A.bi\"\r\nx = 1\r\n", true},
      {"#INCLUDE \"A.bi\"\r\n#INCLUDE \"C.bi\"\r\n", true},
      {"#INCLUDE \"B.bi\"\r\n#INCLUDE \"A.bi\"\r\n", true},
      {"#INCLUDE \"A.bi\"\r\n' #INCLUDE \"B.bi\"\r\n", true},
  };
  for (const auto& c : cases) {
    page->Memo()->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(page->IncludesChanged(), c.changed) << c.text;
  }

  struct {
    const char* line;
    const char* name;
  } names[] = {
      {"#INCLUDE \"MotionMacros.bi\"", "MotionMacros.bi"},
      {"  #INCLUDE \t a.bi \r", "a.bi"},
      {"#INCLUDE \"a.bi", "a.bi"},
      {"#INCLUDE \"a\" \"b\"", "a \"b\""},
      {"#INCLUDE", ""},
      {"x = 1", ""},
  };
  for (const auto& n : names)
    EXPECT_EQ(TFrameEditorBas::IncludeNameOfLine(QString::fromUtf8(n.line)), QString::fromUtf8(n.name)) << n.line;
}

TEST_F(EditorPage, WithTheAutomaticCheckOffTheIncludesAreStillFollowed)
{
  Write(Folder + "/New.bi", "#DEFINE TOP 3\r\n");
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "x = 1\r\n")));
  ASSERT_NE(page, nullptr);
  page->ActionHelpSyntaxCheck->trigger();
  ASSERT_FALSE(page->ActionHelpSyntaxCheck->isChecked());
  page->Memo()->setCursorPosition(0, 0);
  QTest::keyClicks(page->Memo(), "#INCLUDE \"New.bi\"");
  QTest::keyClick(page->Memo(), Qt::Key_Return);
  QTest::keyClicks(page->Memo(), "z = )");
  QTest::keyClick(page->Memo(), Qt::Key_Return);
  EXPECT_TRUE(page->IsCheckTimerActive());
  Check(page);
  EXPECT_EQ(page->GetIncludedFileList(), std::vector<std::string>{Folder + "/New.bi"});
  EXPECT_TRUE(page->GetExpandedLines().contains("#DEFINE TOP 3"));
  // No check ran: the stray bracket carries no mark.
  EXPECT_EQ(MarkedPositions(page), 0);
  // The quiet tick after it stops the timer.
  page->TimerSyntaxCheckTimer();
  EXPECT_FALSE(page->IsCheckTimerActive());
}

// A status panel keeps the width of the longest text it has shown: in a window too narrow for
// every panel's text the program's state is not cut to "Status: Idl", and a shorter text after
// a longer one does not make the bar jump.
TEST_F(EditorPage, AStatusPanelKeepsTheWidthOfTheLongestTextItShowed)
{
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "A = 1\r\n")));
  ASSERT_NE(page, nullptr);
  page->SetStatusText(0, QStringLiteral("Status: Processing"));
  page->SetStatusText(0, QStringLiteral("Status: Idle"));
  page->SetStatusText(4, QStringLiteral("Cannot open file \"Gone.bi\" in the program's folder"));
  Window->resize(page->StatusBar()->minimumSizeHint().width() + 40, Window->height());
  SettleLayouts();
  QLabel* state = nullptr;
  for (QLabel* panel : page->StatusBar()->findChildren<QLabel*>())
  {
    if (panel->text() == QStringLiteral("Status: Idle"))
      state = panel;
  }
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(state->isVisible());
  EXPECT_GE(state->width(), state->fontMetrics().horizontalAdvance(QStringLiteral("Status: Processing")))
    << "the panel is " << state->width() << " wide in a bar of " << page->StatusBar()->width();
}

TEST_F(EditorPage, TheStatusBarShowsTheCaretPositionAndTheMessageOfItsLine)
{
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "   A = 1\r\nB = 2\r\n#INCLUDE \"Gone.bi\"\r\n")));
  ASSERT_NE(page, nullptr);
  // The memo reports caret moves as it updates its view.
  auto moveCaret = [page](int line, int index) {
    page->Memo()->setCursorPosition(line, index);
    QApplication::processEvents();
  };
  moveCaret(1, 2);
  EXPECT_EQ(page->StatusText(3), "Line: 2  Col: 3  Pos: 8");
  moveCaret(0, 0);
  EXPECT_EQ(page->StatusText(3), "Line: 1  Col: 1  Pos: 0");
  // The include that is missing: its message with the file named in quotes.
  moveCaret(2, 3);
  const QString message = page->StatusText(4);
  EXPECT_TRUE(message.startsWith("Cannot open file \"")) << message.toStdString();
  EXPECT_TRUE(message.endsWith("Gone.bi\"")) << message.toStdString();
  moveCaret(1, 0);
  EXPECT_TRUE(page->StatusText(4).isEmpty());
  // Moving the caret starts the check.
  EXPECT_TRUE(page->IsCheckPending());

  // A right click puts the caret on the word it points at, so that the menu acts on it.
  QsciScintilla* memo = page->Memo();
  const int position = memo->positionFromLineIndex(2, 12);
  const QPoint at(static_cast<int>(memo->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(position))) + 1,
                  static_cast<int>(memo->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(position))) + 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, memo->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
  QApplication::sendEvent(memo->viewport(), &press);
  int line = 0, index = 0;
  memo->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(index, 12);
}

TEST_F(EditorPage, TheProgrammingManualOpensInTheHelpPane)
{
  struct CHelpGui : CGuiStub {
    void ShowHelp(const std::string& topic, bool relative) override { Shown.emplace_back(topic, relative); }
    std::vector<std::pair<std::string, bool>> Shown;
  } gui;
  Window = std::make_unique<TFormEditor>(nullptr, &gui);
  Window->show();
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "x = 1\r\n")));
  ASSERT_NE(page, nullptr);
  page->ActionHelpSpecial->trigger();
  ASSERT_EQ(gui.Shown.size(), 1u);
  EXPECT_EQ(gui.Shown[0].first, "DE/Programmierhandbuch/index.html#t=Topics%2FEinfuehrung.htm");
  EXPECT_TRUE(gui.Shown[0].second);
  Window.reset();
}

namespace {

// The colour the memo draws at the middle of a line's text, as the user sees it.
QColor PixelOfLine(QsciScintilla* memo, int line, int column)
{
  QApplication::processEvents();
  const QImage shot = memo->viewport()->grab().toImage();
  const long pos = memo->positionFromLineIndex(line, column);
  const int x = static_cast<int>(memo->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
  const int y = static_cast<int>(memo->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
  const int h = static_cast<int>(memo->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL));
  return shot.pixelColor(x + 1, y + h / 2);
}

}  // namespace

TEST_F(EditorPage, TheMarkedLineIsWhiteOnRedForAnErrorAndWhiteOnGreenWhereTheProgramStands)
{
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "a = 1\r\nb = 2\r\nc = 3\r\n")));
  ASSERT_NE(page, nullptr);
  QsciScintilla* memo = page->Memo();
  auto textColoured = [memo](int line) {
    return memo->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TFrameEditorAdvMemo::kLineTextIndicator,
                               memo->positionFromLineIndex(line, 1)) != 0;
  };
  EXPECT_EQ(memo->SendScintilla(QsciScintilla::SCI_INDICGETFORE, TFrameEditorAdvMemo::kLineTextIndicator),
            0xffffff);  // white, in Scintilla's BGR
  page->ShowErrorLine(2);
  EXPECT_TRUE(textColoured(1));
  EXPECT_FALSE(textColoured(0));
  // On a blank (column 1) the line's paper shows.
  EXPECT_EQ(PixelOfLine(memo, 1, 1), TFrameEditorAdvMemo::kErrorLinePaper);
  page->TFrameEditorAdvMemo::ShowExecutionPosition(3);  // by line; the BASIC page maps offsets to it
  EXPECT_TRUE(textColoured(2));
  EXPECT_FALSE(textColoured(1));
  EXPECT_EQ(PixelOfLine(memo, 2, 1), TFrameEditorAdvMemo::kExecutionLinePaper);

  // A change of the text removes the mark and leaves no text selected.
  page->SelectSpan(0, 0, 3);
  page->ClearLineMark();
  EXPECT_EQ(page->GetMarkedLine(), -1);
  EXPECT_FALSE(memo->hasSelectedText());
  EXPECT_FALSE(textColoured(2));
}

TEST_F(EditorPage, TheMemosMenuHoldsEditAndFindAndAReadOnlyMemoShowsTheArrow)
{
  auto* page = Bas(Window->OpenFile(Write(Folder + "/Main.bas", "a = 1\r\n")));
  ASSERT_NE(page, nullptr);
  QStringList entries;
  for (QAction* a : page->PopupMenuEdit->actions())
    entries.append(a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(entries, (QStringList{"Rückgängig", "Wiederherstellen", "-", "Ausschneiden", "Kopieren", "Einfügen", "-",
                                  "Suchen", "Ersetzen", "-", "Datei am Cursor öffnen", "Gehe zu Definition"}));
  // Printing stays in the "more" menu.
  QStringList more;
  for (QAction* a : page->PopupMenuMore->actions())
    more.append(a->text());
  EXPECT_TRUE(more.contains("Drucken"));

  QsciScintilla* memo = page->Memo();
  page->SetReadOnlyLook(true);
  EXPECT_EQ(memo->SendScintilla(QsciScintilla::SCI_GETCURSOR), QsciScintilla::SC_CURSORARROW);
  page->SetReadOnlyLook(false);
  EXPECT_EQ(memo->SendScintilla(QsciScintilla::SCI_GETCURSOR), QsciScintilla::SC_CURSORNORMAL);
}

TEST_F(EditorPage, CommentsNumbersAndHexadecimalNumbersAreStyled)
{
  auto* page = Bas(Window->OpenFile(
      Write(Folder + "/Main.bas", "a = $1F + 12 ' note\r\n{ one\r\ntwo }\r\nb = 3\r\n")));
  ASSERT_NE(page, nullptr);
  QsciScintilla* memo = page->Memo();
  memo->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
  auto styleAt = [memo](int line, int column) {
    return static_cast<int>(
        memo->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(memo->positionFromLineIndex(line, column))));
  };
  EXPECT_EQ(styleAt(0, 4), CBasicLexer::Number);   // $
  EXPECT_EQ(styleAt(0, 6), CBasicLexer::Number);   // F
  EXPECT_EQ(styleAt(0, 10), CBasicLexer::Number);  // 12
  EXPECT_EQ(styleAt(0, 14), CBasicLexer::Comment);
  EXPECT_EQ(styleAt(1, 2), CBasicLexer::Comment);  // over two lines
  EXPECT_EQ(styleAt(2, 0), CBasicLexer::Comment);
  EXPECT_EQ(styleAt(3, 0), CBasicLexer::Default);
  // Closing the comment early gives the following line back.
  memo->setSelection(1, 0, 1, 1);
  memo->replaceSelectedText("{}");
  memo->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
  EXPECT_NE(styleAt(2, 0), CBasicLexer::Comment);

  CBasicLexer lexer;
  EXPECT_EQ(lexer.defaultColor(CBasicLexer::Comment), QColor(0, 0x80, 0));
  EXPECT_TRUE(lexer.defaultFont(CBasicLexer::Comment).italic());
  EXPECT_TRUE(lexer.defaultFont(CBasicLexer::Number).bold());
}

TEST_F(EditorPage, APageOpenedWhileTheWindowWasHiddenIsActivatedWhenItAppears)
{
  Write(Folder + "/Lib.bi", "DIM b\r\n");
  const std::string main = Write(Folder + "/Main.bas", "#INCLUDE \"Lib.bi\"\r\na = 1\r\n");
  Window->hide();
  auto* page = Bas(Window->OpenFile(main));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->GetIncludedFileList().empty());
  EXPECT_FALSE(page->IsCheckPending());

  Window->show();
  ASSERT_EQ(page->GetIncludedFileList().size(), 1u);
  EXPECT_EQ(fs::path(page->GetIncludedFileList().front()).filename(), "Lib.bi");
  EXPECT_TRUE(page->IsCheckPending());
  EXPECT_TRUE(Window->ActionSave->isEnabled());
  EXPECT_TRUE(Window->ActionClose->isVisible());
  EXPECT_TRUE(Window->Tabs()->isVisible());

  // Closing the window turns both off; showing it again follows the tabs.
  Window->close();
  EXPECT_FALSE(Window->ActionSave->isEnabled());
  EXPECT_FALSE(Window->ActionClose->isVisible());
  Window->show();
  EXPECT_TRUE(Window->ActionSave->isEnabled());
  EXPECT_TRUE(Window->ActionClose->isVisible());
  Window->ClosePage(0);
  Window->hide();
  Window->show();
  EXPECT_FALSE(Window->ActionSave->isEnabled());
  EXPECT_FALSE(Window->ActionClose->isVisible());
  EXPECT_FALSE(Window->Tabs()->isVisible());
}
