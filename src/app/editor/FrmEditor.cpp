/*
 * Runs the editor window: a list of the program folder's files and of the drive's program memory
 * on the left, pages in tabs on the right. Selecting an entry leads to OpenFile, which finds or
 * builds a page, and PageControl1Change then makes it ActiveEditor and moves its tool bar into the
 * header. Saving, renaming and copying act on ActiveEditor, so a page must be made active first.
 * SetProgramFolder switches drives: it stores the list of open files, changes the folder and
 * reopens what was remembered there. Executors are attached to pages by source extension, while
 * ActiveExecutor serves the program memory.
 */
#include "FrmEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "EditorDialogs.h"
#include "CFileNameValidator.h"
#include "EditorFiles.h"
#include "EditorProgram.h"
#include "FraEditorBas.h"
#include "FileNames.h"
#include "FraEditorRichEdit.h"
#include "HandlerGuard.h"
#include "IExecutor.h"
#include "IGUI.h"
#include "ISys.h"
#include "Settings.h"
#include "SplitString.h"
#include "TFormNameEditor.h"
#include "WaitCursor.h"
#include "StrEquals.h"

namespace {

// Numbers of texts fetched with LoadText or TextOf. Some of the texts hold a %s that the caller
// replaces with a file name, so a new text must keep it.
constexpr int kTextFileNotFound = 1542;
constexpr int kTextFile = 1151;
constexpr int kTextMemory = 1132;
constexpr int kTextUsed = 1133;
constexpr int kTextSaveChanges = 1168;
constexpr int kTextSaveFailed = 1171;
constexpr int kTextRenameFile = 1178;
constexpr int kTextSaveInFolder = 1179;
constexpr int kTextFileName = 1180;
constexpr int kTextHelpFolder = 1200;
constexpr int kTextHelpProgramming = 1204;
constexpr int kTextNoExamples = 13400;
constexpr int kTextCannotRead = 13801;
constexpr int kTextNotSaved = 15302;
constexpr int kTextCopyIncludes = 15304;
constexpr int kTextExportIncludes = 15305;
constexpr int kTextReplaceFile = 15306;
constexpr int kTextAutoStartRefused = 18404;
constexpr int kTextLockRefused = 18680;
constexpr int kTextUnlockRefused = 18681;
constexpr int kTextFileNotDeleted = 18684;
constexpr int kTextClearRefused = 18685;
constexpr int kTextReadBackFailed = 18687;
constexpr int kTextAutoStartNotCleared = 18688;
constexpr int kTextSelectRefused = 18690;
// State index of a device-memory entry: 1 for the drive's active program.
constexpr int kStateRole = Qt::UserRole + 1;
// The index is the group number used by Groups, GroupOfName and AddFileEntry, so the order must
// stay. Entry 0 is null because the heading of the device memory comes from LoadText.
const char* const kGroupNames[] = {nullptr, "Arbeit", "Include", "Output", "Text", "Sonstige"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Picks the list group by file type: ".bi" gives 2, an unknown type gives 5. It never answers 0,
// so an entry gets into the device memory group only when the caller asks for that group.
int GroupOfName(const std::string& name)
{
  const std::string t = editor::FileTypeOf(name);
  if (t == ".bas")
    return 1;
  if (t == ".bi")
    return 2;
  if (t == ".out")
    return 3;
  return t == ".txt" ? 4 : 5;
}

bool FileExists(const std::string& path)
{
  // The error_code overload reports trouble as false instead of throwing. Folders also count as
  // not existing here.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Suspends drawing of a widget for a scope.
class CNoUpdates
{
public:
  // The destructor turns drawing on without regard to the state before, so two guards on the same
  // widget must not be nested: the inner one would end the outer one's effect.
  explicit CNoUpdates(QWidget* w) : m_w(w) { m_w->setUpdatesEnabled(false); }
  ~CNoUpdates() { m_w->setUpdatesEnabled(true); }

private:
  QWidget* m_w;
};

}  // namespace

// Builds the whole window once. Actions that need a page or a drive start hidden or disabled and
// are switched on later by PageControl1Change and SetActiveExecutor.
TFormEditor::TFormEditor(QWidget* owner, IGUI* gui)
    : TFormDockable(owner, 1, 3, true), ExamplesFolder(hlp::settings::GetPaths()->Examples), Gui(gui)
{
  setObjectName(QStringLiteral("FormEditor"));
  setWindowTitle(QStringLiteral("Editor"));
  setAcceptDrops(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* splitter = new QSplitter(this);
  splitter->setObjectName(QStringLiteral("SplitterFiles"));
  SplitterFiles = splitter;
  outer->addWidget(splitter, 1);
  // Controls that the main window puts into the editor window stand at its bottom.
  PanelBottom = new QWidget(this);
  PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
  auto* bottomLayout = new QVBoxLayout(PanelBottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  PanelBottom->hide();
  outer->addWidget(PanelBottom);

  // The file panel must be created before the editor panel: the splitter numbers its children in
  // order of creation, and sizeHint reads widget 0 as the list and widget 1 as the page.
  auto* panelFiles = new QWidget(splitter);
  auto* filesLayout = new QVBoxLayout(panelFiles);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  auto* toolBarFiles = new QToolBar(panelFiles);
  filesLayout->addWidget(toolBarFiles);
  ListView1 = new QTreeWidget(panelFiles);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("P")});
  ListView1->setHeaderHidden(true);
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->header()->setStretchLastSection(false);
  ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView1->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  filesLayout->addWidget(ListView1, 1);
  // Groups receives the headings in the order of their numbers, so Groups[0] is the device memory
  // from here on.
  for (int g = 0; g < 6; ++g) {
    auto* group = new QTreeWidgetItem(ListView1, {g == 0 ? Q(LoadText(kTextMemory)) : QString::fromUtf8(kGroupNames[g])});
    group->setFirstColumnSpanned(true);
    // Enabled but not selectable: a click on a heading therefore never becomes a selection that
    // would open a file.
    group->setFlags(Qt::ItemIsEnabled);
    QFont f = group->font(0);
    f.setBold(true);
    group->setFont(0, f);
    group->setExpanded(true);
    Groups.push_back(group);
  }
  PanelProgramMemoryLocked = new QWidget(panelFiles);
  PanelProgramMemoryLocked->setObjectName(QStringLiteral("PanelProgramMemoryLocked"));
  PanelProgramMemoryLocked->setAutoFillBackground(true);
  QPalette lockPalette = PanelProgramMemoryLocked->palette();
  lockPalette.setColor(QPalette::Window, QColor(252, 251, 218));
  PanelProgramMemoryLocked->setPalette(lockPalette);
  auto* lockLayout = new QHBoxLayout(PanelProgramMemoryLocked);
  auto* lockIcon = new QLabel(PanelProgramMemoryLocked);
  const int iconSize = fontMetrics().height() * 3 / 2;
  lockIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
  lockLayout->addWidget(lockIcon);
  auto* lockLabel = new QLabel(QStringLiteral("Gerätespeicher gesperrt"), PanelProgramMemoryLocked);
  QPalette labelPalette = lockLabel->palette();
  labelPalette.setColor(QPalette::WindowText, QColor(252, 124, 25));
  lockLabel->setPalette(labelPalette);
  lockLayout->addWidget(lockLabel, 1);
  PanelProgramMemoryLocked->hide();
  filesLayout->addWidget(PanelProgramMemoryLocked);
  // Selecting an entry opens its file (the selection that follows the active tab finds it open).
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { ListView1SelectItem(); }); });

  auto* panelEditor = new QWidget(splitter);
  auto* editorLayout = new QVBoxLayout(panelEditor);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  PanelEditorHeader = new QWidget(panelEditor);
  auto* headerLayout = new QHBoxLayout(PanelEditorHeader);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->addStretch(1);
  ToolBarFile = new QToolBar(PanelEditorHeader);
  headerLayout->addWidget(ToolBarFile);
  editorLayout->addWidget(PanelEditorHeader);
  PageControl1 = new QTabWidget(panelEditor);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setMovable(true);
  // Stays hidden while there is no page; AddPage shows it and RemovePage hides it again after the
  // last one.
  PageControl1->hide();
  editorLayout->addWidget(PageControl1, 1);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { RunGuarded([this] { PageControl1Change(); }); });
  splitter->setSizes({fontMetrics().averageCharWidth() * 40, 800});
  // Extra width goes to the editor side when the window grows; the file list keeps its width.
  splitter->setStretchFactor(1, 1);

  // New files: the button only drops down its menu of the three kinds.
  auto* actionNew = new QAction(QStringLiteral("Neu"), this);
  actionNew->setToolTip(QStringLiteral("Neue Datei"));
  auto* newMenu = new QMenu(this);
  auto newKind = [this, newMenu](const QString& caption, const QString& hint, const std::string& extension) {
    QAction* a = newMenu->addAction(caption);
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [this, extension] { RunGuarded([this, extension] { NewFile(extension); }); });
    return a;
  };
  ActionNewBas = newKind(QStringLiteral("Ablaufprogramm-Datei (*.bas)"), QStringLiteral("Neue Ablaufprogramm-Datei erstellen"), ".bas");
  ActionNewBi = newKind(QStringLiteral("Include-Datei (*.bi)"), QStringLiteral("Neue Include-Datei für Ablaufprogramme erstellen"), ".bi");
  ActionNewTxt = newKind(QStringLiteral("Text-Datei (*.txt)"), QStringLiteral("Neue Text-Datei erstellen"), ".txt");
  newMenu->setToolTipsVisible(true);
  actionNew->setMenu(newMenu);
  toolBarFiles->addAction(actionNew);
  // The tool bar makes the button for the action itself, so it has to be fetched afterwards to set
  // its popup mode.
  auto* buttonNew = qobject_cast<QToolButton*>(toolBarFiles->widgetForAction(actionNew));
  if (buttonNew)
    buttonNew->setPopupMode(QToolButton::InstantPopup);
  // The key gets an action of its own that opens the menu, because the user still has to choose
  // one of the three kinds.
  auto* newShortcut = new QAction(this);
  newShortcut->setShortcut(QKeySequence::New);
  // The key works while the focus is anywhere inside the editor window, but not in the rest of the
  // application.
  newShortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(newShortcut);
  connect(newShortcut, &QAction::triggered, this, [buttonNew] {
    if (buttonNew)
      buttonNew->showMenu();
  });
  ActionSave = new QAction(QStringLiteral("Speichern"), this);
  ActionSave->setToolTip(QStringLiteral("Datei speichern"));
  ActionSave->setShortcut(QKeySequence::Save);
  ActionSave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  ActionSave->setEnabled(false);
  addAction(ActionSave);
  connect(ActionSave, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      if (ActiveEditor)
        HandleSaveRequest("");
    });
  });
  toolBarFiles->addAction(ActionSave);
  auto* fileOpen = new QAction(QStringLiteral("Ö&ffnen"), this);
  fileOpen->setToolTip(QStringLiteral("Datei öffnen"));
  fileOpen->setShortcut(QKeySequence::Open);
  fileOpen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(fileOpen);
  // This lambda is a local of the constructor, so the handlers below capture it by value; a
  // reference would dangle once the constructor returns.
  auto openDialog = [this](const QString& folder) {
    QFileDialog dialog(this, QStringLiteral("Öffnen"), folder, OpenFilter());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // Preselects the second entry of OpenFilter, the BASIC files. Whoever reorders that string
    // must adjust this index.
    dialog.selectNameFilter(OpenFilter().split(QStringLiteral(";;")).at(1));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
  };
  connect(fileOpen, &QAction::triggered, this, [this, openDialog] {
    RunGuarded([&] {
      for (const QString& f : openDialog(Q(ProgramFolder)))
        OpenFile(f.toStdString());
    });
  });
  toolBarFiles->addAction(fileOpen);
  auto* examples = new QAction(QStringLiteral("Beispiele"), this);
  examples->setToolTip(QStringLiteral("Programmbeispiele öffnen"));
  connect(examples, &QAction::triggered, this, [this, openDialog] {
    RunGuarded([&] {
      // Without examples the dialog would fall back to some other folder and look as if it
      // offered them.
      if (!editor::HoldsProgramExamples(ExamplesFolder)) {
        editor::Ask(this, QMessageBox::Information, Q(LoadText(kTextNoExamples)));
        return;
      }
      const QStringList files = openDialog(Q(ExamplesFolder));
      if (!files.isEmpty())
        OpenFile(files.first().toStdString());
    });
  });
  auto* help = new QAction(QStringLiteral("Hilfe"), this);
  connect(help, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      if (Gui)
        Gui->ShowHelp(LoadText(kTextHelpFolder) + LoadText(kTextHelpProgramming), true);
    });
  });
  ActionClose = new QAction(QStringLiteral("Schließen"), this);
  ActionClose->setToolTip(QStringLiteral("Datei schließen"));
  ActionClose->setVisible(false);
  connect(ActionClose, &QAction::triggered, this, [this] {
    RunGuarded([this] {
      if (PageControl1->currentIndex() >= 0)
        ClosePage(PageControl1->currentIndex());
    });
  });
  ToolBarFile->addAction(ActionClose);
  ActionClearProgMemory = new QAction(QStringLiteral("Gerätespeicher leeren"), this);
  // Shown once SetActiveExecutor names a drive.
  ActionClearProgMemory->setVisible(false);
  connect(ActionClearProgMemory, &QAction::triggered, this, [this] { RunGuarded([this] { ActionClearProgMemoryExecute(); }); });
  ActionLockProgMemory = new QAction(QStringLiteral("Gerätespeicher sperren"), this);
  connect(ActionLockProgMemory, &QAction::triggered, this, [this] { RunGuarded([this] { ActionLockProgMemoryExecute(); }); });
  ActionUnlockProgMemory = new QAction(QStringLiteral("Gerätespeicher entsperren"), this);
  ActionUnlockProgMemory->setToolTip(QStringLiteral("Gerätespeicher entsperren"));
  connect(ActionUnlockProgMemory, &QAction::triggered, this, [this] { RunGuarded([this] { ActionUnlockProgMemoryExecute(); }); });
  ActionUploadProgSeqs = new QAction(QStringLiteral("Gerätespeicher auslesen"), this);
  connect(ActionUploadProgSeqs, &QAction::triggered, this, [this] { RunGuarded([this] { ActionUploadProgSeqsExecute(); }); });
  auto* more = new QToolButton(toolBarFiles);
  more->setText(QStringLiteral("Mehr"));
  more->setToolTip(QStringLiteral("Weitere Optionen"));
  more->setPopupMode(QToolButton::InstantPopup);
  PopupMenuMore = new QMenu(more);
  PopupMenuMore->addAction(ActionClearProgMemory);
  // One entry for the program memory's lock: lock or unlock, as the drive stands.
  PopupMenuMore->addAction(ActionLockProgMemory);
  PopupMenuMore->addAction(ActionUnlockProgMemory);
  PopupMenuMore->addAction(ActionUploadProgSeqs);
  PopupMenuMore->addSeparator();
  PopupMenuMore->addAction(help);
  PopupMenuMore->addAction(examples);
  more->setMenu(PopupMenuMore);
  toolBarFiles->addWidget(more);
  // The panel's button uses the same action as the menu entry, so both run one handler and share
  // caption and enabled state.
  auto* unlockButton = new QToolButton(PanelProgramMemoryLocked);
  unlockButton->setDefaultAction(ActionUnlockProgMemory);
  lockLayout->addWidget(unlockButton);
  // Needs both lock actions and the panel to exist. With no executor yet it hides all three.
  UpdateProgMemoryLock();

  // The tab menu: only for the active tab, which a right click makes active first.
  PopupMenuPage = new QMenu(this);
  PopupMenuPage->addAction(ActionClose);
  PageControl1->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PageControl1->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    RunGuarded([this, at] {
      const int index = PageControl1->tabBar()->tabAt(at);
      // popup belongs to the active tab alone, because ActionClose closes whichever page is
      // current, not the one under the pointer.
      if (index >= 0 && index == PageControl1->currentIndex())
        PopupMenuPage->popup(PageControl1->tabBar()->mapToGlobal(at));
    });
  });
  PageControl1->tabBar()->installEventFilter(this);

  PopupMenuListView = new QMenu(this);
  Speicherplatz1 = PopupMenuListView->addMenu(QStringLiteral("Speicherplatz"));
  // An action group is exclusive by default, so at most one slot carries the check mark.
  auto* slotGroup = new QActionGroup(Speicherplatz1);
  // All eight entries are created once; PrepareListMenu hides those above the drive's slot count.
  // The number stored as data is what it reads back.
  for (int k = 1; k <= 8; ++k) {
    QAction* a = Speicherplatz1->addAction(QStringLiteral("P%1").arg(k));
    a->setCheckable(true);
    a->setData(k);
    slotGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, k] { RunGuarded([this, k] { MoveSelectedToSlot(k); }); });
  }
  PopupMenuListView->addSeparator();
  connect(PopupMenuListView->addAction(QStringLiteral("Exportieren")), &QAction::triggered, this, [this] {
    RunGuarded([this] {
      const std::string path = SelectedEntryPath();
      if (path.empty())
        return;
      // The short name is only a proposal. An empty answer means the user cancelled, and nothing
      // is exported.
      const std::string target = AskSaveFileName(QStringLiteral("Datei exportieren"), editor::ShortNameOf(path));
      if (!target.empty())
        ExportSelected(target);
    });
  });
  RenameFile1 = PopupMenuListView->addAction(QStringLiteral("Umbenennen"));
  connect(RenameFile1, &QAction::triggered, this, [this] { RunGuarded([this] { RenameFile1Click(); }); });
  connect(PopupMenuListView->addAction(QStringLiteral("Kopie erstellen")), &QAction::triggered, this,
          [this] { RunGuarded([this] { CopyFile1Click(); }); });
  PopupMenuListView->addSeparator();
  DeleteFile1 = PopupMenuListView->addAction(QStringLiteral("Löschen"));
  DeleteFile1->setShortcut(QKeySequence::Delete);
  // Del deletes while the list has the focus, and only there.
  DeleteFile1->setShortcutContext(Qt::WidgetShortcut);
  // A shortcut limited to a widget works only when the action is added to that widget; being in
  // the popup menu alone would not be enough.
  ListView1->addAction(DeleteFile1);
  connect(DeleteFile1, &QAction::triggered, this, [this] { RunGuarded([this] { DeleteFile1Click(); }); });
  PopupMenuListView->addSeparator();
  AutoStart1 = PopupMenuListView->addAction(QStringLiteral("Automatisch ausführen"));
  AutoStart1->setCheckable(true);
  connect(AutoStart1, &QAction::triggered, this, [this] { RunGuarded([this] { AutoStart1Click(); }); });
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    RunGuarded([this, at] {
      // The menu is prepared just before it opens, so that check marks and visible entries fit the
      // entry selected now. Without an entry no menu appears.
      if (PrepareListMenu())
        PopupMenuListView->popup(ListView1->viewport()->mapToGlobal(at));
    });
  });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { ListView1DblClick(); }); });
}

