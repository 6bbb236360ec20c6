#include "TFrameProjectList.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include "CControlListButtonList.h"
#include "DrivePictures.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "KnownFolders.h"
#include "StringTable.h"
#include "TControlList.h"
#include "TNodeExplorerWin.h"
#include "TTruncatedLabel.h"
#include "WaitCursor.h"

namespace {

const QString kFilter = QStringLiteral("Kinetra Studio Projekt (*.kpr)");
constexpr int kTextProjectExported = 15588;
constexpr int kTextNotCopied = 18001;

class TProjectRow final : public QWidget
{
public:
  explicit TProjectRow(QWidget* parent) : QWidget(parent)
  {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 6, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    Name = new TTruncatedLabel(this);
    Name->setObjectName(QStringLiteral("LabelProjectName"));
    QFont nameFont = Name->font();
    nameFont.setPixelSize(15);
    Name->setFont(nameFont);
    Time = new QLabel(this);
    Time->setObjectName(QStringLiteral("LabelProjectTime"));
    QFont timeFont = Time->font();
    timeFont.setPixelSize(13);
    Time->setFont(timeFont);
    Time->setStyleSheet(QStringLiteral("color: grey;"));
    texts->addWidget(Name);
    texts->addWidget(Time);
    layout->addLayout(texts, 1);
    Button = new TControlListButton(this);
    Button->setObjectName(QStringLiteral("ControlListButton1"));
    Button->setToolTip(QStringLiteral("Weitere Optionen"));
    Button->setIcon(RowPicture(7));
    layout->addWidget(Button);
  }
  TTruncatedLabel* Name;
  QLabel* Time;
  TControlListButton* Button;
};

}  // namespace

