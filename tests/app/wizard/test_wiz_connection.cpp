// The connection wizard's state without its window, against emulated drives on "V-USB" ports
// behind the real port manager. Every call runs on the headless main thread, as the window's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CWizConnection.h"
#include "E2eVirtualDevice.h"
#include "ExplorerFixture.h"
#include "ISys.h"
#include "PortHub.h"
#include "Registry.h"
#include "Settings.h"

namespace {

constexpr uint32_t kFirst = 999900301;
constexpr uint32_t kSecond = 999900302;

// SetUp leaves two virtual drives with node number 1 and V-USB as the remembered type, but opens
// no wizard, so a test can still change drives or settings before Open. The usual order is Open,
// Settle, then checks inside OnMain. Explorer and Wizard are built, used and destroyed on the main
// thread.
class WizConnection : public ::testing::Test
{
protected:
  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    // A fatal failure inside the helper returns only from the helper; the macro carries it on, so
    // SetUp ends here and the test body does not run on missing drives.
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kFirst, 1, "USB,CAN", "VX5-CORS"}));
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSecond, 1, "USB,CAN", "VX5-CORS"}));
    hlp::settings::WriteInteger(CWizConnection::kSection, "LastIntfType", portmanager::eIntfVUSB);
    OnMain([this] {
      Explorer = std::make_unique<CTestExplorer>();
      const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
      Explorer->PortManager = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    });
  }
  void TearDown() override
  {
    // The wizard was given a raw pointer to the explorer, so it has to go first. Both resets
    // accept null, which covers a test that has already dropped its wizard.
    OnMain([this] {
      Wizard.reset();
      Explorer.reset();
    });
  }
  // Without a device the wizard looks for drives to add; with one it is a reconnect of that
  // device. Assigning a new wizard over a live one would construct the new before destroying the
  // old, so tests that open twice reset Wizard in between.
  void Open(CDevice* device = nullptr)
  {
    OnMain([this, device] { StartWizard(device); });
  }
  // On the main thread.
  void StartWizard(CDevice* device = nullptr)
  {
    Wizard = std::make_unique<CWizConnection>(Explorer.get(), device);
    // Set before Start, so that changes reported while it runs are counted as well.
    Wizard->OnChanged = [this] { ++Changes; };
    Wizard->Start();
  }
  // Every scan started so far has ended and its reports have run.
  void Settle()
  {
    // WaitForScan holds the main thread, so reports the scan has queued for that thread cannot run
    // during this call.
    OnMain([this] { Wizard->GetFinder().WaitForScan(); });
    // An empty turn queued behind those reports: when it returns, they have run. Without it a test
    // could read the list before the last drives are in it.
    OnMain([] {});
  }
  std::vector<uint32_t> ListedSerials()
  {
    std::vector<uint32_t> serials;
    OnMain([&] {
      for (const SFoundNode& n : Wizard->GetFoundNodes())
        serials.push_back(n.Node.serialNumber);
    });
    // Sorting makes a comparison independent of the order in which the drives were listed.
    // Duplicates stay, so a drive listed twice fails the comparison.
    std::sort(serials.begin(), serials.end());
    return serials;
  }
  // Gives the first row with this serial number, or -1. It reads the wizard's list directly, so
  // call it inside OnMain. The row also indexes GetItems, and holds only until the list is
  // searched anew.
  int RowOf(uint32_t serial)
  {
    const auto& nodes = Wizard->GetFoundNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].Node.serialNumber == serial)
        return static_cast<int>(i);
    return -1;
  }
  // The drive as the project holds it after an earlier wizard.
  CDevice* AddToProject(uint32_t serial)
  {
    // An assertion in the lambda ends just the lambda, so a drive that is not listed fails the
    // test and leaves this null for the caller.
    CDevice* device = nullptr;
    OnMain([&] {
      const int row = RowOf(serial);
      ASSERT_GE(row, 0);
      // A copy, because AddDevice takes a pointer to the port: it gets the local one and not a
      // pointer into the wizard's list.
      SFoundNode found = Wizard->GetFoundNodes()[row];
      device = Explorer->AddDevice(&found.Port, found.Node);
    });
    return device;
  }

  std::unique_ptr<CTestExplorer> Explorer;
  std::unique_ptr<CWizConnection> Wizard;
  int Changes = 0;
};

