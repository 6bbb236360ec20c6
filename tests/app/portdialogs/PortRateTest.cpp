// The bit-rate part of the port settings dialog on a CAN port: the installation's ProtoCan on
// a bus with one emulated drive, in the node explorer of the program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BusPortManager.h"
#include "CDevice.h"
#include "CNodePort.h"
#include "DrivePictures.h"
#include "ControllerPageStub.h"
#include "HangGuard.h"
#include "UiTestSys.h"
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "ForwardingProt.h"
#include "GuiStub.h"
#include "IDevicePlugin.h"
#include "IProt.h"
#include "PortHub.h"
#include "SharedLibrary.h"
#include "TFormPortSettings.h"
#include "TFrameDriveList.h"
#include "TFramePort.h"
#include "TNodeExplorerWin.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerial = 999900401;

class CNoGui final : public CGuiStub
{
public:
  QWidget* GetMainForm() override { return nullptr; }
};

// The bus's protocol object; only the LSS bit-timing activation may be made to fail.
class CLssProt final : public CForwardingProt
{
public:
  using CForwardingProt::CForwardingProt;
  bool LSSChangeBaudrate(int32_t bitRate, int32_t mode) override
  {
    ++Activations;
    if (OnActivate)
      OnActivate();
    return !FailActivation && Inner->LSSChangeBaudrate(bitRate, mode);
  }
  // An interface that does not run at these rates does not open at them (SocketCAN, VCI).
  int32_t OpenCom() override
  {
    ++Opens;
    if (OnOpen)
      OnOpen();
    return NotOpening.count(Inner->GetBaudrate()) ? -1 : Inner->OpenCom();
  }
  bool FailActivation = false;
  int Activations = 0;
  std::set<int32_t> NotOpening;
  std::atomic<int> Opens{0};
  std::function<void()> OnOpen;  // on the opening thread, before the port opens
  std::function<void()> OnActivate;  // on the activating thread, before the activation
};

// A drive's controller page as the dialog uses it: rate changes and configuration saves, logged.
class CRatePage final : public CControllerPageStub
{
public:
  CRatePage(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log) {}
  bool SaveDriveConfiguration() override
  {
    Log.push_back(Name + " saved");
    return true;
  }
  bool ApplyDriveConfiguration() override { return true; }
  bool ChangeBaudrate(uint32_t bitRate, bool) override
  {
    Log.push_back(Name + " " + std::to_string(bitRate));
    if (Refused.count(bitRate))
      return false;
    if (MovesPort)  // as the controller does on a serial connection
      MovesPort->SetBaudrate(int32_t(bitRate));
    return true;
  }

  std::string Name;
  std::vector<std::string>& Log;
  std::set<uint32_t> Refused;
  IPort* MovesPort = nullptr;
};

class CRatePlugin final : public IDevicePlugin
{
public:
  CRatePlugin(CDevice* device, CRatePage* page) : IDevicePlugin(device), Page(page) {}
  void Activate(bool) override {}
  void Save() override {}
  void DisableEvents(bool) override {}
  void* GetControllerComponent() override { return static_cast<IControllerPlugin*>(Page); }
  void* GetCANopenComponent() override { return nullptr; }
  CRatePage* Page;
};

// The program's node explorer; a drive given a page gets it as its controller page.
class CPagedExplorer final : public TNodeExplorerWin
{
public:
  using TNodeExplorerWin::TNodeExplorerWin;
  CRatePage* GivePage(CDevice* device)
  {
    Pages[device] = std::make_unique<CRatePage>(device->GetDriveName(), Log);
    DevicePlugins[device] = std::make_unique<CRatePlugin>(device, Pages[device].get());
    return Pages[device].get();
  }
  ~CPagedExplorer() override { DevicePlugins.clear(); }

  std::vector<std::string> Log;
  std::map<CDevice*, std::unique_ptr<CRatePage>> Pages;
};

