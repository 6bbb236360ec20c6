/*
 * Builds the source page: a QsciScintilla memo beside a list of code blocks, with run actions,
 * menus and a status bar. Edits reach the page through the memo's signals, which put change marks
 * on the touched lines and drop the coloured error or execution line. Those marks are the page's
 * only record of being modified: loading clears them and saving turns them into saved marks. Code
 * blocks come from a maker's file and from a store that pages share, and a revision number tells a
 * page when its list is out of date. Call Initialize for a new page, since it writes the header
 * and loads the blocks.
 */
#include "FraEditorAdvMemo.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "EditorDialogs.h"
#include "EditorFindDialog.h"
#include "HandlerGuard.h"
#include "TCategoryPanel.h"
#include "ISys.h"
#include "Settings.h"

namespace {

constexpr int kTextAuthor = 1156;
constexpr int kTextNulByte = 16312;
constexpr int kTextDate = 1157;
constexpr int kTextDescription = 1158;
constexpr int kTextStopRun = 1165;
constexpr int kTextEditLocked = 1173;
// Marks a drag that began in the code list, so that Accepts can refuse it when it comes back.
const char* const kBlockRole = "application/x-ks-codeblock";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Prints the memo inside margins of a tenth of the page's width and a twentieth of its height,
// with the title and the page number on top of every page and an empty line below them.
class CMemoPrinter : public QsciPrinter
{
public:
  QString Title;

  // QsciPrinter also calls this with drawing false, to lay out pages without painting them. The
  // area must shrink the same way in both cases, or the text would break at other lines than were
  // counted.
  void formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) override
  {
    const int w = painter.device()->width();
    const int h = painter.device()->height();
    // On a page of 1000 by 2000 device units the margins are 100 on each side and 100 at top and
    // bottom, which leaves 800 by 1800.
    area = QRect(w / 10, h / 20, w - 2 * (w / 10), h - 2 * (h / 20));
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    // Measured after setFont, so the two lines taken off the area below fit the title's font.
    const int lineHeight = painter.fontMetrics().height();
    if (drawing) {
      const QRect head(area.left(), area.top(), area.width(), lineHeight);
      painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, Title);
      painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, QString::number(pagenr));
    }
    area.setTop(area.top() + 2 * lineHeight);
  }
};

}  // namespace

// ---- the code list ----

TCodeList::TCodeList(QWidget* parent) : QListWidget(parent)
{
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setFont(QFont(QStringLiteral("Courier New")));
}

std::vector<editor::SCodeBlock> TCodeList::Blocks() const
{
  std::vector<editor::SCodeBlock> out;
  for (int i = 0; i < count(); ++i)
    out.push_back({item(i)->data(CodeRole).toString().toStdString(), item(i)->data(TagRole).toInt()});
  return out;
}

// The item shows the trimmed code but carries the full text with its indentation, which Blocks
// gives back. userIndex is the block's place in the user's store; DeleteCodeBlock takes a negative
// one for a block of the maker's.
void TCodeList::AddBlock(const editor::SCodeBlock& block, int userIndex)
{
  auto* it = new QListWidgetItem(Q(block.code).trimmed(), this);
  it->setData(CodeRole, Q(block.code));
  it->setData(TagRole, block.tag);
  it->setData(UserIndexRole, userIndex);
  it->setToolTip(Q(block.code));
}

QStringList TCodeList::mimeTypes() const { return {QStringLiteral("text/plain")}; }

QMimeData* TCodeList::mimeData(const QList<QListWidgetItem*>& items) const
{
  auto* data = new QMimeData;
  if (!items.isEmpty()) {
    // Only the first of the given items travels, as plain text that the memo can take like any
    // other drop.
    data->setText(items.first()->data(Qt::UserRole).toString());
    data->setData(kBlockRole, QByteArray("1"));
  }
  return data;
}

bool TCodeList::AcceptsDragFrom(const QObject* source) const
{
  // Only text dragged out of this page's memo makes a new block: not another page's, not
  // another program's, and blocks are not moved inside the list.
  const auto* widget = qobject_cast<const QWidget*>(source);
  // The drag source can be a child widget of the memo instead of the memo itself, hence the
  // ancestor test. Until SetMemo has been called, every drag is refused.
  return Memo && widget && (widget == Memo || Memo->isAncestorOf(widget));
}

