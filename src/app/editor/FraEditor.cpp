/*
 * Gives every editor page its file name, its executor link and its printing, and calls virtual
 * methods for the work that depends on the kind of page. Open and SaveAs take over a new name only
 * after the load or save has succeeded. SetExecutor registers the page for notifications, which
 * reach OnExecutorEvent through a static callback, and the destructor ends that registration. The
 * print dialog, the page setup and Print share one printer, so a choice made in one holds for the
 * others.
 */
#include "FraEditor.h"

#include <QAction>
#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <filesystem>

#include "CNotifier.h"
#include "EditorFiles.h"
#include "HandlerGuard.h"
#include "IExecutor.h"

namespace {
// One counter for the program run: each page's object name ends in its own number.
int g_pageCounter = 0;
}  // namespace

TFrameEditor::TFrameEditor(QWidget* owner, const std::string& fileName, const std::string& caption)
    : QWidget(owner), FileName(fileName), CaptionText(caption)
{
  setObjectName(QStringLiteral("FrameEditor%1").arg(++g_pageCounter));
  ToolBarExecute = new QToolBar(this);
  ToolBarExecute->setIconSize(QSize(24, 24));
  ToolBarExecute->hide();
  ActionPrint = new QAction(QStringLiteral("Drucken"), this);
  connect(ActionPrint, &QAction::triggered, this, [this] { RunGuarded([this] { ActionPrintExecute(); }); });
  FilePrintSetup1 = new QAction(QStringLiteral("&Druckeinstellungen"), this);
  FilePrintSetup1->setToolTip(QStringLiteral("Druckeinstellungen"));
  connect(FilePrintSetup1, &QAction::triggered, this, [this] { RunGuarded([this] { FilePrintSetup1Execute(); }); });
}

TFrameEditor::~TFrameEditor()
{
  // No notification may reach a page that is gone.
  if (Executor)
    Executor->Unregister(&TFrameEditor::ExecutorCallback, this);
}

std::string TFrameEditor::GetShortFileName() { return editor::ShortNameOf(FileName); }
std::string TFrameEditor::GetFileType() { return editor::FileTypeOf(FileName); }
std::string TFrameEditor::GetCaption() { return CaptionText.empty() ? GetShortFileName() : CaptionText; }

bool TFrameEditor::ExistsOnDisk()
{
  std::error_code ec;
  return !FileName.empty() && std::filesystem::is_regular_file(FileName, ec);
}

// Save only writes over a file that is there; a page without one answers false and needs SaveAs.
bool TFrameEditor::Save() { return ExistsOnDisk() && SaveToFile(FileName); }

void TFrameEditor::ExecutorCallback(void* context, eNotify event)
{
  // The executor's notification loop is no place for the page's errors.
  RunGuarded([&] { static_cast<TFrameEditor*>(context)->OnExecutorEvent(static_cast<unsigned>(event)); });
}

// A page keeps its first executor: another one is ignored, without ExecutorChanged, until a null
// pointer has detached the first. Register and Unregister get the same callback and context, which
// identify the registration.
QToolBar* TFrameEditor::SetExecutor(IExecutor* executor)
{
  const auto cb = &TFrameEditor::ExecutorCallback;
  if (executor) {
    if (Executor)
      return ToolBarExecute;
    Executor = executor;
    Executor->Register(cb, this);
  } else {
    if (Executor)
      Executor->Unregister(cb, this);
    Executor = nullptr;
  }
  ExecutorChanged();
  return ToolBarExecute;
}

void TFrameEditor::RaisePageEvent(int code)
{
  if (OnPageEvent)
    OnPageEvent(code);
}

// The page event with code 0 goes out before the page's own Activate runs.
void TFrameEditor::ActivatePage()
{
  RaisePageEvent(0);
  Activate();
}

bool TFrameEditor::SaveAs(const std::string& fileName)
{
  // FileName still holds the old name here, so an override of SaveToFile can tell a save under a
  // new name from a plain save.
  if (!SaveToFile(fileName))
    return false;
  FileName = fileName;
  CaptionText.clear();
  return true;
}

void TFrameEditor::Open(const std::string& fileName)
{
  // An empty name reloads the page's current file. When LoadFromFile throws, name and caption stay
  // as they were.
  const std::string name = fileName.empty() ? FileName : fileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec))
    return;
  LoadFromFile(name);
  FileName = name;
  CaptionText.clear();
}

std::unique_ptr<QPrinter> TFrameEditor::CreatePrinter() { return std::make_unique<QPrinter>(); }

QPrinter& TFrameEditor::GetPrinter()
{
  // Made on demand and not in the constructor, where the call could not reach a derived class's
  // CreatePrinter.
  if (!Printer)
    Printer = CreatePrinter();
  return *Printer;
}

void TFrameEditor::ActionPrintExecute()
{
  // The printer the user picks is the one Print uses.
  QPrintDialog dialog(&GetPrinter(), this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Print();
  QApplication::restoreOverrideCursor();
}

void TFrameEditor::FilePrintSetup1Execute()
{
  QPageSetupDialog dialog(&GetPrinter(), this);
  dialog.exec();
}
