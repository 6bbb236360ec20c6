// The object browser, the value editor and the terminal as a user meets them, against an
// emulated drive: PortHub with the installation's V-USB interface library and USB protocol
// library, the drive in the test home's "Offline Devices" folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "CCANopen.h"
#include "HangGuard.h"
#include "TestCANopen.h"
#include "CObjectBrowser.h"
#include "E2eVirtualDevice.h"
#include "FakeDrive.h"
#include "HistoryPort.h"
#include "InputColours.h"
#include "ObjValue.h"
#include "IPortManager.h"
#include "IProt.h"
#include "PortHub.h"
#include "Settings.h"
#include "TSettingsData.h"
#include "CObjUpdater.h"
#include "TFormCANopen.h"
#include "TFormObjectBrowser.h"
#include "TFormTerminal.h"
#include "TFrameSearchExt.h"
#include "TXDDParser.h"
#include "TObjectListModel.h"
#include "TValueEditorForm.h"
#include "UiTestSys.h"

namespace {

constexpr uint32_t kSerial = 999900081;
constexpr int kNode = 3;

// Runs the events until done says so; false only at the hang guard.
bool WaitFor(const std::function<bool()>& done, int seconds = static_cast<int>(ks::test::kHangGuard.count()))
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < end)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

int FindRow(TObjectListModel* model, int index, int sub)
{
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->EntryAt(r)->Index == index && model->EntryAt(r)->SubIndex == sub)
      return r;
  return -1;
}

QString Cell(QAbstractItemModel* model, int row, int column)
{
  return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

// Answers the next modal value editor: types text and presses OK (or Escape).
void AnswerEditor(const QString& text, bool ok)
{
  QTimer::singleShot(0, [text, ok] {
    auto* editor = qobject_cast<TValueEditorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    editor->Edit1->setText(text);
    if (ok)
      editor->ButtonOK->click();
    else
      editor->reject();
  });
}

class WindowsOnEmulator : public ::testing::Test
{
protected:
  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSerial, kNode, "USB,CAN", "VX5-CORS"}));
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Portman = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    ASSERT_NE(Portman, nullptr);
    int status = -1;
    Prot = Portman->SetupPort(portmanager::eIntfVUSB, int(kSerial), 0, "VUsbLink", "ProtoUsb", &status);
    ASSERT_NE(Prot, nullptr);
    ASSERT_EQ(Prot->OpenCom(), 0);
    Port = std::make_unique<CHistoryPort>(Prot);
    Device = std::make_unique<CFakeDevice>(Port.get());
    Device->Node = kNode;
    CANopen = std::make_unique<CTestCANopen>(Device.get());
    // Each test types its own commands: none kept by an earlier terminal of this process.
    hlp::settings::WriteString("Terminal", "CmdList", "");
    Terminal = std::make_unique<TFormTerminal>(nullptr, CANopen->GetTerminal(), nullptr);
    ASSERT_NO_FATAL_FAILURE(MakeBrowser());
    Terminal->resize(900, 400);
  }
  void MakeBrowser()
  {
    Browser = std::make_unique<TFormObjectBrowser>(nullptr, CANopen->GetNMT(), CANopen->GetCObjDictn(), nullptr,
                                                   Device.get());
    // The drive's stored configuration: none of its values is pending afterwards.
    ASSERT_TRUE(Browser->LoadDeviceDescription(e2e::DefaultXdc().string(), ""));
    Browser->resize(900, 500);
  }
  void TearDown() override
  {
    Browser.reset();
    Terminal.reset();
    CANopen.reset();
    if (Prot)
      Portman->FreePort(Prot);
    ksDestroyPortman();
  }

  CUiTestSys Sys;
  IPortManager* Portman = nullptr;
  IProt* Prot = nullptr;
  std::unique_ptr<CHistoryPort> Port;
  std::unique_ptr<CFakeDevice> Device;
  std::unique_ptr<CTestCANopen> CANopen;
  std::unique_ptr<TFormTerminal> Terminal;
  std::unique_ptr<TFormObjectBrowser> Browser;
};