class PortRate : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerial, 2, "CAN", "VX5-CO"}));
    Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
    Adapter = std::make_unique<CEmuCanAdapter>(kSerial, 1, 0);
    Prot = Library.Function<ksCreateProtFn>("ksCreateProt")(13, Adapter.get());
    ASSERT_NE(Prot, nullptr);
    Lss = std::make_unique<CLssProt>(Prot);
    Bus = std::make_unique<CBusPortManager>(Lss.get());
    Explorer = std::make_unique<CPagedExplorer>(&Gui);
    Port = new CNodePort(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "test bus"});
    Port->SetProtocol("ProtoCan");
    Port->SetBaudrate(500000);
    Explorer->AddChild(Port);
    int status = -1;
    ASSERT_TRUE(Port->SetupPort(Bus.get(), &status));
    ASSERT_TRUE(Port->Open());
  }
  void TearDown() override
  {
    Explorer.reset();
    ksDestroyPortman();
    Lss.reset();
    Adapter->Close();
    Adapter->SetDataCallback(nullptr);
    Adapter->SetTraceDataCallback(nullptr);
    Library.Function<ksDestroyProtFn>("ksDestroyProt")(Prot);
    Adapter.reset();
  }

  static void Pick(TFormPortSettings& form, const QString& text)
  {
    const int index = form.ComboBoxBaudrate->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    form.ComboBoxBaudrate->setCurrentIndex(index);
  }

  CUiTestSys Sys;
  CNoGui Gui;
  platform::CSharedLibrary Library;
  std::unique_ptr<CEmuCanAdapter> Adapter;
  IProt* Prot = nullptr;
  std::unique_ptr<CLssProt> Lss;
  std::unique_ptr<CBusPortManager> Bus;
  std::unique_ptr<CPagedExplorer> Explorer;
  CNodePort* Port = nullptr;  // Explorer's
};

TEST_F(PortRate, WithoutOnlineDrivesOnlyThePortChangesItsRate)
{
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.StackPanelBaudrate->isVisible());
  EXPECT_EQ(form.LabelBaud->text(), "kBit/s");
  EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");
  EXPECT_EQ(form.ComboBoxPort->itemText(form.ComboBoxPort->count() - 1).toStdString(), Port->GetCaption());

  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Port->GetBaudrate(), 250000);
  EXPECT_EQ(Prot->GetBaudrate(), 250000);
  EXPECT_TRUE(Port->IsOnline());  // reopened at the new rate
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(PortRate, OnlineDrivesAreAskedForAndARefusalKeepsEverything)
{
  auto* drive = new CDevice("VX5-CO", kSerial);
  Port->AddChild(drive);
  drive->SetNodeNumber(2);
  drive->SetOnline(true);

  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // No to "only the shown drives are connected": nothing happens, the old rate comes back.
  Sys.Answers = {false};
  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].rfind("Im Netzwerk kann die Übertragungsrate", 0), 0u) << Sys.Messages[0];
  EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");

  // Yes, but the drive has no controller page that could switch it: refused, nothing changed.
  Sys.Messages.clear();
  Sys.Answers = {true};
  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 2u);
  EXPECT_EQ(Sys.Messages[1], "Angegebene Baudrate kann nicht eingestellt werden!");
  EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");
  EXPECT_EQ(Port->GetBaudrate(), 500000);
  EXPECT_EQ(Prot->GetBaudrate(), 500000);

  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Two online drives on the bus with controller pages: every drive that took the new rate is set