TEST_F(WizConnection, VirtualTypeSearchesEveryPortAndListsEachDrive)
{
  Open();
  Settle();
  OnMain([this] {
    EXPECT_EQ(Wizard->GetIntfType(), portmanager::eIntfVUSB);
    EXPECT_TRUE(Wizard->IsScanAllPorts());
    const SWizView& v = Wizard->View();
    EXPECT_FALSE(v.PortOptionsVisible);
    EXPECT_TRUE(v.VirtualView);
    EXPECT_EQ(v.SearchButton, eWizButtonAddVirtual);
    EXPECT_FALSE(v.Searching) << "the end of the scan over both ports ends the search";
    EXPECT_EQ(v.FoundTitle, "Virtuelle Geräte");
    EXPECT_FALSE(v.AddEnabled);
    ASSERT_EQ(Wizard->GetItems().size(), 2U);
    const SFoundItem& item = Wizard->GetItems()[0];
    EXPECT_EQ(item.Caption, "Node 1");
    EXPECT_EQ(item.Name, "VX5-CORS");
    // rfind with position 0 matches only at the start, so this is a prefix test: SNR 999900301 and
    // SNR 999900302 both pass, whichever drive holds row 0.
    EXPECT_EQ(item.Serial.rfind("SNR 99990030", 0), 0U) << item.Serial;
    EXPECT_FALSE(v.GroupView) << "both drives answer through the same interface library";
    EXPECT_GT(Changes, 0);
  });
  EXPECT_EQ(ListedSerials(), (std::vector<uint32_t>{kFirst, kSecond}));
}

// New virtual drives all have node number 1, each on a port of its own, shown in the project
// under one header: the list says that equal numbers there are no clash, and only then.
TEST_F(WizConnection, VirtualDrivesWithEqualNodeNumbersAreToldApartByTheirPorts)
{
  // Told is whether the hint is expected. The first drive has node number 1: a second one with 1
  // gives equal numbers and the hint, a second one with 2 gives none.
  struct SCase
  {
    int32_t SecondNode;
    bool Told;
  };
  for (const SCase& c : {SCase{1, true}, SCase{2, false}}) {
    SCOPED_TRACE(c.SecondNode);
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kFirst, 1, "USB,CAN", "VX5-CORS"}));
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSecond, c.SecondNode, "USB,CAN", "VX5-CORS"}));
    Open();
    Settle();
    OnMain([&] {
      const auto& nodes = Wizard->GetFoundNodes();
      ASSERT_EQ(nodes.size(), 2U);
      EXPECT_FALSE(nodes[0].Port == nodes[1].Port);
      const SWizView& v = Wizard->View();
      EXPECT_EQ(v.InfoVisible, c.Told);
      if (c.Told) {
        EXPECT_EQ(v.InfoText, LoadText(CWizConnection::kTextVirtualPortsOwnNodes));
      }
      Wizard.reset();
    });
  }
}

TEST_F(WizConnection, APortThatDoesNotOpenEndsNeitherTheOthersSearchNorItsList)
{
  // A drive whose description is unreadable, searched first: its port does not open.
  constexpr uint32_t kBroken = 999900303;
  e2e::ClearOfflineFolder();
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kBroken, 1, "USB,CAN", "VX5-CORS"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kFirst, 1, "USB,CAN", "VX5-CORS"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSecond, 1, "USB,CAN", "VX5-CORS"}));
  // The temporary stream is closed at the end of the statement, so the cut-off file is on disk
  // before Open. Truncating replaces the valid description the helper wrote.
  std::ofstream(e2e::OfflineFolder() / (std::to_string(kBroken) + ".xdc"), std::ios::trunc) << "<no";
  Open();
  Settle();
  EXPECT_EQ(ListedSerials(), (std::vector<uint32_t>{kFirst, kSecond}));
  OnMain([this] {
    const SWizView& v = Wizard->View();
    EXPECT_FALSE(v.Searching);
    EXPECT_TRUE(v.PortErrorVisible);
    EXPECT_EQ(v.PortErrorText, "Port konnte nicht geöffnet werden");
    ASSERT_GE(Wizard->GetPortIndex(), 0);
    // A virtual port's number is the serial number of its drive, so 999900303 tells which port the
    // error belongs to. The value fits a signed 32-bit number.
    EXPECT_EQ(Wizard->GetPorts()[Wizard->GetPortIndex()].GetPortNo(), int32_t(kBroken)) << "the port that failed";
  });
}