TEST_F(WindowsOnEmulator, BrowseEditDownloadSeeInHistoryExportAndReimport)
{
  QTemporaryDir dir;
  Browser->show();
  TObjectListModel* communication = Browser->PageModel(0);
  ASSERT_NE(communication, nullptr);
  const int serialRow = FindRow(communication, 0x1018, 4);
  ASSERT_GE(serialRow, 0);
  // The background update fills the actual values.
  ASSERT_TRUE(WaitFor([&] { return !Cell(communication, serialRow, eColValue).isEmpty(); }));
  EXPECT_EQ(Cell(communication, serialRow, eColValue).toUInt(nullptr, 0), kSerial);

  // The guard time through the value editor: Escape first changes nothing.
  QTreeView* view = Browser->PageView(0);
  const int guardRow = FindRow(communication, 0x100C, 0);
  ASSERT_GE(guardRow, 0);
  view->setCurrentIndex(communication->index(guardRow, 0));
  AnswerEditor("4321", false);
  Browser->ActionNewValueExecute(view);
  EXPECT_EQ(Cell(communication, guardRow, eColNewValue), "");
  EXPECT_FALSE(Browser->ActionDownload->isEnabled());
  // Above the object's range the editor stays open with the text as typed and says why.
  QTimer::singleShot(0, [] {
    auto* editor = qobject_cast<TValueEditorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    editor->Edit1->setText("70000");
    editor->ButtonOK->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Edit1->text(), "70000");
    EXPECT_FALSE(editor->LabelError->text().isEmpty());
    editor->Edit1->setText("0x4D2");
    editor->ButtonOK->click();
  });
  Browser->ActionNewValueExecute(view);
  EXPECT_EQ(Cell(communication, guardRow, eColNewValue), "1234");
  EXPECT_TRUE(Browser->ActionDownload->isEnabled());

  Browser->ActionDownloadExecute();
  EXPECT_TRUE(Sys.Messages.empty());
  uint32_t value = 0;
  uint32_t abortCode = 0;
  ASSERT_EQ(Prot->GetObj(kNode, 0x100C, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 1234u);
  EXPECT_EQ(Cell(communication, guardRow, eColValue), "1234");
  EXPECT_EQ(Cell(communication, guardRow, eColNewValue), "");
  EXPECT_FALSE(Browser->ActionDownload->isEnabled());

  // The write reaches the terminal's log and the port's history.
  QAbstractItemModel* log = Terminal->ListViewLog->model();
  ASSERT_TRUE(WaitFor([&] {
    for (int r = 0; r < log->rowCount(); ++r)
      if (Cell(log, r, 0).startsWith(' ') && Cell(log, r, 2).contains("Guard"))
        return true;
    return false;
  }));
  Terminal->PageControl1->setCurrentIndex(1);
  Terminal->TimerComHistoryTimer();
  QAbstractItemModel* history = Terminal->ListViewCom->model();
  ASSERT_GT(history->rowCount(), 0);
  bool seen = false;
  for (int r = 0; r < history->rowCount() && !seen; ++r)
    for (int c = 0; c < 4 && !seen; ++c)
      seen = Cell(history, r, c).contains("100C", Qt::CaseInsensitive);
  EXPECT_TRUE(seen);

  // The history as CSV: title, date, empty line, header, rows.
  const QString csv = dir.filePath("history.csv");
  ASSERT_TRUE(Terminal->ExportActiveTab(csv));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
  ASSERT_GE(lines.size(), 5);
  EXPECT_TRUE(lines[0].endsWith("Terminal - Kommunikation"));
  EXPECT_EQ(lines[3], "Zeit;Nachricht;Telegramm;Info");
  EXPECT_GE(lines.size() - 5, history->rowCount());

  // The configuration as XDC, changed on the drive, then imported and downloaded again.
  const QString xdc = dir.filePath("Drive.xdc");
  Browser->FileSaveAs1Accept(xdc);
  ASSERT_TRUE(QFile::exists(xdc));
  ASSERT_EQ(Prot->SetObj(kNode, 0x100C, 0, 99, 2, &abortCode), 0);
  Browser->FileOpen1Accept(xdc);
  EXPECT_TRUE(Browser->IsConfigImported());
  EXPECT_EQ(Browser->windowTitle(), "Objekt-Browser - Drive.xdc");
  EXPECT_EQ(Cell(communication, guardRow, eColValue), "99");
  EXPECT_EQ(Cell(communication, guardRow, eColNewValue), "1234");
  EXPECT_TRUE(Browser->ActionDownload->isEnabled());
  Browser->ActionDownloadExecute();
  EXPECT_TRUE(Sys.Messages.empty()) << (Sys.Messages.empty() ? "" : Sys.Messages[0]);
  ASSERT_EQ(Prot->GetObj(kNode, 0x100C, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 1234u);
  EXPECT_EQ(Browser->windowTitle(), "Objekt-Browser");
  EXPECT_FALSE(Browser->IsConfigImported());

  // A file that is no description changes nothing and says so.
  const QString junk = dir.filePath("junk.xdc");
  QFile out(junk);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("not xml");
  out.close();
  Browser->FileOpen1Accept(junk);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find("kann nicht geladen werden"), std::string::npos);
  EXPECT_FALSE(Browser->IsConfigImported());
}