bool TCodeList::Accepts(const QDropEvent* e) const
{
  return AcceptsDragFrom(e->source()) && e->mimeData()->hasText() && !e->mimeData()->hasFormat(kBlockRole);
}

void TCodeList::dragEnterEvent(QDragEnterEvent* e)
{
  if (Accepts(e))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TCodeList::dragMoveEvent(QDragMoveEvent* e)
{
  // The same test as on entering and on dropping, so the cursor never promises a drop that
  // dropEvent then refuses.
  if (Accepts(e))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TCodeList::dropEvent(QDropEvent* e)
{
  if (!Accepts(e)) {
    e->ignore();
    return;
  }
  emit TextDropped(e->mimeData()->text());
  // Forced to a copy, because a move would let the memo delete the dragged text from the program.
  // It needs accept() and not acceptProposedAction(), which would bring the proposed action back.
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void TCodeList::keyPressEvent(QKeyEvent* e)
{
  // The key ends here even when nothing is deleted. The list does not remove the row itself: the
  // page does so in DeleteCodeBlock, where the store is changed too.
  if (e->key() == Qt::Key_Delete) {
    // The maker's blocks stay.
    if (QListWidgetItem* it = currentItem(); it && it->data(TagRole).toInt() != editor::ProtectedBlockTag)
      emit DeleteRequested(row(it));
    return;
  }
  QListWidget::keyPressEvent(e);
}

// ---- the memo page ----

TFrameEditorAdvMemo::TFrameEditorAdvMemo(QWidget* owner, const std::string& fileName, const std::string& caption)
    : TFrameEditor(owner, fileName, caption)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(this);
  auto* splitter = Splitter1;
  AdvMemo = new QsciScintilla(splitter);
  AdvMemo->setObjectName(QStringLiteral("AdvMemo"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  AdvMemo->setFont(font);
  AdvMemo->setTabWidth(3);
  AdvMemo->setIndentationsUseTabs(true);
  AdvMemo->setWrapMode(QsciScintilla::WrapNone);
  AdvMemo->setEdgeMode(QsciScintilla::EdgeLine);
  AdvMemo->setEdgeColor(QColor(0xd9, 0xe2, 0xf4));
  AdvMemo->setUtf8(true);
  AdvMemo->setEolMode(QsciScintilla::EolWindows);
  // Margin 0 line numbers, 1 breakpoint and execution marks, 2 change marks.
  AdvMemo->setMarginType(0, QsciScintilla::NumberMargin);
  AdvMemo->setMarginWidth(0, QStringLiteral("00000"));
  AdvMemo->setMarginType(1, QsciScintilla::SymbolMargin);
  AdvMemo->setMarginWidth(1, 16);
  // Each mask decides which markers a margin draws. MarkerLine is in neither of them, as it
  // colours the line's background in the text area.
  AdvMemo->setMarginMarkerMask(1, (1 << MarkerBreakpoint) | (1 << MarkerExecution));
  AdvMemo->setMarginSensitivity(1, true);
  AdvMemo->setMarginType(2, QsciScintilla::SymbolMargin);
  AdvMemo->setMarginWidth(2, 4);
  AdvMemo->setMarginMarkerMask(2, (1 << MarkerModified) | (1 << MarkerSaved));
  AdvMemo->markerDefine(QsciScintilla::FullRectangle, MarkerModified);
  AdvMemo->setMarkerBackgroundColor(QColor(0xff, 0xd8, 0x00), MarkerModified);
  AdvMemo->markerDefine(QsciScintilla::FullRectangle, MarkerSaved);
  AdvMemo->setMarkerBackgroundColor(QColor(0x20, 0xa0, 0x20), MarkerSaved);
  AdvMemo->markerDefine(QsciScintilla::Background, MarkerLine);
  AdvMemo->markerDefine(QsciScintilla::Circle, MarkerBreakpoint);
  AdvMemo->setMarkerBackgroundColor(Qt::red, MarkerBreakpoint);
  AdvMemo->markerDefine(QsciScintilla::RightArrow, MarkerExecution);
  AdvMemo->setMarkerBackgroundColor(Qt::green, MarkerExecution);
  // The marked line's text is drawn over its coloured background.
  AdvMemo->indicatorDefine(QsciScintilla::TextColorIndicator, kLineTextIndicator);
  AdvMemo->setIndicatorForegroundColor(Qt::white, kLineTextIndicator);

  CategoryPanelCodeList = new TCategoryPanel(QStringLiteral("Code-Vorlagen"), splitter);
  AdvCodeList1 = new TCodeList(CategoryPanelCodeList->BodyWidget());
  AdvCodeList1->SetMemo(AdvMemo);
  CategoryPanelCodeList->Body()->setContentsMargins(0, 0, 0, 0);
  CategoryPanelCodeList->Body()->addWidget(AdvCodeList1);
  // The memo takes the extra room when the page grows; the code list starts about 28 average
  // characters wide.
  splitter->setStretchFactor(0, 1);
  splitter->setSizes({600, fontMetrics().averageCharWidth() * 28});
  layout->addWidget(splitter, 1);

  StatusBar1 = new QStatusBar(this);
  // Five panels, 0 to 4; the last one takes the remaining width.
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(StatusBar1);
    l->setMinimumWidth(i == 4 ? 50 : 60);
    StatusBar1->addWidget(l, i == 4 ? 1 : 0);
    StatusPanels.push_back(l);
  }
  StatusBar1->hide();
  layout->addWidget(StatusBar1);

  // The run actions start disabled. Their shortcuts work while the focus is anywhere inside this
  // page, so F8 on one page does not collide with the same key on another.
  auto runAction = [this](const QString& text, const QKeySequence& key, bool toolbar) {
    auto* a = new QAction(text, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setEnabled(false);
    // Adding the action to the page itself is what makes its shortcut work, with or without a tool
    // bar button.
    QWidget::addAction(a);
    if (toolbar)
      ToolBarExecute->addAction(a);
    return a;
  };
  ActionRun = runAction(QStringLiteral("Ausführen"), Qt::Key_F8, true);
  ActionRun->setToolTip(QStringLiteral("Programm auf Antrieb hinunterladen und ausführen"));
  ActionSingleStep = runAction(QStringLiteral("Einzelschritt ausführen"), Qt::Key_F9, true);
  ActionPause = runAction(QStringLiteral("Anhalten"), QKeySequence(Qt::SHIFT | Qt::Key_F9), true);
  ActionPause->setToolTip(QStringLiteral("Programm anhalten"));
  ActionStop = runAction(QStringLiteral("Programm beenden"), QKeySequence(Qt::SHIFT | Qt::Key_F8), true);

  // These shortcuts need the focus on the memo itself, so Ctrl+C in the code list or in a dialog
  // does not copy from the memo.
  auto memoAction = [this](const QString& text, const QKeySequence& key, auto fn) {
    auto* a = new QAction(text, AdvMemo);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, AdvMemo, fn);
    AdvMemo->addAction(a);
    return a;
  };
  QAction* undo = memoAction(QStringLiteral("Rückgängig"), QKeySequence::Undo, [this] { AdvMemo->undo(); });
  QAction* redo = memoAction(QStringLiteral("Wiederherstellen"), QKeySequence::Redo, [this] { AdvMemo->redo(); });
  QAction* cut = memoAction(QStringLiteral("Ausschneiden"), QKeySequence::Cut, [this] { AdvMemo->cut(); });
  QAction* copy = memoAction(QStringLiteral("Kopieren"), QKeySequence::Copy, [this] { AdvMemo->copy(); });
  QAction* paste = memoAction(QStringLiteral("Einfügen"), QKeySequence::Paste, [this] { AdvMemo->paste(); });
  QAction* find = memoAction(QStringLiteral("Suchen"), QKeySequence::Find, [this] { RunGuarded([this] { ActionFindExecute(); }); });
  QAction* replace =
      memoAction(QStringLiteral("Ersetzen"), QKeySequence::Replace, [this] { RunGuarded([this] { ActionReplaceExecute(); }); });
  // The memo's own menu: edit and find; printing is offered by the "more" menu.
  PopupMenuEdit = new QMenu(AdvMemo);
  PopupMenuEdit->addActions({undo, redo});
  PopupMenuEdit->addSeparator();
  PopupMenuEdit->addActions({cut, copy, paste});
  PopupMenuEdit->addSeparator();
  PopupMenuEdit->addActions({find, replace});
  AdvMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(AdvMemo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuEdit->popup(AdvMemo->mapToGlobal(at)); });

  // The tool bar's "more" menu: the edit commands, find and print.
  ToolButtonMore = new QToolButton(ToolBarExecute);
  ToolButtonMore->setObjectName(QStringLiteral("ToolButtonMore"));
  ToolButtonMore->setText(QStringLiteral("Weitere"));
  ToolButtonMore->setToolTip(QStringLiteral("Weitere Befehle"));
  ToolButtonMore->setPopupMode(QToolButton::InstantPopup);
  PopupMenuMore = new QMenu(ToolButtonMore);
  // The same action objects as in the context menu, so a change to one of them shows in both
  // menus.
  PopupMenuMore->addActions({undo, redo});
  PopupMenuMore->addSeparator();
  PopupMenuMore->addActions({cut, copy, paste});
  PopupMenuMore->addSeparator();
  PopupMenuMore->addActions({find, replace});
  PopupMenuMore->addSeparator();
  PopupMenuMore->addActions({ActionPrint, FilePrintSetup1});
  ToolButtonMore->setMenu(PopupMenuMore);
  ToolBarExecute->addSeparator();
  ToolBarExecute->addWidget(ToolButtonMore);

  connect(AdvMemo, &QsciScintilla::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int length, int linesAdded, int, int, int, int, int) {
            // Scintilla also reports style and marker changes here. Without this filter the
            // markers set below would raise the notification again.
            if (!(type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)))
              return;
            int line = 0, index = 0;
            AdvMemo->lineIndexFromPosition(position, &line, &index);
            const int last = line + std::max(linesAdded, 0);
            (void)length;
            MarkAllLines(line, last, MarkerModified);
          });
  // While Marking is set the page itself is at work, and the coloured line is not dropped. The
  // change marks above do not look at this flag.
  connect(AdvMemo, &QsciScintilla::textChanged, this, [this] {
    if (!Marking)
      RunGuarded([this] { AdvMemoChange(); });
  });
  connect(AdvMemo, &QsciScintilla::cursorPositionChanged, this, [this] { RunGuarded([this] { AdvMemoCursorChange(); }); });
  connect(AdvCodeList1, &TCodeList::TextDropped, this, [this](const QString& text) {
    if (!text.isEmpty())
      RunGuarded([this, text] { AddUserCodeBlock(text.toStdString()); });
  });
  connect(AdvCodeList1, &TCodeList::DeleteRequested, this, [this](int row) { RunGuarded([this, row] { DeleteCodeBlock(row); }); });
}

