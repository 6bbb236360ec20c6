// The VX5 controller page of an emulated drive through the node explorer's real loader, with
// the installed CANopen and ControllerVX5 plug-ins: device state and errors arrive in the
// background, a controller parameter typed into its window reaches the drive, and the page
// is removed with the drive. A picture of the page goes to the build tree for the docs.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HangGuard.h"
#include "ICANopen.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IObjDictn.h"
#include "PluginExplorer.h"

namespace {

constexpr uint32_t kSerial = 999900281;
constexpr int kNode = 1;

// Lets the message loop run until the condition holds; false only at the hang guard.
bool WaitFor(const std::function<bool()>& condition, int ms = ks::test::kHangGuardMs)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > ms)
      return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class ControllerPage : public vx5e2e::CPluginExplorerTest
{
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartExplorer(kSerial, kNode)); }
  void TearDown() override
  {
    // The plug-ins go before the main window that their windows are docked in.
    for (CDevice* device : Explorer->GetDevices())
      Explorer->UnloadDevicePlugins(device);
    Explorer.reset();
    SetSys(nullptr);
  }

  CDevice* FindDrive()
  {
    Port = std::make_unique<CNodePort>(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kSerial), 0, "virtual"});
    Port->SetProtocol("ProtoUsb");
    int status = -1;
    if (!Port->SetupPort(Explorer->PortManager, &status) || !Port->Open())
      return nullptr;
    protocol::SNode found;
    if (Port->GetProtocol()->ScanNode(kNode, found))
      return Explorer->AddDevice(Port.get(), found);
    return nullptr;
  }

  // Actions live on the page, tool windows in the main window.
  template <typename T>
  T* Find(const char* name)
  {
    if (T* found = Explorer->Gui.Main.findChild<T*>(name))
      return found;
    return Page ? Page->findChild<T*>(name) : nullptr;
  }

  QWidget* Page = nullptr;

  std::unique_ptr<CNodePort> Port;
};

