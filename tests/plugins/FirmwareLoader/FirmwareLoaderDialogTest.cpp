// The firmware update dialog under the offscreen platform: the update check shows what the
// workflow found, a run goes to its own thread and its reports reach the window while the GUI
// thread stays free, the host's configuration steps follow the workflow's answer, a drive that
// stays away ends the run as aborted, and the dialog refuses to close while a run is under way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>

#include "DownloadStarterVX5.h"
#include "E2eVirtualDevice.h"
#include "FirmwareTestFiles.h"
#include "HangGuard.h"
#include "ISys.h"
#include "PluginLoader.h"
#include "ControllerPageStub.h"
#include "DeviceStub.h"
#include "KsPluginApi.h"
#include "ScriptedVX5Bootloader.h"
#include "ScriptedVX5Link.h"
#include "SharedLibrary.h"
#include "SilentPort.h"
#include "StringTable.h"
#include "TFormFirmwareLoader.h"

using namespace firmware;
using namespace firmware_test;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSerial = 999900533;

// Records the messages of the module's ISys instead of showing them.
class CRecordingSys final : public ISys
{
public:
  void Delay(unsigned ms, bool sleep) const override { GetSysBefore().Delay(ms, sleep); }
  bool ShowMessage(const std::string& text, unsigned, unsigned) const override
  {
    Messages.push_back(text);
    return false;
  }
  std::unique_ptr<ITimer> CreateTimer(TSysCallback c, void* x, int ms) const override
  {
    return GetSysBefore().CreateTimer(c, x, ms);
  }
  std::unique_ptr<IThread> CreateThread(TSysCallback c, void* x, int m) const override
  {
    return GetSysBefore().CreateThread(c, x, m);
  }
  bool IsMainThread() const override { return GetSysBefore().IsMainThread(); }
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override { GetSysBefore().Queue(std::move(call)); }
  bool Synchronize(TSysCall call) const override { return GetSysBefore().Synchronize(std::move(call)); }

  ISys* Before = &GetSys();
  mutable std::vector<std::string> Messages;

private:
  ISys& GetSysBefore() const { return *Before; }
};

// Installs the ISys for the scope.
class CSysScope
{
public:
  explicit CSysScope(CRecordingSys* sys) : Before(sys->Before) { SetSys(sys); }
  ~CSysScope() { SetSys(Before); }

private:
  ISys* Before;
};
constexpr int kNode = 7;

class CDialogDevice final : public CDeviceStub
{
public:
  explicit CDialogDevice(IPort* port) : CDeviceStub(port)
  {
    Serial = kSerial;
    Node = kNode;
    Firmware = "0110.05K03";
  }
  void SetNodeNumber(int32_t) override {}
  int32_t GetProductState() override { return ProductState; }
  // The workflow reaches the port's protocol for every transfer, on its own thread.
  void NotePriority()
  {
    if (QThread::currentThread() != qApp->thread()) {
      const std::lock_guard<std::mutex> lock(PrioritiesLock);
      WorkerPriorities.push_back(QThread::currentThread()->priority());
    }
  }
  // The drive object tells the project pane and its windows: the GUI thread only.
  void Reconnect() override
  {
    const std::lock_guard<std::mutex> lock(PrioritiesLock);
    ReconnectsOffGui += QThread::currentThread() != qApp->thread() ? 1 : 0;
    ++Reconnects;
  }

  int ProductState = 1;
  std::mutex PrioritiesLock;
  // The priority of each thread other than the GUI thread that used the port's protocol.
  std::vector<QThread::Priority> WorkerPriorities;  // guarded by PrioritiesLock
  int Reconnects = 0;                               // guarded by PrioritiesLock
  int ReconnectsOffGui = 0;                         // guarded by PrioritiesLock
};

// The host's steps run on the GUI thread: they touch the controller page's windows.
class CHost final : public CControllerPageStub
{
public:
  void Save() override { Note("Save"); }
  bool SaveDriveConfiguration() override { return Note("SaveDriveConfiguration"), true; }
  bool ApplyDriveConfiguration() override
  {
    Note("ApplyDriveConfiguration");
    if (OnApply)
      OnApply();
    return ApplyResult;
  }
  void Note(const char* call)
  {
    Calls.push_back(call);
    OffGui += QThread::currentThread() != qApp->thread() ? 1 : 0;
  }
  std::vector<std::string> Calls;
  bool ApplyResult = true;
  int OffGui = 0;
  std::function<void()> OnApply;
};

