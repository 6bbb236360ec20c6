// Find, replace and printing of both page kinds under the offscreen platform: one dialog over
// the source memo and the plain text page, and prints into PDF files.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "EditorDialogs.h"
#include "EditorFindDialog.h"
#include "FraEditorBas.h"
#include "FraEditorRichEdit.h"
#include "FrmEditor.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, so a
// missing print shows up as a failed check on the content.
std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One page kind as the tests see it: its text, its selection and its dialog.
struct SPageKind
{
  // The name, and with it the extension, decides which kind of page OpenFile makes in SetUp.
  const char* file;
  std::function<void(TFrameEditor*, const QString&)> setText;
  std::function<QString(TFrameEditor*)> text;
  std::function<int(TFrameEditor*)> selectionStart;
  std::function<void(TFrameEditor*)> caretToStart;
  std::function<void(TFrameEditor*)> undo;
  std::function<editor::TFindReplaceDialog*(TFrameEditor*)> dialog;
};

// Both casts are unchecked: they hold only for a page opened from the file name in the same kKinds
// entry, so an entry must not mix the helpers.
QsciScintilla* MemoOf(TFrameEditor* p) { return static_cast<TFrameEditorBas*>(p)->Memo(); }
QPlainTextEdit* EditOf(TFrameEditor* p) { return static_cast<TFrameEditorRichEdit*>(p)->Edit(); }

// The order counts: the name generator at the end of the suite calls index 0 "Memo" and every
// other index "PlainText". A third entry needs a name of its own, since test names must be unique.
const SPageKind kKinds[] = {
    {"Prog.bas", [](TFrameEditor* p, const QString& t) { MemoOf(p)->setText(t); },
     [](TFrameEditor* p) { return MemoOf(p)->text(); },
     [](TFrameEditor* p) {
       // Scintilla counts bytes and QTextCursor counts UTF-16 units. The expected offsets fit both
       // kinds only because the searched texts are plain ASCII with one-character line ends.
       return static_cast<int>(MemoOf(p)->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
     },
     [](TFrameEditor* p) { MemoOf(p)->setCursorPosition(0, 0); }, [](TFrameEditor* p) { MemoOf(p)->undo(); },
     [](TFrameEditor* p) { return static_cast<TFrameEditorBas*>(p)->FindDialog(); }},
    {"notes.txt", [](TFrameEditor* p, const QString& t) { EditOf(p)->setPlainText(t); },
     [](TFrameEditor* p) { return EditOf(p)->toPlainText(); },
     [](TFrameEditor* p) { return EditOf(p)->textCursor().selectionStart(); },
     [](TFrameEditor* p) { EditOf(p)->moveCursor(QTextCursor::Start); }, [](TFrameEditor* p) { EditOf(p)->undo(); },
     [](TFrameEditor* p) { return static_cast<TFrameEditorRichEdit*>(p)->FindDialog(); }},
};

class EditorFindPrint : public ::testing::TestWithParam<SPageKind>
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the folder's real name over the X characters, so it needs a writable string
    // of its own.
    std::string pattern = (fs::temp_directory_path() / "ks_editorfind_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    Window = std::make_unique<TFormEditor>(nullptr, nullptr);
    Window->resize(900, 600);
    Window->show();
    // The hook stands in for the message box: it keeps the text and answers Ok at once, so that no
    // modal dialog waits for a user who is not there.
    editor::SetAskHook([this](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      Questions.push_back(text.toStdString());
      return QMessageBox::Ok;
    });
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before OpenFile reads it.
    std::ofstream(Dir + "/" + GetParam().file, std::ios::binary) << "x\n";
    Page = dynamic_cast<TFrameEditor*>(Window->OpenFile(Dir + "/" + GetParam().file));
    ASSERT_NE(Page, nullptr);
  }
  void TearDown() override
  {
    // The hook holds a pointer to this fixture and must be gone before the fixture is. The window
    // goes before the folder that holds its open file.
    editor::SetAskHook({});
    Window.reset();
    fs::remove_all(Dir);
  }

  std::string Dir;
  std::unique_ptr<TFormEditor> Window;
  TFrameEditor* Page = nullptr;
  std::vector<std::string> Questions;
};

}  // namespace

TEST_P(EditorFindPrint, FindsDownwardWithTheOptionsAndSaysWhenNothingIsLeft)
{
  const auto& k = GetParam();
  k.setText(Page, "alpha Alpha alphabet\nalpha");
  k.caretToStart(Page);
  auto* d = k.dialog(Page);
  d->ShowFind();
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->EditReplace->isVisible());
  d->EditFind->setText("alpha");

  struct {
    bool matchCase, wholeWord;
    // In "alpha Alpha alphabet\nalpha" the words start at 0, 6, 12 and 21. Matching case drops 6,
    // whole words drop 12, and both together leave 0 and 21.
    std::vector<int> starts;  // matches in order from the start of the text
  } cases[] = {{false, false, {0, 6, 12, 21}}, {true, false, {0, 12, 21}}, {true, true, {0, 21}}, {false, true, {0, 6, 21}}};
  for (const auto& c : cases) {
    // The search runs on from the caret and does not wrap. Without this step a case would start at
    // the last match of the case before it and find nothing.
    k.caretToStart(Page);
    d->CheckMatchCase->setChecked(c.matchCase);
    d->CheckWholeWord->setChecked(c.wholeWord);
    for (int start : c.starts) {
      EXPECT_TRUE(d->FindNext()) << c.matchCase << c.wholeWord << " at " << start;
      EXPECT_EQ(k.selectionStart(Page), start);
    }
    // Emptied here so that the single entry expected below can only come from the failing search
    // that follows.
    Questions.clear();
    // No wrap: the end of the text says so and leaves the last match selected.
    EXPECT_FALSE(d->FindNext());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "Der gesuchte Text konnte nicht gefunden werden!");
    EXPECT_EQ(k.selectionStart(Page), c.starts.back());
  }

  // Enter in the search field finds the next match; Escape closes the dialog.
  d->CheckMatchCase->setChecked(false);
  d->CheckWholeWord->setChecked(false);
  k.caretToStart(Page);
  // The key events go to the search field itself, which keeps the focus out of the question; the
  // second Return must go on from the first match at 0 to the one at 6.
  QTest::keyClick(d->EditFind, Qt::Key_Return);
  EXPECT_EQ(k.selectionStart(Page), 0);
  QTest::keyClick(d->EditFind, Qt::Key_Return);
  EXPECT_EQ(k.selectionStart(Page), 6);
  QTest::keyClick(d->EditFind, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
}