TFrameProjectList::TFrameProjectList(QWidget* owner, TNodeExplorerWin* explorer) : QFrame(owner), Explorer(explorer)
{
  setObjectName(QStringLiteral("FrameProjectList"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget(scroll);
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  ControlListProjects = new TControlList(inner, 56, [](QWidget* parent) { return new TProjectRow(parent); });
  ControlListProjects->setObjectName(QStringLiteral("ControlListProjects"));
  innerLayout->addWidget(ControlListProjects);
  innerLayout->addStretch();
  scroll->setWidget(inner);
  layout->addWidget(scroll);
  ControlListProjects->OnShowRow = [this](int row, QWidget* widget) { ShowRow(row, widget); };
  ControlListProjects->OnClick = [this] { Click(); };
  ControlListProjects->OnContextPopup = [this](int row, QPoint global) { ShowMenu(row, global); };

  ActionProjectOpen = new QAction(QStringLiteral("Projekt importieren"), this);
  ActionProjectSaveAs = new QAction(MenuPicture(7), QStringLiteral("Exportieren"), this);
  ActionRename = new QAction(MenuPicture(1), QStringLiteral("Umbenennen"), this);
  ActionProjectCopy = new QAction(MenuPicture(3), QStringLiteral("Kopie erstellen"), this);
  ActionProjectDelete = new QAction(MenuPicture(0), QStringLiteral("Löschen"), this);
  connect(ActionProjectOpen, &QAction::triggered, this, [this] { Guarded([this] { Import(); }); });
  connect(ActionProjectSaveAs, &QAction::triggered, this, [this] { Guarded([this] { SaveAs(); }); });
  connect(ActionRename, &QAction::triggered, this, [this] { Guarded([this] { Rename(); }); });
  connect(ActionProjectCopy, &QAction::triggered, this, [this] { Guarded([this] { Copy(); }); });
  connect(ActionProjectDelete, &QAction::triggered, this, [this] { Guarded([this] { Delete(); }); });
  PopupMenuProjectItem = new QMenu(this);
  PopupMenuProjectItem->setObjectName(QStringLiteral("PopupMenuProjectItem"));
  PopupMenuProjectItem->addAction(ActionProjectSaveAs);
  PopupMenuProjectItem->addAction(ActionRename);
  PopupMenuProjectItem->addAction(ActionProjectCopy);
  PopupMenuProjectItem->addSeparator();
  PopupMenuProjectItem->addAction(ActionProjectDelete);
  connect(PopupMenuProjectItem, &QMenu::aboutToHide, this, &TFrameProjectList::MenuClosed);

  AskExportFile = [](QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, QString(), suggested, kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("kpr"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                    : QString();
  };
  AskImportFile = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Projekt importieren"),
                                        QString::fromStdString(platform::DocumentsPath()),
                                        kFilter + QStringLiteral(";;Alle Dateien (*)"));
  };
}

void TFrameProjectList::Refresh()
{
  MenuRow = -1;
  try {
    Projects = GetProjectList();
  } catch (const std::exception& e) {
    Projects.clear();
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
  ControlListProjects->SetItemIndexSilent(-1);
  ControlListProjects->SetItemCount(static_cast<int>(Projects.size()));
}

void TFrameProjectList::ShowRow(int row, QWidget* rowWidget)
{
  auto* parts = dynamic_cast<TProjectRow*>(rowWidget);
  if (!parts || row < 0 || row >= static_cast<int>(Projects.size()))
    return;
  const SProjectEntry& entry = Projects[size_t(row)];
  parts->Name->SetFullText(QString::fromStdString(entry.name));
  parts->Time->setText(QString::fromStdString(entry.modified));
  // The tile whose menu is open keeps its highlight and its button.
  if (ControlListProjects->GetHotItemIndex() == -1 && MenuRow != -1)
    ControlListProjects->SetHotItemIndex(MenuRow);
  parts->Button->setVisible(ControlListProjects->GetHotItemIndex() == row);
  parts->Button->OnMouseDown = [this](TControlListButton* button) {
    ControlListProjects->ResetItemIndexChanged();
    MenuRow = ControlListProjects->GetHotItemIndex();
    if (MenuRow >= 0)
      PopupBelowControlListItem(PopupMenuProjectItem, button);
  };
  if (Explorer && entry.name == Explorer->GetProjectPath())
    ControlListProjects->SetItemIndexSilent(row);
}

void TFrameProjectList::Click()
{
  const int row = ControlListProjects->GetHotItemIndex();
  if (row < 0 || row >= static_cast<int>(Projects.size()))
    return;
  const std::string name = Projects[size_t(row)].name;
  QPointer<TFrameProjectList> self(this);
  if (name != Explorer->GetProjectPath()) {
    // The open project is closed on the way: not under a wait for one of its drives.
    if (GetSys().IsWaiting())
      return;
    if (!Explorer->QuerySaveChanges())
      return;
    CWaitCursor wait;
    Explorer->OpenProject(name);
  }
  if (self && OnProjectChosen)
    OnProjectChosen();
}

void TFrameProjectList::ShowMenu(int row, const QPoint& global)
{
  MenuRow = row;
  if (row < 0 || row >= static_cast<int>(Projects.size()))
    return;  // no menu over the empty area
  PopupMenuProjectItem->popup(global);
}

void TFrameProjectList::MenuClosed()
{
  delete PopupTimer;
  PopupTimer = new QTimer(this);
  PopupTimer->setSingleShot(true);
  PopupTimer->setInterval(50);
  connect(PopupTimer, &QTimer::timeout, this, [this] {
    PopupTimer->deleteLater();
    PopupTimer = nullptr;
    MenuRow = -1;
    ControlListProjects->SetHotItemIndex(-1);
    ControlListProjects->UpdateAll();
  });
  PopupTimer->start();
}

const SProjectEntry& TFrameProjectList::MenuEntry() const
{
  if (MenuRow < 0 || MenuRow >= static_cast<int>(Projects.size()))
    throw std::out_of_range("project list row " + std::to_string(MenuRow));
  return Projects[size_t(MenuRow)];
}

void TFrameProjectList::Guarded(const std::function<void()>& command)
{
  // Each command opens, copies, renames, deletes or exports a project: none while a wait for a
  // drive runs, whose files it may be writing.
  if (GetSys().IsWaiting())
    return;
  try {
    command();
  } catch (const std::exception& e) {
    GetSys().ShowMessage(e.what(), eMsgError, eMsgOk);
  }
}

void TFrameProjectList::Delete()
{
  const std::string name = MenuEntry().name;
  std::string text = LoadText(1018);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, "\"" + name + "\"");
  if (!GetSys().ShowMessage(text, eMsgConfirmation, eMsgYesNo))
    return;
  if (name == Explorer->GetProjectPath())
    Explorer->Clear();
  RemoveProject(name);
  Refresh();
}

void TFrameProjectList::Rename()
{
  std::string name = MenuEntry().name;
  if (name != Explorer->GetProjectPath())
    ::RenameProject(name);
  else
    Explorer->RenameProject();
  Refresh();
}

void TFrameProjectList::Copy()
{
  const std::string source = MenuEntry().name;
  std::string target = LoadText(1011) + " " + source;
  if (!EditProjectName(LoadText(1015), target))
    return;
  if (!CopyProject(source, target)) {
    // Nothing of it stays: the user hears that no copy was made.
    GetSys().ShowMessage(platform::LoadString(kTextNotCopied, {source, target}), eMsgError, eMsgOk);
    return;
  }
  Refresh();
}

void TFrameProjectList::ExportProject(const std::string& name)
{
  ExportName = name;
  Guarded([this] { SaveAs(); });
}

void TFrameProjectList::SaveAs()
{
  if (ExportName.empty())
    ExportName = MenuEntry().name;
  const std::string name = ExportName;
  ExportName.clear();  // the next export takes its project from the menu row again
  // Proposed in the user's documents, never in the folder the program happened to start in.
  const QString proposed = QString::fromStdString(platform::DocumentsPath() + "/" + name + ".kpr");
  const QString file = AskExportFile ? AskExportFile(this, proposed) : QString();
  if (file.isEmpty())
    return;
  bool exported = false;
  {
    CWaitCursor wait;
    exported = ::ExportProject(name, file.toStdString());
  }
  if (!exported) {
    // A failed export is told: the old archive, if any, is still there.
    std::string text = LoadText(1541);
    for (const std::string& part : {name, file.toStdString()})
      if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, part);
    GetSys().ShowMessage(text, eMsgError, eMsgOk);
    return;
  }
  std::string done = LoadText(kTextProjectExported);
  if (const size_t at = done.find("%s"); at != std::string::npos)
    done.replace(at, 2, name);
  GetSys().ShowMessage(done + "\n" + file.toStdString(), eMsgInformation, eMsgOk);
}

void TFrameProjectList::Import()
{
  const QString file = AskImportFile ? AskImportFile(this) : QString();
  if (file.isEmpty())
    return;
  bool imported = false;
  {
    CWaitCursor wait;
    imported = ImportProject(file.toStdString());
  }
  if (imported)
    Refresh();
}