TFrameEditorAdvMemo::~TFrameEditorAdvMemo()
{
  // The name is empty until LoadCodeBlocks has run, so a page that never loaded blocks saves none.
  if (!UserCodeBlockFile.empty())
    SaveUserCodeBlocks();
}

void TFrameEditorAdvMemo::Initialize()
{
  // Order matters here: the header replaces the whole text, so the lines are marked only after it
  // is written. Emptying the name first keeps it from naming an earlier file while the blocks are
  // loaded again.
  UserCodeBlockFile.clear();
  AdvMemo->setCursorPosition(0, 0);
  WriteFileHeader();
  LoadCodeBlocks();
  // A new page counts as modified until it is saved.
  MarkAllLines(0, AdvMemo->lines() - 1, MarkerModified);
  EditLocked = false;
  MarkedLine = -1;
  RunMode = false;
  StatusBar1->hide();
}

void TFrameEditorAdvMemo::WriteFileHeader()
{
  auto* lexer = AdvMemo->lexer();
  // Only a page of its default file type with a lexer attached gets a header; others keep their
  // text.
  if (GetFileType() != GetDefaultExtension() || !lexer)
    return;
  const QString c = QStringLiteral("'");
  // One apostrophe and 44 hyphens, a comment line of 45 characters.
  const QString hyphens = c + QString(44, '-');
  QStringList lines = {hyphens,
                       c + Q(LoadText(kTextAuthor)) + ":",
                       c + Q(LoadText(kTextDate)) + ":",
                       hyphens,
                       c + Q(LoadText(kTextDescription)) + ":",
                       hyphens};
  AdvMemo->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  InsertTemplate();
}

