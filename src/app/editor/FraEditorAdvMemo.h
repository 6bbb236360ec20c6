#pragma once
// The page for program sources: a QScintilla memo with per-line change marks in the gutter,
// one marked line (error or execution position), find and replace, printing, the comment
// header of a new file and the library of code blocks beside the memo.

#include <QColor>
#include <QListWidget>
#include <QPointer>

#include "EditorFiles.h"
#include "FraEditor.h"

class QsciScintilla;
class QStatusBar;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class TCategoryPanel;
namespace editor {
class TFindReplaceDialog;
}

// The code-block list: blocks leave it as text and arrive from the memo as text.
class TCodeList : public QListWidget
{
  Q_OBJECT

public:
  explicit TCodeList(QWidget* parent);
  // Roles of an entry: its code, its tag, and where it comes from (the maker's file, or the
  // user's shared store at the index of UserIndexRole).
  static constexpr int CodeRole = Qt::UserRole;
  static constexpr int TagRole = Qt::UserRole + 1;
  static constexpr int UserIndexRole = Qt::UserRole + 2;
  std::vector<editor::SCodeBlock> Blocks() const;
  // The memo whose text the list takes as new blocks; drags from anywhere else are refused.
  void SetMemo(QWidget* memo) { Memo = memo; }
  bool AcceptsDragFrom(const QObject* source) const;
  // userIndex: the block's place in the user's store, -1 for a block of the maker's file.
  void AddBlock(const editor::SCodeBlock& block, int userIndex = -1);

signals:
  void TextDropped(const QString& text);
  // Del on a block; the maker's protected blocks never ask.
  void DeleteRequested(int row);

protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  bool Accepts(const QDropEvent* e) const;
  QPointer<QWidget> Memo;
};

class TFrameEditorAdvMemo : public TFrameEditor
{
  Q_OBJECT

public:
  enum EMarker { MarkerModified = 0, MarkerSaved = 1, MarkerLine = 2, MarkerBreakpoint = 3, MarkerExecution = 4 };
  // The text colour of the marked line.
  static constexpr int kLineTextIndicator = 9;
  // The marked line: white on red for an error, white on green for the execution position.
  static inline const QColor kErrorLinePaper = QColor(255, 0, 0);
  static inline const QColor kExecutionLinePaper = QColor(0, 128, 0);

  TFrameEditorAdvMemo(QWidget* owner, const std::string& fileName, const std::string& caption);
  ~TFrameEditorAdvMemo() override;
  // The steps of construction that call the page kind's own operations.
  virtual void Initialize();

  void SetText(const std::string& text) override;
  void InsertText(const std::string& text) override;
  std::string GetText() override;
  bool IsModified() override;
  void ShowErrorLine(int line) override;
  bool ShowExecutionPosition(int position) override;
  void GotoText(const std::string& text) override;
  void LoadFromFile(const std::string& fileName) override;
  bool SaveToFile(const std::string& fileName) override;
  void Print() override;
  void Activate() override;
  void ExecutorChanged() override;
  bool CanClose() override;
  bool CanSave() override;
  void Clear() override;
  QWidget* GetEditControl() override;

  virtual void InsertTemplate();
  virtual std::string GetCodeBlockVariant() { return {}; }

  void LoadCodeBlocks();
  void SaveUserCodeBlocks();
  // The user's blocks as the shared store holds them now.
  std::vector<editor::SCodeBlock> UserCodeBlocks() const;
  // Adds a block for the user (as a drop of memo text onto the list does) and writes the store.
  void AddUserCodeBlock(const std::string& code);
  void DeleteCodeBlock(int row);
  TCategoryPanel* CodeListPanel() const { return CategoryPanelCodeList; }
  void SelectSpan(int line, int column, int length);
  void MarkLine(int line);
  void ClearLineMark();
  void SetReadOnlyLook(bool readOnly);
  void SetEditLocked(bool locked);
  bool IsEditLocked() const { return EditLocked; }
  int GetMarkedLine() const { return MarkedLine; }
  bool IsRunMode() const { return RunMode; }
  // Where the lines stand: 0 unchanged, 1 modified, 2 saved.
  int LineChangeState(int line) const;
  QsciScintilla* Memo() const { return AdvMemo; }
  TCodeList* CodeList() const { return AdvCodeList1; }
  QStatusBar* StatusBar() const { return StatusBar1; }
  void SetStatusText(int panel, const QString& text);
  // The find and replace dialog, made at its first use.
  editor::TFindReplaceDialog* FindDialog();
  QString StatusText(int panel) const;

  QAction* ActionRun = nullptr;
  QAction* ActionSingleStep = nullptr;
  QAction* ActionPause = nullptr;
  QAction* ActionStop = nullptr;
  // The page's "more" button and its menu (edit, find, print; kinds of pages add theirs).
  QToolButton* ToolButtonMore = nullptr;
  QMenu* PopupMenuMore = nullptr;
  // The memo's context menu.
  QMenu* PopupMenuEdit = nullptr;

protected:
  virtual void AdvMemoChange();
  virtual void AdvMemoCursorChange() {}
  void WriteFileHeader();
  void SetLineColours(const QColor& paper);
  void MarkAllLines(int from, int to, EMarker state);
  void ActionFindExecute();
  void ActionReplaceExecute();
  std::unique_ptr<QPrinter> CreatePrinter() override;

  QsciScintilla* AdvMemo = nullptr;
  TCodeList* AdvCodeList1 = nullptr;
  void RefreshCodeList();
  QSplitter* Splitter1 = nullptr;
  TCategoryPanel* CategoryPanelCodeList = nullptr;
  std::vector<editor::SCodeBlock> MakerCodeBlocks;
  std::shared_ptr<editor::CUserCodeBlocks> UserBlocks;  // shared by every page of the file
  uint64_t UserBlocksRevision = 0;
  QStatusBar* StatusBar1 = nullptr;
  std::vector<QLabel*> StatusPanels;
  bool EditLocked = false;
  std::string UserCodeBlockFile;
  int MarkedLine = -1;
  bool RunMode = false;
  bool Marking = false;  // a mark is being set: the change handler stays away
  editor::CFileStamp DiskStamp;
  // How the file came; a new source is written with a byte-order mark.
  editor::eSourceEncoding Encoding = editor::eSourceEncoding::Utf8Bom;
  editor::TFindReplaceDialog* FindReplaceDialog = nullptr;  // owned by the page as its child
};