Bytes FirmwareBin(const std::string& text, size_t size)
{
  Bytes program(size);
  for (size_t i = 0; i < size; ++i)
    program[i] = static_cast<uint8_t>(i * 3);
  return Join({Record('V', 1, Le32(10)), Record('S', 1, Bytes{'V', 'X', '5', '-', '*'}),
               Record('S', 2, Bytes{'H', 'W', '0', '1', '0', '0', '0'}),
               Record('S', 3, Bytes(text.begin(), text.end())), Record('S', 4, Le32(4)),
               Record('S', 6, Join({Le32(kLargeLayoutAddress), program}))});
}

class FirmwareLoaderDialog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(Link.Open(kSerial, kNode));
    Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(*Link.Drive, e2e::CScriptedVX5Bootloader::SIdentity{});
    Port = std::make_unique<CSilentPort>(Link.Prot);
    Device = std::make_unique<CDialogDevice>(Port.get());
    Port->OnProtocol = [this] { Device->NotePriority(); };
    Root = fs::path(std::getenv("HOME")) / "fwdialog";
    fs::remove_all(Root);
    Env.FirmwareFolder = (Root / "Firmware").string() + "/";
    Env.DcfFolder = (Root / "Firmware" / "DCF").string() + "/";
    Env.UserEdsFolder = (Root / "EDS").string() + "/";
    fs::create_directories(Env.UserEdsFolder);
    fs::create_directories(Root / "Drive");
    fs::create_directories(Env.FirmwareFolder);
    Device->Folder = (Root / "Drive").string() + "/";
    const Bytes bin = FirmwareBin("0110.05L03", 1500);
    std::ofstream(Env.FirmwareFolder + "605.0110.05-L03-EK-1.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  }
  void TearDown() override
  {
    Dialog.reset();
    Boot.reset();
    Link.Close();
  }
  TFormFirmwareLoader& Make()
  {
    Dialog = std::make_unique<TFormFirmwareLoader>(
        nullptr, Device.get(), std::make_unique<TDownloadStarterVX5>(Device.get(), Env, SAccessCodes{}));
    Dialog->ShowBox = [this](eMessageKind, const std::string& text) {
      Boxes.push_back(text);
      return false;
    };
    Dialog->Setup(&Host, false);
    Dialog->show();
    return *Dialog;
  }
  template <class T> T* Find(const char* name) { return Dialog->findChild<T*>(QString::fromLatin1(name)); }
  // Makes the dialog, has it check for the update and starts the download.
  TFormFirmwareLoader& StartUpdate()
  {
    auto& dialog = Make();
    Find<QPushButton>("ButtonCheckForUpdate")->click();
    Boot->SetNextAppFirmware("0110.05L03");
    Find<QPushButton>("ButtonDownload")->click();
    return dialog;
  }
  // A drive without the boot loader's command object, whose update runs through the plain
  // download, holding a program-memory key it is given back after the update (or refuses).
  void PlainDownloadDriveWithKey(bool keyRefused)
  {
    Link.Drive->OnRead(0x1023, 0, [] { return e2e::SSdoReply::Refused(e2e::kAbortNoObject); });
    Link.Drive->Store(0x3003, 0, e2e::CScriptedVX5::Bytes(0x5EC2E7, 4));
    Link.Drive->OnWrite(0x3003, 0, [keyRefused](const std::vector<uint8_t>&) {
      return keyRefused ? e2e::SSdoReply::Refused(e2e::kAbortNotNow) : e2e::SSdoReply::Accepted();
    });
  }
  // Keeps the GUI thread serving the run's hand-offs until it ends.
  bool WaitForRun(int ms = 60000)
  {
    QElapsedTimer timer;
    timer.start();
    while (Dialog->IsRunning() && timer.elapsed() < ms)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !Dialog->IsRunning();
  }
  QStringList LogLines() { return Find<QPlainTextEdit>("Memo1")->toPlainText().split(QLatin1Char('\n')); }

  e2e::CScriptedVX5Link Link;
  std::unique_ptr<e2e::CScriptedVX5Bootloader> Boot;
  std::unique_ptr<CSilentPort> Port;
  std::unique_ptr<CDialogDevice> Device;
  std::unique_ptr<TFormFirmwareLoader> Dialog;
  SStarterEnvironment Env;
  fs::path Root;
  CHost Host;
  std::vector<std::string> Boxes;
};