void TFrameEditorAdvMemo::InsertTemplate()
{
  AdvMemo->append(QStringLiteral("\r\n"));
  const int line = std::min(7, AdvMemo->lines() - 1);
  AdvMemo->setCursorPosition(line, 0);
}

// A line carries at most one of the two change marks, so both go before the new one is set. Lines
// count from 0, to is included, and lines past the end of the text are skipped.
void TFrameEditorAdvMemo::MarkAllLines(int from, int to, EMarker state)
{
  for (int l = from; l <= to && l < AdvMemo->lines(); ++l) {
    AdvMemo->markerDelete(l, MarkerModified);
    AdvMemo->markerDelete(l, MarkerSaved);
    AdvMemo->markerAdd(l, state);
  }
}

// Answers 1 for changed since the last save, 2 for changed and saved, and 0 for untouched since
// loading.
int TFrameEditorAdvMemo::LineChangeState(int line) const
{
  const unsigned m = AdvMemo->markersAtLine(line);
  if (m & (1u << MarkerModified))
    return 1;
  if (m & (1u << MarkerSaved))
    return 2;
  return 0;
}

void TFrameEditorAdvMemo::SetText(const std::string& text)
{
  AdvMemo->clear();
  // Unlike LoadFromFile this leaves the change marks in place, so text set here counts as
  // modified.
  AdvMemo->setText(Q(text));
}

