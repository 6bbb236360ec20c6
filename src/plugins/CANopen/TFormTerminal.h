#pragma once
// The terminal of one drive: a command line with its history, the log of commands, answers,
// errors and the drive's messages, and the communication history of the drive's port (a view
// over the port's history list, fetched row by row as it is drawn), with search, pause,
// clearing, CSV export and the support-file item. The commands run in CTerminal.

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CLifeGuard.h"
#include "IDataExporter.h"
#include "TFormDockable.h"

class CTerminal;
class IGUI;
class QAction;
class QComboBox;
class QTabWidget;
class QTimer;
class QTreeView;
class TFrameSearchExtAdv;
class TSearchExtAdvListView;
class TSearchExtAdvTerminal;
class TTerminalHistoryModel;
class TTerminalLogModel;

class TFormTerminal final : public TFormDockable
{
  Q_OBJECT
public:
  // The log never holds more rows than this; the oldest go first.
  static constexpr int kMaxLogRows = 15000;
  // A file dialog: (title, filter, proposed name) -> chosen file, empty when cancelled.
  using TSaveDialog = std::function<QString(const QString& title, const QString& filter, const QString& proposed)>;

  TFormTerminal(QWidget* owner, CTerminal* terminal, IGUI* gui);
  ~TFormTerminal() override;

  // The terminal object's log handler: copies the texts and hands them to the main thread.
  static void WriteToLog(void* context, int kind, const std::string& text, const std::string& info);
  // The support-file item's routine: "TerminalLog.csv" and "TerminalCommunication.csv".
  static void ExportToFolder(void* context, const std::string& folder);

  void ActionSendExecute();
  void ActionClearExecute();
  // One tick of the history timer.
  void TimerComHistoryTimer();
  void ListViewLogDblClick();
  // Writes the active tab's list; false when nothing was written.
  bool ExportActiveTab(const QString& file);
  const SExportItem& GetExportItem() const { return ExportItem; }
  // Lists the support-file item, or takes it back; the drive's CANopen object lists it while
  // the drive is the active one.
  void ListExportItem(bool listed);

  TSaveDialog SaveDialog;
  QComboBox* ComboBoxCmd;
  QAction* ActionSend;
  QAction* ActionClear;
  QAction* ActionPauseRecord;
  QAction* FileSaveAs1;
  QAction* ActionHelp;
  QTabWidget* PageControl1;
  QTreeView* ListViewLog;
  QTreeView* ListViewCom;
  TFrameSearchExtAdv* FrameSearchExt1;
  QTimer* TimerCheckOnline;
  QTimer* TimerComHistory;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct SLogLine
  {
    int Kind;
    std::string Time, Text, Info;
  };
  // Adds every line logged since the last call, in one insertion.
  void FlushLog();
  void PageControl1Change();
  void SaveAction();

  IGUI* Gui;             // not owned; may be null
  CTerminal* Terminal;   // not owned
  TTerminalHistoryModel* HistoryModel;
  TTerminalLogModel* LogModel;
  std::mutex PendingLock;
  std::vector<SLogLine> PendingLines;  // guarded by PendingLock
  bool FlushQueued = false;            // guarded by PendingLock
  std::unique_ptr<TSearchExtAdvListView> LogSearch;
  std::unique_ptr<TSearchExtAdvTerminal> HistorySearch;
  SExportItem ExportItem;
  bool ExportListed = false;
  std::string NewestTime;
  bool JustShown = false;
  CLifeGuard Life;  // queued log lines run only while the window lives
};
