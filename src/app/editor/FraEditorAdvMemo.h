#pragma once
// The page for program sources: a QScintilla memo with per-line change marks in the gutter,
// one marked line (error or execution position), find and replace, printing, the comment
// header of a new file and the library of code blocks beside the memo.

#include <QListWidget>

#include "EditorFiles.h"
#include "FraEditor.h"

class QsciScintilla;
class QStatusBar;
class QLabel;
namespace editor {
class TFindReplaceDialog;
}

// The code-block list: blocks leave it as text and arrive from the memo as text.
class TCodeList : public QListWidget
{
  Q_OBJECT

public:
  explicit TCodeList(QWidget* parent);
  std::vector<editor::SCodeBlock> Blocks() const;
  void AddBlock(const editor::SCodeBlock& block);
  void DeleteSelectedBlock();

signals:
  void TextDropped(const QString& text);

protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class TFrameEditorAdvMemo : public TFrameEditor
{
  Q_OBJECT

public:
  enum EMarker { MarkerModified = 0, MarkerSaved = 1, MarkerLine = 2, MarkerBreakpoint = 3, MarkerExecution = 4 };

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

protected:
  virtual void AdvMemoChange();
  virtual void AdvMemoCursorChange() {}
  void WriteFileHeader();
  void MarkAllLines(int from, int to, EMarker state);
  void ActionFindExecute();
  void ActionReplaceExecute();
  std::unique_ptr<QPrinter> CreatePrinter() override;

  QsciScintilla* AdvMemo = nullptr;
  TCodeList* AdvCodeList1 = nullptr;
  QWidget* CategoryPanelCodeList = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  std::vector<QLabel*> StatusPanels;
  bool EditLocked = false;
  std::string UserCodeBlockFile;
  int MarkedLine = -1;
  bool RunMode = false;
  bool Marking = false;  // a mark is being set: the change handler stays away
  editor::CFileStamp DiskStamp;
  editor::TFindReplaceDialog* FindReplaceDialog = nullptr;  // owned by the page as its child
};