void TFrameEditorAdvMemo::InsertText(const std::string& text)
{
  // Refused with a message, since a read-only memo would ignore the insertion without a word.
  if (EditLocked) {
    editor::ShowError(this, Q(LoadText(kTextEditLocked)));
    return;
  }
  AdvMemo->insert(Q(text));
}

std::string TFrameEditorAdvMemo::GetText() { return AdvMemo->text().toStdString(); }

bool TFrameEditorAdvMemo::IsModified()
{
  // Asks the change marks and not Scintilla's own modified flag, so undoing every edit still
  // leaves the page modified.
  return AdvMemo->markerFindNext(0, 1u << MarkerModified) >= 0;
}

// line counts from 1, while Scintilla's lines count from 0, hence the line - 1 for the markers.
// The view scrolls only when the line is outside it or close to its edge.
void TFrameEditorAdvMemo::MarkLine(int line)
{
  Marking = true;
  const int top = AdvMemo->firstVisibleLine();
  const int visible = static_cast<int>(AdvMemo->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
  const int count = AdvMemo->lines();
  MarkedLine = line;
  AdvMemo->markerDeleteAll(MarkerLine);
  AdvMemo->markerAdd(line - 1, MarkerLine);
  if (top + visible - 2 < line) {
    int first = line - 3;
    if (first > count + 1 - visible)
      first = count + 1 - visible;
    AdvMemo->setFirstVisibleLine(std::max(first, 0));
  } else if (line - 1 > top + 1) {
    // stays
  } else if (line - 3 >= 0) {
    // Coming from below, the line also becomes the third row, so two lines of context stay above
    // it.
    AdvMemo->setFirstVisibleLine(line - 3);
  }
  Marking = false;
}

void TFrameEditorAdvMemo::ClearLineMark()
{
  // Runs after each edit, so it returns at once when no line is marked; otherwise typing would
  // keep emptying the selection.
  if (MarkedLine <= 0)
    return;
  AdvMemo->markerDeleteAll(MarkerLine);
  AdvMemo->markerDeleteAll(MarkerExecution);
  AdvMemo->clearIndicatorRange(0, 0, std::max(AdvMemo->lines() - 1, 0),
                               AdvMemo->lineLength(std::max(AdvMemo->lines() - 1, 0)), kLineTextIndicator);
  // The caret stays where the user typed; only the selection goes.
  const long caret = AdvMemo->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  AdvMemo->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, caret);
  MarkedLine = -1;
}

// The background belongs to the marker and the white text to an indicator, so both are set
// together. The old indicator is cleared over the whole text, because the line it was on may have
// moved. A MarkedLine outside the text gets no white text.
void TFrameEditorAdvMemo::SetLineColours(const QColor& paper)
{
  AdvMemo->setMarkerBackgroundColor(paper, MarkerLine);
  AdvMemo->clearIndicatorRange(0, 0, std::max(AdvMemo->lines() - 1, 0),
                               AdvMemo->lineLength(std::max(AdvMemo->lines() - 1, 0)), kLineTextIndicator);
  if (MarkedLine >= 1 && MarkedLine <= AdvMemo->lines())
    AdvMemo->fillIndicatorRange(MarkedLine - 1, 0, MarkedLine - 1, AdvMemo->lineLength(MarkedLine - 1),
                                kLineTextIndicator);
}