// back when a later step fails, and the drives that could not be set back are named.
TEST_F(PortRate, AFailedBusChangeSetsTheDrivesBack)
{
  const std::string refused = "Angegebene Baudrate kann nicht eingestellt werden!";
  struct SCase
  {
    const char* What;
    bool FailActivation;
    std::set<uint32_t> RefusedByB;
    std::vector<std::string> Log;
    std::string Message;  // empty: accepted
  };
  const SCase cases[] = {
    {"the bus's bit timing is not activated", true, {},
     {"A 250000", "A saved", "B 250000", "B saved", "A 500000", "A saved", "B 500000", "B saved"}, refused},
    {"and B cannot go back", true, {500000},
     {"A 250000", "A saved", "B 250000", "B saved", "A 500000", "A saved", "B 500000", "B saved"},
     refused + "\n\nDie Übertragungsrate dieser Geräte konnte nicht zurückgestellt werden; nach ihrem nächsten "
               "Neustart verwenden sie die neue Übertragungsrate:\nB"},
    {"B refuses the new rate", false, {250000}, {"A 250000", "A saved", "B 250000", "A 500000", "A saved"}, refused},
    {"everything succeeds", false, {}, {"A 250000", "A saved", "B 250000", "B saved"}, ""},
  };
  std::map<std::string, CRatePage*> pages;
  for (const char* name : {"A", "B"}) {
    auto* drive = new CDevice("VX5-CO", name[0] == 'A' ? kSerial : kSerial + 1);
    Port->AddChild(drive);
    drive->SetNodeNumber(name[0] == 'A' ? 2 : 3);
    drive->SetDriveName(name);
    drive->SetOnline(true);
    pages[name] = Explorer->GivePage(drive);
  }
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_EQ(Port->GetBaudrate(), 500000);
    Lss->FailActivation = c.FailActivation;
    Lss->Activations = 0;
    pages["B"]->Refused = c.RefusedByB;
    Explorer->Log.clear();
    Sys.Messages.clear();
    Sys.Answers = {true};
    TFormPortSettings form(nullptr, Explorer.get(), Port);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Pick(form, "250");
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);

    EXPECT_EQ(Explorer->Log, c.Log);
    EXPECT_EQ(Lss->Activations, c.RefusedByB.count(250000) ? 0 : 1);
    ASSERT_GE(Sys.Messages.size(), 1u);
    EXPECT_EQ(Sys.Messages[0].rfind("Im Netzwerk kann die Übertragungsrate", 0), 0u);
    if (c.Message.empty()) {
      EXPECT_EQ(form.result(), QDialog::Accepted);
      EXPECT_EQ(Sys.Messages.size(), 1u);
      EXPECT_EQ(Port->GetBaudrate(), 250000);
      continue;
    }
    // The port stays at the drives' old rate, the dialog open with that rate chosen.
    ASSERT_EQ(Sys.Messages.size(), 2u);
    EXPECT_EQ(Sys.Messages[1], c.Message);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");
    EXPECT_EQ(Port->GetBaudrate(), 500000);
    EXPECT_EQ(Prot->GetBaudrate(), 500000);
  }
}

// Of two online drives one has no controller page that could switch it: the bus's change would
// leave it at the old rate, gone from the bus. Nothing is switched, and the dialog says so.
TEST_F(PortRate, ADriveWithoutAPageStopsTheBusChangeBeforeAnyDrive)
{
  for (const char* name : {"A", "B"}) {
    auto* drive = new CDevice("VX5-CO", name[0] == 'A' ? kSerial : kSerial + 1);
    Port->AddChild(drive);
    drive->SetNodeNumber(name[0] == 'A' ? 2 : 3);
    drive->SetDriveName(name);
    drive->SetOnline(true);
    if (name[0] == 'A')
      Explorer->GivePage(drive);
  }
  Sys.Answers = {true};
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(Explorer->Log, std::vector<std::string>{});
  EXPECT_EQ(Lss->Activations, 0);
  ASSERT_EQ(Sys.Messages.size(), 2u);
  EXPECT_EQ(Sys.Messages[1], "Angegebene Baudrate kann nicht eingestellt werden!");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Port->GetBaudrate(), 500000);
  EXPECT_EQ(Prot->GetBaudrate(), 500000);
}

// The port does not open again at the new rate: that is said, the dialog does not end as done,
// and the message says where the drives are. Without online drives the port goes back to its rate.
TEST_F(PortRate, APortThatDoesNotOpenAtTheNewRateIsSaidAndNothingIsDone)
{
  const std::string tail = ", der Port ließ sich mit dieser Übertragungsrate aber nicht öffnen und ist getrennt.";
  struct SCase
  {
    const char* What;
    bool Drives;
    std::set<int32_t> NotOpening;
    std::string Message;  // its start
    int32_t PortRate;
    bool PortOnline;
  };
  const SCase cases[] = {
    {"no drive, back at the old rate", false, {250000},
     "Der Port ließ sich mit 250 kBit/s nicht wieder öffnen; er arbeitet weiter mit der bisherigen Übertragungsrate.",
     500000, true},
    {"no drive, not at the old rate either", false, {250000, 500000},
     "Der Port ließ sich mit 250 kBit/s nicht wieder öffnen und ist getrennt.", 500000, false},
    {"two drives switched", true, {250000}, "Die Geräte am Port arbeiten jetzt mit 250 kBit/s" + tail, 250000, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (&c != cases) {  // a fresh bus, port and explorer for each
      TearDown();
      SetUp();
    }
    if (c.Drives)
      for (const char* name : {"A", "B"}) {
        auto* drive = new CDevice("VX5-CO", name[0] == 'A' ? kSerial : kSerial + 1);
        Port->AddChild(drive);
        drive->SetNodeNumber(name[0] == 'A' ? 2 : 3);
        drive->SetDriveName(name);
        drive->SetOnline(true);
        Explorer->GivePage(drive);
      }
    Lss->NotOpening = c.NotOpening;
    Sys.Messages.clear();
    Sys.Answers = {true};
    TFormPortSettings form(nullptr, Explorer.get(), Port);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Pick(form, "250");
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);

    ASSERT_FALSE(Sys.Messages.empty());
    EXPECT_EQ(Sys.Messages.back().rfind(c.Message, 0), 0u) << Sys.Messages.back();
    EXPECT_TRUE(form.isVisible()) << "ended as done";
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(Port->GetBaudrate(), c.PortRate);
    EXPECT_EQ(Port->IsOnline(), c.PortOnline);
    EXPECT_EQ(form.ComboBoxBaudrate->currentText().toStdString(), std::to_string(c.PortRate / 1000));
  }
}