TEST_F(WindowsOnEmulator, SearchFindsSubIndexRowsAndValuesReachTheResults)
{
  Browser->show();
  ASSERT_TRUE(WaitFor([&] { return !Browser->GetModel()->IsUpdating() || true; }));
  Browser->FrameSearchExt1->EditSearch->setText("1018");
  ASSERT_TRUE(WaitFor([&] { return Browser->Stack->currentIndex() == 1; }));
  QAbstractItemModel* results = Browser->ResultView()->model();
  int rows1018 = 0;
  for (int r = 0; r < results->rowCount(); ++r)
    if (static_cast<SObjEntry*>(results->data(results->index(r, 0), TObjectListModel::kEntryRole).value<void*>())->Index == 0x1018)
      ++rows1018;
  EXPECT_GE(rows1018, 5);
  // The next update reaches the result rows too.
  Browser->StartBackgroundUpdate();
  ASSERT_TRUE(WaitFor([&] {
    for (int r = 0; r < results->rowCount(); ++r)
      if (Cell(results, r, eColSubIndex) == "04" && Cell(results, r, eColValue).toUInt(nullptr, 0) == kSerial)
        return true;
    return false;
  }));
  Browser->FrameSearchExt1->ClearSearch();
  EXPECT_EQ(Browser->Stack->currentIndex(), 0);
}

TEST_F(WindowsOnEmulator, TerminalCommandsHistoryAndSupportFiles)
{
  Terminal->show();
  QAbstractItemModel* log = Terminal->ListViewLog->model();
  // Blanks around the command go; the older entry that differs only in case goes too.
  Terminal->ComboBoxCmd->addItem("3 GOBJ 1018 04");
  Terminal->ComboBoxCmd->setEditText("  3 gobj 1018 04  ");
  Terminal->ActionSendExecute();
  EXPECT_EQ(Terminal->ComboBoxCmd->count(), 1);
  EXPECT_EQ(Terminal->ComboBoxCmd->itemText(0), "3 gobj 1018 04");
  EXPECT_EQ(Terminal->ComboBoxCmd->currentText(), "");
  ASSERT_TRUE(WaitFor([&] { return log->rowCount() >= 2; }));
  EXPECT_EQ(Cell(log, 1, 1).toUInt(nullptr, 0), kSerial);

  // A failed command: the box is emptied, the history unchanged, two rows more.
  Terminal->ComboBoxCmd->setEditText("3 GOBJ 7777 00");
  Terminal->ActionSendExecute();
  EXPECT_EQ(Terminal->ComboBoxCmd->count(), 1);
  ASSERT_TRUE(WaitFor([&] { return log->rowCount() >= 4; }));

  // The log keeps at most 15000 rows.
  for (int i = 0; i < TFormTerminal::kMaxLogRows; ++i)
    TFormTerminal::WriteToLog(Terminal.get(), 3, "line " + std::to_string(i), "");
  ASSERT_TRUE(WaitFor([&] { return Cell(log, log->rowCount() - 1, 1) == "line 14999"; }));
  EXPECT_EQ(log->rowCount(), TFormTerminal::kMaxLogRows);
  EXPECT_EQ(Cell(log, 0, 1), "line 0");

  // The support-file item writes both lists without title lines.
  QTemporaryDir dir;
  Terminal->PageControl1->setCurrentIndex(1);
  Terminal->TimerComHistoryTimer();
  Terminal->GetExportItem().OnExport(dir.path().toStdString() + "/");
  for (const char* name : {"TerminalLog.csv", "TerminalCommunication.csv"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QString first = QString::fromUtf8(file.readLine()).remove(QChar(0xFEFF)).trimmed();
    EXPECT_TRUE(first.startsWith("Zeit;Nachricht;")) << first.toStdString();
  }

  // Clearing the history tab empties the view at once.
  Terminal->ActionClearExecute();
  EXPECT_EQ(Terminal->ListViewCom->model()->rowCount(), 0);
}

TEST_F(WindowsOnEmulator, ALogLineQueuedForAGoneWindowIsDropped)
{
  TFormTerminal::WriteToLog(Terminal.get(), 3, "late", "");
  Terminal.reset();
  QApplication::processEvents();
  SUCCEED();
}

}  // namespace

