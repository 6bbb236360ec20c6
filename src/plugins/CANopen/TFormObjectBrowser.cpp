#include "TFormObjectBrowser.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "CListSearch.h"
#include "CObjDictn.h"
#include "CObjectBrowser.h"
#include "DescriptionFiles.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IDevice.h"
#include "IGUI.h"
#include "IPort.h"
#include "INMT.h"
#include "ISearchExt.h"
#include "ISys.h"
#include "ListViewExport.h"
#include "PlainFile.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFrameSearchExt.h"
#include "TObjectListModel.h"
#include "TSettingsData.h"
#include "TXDDParser.h"
#include "TValueEditorForm.h"

namespace {

constexpr const char* kColumnSection = "ObjectBrowser";
const QString kConfigFilter = QStringLiteral("Device Configuration File (*.xdc)");
const QString kDescriptionFilter = QStringLiteral("Device Description File (*.xdd)");

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Wait cursor and a disabled window while the drive is read or written; the events keep going.
class CBusy
{
public:
  explicit CBusy(QWidget* window) : Window(window)
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Window->setEnabled(false);
  }
  ~CBusy()
  {
    if (Window)  // the window may have gone during the wait
      Window->setEnabled(true);
    QApplication::restoreOverrideCursor();
  }
  CBusy(const CBusy&) = delete;
  CBusy& operator=(const CBusy&) = delete;

private:
  QPointer<QWidget> Window;
};

// Enter in a list opens the value editor, as a double click does.
class CEnterFilter final : public QObject
{
public:
  CEnterFilter(QObject* parent, std::function<void(QTreeView*)> onEnter) : QObject(parent), OnEnter(std::move(onEnter)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* view = qobject_cast<QTreeView*>(watched)) {
          OnEnter(view);
          return true;
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void(QTreeView*)> OnEnter;
};

}  // namespace

// The search box's provider: hits of all pages in a list of their own that takes the pages'
// place while a search runs.
class TFormObjectBrowser::CSearch final : public ISearchExt
{
public:
  explicit CSearch(TFormObjectBrowser& form) : Form(form) {}

  void Search(const std::string& text) override
  {
    if (Cache.Begin(text)) {
      for (TObjectListModel* model : Form.PageModels)
        for (const SBrowserRow& row : model->GetRows())
          Cache.Offer(BrowserSearchTexts(row), row.Entry, row.Entry ? std::optional<int32_t>(ObjEntryKey(*row.Entry)) : std::nullopt);
      Cache.Finish();
    }
    std::vector<SBrowserRow> rows;
    for (const SSearchHit& hit : Cache.GetHits())
      for (TObjectListModel* model : Form.PageModels)
        for (const SBrowserRow& row : model->GetRows())
          if (row.Entry == hit.Data)
            rows.push_back(row);
    Form.ResultModel->SetRows(std::move(rows));
    Form.Stack->setCurrentIndex(1);
    Form.ShowStatus(Form.SearchResults);
  }

  void EndSearch() override
  {
    Cache.End();
    Form.ResultModel->SetRows({});
    Form.Stack->setCurrentIndex(0);
    Form.ShowStatus(Form.PageView(Form.PageControl1->currentIndex()));
  }

private:
  TFormObjectBrowser& Form;
  CListSearch Cache;
};