// On a serial port the drive's page switches the drive and then its port, which may not open
// at the new rate: said, and the dialog does not end as done.
TEST_F(PortRate, ASerialPortThatDoesNotOpenAfterItsDriveIsSaid)
{
  auto* serial = new CNodePort(portmanager::eIntfCOM, "PcanLink", PortInfo{2, 0, "serial"});
  serial->SetProtocol("ProtoCan");
  serial->SetBaudrate(500000);
  Explorer->AddChild(serial);
  int status = -1;
  ASSERT_TRUE(serial->SetupPort(Bus.get(), &status));
  ASSERT_TRUE(serial->Open());
  auto* drive = new CDevice("VX5-CO", kSerial);
  serial->AddChild(drive);
  drive->SetNodeNumber(2);
  drive->SetOnline(true);
  Explorer->GivePage(drive)->MovesPort = serial;
  Lss->NotOpening = {250000};

  TFormPortSettings form(nullptr, Explorer.get(), serial);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].rfind("Die Geräte am Port arbeiten jetzt mit 250 kBit/s, der Port ließ sich", 0), 0u)
      << Sys.Messages[0];
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_FALSE(serial->IsOnline());
}

// The drive menu's "Verbindung wiederherstellen" opens the port as the tile does: off the GUI
// thread, once, with the drive tested again afterwards.
TEST_F(PortRate, TheDriveMenusConnectOpensThePortOffTheGuiThread)
{
  auto* drive = new CDevice("VX5-CO", kSerial);
  Port->AddChild(drive);
  drive->SetNodeNumber(2);
  Port->Close();
  ASSERT_FALSE(Port->IsOnline());
  const QList<QIcon> images = MakeDrivePictures();
  TFrameDriveList list(nullptr, &Gui, Explorer.get(), &images);
  list.AddDevice(drive);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  std::atomic<bool> openedOnMain{false};
  Lss->Opens = 0;
  Lss->OnOpen = [&] { openedOnMain = GetSys().IsMainThread(); };
  list.ShowDriveMenu(0, QPoint(0, 0));
  list.GetDriveMenu()->hide();
  list.ActionConnectExecute();
  Lss->OnOpen = nullptr;
  EXPECT_EQ(Lss->Opens, 1);
  EXPECT_FALSE(openedOnMain) << "the port opened on the GUI thread";
  EXPECT_TRUE(Port->IsOnline());
  EXPECT_TRUE(drive->IsOnline());
}