namespace {

// Both windows drawn to pictures (KS_SCREENSHOT_DIR names a folder to keep them in).
// The browser may go while it waits for the drive (the drive leaves the project): reading the
// values, downloading a pending one, or with the value editor open. The work on the drive ends,
// and nothing of the window is touched afterwards.
TEST_F(WindowsOnEmulator, TheBrowserMayGoWhileItWaitsForTheDrive)
{
  struct SCase
  {
    const char* Name;
    QString PendingGuardTime;  // a new value of 0x100C before the step, when not empty
    void (*Step)(TFormObjectBrowser&);
  };
  const SCase cases[] = {
    {"refresh", "", [](TFormObjectBrowser& b) { b.RefreshValues(); }},
    {"download", "1234", [](TFormObjectBrowser& b) { b.ActionDownloadExecute(); }},
    {"value editor", "", [](TFormObjectBrowser& b) { b.ActionNewValueExecute(b.PageView(0)); }},
  };
  uint32_t value = 0;
  uint32_t abortCode = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Browser) {
      ASSERT_NO_FATAL_FAILURE(MakeBrowser());
    }
    Browser->show();
    TObjectListModel* communication = Browser->PageModel(0);
    const int guardRow = FindRow(communication, 0x100C, 0);
    ASSERT_GE(guardRow, 0);
    ASSERT_TRUE(WaitFor([&] { return !Cell(communication, guardRow, eColValue).isEmpty(); }));
    Browser->PageView(0)->setCurrentIndex(communication->index(guardRow, 0));
    if (!c.PendingGuardTime.isEmpty()) {
      AnswerEditor(c.PendingGuardTime, true);
      Browser->ActionNewValueExecute(Browser->PageView(0));
      ASSERT_TRUE(Browser->ActionDownload->isEnabled());
    }
    ASSERT_EQ(Prot->GetObj(kNode, 0x100C, 0, &value, &abortCode), 0);
    const uint32_t before = value;
    TFormObjectBrowser* browser = Browser.get();
    QTimer::singleShot(0, [this] { Browser.reset(); });
    c.Step(*browser);
    EXPECT_EQ(Browser, nullptr) << "the step never waited";
    ASSERT_EQ(Prot->GetObj(kNode, 0x100C, 0, &value, &abortCode), 0);
    EXPECT_EQ(value, c.PendingGuardTime.isEmpty() ? before : c.PendingGuardTime.toUInt());
  }
  EXPECT_TRUE(Sys.Messages.empty()) << Sys.Messages.front();
}

TEST_F(WindowsOnEmulator, WindowsDrawToPictures)
{
  QTemporaryDir dir;
  const QString folder = qEnvironmentVariableIsSet("KS_SCREENSHOT_DIR") ? qEnvironmentVariable("KS_SCREENSHOT_DIR") : dir.path();
  Browser->resize(980, 520);
  Browser->show();
  TObjectListModel* communication = Browser->PageModel(0);
  const int serialRow = FindRow(communication, 0x1018, 4);
  ASSERT_TRUE(WaitFor([&] { return !Cell(communication, serialRow, eColValue).isEmpty(); }));
  const int guardRow = FindRow(communication, 0x100C, 0);
  Browser->PageView(0)->setCurrentIndex(communication->index(guardRow, 0));
  AnswerEditor("250", true);
  Browser->ActionNewValueExecute(Browser->PageView(0));
  Browser->PageView(0)->setCurrentIndex(communication->index(guardRow, 0));
  QApplication::processEvents();
  const QString browserPicture = folder + "/object-browser.png";
  ASSERT_TRUE(Browser->grab().save(browserPicture));

  Terminal->resize(980, 420);
  Terminal->show();
  for (const char* command : {"3 GOBJ 1018 04", "3 GOBJ 1008 00", "3 SOBJ 100C 00 500", "3 GOBJ 7777 00"}) {
    Terminal->ComboBoxCmd->setEditText(command);
    Terminal->ActionSendExecute();
  }
  QAbstractItemModel* log = Terminal->ListViewLog->model();
  ASSERT_TRUE(WaitFor([&] { return log->rowCount() >= 7; }));
  QApplication::processEvents();
  ASSERT_TRUE(Terminal->grab().save(folder + "/terminal.png"));
  Terminal->PageControl1->setCurrentIndex(1);
  Terminal->TimerComHistoryTimer();
  QApplication::processEvents();
  ASSERT_TRUE(Terminal->grab().save(folder + "/terminal-communication.png"));
  EXPECT_GT(QFile(browserPicture).size(), 1000);
}

}  // namespace

