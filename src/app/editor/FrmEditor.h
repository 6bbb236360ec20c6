#pragma once
// The main program's editor window: the program file list on the left, one tab per open file
// on the right. Implements IEditorMgr for the main window and the active drive's controller.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IEditorMgr.h"
#include "TFormDockable.h"

class CFileNameValidator;
class IGUI;
class TFormNameEditor;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QWidget;
class TFrameEditor;

class TFormEditor : public TFormDockable, public IEditorMgr
{
  Q_OBJECT

public:
  TFormEditor(QWidget* owner, IGUI* gui);
  ~TFormEditor() override;

  // IEditorMgr
  IEditor* OpenEditor(const std::string& fileName, const std::string& caption) override;
  IEditor* GetActiveEditor() override;
  IEditor* OpenFile(const std::string& fileName) override;
  void AddExecutor(IExecutor* executor) override;
  void RemoveExecutor(IExecutor* executor) override;
  void SetActiveExecutor(IExecutor* executor, int programSlotCount) override;
  void SetProgramFolder(const std::string& folder) override;
  void AddFileEntry(int groupId, const std::string& name, const std::string& slotCode) override;
  void RenameFile(const std::string& oldFileName, const std::string& newFileName) override;
  bool IsProgramFileExt(const std::string& extension) override;

  bool QueryCloseAll();
  bool ClosePage(int tab);
  TFrameEditor* FindEditor(const std::string& fileName) const;
  int AddPage(TFrameEditor* page, bool activate);
  void PageControl1Change();
  bool HandleSaveRequest(const std::string& requiredExtension);
  void HandlePageEvent(int code);
  std::string MakeNewFileName() const;
  void SaveOpenFiles();
  void RestoreOpenFiles();
  void UpdateProgMemoryLock();
  // The main window's controls for the editor window: shown at its bottom (InsertControl
  // target 1). False when the control was already there.
  bool InsertBottomControl(QWidget* control);
  // Stores the active page's file in the program folder (or, without one, where the user says).
  bool SaveToProgramFolder(const std::string& requiredExtension);
  // A new empty page "Datei<n>" + extension.
  IEditor* NewFile(const std::string& extension);

  TFrameEditor* PageAt(int tab) const;
  int PageCount() const;
  TFrameEditor* ActivePage() const { return ActiveEditor; }
  QTabWidget* Tabs() const { return PageControl1; }
  QTreeWidget* FileList() const { return ListView1; }
  QTreeWidgetItem* FindFileEntry(const std::string& name) const;
  const std::string& GetProgramFolder() const { return ProgramFolder; }
  QAction* ActionSave = nullptr;
  QAction* ActionClose = nullptr;
  QAction* ActionClearProgMemory = nullptr;
  QAction* ActionLockProgMemory = nullptr;
  QAction* ActionUnlockProgMemory = nullptr;
  QAction* ActionUploadProgSeqs = nullptr;
  QAction* ActionNewBas = nullptr;
  QAction* ActionNewBi = nullptr;
  QAction* ActionNewTxt = nullptr;
  QMenu* PopupMenuMore = nullptr;
  QMenu* PopupMenuPage = nullptr;
  // The file list's menu and commands on the drive's program memory.
  void ListView1SelectItem();
  bool PrepareListMenu();
  void MoveSelectedToSlot(int slot);
  void AutoStart1Click();
  void ActionClearProgMemoryExecute();
  void ActionLockProgMemoryExecute();
  void ActionUnlockProgMemoryExecute();
  void ActionUploadProgSeqsExecute();
  void ListView1DblClick();
  // File operations on the selected entry.
  void RenameFile1Click();
  void CopyFile1Click();
  void DeleteFile1Click();
  // Copies the selected entry's file to target; a BASIC source takes its includes (listed to
  // the user first) and its image along.
  bool ExportSelected(const std::string& target);
  QAction* RenameFile1 = nullptr;
  QAction* DeleteFile1 = nullptr;
  // Whether an entry of the device memory marks the drive's active program.
  static bool IsActiveProgramEntry(const QTreeWidgetItem* entry);
  QMenu* ListMenu() const { return PopupMenuListView; }
  QAction* AutoStart1 = nullptr;
  QMenu* Speicherplatz1 = nullptr;
  // The name dialog for a file of the program folder: the validator checks the name as it is typed.
  std::unique_ptr<TFormNameEditor> CreateNameDialog(const std::string& caption, const std::string& label,
                                                    const std::string& name, const CFileNameValidator& validator);
  // The filters of the open dialog and of the save-as and export dialogs.
  static QString OpenFilter();
  static QString SaveFilter();
  // Asks the user for a file name in place of the dialogs (tests answer it).
  std::function<std::string(const std::string& folder, const std::string& proposal)> AskFileName;
  // Where "Beispiele" looks for program examples: the installation's examples folder.
  std::string ExamplesFolder;

  // The window appears: actions and tabs follow the open pages, the active page takes up what
  // happened while it was hidden. The window goes: nothing to save or close in it.
  void FormShow();
  void FormClose();

  // What the window needs to be read: the file list with its entries whole beside the open file
  // at its least.
  QSize sizeHint() const override;

protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QSplitter* SplitterFiles = nullptr;  // child: the file list beside the open files
  // Takes a page out without a question (a page whose file could not be read).
  void RemovePage(int tab);
  // The name the user confirms in the name dialog, or "" when cancelled.
  std::string AskValidName(int captionText, const std::string& proposal, const CFileNameValidator& validator);
  // The save-as and export dialogs; "" when cancelled.
  std::string AskSaveFileName(const QString& title, const std::string& name);
  void SelectFileEntry();
  // Shows the text with the executor's message below it, when the executor left one.
  void ShowRefusal(int textId);
  std::string SelectedEntryPath() const;
  QTreeWidgetItem* SelectedEntry() const;
  void HandleOpenFileRequest(const std::string& fileName, const std::string& text);
  void HandleHelpRequest(const std::string& topic);
  bool IsVisibleWindow() const;

  IGUI* Gui = nullptr;  // not owned
  TFrameEditor* ActiveEditor = nullptr;
  std::vector<std::string> DriveFileList;
  std::vector<std::string> OtherFileList;
  std::vector<IExecutor*> Executors;  // not owned
  IExecutor* ActiveExecutor = nullptr;  // not owned
  std::string ProgramFolder;
  std::string OpenFilesIniPath;
  int ProgramSlotCount = 0;
  bool Closing = false;
  bool SelectingEntry = false;  // the window selects the active tab's entry itself
  QWidget* PanelBottom = nullptr;
  QWidget* PanelEditorHeader = nullptr;
  QWidget* PanelProgramMemoryLocked = nullptr;
  QTreeWidget* ListView1 = nullptr;
  std::vector<QTreeWidgetItem*> Groups;
  QTabWidget* PageControl1 = nullptr;
  QToolBar* ToolBarFile = nullptr;
  QMenu* PopupMenuListView = nullptr;
  bool AutoStartChecked = false;
};
