#pragma once
// The page of BASIC sources, include files and download images: highlighting, the checker's
// messages as the user types, the program model behind download and run, and beside the
// memo the program's variables and call stack on the drive.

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
  bool MoveToProgramSlot(int slot) override;

  bool ShowExecutionPosition(int offset) override;
  void OnExecutorEvent(unsigned event) override;

  void AddCheckerMessage(const SBasicDiagnostic& message);
  // Run control: download and run, single step, pause, stop, download and store, the one
  // breakpoint.
  bool DownloadForRun();
  bool DownloadProgram();
  void ShowDownloadError(int result);
  // The file's program number for a download; false (and said) when the drive did not answer
  // which slots are free.
  bool ProgNrForDownload(int& code);
  // A virtual drive runs no program: said before anything is saved or downloaded.
  bool RefuseOnVirtualDrive();
  void ActionRunExecute();
  void ActionSingleStepExecute();
  void ActionPauseExecute();
  void ActionStopExecute();
  void ActionDownloadProgExecute();
  void ActionHelpSpecialExecute();
  void ToggleBreakpoint(int line);
  int GetBreakpointLine() const { return BreakpointLine; }
  // A program variable by its name in the program (or a to z), read from the drive; false for
  // a name the program does not know.
  bool ReadProgramVariable(const std::string& name, int32_t& value);
  // Variables and call stack beside the memo.
  void ActionReloadVarExecute();
  void ActionWriteVarExecute();
  // Ctrl+Shift+letter: selects the entry of that letter, reads it and enables the value field.
  void PickVariable(QChar letter);
  // The letters whose Ctrl+Shift combination picks a variable: all but those that are a
  // standard key sequence of the platform (Ctrl+Shift+Z is redo, for one).
  static QString VariableShortcutLetters();
  void ShowCallStack(bool show);
  // A double click on a call-stack entry of the page's own file marks its line.
  void ListBoxCallStackDblClick();
  // Go to a #DEFINE or FUNCTION of the word at the caret; open the include named there.
  void ActionGotoDefinitionExecute();
  void ActionOpenFileAtCursorExecute();
  // The memo's auto-correction: an old value typed as a whole word becomes the new value of the
  // same index. Every keyword adds its variants with a lower-cased tail.
  static void AddAutoCorrectPairs(const QString& keyword, QStringList& oldValues, QStringList& newValues);
  const QStringList& GetAutoCorrectOldValues() const { return AutoCorrectOldValues; }
  const QStringList& GetAutoCorrectNewValues() const { return AutoCorrectNewValues; }
  // What completion offers after a point, for the text before the caret.
  QStringList CompletionEntries(const QString& token) const;
  QComboBox* VariableList() const { return ComboBoxVar; }
  QLineEdit* ValueEdit() const { return EditValue; }
  QPushButton* ChangeButton() const { return ButtonChange; }
  QAction* ReadButton() const { return ButtonRead; }
  QListWidget* CallStackList() const { return ListBoxCallStack; }
  TCategoryPanel* CallStackPanel() const { return CategoryPanelCallStack; }
  TCategoryPanel* WatchPanel() const { return CategoryPanelWatch; }
  QWidget* SideColumn() const { return CategoryPanelGroup1; }
  void UpdateActions();
  void SetRunning(bool running);
  std::string BuildDownloadImage();
  // One tick of the check timer (the timer calls it; tests too).
  void TimerSyntaxCheckTimer();
  bool IsCheckPending() const { return CheckPending; }
  bool IsCheckTimerActive() const;
  // True when the page's #INCLUDE lines no longer lead to the files of the last expansion.
  bool IncludesChanged();
  // The name an #INCLUDE line gives: the text after the keyword, trimmed, its first quote and
  // the quote after it removed.
  static QString IncludeNameOfLine(const QString& line);
  // The text of the message marked at a memo position, empty when none is.
  QString MessageAt(int line, int column) const;
  const std::vector<SBasicDiagnostic>& GetIncludeMessages() const { return IncludeMessages; }
  const std::vector<std::string>& GetIncludedFileList() const { return IncludedFiles; }
  const QString& GetExpandedLines() const { return ExpandedLines; }
  CBasicProgram& Program() { return *BasicProgram; }

  QAction* ActionReloadVar = nullptr;
  QAction* ActionGotoDefinition = nullptr;
  QAction* ActionOpenFileAtCursor = nullptr;
  QAction* ActionHelpSyntaxCheck = nullptr;
  QAction* ActionDownloadProg = nullptr;
  QAction* ActionHelpSpecial = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void AdvMemoChange() override;
  void AdvMemoCursorChange() override;
  void ActionHelpSyntaxCheckExecute();
  std::string ExpandCurrent(const std::string& text, const std::string& fileName);
  void ClearMarks();
  void Mark(int line, int column, int endColumn, const QString& text);
  bool IsOutFile() const;
  bool IsSharedInclude() const;
  bool IsOwnProgram();
  // Line of a download offset in this page's own text; 0 when it lies elsewhere.
  int OwnLineOfOffset(int offset, std::string* file = nullptr);
  // Fills the variable list anew; the entry selected before stays selected when it is there.
  void RefillVariables(const std::vector<std::string>& names);
  void StartCheckTimer();
  void AdvMemoCharAdded(int ch);
  void AutoCorrectWordBefore(int ch);
  void ShowCompletion();
  void ShowParameterHint();

  std::string WordAtCaret() const;
  bool SelectedVariable(int8_t& number) const;
  // The value field red with the reason as its tip; an empty reason puts it back.
  void ShowValueRefusal(const QString& reason);

  std::unique_ptr<CBasicProgram> BasicProgram;
  QWidget* CategoryPanelGroup1 = nullptr;
  TCategoryPanel* CategoryPanelCallStack = nullptr;
  TCategoryPanel* CategoryPanelWatch = nullptr;
  QComboBox* ComboBoxVar = nullptr;
  QLineEdit* EditValue = nullptr;
  QAction* ButtonRead = nullptr;
  QPushButton* ButtonChange = nullptr;
  QListWidget* ListBoxCallStack = nullptr;
  CBasicLexer* Styler = nullptr;
  QTimer* TimerSyntaxCheck = nullptr;
  std::mutex MessageMutex;
  std::vector<SBasicDiagnostic> CheckerMessages;  // guarded by MessageMutex
  std::vector<SBasicDiagnostic> IncludeMessages;
  std::vector<std::string> IncludedFiles;
  QString ExpandedLines;
  QStringList AutoCorrectOldValues;
  QStringList AutoCorrectNewValues;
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