TEST_F(FirmwareLoaderDialog, CheckThenDownloadShowsProgressAndSucceeds)
{
  auto& dialog = Make();
  auto* download = Find<QPushButton>("ButtonDownload");
  EXPECT_FALSE(download->isEnabled());
  Find<QPushButton>("ButtonCheckForUpdate")->click();
  EXPECT_EQ(Find<QLabel>("LabelUpdateInfo")->text().toStdString(),
            "Es ist ein Firmware Update für das ausgewählte Gerät verfügbar:\nGeräte-Firmware = 0110.05K03, "
            "Update-Version = 0110.05L03");
  ASSERT_TRUE(download->isEnabled());
  EXPECT_FALSE(Find<QLabel>("LabelDownloadWarning")->text().isEmpty());
  {
    // The check read the drive on a thread of its own too, at the ordinary priority.
    const std::lock_guard<std::mutex> lock(Device->PrioritiesLock);
    EXPECT_FALSE(Device->WorkerPriorities.empty());
    Device->WorkerPriorities.clear();
  }

  Boot->SetNextAppFirmware("0110.05L03");
  download->click();
  // The run is on its own thread: the window is Running and cannot be closed.
  EXPECT_TRUE(dialog.IsRunning());
  EXPECT_FALSE(Find<QPushButton>("ButtonClose")->isEnabled());
  EXPECT_FALSE(dialog.close());
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(12008)));
  EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 100);
  const QStringList log = LogLines();
  // The engine's log lines in the program's language.
  EXPECT_EQ(log.front(), QStringLiteral("Vorbereitung"));
  EXPECT_EQ(log.back(), QStringLiteral("Fertig!"));
  EXPECT_TRUE(log.contains(QStringLiteral("Im Antrieb gespeichert"))) << log.join(" | ").toStdString();
  for (const QString& line : log)
    EXPECT_FALSE(line.startsWith(QStringLiteral("Error")) || line.startsWith(QStringLiteral("Starting")) ||
                 line.startsWith(QStringLiteral("Device")) || line.startsWith(QStringLiteral("Restart")))
      << line.toStdString();
  // No configuration file in the drive folder: the host writes one before the run.
  EXPECT_EQ(Host.Calls.front(), "SaveDriveConfiguration");
  EXPECT_TRUE(Boxes.empty());
  // The download's own thread ran ahead of the ordinary ones.
  {
    const std::lock_guard<std::mutex> lock(Device->PrioritiesLock);
    ASSERT_FALSE(Device->WorkerPriorities.empty()) << "the workflow reaches the drive on its thread";
    for (const QThread::Priority priority : Device->WorkerPriorities)
      EXPECT_EQ(priority, QThread::HighestPriority);
    // The restarted drive is looked for on the GUI thread: the drive object tells the project
    // pane and the windows that watch it.
    EXPECT_GE(Device->Reconnects, 1);
    EXPECT_EQ(Device->ReconnectsOffGui, 0);
  }
  EXPECT_FALSE(download->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("ButtonClose")->isEnabled());
  EXPECT_EQ(dialog.GetDialogResult(), 1);
  Find<QPushButton>("ButtonClose")->click();
  EXPECT_EQ(dialog.result(), 1);
}

// The check reads the drive on a thread of its own. Its first read is held until the window has
// served a queued call; in that call the window's buttons are off, a second check reads nothing
// and a close is held. The check's result shows once the drive answers, and the close asked for
// is made then.
TEST_F(FirmwareLoaderDialog, TheCheckWaitsForTheDriveOffTheGuiThread)
{
  using e2e::CScriptedVX5;
  std::mutex lock;
  std::condition_variable changed;
  bool armed = true;     // guarded by lock
  bool served = false;   // guarded by lock: the window ran the queued call during the hold
  bool released = false; // guarded by lock
  bool servedInHold = false;
  std::atomic<int> transfers{0};
  auto& dialog = Make();
  struct {
    std::vector<std::string> Enabled;
    int SecondCheckTransfers = -1;
    bool Closed = true;
  } during;
  Link.Drive->SetFaultHook([&](bool, uint16_t, uint8_t) {
    ++transfers;
    std::unique_lock<std::mutex> hold(lock);
    if (!armed)
      return CScriptedVX5::eFault::None;
    armed = false;
    QMetaObject::invokeMethod(
      qApp,
      [&] {
        for (const char* name : {"ButtonCheckForUpdate", "ButtonLoadFirmwareFile", "ButtonDownload", "ButtonClose"})
          if (Find<QPushButton>(name)->isEnabled())
            during.Enabled.push_back(name);
        const int before = transfers;
        dialog.ButtonCheckForUpdateClick();
        during.SecondCheckTransfers = transfers - before;
        during.Closed = dialog.close();
        const std::lock_guard<std::mutex> inner(lock);
        served = released = true;
        changed.notify_all();
      },
      Qt::QueuedConnection);
    // A GUI thread that reads the drive itself never serves the call.
    servedInHold = changed.wait_for(hold, ks::test::kHangGuard, [&] { return served; }) &&
                   changed.wait_for(hold, ks::test::kHangGuard, [&] { return released; });
    return CScriptedVX5::eFault::None;
  });
  Find<QPushButton>("ButtonCheckForUpdate")->click();
  // The queued call runs at the latest now, while everything it uses still lives.
  ks::test::PumpUntil(
    [&] {
      const std::lock_guard<std::mutex> hold(lock);
      return served;
    },
    [] { QApplication::processEvents(QEventLoop::AllEvents, 20); });
  Link.Drive->SetFaultHook(nullptr);
  EXPECT_TRUE(servedInHold) << "the GUI thread waited for the drive";
  EXPECT_TRUE(during.Enabled.empty()) << during.Enabled.front();
  EXPECT_EQ(during.SecondCheckTransfers, 0);
  EXPECT_FALSE(during.Closed);
  EXPECT_EQ(Find<QLabel>("LabelUpdateInfo")->text().toStdString(),
            "Es ist ein Firmware Update für das ausgewählte Gerät verfügbar:\nGeräte-Firmware = 0110.05K03, "
            "Update-Version = 0110.05L03");
  EXPECT_TRUE(Find<QPushButton>("ButtonDownload")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("ButtonCheckForUpdate")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("ButtonClose")->isEnabled());
  EXPECT_TRUE(ks::test::PumpUntil([&] { return !dialog.isVisible(); },
                                  [] { QApplication::processEvents(QEventLoop::AllEvents, 20); }))
    << "the close asked for during the check was lost";
  EXPECT_EQ(dialog.result(), 2);
}

