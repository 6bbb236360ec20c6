// A changed controller parameter outlives a restart of the drive only when the drive was saved:
// the installed plug-ins through the node explorer's loader on an emulated drive behind the
// real port manager; the emulated drive, like a real one, keeps what it stored.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "ICANopen.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IObjDictn.h"
#include "PluginExplorer.h"

namespace {

constexpr uint32_t kSerial = 999900282;
constexpr int kNode = 1;

class SavedDrive : public vx5e2e::CPluginExplorerTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(StartExplorer(kSerial, kNode));
    Project = std::filesystem::temp_directory_path() / ("vx5save_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Project);
    std::filesystem::create_directories(Project);
  }
  void TearDown() override
  {
    Close();
    Explorer.reset();
    std::filesystem::remove_all(Project);
    SetSys(nullptr);
  }

  // The port opened starts the emulated drive; closing it ends that drive.
  IProt* OpenPort()
  {
    Port = std::make_unique<CNodePort>(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kSerial), 0, "virtual"});
    Port->SetProtocol("ProtoUsb");
    int status = -1;
    if (!Port->SetupPort(Explorer->PortManager, &status) || !Port->Open())
      return nullptr;
    return Port->GetProtocol();
  }
  // The drive in the project with its plug-ins, active as the user's drive.
  CDevice* AddDrive()
  {
    IProt* prot = OpenPort();
    protocol::SNode found;
    if (prot == nullptr || !prot->ScanNode(kNode, found))
      return nullptr;
    CDevice* drive = Explorer->AddDevice(Port.get(), found);
    if (drive == nullptr)
      return nullptr;
    drive->SetProjectFolder(Project.string() + "/");
    Explorer->LoadDevicePlugins(drive);
    Plugin = dynamic_cast<CDevicePlugin*>(Explorer->GetDevicePlugin(drive));
    if (Plugin == nullptr || Plugin->GetControllerComponent() == nullptr)
      return nullptr;
    Explorer->Gui.Main.show();
    Explorer->SetActiveDevice(drive);
    return drive;
  }
  void Close()
  {
    if (Explorer)
      for (CDevice* device : Explorer->GetDevices()) {
        Explorer->UnloadDevicePlugins(device);
        Explorer->RemoveDevice(device);
      }
    Plugin = nullptr;
    Port.reset();
  }
  IControllerPlugin* Page() { return static_cast<IControllerPlugin*>(Plugin->GetControllerComponent()); }
  ICANopen* CANopen() { return static_cast<ICANopenPlugin*>(Plugin->GetCANopenComponent())->GetCANopen(); }

  // Types the value into the controller parameters window's gain box and confirms it with Enter.
  bool TypeGain(int64_t value)
  {
    auto* page = dynamic_cast<QWidget*>(Page());
    auto* action = page ? page->findChild<QAction*>("ActionContParams") : nullptr;
    if (action == nullptr)
      return false;
    action->trigger();
    auto* frame = Explorer->Gui.Main.findChild<QWidget*>("FrameObjUpDownPosKp");
    auto* box = frame ? frame->findChild<QAbstractSpinBox*>() : nullptr;
    auto* edit = box ? box->findChild<QLineEdit*>() : nullptr;
    if (edit == nullptr)
      return false;
    box->setFocus();
    edit->selectAll();
    for (QChar c : QString::number(value)) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QApplication::processEvents();
    return true;
  }

  std::filesystem::path Project;
  std::unique_ptr<CNodePort> Port;
  CDevicePlugin* Plugin = nullptr;
};

TEST_F(SavedDrive, ASavedChangeOutlivesARestartAnUnsavedOneDoesNot)
{
  CDevice* drive = AddDrive();
  ASSERT_NE(drive, nullptr) << (Plugin ? Plugin->GetControllerError() : "no drive");
  IObjDictn* dictn = CANopen()->GetObjDictn();
  SObjEntry* gain = dictn->FindObject(0x2348, 1);
  ASSERT_NE(gain, nullptr);
  const int64_t before = gain->Value;
  const int64_t saved = before == 42 ? 43 : 42;
  const int64_t unsaved = saved + 10;
  ASSERT_FALSE(drive->IsModified());

  // The user changes the gain: the drive has it, and the project knows it is not stored yet.
  ASSERT_TRUE(TypeGain(saved)) << "no gain box in the controller parameters window";
  gain->Value = -1;
  dictn->UploadObject(gain, false);
  ASSERT_EQ(gain->Value, saved);
  EXPECT_TRUE(drive->IsModified());

  // Saved as the project pane saves a drive.
  const size_t messages = Sys.Messages.size();
  Page()->Save();
  EXPECT_EQ(Sys.Messages.size(), messages) << Sys.Messages.back().Text;
  EXPECT_FALSE(drive->IsModified());
  EXPECT_TRUE(HistoryHas(drive, 0x1010, 1)) << "no store command in the communication history";
  EXPECT_TRUE(std::filesystem::exists(drive->GetDriveFolder() + "DriveConfiguration.xdc"));

  // A second change is not saved.
  ASSERT_TRUE(TypeGain(unsaved));
  EXPECT_TRUE(drive->IsModified());

  // The drive restarts (the emulated drive starts anew with what it stored).
  Close();
  IProt* prot = OpenPort();
  ASSERT_NE(prot, nullptr);
  uint32_t value = 0;
  uint32_t abort = 0;
  ASSERT_EQ(prot->GetObj(kNode, 0x2348, 1, &value, &abort), 0) << std::hex << abort;
  EXPECT_EQ(int64_t(value), saved);
}

}  // namespace
