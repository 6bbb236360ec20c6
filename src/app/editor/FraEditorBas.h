#pragma once
// The page of BASIC sources, include files and download images: highlighting, the checker's
// messages as the user types, the program model behind download and run.

#include <memory>
#include <mutex>
#include <vector>

#include "CBasicProgram.h"
#include "FraEditorAdvMemo.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class CBasicLexer;

class TFrameEditorBas : public TFrameEditorAdvMemo
{
  Q_OBJECT

public:
  // Indicator of a checker or include message.
  static constexpr int kErrorIndicator = 8;

  TFrameEditorBas(QWidget* owner, const std::string& fileName, const std::string& caption);
  ~TFrameEditorBas() override;
  void Initialize() override;

  std::string GetFileType() override;
  std::string GetDefaultExtension() override { return ".bas"; }
  void SetText(const std::string& text) override;
  void Activate() override;
  void Deactivate() override;
  bool SaveToFile(const std::string& fileName) override;
  void ExecutorChanged() override;
  bool CanSave() override;
  void InsertTemplate() override;
  std::string GetCodeBlockVariant() override;
  void GetIncludedFiles(std::vector<std::string>& files) override;
  bool RemoveFromDrive() override;
  void MoveToProgramSlot(int slot) override;

  bool ShowExecutionPosition(int offset) override;
  void OnExecutorEvent(unsigned event) override;

  void AddCheckerMessage(const SBasicDiagnostic& message);
  // Run control: download and run, single step, pause, stop, the one breakpoint.
  bool DownloadForRun();
  bool DownloadProgram();
  void ShowDownloadError(int result);
  void ActionRunExecute();
  void ActionSingleStepExecute();
  void ActionPauseExecute();
  void ActionStopExecute();
  void ToggleBreakpoint(int line);
  int GetBreakpointLine() const { return BreakpointLine; }
  // A program variable by its name in the program (or a to z), read from the drive.
  bool ReadProgramVariable(const std::string& name, int32_t& value);
  // The source lines of the drive's call stack, innermost last ("file:line" for includes).
  std::vector<std::string> ReadCallStackLines();
  // Variables and call stack beside the memo.
  void ActionReloadVarExecute();
  void ActionWriteVarExecute();
  // Ctrl+Shift+letter: selects the entry of that letter, reads it and enables the value field.
  void PickVariable(QChar letter);
  // The letters whose Ctrl+Shift combination picks a variable: all but those that are a
  // standard key sequence of the platform (Ctrl+Shift+Z is redo, for one).
  static QString VariableShortcutLetters();
  QAction* ActionReloadVar = nullptr;
  void ShowCallStack(bool show);
  // Go to a #DEFINE or FUNCTION of the word at the caret; open the include named there.
  void ActionGotoDefinitionExecute();
  void ActionOpenFileAtCursorExecute();
  QComboBox* VariableList() const { return ComboBoxVar; }
  QLineEdit* ValueEdit() const { return EditValue; }
  QListWidget* CallStackList() const { return ListCallStack; }
  QAction* ActionGotoDefinition = nullptr;
  QAction* ActionOpenFileAtCursor = nullptr;
  void UpdateActions();
  void SetRunning(bool running);
  std::string BuildDownloadImage();
  // One tick of the check timer (the timer calls it; tests too).
  void TimerSyntaxCheckTimer();
  bool IsCheckPending() const { return CheckPending; }
  bool IsCheckTimerActive() const;
  // The text of the message marked at a memo position, empty when none is.
  QString MessageAt(int line, int column) const;
  const std::vector<SBasicDiagnostic>& GetIncludeMessages() const { return IncludeMessages; }
  const std::vector<std::string>& GetIncludedFileList() const { return IncludedFiles; }
  CBasicProgram& Program() { return *BasicProgram; }
  QAction* ActionHelpSyntaxCheck = nullptr;

protected:
  void AdvMemoChange() override;
  void AdvMemoCursorChange() override;
  std::string ExpandCurrent(const std::string& text, const std::string& fileName);
  void ClearMarks();
  void Mark(int line, int column, int endColumn, const QString& text);
  bool IsOutFile() const;
  bool IsSharedInclude() const;
  bool IsOwnProgram();
  bool ConfirmForeignIncludes();
  // Line of a download offset in this page's own text; 0 when it lies elsewhere.
  int OwnLineOfOffset(int offset, std::string* file = nullptr);

  std::string WordAtCaret() const;
  bool SelectedVariable(int8_t& number) const;

  std::unique_ptr<CBasicProgram> BasicProgram;
  QComboBox* ComboBoxVar = nullptr;
  QLineEdit* EditValue = nullptr;
  QPushButton* ButtonChange = nullptr;
  QListWidget* ListCallStack = nullptr;
  QWidget* CategoryPanelCallStack = nullptr;
  CBasicLexer* Styler = nullptr;
  QTimer* TimerSyntaxCheck = nullptr;
  std::mutex MessageMutex;
  std::vector<SBasicDiagnostic> CheckerMessages;  // guarded by MessageMutex
  std::vector<SBasicDiagnostic> IncludeMessages;
  std::vector<std::string> IncludedFiles;
  QString ExpandedLines;
  struct SMark {
    int line, column, endColumn;
    QString text;
  };
  std::vector<SMark> Marks;
  bool CheckEnabled = false;
  bool CheckPending = false;
  bool CheckRunning = false;
  bool SavedSinceDownload = false;
  bool SuppressErrors = false;
  bool RunActive = false;
  int BreakpointLine = 0;
  int ExecutorState = 0;
};
