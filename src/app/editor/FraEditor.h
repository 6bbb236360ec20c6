#pragma once
// The base of every editor page: file name and caption, the attached program executor, the
// page's tool bar and print action, and the four call-backs into the editor window.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IEditor.h"
#include "eNotify.h"

class IExecutor;
class QAction;
class QPrinter;
class QToolBar;

class TFrameEditor : public QWidget, public IEditor
{
  Q_OBJECT

public:
  using TPageEventFn = std::function<void(int code)>;
  using TOpenFileRequestFn = std::function<void(const std::string& fileName, const std::string& text)>;
  using TSaveRequestFn = std::function<bool(const std::string& extension)>;
  using THelpRequestFn = std::function<void(const std::string& topic)>;

  TFrameEditor(QWidget* owner, const std::string& fileName, const std::string& caption);
  ~TFrameEditor() override;

  // IEditor
  std::string GetFileName() override { return FileName; }
  std::string GetShortFileName() override;
  std::string GetFileType() override;
  std::string GetCaption() override;
  void SetText(const std::string&) override {}
  void InsertText(const std::string&) override {}
  std::string GetText() override { return {}; }
  bool ExistsOnDisk() override;
  bool IsModified() override { return false; }
  void ShowErrorLine(int) override {}
  bool ShowExecutionPosition(int) override { return false; }
  void GotoText(const std::string&) override {}
  bool Save() override;

  virtual void LoadFromFile(const std::string&) {}
  virtual bool SaveToFile(const std::string&) { return true; }
  virtual void Print() {}
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void ExecutorChanged() {}
  virtual void OnExecutorEvent(unsigned) {}
  virtual bool CanClose() { return true; }
  virtual std::string GetDefaultExtension() { return {}; }
  virtual bool CanSave() { return false; }
  virtual void Clear() {}
  // Removes the file's program from the drive; the page says a refusal itself.
  virtual bool RemoveFromDrive() { return false; }
  virtual QWidget* GetEditControl() { return nullptr; }
  // True when the file's program changed its slot; the page says a refusal itself.
  virtual bool MoveToProgramSlot(int) { return false; }
  virtual void GetIncludedFiles(std::vector<std::string>&) {}

  QToolBar* SetExecutor(IExecutor* executor);
  IExecutor* GetExecutor() const { return Executor; }
  void SetFileName(const std::string& fileName) { FileName = fileName; }
  void SetOnPageEvent(TPageEventFn fn) { OnPageEvent = std::move(fn); }
  void SetOnOpenFileRequest(TOpenFileRequestFn fn) { OnOpenFileRequest = std::move(fn); }
  void SetOnSaveRequest(TSaveRequestFn fn) { OnSaveRequest = std::move(fn); }
  void SetOnHelpRequest(THelpRequestFn fn) { OnHelpRequest = std::move(fn); }
  void RaisePageEvent(int code);
  void ActivatePage();
  void DeactivatePage() { Deactivate(); }
  bool SaveAs(const std::string& fileName);
  void Open(const std::string& fileName);
  QToolBar* GetToolBar() const { return ToolBarExecute; }
  // The page's printer: the print dialog and the printer setup work on it, Print prints to it.
  QPrinter& GetPrinter();
  QAction* GetPrintAction() const { return ActionPrint; }
  QAction* GetPrintSetupAction() const { return FilePrintSetup1; }

protected:
  void ActionPrintExecute();
  void FilePrintSetup1Execute();
  // The memo page prints through QScintilla's own printer.
  virtual std::unique_ptr<QPrinter> CreatePrinter();
  static void ExecutorCallback(void* context, eNotify event);

  std::string FileName;
  std::string CaptionText;
  IExecutor* Executor = nullptr;  // not owned
  TPageEventFn OnPageEvent;
  TOpenFileRequestFn OnOpenFileRequest;
  TSaveRequestFn OnSaveRequest;
  THelpRequestFn OnHelpRequest;
  QToolBar* ToolBarExecute = nullptr;
  QAction* ActionPrint = nullptr;
  QAction* FilePrintSetup1 = nullptr;
  std::unique_ptr<QPrinter> Printer;  // made at first use
};