TFormObjectBrowser::TFormObjectBrowser(QWidget* owner, INMT* nmt, CObjDictn* dictn, IGUI* gui, IDevice* device)
  : TFormDockable(owner, 4), Dictn(dictn), Nmt(nmt), Gui(gui)
{
  setObjectName(QStringLiteral("FormObjectBrowser"));
  setWindowTitle(QStringLiteral("Objekt-Browser"));
  Caption = windowTitle();
  setMinimumHeight(150);
  FileDialog = [this](const QString& title, const QString& filter, const QString& proposed, bool save) {
    return save ? QFileDialog::getSaveFileName(this, title, proposed, filter)
                : QFileDialog::getOpenFileName(this, title, proposed, filter);
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(6, 2, 2, 2);
  FrameSearchExt1 = new TFrameSearchExt(this);
  FrameSearchExt1->setMaximumWidth(fontMetrics().averageCharWidth() * 32);
  top->addWidget(FrameSearchExt1);
  auto* toolBar = new QToolBar(this);
  ActionRefresh = new QAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Aktualisieren"), this);
  ActionDownload =
    new QAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Änderungen an Steuerung übertragen"), this);
  ActionDownload->setEnabled(false);
  FileSaveAs1 = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportieren"), this);
  FileOpen1 = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Importieren"), this);
  ActionHelp = new QAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Hilfe"), this);
  toolBar->addAction(ActionRefresh);
  toolBar->addAction(ActionDownload);
  auto* more = new QMenu(this);
  more->addAction(FileSaveAs1);
  more->addAction(FileOpen1);
  more->addSeparator();
  more->addAction(ActionHelp);
  ToolButtonMore = new QToolButton(this);
  ToolButtonMore->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
  ToolButtonMore->setMenu(more);
  ToolButtonMore->setPopupMode(QToolButton::InstantPopup);
  toolBar->addWidget(ToolButtonMore);
  top->addWidget(toolBar);
  top->addStretch();
  layout->addLayout(top);

  Stack = new QStackedWidget(this);
  PageControl1 = new QTabWidget(Stack);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  Stack->addWidget(PageControl1);
  ResultModel = new TObjectListModel(this);
  SearchResults = nullptr;
  layout->addWidget(Stack, 1);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  // The status names objects of the device description: shown as written, never as markup.
  StatusSimple = new QLabel(status);
  StatusSimple->setTextFormat(Qt::PlainText);
  status->addWidget(StatusSimple, 1);
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(status);
    panel->setTextFormat(Qt::PlainText);
    panel->setMinimumWidth(fontMetrics().averageCharWidth() * (i == 0 ? 14 : 16));
    panel->setVisible(false);
    status->addWidget(panel);
    StatusPanels.push_back(panel);
  }
  layout->addWidget(status);

  // The search result list is built like a page list and sits in the pages' place.
  SearchResults = AddListPage(QStringLiteral("SearchResults"), ResultModel);
  Stack->addWidget(SearchResults);
  Search = std::make_unique<CSearch>(*this);
  FrameSearchExt1->SetSearchExt(Search.get());

  Model = std::make_unique<CObjectBrowser>(*Dictn, GetSys(), [device]() -> IProt* {
    IPort* port = device != nullptr ? device->GetPort() : nullptr;
    return port != nullptr ? port->GetProtocol() : nullptr;
  });
  Dictn->Register(&TFormObjectBrowser::OnDictionaryNotify, this);

  connect(ActionRefresh, &QAction::triggered, this, [this] { RunGuarded([this] { StartBackgroundUpdate(); }); });
  connect(ActionDownload, &QAction::triggered, this, [this] { RunGuarded([this] { ActionDownloadExecute(); }); });
  connect(FileOpen1, &QAction::triggered, this, [this] { RunGuarded([this] { OpenFileAction(); }); });
  connect(FileSaveAs1, &QAction::triggered, this, [this] { RunGuarded([this] { SaveFileAction(); }); });
  connect(ActionHelp, &QAction::triggered, this, [this] {
    if (Gui != nullptr)
      Gui->ShowHelp(LoadText(1200) + LoadText(1213), true);
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { ShowStatus(PageView(page)); });
  ShowStatus(nullptr);
}

TFormObjectBrowser::~TFormObjectBrowser()
{
  Model->StopBackgroundUpdates();
  Dictn->Unregister(&TFormObjectBrowser::OnDictionaryNotify, this);
  for (int page = 0; page < PageControl1->count(); ++page)
    hlp::settings::SaveListViewColumns(kColumnSection, PageView(page));
  FrameSearchExt1->SetSearchExt(nullptr);
  Search.reset();
  Model.reset();
}

QTreeView* TFormObjectBrowser::AddListPage(const QString& name, TObjectListModel* model)
{
  auto* view = new QTreeView(this);
  view->setObjectName(QStringLiteral("ListView") + name);
  view->setRootIsDecorated(false);
  view->setUniformRowHeights(true);
  view->setItemsExpandable(false);
  view->setAllColumnsShowFocus(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->header()->setSectionsClickable(false);
  view->header()->setStretchLastSection(false);
  view->setModel(model);
  AddCopyMgr(view);
  static constexpr int kWidths[eBrowserColumnCount] = {150, 75, 75, 225, 100, 100, 75};
  const double scale = fontMetrics().averageCharWidth() / 6.0;
  for (int c = 0; c < eBrowserColumnCount; ++c)
    view->setColumnWidth(c, static_cast<int>(kWidths[c] * scale));
  hlp::settings::LoadListViewColumns(kColumnSection, view);
  connect(view, &QTreeView::doubleClicked, this, [this, view] { RunGuarded([&] { ActionNewValueExecute(view); }); });
  connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, view] { ShowStatus(view); });
  view->installEventFilter(new CEnterFilter(view, [this](QTreeView* v) { RunGuarded([&] { ActionNewValueExecute(v); }); }));
  return view;
}