QSize TFormEditor::sizeHint() const
{
  QSize hint = TFormDockable::sizeHint();
  // Until both panes stand in the splitter there is nothing to measure, and the base class's hint
  // is used.
  if (SplitterFiles == nullptr || SplitterFiles->count() < 2)
    return hint;
  // The list's entries whole ("Gerätespeicher (0% belegt)" with its bold font), beside the open
  // file's page at its least (its tool bar and status line).
  int widest = 0;
  for (QTreeWidgetItemIterator it(ListView1); *it != nullptr; ++it)
  {
    const QTreeWidgetItem* entry = *it;
    int depth = 0;
    for (const QTreeWidgetItem* up = entry->parent(); up != nullptr; up = up->parent())
      ++depth;
    const QFontMetrics text(entry->font(0));
    // The width one entry needs: with an indentation of 20, a text 150 wide and an average
    // character of 7, an entry below a heading needs 20 + 150 + 7 = 177 pixels, before slot mark
    // and icon are added.
    int need = depth * ListView1->indentation() + text.horizontalAdvance(entry->text(0)) + text.averageCharWidth();
    if (!entry->text(1).isEmpty())
      need += QFontMetrics(entry->font(1)).horizontalAdvance(entry->text(1)) + text.averageCharWidth();
    if (!entry->icon(0).isNull())
      need += ListView1->iconSize().width() + text.averageCharWidth() / 2;
    widest = std::max(widest, need);
  }
  // Room for the vertical scroll bar is always counted in, so that its appearance does not cut off
  // the longest name.
  const int bar = ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
  const int list = widest + 2 * ListView1->frameWidth() + bar;
  // The tool bar above the list may need more than the names do; the larger of the two counts.
  const int files = std::max(list, SplitterFiles->widget(0)->minimumSizeHint().width());
  const int page = SplitterFiles->widget(1)->minimumSizeHint().width();
  const QMargins margins = layout()->contentsMargins();
  // No more: the open file's memo would like a width of its own, which it does not need to be read.
  hint.setWidth(std::max(minimumSizeHint().width(), margins.left() + files + SplitterFiles->handleWidth() + page + margins.right()));
  return hint;
}