// A drive without a folder: its configuration is saved before the run (the host says that it
// cannot be), whatever file of that name lies where the program was started.
TEST_F(FirmwareLoaderDialog, ADriveWithoutAFolderIsNeverTakenForOneBesideTheProgram)
{
  Device->Folder.clear();
  const fs::path started = fs::current_path();
  fs::create_directories(Root / "Start");
  fs::current_path(Root / "Start");
  std::ofstream(Root / "Start" / "DriveConfiguration.xdc") << "<ISO15745ProfileContainer/>";
  auto& dialog = StartUpdate();
  EXPECT_TRUE(dialog.IsRunning());
  EXPECT_TRUE(WaitForRun());
  fs::current_path(started);
  ASSERT_FALSE(Host.Calls.empty());
  EXPECT_EQ(Host.Calls.front(), "SaveDriveConfiguration");
}

// The update went through, but the drive did not take the user's settings back: the dialog
// says so instead of a plain success, and nothing is saved, which would put the new firmware's
// defaults over the user's configuration in the project.
TEST_F(FirmwareLoaderDialog, SettingsTheDriveDoesNotTakeBackAreSaidAndNothingIsSaved)
{
  Host.ApplyResult = false;
  auto& dialog = StartUpdate();
  ASSERT_TRUE(WaitForRun());
  EXPECT_NE(std::find(Host.Calls.begin(), Host.Calls.end(), "ApplyDriveConfiguration"), Host.Calls.end());
  EXPECT_EQ(std::find(Host.Calls.begin(), Host.Calls.end(), "Save"), Host.Calls.end()) << "saved over the project";
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(17201)));
  EXPECT_FALSE(LogLines().contains(QStringLiteral("Benutzereinstellungen werden gespeichert")));
  // The firmware is new all the same: the main window looks at its drives again.
  EXPECT_EQ(dialog.GetDialogResult(), 1);
}

// The program memory key the drive held before the update is written back with the settings;
// a drive that does not take it back runs with its program memory open, and the user is told
// so instead of a plain success.
TEST_F(FirmwareLoaderDialog, AProgramKeyTheDriveDoesNotTakeBackIsSaid)
{
  using e2e::CScriptedVX5;
  // A drive without the boot loader's command object: its update runs through the plain download.
  Link.Drive->OnRead(0x1023, 0, [] { return e2e::SSdoReply::Refused(e2e::kAbortNoObject); });
  Link.Drive->Store(0x3003, 0, CScriptedVX5::Bytes(0x5EC2E7, 4));
  int keyWrites = 0;
  Link.Drive->OnWrite(0x3003, 0, [&keyWrites](const std::vector<uint8_t>&) {
    ++keyWrites;
    return e2e::SSdoReply::Refused(e2e::kAbortNotNow);
  });
  auto& dialog = StartUpdate();
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(keyWrites, 1);
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(18403)));
  EXPECT_EQ(LogLines().filter(QStringLiteral("Fehler: ") + QString::fromStdString(platform::LoadString(18403))).size(), 1)
    << LogLines().join(" | ").toStdString();
  // The settings went back: they are saved, and the firmware is new all the same.
  EXPECT_NE(std::find(Host.Calls.begin(), Host.Calls.end(), "Save"), Host.Calls.end());
  EXPECT_EQ(dialog.GetDialogResult(), 1);
}

// The settings written back after the update live in the drive's working values until they are
// stored: the drive is restarted only after the store, whether or not it took its key back, and a
// drive that refuses the store is not restarted, nor saved over the project's configuration.
struct SSettingsStoreCase {
  const char* Name;
  bool KeyRefused;    // 0x3003.0
  bool StoreRefused;  // 0x1010.1
  int Text;           // the run's result text
};