QTreeView* TFormObjectBrowser::PageView(int page) const
{
  QWidget* widget = page >= 0 && page < PageControl1->count() ? PageControl1->widget(page) : nullptr;
  return qobject_cast<QTreeView*>(widget);
}

TObjectListModel* TFormObjectBrowser::PageModel(int page) const
{
  return page >= 0 && page < static_cast<int>(PageModels.size()) ? PageModels[static_cast<size_t>(page)] : nullptr;
}

bool TFormObjectBrowser::RebuildPages(const std::string& file)
{
  FrameSearchExt1->ClearSearch();
  PageControl1->setFocus();
  Model->StopBackgroundUpdates();
  if (!file.empty()) {
    Rebuilding = true;
    const bool loaded = Dictn->LoadDescription(file);
    Rebuilding = false;
    if (!loaded)
      return false;
  }
  const int active = PageControl1->currentIndex();
  PageControl1->blockSignals(true);
  while (PageControl1->count() > 0) {
    QWidget* page = PageControl1->widget(0);
    PageControl1->removeTab(0);
    delete page;
  }
  for (TObjectListModel* model : PageModels)
    delete model;
  PageModels.clear();
  for (const SBrowserPage& page : kBrowserPages) {
    auto* model = new TObjectListModel(this);
    model->SetRows(MakeBrowserRows(Dictn->GetObjectsInRange(page.MinIndex, page.MaxIndex, false)));
    PageModels.push_back(model);
    PageControl1->addTab(AddListPage(QString::fromLatin1(page.Caption), model), QString::fromLatin1(page.Caption));
  }
  PageControl1->blockSignals(false);
  PageControl1->setCurrentIndex(active >= 0 && active < PageControl1->count() ? active : 0);
  ShowStatus(PageView(PageControl1->currentIndex()));
  PagesPending = false;
  ActionDownload->setEnabled(false);
  return true;
}

void TFormObjectBrowser::OnDictionaryNotify(void* context, eNotify event)
{
  auto* self = static_cast<TFormObjectBrowser*>(context);
  if (event == eNotifyValuesChanged) {
    for (TObjectListModel* model : self->PageModels)
      model->RefreshUnits();
    self->ResultModel->RefreshUnits();
  } else if (event == eNotifyDescriptionLoaded && !self->Rebuilding && !self->PagesPending) {
    // Someone else loaded a description: the rows' entries are gone.
    RunGuarded([self] { self->RebuildPages({}); });
  }
}

void TFormObjectBrowser::ShowStatus(QTreeView* view)
{
  SObjEntry* entry = nullptr;
  bool selected = false;
  if (view != nullptr && view->selectionModel() != nullptr) {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
      selected = true;
      entry = static_cast<SObjEntry*>(rows.first().data(TObjectListModel::kEntryRole).value<void*>());
    }
  }
  SBrowserStatus status;
  {
    auto lock = Dictn->LockValues();
    status = BrowserStatus(entry, selected, LoadText(3080));
  }
  StatusSimple->setVisible(status.Simple);
  for (size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i]->setVisible(!status.Simple);
    StatusPanels[i]->setText(Q(status.Panels[i]));
  }
}

void TFormObjectBrowser::RefreshAllModels(bool clearValues)
{
  for (TObjectListModel* model : PageModels)
    model->RefreshValues(*Dictn, clearValues);
  ResultModel->RefreshValues(*Dictn, clearValues);
}

bool TFormObjectBrowser::HasPendingValues()
{
  auto lock = Dictn->LockValues();
  for (const SObjEntry* entry : Dictn->GetObjects())
    if (entry != nullptr && !entry->NewValueText.empty() && CanTakeNewValue(*entry))
      return true;
  return false;
}

void TFormObjectBrowser::UpdateDownloadAction() { ActionDownload->setEnabled(ConfigImported || HasPendingValues()); }

void TFormObjectBrowser::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  if (!ShowPending)
    return;
  ShowPending = false;
  RunGuarded([this] {
    if (PagesPending) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      RebuildPages({});
      QApplication::restoreOverrideCursor();
      StartBackgroundUpdate();
    } else if (Model->IsValuesStale()) {
      StartBackgroundUpdate();
    }
  });
}

