#include "TFormTerminal.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "CTerminal.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IGUI.h"
#include "ISys.h"
#include "ListViewExport.h"
#include "Settings.h"
#include "SplitString.h"
#include "TFrameSearchExtAdv.h"

namespace {

constexpr const char* kSection = "Terminal";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Icons of the log kinds 0 to 3 and of the history's information rows (4).
QIcon KindIcon(QStyle* style, int kind)
{
  static constexpr QStyle::StandardPixmap kIcons[] = {QStyle::SP_ArrowRight, QStyle::SP_DialogApplyButton,
                                                      QStyle::SP_MessageBoxCritical, QStyle::SP_BrowserReload,
                                                      QStyle::SP_MessageBoxInformation};
  return kind >= 0 && kind < 5 ? style->standardIcon(kIcons[kind]) : QIcon();
}

// One line per column: "caption: text"; the time keeps its leading blank.
QString InfoTip(const QStringList& captions, const QStringList& texts)
{
  QStringList lines;
  for (int i = 0; i < captions.size() && i < texts.size(); ++i)
    lines << captions[i] + QStringLiteral(": ") + texts[i];
  return lines.join('\n');
}

}  // namespace

// The log's rows: kept here, added in batches, the oldest dropped beyond the cap. The search
// keeps its match mark in a row (its own role, through setData).
class TTerminalLogModel final : public QAbstractTableModel
{
public:
  struct SRow
  {
    int Kind = 0;
    QString Texts[3];
    bool Match = false;
  };

  TTerminalLogModel(QObject* parent, QStyle* style) : QAbstractTableModel(parent), Style(style) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(Rows.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override
  {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 3)
      return {};
    return Captions()[section];
  }