void TFrameEditorAdvMemo::ShowErrorLine(int line)
{
  // A line that is marked already only changes its colour, and the view does not jump.
  if (line != MarkedLine)
    MarkLine(line);
  SetLineColours(kErrorLinePaper);
}

bool TFrameEditorAdvMemo::ShowExecutionPosition(int position)
{
  // The same position may be reported again and again; then nothing is redrawn or scrolled.
  if (position == MarkedLine)
    return true;
  MarkLine(position);
  SetLineColours(kExecutionLinePaper);
  // The arrow of the previous position goes first, so only one line carries it.
  AdvMemo->markerDeleteAll(MarkerExecution);
  AdvMemo->markerAdd(position - 1, MarkerExecution);
  return true;
}

void TFrameEditorAdvMemo::GotoText(const std::string& text)
{
  if (text.empty())
    return;
  const QString t = Q(text);
  // Selects the first match from the top, wherever the caret is. The search is case-sensitive and
  // goes line by line, so a text that spans a line end is not found.
  for (int l = 0; l < AdvMemo->lines(); ++l) {
    const int col = AdvMemo->text(l).indexOf(t);
    if (col >= 0) {
      AdvMemo->setSelection(l, col, l, col + static_cast<int>(t.size()));
      AdvMemo->ensureLineVisible(l);
      return;
    }
  }
}

void TFrameEditorAdvMemo::SelectSpan(int line, int column, int length)
{
  AdvMemo->setCursorPosition(line, column);
  AdvMemo->setSelection(line, column, line, column + length);
}

// Both checks throw before anything is changed, so a failed load leaves the memo, its marks and
// its encoding as they were.
void TFrameEditorAdvMemo::LoadFromFile(const std::string& fileName)
{
  std::string text;
  // A page that showed its template under the name of a file it could not read would
  // overwrite that file at the next save.
  editor::eSourceEncoding encoding = editor::eSourceEncoding::Utf8;
  if (!editor::LoadSourceFile(fileName, text, &encoding))
    throw std::runtime_error("cannot read " + fileName);
  // The memo ends its text at a NUL byte: what follows would be lost at the next save.
  if (const size_t nul = text.find('\0'); nul != std::string::npos) {
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
    std::string why = LoadText(kTextNulByte);
    if (const size_t at = why.find("%s"); at != std::string::npos)
      why.replace(at, 2, std::to_string(line));
    throw std::runtime_error(why);
  }
  // Kept for SaveToFile, which hands it to the writer so that the file is written with regard to
  // the encoding it was read in.
  Encoding = encoding;
  Marking = true;
  AdvMemo->setText(Q(text));
  Marking = false;
  // Setting the text has just marked its lines as modified, so the marks can only be cleared
  // afterwards.
  AdvMemo->markerDeleteAll(MarkerModified);
  AdvMemo->markerDeleteAll(MarkerSaved);
  // ClearLineMark did not run while Marking was set, so the number of the line marked in the old
  // text is dropped here.
  MarkedLine = -1;
  DiskStamp.Take(fileName);
}

bool TFrameEditorAdvMemo::SaveToFile(const std::string& fileName)
{
  // Another program changed the file since we read or wrote it: ask before overwriting.
  if (fileName == FileName && DiskStamp.ChangedOnDisk(fileName) && !editor::AskOverwriteChangedFile(this, fileName))
    return false;
  try {
    // The writer answers an encoding, which replaces the old one and applies to the next save.
    Encoding = editor::SaveSourceFile(fileName, AdvMemo->text().toStdString(), Encoding);
  } catch (const std::exception&) {
    // The change marks are untouched at this point, so the page still counts as modified after a
    // failed save.
    return false;
  }
  // Taken after the write; with the older stamp the page's own save would look like another
  // program's change next time.
  DiskStamp.Take(fileName);
  // Only lines that were changed get the saved mark; a line never touched since loading stays
  // without one.
  for (int l = 0; l < AdvMemo->lines(); ++l)
    if (LineChangeState(l) != 0)
      MarkAllLines(l, l, MarkerSaved);
  return true;
}

std::unique_ptr<QPrinter> TFrameEditorAdvMemo::CreatePrinter() { return std::make_unique<CMemoPrinter>(); }