TEST_F(WizConnection, ANetworkConnectionIsSearchedOverItsNodeRange)
{
  // One ADS connection whose target refuses: it is listed, and its search fails to open it.
  const std::filesystem::path profiles = hlp::settings::GetPaths()->User.Database + "ConnectionProfiles.xml";
  std::filesystem::create_directories(profiles.parent_path());
  std::ofstream(profiles, std::ios::trunc)
    << "<Connections>\n  <AdsLink NetId=\"5.80.201.232.1.1\" IpAddress=\"127.0.0.1\" TcpPort=\"1\">\n"
       "    <Name>Hall 2</Name>\n    <NetPort>0</NetPort>\n  </AdsLink>\n</Connections>\n";
  hlp::settings::WriteInteger(CWizConnection::kSection, "LastIntfType", portmanager::eIntfNET);
  Open();
  Settle();
  OnMain([this] {
    ASSERT_EQ(Wizard->GetIntfType(), portmanager::eIntfNET);
    ASSERT_EQ(Wizard->GetPorts().size(), 1U);
    EXPECT_FALSE(Wizard->IsScanAllPorts());
    const SWizView& v = Wizard->View();
    EXPECT_TRUE(v.NetworkType);
    EXPECT_TRUE(v.SearchOptionsVisible);
    EXPECT_FALSE(v.NetworkOptionVisible);
    EXPECT_TRUE(v.Network) << "a network connection always searches a node range";
    EXPECT_FALSE(v.BaudrateVisible);
    EXPECT_TRUE(v.ScanRangeVisible);
    EXPECT_EQ(Wizard->GetScanStart(), 1);
    EXPECT_EQ(Wizard->GetScanEnd(), 10);
    EXPECT_TRUE(v.EditDeleteEnabled) << "a connection that does not open can be corrected";
    EXPECT_TRUE(v.PortErrorVisible);
    EXPECT_FALSE(v.Searching);
    EXPECT_EQ(v.SearchButton, eWizButtonStart);
    EXPECT_TRUE(v.HelpDevVisible);
  });
  const std::string section = std::string(CWizConnection::kSection) + "\\NET";
  // The fallback 0 differs from the expected 1 and 10, so a value that was not written fails the
  // check. The wizard is still open here, so the values do not wait for its closing.
  EXPECT_EQ(hlp::settings::ReadInteger(section, "Network", 0), 1);
  EXPECT_EQ(hlp::settings::ReadInteger(section, "ScanEnd", 0), 10);
  // The assertions above end only their lambda, so this runs even after a failure there and the
  // connection does not reach later tests.
  std::filesystem::remove(profiles);
}

TEST_F(WizConnection, ResultsOfAStoppedOrEarlierSearchAreDropped)
{
  // The first search has queued its reports, which the main thread has not run yet: started,
  // waited for and stopped in one turn of the main thread, so no report can run in between.
  OnMain([this] {
    StartWizard();
    Wizard->GetFinder().WaitForScan();
    Wizard->StopSearch();
  });
  // Gives the reports queued before the stop their turn. An empty list afterwards shows that they
  // were ignored, not merely late.
  Settle();
  EXPECT_TRUE(ListedSerials().empty());
  OnMain([this] { EXPECT_FALSE(Wizard->View().Searching); });

  OnMain([this] {
    Wizard->RefreshSearch();
    Wizard->GetFinder().WaitForScan();
    // The first round's reports are still queued here. If they were accepted, each serial number
    // would be listed twice, and ListedSerials would return four entries instead of two.
    Wizard->RefreshSearch();  // restarted before the first's reports ran
  });
  Settle();
  EXPECT_EQ(ListedSerials(), (std::vector<uint32_t>{kFirst, kSecond})) << "each drive once";
}

TEST_F(WizConnection, KnownDrivesStayTickedAndOnlyNewOnesEnableTakingOver)
{
  Open();
  Settle();
  AddToProject(kFirst);
  OnMain([this] { Wizard->RefreshSearch(); });
  Settle();
  OnMain([this] {
    const int known = RowOf(kFirst), fresh = RowOf(kSecond);
    ASSERT_GE(known, 0);
    ASSERT_GE(fresh, 0);
    EXPECT_TRUE(Wizard->GetItems()[known].Known);
    EXPECT_TRUE(Wizard->GetItems()[known].Checked);
    EXPECT_FALSE(Wizard->View().AddEnabled);
    Wizard->SetChecked(known, false);
    EXPECT_TRUE(Wizard->GetItems()[known].Checked) << "the tick of a project drive comes back";
    EXPECT_FALSE(Wizard->CanDeleteVirtualDevice(known));
    Wizard->SetChecked(fresh, true);
    EXPECT_TRUE(Wizard->View().AddEnabled);
    auto chosen = Wizard->GetCheckedNodes();
    // The project's drive keeps its tick and is returned too, so the count is two although one
    // drive is new. Whoever adds the result has to skip drives the project already holds.
    ASSERT_EQ(chosen.size(), 2U);
    EXPECT_EQ(chosen[0].Port.GetType(), portmanager::eIntfVUSB);
    Wizard->SetChecked(fresh, false);
    EXPECT_FALSE(Wizard->View().AddEnabled);
  });
}