void TFormObjectBrowser::hideEvent(QHideEvent* event)
{
  TFormDockable::hideEvent(event);
  ShowPending = true;
}

void TFormObjectBrowser::StartBackgroundUpdate()
{
  Model->StopBackgroundUpdates();
  RefreshAllModels(true);
  Model->StartBackgroundUpdate([this] { RefreshAllModels(false); });
}

void TFormObjectBrowser::StopBackgroundUpdates() { Model->StopBackgroundUpdates(); }

bool TFormObjectBrowser::RefreshValues()
{
  if (PagesPending)
    return true;
  // The read waits for the drive while events run, and the window may go meanwhile: the model
  // stays for the read, the window is touched only while it is there.
  const QPointer<TFormObjectBrowser> alive(this);
  const std::shared_ptr<CObjectBrowser> model = Model;
  // Until the messages are read too: the drive, its dictionary and this window stay.
  const CWaitScope wait;
  bool ok = false;
  {
    CBusy busy(this);
    ok = model->RefreshValues();
  }
  if (!alive)
    return ok;
  if (ok)
    RefreshAllModels(false);
  else
    ShowMessage(LoadText(3010), eMsgError);
  UpdateDownloadAction();
  return ok;
}

void TFormObjectBrowser::ActionNewValueExecute(QTreeView* view)
{
  if (view == nullptr || view->selectionModel() == nullptr)
    return;
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  if (rows.isEmpty())
    return;
  auto* entry = static_cast<SObjEntry*>(rows.first().data(TObjectListModel::kEntryRole).value<void*>());
  if (entry == nullptr || !CanTakeNewValue(*entry))
    return;
  // The editor works on a copy: a background update may write the entry's values meanwhile.
  SObjEntry copy;
  {
    auto lock = Dictn->LockValues();
    copy = *entry;
  }
  copy.SubEntries.clear();
  // The editor is a child of this window: should the window go while the editor is open, the
  // editor goes with it, and the pointers tell.
  const QPointer<TFormObjectBrowser> alive(this);
  QPointer<TValueEditorForm> editor = new TValueEditorForm(this, &copy, Dictn);
  const bool accepted = editor->exec() == QDialog::Accepted;
  delete editor.data();
  if (!accepted || !alive)
    return;
  {
    auto lock = Dictn->LockValues();
    entry->NewValue = copy.NewValue;
    entry->NewValueText = copy.NewValueText;
  }
  RefreshAllModels(false);
  ActionDownload->setEnabled(true);
}

void TFormObjectBrowser::ActionDownloadExecute()
{
  if (ConfigImported && Nmt != nullptr && Nmt->IsOperational()) {
    ShowMessage(LoadText(3023), eMsgError);
    return;
  }
  // As RefreshValues: the model stays for the download, the window may go meanwhile. Whatever
  // the download has to tell is told also then.
  const QPointer<TFormObjectBrowser> alive(this);
  const std::shared_ptr<CObjectBrowser> model = Model;
  const CWaitScope wait;
  SDownloadReport report;
  {
    CBusy busy(this);
    report = model->Download(ConfigImported);
  }
  if (!alive) {
    if (!report.Message.empty())
      GetSys().ShowMessage(report.Message, eMsgError, eMsgOk);
    return;
  }
  if (report.Refused) {
    ShowMessage(report.Message, eMsgError);
    return;
  }
  ConfigImported = false;
  RefreshValues();
  if (alive) {
    setWindowTitle(Caption);
    UpdateDownloadAction();
  }
  if (!report.Message.empty())
    GetSys().ShowMessage(report.Message, eMsgError, eMsgOk);
}

void TFormObjectBrowser::ShowMessage(const std::string& text, unsigned type) { GetSys().ShowMessage(text, type, eMsgOk); }

std::string TFormObjectBrowser::ChooseDescription(const std::string& proposed)
{
  const std::string folder = hlp::settings::GetPaths()->User.Eds;
  const QString start = Q(folder.empty() ? proposed : (std::filesystem::path(folder) / proposed).string());
  const QString file = FileDialog(QString(), kDescriptionFilter + QStringLiteral(";;") + kConfigFilter, start, false);
  if (file.isEmpty())
    return {};
  AssigningDescription = true;
  DescriptionLoaded = false;
  FileOpen1Accept(file);
  AssigningDescription = false;
  if (!DescriptionLoaded)
    return {};
  return ImportFile;
}