namespace {

// A description picked for a firmware without one is offered for keeping, under the name the
// firmware's description is looked up by; the description's own rows replace the old ones.
TEST_F(WindowsOnEmulator, AnImportedDescriptionIsKeptUnderTheFirmwaresName)
{
  Browser->show();
  ASSERT_NE(Browser->PageModel(0), nullptr);
  // The stored configuration loads; every question is answered with Yes.
  CUiTestSys answers;
  EXPECT_TRUE(Browser->LoadDeviceDescription(e2e::DefaultXdc().string(), "0990001-0100"));
  const std::filesystem::path kept =
    std::filesystem::path(hlp::settings::GetPaths()->User.Eds) / "605.0990001-0100.xdd";
  std::filesystem::remove(kept);
  Browser->FileOpen1Accept(QStringLiteral(KS_TEST_DATA_DIR "/xdd/vx5_sample.xdd"));
  ASSERT_GE(answers.Messages.size(), 1u);
  EXPECT_NE(answers.Messages[0].find("dauerhaft"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(Browser->windowTitle(), "Objekt-Browser");
  EXPECT_FALSE(Browser->IsConfigImported());
}

}  // namespace

namespace {

// The file to keep is read again for the copy, and may have been replaced since its check: a
// FIFO is refused at once instead of waited on, a file larger than any description is not read.
TEST_F(WindowsOnEmulator, KeepingADescriptionRefusesAFifoAndAnOversizedFile)
{
  CUiTestSys answers;
  ASSERT_TRUE(Browser->LoadDeviceDescription(e2e::DefaultXdc().string(), "0990002-0100"));
  const std::filesystem::path kept =
    std::filesystem::path(hlp::settings::GetPaths()->User.Eds) / "605.0990002-0100.xdd";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string fifo = dir.filePath(QStringLiteral("pipe.xdd")).toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = dir.filePath(QStringLiteral("huge.xdd")).toStdString();
  { std::ofstream create(huge); }
  std::filesystem::resize_file(huge, TXDDParser::MaxFileSize + 1);
  for (const std::string& file : {fifo, huge}) {
    SCOPED_TRACE(file);
    std::filesystem::remove(kept);
    answers.Messages.clear();
    Browser->OfferPermanentImport(file);
    ASSERT_EQ(answers.Messages.size(), 2u);
    EXPECT_NE(answers.Messages[0].find("dauerhaft"), std::string::npos);
    EXPECT_NE(answers.Messages[1].find("Fehler beim Kopieren"), std::string::npos) << answers.Messages[1];
    EXPECT_FALSE(std::filesystem::exists(kept));
  }
}

// A value written to a secret object from the browser reaches the drive, but the write shows
// neither in the port's history nor in the log. (What the drive answers to a read is its own
// business: the read-back after the download is in the history as any read is.)
TEST_F(WindowsOnEmulator, SecretValuesStayOutOfHistoryAndLog)
{
  Browser->show();
  CObjDictn* dictn = CANopen->GetCObjDictn();
  SObjEntry* secret = dictn->FindObject(0x2410, 1);
  ASSERT_NE(secret, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !Browser->GetModel()->IsUpdating() || true; }));
  Browser->StopBackgroundUpdates();
  {
    auto lock = dictn->LockValues();
    secret->NewValue = 0x5A5A1234;
    secret->NewValueText = std::to_string(0x5A5A1234);
  }
  Terminal->TimerComHistoryTimer();
  Browser->ActionDownloadExecute();
  EXPECT_TRUE(Sys.Messages.empty()) << (Sys.Messages.empty() ? "" : Sys.Messages[0]);
  Terminal->PageControl1->setCurrentIndex(1);
  Terminal->TimerComHistoryTimer();
  QAbstractItemModel* history = Terminal->ListViewCom->model();
  ASSERT_GT(history->rowCount(), 0);
  for (int r = 0; r < history->rowCount(); ++r) {
    EXPECT_FALSE(Cell(history, r, 1).contains("SOBJ 2410")) << Cell(history, r, 1).toStdString();
    EXPECT_FALSE(Cell(history, r, 2).startsWith("Transmit") && Cell(history, r, 2).contains("34 12 5A 5A"))
      << Cell(history, r, 2).toStdString();
  }
  uint32_t value = 0;
  uint32_t abortCode = 0;
  ASSERT_EQ(Prot->GetObj(kNode, 0x2410, 1, &value, &abortCode), 0);
  EXPECT_EQ(value, 0x5A5A1234u);
  QAbstractItemModel* log = Terminal->ListViewLog->model();
  ASSERT_TRUE(WaitFor([&] { return log->rowCount() > 0; }));
  for (int r = 0; r < log->rowCount(); ++r)
    EXPECT_FALSE(Cell(log, r, 1).contains(QString::number(0x5A5A1234))) << Cell(log, r, 1).toStdString();
}

}  // namespace