TEST_F(WizConnection, TheDeleteKeyNeverDeletesADriveOfTheProject)
{
  Open();
  Settle();
  AddToProject(kFirst);
  OnMain([this] { Wizard->RefreshSearch(); });
  Settle();
  const auto folder = e2e::OfflineFolder();
  OnMain([this] { Wizard->DeleteVirtualDevice(RowOf(kFirst)); });
  Settle();
  EXPECT_TRUE(std::filesystem::exists(folder / (std::to_string(kFirst) + ".xdc")));
  EXPECT_EQ(ListedSerials(), (std::vector<uint32_t>{kFirst, kSecond}));

  OnMain([this] { Wizard->DeleteVirtualDevice(RowOf(kSecond)); });  // the headless answer is Yes
  Settle();
  EXPECT_FALSE(std::filesystem::exists(folder / (std::to_string(kSecond) + ".xdc")));
  EXPECT_EQ(ListedSerials(), std::vector<uint32_t>{kFirst});
}

TEST_F(WizConnection, ReconnectTakesTheSelectedDriveAndMatchesTheWholeSerialNumber)
{
  // 99990030 is the start of 999900301's number: only the whole number is the same drive.
  constexpr uint32_t kShort = 99990030;
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kShort, 1, "USB,CAN", "VX5-CORS"}));
  Open();
  Settle();
  CDevice* device = AddToProject(kShort);
  AddToProject(kFirst);
  OnMain([this] { Wizard.reset(); });
  Open(device);
  Settle();
  OnMain([&] {
    const SWizView& v = Wizard->View();
    EXPECT_TRUE(v.Reconnect);
    EXPECT_EQ(v.AddText, "Verbinden");
    EXPECT_EQ(v.Caption, device->GetDriveName() + " neu verbinden");
    EXPECT_EQ(Wizard->GetIntfType(), portmanager::eIntfVUSB);

    // Three choices in turn: another project drive cannot be taken, the device's own drive can
    // without a remark, and a drive unknown to the project can, with a text that names the device.
    Wizard->SetSelected(RowOf(kFirst), true);
    EXPECT_FALSE(Wizard->View().AddEnabled) << "another drive of the project";
    Wizard->SetSelected(RowOf(kShort), true);
    EXPECT_TRUE(Wizard->View().AddEnabled);
    EXPECT_FALSE(Wizard->View().InfoVisible);
    Wizard->SetSelected(RowOf(kSecond), true);
    EXPECT_TRUE(Wizard->View().AddEnabled);
    EXPECT_TRUE(Wizard->View().InfoVisible);
    EXPECT_NE(Wizard->View().InfoText.find(device->GetDriveName()), std::string::npos);
    const auto chosen = Wizard->GetCheckedNodes();
    // Three rows were selected one after another, yet one node comes back: a reconnect takes the
    // last selection, not a collection of ticks.
    ASSERT_EQ(chosen.size(), 1U);
    EXPECT_EQ(chosen[0].Node.serialNumber, kSecond);
  });
}

TEST_F(WizConnection, RangeChangesRestartTheSearchOnceAfterTheLastChange)
{
  Open();
  Settle();
  OnMain([this] {
    Wizard->SetScanRange(1, 5);
    Wizard->SetScanRange(2, 4);
    EXPECT_TRUE(Wizard->IsDelayedSearchPending());
    EXPECT_FALSE(Wizard->View().Searching) << "the restart waits";
  });
  // The delay runs on the main thread's timer; then the search runs to its end.
  for (int i = 0; i < 100; ++i) {
    // Settle waits only for scans already started, so the delay has to be waited out first. The
    // loop allows 100 rounds of 20 ms, about two seconds, and leaves as soon as nothing is
    // pending.
    bool pending = true;
    OnMain([&] { pending = Wizard->IsDelayedSearchPending(); });
    if (!pending)
      break;
    GetSys().Delay(20, true);
  }
  Settle();
  EXPECT_EQ(ListedSerials(), (std::vector<uint32_t>{kFirst, kSecond}));
}