bool TFormObjectBrowser::LoadDeviceDescription(const std::string& configFile, const std::string& firmware)
{
  DescriptionFile = DescriptionFileName(firmware);
  Rebuilding = true;
  bool loaded = false;
  RunGuarded([&] {
    loaded = LoadDriveDescription(*Dictn, configFile, firmware, GetSys(),
                                  [this](const std::string& proposed) { return ChooseDescription(proposed); });
  });
  Rebuilding = false;
  DescriptionLoaded = loaded;
  if (loaded) {
    // A stored configuration is what the drive holds: none of its values is pending.
    Model->ClearPendingValues();
    if (!PagesPending)
      RebuildPages({});
  }
  return loaded;
}

void TFormObjectBrowser::OpenFileAction()
{
  const QString file = FileDialog(QStringLiteral("Importieren"), kConfigFilter + QStringLiteral(";;") + kDescriptionFilter,
                                  QString(), false);
  if (!file.isEmpty())
    FileOpen1Accept(file);
}

void TFormObjectBrowser::SaveFileAction()
{
  const QString file = FileDialog(QStringLiteral("Aktuelle Einstellungen als CANopen Konfigurationsdatei speichern"),
                                  kConfigFilter, QString(), true);
  if (!file.isEmpty())
    FileSaveAs1Accept(file.endsWith(QStringLiteral(".xdc"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".xdc"));
}

void TFormObjectBrowser::FileOpen1Accept(const QString& file)
{
  const std::string path = file.toStdString();
  DescriptionLoaded = CObjectBrowser::IsValidDescriptionFile(path);
  if (!DescriptionLoaded) {
    ShowMessage(platform::FillText(LoadText(3018), {path}), eMsgError);
    return;
  }
  ImportFile = path;
  ConfigImported = false;
  const QString extension = QStringLiteral(".") + QFileInfo(file).suffix().toLower();
  bool reload = false;
  if (extension == QStringLiteral(".xdd") || (extension == QStringLiteral(".xdc") && AssigningDescription)) {
    OfferPermanentImport(path);
    reload = true;
  } else if (extension == QStringLiteral(".xdc")) {
    setWindowTitle(Caption + QStringLiteral(" - ") + QFileInfo(file).fileName());
    ConfigImported = true;
  } else {
    DescriptionLoaded = false;
    return;
  }
  // While a description is assigned at creation, the caller loads the file itself.
  if (AssigningDescription)
    return;
  if (reload) {
    if (!RebuildPages(path)) {
      DescriptionLoaded = false;
      ShowMessage(platform::FillText(LoadText(3018), {path}), eMsgError);
    }
  } else if (ConfigImported) {
    {
      CBusy busy(this);
      Model->ImportConfigurationValues(path);
    }
    RefreshAllModels(false);
  }
  RefreshValues();
}

void TFormObjectBrowser::OfferPermanentImport(const std::string& file)
{
  if (DescriptionFile.empty())
    return;
  if (!GetSys().ShowMessage(LoadText(3020), eMsgConfirmation, eMsgYesNo))
    return;
  const std::string folder = hlp::settings::GetPaths()->User.Eds;
  const std::string target = (std::filesystem::path(folder) / DescriptionFile).string();
  std::error_code error;
  if (std::filesystem::exists(target, error) &&
      !GetSys().ShowMessage(platform::FillText(LoadText(3021), {target}), eMsgConfirmation, eMsgYesNo))
    return;
  try {
    // The picked file may have been replaced since it was checked: a FIFO would block the
    // window, a huge file take its memory.
    std::string text;
    std::string reason;
    if (!platform::ReadPlainFile(file, TXDDParser::MaxFileSize, text, reason))
      throw std::runtime_error(reason);
    std::filesystem::create_directories(folder, error);
    platform::WriteFileAtomic(target, text);
  } catch (const std::exception&) {
    ShowMessage(platform::FillText(LoadText(1541), {file, target}), eMsgWarning);
  }
}

void TFormObjectBrowser::FileSaveAs1Accept(const QString& file)
{
  bool written = false;
  {
    CBusy busy(this);
    written = Dictn->WriteXdc(file.toStdString());
  }
  if (!written)
    ShowMessage(platform::FillText(LoadText(3193), {file.toStdString()}), eMsgError);
}