TFormEditor::~TFormEditor()
{
  // Pages first: they unregister from executors while the window still exists.
  while (PageControl1->count() > 0) {
    QWidget* w = PageControl1->widget(0);
    // removeTab does not delete the page. It lets the current tab move on while the page is still
    // alive, so PageControl1Change can deactivate it and give its tool bar back. Deleting first
    // would leave ActiveEditor pointing at freed memory.
    PageControl1->removeTab(0);
    delete w;
  }
}

// Null for an index out of range or a tab that is no TFrameEditor; callers test for it.
TFrameEditor* TFormEditor::PageAt(int tab) const
{
  return qobject_cast<TFrameEditor*>(PageControl1->widget(tab));
}

int TFormEditor::PageCount() const { return PageControl1->count(); }

bool TFormEditor::IsVisibleWindow() const { return isVisible(); }

// Compares the full name character by character, so the same file spelled in another way counts as
// another file. A page that was never saved is found by its bare name.
TFrameEditor* TFormEditor::FindEditor(const std::string& fileName) const
{
  for (int i = 0; i < PageControl1->count(); ++i)
    if (TFrameEditor* p = PageAt(i); p && p->GetFileName() == fileName)
      return p;
  return nullptr;
}

// Returns the page for this name, and builds an empty one if there is none. It reads nothing from
// disk: OpenFile and CopyFile1Click load the text afterwards, NewFile leaves the page empty.
IEditor* TFormEditor::OpenEditor(const std::string& fileName, const std::string& caption)
{
  if (TFrameEditor* p = FindEditor(fileName)) {
    PageControl1->setCurrentWidget(p);
    // setCurrentWidget sends no signal when the tab is already current, so the change is run by
    // hand. When the signal did come, this second call merely activates the same page again.
    PageControl1Change();
    return p;
  }
  CNoUpdates noUpdates(PageControl1);
  TFrameEditor* page = nullptr;
  // The file name decides the class of the page. A file whose extension changes therefore needs a
  // new page, which is why save, rename and copy close and reopen it in that case.
  if (editor::IsBasicPageFile(fileName)) {
    auto* bas = new TFrameEditorBas(this, fileName, caption);
    bas->Initialize();
    page = bas;
  } else {
    page = new TFrameEditorRichEdit(this, fileName);
  }
  // The callbacks are set before AddPage, so that they are in place when the page receives its
  // executor and is activated.
  page->SetOnPageEvent([this](int code) { HandlePageEvent(code); });
  page->SetOnOpenFileRequest([this](const std::string& f, const std::string& t) { HandleOpenFileRequest(f, t); });
  page->SetOnSaveRequest([this](const std::string& ext) { return HandleSaveRequest(ext); });
  page->SetOnHelpRequest([this](const std::string& topic) { HandleHelpRequest(topic); });
  AddPage(page, true);
  return page;
}

IEditor* TFormEditor::GetActiveEditor() { return ActiveEditor; }