// The tile's "Verbindung wiederherstellen" opens the port off the GUI thread. Held in the
// opening: a second connect, the settings and a disconnect from the tile start nothing, and the
// progress box is up; afterwards the port is open once, with its drives tested again.
TEST_F(PortRate, TheTilesConnectTakesNoSecondStartWhileThePortOpens)
{
  auto* drive = new CDevice("VX5-CO", kSerial);
  Port->AddChild(drive);
  drive->SetNodeNumber(2);
  Port->Close();
  ASSERT_FALSE(Port->IsOnline());
  TFramePort tile(nullptr, Explorer.get(), Port);
  tile.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool boxUp = false;
  bool menuOff = false;
  int settingsOpened = 0;
  Lss->Opens = 0;
  Lss->OnOpen = [&] {
    if (Lss->Opens != 1)
      return;
    QMetaObject::invokeMethod(&tile, [&] {
      auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      boxUp = box && box->isVisible();
      emit tile.PopupMenu1->aboutToShow();
      menuOff = !tile.ActionConnect->isEnabled() && !tile.ActionSettings->isEnabled();
      tile.ActionConnect->trigger();
      // A settings dialog that opened anyway is counted and closed.
      QTimer::singleShot(0, &tile, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && !qobject_cast<QProgressDialog*>(dialog)) {
          ++settingsOpened;
          dialog->reject();
        }
      });
      tile.ActionSettings->trigger();
      tile.ActionDisconnect->trigger();
      release.set_value();
    }, Qt::QueuedConnection);
    released.wait();
  };
  tile.ActionConnect->trigger();
  Lss->OnOpen = nullptr;
  EXPECT_EQ(Lss->Opens, 1) << "a second opening inside the first";
  EXPECT_EQ(settingsOpened, 0);
  EXPECT_TRUE(boxUp);
  EXPECT_TRUE(menuOff);
  EXPECT_TRUE(Port->IsOnline());
  EXPECT_TRUE(Sys.Messages.empty());
}

// The bus's bit-rate change held in each of its steps off the GUI thread (the LSS activation, the
// port's reopening), and inside it a second OK, the dialog closed, or a drive of the port removed:
// nothing starts a second time, the drive stays, and the close is made once the change has ended,
// which ends as done.
TEST_F(PortRate, AClickACloseOrARemovalInsideTheBusChange)
{
  enum eDuring { ClickAgain, Close, RemoveDrive };
  enum eHeld { Activation, Reopening };
  struct SCase
  {
    const char* What;
    eHeld Held;
    eDuring During;
  };
  const SCase cases[] = {
    {"second OK in the activation", Activation, ClickAgain}, {"closed in the activation", Activation, Close},
    {"drive removed in the activation", Activation, RemoveDrive}, {"second OK in the reopening", Reopening, ClickAgain},
    {"closed in the reopening", Reopening, Close}, {"drive removed in the reopening", Reopening, RemoveDrive},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    auto* drive = new CDevice("VX5-CO", kSerial);
    Port->AddChild(drive);
    drive->SetNodeNumber(2);
    drive->SetDriveName("A");
    drive->SetOnline(true);
    Explorer->GivePage(drive);
    Sys.Messages.clear();
    Sys.Answers = {true, true};
    TFormPortSettings form(nullptr, Explorer.get(), Port);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Pick(form, "250");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool held = false;
    const auto inside = [&] {
      if (held)
        return;
      held = true;
      QMetaObject::invokeMethod(&form, [&] {
        switch (c.During) {
          case ClickAgain:
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            QTest::keyClick(&form, Qt::Key_Return);
            break;
          case Close:
            form.close();
            QTest::keyClick(&form, Qt::Key_Escape);
            EXPECT_TRUE(form.isVisible()) << "closed while the change ran";
            break;
          case RemoveDrive:
            EXPECT_THROW(Explorer->RemoveDevice(drive), std::runtime_error);
            break;
        }
        release.set_value();
      }, Qt::QueuedConnection);
      released.wait();
    };
    Lss->Activations = 0;
    Lss->Opens = 0;
    (c.Held == Activation ? Lss->OnActivate : Lss->OnOpen) = inside;
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    Lss->OnActivate = nullptr;
    Lss->OnOpen = nullptr;

    EXPECT_TRUE(held);
    EXPECT_EQ(Lss->Activations, 1);
    EXPECT_EQ(Lss->Opens, 1);
    EXPECT_EQ(Explorer->Log, (std::vector<std::string>{"A 250000", "A saved"}));
    EXPECT_EQ(Port->GetDevices(), std::vector<CDevice*>{drive});
    EXPECT_EQ(Port->GetBaudrate(), 250000);
    EXPECT_TRUE(Port->IsOnline());
    ASSERT_EQ(Sys.Messages.size(), 1u) << Sys.Messages.back();  // the question before the change
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, ks::test::kHangGuardMs));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    Explorer->Log.clear();
  }
}

}  // namespace