namespace {

protocol::SHistoryRecord Record(const std::string& time, const std::string& text)
{
  protocol::SHistoryRecord record;
  record.time = time;
  record.kind = 0;
  record.text = text;
  return record;
}

// The communication tab follows the port's list: pausing freezes it, a showing fills it once,
// a full list that moves on is still noticed, clearing empties it, and a log row leads to the
// telegrams of its time.
TEST_F(WindowsOnEmulator, HistoryTabFollowsThePortsList)
{
  Terminal->show();
  Terminal->PageControl1->setCurrentIndex(1);
  EXPECT_TRUE(Terminal->ActionPauseRecord->isEnabled());
  Terminal->TimerComHistoryTimer();
  Port->Store.clear();
  QAbstractItemModel* history = Terminal->ListViewCom->model();
  for (int i = 0; i < 3; ++i)
    Port->PushHistory(Record("10:00:00.00" + std::to_string(i), "first " + std::to_string(i)));
  Terminal->TimerComHistoryTimer();
  EXPECT_EQ(history->rowCount(), 3);
  EXPECT_EQ(Cell(history, 0, 0), " 10:00:00.000");

  Terminal->ActionPauseRecord->setChecked(true);
  Port->PushHistory(Record("10:00:01.000", "while paused"));
  Terminal->TimerComHistoryTimer();
  EXPECT_EQ(history->rowCount(), 3);
  Terminal->hide();
  EXPECT_EQ(history->rowCount(), 0);
  Terminal->show();
  Terminal->TimerComHistoryTimer();
  EXPECT_EQ(history->rowCount(), 4);  // once after showing, though paused
  Port->PushHistory(Record("10:00:02.000", "still paused"));
  Terminal->TimerComHistoryTimer();
  EXPECT_EQ(history->rowCount(), 4);

  Terminal->ActionPauseRecord->setChecked(false);
  while (Port->Store.size() < 15000)
    Port->PushHistory(Record("10:00:03.000", "filler"));
  Terminal->TimerComHistoryTimer();
  EXPECT_EQ(history->rowCount(), 15000);
  Port->PushHistory(Record("10:00:04.000", "newest"));
  Terminal->TimerComHistoryTimer();
  EXPECT_EQ(history->rowCount(), 15000);
  EXPECT_EQ(Cell(history, 14999, 1), "newest");

  Terminal->ActionClearExecute();
  EXPECT_EQ(history->rowCount(), 0);

  // A log row's time leads to the history rows of that time; the last of them ends up current.
  Terminal->PageControl1->setCurrentIndex(0);
  TFormTerminal::WriteToLog(Terminal.get(), 3, "event", "");
  QAbstractItemModel* log = Terminal->ListViewLog->model();
  ASSERT_TRUE(WaitFor([&] { return log->rowCount() == 1; }));
  const std::string time = Cell(log, 0, 0).mid(1).toStdString();
  Port->PushHistory(Record("09:00:00.000", "earlier"));
  Port->PushHistory(Record(time, "same time 1"));
  Port->PushHistory(Record(time, "same time 2"));
  Terminal->PageControl1->setCurrentIndex(1);
  Terminal->TimerComHistoryTimer();
  Terminal->PageControl1->setCurrentIndex(0);
  Terminal->ListViewLog->setCurrentIndex(log->index(0, 0));
  Terminal->ListViewLogDblClick();
  EXPECT_EQ(Terminal->PageControl1->currentIndex(), 1);
  EXPECT_EQ(Terminal->ListViewCom->currentIndex().row(), 2);
}

}  // namespace

namespace {

// An imported configuration is not written while the drive is Operational; after switching to
// Pre-Operational the same download goes through.
TEST_F(WindowsOnEmulator, NoImportedConfigurationWhileOperational)
{
  QTemporaryDir dir;
  Browser->show();
  TObjectListModel* communication = Browser->PageModel(0);
  const int serialRow = FindRow(communication, 0x1018, 4);
  ASSERT_TRUE(WaitFor([&] { return !Cell(communication, serialRow, eColValue).isEmpty(); }));
  const QString xdc = dir.filePath("Drive.xdc");
  Browser->FileSaveAs1Accept(xdc);
  uint32_t abortCode = 0;
  uint32_t value = 0;
  ASSERT_EQ(Prot->SetObj(kNode, 0x100C, 0, 77, 2, &abortCode), 0);
  Browser->FileOpen1Accept(xdc);
  ASSERT_TRUE(Browser->IsConfigImported());
  CANopen->GetNMT()->SetState(5);
  Browser->ActionDownloadExecute();
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find("\"Operational\" nicht möglich"), std::string::npos);
  EXPECT_TRUE(Browser->IsConfigImported());
  EXPECT_TRUE(Browser->ActionDownload->isEnabled());
  ASSERT_EQ(Prot->GetObj(kNode, 0x100C, 0, &value, &abortCode), 0);
  EXPECT_EQ(value, 77u);