class FirmwareLoaderSettingsStore : public FirmwareLoaderDialog, public ::testing::WithParamInterface<SSettingsStoreCase>
{
};

TEST_P(FirmwareLoaderSettingsStore, TheDriveIsRestartedOnlyWithItsSettingsStored)
{
  const SSettingsStoreCase& c = GetParam();
  PlainDownloadDriveWithKey(c.KeyRefused);
  std::mutex lock;
  bool applied = false;      // guarded by lock
  int stores = 0;            // guarded by lock: taken since the apply
  int resets = 0;            // guarded by lock: since the apply
  int storesAtReset = -1;    // guarded by lock: before the first of them
  Host.OnApply = [&] {
    const std::lock_guard<std::mutex> hold(lock);
    applied = true;
    Link.Drive->OnWrite(0x1010, 1, [&, refused = c.StoreRefused](const std::vector<uint8_t>&) {
      if (refused)
        return e2e::SSdoReply::Refused(e2e::kAbortNotNow);
      const std::lock_guard<std::mutex> inner(lock);
      ++stores;
      return e2e::SSdoReply::Accepted();
    });
  };
  Link.Drive->SetNmtHook([&](uint8_t command, uint8_t) {
    const std::lock_guard<std::mutex> hold(lock);
    if (applied && command == 0x81 && resets++ == 0)
      storesAtReset = stores;
    return false;
  });
  auto& dialog = StartUpdate();
  ASSERT_TRUE(WaitForRun());
  Link.Drive->SetNmtHook(nullptr);
  const bool saved = std::find(Host.Calls.begin(), Host.Calls.end(), "Save") != Host.Calls.end();
  {
    const std::lock_guard<std::mutex> hold(lock);
    ASSERT_TRUE(applied);
    if (c.StoreRefused) {
      EXPECT_EQ(resets, 0) << "restarted on settings it did not store";
      EXPECT_FALSE(saved) << "the drive's values saved over the project's configuration";
    } else {
      EXPECT_EQ(storesAtReset, 1) << "restarted before the settings were stored";
      EXPECT_TRUE(saved);
    }
  }
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text().toStdString(), platform::LoadString(c.Text));
  EXPECT_EQ(LogLines().filter(QString::fromStdString(platform::LoadString(c.Text))).size(), 1)
    << LogLines().join(" | ").toStdString();
  // The firmware is new all the same.
  EXPECT_EQ(dialog.GetDialogResult(), 1);
}

INSTANTIATE_TEST_SUITE_P(, FirmwareLoaderSettingsStore,
                         ::testing::Values(SSettingsStoreCase{"KeyRefused", true, false, 18403},
                                           SSettingsStoreCase{"StoreRefused", false, true, 18762},
                                           SSettingsStoreCase{"BothRefused", true, true, 18763}),
                         [](const ::testing::TestParamInfo<SSettingsStoreCase>& info) { return info.param.Name; });

// The drive's restart after its settings went back (it takes its stored key with it) is waited
// for off the GUI thread: the scripted drive holds its NMT reset until the window has served a
// queued call and the test has tried to close it. A drive that answers then ends the run as
// success; one that never comes back ends it with the text that says so, and nothing else is read
// from it.
struct SHeldRestartCase {
  const char* Name;
  bool Away;  // the drive never comes back from the restart
  int Text;   // the run's result text
};

class FirmwareLoaderHeldRestart : public FirmwareLoaderDialog, public ::testing::WithParamInterface<SHeldRestartCase>
{
};