  QVariant data(const QModelIndex& index, int role) const override
  {
    if (!index.isValid() || index.row() >= static_cast<int>(Rows.size()))
      return {};
    const SRow& row = Rows[static_cast<size_t>(index.row())];
    switch (role) {
      case Qt::DisplayRole: return row.Texts[index.column()];
      case Qt::DecorationRole: return index.column() == 0 ? QVariant(KindIcon(Style, row.Kind)) : QVariant();
      case Qt::ToolTipRole: return InfoTip(Captions(), {row.Texts[0], row.Texts[1], row.Texts[2]});
      case kMatchRole: return row.Match ? 1 : 0;
      default: return {};
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override
  {
    if (role != kMatchRole || !index.isValid() || index.row() >= static_cast<int>(Rows.size()))
      return false;
    Rows[static_cast<size_t>(index.row())].Match = value.toInt() == 1;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
    return true;
  }

  void Append(std::vector<SRow> rows, int maxRows)
  {
    if (rows.empty())
      return;
    if (static_cast<int>(rows.size()) > maxRows)
      rows.erase(rows.begin(), rows.end() - maxRows);
    const int drop = static_cast<int>(Rows.size() + rows.size()) - maxRows;
    if (drop > 0) {
      beginRemoveRows({}, 0, drop - 1);
      Rows.erase(Rows.begin(), Rows.begin() + drop);
      endRemoveRows();
    }
    const int first = static_cast<int>(Rows.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (SRow& row : rows)
      Rows.push_back(std::move(row));
    endInsertRows();
  }

  void Clear()
  {
    beginResetModel();
    Rows.clear();
    endResetModel();
  }

  static QStringList Captions() { return {QStringLiteral("Zeit"), QStringLiteral("Nachricht"), QStringLiteral("Info")}; }

  // The search frame's match mark.
  static constexpr int kMatchRole = Qt::UserRole + 0x5E;

private:
  QStyle* Style;
  std::deque<SRow> Rows;
};

// The port's history list as rows: only the count lives here; a row is fetched from the
// terminal object when a view draws or reads it.
class TTerminalHistoryModel final : public QAbstractTableModel
{
public:
  TTerminalHistoryModel(QObject* parent, CTerminal* terminal, QStyle* style)
    : QAbstractTableModel(parent), Terminal(terminal), Style(style)
  {
  }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Count; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override
  {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 4)
      return {};
    return Captions()[section];
  }

  QVariant data(const QModelIndex& index, int role) const override
  {
    if (!index.isValid() || index.row() >= Count)
      return {};
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::ToolTipRole)
      return {};
    const QStringList texts = Row(index.row());
    if (texts.isEmpty())
      return {};  // the port's list was cleared or shortened meanwhile
    if (role == Qt::ToolTipRole)
      return InfoTip(Captions(), texts);
    if (role == Qt::DecorationRole)
      return index.column() == 0 ? QVariant(KindIcon(Style, CachedImage)) : QVariant();
    return texts[index.column()];
  }

  // The port's list holds n entries now; changed: its newest entry differs (a full list moved on).
  void SetCount(int n, bool changed)
  {
    CachedRow = -1;
    if (n > Count) {
      beginInsertRows({}, Count, n - 1);
      Count = n;
      endInsertRows();
      if (changed && Count > 0)
        emit dataChanged(index(0, 0), index(Count - 1, 3));
    } else if (n < Count) {
      beginResetModel();
      Count = n;
      endResetModel();
    } else if (changed && Count > 0) {
      emit dataChanged(index(0, 0), index(Count - 1, 3));
    }
  }
  int GetCount() const { return Count; }

  static QStringList Captions()
  {
    return {QStringLiteral("Zeit"), QStringLiteral("Nachricht"), QStringLiteral("Telegramm"), QStringLiteral("Info")};
  }

private:
  QStringList Row(int row) const
  {
    if (row != CachedRow) {
      STerminalComEntry entry;
      CachedTexts.clear();
      if (Terminal->GetCommunicationEntry(row, entry)) {
        CachedTexts = {QStringLiteral(" ") + Q(entry.Time), Q(entry.Message), Q(entry.Telegram), Q(entry.Info)};
        CachedImage = entry.Image;
      }
      CachedRow = row;
    }
    return CachedTexts;
  }

  CTerminal* Terminal;  // not owned
  QStyle* Style;
  int Count = 0;
  mutable int CachedRow = -1;
  mutable QStringList CachedTexts;
  mutable int CachedImage = 0;
};

TFormTerminal::TFormTerminal(QWidget* owner, CTerminal* terminal, IGUI* gui)
  : TFormDockable(owner, 3), Gui(gui), Terminal(terminal)
{
  setObjectName(QStringLiteral("FormTerminal"));
  setWindowTitle(QStringLiteral("Terminal"));
  SaveDialog = [this](const QString& title, const QString& filter, const QString& proposed) {
    return QFileDialog::getSaveFileName(this, title, proposed, filter);
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(4, 2, 2, 2);
  ComboBoxCmd = new QComboBox(this);
  ComboBoxCmd->setObjectName(QStringLiteral("ComboBoxCmd"));
  ComboBoxCmd->setEditable(true);
  ComboBoxCmd->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxCmd->setToolTip(QStringLiteral("Befehlseingabe"));
  ComboBoxCmd->lineEdit()->setPlaceholderText(Q(LoadText(3120)));
  ComboBoxCmd->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
  header->addWidget(ComboBoxCmd);
  auto* toolBar = new QToolBar(this);
  ActionSend = new QAction(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Befehl senden"), this);
  ActionClear = new QAction(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Historie löschen"), this);
  ActionPauseRecord =
    new QAction(style()->standardIcon(QStyle::SP_MediaPause), QStringLiteral("Aufzeichnung anhalten"), this);
  ActionPauseRecord->setCheckable(true);
  ActionPauseRecord->setEnabled(false);
  FileSaveAs1 = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportieren"), this);
  ActionHelp = new QAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Hilfe"), this);
  toolBar->addAction(ActionSend);
  toolBar->addSeparator();
  toolBar->addAction(ActionClear);
  toolBar->addAction(ActionPauseRecord);
  auto* more = new QMenu(this);
  more->addAction(FileSaveAs1);
  more->addSeparator();
  more->addAction(ActionHelp);
  auto* moreButton = new QToolButton(this);
  moreButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
  moreButton->setMenu(more);
  moreButton->setPopupMode(QToolButton::InstantPopup);
  toolBar->addWidget(moreButton);
  header->addWidget(toolBar);
  header->addStretch();
  layout->addLayout(header);

  PageControl1 = new QTabWidget(this);
  auto* logPage = new QWidget(PageControl1);
  auto* logLayout = new QVBoxLayout(logPage);
  logLayout->setContentsMargins(0, 0, 0, 0);
  ListViewLog = new QTreeView(logPage);
  ListViewLog->setObjectName(QStringLiteral("ListViewLog"));
  LogModel = new TTerminalLogModel(this, style());
  ListViewLog->setModel(LogModel);
  logLayout->addWidget(ListViewLog);
  auto* comPage = new QWidget(PageControl1);
  auto* comLayout = new QVBoxLayout(comPage);
  comLayout->setContentsMargins(0, 0, 0, 0);
  ListViewCom = new QTreeView(comPage);
  ListViewCom->setObjectName(QStringLiteral("ListViewCom"));
  HistoryModel = new TTerminalHistoryModel(this, Terminal, style());
  ListViewCom->setModel(HistoryModel);
  comLayout->addWidget(ListViewCom);
  PageControl1->addTab(logPage, QStringLiteral("Log"));
  PageControl1->addTab(comPage, QStringLiteral("Kommunikation"));
  const int unit = fontMetrics().averageCharWidth();
  for (QTreeView* view : {ListViewLog, ListViewCom}) {
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setSectionsClickable(false);
    view->header()->setStretchLastSection(true);
    view->setColumnWidth(0, unit * 24);
    AddCopyMgr(view);
    for (int c = 1; c < view->model()->columnCount(); ++c)
      view->setColumnWidth(c, unit * 42);
  }
  layout->addWidget(PageControl1, 1);
  FrameSearchExt1 = new TFrameSearchExtAdv(this);
  layout->addWidget(FrameSearchExt1);

  TimerCheckOnline = new QTimer(this);
  TimerCheckOnline->setInterval(2000);
  TimerCheckOnline->setSingleShot(true);
  TimerComHistory = new QTimer(this);
  TimerComHistory->setInterval(1000);

  std::vector<QString> history;
  for (const std::string& item : SplitCommaText(hlp::settings::ReadString(kSection, "CmdList", "")))
    if (!item.empty())
      ComboBoxCmd->addItem(Q(item));
  ComboBoxCmd->setCurrentIndex(-1);
  ComboBoxCmd->clearEditText();
  Terminal->SetLogHandler(&TFormTerminal::WriteToLog, this);
  const QString section = QString::fromLatin1(kSection);
  hlp::settings::LoadListViewColumns(section, ListViewLog);
  hlp::settings::LoadListViewColumns(section, ListViewCom);
  LogSearch = std::make_unique<TSearchExtAdvListView>(ListViewLog);
  HistorySearch = std::make_unique<TSearchExtAdvTerminal>(ListViewCom, Terminal);
  PageControl1->setCurrentIndex(0);
  PageControl1Change();

  connect(ActionSend, &QAction::triggered, this, [this] { RunGuarded([this] { ActionSendExecute(); }); });
  // Enter is taken here: the line edit reports it and then passes it on to the combo box, which
  // gives it to the line edit once more, and a line would run twice. The combo box holds the focus
  // and hands its keys to the line edit directly, past any filter: both are watched.
  ComboBoxCmd->installEventFilter(this);
  ComboBoxCmd->lineEdit()->installEventFilter(this);
  connect(ActionClear, &QAction::triggered, this, [this] { RunGuarded([this] { ActionClearExecute(); }); });
  connect(FileSaveAs1, &QAction::triggered, this, [this] { RunGuarded([this] { SaveAction(); }); });
  connect(ActionHelp, &QAction::triggered, this, [this] {
    if (Gui != nullptr)
      Gui->ShowHelp(LoadText(1200) + LoadText(1210), true);
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  connect(ListViewLog, &QTreeView::doubleClicked, this, [this] { RunGuarded([this] { ListViewLogDblClick(); }); });
  connect(TimerCheckOnline, &QTimer::timeout, this, [this] { RunGuarded([this] { Terminal->CheckOnline(); }); });
  connect(TimerComHistory, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerComHistoryTimer(); }); });
  TimerComHistory->start();

  ExportItem.Group = LoadText(1501);
  ExportItem.Caption = LoadText(3127);
  ExportItem.Checked = true;
  ExportItem.Additional = false;
  ExportItem.OnExport = {&TFormTerminal::ExportToFolder, this};
}

void TFormTerminal::ListExportItem(bool listed)
{
  if (Gui == nullptr || listed == ExportListed)
    return;
  ExportListed = listed;
  if (listed)
    Gui->GetDataExporter()->AddItem(ExportItem);
  else
    Gui->GetDataExporter()->RemoveItem(ExportItem);
}

TFormTerminal::~TFormTerminal()
{
  // No log line reaches the window from here on, and none queued earlier runs.
  Terminal->SetLogHandler(nullptr, nullptr);
  Life.Kill();
  TimerComHistory->stop();
  TimerCheckOnline->stop();
  ListExportItem(false);
  std::vector<std::string> history;
  for (int i = 0; i < ComboBoxCmd->count(); ++i)
    history.push_back(ComboBoxCmd->itemText(i).toStdString());
  hlp::settings::WriteString(kSection, "CmdList", JoinCommaText(history));
  const QString section = QString::fromLatin1(kSection);
  hlp::settings::SaveListViewColumns(section, ListViewLog);
  hlp::settings::SaveListViewColumns(section, ListViewCom);
  FrameSearchExt1->SetSearchExt(nullptr);
  LogSearch.reset();
  HistorySearch.reset();
}

void TFormTerminal::WriteToLog(void* context, int kind, const std::string& text, const std::string& info)
{
  auto* self = static_cast<TFormTerminal*>(context);
  // Runs on the thread that logged: the line waits here, the window takes it on the main thread,
  // a burst of lines in one go.
  const std::lock_guard<std::mutex> lock(self->PendingLock);
  self->PendingLines.push_back({kind, CTerminal::GetTimeStamp(), text, info});
  if (self->FlushQueued)
    return;
  self->FlushQueued = true;
  GetSys().Queue(self->Life.Token(), [self] { self->FlushLog(); });
}

void TFormTerminal::FlushLog()
{
  std::vector<SLogLine> lines;
  {
    const std::lock_guard<std::mutex> lock(PendingLock);
    lines.swap(PendingLines);
    FlushQueued = false;
  }
  std::vector<TTerminalLogModel::SRow> rows;
  rows.reserve(lines.size());
  for (const SLogLine& line : lines)
    rows.push_back({line.Kind, {QStringLiteral(" ") + Q(line.Time), Q(line.Text), Q(line.Info)}, false});
  LogModel->Append(std::move(rows), kMaxLogRows);
  // Only a running search looks at new lines; without one the match display has nothing to say.
  if (LogSearch->IsSearching())
    for (int r = std::max(0, LogModel->rowCount() - static_cast<int>(lines.size())); r < LogModel->rowCount(); ++r)
      LogSearch->CheckNewItem(r);
  ListViewLog->scrollToBottom();
}

void TFormTerminal::ActionSendExecute()
{
  const QString typed = ComboBoxCmd->currentText();
  if (typed.isEmpty())
    return;
  const QString command = typed.trimmed();
  const int result = Terminal->ExecuteCommand(command.toStdString());
  if (result == 1) {
    for (int i = 0; i < ComboBoxCmd->count(); ++i)
      if (ComboBoxCmd->itemText(i).toLower() == command.toLower()) {
        ComboBoxCmd->removeItem(i);
        break;
      }
    ComboBoxCmd->insertItem(0, command);
    if (!TimerCheckOnline->isActive())
      TimerCheckOnline->start();
  }
  if (result == 0 || result == 1) {
    ComboBoxCmd->setCurrentIndex(-1);
    ComboBoxCmd->clearEditText();
    if (ComboBoxCmd->isVisible())
      ComboBoxCmd->setFocus();
  }
}

void TFormTerminal::PageControl1Change()
{
  const bool history = PageControl1->currentIndex() == 1;
  ActionPauseRecord->setEnabled(history);
  FrameSearchExt1->SetSearchExt(history ? static_cast<CSearchExtAdv*>(HistorySearch.get()) : LogSearch.get());
}

void TFormTerminal::ActionClearExecute()
{
  if (PageControl1->currentIndex() == 0) {
    LogModel->Clear();
    LogSearch->ResetMatches();
  } else {
    HistoryModel->SetCount(Terminal->UpdateCommunication(nullptr, true), false);
    HistorySearch->ResetMatches();
  }
  FrameSearchExt1->UpdateMatchDisplay();
}

void TFormTerminal::TimerComHistoryTimer()
{
  std::string newest = NewestTime;
  const int n = Terminal->UpdateCommunication(&newest, false);
  if (!ActionPauseRecord->isChecked()) {
    if (n != HistoryModel->GetCount() || newest != NewestTime) {
      const bool moved = newest != NewestTime;
      NewestTime = newest;
      if (PageControl1->currentIndex() == 1) {
        HistoryModel->SetCount(n, moved && n == HistoryModel->GetCount());
        if (n > 0)
          ListViewCom->scrollToBottom();
      }
    }
  } else if (n > 0 && JustShown) {
    HistoryModel->SetCount(n, true);
    ListViewCom->scrollToBottom();
  }
  Terminal->DrainEmergencies();
  if (JustShown) {
    JustShown = false;
    if (LogModel->rowCount() > 1)
      ListViewLog->scrollToBottom();
  }
}

void TFormTerminal::ListViewLogDblClick()
{
  const QModelIndex selected = ListViewLog->currentIndex();
  if (!selected.isValid() || HistoryModel->GetCount() == 0)
    return;
  const QString caption = LogModel->data(LogModel->index(selected.row(), 0), Qt::DisplayRole).toString();
  for (int p = 0; p < HistoryModel->GetCount(); ++p) {
    const QModelIndex row = HistoryModel->index(p, 0);
    if (HistoryModel->data(row, Qt::DisplayRole).toString() != caption)
      continue;
    PageControl1->setCurrentIndex(1);
    ListViewCom->scrollTo(row);
    ListViewCom->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
}

bool TFormTerminal::ExportActiveTab(const QString& file)
{
  QTreeView* view = FindActivePageListView(PageControl1);
  if (view == nullptr)
    return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written =
    ExportListView(view, file, windowTitle() + QStringLiteral(" - ") + PageControl1->tabText(PageControl1->currentIndex()));
  QApplication::restoreOverrideCursor();
  return written;
}

void TFormTerminal::SaveAction()
{
  const QString file = SaveDialog(QStringLiteral("Exportieren"), QStringLiteral("Comma Seperated Values (*.csv)"),
                                  PageControl1->tabText(PageControl1->currentIndex()) + QStringLiteral(".csv"));
  if (file.isEmpty() || ExportActiveTab(file))
    return;
  std::string text = LoadText(3193);
  const size_t at = text.find("%s");
  if (at != std::string::npos)
    text.replace(at, 2, file.toStdString());
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
}

void TFormTerminal::ExportToFolder(void* context, const std::string& folder)
{
  auto* self = static_cast<TFormTerminal*>(context);
  // Everything logged so far, and the port's whole history: the list on view holds the history
  // only while its tab is shown, and none at all while the window is closed.
  self->FlushLog();
  std::string newest;
  TTerminalHistoryModel history(nullptr, self->Terminal, self->style());
  history.SetCount(self->Terminal->UpdateCommunication(&newest, false), false);
  ExportTableModel(self->LogModel, Q(folder + "TerminalLog.csv"), QString());
  ExportTableModel(&history, Q(folder + "TerminalCommunication.csv"), QString());
}

bool TFormTerminal::eventFilter(QObject* watched, QEvent* event)
{
  if ((watched == ComboBoxCmd || watched == ComboBoxCmd->lineEdit()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      RunGuarded([this] { ActionSendExecute(); });
      return true;
    }
  }
  return TFormDockable::eventFilter(watched, event);
}

void TFormTerminal::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  JustShown = true;
}

void TFormTerminal::hideEvent(QHideEvent* event)
{
  TFormDockable::hideEvent(event);
  HistoryModel->SetCount(0, false);
}