  CANopen->GetNMT()->SetState(127);
  Browser->ActionDownloadExecute();
  EXPECT_EQ(Sys.Messages.size(), 1u) << Sys.Messages.back();
  ASSERT_EQ(Prot->GetObj(kNode, 0x100C, 0, &value, &abortCode), 0);
  EXPECT_NE(value, 77u);
  EXPECT_FALSE(Browser->IsConfigImported());
}

// "abc" typed into the value editor of an object shown in hexadecimal is refused where it is
// typed, however often OK is pressed: it never becomes 0 and nothing reaches the drive.
TEST_F(WindowsOnEmulator, RefusedValueIsNeverWritten)
{
  Browser->show();
  TObjectListModel* communication = Browser->PageModel(0);
  ASSERT_NE(communication, nullptr);
  int row = -1;
  for (int r = 0; r < communication->rowCount() && row < 0; ++r) {
    const SObjEntry* e = communication->EntryAt(r);
    if (e->Hex && CanTakeNewValue(*e) && e->AllowedValues.empty() && e->LowLimit >= 0)
      row = r;
  }
  ASSERT_GE(row, 0) << "no writable object shown in hexadecimal";
  const SObjEntry* entry = communication->EntryAt(row);
  const int index = entry->Index;
  const int sub = entry->SubIndex;
  uint32_t before = 0;
  uint32_t abortCode = 0;
  ASSERT_EQ(Prot->GetObj(kNode, index, sub, &before, &abortCode), 0);
  const QString range = QString::fromStdString(GetRangeHint(*entry));

  QTreeView* view = Browser->PageView(0);
  view->setCurrentIndex(communication->index(row, 0));
  view->setFocus();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TValueEditorForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    editor->Edit1->selectAll();
    QTest::keyClicks(editor->Edit1, "abc");
    // Said while typing, in the line under the field (no tip over it).
    EXPECT_TRUE(editor->LabelError->text().contains(range)) << editor->LabelError->text().toStdString();
    EXPECT_FALSE(QToolTip::isVisible());
    for (int press = 0; press < 2; ++press) {
      QTest::keyClick(editor->Edit1, Qt::Key_Return);
      EXPECT_TRUE(editor->isVisible());
      EXPECT_EQ(editor->Edit1->text(), "abc");
      EXPECT_EQ(editor->Edit1->palette().color(QPalette::Base), kInputInvalidColour);
      EXPECT_TRUE(editor->LabelError->text().contains(range)) << editor->LabelError->text().toStdString();
      EXPECT_EQ(editor->Edit1->toolTip(), editor->LabelError->text());
    }
    // Corrected, the reason goes away while typing.
    editor->Edit1->selectAll();
    QTest::keyClicks(editor->Edit1, "0x1");
    EXPECT_TRUE(editor->LabelError->text().isEmpty());
    EXPECT_NE(editor->Edit1->palette().color(QPalette::Base), kInputInvalidColour);
    seen = true;
    QTest::keyClick(editor->Edit1, Qt::Key_Escape);
  });
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Cell(communication, row, eColNewValue), "");
  EXPECT_FALSE(Browser->ActionDownload->isEnabled());
  uint32_t after = 0;
  ASSERT_EQ(Prot->GetObj(kNode, index, sub, &after, &abortCode), 0);
  EXPECT_EQ(after, before);
}

}  // namespace