TEST_P(FirmwareLoaderHeldRestart, TheRestartAfterTheSettingsWentBackIsWaitedForOffTheGuiThread)
{
  const SHeldRestartCase& c = GetParam();
  PlainDownloadDriveWithKey(false);
  std::mutex lock;
  std::condition_variable changed;
  bool armed = false;     // guarded by lock: the settings went back, the restart comes next
  bool served = false;    // guarded by lock: the GUI thread ran a call queued during the hold
  bool released = false;  // guarded by lock
  int resetsHeld = 0;     // guarded by lock
  Host.OnApply = [&] {
    const std::lock_guard<std::mutex> hold(lock);
    armed = true;
  };
  Link.Drive->SetNmtHook([&, away = c.Away](uint8_t command, uint8_t) {
    std::unique_lock<std::mutex> hold(lock);
    if (!armed || command != 0x81)
      return false;
    armed = false;
    ++resetsHeld;
    QMetaObject::invokeMethod(
      qApp,
      [&] {
        const std::lock_guard<std::mutex> inner(lock);
        served = true;
        changed.notify_all();
      },
      Qt::QueuedConnection);
    // A GUI thread that waits for the restart itself never serves the call.
    if (changed.wait_for(hold, ks::test::kHangGuard, [&] { return served; }))
      changed.wait_for(hold, ks::test::kHangGuard, [&] { return released; });
    if (!away)
      return false;
    Link.Drive->SetGone(true);
    return true;
  });
  auto& dialog = StartUpdate();
  const bool held = ks::test::PumpUntil(
    [&] {
      const std::lock_guard<std::mutex> hold(lock);
      return served;
    },
    [] { QApplication::processEvents(QEventLoop::AllEvents, 20); });
  EXPECT_TRUE(held) << "the GUI thread waited for the restart";
  // During the wait: the run goes on, nothing claims success, the window cannot be closed and
  // nothing that starts or changes something can be clicked.
  EXPECT_TRUE(dialog.IsRunning());
  EXPECT_NE(Find<QLabel>("LabelDownloadInfo")->text().toStdString(), platform::LoadString(12008));
  EXPECT_FALSE(dialog.close());
  static_cast<QDialog&>(dialog).reject();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.IsRunning());
  for (const char* button : {"ButtonCheckForUpdate", "ButtonLoadFirmwareFile", "ButtonDownload", "ButtonClose"})
    EXPECT_FALSE(Find<QPushButton>(button)->isEnabled()) << button;
  EXPECT_EQ(std::find(Host.Calls.begin(), Host.Calls.end(), "Save"), Host.Calls.end()) << "saved before the restart";
  {
    const std::lock_guard<std::mutex> hold(lock);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(WaitForRun());
  Link.Drive->SetNmtHook(nullptr);
  {
    const std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(resetsHeld, 1);
  }
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text().toStdString(), platform::LoadString(c.Text));
  const QStringList log = LogLines();
  EXPECT_EQ(log.filter(QString::fromStdString(platform::LoadString(18660))).size(), c.Away ? 1 : 0)
    << log.join(" | ").toStdString();
  EXPECT_EQ(log.back(), QStringLiteral("Fertig!"));
  // The settings went into the drive before its restart: they are saved all the same, by the
  // host on the GUI thread.
  ASSERT_FALSE(Host.Calls.empty());
  EXPECT_EQ(Host.Calls.back(), "Save");
  EXPECT_EQ(Host.OffGui, 0);
  // The firmware is new either way: the main window looks at its drives again.
  EXPECT_EQ(dialog.GetDialogResult(), 1);
  Find<QPushButton>("ButtonClose")->click();
  EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(, FirmwareLoaderHeldRestart,
                         ::testing::Values(SHeldRestartCase{"AnswersAfterTheHold", false, 12008},
                                           SHeldRestartCase{"NeverComesBack", true, 18660}),
                         [](const ::testing::TestParamInfo<SHeldRestartCase>& info) { return info.param.Name; });

// Inside the run's waits, each time the GUI thread is free: the buttons clicked again (their
// handlers called, as a shortcut might), the dialog closed and escaped. None of it starts
// anything on the drive or ends the run; a removal of the drive waits for the run.
TEST_F(FirmwareLoaderDialog, ClicksAndClosesDuringARunReachNothing)
{
  auto& dialog = Make();
  Find<QPushButton>("ButtonCheckForUpdate")->click();
  ASSERT_TRUE(Find<QPushButton>("ButtonDownload")->isEnabled());
  int picked = 0;
  dialog.PickFile = [&](const QString&) {
    ++picked;
    return std::string();
  };
  // The protocol used from inside the clicks below: a second operation on the workflow.
  std::atomic<int> clickUses{0};
  std::atomic<bool> clicking{false};
  Port->OnProtocol = [&] {
    Device->NotePriority();
    if (clicking && QThread::currentThread() == qApp->thread())
      ++clickUses;
  };
  Boot->SetNextAppFirmware("0110.05L03");
  Find<QPushButton>("ButtonDownload")->click();
  int rounds = 0;
  QElapsedTimer timer;
  timer.start();
  while (dialog.IsRunning() && timer.elapsed() < 60000) {
    EXPECT_TRUE(GetSys().IsWaiting()) << "a removal of the drive is held";
    clicking = true;
    dialog.ButtonDownloadClick();
    dialog.ButtonCheckForUpdateClick();
    dialog.ButtonLoadFirmwareFileClick();
    clicking = false;
    EXPECT_FALSE(dialog.close());
    static_cast<QDialog&>(dialog).reject();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    ++rounds;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_FALSE(dialog.IsRunning());
  EXPECT_GT(rounds, 0);
  EXPECT_EQ(picked, 0);
  EXPECT_EQ(clickUses, 0);
  EXPECT_FALSE(GetSys().IsWaiting());
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(12008)));
  EXPECT_EQ(dialog.GetDialogResult(), 1);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_TRUE(dialog.isVisible());
  Find<QPushButton>("ButtonClose")->click();
  EXPECT_FALSE(dialog.isVisible());
}