TEST_P(EditorFindPrint, ReplacesOneOrAllAndUndoesReplaceAllInOneStep)
{
  const auto& k = GetParam();
  k.setText(Page, "a b A a");
  k.caretToStart(Page);
  auto* d = k.dialog(Page);
  d->ShowReplace();
  EXPECT_TRUE(d->EditReplace->isVisible());
  d->EditFind->setText("a");
  d->EditReplace->setText("aa");
  d->CheckMatchCase->setChecked(true);

  // Replace first finds, then replaces the match it selected and moves on.
  EXPECT_FALSE(d->Replace());
  EXPECT_EQ(k.text(Page), "a b A a");
  EXPECT_TRUE(d->Replace());
  EXPECT_EQ(k.text(Page), "aa b A a");
  // The last "a" stood at 6 and moved to 7 because the first replacement added one character. The
  // search passed over the second "a" of the inserted "aa" at 1 and, with matching case on, the
  // "A" at 5.
  EXPECT_EQ(k.selectionStart(Page), 7);

  // A replacement that holds the searched text is not replaced again.
  k.setText(Page, "a b A a");
  EXPECT_EQ(d->ReplaceAll(), 2);
  EXPECT_EQ(k.text(Page), "aa b A aa");
  // A single undo must take back both replacements. With one undo step for each match, one "aa"
  // would still be there.
  k.undo(Page);
  EXPECT_EQ(k.text(Page), "a b A a");

  d->CheckMatchCase->setChecked(false);
  // Without matching case the "A" counts too, which makes three. The replacement goes in as typed
  // and does not take over the capital letter.
  EXPECT_EQ(d->ReplaceAll(), 3);
  EXPECT_EQ(k.text(Page), "aa b aa aa");

  Questions.clear();
  d->EditFind->setText("zzz");
  // A search text that does not occur gives the count 0 and exactly one message.
  EXPECT_EQ(d->ReplaceAll(), 0);
  EXPECT_EQ(Questions.size(), 1u);
  d->EditFind->clear();
  EXPECT_FALSE(d->ButtonFindNext->isEnabled());
}

TEST_P(EditorFindPrint, PrintsIntoAPdfAndLeavesTheTextAsItWas)
{
  const auto& k = GetParam();
  QString text;
  for (int i = 1; i <= 150; ++i)
    text += QStringLiteral("Zeile %1 mit etwas Text, der auf dem Papier auch umbrechen darf, wenn er lang genug ist\n").arg(i);
  k.setText(Page, text);
  // Taken after the text is set, because only a change made by printing matters, whatever the flag
  // is by then.
  const bool modified = Page->IsModified();

  const std::string pdf = Dir + "/out.pdf";
  // This must stay a reference: Print uses the page's own printer, so the format and file name set
  // here send the output into the PDF.
  QPrinter& printer = Page->GetPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  Page->Print();

  const std::string out = ReadAll(pdf);
  // rfind with position 0 can match only at the very start, so this asks whether the file begins
  // with the PDF mark. An empty or missing file gives npos and ends the test here.
  ASSERT_EQ(out.rfind("%PDF", 0), 0u);
  // Count page objects: "/Type /Page" that is not "/Type /Pages".
  int pages = 0;
  // The 11 characters searched for also begin "/Type /Pages", the node of the page tree. Comparing
  // 12 characters tells the two apart, so that the tree node is not counted as a page.
  for (size_t at = out.find("/Type /Page"); at != std::string::npos; at = out.find("/Type /Page", at + 1))
    if (out.compare(at, 12, "/Type /Pages") != 0)
      ++pages;
  EXPECT_GE(pages, 2);
  EXPECT_EQ(k.text(Page), text);
  EXPECT_EQ(Page->IsModified(), modified);
  EXPECT_TRUE(Questions.empty());
}

INSTANTIATE_TEST_SUITE_P(BothPageKinds, EditorFindPrint, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.index == 0 ? std::string("Memo") : std::string("PlainText"); });

TEST(EditorFindLocked, ALockedMemoIsSearchedButNotChanged)
{
  TFormEditor window(nullptr, nullptr);
  auto* page = dynamic_cast<TFrameEditorBas*>(window.NewFile(".bas"));
  ASSERT_NE(page, nullptr);
  page->Memo()->setText("a a");
  page->SetEditLocked(true);
  auto* d = page->FindDialog();
  d->ShowReplace();
  d->EditFind->setText("a");
  d->EditReplace->setText("b");
  EXPECT_FALSE(d->ButtonReplaceAll->isEnabled());
  EXPECT_FALSE(d->ButtonReplace->isEnabled());
  EXPECT_TRUE(d->ButtonFindNext->isEnabled());
  // Called directly, past the disabled button: the dialog's method has to refuse by itself,
  // although "a a" holds two matches.
  EXPECT_EQ(d->ReplaceAll(), 0);
  EXPECT_EQ(page->Memo()->text(), "a a");
}