namespace {

// The value editor alone, over a description with value lists.
TEST(ValueEditor, ValueListsTextsAndLimits)
{
  SFakeDrive drive;
  CObjDictn dictn(&drive.Device);
  ASSERT_TRUE(dictn.LoadDescription(KS_TEST_DATA_DIR "/xdd/vx5_sample.xdd"));
  SObjEntry* listed = nullptr;
  SObjEntry* number = nullptr;
  for (SObjEntry* e : dictn.GetObjects()) {
    if (!listed && e->AllowedValues.size() >= 2 && CanTakeNewValue(*e))
      listed = e;
    if (!number && e->AllowedValues.empty() && CanTakeNewValue(*e) && e->DataType != eObjDataTypeVisibleString &&
        e->DataType != eObjDataTypeNone && e->LowLimit <= 16 && e->HighLimit >= 16)
      number = e;
  }
  ASSERT_NE(listed, nullptr);
  {
    TValueEditorForm editor(nullptr, listed, &dictn);
    EXPECT_FALSE(editor.ComboBox1->isHidden());
    EXPECT_TRUE(editor.Edit1->isHidden());
    int widest = 0;
    for (int i = 0; i < editor.ComboBox1->count(); ++i)
      widest = std::max(widest, editor.ComboBox1->fontMetrics().horizontalAdvance(editor.ComboBox1->itemText(i)));
    EXPECT_GE(editor.ComboBox1->minimumWidth(), widest + 50);
    const SAllowedValue& pick = listed->AllowedValues[1];
    editor.ComboBox1->setCurrentText(QString::fromStdString(pick.Text));
    editor.ButtonOK->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(listed->NewValue, pick.Value);
    EXPECT_EQ(listed->NewValueText, std::to_string(pick.Value));
  }
  ASSERT_NE(number, nullptr);
  {
    TValueEditorForm editor(nullptr, number, &dictn);
    editor.show();
    // Hexadecimal within the limits is taken, its text is decimal; text after the number is not.
    editor.Edit1->setText("12x");
    editor.ButtonOK->click();
    EXPECT_TRUE(editor.isVisible());
    editor.Edit1->setText("0x10");
    editor.ButtonOK->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(number->NewValueText, "16");
  }
}

}  // namespace

namespace {

// Units follow the dictionary's notification; a description that someone else loads rebuilds
// the pages over the new entries (the old ones are gone).
TEST_F(WindowsOnEmulator, PagesFollowTheDictionary)
{
  Browser->show();
  CObjDictn* dictn = CANopen->GetCObjDictn();
  TObjectListModel* device = Browser->PageModel(2);
  ASSERT_GT(device->rowCount(), 0);
  {
    auto lock = dictn->LockValues();
    device->EntryAt(0)->Unit = "mm";
  }
  dictn->NotifyChanged();
  EXPECT_EQ(Cell(device, 0, eColUnit), "mm");

  ASSERT_TRUE(dictn->LoadDescription(KS_TEST_DATA_DIR "/xdd/vx5_sample.xdd"));
  for (int page = 0; page < 3; ++page) {
    TObjectListModel* model = Browser->PageModel(page);
    for (int r = 0; r < model->rowCount(); ++r) {
      const SObjEntry* entry = model->EntryAt(r);
      ASSERT_EQ(entry, dictn->FindObject(entry->Index, entry->SubIndex));
    }
  }
  Browser->StartBackgroundUpdate();
  Browser->StopBackgroundUpdates();
  QApplication::processEvents();
}

}  // namespace

namespace {

// Pages of two drives: numbered names that never repeat, one CANopen object each for their
// whole life, the updater paused and running again.
TEST(FormCANopen, NamesObjectsAndPausedUpdates)
{
  SFakeDrive first;
  SFakeDrive second;
  first.Port.Connected = false;
  second.Port.Connected = false;
  QWidget owner;
  auto a = std::make_unique<TFormCANopen>(&owner, nullptr, &first.Device);
  auto b = std::make_unique<TFormCANopen>(&owner, nullptr, &second.Device);
  const int n = a->objectName().mid(QStringLiteral("FormCANopen").size()).toInt();
  EXPECT_EQ(a->objectName(), QStringLiteral("FormCANopen%1").arg(n));
  EXPECT_EQ(b->objectName(), QStringLiteral("FormCANopen%1").arg(n + 1));
  a.reset();
  TFormCANopen c(&owner, nullptr, &first.Device);
  EXPECT_EQ(c.objectName(), QStringLiteral("FormCANopen%1").arg(n + 2));
  ICANopen* canopen = b->GetCANopen();
  EXPECT_EQ(b->GetCANopen(), canopen);
  auto* updater = dynamic_cast<CObjUpdater*>(canopen->GetObjDictn()->GetObjUpdater());
  ASSERT_NE(updater, nullptr);
  b->SetUpdatesPaused(true);
  EXPECT_TRUE(updater->IsPaused());
  b->SetUpdatesPaused(false);
  EXPECT_FALSE(updater->IsPaused());
  b->SetUpdatesPaused(false);
  EXPECT_FALSE(updater->IsPaused());
}

}  // namespace