// The configuration data left by an update (the firmware is current): their restore with a
// value the drive refuses ends as failed and keeps the file; once the drive takes it, it succeeds.
TEST_F(FirmwareLoaderDialog, ARestoreOfTheFactoryDataThatFailsEndsAsFailed)
{
  fs::remove(Env.FirmwareFolder + "605.0110.05-L03-EK-1.bin");
  const Bytes bin = FirmwareBin("0110.05K03", 1500);
  std::ofstream(Env.FirmwareFolder + "605.0110.05-K03-EK-1.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  std::ifstream in(e2e::DefaultXdc(), std::ios::binary);
  const std::string factory =
      FactoryFileText(std::string(std::istreambuf_iterator<char>(in), {}), 20);
  ASSERT_FALSE(factory.empty());
  const fs::path file = fs::path(Env.UserEdsFolder) / "4711_Fact.xdc";
  std::ofstream(file, std::ios::binary) << factory;
  std::ofstream(Device->Folder + "DriveConfiguration.xdc") << "<x/>";
  Link.Drive->OnWrite(0x2332, 0, [](const std::vector<uint8_t>&) {
    return e2e::SSdoReply::Refused(e2e::kAbortValueRange);
  });
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "taken");
    if (!refused)
      Link.Drive->RemoveHooks(0x2332, 0);
    Boxes.clear();
    auto& dialog = Make();
    Find<QPushButton>("ButtonCheckForUpdate")->click();
    ASSERT_EQ(Find<QLabel>("LabelUpdateInfo")->text(), QString::fromStdString(platform::LoadString(12005)));
    Find<QPushButton>("ButtonDownload")->click();
    ASSERT_TRUE(WaitForRun());
    if (refused) {
      EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(12011)));
      EXPECT_NE(dialog.GetDialogResult(), 1);
      ASSERT_EQ(Boxes.size(), 1u);
      EXPECT_EQ(Boxes[0].rfind(platform::LoadString(12057), 0), 0u) << Boxes[0];
      EXPECT_NE(Boxes[0].find("0x2332.00"), std::string::npos) << Boxes[0];
      EXPECT_TRUE(fs::exists(file));
    } else {
      EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(12008)));
      EXPECT_EQ(dialog.GetDialogResult(), 1);
      EXPECT_TRUE(Boxes.empty()) << Boxes.front();
      EXPECT_FALSE(fs::exists(file));
    }
  }
}

TEST_F(FirmwareLoaderDialog, ADriveThatStaysAwayEndsTheRunAsAborted)
{
  std::ofstream(Device->Folder + "DriveConfiguration.xdc") << "<x/>";
  auto& dialog = Make();
  Find<QPushButton>("ButtonCheckForUpdate")->click();
  ASSERT_TRUE(Find<QPushButton>("ButtonDownload")->isEnabled());
  Boot->StayAwayAfterRestart(true);
  Find<QPushButton>("ButtonDownload")->click();
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(Find<QLabel>("LabelDownloadInfo")->text(), QString::fromStdString(platform::LoadString(12011)));
  ASSERT_EQ(Boxes.size(), 1u);  // the workflow's error message, shown on the GUI thread
  EXPECT_EQ(Boxes[0].rfind(platform::LoadString(12023), 0), 0u);
  EXPECT_TRUE(Host.Calls.empty());
  EXPECT_EQ(LogLines().back(), QStringLiteral("Fertig!"));
  EXPECT_EQ(dialog.GetDialogResult(), 2);

  EXPECT_TRUE(Find<QPushButton>("ButtonCheckForUpdate")->isEnabled());
}

// A package that cannot be taken is refused with the workflow's message; the click ends there,
// the window stays Idle and nothing is thrown into the event loop.
TEST_F(FirmwareLoaderDialog, AnUnusablePackageIsRefusedAndTheDialogGoesOn)
{
  const std::string comment = SignedComment("Compatible=0110.05\r\nMinVersion=A\r\nMaxVersion=ZZ\r\n");
  const Bytes bin = FirmwareBin("0110.05K04", 1200);
  const std::string image(bin.begin(), bin.end());
  fs::create_directories(fs::path(Env.UserEdsFolder) / "cfg.xdc");  // a folder where a file goes
  const struct {
    const char* Name;
    std::vector<SZipEntry> Entries;
  } cases[] = {
      {"folder in the way", {{"fw.bin", image}, {"cfg.xdc", "<c/>"}}},
      {"file and folder", {{"fw.bin", image}, {"m.xdd", "a"}, {"m.xdd/n.xdd", "b"}}},
  };
  auto& dialog = Make();
  for (const auto& c : cases) {
    const std::string path = (Root / "p.bix").string();
    WriteZip(path, c.Entries, comment);
    dialog.PickFile = [&](const QString&) { return path; };
    Boxes.clear();
    Find<QPushButton>("ButtonLoadFirmwareFile")->click();
    ASSERT_FALSE(Boxes.empty()) << c.Name;
    EXPECT_EQ(Boxes.front().rfind(platform::LoadString(12060), 0), 0u) << c.Name;
    EXPECT_TRUE(Find<QLabel>("LabelUpdateInfo")->text().isEmpty()) << c.Name;
    EXPECT_FALSE(Find<QPushButton>("ButtonDownload")->isEnabled()) << c.Name;
    EXPECT_TRUE(Find<QPushButton>("ButtonLoadFirmwareFile")->isEnabled()) << c.Name;
  }
}