TEST_F(ControllerPage, OpenedReadChangedAndRemoved)
{
  CDevice* drive = FindDrive();
  ASSERT_NE(drive, nullptr);
  ASSERT_EQ(drive->GetProductRow()->Controller, "ControllerVX5");
  ASSERT_NO_THROW(Explorer->LoadDevicePlugins(drive));
  auto* plugin = dynamic_cast<CDevicePlugin*>(Explorer->GetDevicePlugin(drive));
  ASSERT_NE(plugin, nullptr);
  ASSERT_NE(plugin->GetControllerComponent(), nullptr) << plugin->GetControllerError();
  EXPECT_TRUE(plugin->GetControllerError().empty());
  auto* page = static_cast<IControllerPlugin*>(plugin->GetControllerComponent());
  Page = dynamic_cast<QWidget*>(page);
  ASSERT_NE(Page, nullptr);
  EXPECT_NE(page->GetDeviceControlMenu(), nullptr);
  EXPECT_NE(page->GetProgSeqMenu(), nullptr);
  EXPECT_NE(page->GetErrorMenu(), nullptr);
  for (const auto& message : Sys.Messages)
    EXPECT_EQ(message.Text.find("nicht gefunden"), std::string::npos) << message.Text;

  Explorer->Gui.Main.show();
  Explorer->SetActiveDevice(drive);
  // The page's tools sit in the main window's tool bar groups while the drive is active.
  const std::map<std::string, eToolGroup> tools = Explorer->Gui.Tools;
  for (const auto& [name, group] : std::map<std::string, eToolGroup>{{"ActionCockpit", eToolGroupControl},
                                                                      {"ActionTrace", eToolGroupAnalyze},
                                                                      {"ActionDeviceState", eToolGroupAnalyze},
                                                                      {"ActionContParams", eToolGroupAdvanced},
                                                                      {"ActionObjectBrowser", eToolGroupAdvanced},
                                                                      {"ActionTerminal", eToolGroupAdvanced}}) {
    ASSERT_TRUE(tools.count(name)) << name;
    EXPECT_EQ(tools.at(name), group) << name;
  }
  // The configuration overview, device state, maintenance, controller parameters, the
  // Cockpit and Trace windows, and the drive's terminal and object browser.
  EXPECT_EQ(Explorer->Gui.Windows, 8);
  EXPECT_NE(Find<QWidget>("FormCockpit"), nullptr);
  EXPECT_NE(Find<QWidget>("FormTrace"), nullptr);
  auto* cfgOverview = Find<QWidget>("FormCfgOverview");
  ASSERT_NE(cfgOverview, nullptr);
  auto* groups = cfgOverview->findChild<QTreeWidget*>("TreeGroups");
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->topLevelItemCount(), 6);

  // Device state: the statusword arrives from the cyclic reader.
  auto* deviceState = Find<QAction>("ActionDeviceState");
  ASSERT_NE(deviceState, nullptr);
  deviceState->trigger();
  auto* statusword = Find<QLabel>("LabelStatusword");
  ASSERT_NE(statusword, nullptr);
  EXPECT_TRUE(WaitFor([&] { return statusword->text() != "-"; })) << "no statusword";

  // Errors: the overview is built from the drive's error register.
  auto* maintenance = Find<QAction>("ActionOpenMaintenance");
  ASSERT_NE(maintenance, nullptr);
  maintenance->trigger();
  EXPECT_EQ(Explorer->Gui.ActivePage, int(ePageMaintenance));
  // The maintenance page's own window, without a panel header.
  ASSERT_TRUE(Explorer->Gui.Pages.count("FormMaintenance"));
  EXPECT_EQ(Explorer->Gui.Pages.at("FormMaintenance"), std::make_pair(int(ePageMaintenance), true));
  // A new drive is healthy: one row "no errors or warnings" in the overview and in the history.
  const QString noErrors = QString::fromStdString(Sys.LoadText(2011));
  auto* overview = Find<QListWidget>("ListViewErrorOverview");
  ASSERT_NE(overview, nullptr);
  auto details = Find<QTreeWidget>("ListViewErrorDetails");
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(WaitFor([&] { return details->topLevelItem(0)->child(0)->data(0, Qt::UserRole).isValid(); }))
    << "no error register";
  // The bits are on the details card.
  auto* showDetails = Find<QLabel>("LinkLabelShowDetails");
  ASSERT_NE(showDetails, nullptr);
  QApplication::processEvents();
  QTest::mouseClick(showDetails, Qt::LeftButton, {},
                    QPoint(showDetails->sizeHint().width() / 2, showDetails->height() / 2));
  ASSERT_TRUE(details->isVisible());
  // Its bit column keeps the numbers beside the LEDs.
  QApplication::processEvents();
  EXPECT_GE(details->columnWidth(0), static_cast<QAbstractItemView*>(details)->sizeHintForColumn(0));
  ASSERT_EQ(overview->count(), 1);
  EXPECT_EQ(overview->item(0)->text(), noErrors);
  auto* field = Find<QListWidget>("ListViewErrorField");
  ASSERT_NE(field, nullptr);
  // The history is read while its page shows.
  QTabWidget* errorPages = nullptr;
  for (QWidget* w = field; w && !errorPages; w = w->parentWidget())
    errorPages = qobject_cast<QTabWidget*>(w);
  ASSERT_NE(errorPages, nullptr);
  errorPages->setCurrentIndex(1);
  EXPECT_TRUE(WaitFor([&] { return field->count() == 1 && field->item(0)->text() == noErrors; }))
    << "error history: " << (field->count() ? field->item(0)->text().toStdString() : "empty");
  auto* clear = Find<QWidget>("ButtonClearErrorField");
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(clear->isEnabled());

  // A controller parameter typed into its window and confirmed with Enter reaches the drive.
  auto* contParams = Find<QAction>("ActionContParams");
  ASSERT_NE(contParams, nullptr);
  contParams->trigger();
  QWidget* frame = Find<QWidget>("FrameObjUpDownPosKp");
  ASSERT_NE(frame, nullptr);
  auto* box = frame->findChild<QAbstractSpinBox*>();
  ASSERT_NE(box, nullptr);
  auto* edit = box->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  ICANopen* canopen = static_cast<ICANopenPlugin*>(plugin->GetCANopenComponent())->GetCANopen();
  IObjDictn* dictn = canopen->GetObjDictn();
  SObjEntry* entry = dictn->FindObject(0x2348, 1);
  ASSERT_NE(entry, nullptr);
  const int64_t next = entry->Value == 42 ? 43 : 42;
  box->setFocus();
  edit->selectAll();
  // Typed as a user types: every key through the box.
  for (QChar c : QString::number(next)) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &key);
  }
  ASSERT_EQ(edit->text(), QString::number(next));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  QApplication::processEvents();
  entry->Value = -1;
  dictn->UploadObject(entry, false);
  EXPECT_EQ(entry->Value, next) << "the drive did not get the new value";

  const QString picture = QString::fromUtf8(KS_SCREENSHOT_DIR) + "/controller-page.png";
  Page->resize(600, 360);
  EXPECT_TRUE(Page->grab().save(picture));

  Explorer->RemoveDevice(drive);
  EXPECT_EQ(Explorer->Gui.Windows, 0);
  EXPECT_TRUE(Explorer->Gui.Tools.empty());
}

