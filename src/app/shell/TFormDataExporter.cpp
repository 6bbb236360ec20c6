/*
 * Shows export items as checkable rows below group rows and writes the checked ones into an
 * archive. Items and m_rows grow together, so one index names the same entry in both; ExportTo and
 * ExportAddedFiles depend on that. Files the user picks become items as well, with
 * ExportAddedFiles as their callback and this dialog as its context. The buttons lead through
 * ChooseFiles to AddFile and through ChooseArchive to ExportTo, which reports the result in a
 * message box.
 */
#include "TFormDataExporter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "CFileNameValidator.h"
#include "HlpVcl.h"
#include "KnownFolders.h"
#include "StringTable.h"
#include "TDataExporter.h"

namespace {

QString Text(int id)
{
  return QString::fromStdString(platform::LoadString(id));
}

constexpr int kTextCaption = 13226;
constexpr int kTextSupportFileWritten = 15589;
constexpr int kTextAddFiles = 13228;
constexpr int kTextExport = 13229;
constexpr int kTextClose = 13230;
constexpr int kTextZipFilter = 13231;

}  // namespace

TFormDataExporter::TFormDataExporter(QWidget* owner, const std::vector<SExportItem>& items)
  : QDialog(owner), m_list(new QTreeWidget(this))
{
  setObjectName(QStringLiteral("FormDataExporter"));
  setWindowTitle(Text(kTextCaption));
  m_list->setObjectName(QStringLiteral("ListView1"));
  m_list->setColumnCount(2);
  m_list->setHeaderHidden(true);
  // Item names are shown whole; the description takes the rest and long paths lose their middle.
  m_list->header()->setStretchLastSection(true);
  m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_list->setTextElideMode(Qt::ElideMiddle);
  m_list->setRootIsDecorated(true);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  auto* buttons = new QDialogButtonBox(this);
  // Buttons with the action role neither accept nor reject the dialog, so it stays open after
  // files are added or an archive is written.
  QPushButton* add = buttons->addButton(Text(kTextAddFiles), QDialogButtonBox::ActionRole);
  add->setObjectName(QStringLiteral("Button1"));
  add->setShortcut(QKeySequence::Open);
  // Otherwise Enter would press this button while it has the focus; now it goes to the default
  // button, the export.
  add->setAutoDefault(false);
  QPushButton* exportButton = buttons->addButton(Text(kTextExport), QDialogButtonBox::ActionRole);
  exportButton->setObjectName(QStringLiteral("ButtonExport"));
  exportButton->setDefault(true);
  QPushButton* close = buttons->addButton(Text(kTextClose), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("ButtonCancel"));
  layout->addWidget(buttons);
  connect(add, &QPushButton::clicked, this, &TFormDataExporter::ChooseFiles);
  connect(exportButton, &QPushButton::clicked, this, &TFormDataExporter::ChooseArchive);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (const SExportItem& item : items)
  {
    // The item and its row are appended as a pair to keep the indexes equal.
    Items.push_back(item);
    AddRow(item);
  }
  m_list->expandAll();
  // Room for the names and a description of some 50 characters; not more than the screen.
  const QFontMetrics metrics = fontMetrics();
  setMinimumSize(metrics.averageCharWidth() * 50, metrics.lineSpacing() * 12);
  // The tree view declares this method protected; through the base class it is public, and the
  // call still reaches the tree view's version.
  const int names = static_cast<const QAbstractItemView*>(m_list)->sizeHintForColumn(0);
  const int wanted = names + metrics.averageCharWidth() * 54;
  resize(std::max({wanted, metrics.averageCharWidth() * 80, sizeHint().width()}), metrics.lineSpacing() * 26);
  // Applied after the size is chosen, so a long item name cannot push the window beyond the
  // screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    resize(size().boundedTo(screen->availableSize()));
}

// Adds the row below its group, which is created on first use. The caller must append the same
// item to Items, or the row indexes no longer match.
void TFormDataExporter::AddRow(const SExportItem& item)
{
  QTreeWidgetItem* group = FindOrAddListGroup(m_list, QString::fromStdString(item.Group));
  // A group has no description, so its name may run across both columns.
  group->setFirstColumnSpanned(true);
  group->setFlags(group->flags() & ~Qt::ItemIsUserCheckable);
  auto* row = new QTreeWidgetItem(group);
  row->setText(0, QString::fromStdString(item.Caption));
  row->setText(1, QString::fromStdString(item.Description));
  row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  // The tool tip gives the whole text where the column has cut out its middle.
  row->setToolTip(1, QString::fromStdString(item.Description));
  row->setCheckState(0, item.Checked ? Qt::Checked : Qt::Unchecked);
  group->setExpanded(true);
  m_rows.push_back(row);
}