TEST_F(FirmwareLoaderDialog, PickedFileOfAnUnknownKindIsRefusedInTheLabel)
{
  auto& dialog = Make();
  dialog.PickFile = [](const QString& filter) {
    EXPECT_EQ(filter, ToQtFileFilter(platform::LoadString(12021)));
    return std::string("/x/firmware.hex");
  };
  Find<QPushButton>("ButtonLoadFirmwareFile")->click();
  EXPECT_EQ(Find<QLabel>("LabelUpdateInfo")->text().toStdString(), "Ungültiges Datei-Format!");
  EXPECT_FALSE(Find<QPushButton>("ButtonDownload")->isEnabled());
  dialog.PickFile = [](const QString&) { return std::string(); };
  Find<QPushButton>("ButtonLoadFirmwareFile")->click();
  EXPECT_TRUE(Find<QLabel>("LabelUpdateInfo")->text().isEmpty());
}

// A drive that is no catalogue product: the factory's error reaches its caller, and the host's
// loader shows it and gives no dialog.
TEST(FirmwareLoaderModule, RefusesADriveThatIsNoCatalogueProduct)
{
  CSilentProt prot;
  CSilentPort port(&prot);
  CDialogDevice device(&port);
  device.ProductState = 2;
  {
    platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/FirmwareLoader.so");
    auto create = library.Function<TKsCreate1>(kKsCreate1);
    try {
      create(nullptr, nullptr, &device);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Init Firmware Loader failed!");
    }
  }
  CRecordingSys sys;
  const CSysScope scope(&sys);
  TPluginModule module = nullptr;
  EXPECT_EQ(CreatePluginObject1(std::string(KS_DIST_DIR) + "/FirmwareLoader.so", module, nullptr, nullptr, &device),
            nullptr);
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(sys.Messages, std::vector<std::string>{"Init Firmware Loader failed!"});
}

// Qt reads a filter's patterns from its parentheses and splits them at blanks: the workflow's
// "(*.bin;*.bix)" would match no file at all.
TEST(FirmwareLoaderFilter, PatternsAreSplitAsQtReadsThem)
{
  struct SCase {
    std::string Filter;
    QString Expected;
  };
  const SCase cases[] = {
      {platform::LoadString(12020),
       "Bin Firmware-Dateien (*.bin *.bix);;Hex Firmware-Dateien (*.hex *.s);;XDC Konfigurations-Dateien (*.xdc)"},
      {platform::LoadString(12021), "Bin Firmware-Dateien (*.bix)"},
      {"Pakete|*.bix", "Pakete (*.bix)"},
      {"Alles (*.*)|*.*|ohne Muster", "Alles (*.*)"},
      {"", ""},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(ToQtFileFilter(c.Filter), c.Expected) << c.Filter;
}

TEST(FirmwareLoaderFilter, TheFileDialogListsWhatTheFilterNames)
{
  const fs::path dir = fs::path(std::getenv("HOME")) / "fwfilter";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"a.bin", "b.bix", "c.hex", "d.s", "e.xdc", "f.txt"})
    std::ofstream(dir / name) << "x";
  QFileDialog picker(nullptr, QString(), QString::fromStdString(dir.string()),
                     ToQtFileFilter(platform::LoadString(12020)));
  picker.setOption(QFileDialog::DontUseNativeDialog);
  auto* view = picker.findChild<QListView*>("listView");
  ASSERT_NE(view, nullptr);
  // The file list is the dialog's own view over its file system model, filled in the background.
  auto listed = [&] {
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
      names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
  };
  auto settle = [&](const std::string& wanted) {
    QElapsedTimer timer;
    timer.start();
    while (listed() != wanted && timer.elapsed() < ks::test::kHangGuardMs)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    return listed();
  };
  EXPECT_EQ(settle("a.bin b.bix"), "a.bin b.bix");
  picker.selectNameFilter(picker.nameFilters().value(1));
  EXPECT_EQ(settle("c.hex d.s"), "c.hex d.s");
  fs::remove_all(dir);
}

}  // namespace