// Opens a file or brings its page to the front. Null means that the file is missing or unreadable;
// the user has been told by then and no page is left over.
IEditor* TFormEditor::OpenFile(const std::string& fileName)
{
  if (TFrameEditor* p = FindEditor(fileName)) {
    if (PageControl1->currentWidget() != p) {
      PageControl1->setCurrentWidget(p);
      PageControl1Change();
    }
    return p;
  }
  if (!FileExists(fileName)) {
    QString text = Q(LoadText(kTextFileNotFound));
    text.replace(QLatin1String("%s"), Q(fileName));
    editor::ShowError(this, text);
    return nullptr;
  }
  TFrameEditor* page = nullptr;
  std::string failure;
  {
    const CWaitCursor wait;
    // The cast holds because OpenEditor returns nothing but TFrameEditor pages.
    page = static_cast<TFrameEditor*>(OpenEditor(fileName, ""));
    try {
      page->Open("");
    } catch (const std::exception& e) {
      // The message is kept and shown after this block, so that the wait cursor is gone before a
      // dialog asks for a click.
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    // A file that cannot be read leaves no page behind that would pass for it.
    RemovePage(PageControl1->indexOf(page));
    QString text = Q(LoadText(kTextCannotRead));
    text.replace(QLatin1String("%s"), Q(fileName));
    editor::ShowError(this, text + "\n\n" + QString::fromStdString(failure));
    return nullptr;
  }
  // A hidden window does not activate its page here; FormShow makes up for it.
  if (IsVisibleWindow())
    page->ActivatePage();
  return page;
}

int TFormEditor::AddPage(TFrameEditor* page, bool activate)
{
  PageControl1->show();
  // Adding the first tab makes it current and would signal the change before the tool tip and
  // executor are set. The change is run explicitly at the end instead.
  const QSignalBlocker block(PageControl1);
  const int index = PageControl1->addTab(page, Q(page->GetCaption()));
  PageControl1->setTabToolTip(index, Q(page->GetFileName()));
  // The first registered executor whose source extension equals the page's file type is attached;
  // a page without a match keeps none until AddExecutor brings one.
  for (IExecutor* e : Executors) {
    if (e->GetSourceExtension() == page->GetFileType()) {
      page->SetExecutor(e);
      break;
    }
  }
  // QTabWidget makes the first tab current by itself, so with a single page the change is run even
  // if the caller did not ask for activation.
  if (activate || PageControl1->count() == 1) {
    PageControl1->setCurrentIndex(index);
    PageControl1Change();
  }
  return index;
}

// The one place where a page becomes ActiveEditor. The old page is deactivated and gets its tool
// bar back, then the new one is activated, lends its tool bar to the header and has its list entry
// selected. Calling it again for the same page is harmless, and code that blocks the tab signals
// relies on calling it by hand.
void TFormEditor::PageControl1Change()
{
  TFrameEditor* page = PageControl1->currentIndex() >= 0 ? PageAt(PageControl1->currentIndex()) : nullptr;
  if (page && page == ActiveEditor) {
    if (IsVisibleWindow())
      page->ActivatePage();
    return;
  }
  CNoUpdates noUpdates(PanelEditorHeader);
  if (ActiveEditor) {
    ActiveEditor->DeactivatePage();
    QToolBar* bar = ActiveEditor->GetToolBar();
    bar->hide();
    // The tool bar returns to its page as a child, so it is destroyed together with the page and
    // does not stay behind in the header.
    bar->setParent(ActiveEditor);
  }
  ActiveEditor = nullptr;
  if (PageControl1->currentIndex() < 0) {
    ActionClose->setVisible(false);
    ActionSave->setEnabled(false);
    return;
  }
  if (!page)
    return;
  ActiveEditor = page;
  if (IsVisibleWindow())
    page->ActivatePage();
  ActionSave->setEnabled(page->CanSave());
  QToolBar* bar = page->GetToolBar();
  // Position 0 puts the page's tool bar left of the stretch, with the close button staying at the
  // right edge.
  static_cast<QHBoxLayout*>(PanelEditorHeader->layout())->insertWidget(0, bar);
  bar->show();
  ActionClose->setVisible(true);
  SelectFileEntry();
}

// Brings buttons and tabs in line with the pages after the window appears. Pages opened while it
// was hidden were not activated; PageControl1Change does that now.
void TFormEditor::FormShow()
{
  const int n = PageControl1->count();
  ActionClose->setVisible(n > 0);
  PageControl1->setVisible(n > 0);
  PageControl1Change();
  // A read-only page keeps Save off, as when its tab becomes active.
  ActionSave->setEnabled(n > 0 && ActiveEditor && ActiveEditor->CanSave());
}

// Switches off only the two file actions. Pages stay open, and running it twice, from closeEvent
// and hideEvent, does no harm.
void TFormEditor::FormClose()
{
  ActionSave->setEnabled(false);
  ActionClose->setVisible(false);
}

void TFormEditor::showEvent(QShowEvent* e)
{
  TFormDockable::showEvent(e);
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored; the editor itself was not closed then.
  if (!e->spontaneous())
    RunGuarded([this] { FormShow(); });
}

void TFormEditor::hideEvent(QHideEvent* e)
{
  TFormDockable::hideEvent(e);
  // The dock panel closed or another page took its place; a minimised main window is no close.
  if (!e->spontaneous())
    RunGuarded([this] { FormClose(); });
}

void TFormEditor::closeEvent(QCloseEvent* e)
{
  TFormDockable::closeEvent(e);
  RunGuarded([this] { FormClose(); });
}

// Moves the list's selection to the active page's file. A file outside the program folder matches
// no entry, so nothing is selected.
void TFormEditor::SelectFileEntry()
{
  const QSignalBlocker block(ListView1);
  // The flag keeps ListView1SelectItem from opening a file in answer to a selection that only
  // follows the active tab.
  SelectingEntry = true;
  ListView1->clearSelection();
  if (ActiveEditor) {
    bool found = false;
    for (QTreeWidgetItem* g : Groups)
      for (int i = 0; i < g->childCount() && !found; ++i)
        if (ProgramFolder + "/" + g->child(i)->text(0).toStdString() == ActiveEditor->GetFileName()) {
          g->child(i)->setSelected(true);
          ListView1->setCurrentItem(g->child(i));
          found = true;
        }
  }
  SelectingEntry = false;
  ListView1->viewport()->update();
}

void TFormEditor::ListView1SelectItem()
{
  if (SelectingEntry)
    return;
  const std::string path = SelectedEntryPath();
  if (!path.empty())
    OpenFile(path);
}

// Saves the active page. A file directly in the program folder is written in place; with the
// folder "/d/p", "/d/p/a.bas" goes that way. A file from elsewhere, or a new page named only
// "x.bas", goes through SaveToProgramFolder, which asks for a name. ClosePage reads false as not
// saved.
bool TFormEditor::HandleSaveRequest(const std::string& requiredExtension)
{
  if (!ActiveEditor) {
    editor::ShowError(this, QStringLiteral("No editor active!"));
    return true;
  }
  if (editor::FolderOf(ActiveEditor->GetFileName()) != ProgramFolder + "/")
    return SaveToProgramFolder(requiredExtension);
  // A failed write is reported and answered as such, so that nobody goes on with a file that
  // is not on disk.
  if (!ActiveEditor->Save()) {
    editor::ShowError(this, editor::TextOf(kTextNotSaved, Q(ActiveEditor->GetFileName())));
    return false;
  }
  return true;
}

// Brings the active page's text into the program folder under a name the user confirms, or to a
// freely chosen place when there is no program folder. False covers both cancelling and a failed
// write, and the page keeps its text either way.
bool TFormEditor::SaveToProgramFolder(const std::string& requiredExtension)
{
  TFrameEditor* page = ActiveEditor;
  if (!page) {
    editor::ShowError(this, QStringLiteral("No editor active!"));
    return false;
  }
  std::vector<std::string> includes;
  // Collected while the page still has its old name, before SaveAs below gives it a new one.
  page->GetIncludedFiles(includes);
  std::string name = page->GetShortFileName();
  if (ProgramFolder.empty()) {
    // No drive: the user picks any place; the page's text is written there.
    const std::string target = AskFileName ? AskFileName("", name) : AskSaveFileName(QString(), name);
    if (target.empty())
      return false;
    if (!page->SaveAs(target)) {
      editor::ShowError(this, Q(LoadText(kTextSaveFailed)));
      return false;
    }
    PageControl1->setTabText(PageControl1->indexOf(page), Q(page->GetCaption()));
    PageControl1->setTabToolTip(PageControl1->indexOf(page), Q(page->GetFileName()));
    return true;
  }
  const std::string ext = editor::FileTypeOf(name);
  bool extensionChanged = false;
  // An image keeps its name and skips the name dialog; the question about replacing a file below
  // covers it instead.
  if (ext != ".out") {
    const std::string entered = AskValidName(kTextSaveInFolder, name, CFileNameValidator(ProgramFolder, name, requiredExtension));
    if (entered.empty())
      return false;
    // Compared with the extension before the dialog, so that turning "a.txt" into "a.bas" is
    // noticed and the page is rebuilt at the end.
    extensionChanged = editor::FileTypeOf(entered) != ext;
    name = entered;
  }
  const std::string target = ProgramFolder + "/" + name;
  // An image page names its file itself: another file of that name is not replaced unasked.
  if (ext == ".out" && page->GetFileName() != target && FileExists(target) &&
      editor::Ask(this, QMessageBox::Question, editor::TextOf(kTextReplaceFile, Q(name)),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  if (!page->SaveAs(target)) {
    editor::ShowError(this, Q(LoadText(kTextSaveFailed)));
    return false;
  }
  PageControl1->setTabText(PageControl1->indexOf(page), Q(page->GetCaption()));
  PageControl1->setTabToolTip(PageControl1->indexOf(page), Q(page->GetFileName()));
  // The code "0" stands for no slot: the file is listed by its type and gets no slot mark.
  AddFileEntry(GroupOfName(name), name, "0");
  if (editor::FileTypeOf(name) == ".bas") {
    // Included files come into the program folder only after the user saw which ones.
    std::vector<std::string> missing;
    for (const auto& f : includes)
      if (!FileExists(ProgramFolder + "/" + editor::ShortNameOf(f)) && FileExists(f))
        missing.push_back(f);
    if (!missing.empty()) {
      QString list;
      for (const auto& f : missing)
        list += "\n" + Q(f);
      if (editor::Ask(this, QMessageBox::Question,
                      editor::TextOf(kTextCopyIncludes, list),
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        for (const auto& f : missing) {
          // Each file has its own try, so one that cannot be copied is reported and the rest still
          // follow.
          try {
            std::filesystem::copy_file(f, ProgramFolder + "/" + editor::ShortNameOf(f),
                                       std::filesystem::copy_options::overwrite_existing);
            AddFileEntry(2, editor::ShortNameOf(f), "0");
          } catch (const std::exception& e) {
            editor::ShowError(this, QString::fromUtf8(e.what()));
          }
        }
      }
    }
  }
  // The extension decides which page class shows the file, so the page is closed and the file
  // opened again from disk.
  if (extensionChanged) {
    ClosePage(PageControl1->indexOf(page));
    OpenFile(target);
  }
  return true;
}

// Closes a page after asking about unsaved changes. False means that the page stays: it refused,
// the user cancelled or the save failed. QueryCloseAll stops at that point.
bool TFormEditor::ClosePage(int tab)
{
  TFrameEditor* page = PageAt(tab);
  if (page) {
    if (!page->CanClose()) {
      // A hidden editor is brought up, so that the user sees the page that refuses to close.
      if (!IsVisibleWindow())
        ShowDockableForm(this);
      return false;
    }
    if (page->IsModified()) {
      if (!IsVisibleWindow()) {
        if (Gui)
          Gui->SetActivePage(static_cast<ePageId>(3));
        ShowDockableForm(this);
      }
      QString text = Q(LoadText(kTextSaveChanges));
      text.replace(QLatin1String("%s"), Q(page->GetCaption()));
      const auto answer = editor::Ask(this, QMessageBox::Question, text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      if (answer == QMessageBox::Cancel)
        return false;
      if (answer == QMessageBox::Yes) {
        // HandleSaveRequest works on ActiveEditor, so a page in the background has to become the
        // active one first, or another page would be saved.
        if (page != ActiveEditor) {
          PageControl1->setCurrentWidget(page);
          PageControl1Change();
        }
        // A save that failed keeps the page open: its text is not on disk.
        if (!HandleSaveRequest(""))
          return false;
      }
    }
  }
  RemovePage(tab);
  return true;
}

// Takes a page away without asking about changes; ClosePage does the asking. An index outside the
// tabs is ignored, so the -1 of an indexOf that found nothing does no harm.
void TFormEditor::RemovePage(int tab)
{
  if (tab < 0 || tab >= PageControl1->count())
    return;
  TFrameEditor* page = PageAt(tab);
  {
    // Tab signals are blocked while the page goes, because the handler must not run halfway.
    // ActiveEditor is cleared before the delete, so that nothing reaches the page through it.
    const QSignalBlocker block(PageControl1);
    if (page == ActiveEditor) {
      ActiveEditor = nullptr;
      if (page) {
        page->DeactivatePage();
        page->GetToolBar()->hide();
        // The tool bar may still stand in the header; given back to the page, it is deleted with
        // it.
        page->GetToolBar()->setParent(page);
      }
    }
    QWidget* w = PageControl1->widget(tab);
    PageControl1->removeTab(tab);
    delete w;
    PageControl1->setVisible(PageControl1->count() > 0);
    if (PageControl1->count() > 0) {
      // The left neighbour becomes current: after tab 3 it is tab 2, and after tab 0 it is the tab
      // that moved up to 0.
      PageControl1->setCurrentIndex(std::max(tab - 1, 0));
    } else {
      ActionClose->setVisible(false);
      ActionSave->setEnabled(false);
      const QSignalBlocker blockList(ListView1);
      ListView1->clearSelection();
    }
  }
  // Runs after the signal block has ended and attaches the page that is current now. ActiveEditor
  // is null if the active page was removed, so the new one is set up in full.
  PageControl1Change();
}

// Asks each page to close before the program ends; false means that at least one stays open.
bool TFormEditor::QueryCloseAll()
{
  // While Closing is set, SetProgramFolder with an empty folder neither stores the list again nor
  // closes pages. Otherwise the list, shortened by then, would replace the one stored here.
  Closing = true;
  // The list is stored before the first page closes, as it is built from the open tabs.
  SaveOpenFiles();
  // From the last tab to the first, so that removing one does not shift those still to come.
  for (int i = PageControl1->count() - 1; i >= 0; --i)
    if (!ClosePage(i))
      return false;
  return true;
}

// Changes only what page and tab show; it does not touch the file on disk.
void TFormEditor::RenameFile(const std::string& oldFileName, const std::string& newFileName)
{
  for (int i = 0; i < PageControl1->count(); ++i)
    if (TFrameEditor* p = PageAt(i); p && p->GetFileName() == oldFileName) {
      p->SetFileName(newFileName);
      PageControl1->setTabText(i, Q(p->GetCaption()));
      PageControl1->setTabToolTip(i, Q(newFileName));
    }
}

bool TFormEditor::IsProgramFileExt(const std::string& extension) { return editor::IsProgramFileExt(extension); }

std::string TFormEditor::MakeNewFileName() const
{
  // Both the listed files and the open tabs count as taken, so that a new page that was never
  // saved does not lose its name to the next one.
  std::vector<std::string> names;
  for (QTreeWidgetItem* g : Groups)
    for (int i = 0; i < g->childCount(); ++i)
      names.push_back(g->child(i)->text(0).toStdString());
  for (int i = 0; i < PageControl1->count(); ++i)
    names.push_back(PageControl1->tabText(i).toStdString());
  return editor::MakeNewFileName(names, LoadText(kTextFile));
}

IEditor* TFormEditor::NewFile(const std::string& extension)
{
  // The name has no folder, so the first save goes through SaveToProgramFolder and asks where the
  // page belongs.
  return OpenEditor(MakeNewFileName() + extension, "");
}

void TFormEditor::HandleOpenFileRequest(const std::string& fileName, const std::string& text)
{
  if (IEditor* e = OpenFile(fileName))
    e->GotoText(text);
}

void TFormEditor::HandleHelpRequest(const std::string& topic)
{
  if (Gui)
    Gui->ShowHelp(topic, true);
}

// ---- open-file memory ----

void TFormEditor::SaveOpenFiles()
{
  std::vector<std::string> files;
  for (int i = 0; i < PageControl1->count(); ++i)
    if (TFrameEditor* p = PageAt(i))
      files.push_back(p->GetFileName());
  const editor::SOpenFileMemory m = editor::MakeOpenFileMemory(files, ProgramFolder);
  DriveFileList = m.driveLines;
  OtherFileList = m.otherFiles;
  if (!OpenFilesIniPath.empty()) {
    // The number of the current tab goes last as a line in angle brackets, such as "<2>".
    // RestoreOpenFiles knows it by the first character.
    DriveFileList.push_back("<" + std::to_string(PageControl1->currentIndex()) + ">");
    try {
      editor::WriteLinesFile(OpenFilesIniPath, DriveFileList);
    } catch (const std::exception&) {
      // The memory is a convenience: a drive folder without write access keeps no memory.
    }
  }
  hlp::settings::WriteString("Editor", "OpenedFiles", JoinCommaText(OtherFileList));
}

// Closes the open pages and opens those remembered for the current program folder, then the files
// from elsewhere. Files that no longer exist are passed over silently, unlike in OpenFile.
void TFormEditor::RestoreOpenFiles()
{
  // Without a program folder there is no drive folder to remember in, never the working folder.
  OpenFilesIniPath = ProgramFolder.empty() ? std::string() : editor::OpenFilesIniPathOf(ProgramFolder);
  for (int i = PageControl1->count() - 1; i >= 0; --i)
    ClosePage(i);
  // A drive without memory opens none of its files: the names of the drive before say nothing
  // about this one.
  std::vector<std::string> lines;
  if (!editor::ReadLinesFile(OpenFilesIniPath, lines))
    lines.clear();
  DriveFileList = lines;
  int active = -1;
  // Read from the end, so the line with the tab number, which was written last, is met first.
  for (auto it = DriveFileList.rbegin(); it != DriveFileList.rend(); ++it) {
    // Only plain names: a line must never lead out of the program folder.
    if (editor::IsPlainFileName(*it) && FileExists(ProgramFolder + "/" + *it))
      OpenFile(ProgramFolder + "/" + *it);
    else if (!it->empty() && (*it)[0] == '<')
      active = editor::ParseIndexLine(*it);
  }
  std::string other;
  try {
    other = hlp::settings::ReadString("Editor", "OpenedFiles", "");
  } catch (const std::exception&) {
  }
  OtherFileList = SplitCommaText(other);
  for (auto it = OtherFileList.rbegin(); it != OtherFileList.rend(); ++it)
    if (FileExists(*it)) {
      OpenFile(*it);
      // Without a remembered tab number the first tab becomes current as soon as one outside file
      // was opened.
      if (active == -1)
        active = 0;
    }
  // Files that are gone can leave fewer tabs than the number expects; the tab opened last then
  // stays current.
  if (active < PageControl1->count()) {
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(active);
  }
  // Signals were blocked for the switch, so the page is attached here.
  PageControl1Change();
}

// ---- drive binding ----

void TFormEditor::AddExecutor(IExecutor* executor)
{
  if (!executor)
    return;
  const std::string ext = executor->GetSourceExtension();
  for (IExecutor* e : Executors)
    if (StrEquals(e->GetSourceExtension(), ext, false))
      return;
  Executors.push_back(executor);
  for (int i = 0; i < PageControl1->count(); ++i)
    if (TFrameEditor* p = PageAt(i); p && p->GetFileType() == ext)
      p->SetExecutor(executor);
}

// Takes a drive out and detaches open pages of its extension. The executor must still be alive,
// since its extension is read here, and pages must not keep a pointer to it afterwards.
void TFormEditor::RemoveExecutor(IExecutor* executor)
{
  if (!executor)
    return;
  const auto it = std::find(Executors.begin(), Executors.end(), executor);
  if (it != Executors.end())
    Executors.erase(it);
  const std::string ext = executor->GetSourceExtension();
  for (int i = 0; i < PageControl1->count(); ++i)
    if (TFrameEditor* p = PageAt(i); p && p->GetFileType() == ext)
      p->SetExecutor(nullptr);
}

// Sets the drive whose program memory the menu, the double click and the lock display act on; null
// means no drive. This is separate from Executors, which serve the pages. The slot count limits
// the slot menu and the reading back.
void TFormEditor::SetActiveExecutor(IExecutor* executor, int programSlotCount)
{
  ActiveExecutor = executor;
  ProgramSlotCount = programSlotCount;
  ActionClearProgMemory->setVisible(executor != nullptr);
  UpdateProgMemoryLock();
}

// Three states: without a drive both entries and the panel are hidden, an unlocked drive offers
// locking, a locked one offers unlocking and shows the panel.
void TFormEditor::UpdateProgMemoryLock()
{
  const bool locked = ActiveExecutor && ActiveExecutor->IsProgramMemoryLocked();
  ActionLockProgMemory->setVisible(ActiveExecutor && !locked);
  ActionUnlockProgMemory->setVisible(locked);
  PanelProgramMemoryLocked->setVisible(locked);
}

// Puts a control at the bottom edge, or shows it again when it is already there. True only when it
// was newly inserted; null gives false.
bool TFormEditor::InsertBottomControl(QWidget* control)
{
  if (!control)
    return false;
  const bool inside = PanelBottom->isAncestorOf(control);
  if (!inside)
    PanelBottom->layout()->addWidget(control);
  control->show();
  PanelBottom->show();
  return !inside;
}

bool TFormEditor::eventFilter(QObject* watched, QEvent* event)
{
  // A right click on a tab makes it the active one, so that the tab menu acts on it.
  if (watched == PageControl1->tabBar() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int index = PageControl1->tabBar()->tabAt(mouse->position().toPoint());
    // The press is not consumed, so the tab bar still handles it. The menu request that follows
    // finds the clicked tab current and opens the menu.
    if (mouse->button() == Qt::RightButton && index >= 0 && index != PageControl1->currentIndex())
      PageControl1->setCurrentIndex(index);
  }
  return TFormDockable::eventFilter(watched, event);
}

// Reads the mark that HandlePageEvent set last; it does not ask the drive. Null gives false.
bool TFormEditor::IsActiveProgramEntry(const QTreeWidgetItem* entry)
{
  return entry && entry->data(0, kStateRole).toInt() == 1;
}

// Switches to another drive's folder, or closes the pages when none is given. The file entries are
// emptied in any case, even for the same folder, and come back through AddFileEntry.
void TFormEditor::SetProgramFolder(const std::string& folder)
{
  for (QTreeWidgetItem* g : Groups)
    qDeleteAll(g->takeChildren());
  if (!folder.empty() && folder != ProgramFolder) {
    // Must come before the folder changes: the list is split by the old folder and written to the
    // old drive's file.
    SaveOpenFiles();
    ProgramFolder = folder;
    if (ActiveExecutor)
      ActiveExecutor->ValidateProgramFiles();
    RestoreOpenFiles();
  } else if (folder.empty() && !Closing) {
    SaveOpenFiles();
    for (int i = PageControl1->count() - 1; i >= 0; --i)
      ClosePage(i);
  }
  ActionClearProgMemory->setEnabled(false);
}

// Searches all groups, so a name appears in the list only once, whether it is in the drive's
// memory or not.
QTreeWidgetItem* TFormEditor::FindFileEntry(const std::string& name) const
{
  for (QTreeWidgetItem* g : Groups)
    for (int i = 0; i < g->childCount(); ++i)
      if (g->child(i)->text(0).toStdString() == name)
        return g->child(i);
  return nullptr;
}

// Adds or renews a list entry. An empty name means the memory heading instead, and the code is
// then the percentage in use, so "37" puts 37% into it.
void TFormEditor::AddFileEntry(int groupId, const std::string& name, const std::string& slotCode)
{
  int code = 0;
  try {
    code = std::stoi(slotCode);
  } catch (const std::exception&) {
    // A code that is no number counts as 0, which gives neither slot nor mark.
    code = 0;
  }
  if (name.empty()) {
    Groups[0]->setText(0, QStringLiteral("%1 (%2% %3)").arg(Q(LoadText(kTextMemory))).arg(code).arg(Q(LoadText(kTextUsed))));
    // The event code makes HandlePageEvent mark the drive's active program anew.
    HandlePageEvent(13);
    return;
  }
  QString slot;
  // From code to mark: 3 gives "P3", -100 gives "*", and -103 gives "P3*", because 103 - 100 is 3.
  // Other values, such as 0, leave it empty.
  if (code >= 1)
    slot = QStringLiteral("P%1").arg(code);
  else if (code == -100)
    slot = QStringLiteral("*");
  else if (code <= -101)
    slot = QStringLiteral("P%1*").arg(-code - 100);
  QTreeWidgetItem* item = FindFileEntry(name);
  // A known entry stays in the group it has; only its mark is cleared and, for the memory group,
  // set anew below.
  if (item) {
    item->setText(1, QString());
  } else {
    // A group number out of range is moved to the nearest valid one: 9 becomes 5.
    const int g = std::clamp(groupId, 0, 5);
    item = new QTreeWidgetItem(Groups[static_cast<size_t>(g)], {Q(name), QString()});
  }
  // Slot marks belong to the device memory alone, and its first entry makes clearing it possible.
  if (groupId == 0) {
    item->setText(1, slot);
    ActionClearProgMemory->setEnabled(true);
  }
}

// The lock display is renewed at every event. The two codes tested below also mark the drive's
// active program; without a drive those marks stay as they are.
void TFormEditor::HandlePageEvent(int code)
{
  UpdateProgMemoryLock();
  if ((code != 13 && code != 14) || !ActiveExecutor)
    return;
  for (int i = 0; i < Groups[0]->childCount(); ++i) {
    QTreeWidgetItem* item = Groups[0]->child(i);
    const bool active = ActiveExecutor->IsCurrentProgramFile(ProgramFolder + "/" + item->text(0).toStdString());
    // Kept as data for IsActiveProgramEntry, so that the double click need not judge by the font.
    item->setData(0, kStateRole, active ? 1 : 0);
    // The drive's active program stands out in semibold (bold where the font has no semibold).
    QFont f = ListView1->font();
    if (active) {
      f.setWeight(QFont::DemiBold);
      if (QFontInfo(f).weight() < QFont::DemiBold)
        f.setWeight(QFont::Bold);
    }
    item->setFont(0, f);
    item->setFont(1, f);
  }
}

// ---- file drop ----

void TFormEditor::dragEnterEvent(QDragEnterEvent* e)
{
  // Only drags that carry file names are accepted; others are left to Qt and show as not allowed.
  if (e->mimeData()->hasUrls())
    e->acceptProposedAction();
}

void TFormEditor::dropEvent(QDropEvent* e)
{
  e->acceptProposedAction();
  const QList<QUrl> urls = e->mimeData()->urls();
  RunGuarded([&] {
    // Names without extension are folders as a rule; they are left out.
    for (const QUrl& url : urls)
      if (url.isLocalFile() && !editor::FileTypeOf(url.toLocalFile().toStdString()).empty())
        OpenFile(url.toLocalFile().toStdString());
  });
}

// ---- the file list's menu and the drive's program memory ----

namespace {
constexpr int kTextClearMemory = 1167;
}  // namespace

// The selected file entry, or null when nothing is selected. Headings have no parent and are
// turned away as well.
QTreeWidgetItem* TFormEditor::SelectedEntry() const
{
  const auto items = ListView1->selectedItems();
  return items.isEmpty() || !items.first()->parent() ? nullptr : items.first();
}

// The name in the list is relative to the program folder; the result is the full path, or empty
// without a selected file.
std::string TFormEditor::SelectedEntryPath() const
{
  QTreeWidgetItem* e = SelectedEntry();
  return e ? ProgramFolder + "/" + e->text(0).toStdString() : std::string();
}

// Fits the menu to the selected entry; false means no menu. Slots and automatic start are offered
// for programs in the drive's memory, renaming for the other files.
bool TFormEditor::PrepareListMenu()
{
  QTreeWidgetItem* entry = SelectedEntry();
  if (!entry)
    return false;
  const bool memory = entry->parent() == Groups[0];
  // With a single slot there is nowhere to move a program, so the submenu is hidden.
  Speicherplatz1->menuAction()->setVisible(memory && ProgramSlotCount >= 2);
  AutoStart1->setVisible(memory);
  RenameFile1->setVisible(!memory);
  if (!memory)
    return true;
  int slot = 0;
  for (QAction* a : Speicherplatz1->actions()) {
    const int k = a->data().toInt();
    a->setVisible(k <= ProgramSlotCount);
    a->setChecked(false);
    // Looks for the slot's caption within the mark, so "P3" is found in "P3*" too. Slots have one
    // digit, so no caption is part of another.
    if (k <= ProgramSlotCount && entry->text(1).contains(a->text())) {
      a->setChecked(true);
      slot = k;
    }
  }
  AutoStart1->setChecked(ActiveExecutor && slot >= 1 && ActiveExecutor->GetAutoStartProgram() == slot);
  // Remembered because a click flips the check mark before the handler runs; the handlers need the
  // state from before the click.
  AutoStartChecked = AutoStart1->isChecked();
  return true;
}

// Moves the selected program to another slot through its page, which is opened for that if needed.
// If the file cannot be opened, nothing moves.
void TFormEditor::MoveSelectedToSlot(int slot)
{
  const std::string path = SelectedEntryPath();
  if (path.empty())
    return;
  bool moved = false;
  if (auto* page = static_cast<TFrameEditor*>(OpenFile(path)))
    moved = page->MoveToProgramSlot(slot);
  // A program that moves is no longer the one the drive starts by itself; one that stayed is.
  if (moved && AutoStartChecked && ActiveExecutor) {
    AutoStart1->setChecked(false);
    // An empty name clears the automatic start.
    if (!ActiveExecutor->SetAutoStartProgram(""))
      editor::ShowError(this, Q(LoadText(kTextAutoStartNotCleared)));
  }
}

// Shows the drive's reason under the given text. The caller must have checked ActiveExecutor,
// which is used here without a test. TakeMessage has to follow the refused call directly, before
// another call can change the message.
void TFormEditor::ShowRefusal(int textId)
{
  std::string why;
  ActiveExecutor->TakeMessage(why);
  // Only a refusal leaves a message: a cancelled question stays silent.
  if (!why.empty())
    editor::ShowError(this, Q(LoadText(textId)) + "\n\n" + Q(why));
}

// Works as a toggle on the state from before the click: a program that was set is cleared with an
// empty name, any other is set by its path.
void TFormEditor::AutoStart1Click()
{
  if (!ActiveExecutor)
    return;
  // The menu shows the drive's own value the next time; the refusal is said now.
  if (!ActiveExecutor->SetAutoStartProgram(AutoStartChecked ? std::string() : SelectedEntryPath()))
    editor::ShowError(this, Q(LoadText(kTextAutoStartRefused)));
}

// Makes the double-clicked program the drive's active one. Files outside the memory group and the
// program that is already active are left alone.
void TFormEditor::ListView1DblClick()
{
  QTreeWidgetItem* entry = SelectedEntry();
  if (!entry || entry->parent() != Groups[0] || IsActiveProgramEntry(entry) || !ActiveExecutor)
    return;
  // Slot 1 applies when the mark names none: "P3*" selects 3, "*" selects 1.
  int slot = 1;
  for (int k = 1; k <= 8; ++k)
    if (entry->text(1).contains(QStringLiteral("P%1").arg(k))) {
      slot = k;
      break;
    }
  // The mark follows the drive's events; a selection it refused has none, and is said.
  if (!ActiveExecutor->SelectProgram(slot))
    editor::ShowError(this, editor::TextOf(kTextSelectRefused, QStringLiteral("P%1").arg(slot)));
}

void TFormEditor::ActionClearProgMemoryExecute()
{
  if (!ActiveExecutor)
    return;
  if (editor::Ask(this, QMessageBox::Question, Q(LoadText(kTextClearMemory)), QMessageBox::Yes | QMessageBox::No) ==
      QMessageBox::Yes) {
    ActiveExecutor->ClearProgramMemory();
    // The outcome is judged by the drive's message, so a successful clearing shows nothing.
    ShowRefusal(kTextClearRefused);
  }
}

void TFormEditor::ActionLockProgMemoryExecute()
{
  if (ActiveExecutor && !ActiveExecutor->LockProgramMemory())
    ShowRefusal(kTextLockRefused);
}

// The result is read from the drive itself: lock display and active page are renewed before a
// refusal is shown, so that the window already shows the true state behind the message.
void TFormEditor::ActionUnlockProgMemoryExecute()
{
  if (!ActiveExecutor)
    return;
  ActiveExecutor->UnlockProgramMemory();
  std::string why;
  ActiveExecutor->TakeMessage(why);
  UpdateProgMemoryLock();
  if (ActiveEditor)
    ActiveEditor->ActivatePage();
  if (!why.empty())
    editor::ShowError(this, Q(LoadText(kTextUnlockRefused)) + "\n\n" + Q(why));
}

// Writes programs found on the drive into the program folder as image files, unless their source
// is there already. Slots without text or source name are skipped.
void TFormEditor::ActionUploadProgSeqsExecute()
{
  if (!ActiveExecutor)
    return;
  int n = 0;
  {
    const CWaitCursor wait;
    // A negative count is a failed read, 0 an empty table and a positive count programs to fetch;
    // the three are treated differently below.
    n = ActiveExecutor->ReadProgramTable();
  }
  // A table the drive did not give is no empty memory.
  if (n < 0) {
    std::string why;
    ActiveExecutor->TakeMessage(why);
    editor::ShowError(this, Q(LoadText(kTextReadBackFailed)) + (why.empty() ? QString() : "\n\n" + Q(why)));
    return;
  }
  if (n < 1) {
    ActiveExecutor->ValidateProgramFiles();
    return;
  }
  const CWaitCursor wait;
  const std::string projects = hlp::settings::GetPaths()->ProjectPath;
  for (int slot = 1; slot <= ProgramSlotCount; ++slot) {
    std::string text, info;
    if (!ActiveExecutor->GetProgramText(slot, text, info) || info.empty())
      continue;
    // The name is the part before the first comma: with "sub/a.bas,7" it is "sub/a.bas", and the
    // image below becomes "a.bas.out" in the program folder.
    const size_t comma = info.find(',');
    if (comma == std::string::npos)
      continue;
    const std::string name = info.substr(0, comma);
    const std::string source = projects + name;
    const std::string folderOfSource = editor::FolderOf(source);
    // The name may be relative to the project path or already a full path. Either way it counts
    // only if it leads directly into the program folder; otherwise it stays empty.
    std::string tested;
    if (folderOfSource == ProgramFolder + "/")
      tested = source;
    else if (editor::FolderOf(name) == ProgramFolder + "/")
      tested = name;
    // The drive's program belongs to a source of this folder: that source stays the truth.
    if (!tested.empty() && FileExists(tested))
      continue;
    // The name comes from the drive: one that cannot be a file name here is neither written
    // nor recorded.
    const std::string sourceName = editor::ShortNameOf(name);
    if (const std::string fault = FileNameFaultText(sourceName); !fault.empty()) {
      editor::ShowError(this, Q(fault));
      continue;
    }
    const std::string image = ProgramFolder + "/" + sourceName + ".out";
    // A failure concerns this slot alone; the loop goes on with the next one.
    try {
      editor::WriteImageFile(image, text);
      std::string why;
      // Empties the message left by earlier calls, so that the one taken after SetFileProgNr can
      // only come from that call.
      ActiveExecutor->TakeMessage(why);
      why.clear();
      ActiveExecutor->SetFileProgNr(image, slot);
      ActiveExecutor->TakeMessage(why);
      if (!why.empty())
        editor::ShowError(this, Q(why));
    } catch (const std::exception& e) {
      editor::ShowError(this, QString::fromUtf8(e.what()));
    }
  }
}

// ---- file operations ----

namespace {
constexpr int kTextDeleteFile = 1134;

// Replaces an existing target without asking and throws on failure; the caller has to ask first
// and to catch.
void CopyOver(const std::string& from, const std::string& to)
{
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}
}  // namespace

// Entries are separated by two semicolons, and the open dialog picks the second by its position.
QString TFormEditor::OpenFilter()
{
  return QStringLiteral("Alle Dateien (*);;Ablaufprogramm-Dateien (*.bas *.bi);;Text-Dateien (*.txt)");
}

QString TFormEditor::SaveFilter()
{
  return QStringLiteral("Ablaufprogramm-Datei (*.bas);;Include-Datei (*.bi);;Text-Datei (*.txt)");
}

// Returns the chosen path, or an empty string when the user cancels.
std::string TFormEditor::AskSaveFileName(const QString& title, const std::string& name)
{
  QFileDialog dialog(this, title.isEmpty() ? QStringLiteral("Speichern unter") : title, QString(), SaveFilter());
  // In this mode QFileDialog itself asks before an existing file is accepted.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Added when the typed name has no extension: "ramp" becomes "ramp.bas".
  dialog.setDefaultSuffix(QStringLiteral("bas"));
  dialog.selectFile(Q(name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().first().toStdString();
}

std::unique_ptr<TFormNameEditor> TFormEditor::CreateNameDialog(const std::string& caption, const std::string& label,
                                                               const std::string& name,
                                                               const CFileNameValidator& validator)
{
  // The validator is captured by value, because the dialog outlives this call and the caller's
  // object may be a temporary.
  return std::make_unique<TFormNameEditor>(this, caption, label, name,
                                           [validator](std::string& typed) { return validator(typed); });
}

// Asks for a file name and checks it with the validator; empty means cancelled or refused. With
// AskFileName set there is one try, and a bad name ends in a message.
std::string TFormEditor::AskValidName(int captionText, const std::string& proposal, const CFileNameValidator& validator)
{
  if (AskFileName) {
    std::string name = AskFileName(ProgramFolder, proposal);
    if (name.empty())
      return name;
    const std::string error = validator(name);
    if (error.empty())
      return name;
    editor::ShowError(this, Q(error));
    return {};
  }
  const auto dialog = CreateNameDialog(LoadText(captionText), LoadText(kTextFileName), proposal, validator);
  if (dialog->exec() != QDialog::Accepted)
    return {};
  return dialog->GetName();
}

// Renames the file of the active page by saving it under the new name and then removing the old
// file. Selecting an entry opens its file, so the active page is normally the selected one.
void TFormEditor::RenameFile1Click()
{
  if (!ActiveEditor) {
    editor::ShowError(this, QStringLiteral("No editor active!"));
    return;
  }
  TFrameEditor* page = ActiveEditor;
  const std::string oldName = page->GetShortFileName();
  const std::string oldExt = editor::FileTypeOf(oldName);
  const std::string newName = AskValidName(kTextRenameFile, oldName, CFileNameValidator(ProgramFolder, oldName, true));
  if (newName.empty() || newName == oldName)
    return;
  const std::string newExt = editor::FileTypeOf(newName);
  if (oldExt == ".out" && newExt == ".bas")
    page->SetText(page->GetText());
  // The file that goes is the page's own, and only when it lies in the program folder: a file
  // of the same name there belongs to no page of this rename.
  const std::string oldPath = page->GetFileName();
  const std::string newPath = ProgramFolder + "/" + newName;
  // The new file is written before the old one goes, so a failed save leaves the old file
  // untouched.
  if (page->SaveAs(newPath)) {
    PageControl1->setTabText(PageControl1->indexOf(page), Q(page->GetCaption()));
    std::error_code ec;
    if (oldPath != newPath && editor::FolderOf(oldPath) == ProgramFolder + "/") {
      std::filesystem::remove(oldPath, ec);
      if (ec)
        editor::ShowError(this, editor::TextOf(kTextFileNotDeleted, Q(oldName)) + "\n\n" +
                                  QString::fromStdString(ec.message()));
    }
  } else {
    editor::ShowError(this, editor::TextOf(kTextNotSaved, Q(newName)));
    return;
  }
  QTreeWidgetItem* entry = FindFileEntry(oldName);
  // With the same extension, group and page class still fit, and changing the entry's text is
  // enough.
  if (newExt == oldExt) {
    if (entry)
      entry->setText(0, Q(newName));
    return;
  }
  // Deleting the item also takes it out of the tree. A new entry follows, as another extension
  // belongs to another group; deleting null is allowed.
  delete entry;
  AddFileEntry(GroupOfName(newName), newName, "0");
  ClosePage(PageControl1->indexOf(page));
  OpenFile(ProgramFolder + "/" + newName);
}

// Makes a copy of the active page's file in the program folder under a proposed free name. The
// copy gets a page of its own, which is then saved.
void TFormEditor::CopyFile1Click()
{
  if (!ActiveEditor) {
    editor::ShowError(this, QStringLiteral("No editor active!"));
    return;
  }
  const std::string name = ActiveEditor->GetShortFileName();
  const std::string oldExt = editor::FileTypeOf(name);
  // Split at the first dot, so the number goes before everything that follows it: "a.bas" gives
  // "a1.bas", and "a.bas.out" gives "a1.bas.out".
  const size_t dot = name.find('.');
  const std::string head = dot == std::string::npos ? std::string() : name.substr(0, dot);
  const std::string tail = dot == std::string::npos ? name : name.substr(dot);
  std::string proposal = head + "1" + tail;
  // Counts up until no such file exists: with "a1.bas" and "a2.bas" in the folder the proposal is
  // "a3.bas".
  for (int n = 2; FileExists(ProgramFolder + "/" + proposal); ++n)
    proposal = head + std::to_string(n) + tail;
  const std::string newName = AskValidName(kTextSaveInFolder, proposal, CFileNameValidator(ProgramFolder, proposal));
  if (newName.empty())
    return;
  const std::string newExt = editor::FileTypeOf(newName);
  // The page bears the new name from the start, but is filled from the old file in the next step.
  auto* page = static_cast<TFrameEditor*>(OpenEditor(ProgramFolder + "/" + newName, ""));
  try {
    page->Open(ProgramFolder + "/" + name);
  } catch (...) {
    // Without the text to copy, no page may stand for the copy.
    RemovePage(PageControl1->indexOf(page));
    // Thrown on after the clean-up, so the guard around the menu handler still learns of the
    // failure.
    throw;
  }
  if (oldExt == ".out" && newExt == ".bas")
    page->SetText(page->GetText());
  if (page->SaveAs(ProgramFolder + "/" + newName)) {
    AddFileEntry(GroupOfName(newName), newName, "0");
    PageControl1->setTabText(PageControl1->indexOf(page), Q(page->GetCaption()));
  } else {
    editor::ShowError(this, editor::TextOf(kTextNotSaved, Q(newName)));
  }
  if (newExt != oldExt) {
    ClosePage(PageControl1->indexOf(page));
    OpenFile(ProgramFolder + "/" + newName);
  }
}

// Deletes the selected file together with its image and page. A program in the drive's memory
// takes another way: its page removes it from the drive, and no file is deleted here.
void TFormEditor::DeleteFile1Click()
{
  QTreeWidgetItem* entry = SelectedEntry();
  if (!entry)
    return;
  const std::string path = SelectedEntryPath();
  if (entry->parent() == Groups[0]) {
    if (auto* page = static_cast<TFrameEditor*>(OpenFile(path)))
      page->RemoveFromDrive();
    return;
  }
  QString text = Q(LoadText(kTextDeleteFile));
  text.replace(QLatin1String("%s"), entry->text(0));
  if (editor::Ask(this, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // A file that stays keeps its entry, and its image stays with it.
  std::error_code ec;
  // A file that is already gone sets no error, so its entry and page are still cleared away.
  std::filesystem::remove(path, ec);
  if (ec) {
    editor::ShowError(this,
                      editor::TextOf(kTextFileNotDeleted, entry->text(0)) + "\n\n" + QString::fromStdString(ec.message()));
    return;
  }
  // The image bears the full name plus ".out", such as "a.bas.out". Files without an image pass
  // here without an error.
  std::filesystem::remove(path + ".out", ec);
  if (ec)
    editor::ShowError(this, editor::TextOf(kTextFileNotDeleted, entry->text(0) + ".out") + "\n\n" +
                              QString::fromStdString(ec.message()));
  // Deleted only now, because the messages above still read the entry's text. The path was copied
  // at the start and remains valid.
  delete entry;
  // Selecting the entry opened the file: its page goes with it.
  if (TFrameEditor* page = FindEditor(path))
    ClosePage(PageControl1->indexOf(page));
}

// Copies the selected file to the target, and for a BASIC program its includes and image as well.
// False means nothing was selected or a copy failed; files copied before the failure stay.
bool TFormEditor::ExportSelected(const std::string& target)
{
  const std::string source = SelectedEntryPath();
  if (source.empty())
    return false;
  try {
    CopyOver(source, target);
    if (editor::FileTypeOf(source) == ".bas") {
      // The includes of the exported program, whichever page is active.
      CBasicProgram program;
      std::vector<SBasicDiagnostic> messages;
      const std::string macros = hlp::settings::GetPaths()->Machine.Macros;
      program.includeFolder = macros;
      const std::vector<std::string> includes = editor::OwnIncludedFiles(program, source, macros, messages);
      const std::string folder = editor::FolderOf(target);
      // Included files go along only when the user has seen the list.
      if (!includes.empty()) {
        QString list;
        for (const auto& f : includes)
          list += "\n" + Q(f);
        if (editor::Ask(this, QMessageBox::Question,
                        editor::TextOf(kTextExportIncludes, list),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
          for (const auto& f : includes)
            CopyOver(f, folder + editor::ShortNameOf(f));
      }
      if (FileExists(source + ".out"))
        CopyOver(source + ".out", folder + editor::ShortNameOf(source) + ".out");
    }
  } catch (const std::exception& e) {
    editor::ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}