void TFrameEditorAdvMemo::Print()
{
  // The cast relies on GetPrinter making its printer through CreatePrinter above, so an override
  // must keep to this class.
  auto& printer = static_cast<CMemoPrinter&>(GetPrinter());
  const QLocale locale;
  const QDateTime now = QDateTime::currentDateTime();
  printer.Title = QStringLiteral("TERVANI Kinetra Studio - ") + Q(GetShortFileName()) + QStringLiteral("      ") +
                  locale.toString(now.date(), QLocale::ShortFormat) + " " + locale.toString(now.time(), QLocale::LongFormat);
  printer.setDocName(Q(GetShortFileName()));
  // Long lines wrap on paper only; the page keeps its own wrap mode and its text.
  printer.setWrapMode(QsciScintilla::WrapWord);
  if (!printer.printRange(AdvMemo))
    editor::ShowPrintFailed(this, printer.printerName());
}

void TFrameEditorAdvMemo::Activate()
{
  // Another page may have changed the user's blocks meanwhile.
  if (UserBlocks && UserBlocks->Revision() != UserBlocksRevision)
    RefreshCodeList();
  // A hidden memo is not given the focus.
  if (AdvMemo->isVisible())
    AdvMemo->setFocus();
}

void TFrameEditorAdvMemo::ExecutorChanged()
{
  ActionRun->setEnabled(false);
  ActionSingleStep->setEnabled(false);
  ActionPause->setEnabled(false);
  ActionStop->setEnabled(false);
}

// Yes triggers the stop action and closes, No closes without triggering it, and Cancel keeps the
// page open. Without a run nothing is asked.
bool TFrameEditorAdvMemo::CanClose()
{
  if (!RunMode)
    return true;
  const auto answer = editor::Ask(this, QMessageBox::Question, Q(LoadText(kTextStopRun)),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel)
    return false;
  if (answer == QMessageBox::Yes)
    ActionStop->trigger();
  return true;
}

// A memo that is read-only, such as a locked one, cannot be saved.
bool TFrameEditorAdvMemo::CanSave() { return !AdvMemo->isReadOnly(); }
void TFrameEditorAdvMemo::Clear() { AdvMemo->clear(); }
QWidget* TFrameEditorAdvMemo::GetEditControl() { return AdvMemo; }

void TFrameEditorAdvMemo::AdvMemoChange() { ClearLineMark(); }

void TFrameEditorAdvMemo::SetReadOnlyLook(bool readOnly)
{
  AdvMemo->setReadOnly(readOnly);
  // A caret of width 0 is invisible, which together with the arrow cursor and the window colour
  // shows that typing has no effect.
  AdvMemo->setCaretWidth(readOnly ? 0 : 1);
  AdvMemo->SendScintilla(QsciScintilla::SCI_SETCURSOR,
                         static_cast<unsigned long>(readOnly ? QsciScintilla::SC_CURSORARROW : QsciScintilla::SC_CURSORNORMAL));
  const QColor paper = readOnly ? palette().color(QPalette::Window) : QColor(Qt::white);
  AdvMemo->setPaper(paper);
  // The lexer's styles bring their own paper, so the memo's colour alone would not show behind the
  // text; -1 means all styles.
  if (auto* lexer = AdvMemo->lexer())
    lexer->setPaper(paper, -1);
}

// SetReadOnlyLook stops typing, while EditLocked is what InsertText asks before it explains the
// refusal.
void TFrameEditorAdvMemo::SetEditLocked(bool locked)
{
  SetReadOnlyLook(locked);
  EditLocked = locked;
}

void TFrameEditorAdvMemo::LoadCodeBlocks()
{
  // Saves the store in use first, because UserBlocks may point to another one below.
  SaveUserCodeBlocks();
  const auto* paths = hlp::settings::GetPaths();
  const std::string type = GetFileType();
  // The maker's file name contains the variant and the user's does not, so variants with the same
  // file type share the user's blocks.
  const std::string makerFile = paths->Machine.Macros + "Codeblocks" + GetCodeBlockVariant() + type;
  const std::string userFile = paths->User.Macros + "Codeblocks" + type;
  std::vector<std::string> lines;
  editor::ReadLinesFile(makerFile, lines);
  MakerCodeBlocks = editor::ParseCodeBlocks(lines);
  // Every page of the program run shares the user's blocks of one file.
  UserBlocks = editor::CUserCodeBlocks::Of(userFile);
  UserCodeBlockFile = userFile;
  RefreshCodeList();
}

