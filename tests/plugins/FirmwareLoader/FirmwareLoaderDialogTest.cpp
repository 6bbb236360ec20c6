// The firmware update dialog under the offscreen platform: the update check shows what the
// workflow found, a run goes to its own thread and its reports reach the window while the GUI
// thread stays free, the host's configuration steps follow the workflow's answer, a drive that
// stays away ends the run as aborted, and the dialog refuses to close while a run is under way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DownloadStarterVX5.h"
#include "FirmwareTestFiles.h"
#include "IControllerPlugin.h"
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

  int ProductState = 1;
};

class CHost final : public IControllerPlugin
{
public:
  QMenu* GetDeviceControlMenu() override { return nullptr; }
  QMenu* GetProgSeqMenu() override { return nullptr; }
  QMenu* GetErrorMenu() override { return nullptr; }
  void Activate() override {}
  void Deactivate() override {}
  void Save() override { Calls.push_back("Save"); }
  bool SaveDriveConfiguration() override { return Calls.push_back("SaveDriveConfiguration"), true; }
  bool ApplyDriveConfiguration() override { return Calls.push_back("ApplyDriveConfiguration"), true; }
  std::string GetDocumentLink(const std::string&) override { return {}; }
  bool ImportDriveSettings(const std::string&) override { return false; }
  void UpdateDeviceFolder() override {}
  bool ChangeNodeNumber(int32_t) override { return false; }
  bool GetProgramFolder(std::string&) override { return false; }
  bool TakeOverSettings(IObjDictn*) override { return false; }
  bool ImportSettingsFile(const std::string&) override { return false; }
  std::vector<std::string> Calls;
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
  EXPECT_EQ(log.front(), "Prepare");
  EXPECT_EQ(log.back(), "Finished!");
  EXPECT_TRUE(log.contains("SAVE Command Executed"));
  // No configuration file in the drive folder: the host writes one before the run.
  EXPECT_EQ(Host.Calls.front(), "SaveDriveConfiguration");
  EXPECT_TRUE(Boxes.empty());
  EXPECT_FALSE(download->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("ButtonClose")->isEnabled());
  EXPECT_EQ(dialog.GetDialogResult(), 1);
  Find<QPushButton>("ButtonClose")->click();
  EXPECT_EQ(dialog.result(), 1);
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
  EXPECT_EQ(LogLines().back(), "Finished!");
  EXPECT_EQ(dialog.GetDialogResult(), 2);
  EXPECT_TRUE(Find<QPushButton>("ButtonCheckForUpdate")->isEnabled());
}

TEST_F(FirmwareLoaderDialog, PickedFileOfAnUnknownKindIsRefusedInTheLabel)
{
  auto& dialog = Make();
  dialog.PickFile = [](const QString& filter) {
    EXPECT_EQ(filter.toStdString(), platform::LoadString(12021));
    return std::string("/x/firmware.hex");
  };
  Find<QPushButton>("ButtonLoadFirmwareFile")->click();
  EXPECT_EQ(Find<QLabel>("LabelUpdateInfo")->text().toStdString(), "Ungültiges Datei-Format!");
  EXPECT_FALSE(Find<QPushButton>("ButtonDownload")->isEnabled());
  dialog.PickFile = [](const QString&) { return std::string(); };
  Find<QPushButton>("ButtonLoadFirmwareFile")->click();
  EXPECT_TRUE(Find<QLabel>("LabelUpdateInfo")->text().isEmpty());
}

TEST(FirmwareLoaderModule, RefusesADriveThatIsNoCatalogueProduct)
{
  platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/FirmwareLoader.so");
  auto create = library.Function<TKsCreate1>(kKsCreate1);
  CSilentProt prot;
  CSilentPort port(&prot);
  CDialogDevice device(&port);
  device.ProductState = 2;
  EXPECT_EQ(create(nullptr, nullptr, &device), nullptr);
}

}  // namespace