TEST_F(WizConnection, TheInterfaceTypeAndSearchOptionsAreRememberedPerType)
{
  Open();
  Settle();
  OnMain([this] { Wizard.reset(); });
  EXPECT_EQ(hlp::settings::ReadInteger(CWizConnection::kSection, "LastIntfType", -1), portmanager::eIntfVUSB);
  const std::string section = std::string(CWizConnection::kSection) + "\\V-USB";
  EXPECT_FALSE(hlp::settings::ReadString(section, "LastPort", "").empty());
  // The fallback is -1 because 0 is the expected value: a missing entry would otherwise look like
  // a stored 0.
  EXPECT_EQ(hlp::settings::ReadInteger(section, "Network", -1), 0);
}

// The USB library cannot list anything while the family's vendor id is not set: the wizard
// says so at every listing instead of showing an empty list.
const std::string kUsbNotListed =
  "Die Anschlüsse konnten nicht aufgelistet werden:\nDie Schnittstellenbibliothek „VX5Usb.so“ kann die USB-Anschlüsse "
  "nicht auflisten. Die USB-Herstellerkennung der VX5-Familie ist nicht eingestellt, deshalb werden keine "
  "USB-Antriebe gefunden: Tragen Sie die Kennung, die der Hersteller Ihrer Antriebe angibt, als Wert „VendorId“ im "
  "Einstellungsschlüssel „Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb“ ein, oder verbinden Sie die Antriebe "
  "über eine andere Schnittstelle.";

TEST_F(WizConnection, AnInterfaceThatCannotListItsPortsSaysWhyAtEveryAttempt)
{
  {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb", true));
    reg.WriteString("VendorId", "0");
  }
  Open();
  Settle();
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The first round lists the ports by choosing the type, the second by refreshing them; both
    // routes must give the same text.
    OnMain([this, attempt] {
      if (attempt == 0)
        Wizard->SelectIntfType(portmanager::eIntfUSB);
      else
        Wizard->RefreshPorts();
      const SWizView& v = Wizard->View();
      EXPECT_TRUE(v.PortErrorVisible) << attempt;
      // In German, without the library's path, with the library's reason that names the setting.
      EXPECT_EQ(v.PortErrorText, kUsbNotListed);
    });
  }
  {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb", true));
    reg.DeleteValue("VendorId");
  }
}

// A first use (no interface remembered) opens on USB when a USB port is there; without one (here:
// no vendor id set, so the library lists nothing) it opens on the virtual drives, without USB's
// reason, which shows once USB is chosen.
TEST_F(WizConnection, AFirstUseWithoutUsbHardwareOpensOnTheVirtualDrives)
{
  {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb", true));
    reg.WriteString("VendorId", "0");
  }
  {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey(std::string("\\Software\\Tervani\\Kinetra Studio\\7.0\\") + CWizConnection::kSection, true));
    // SetUp has stored V-USB as the last type; without the entry the wizard has to choose by
    // itself, as on a first use.
    reg.DeleteValue("LastIntfType");
  }
  // Reads through the settings layer to check that it sees the deletion made directly in the
  // registry: -1 is the fallback.
  ASSERT_EQ(hlp::settings::ReadInteger(CWizConnection::kSection, "LastIntfType", -1), -1);
  Open();
  Settle();
  OnMain([this] {
    EXPECT_EQ(Wizard->GetIntfType(), portmanager::eIntfVUSB);
    EXPECT_FALSE(Wizard->View().PortErrorVisible);
    EXPECT_FALSE(Wizard->GetPorts().empty());
    Wizard->SelectIntfType(portmanager::eIntfUSB);
    EXPECT_TRUE(Wizard->View().PortErrorVisible);
    EXPECT_EQ(Wizard->View().PortErrorText, kUsbNotListed);
    Wizard->SelectIntfType(portmanager::eIntfVUSB);
    EXPECT_FALSE(Wizard->View().PortErrorVisible) << "USB's reason shown for the virtual ports";
  });
  Settle();
  {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb", true));
    reg.DeleteValue("VendorId");
  }
}

TEST_F(WizConnection, CancelLeavesTheProjectAlone)
{
  Open();
  Settle();
  OnMain([this] {
    Wizard->SetChecked(0, true);
    Wizard->SetChecked(1, true);
    Wizard->Close(false);
    EXPECT_FALSE(Wizard->View().Searching);
    // Destroyed before the checks, so they also cover anything its destructor might do to the
    // project.
    Wizard.reset();
    EXPECT_TRUE(Explorer->GetDevices().empty());
    EXPECT_TRUE(Explorer->GetPorts().empty());
  });
}

}  // namespace