// Rebuilds the whole list, the maker's blocks first. A rebuild is needed after each change in the
// store because the items carry indexes: once block 1 of three is removed, block 2 has become 1.
// An empty list hides its panel.
void TFrameEditorAdvMemo::RefreshCodeList()
{
  AdvCodeList1->clear();
  for (const auto& b : MakerCodeBlocks)
    AdvCodeList1->AddBlock(b);
  if (UserBlocks) {
    const auto& user = UserBlocks->Blocks();
    for (size_t i = 0; i < user.size(); ++i)
      AdvCodeList1->AddBlock(user[i], static_cast<int>(i));
    // Remembered so that Activate rebuilds the list only when the store has changed since.
    UserBlocksRevision = UserBlocks->Revision();
  }
  CategoryPanelCodeList->setVisible(AdvCodeList1->count() > 0);
}

std::vector<editor::SCodeBlock> TFrameEditorAdvMemo::UserCodeBlocks() const
{
  return UserBlocks ? UserBlocks->Blocks() : std::vector<editor::SCodeBlock>();
}

void TFrameEditorAdvMemo::AddUserCodeBlock(const std::string& code)
{
  if (!UserBlocks)
    return;
  // Stored first, then saved, then shown, since the list is filled from the store.
  UserBlocks->Add(code);
  SaveUserCodeBlocks();
  RefreshCodeList();
}

void TFrameEditorAdvMemo::DeleteCodeBlock(int row)
{
  // item() gives null for a row outside the list. The test for protected blocks is repeated here,
  // so it holds for callers other than the Delete key too.
  QListWidgetItem* it = AdvCodeList1->item(row);
  if (!it || it->data(TCodeList::TagRole).toInt() == editor::ProtectedBlockTag)
    return;
  // Read before the store changes: RefreshCodeList deletes all the items, and it must not be used
  // after that.
  const int userIndex = it->data(TCodeList::UserIndexRole).toInt();
  if (userIndex >= 0 && UserBlocks) {
    UserBlocks->Remove(static_cast<size_t>(userIndex));
    SaveUserCodeBlocks();
    RefreshCodeList();
  } else {
    // A block of the maker's file leaves this list only; the maker's file is not ours to change.
    delete it;
  }
}

void TFrameEditorAdvMemo::SaveUserCodeBlocks()
{
  if (!UserBlocks)
    return;
  // A failed save is shown and not passed on, so the callers still go on to update the list.
  try {
    UserBlocks->SaveIfChanged();
  } catch (const std::exception& e) {
    editor::ShowError(this, QString::fromUtf8(e.what()));
  }
}

// Made at the first search and then kept, so the dialog's fields hold their content between
// searches. The page is its parent and deletes it.
editor::TFindReplaceDialog* TFrameEditorAdvMemo::FindDialog()
{
  if (!FindReplaceDialog)
    FindReplaceDialog = new editor::TFindReplaceDialog(this, editor::MakeSearchTarget(AdvMemo));
  return FindReplaceDialog;
}

void TFrameEditorAdvMemo::ActionFindExecute() { FindDialog()->ShowFind(); }
void TFrameEditorAdvMemo::ActionReplaceExecute() { FindDialog()->ShowReplace(); }

void TFrameEditorAdvMemo::SetStatusText(int panel, const QString& text)
{
  // Panels outside 0 to 4 are ignored here, and StatusText answers an empty string for them.
  if (panel < 0 || panel >= static_cast<int>(StatusPanels.size()))
    return;
  QLabel* label = StatusPanels[static_cast<size_t>(panel)];
  label->setText(text);
  // A panel is as wide as the longest text it has shown, so "Status: Idle" is never cut to
  // "Status: Idl" and the bar does not jump with each new text.
  if (label->sizeHint().width() > label->minimumWidth())
    label->setMinimumWidth(label->sizeHint().width());
}

QString TFrameEditorAdvMemo::StatusText(int panel) const
{
  return panel >= 0 && panel < static_cast<int>(StatusPanels.size()) ? StatusPanels[static_cast<size_t>(panel)]->text()
                                                                     : QString();
}