// The drive's STO reports an error: its stored state as the emulated drive starts with it.
void StartWithStoError()
{
  const std::filesystem::path xdc = e2e::OfflineFolder() / (std::to_string(kSerial) + ".xdc");
  std::ifstream in(xdc);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string content = text.str();
  const std::string sto = "name=\"STO-Status\"";
  const size_t at = content.find(sto);
  ASSERT_NE(at, std::string::npos);
  const std::string actual = "actualValue=\"0x10\"";
  const size_t value = content.find(actual, at);
  ASSERT_NE(value, std::string::npos);
  content.replace(value, actual.size(), "actualValue=\"0x01\"");
  std::ofstream(xdc) << content;
}

// In the device state window the user toggles an output and resets the STO error: both
// commands reach the drive and neither counts as an unsaved change. A picture of the window
// goes to the build tree for the docs.
TEST_F(ControllerPage, DeviceStateCommandsReachTheDrive)
{
  ASSERT_NO_FATAL_FAILURE(StartWithStoError());
  CDevice* drive = FindDrive();
  ASSERT_NE(drive, nullptr);
  ASSERT_NO_THROW(Explorer->LoadDevicePlugins(drive));
  auto* plugin = dynamic_cast<CDevicePlugin*>(Explorer->GetDevicePlugin(drive));
  ASSERT_NE(plugin, nullptr);
  ASSERT_NE(plugin->GetControllerComponent(), nullptr) << plugin->GetControllerError();
  Page = dynamic_cast<QWidget*>(static_cast<IControllerPlugin*>(plugin->GetControllerComponent()));
  Explorer->Gui.Main.show();
  Explorer->SetActiveDevice(drive);
  ASSERT_FALSE(drive->IsModified());
  IObjDictn* dictn = static_cast<ICANopenPlugin*>(plugin->GetCANopenComponent())->GetCANopen()->GetObjDictn();

  auto* action = Find<QAction>("ActionDeviceState");
  ASSERT_NE(action, nullptr);
  action->trigger();
  auto* window = Find<QWidget>("FormDeviceState");
  ASSERT_NE(window, nullptr);
  auto* tabs = window->findChild<QTabWidget*>("PageControlMain");
  ASSERT_NE(tabs, nullptr);

  tabs->setCurrentWidget(window->findChild<QWidget*>("TabSheetIO"));
  auto* output = window->findChild<QToolButton*>("ButtonDigOut1");
  ASSERT_NE(output, nullptr);
  QTest::mouseClick(output, Qt::LeftButton);
  EXPECT_TRUE(HistoryHas(drive, 0x2311, 4)) << "no output command on the wire";
  SObjEntry* command = dictn->FindObject(0x2311, 4);
  ASSERT_NE(command, nullptr);
  command->Value = -1;
  dictn->UploadObject(command, false);
  EXPECT_EQ(uint16_t(command->Value), 0xFFFE) << "output 1 toggled";

  auto* safety = window->findChild<QWidget*>("TabSheetSafety");
  ASSERT_NE(safety, nullptr);
  ASSERT_TRUE(tabs->isTabVisible(tabs->indexOf(safety)));
  tabs->setCurrentWidget(safety);
  auto* status = window->findChild<QLabel*>("LabelStoStatus");
  auto* reset = window->findChild<QPushButton*>("ButtonStoReset");
  ASSERT_NE(status, nullptr);
  ASSERT_NE(reset, nullptr);
  ASSERT_TRUE(WaitFor([&] { return status->text() == "Error"; })) << status->text().toStdString();
  ASSERT_TRUE(reset->isEnabled());
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_TRUE(HistoryHas(drive, 0x2390, 2)) << "no STO reset on the wire";
  SObjEntry* stoReset = dictn->FindObject(0x2390, 2);
  ASSERT_NE(stoReset, nullptr);
  stoReset->Value = -1;
  dictn->UploadObject(stoReset, false);
  EXPECT_EQ(stoReset->Value, 1);
  EXPECT_FALSE(drive->IsModified()) << "commands are no settings";

  tabs->setCurrentWidget(window->findChild<QWidget*>("TabSheetStatusword"));
  auto* statusword = window->findChild<QLabel*>("LabelStatusword");
  ASSERT_NE(statusword, nullptr);
  ASSERT_TRUE(WaitFor([&] { return statusword->text() != "-"; }));
  window->resize(window->sizeHint().expandedTo(QSize(520, 420)));
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QString::fromUtf8(KS_SCREENSHOT_DIR) + "/device-state.png"));
}

}  // namespace