void TFormDataExporter::AddFile(const std::string& path)
{
  // An added file keeps its path in the description, so that is the field compared. The comparison
  // is by text: two spellings of one path count as two files.
  if (std::any_of(Items.begin(), Items.end(), [&](const SExportItem& i) { return i.Description == path; }))
    return;
  SExportItem item;
  item.Group = platform::LoadString(1080);
  item.Caption = std::filesystem::path(path).filename().string();
  item.Description = path;
  // The item carries a pointer to this dialog, so its callback may run only while the dialog
  // exists.
  item.OnExport = {&TFormDataExporter::ExportAddedFiles, this};
  Items.push_back(item);
  AddRow(item);
  AddedFiles.push_back(path);
}

// Handles all added files in one call, whichever item it was called for. It is static to fit a
// plain function pointer and gets the dialog back as its first argument.
void TFormDataExporter::ExportAddedFiles(void* dialog, const std::string& folder)
{
  auto* self = static_cast<TFormDataExporter*>(dialog);
  // Only checked rows travel, each under its own row: two files of one name are both kept.
  std::vector<SAddedFile> files;
  for (size_t i = 0; i < self->Items.size(); ++i)
  {
    const SExportItem& item = self->Items[i];
    // The callback itself marks the added files; items from the constructor's list with other
    // callbacks are passed over. Unchecked files are handed on too, with a false flag.
    if (item.OnExport.Function == &TFormDataExporter::ExportAddedFiles)
      files.push_back({item.Description, self->m_rows[i]->checkState(0) == Qt::Checked});
  }
  CopyAddedFiles(folder, files);
}

bool TFormDataExporter::ExportTo(const std::string& archiveFile)
{
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool written = false;
  try
  {
    // The selection holds copies of the checked items in row order.
    std::vector<SExportItem> selection;
    for (size_t i = 0; i < Items.size(); ++i)
    {
      if (m_rows[i]->checkState(0) == Qt::Checked)
        selection.push_back(Items[i]);
    }
    written = TDataExporter::ExportItems(archiveFile, selection);
  }
  catch (const std::exception&)
  {
    // An exception counts as a failed export, so the cursor is restored and the user gets the
    // error message.
    written = false;
  }
  QApplication::restoreOverrideCursor();
  // The user learns either way, and where the file went.
  const QString message = written ? Text(kTextSupportFileWritten) + QLatin1Char('\n') + QString::fromStdString(archiveFile) : Text(1086);
  (written ? m_lastDone : m_lastError) = message;
  // The box is opened without waiting: this method returns while it is still on screen. It
  // therefore lives on the heap and deletes itself when closed.
  auto* box = new QMessageBox(written ? QMessageBox::Information : QMessageBox::Critical, windowTitle(), message,
                              QMessageBox::Ok, this);
  box->setObjectName(written ? QStringLiteral("MessageSupportFileWritten") : QStringLiteral("MessageSupportFileFailed"));
  box->setTextFormat(Qt::PlainText);  // names files and folders
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
  return written;
}

QString TFormDataExporter::ProposedArchive()
{
  // In the user's documents, never the folder the program happened to be started in.
  return QString::fromStdString(platform::DocumentsPath()) + QStringLiteral("/TervaniSupport.zip");
}

void TFormDataExporter::ChooseFiles()
{
  const QStringList files = QFileDialog::getOpenFileNames(this, Text(kTextAddFiles));
  // A cancelled dialog returns an empty list, and nothing is added.
  for (const QString& file : files)
    AddFile(file.toStdString());
}

void TFormDataExporter::ChooseArchive()
{
  QFileDialog dialog(this, Text(kTextExport));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Text(kTextZipFilter));
  // Completes a name typed without an extension: "support" becomes "support.zip".
  dialog.setDefaultSuffix(QStringLiteral("zip"));
  dialog.selectFile(ProposedArchive());  // proposed every time
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  ExportTo(dialog.selectedFiles().first().toStdString());
}
