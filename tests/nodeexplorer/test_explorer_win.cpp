// The program's node explorer over a real project folder: opening, saving and the project
// file, drives removed and renamed with their folders, the hint, and the save question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControllerPageStub.h"
#include "ExplorerFixture.h"
#include "HlpVcl.h"
#include "GuiStub.h"
#include "PortHub.h"
#include "ProjectStore.h"
#include "Settings.h"
#include "StringTable.h"
#include "TNodeExplorerWin.h"
#include "TestSys.h"

namespace {

namespace fs = std::filesystem;

class CHintGui final : public CGuiStub
{
public:
  void SetHintOffset(int offset) override { Offset = offset; }
  void ShowHintPanel(bool show) override { Shown = show; }

  int Offset = -1;
  bool Shown = false;
};

// A project "P1" with two drives on one port that cannot be set up, the second one active.
void WriteProject(const std::string& folder)
{
  CTestExplorer ex;
  CNodePort port("V-USB7-0");
  port.SetProperty("Interface", "NoSuchLink");
  protocol::SNode a{1, 11, "VX5-CO", "1.0", "A", 0}, b{2, 12, "VX5-CO", "1.0", "A", 0};
  ex.AddDevice(&port, a);
  ex.AddDevice(&port, b)->SetActive(true);
  ASSERT_TRUE(ex.SaveToFile(folder + "/DriveList.xml"));
}

class ExplorerWin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetSys(&Sys);
    Projects = hlp::settings::GetPaths()->ProjectPath;
    std::error_code ec;
    fs::remove_all(Projects, ec);
    ASSERT_NO_FATAL_FAILURE(WriteProject(Projects + "P1"));
    Win = std::make_unique<TNodeExplorerWin>(&Gui);
    // The name dialog answers what the test says, without its own check, so that the
    // explorer's handling of any answer shows.
    SetProjectNameDialog([this](const std::string& caption, const std::string&, std::string& name,
                                const TProjectNameValidator&) {
      Asked.push_back(caption + ": " + name);
      if (!Answer)
        return false;
      name = *Answer;
      return true;
    });
  }
  void TearDown() override
  {
    SetProjectNameDialog(nullptr);
    Win.reset();
    ksDestroyPortman();
    SetSys(nullptr);
  }

  CTestSys Sys;
  CHintGui Gui;
  std::string Projects;
  std::unique_ptr<TNodeExplorerWin> Win;
  std::vector<std::string> Asked;     // caption and proposed name of every name dialog
  std::optional<std::string> Answer;  // the name the user confirms; none: cancel

  std::vector<std::string> ProjectFolders() const
  {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Projects))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ExplorerWin, MissingProjectIsReportedAndClosed)
{
  Win->OpenProject("Nope");
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].Text, "Projekt \"Nope\" konnte nicht geladen werden!\nDie Projektdatei DriveList.xml fehlt.");
  EXPECT_EQ(Win->GetProjectPath(), "");
  EXPECT_EQ(Gui.Offset, 2 * ScaleToDpi(48) - ScaleToDpi(48) / 2);
  EXPECT_TRUE(Gui.Shown);
}

TEST_F(ExplorerWin, OpenedDrivesWithoutPagesStayInTheProject)
{
  Win->OpenProject("P1");
  EXPECT_EQ(Win->GetProjectPath(), "P1");
  const auto drives = Win->GetDevices();
  ASSERT_EQ(drives.size(), 2U);
  EXPECT_EQ(drives[1], Win->GetActiveDevice());
  // One message per drive: the port cannot be set up.
  ASSERT_EQ(Sys.Messages.size(), 2U);
  EXPECT_EQ(Sys.Messages[0].Text.rfind("Error setup port V-USB", 0), 0U) << Sys.Messages[0].Text;
  EXPECT_EQ(Gui.Offset, 0);
  EXPECT_FALSE(Gui.Shown);
  EXPECT_EQ(drives[0]->GetDriveFolder(), Projects + "P1/Drives/Antrieb 1/");
}

TEST_F(ExplorerWin, RemoveAndRenameKeepFoldersAndFileInStep)
{
  Win->OpenProject("P1");
  auto drives = Win->GetDevices();
  fs::create_directories(Projects + "P1/Drives/Antrieb 1");
  fs::create_directories(Projects + "P1/Drives/Antrieb 2");
  EXPECT_TRUE(Win->RenameDevice(drives[0], "Achse X"));
  EXPECT_TRUE(fs::is_directory(Projects + "P1/Drives/Achse X"));
  // Names that cannot name a folder on every system leave drive and folder as they are.
  for (const char* bad : {"../Elsewhere", "a:b", "CON", "Achse.", ""})
  {
    EXPECT_FALSE(Win->RenameDevice(drives[0], bad)) << bad;
    EXPECT_EQ(drives[0]->GetDriveName(), "Achse X") << bad;
  }
  EXPECT_TRUE(fs::is_directory(Projects + "P1/Drives/Achse X"));
  // Another drive's name, also while that drive has no folder: two drives never share one.
  fs::remove(Projects + "P1/Drives/Antrieb 2");
  EXPECT_FALSE(Win->RenameDevice(drives[1], "Achse X"));
  EXPECT_EQ(drives[1]->GetDriveName(), "Antrieb 2");

  Win->RemoveDevice(drives[1]);  // the active one: the first remaining becomes active
  EXPECT_TRUE(drives[0]->IsActive());
  EXPECT_FALSE(fs::exists(Projects + "P1/Drives/Antrieb 2"));
  Win->RemoveDevice(drives[0]);
  EXPECT_TRUE(Win->GetPorts().empty());  // the last drive takes its port along

  CTestExplorer reread;
  ASSERT_TRUE(reread.LoadFromFile(Projects + "P1/DriveList.xml"));
  EXPECT_EQ(reread.GetChildCount(), 0U);
  Win->UpdateHintPanel();
  EXPECT_EQ(Gui.Offset, 3 * ScaleToDpi(48) + ScaleToDpi(7));  // a project without drives
}

// The project name comes from the settings (or a folder), which anyone can edit: a name that
// leads out of the projects folder opens nothing there, and no save writes there.
TEST_F(ExplorerWin, ProjectNameThatLeavesTheProjectsFolderOpensNothing)
{
  const std::string outside = Projects + "../elsewhere";
  ASSERT_NO_FATAL_FAILURE(WriteProject(outside));
  std::ifstream in(outside + "/DriveList.xml");
  const std::string before(std::istreambuf_iterator<char>(in), {});
  Win->OpenProject("P1");
  Sys.Messages.clear();
  for (const char* name : {"../elsewhere", "..", "P1/../../elsewhere", "/tmp", "a:b"})
  {
    Win->OpenProject(name);
    ASSERT_EQ(Sys.Messages.size(), 1U) << name;
    EXPECT_EQ(Sys.Messages[0].Text.rfind("Projekt \"" + std::string(name) + "\" konnte nicht geladen werden!\n", 0), 0U)
      << Sys.Messages[0].Text;
    Sys.Messages.clear();
    // The open project stays open, and saves go to its own folder.
    EXPECT_EQ(Win->GetProjectPath(), "P1") << name;
    Win->SaveDriveList();
  }
  std::ifstream again(outside + "/DriveList.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
  EXPECT_EQ(Win->GetDevices().size(), 2U);
  std::error_code ec;
  fs::remove_all(outside, ec);
}

// A project folder that is a link leads out of the projects folder: it is neither read nor
// written through, also when the folder is replaced by a link while the project is open.
TEST_F(ExplorerWin, ProjectFolderThatIsALinkIsNeitherOpenedNorSavedThrough)
{
  const std::string outside = Projects + "../elsewhere";
  ASSERT_NO_FATAL_FAILURE(WriteProject(outside));
  fs::permissions(outside + "/DriveList.xml", fs::perms(0644));
  const auto before = [&] {
    std::ifstream in(outside + "/DriveList.xml");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string original = before();
  fs::create_directory_symlink(fs::absolute(outside), Projects + "Ext");
  Win->OpenProject("Ext");
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_NE(Sys.Messages[0].Text.find("ist eine Verknüpfung"), std::string::npos) << Sys.Messages[0].Text;
  EXPECT_EQ(Win->GetProjectPath(), "");
  EXPECT_TRUE(Win->GetDevices().empty());

  Win->OpenProject("P1");
  Sys.Messages.clear();
  fs::rename(Projects + "P1", Projects + "P1-moved");
  fs::create_directory_symlink(fs::absolute(outside), Projects + "P1");
  Win->SaveDriveList();
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_NE(Sys.Messages[0].Text.find("ist eine Verknüpfung"), std::string::npos) << Sys.Messages[0].Text;
  EXPECT_EQ(before(), original);
  EXPECT_EQ(fs::status(outside + "/DriveList.xml").permissions() & fs::perms::all, fs::perms(0644));
  std::error_code ec;
  fs::remove(Projects + "P1", ec);
  fs::remove_all(outside, ec);
}

// A drive folder that cannot be removed is told once the drive has left the project.
// A drive replaced by another: the new drive's page takes the settings and answers the change
// of its node number as the case says.
class CReplacementPage final : public CControllerPageStub
{
public:
  bool ApplyDriveConfiguration() override { return true; }
  bool ImportDriveSettings(const std::string&) override { return true; }
  bool ChangeNodeNumber(int32_t) override { return Takes; }
  bool Takes = true;
};

class CReplacingExplorer final : public TNodeExplorerWin
{
public:
  explicit CReplacingExplorer(CReplacementPage& page) : TNodeExplorerWin(nullptr), Page(page) {}
  void LoadDevicePlugins(CDevice* device) override
  {
    device->SetProjectFolder("/tmp/ks-replacement/");
    DevicePlugins[device] = std::make_unique<CPagePlugin>(device, Page);
  }
  void CheckDeviceFirmware() override {}

private:
  class CPagePlugin final : public IDevicePlugin
  {
  public:
    CPagePlugin(CDevice* device, CReplacementPage& page) : IDevicePlugin(device), Page(page) {}
    void Activate(bool) override {}
    void Save() override {}
    void DisableEvents(bool) override {}
    void* GetControllerComponent() override { return &Page; }
    void* GetCANopenComponent() override { return nullptr; }
    CReplacementPage& Page;
  };
  CReplacementPage& Page;
};

TEST_F(ExplorerWin, AReplacementThatCannotTakeTheNodeNumberIsTold)
{
  const std::string kRange = "Knotennummern reichen von 1 bis 127";
  const std::string kRefused = "abgelehnt oder nicht beantwortet";
  struct SCase {
    int32_t projectNode;
    bool takes;
    std::string told;  // part of the message; empty: none
  } cases[] = {
    {5, true, ""},          // taken over
    {9, false, ""},         // the replacement already has the number
    {5, false, kRefused},   // the drive refuses or stays silent
    {255, true, kRange},    // a number no drive can have, from a project file
    {0, true, kRange},
  };
  for (const SCase& c : cases) {
    CReplacementPage page;
    page.Takes = c.takes;
    CReplacingExplorer ex(page);
    CNodePort can("CAN1-0");
    protocol::SNode old{c.projectNode, 11, "VX5-CO", "1.0", "A", 0}, replacement{9, 21, "VX5-CO", "1.0", "A", 0};
    CDevice* drive = ex.AddDevice(&can, old);
    Sys.Messages.clear();
    CDevice* now = ex.UpdateDevice(drive, &can, replacement);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetSerialNumber(), 21U);
    if (c.told.empty()) {
      EXPECT_TRUE(Sys.Messages.empty()) << c.projectNode << ": " << Sys.Messages[0].Text;
      continue;
    }
    ASSERT_EQ(Sys.Messages.size(), 1U) << c.projectNode;
    EXPECT_NE(Sys.Messages[0].Text.find(c.told), std::string::npos)
      << Sys.Messages[0].Text;
    EXPECT_EQ(Sys.Messages[0].Type, eMsgWarning);
  }
}

TEST_F(ExplorerWin, DriveFolderThatCannotBeRemovedIsReported)
{
  Win->OpenProject("P1");
  fs::path deep = Projects + "P1/Drives/Antrieb 1";
  for (int i = 0; i < 200; ++i)
    deep /= "d";
  fs::create_directories(deep);
  Sys.Messages.clear();
  size_t open = 0;
  for ([[maybe_unused]] const auto& fd : fs::directory_iterator("/proc/self/fd"))
    ++open;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  few.rlim_cur = open + 40;  // enough for the save, too few for 200 folders
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  Win->RemoveDevice(Win->GetDevices()[0]);
  setrlimit(RLIMIT_NOFILE, &saved);

  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].Text.rfind("„" + Projects + "P1/Drives/Antrieb 1“ kann nicht entfernt werden: ", 0), 0U)
    << Sys.Messages[0].Text;
  EXPECT_EQ(Win->GetDevices().size(), 1U);
  CTestExplorer reread;
  ASSERT_TRUE(reread.LoadFromFile(Projects + "P1/DriveList.xml"));
  EXPECT_EQ(reread.GetDevices().size(), 1U);
}

// A project file that cannot be read (too large, no XML, missing) is said with its reason, and
// the open project stays open with its drives: the user does not lose it to a broken file.
TEST_F(ExplorerWin, AProjectFileThatCannotBeReadLeavesTheOpenProjectOpen)
{
  Win->OpenProject("P1");
  ASSERT_EQ(Win->GetDevices().size(), 2U);
  fs::create_directories(Projects + "Gross");
  {
    std::ofstream(Projects + "Gross/DriveList.xml") << "<NodeExplorer/>";
  }
  fs::resize_file(Projects + "Gross/DriveList.xml", uintmax_t{40} << 20);
  fs::create_directories(Projects + "Kaputt");
  std::ofstream(Projects + "Kaputt/DriveList.xml") << "<NodeExplorer><Port";
  fs::create_directories(Projects + "Leer");
  const struct
  {
    const char* name;
    std::string reason;
  } cases[] = {
    {"Gross", "Die Projektdatei DriveList.xml ist mit 41943040 Bytes zu groß (höchstens 33554432 Bytes)."},
    {"Kaputt", "Die Projektdatei DriveList.xml kann nicht gelesen werden: " + Projects + "Kaputt/DriveList.xml: "},
    {"Leer", "Die Projektdatei DriveList.xml fehlt."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sys.Messages.clear();
    Win->OpenProject(c.name);
    ASSERT_EQ(Sys.Messages.size(), 1U);
    EXPECT_EQ(Sys.Messages[0].Text.rfind("Projekt \"" + std::string(c.name) + "\" konnte nicht geladen werden!\n" + c.reason, 0), 0U)
      << Sys.Messages[0].Text;
    EXPECT_EQ(Win->GetProjectPath(), "P1");
    EXPECT_EQ(Win->GetDevices().size(), 2U);
  }
}

// Drives whose node number no drive can have on their port are left out when the project opens
// and named, with the number the file gave; the others open.
TEST_F(ExplorerWin, DrivesWithANodeNumberNoDriveCanHaveAreLeftOutAndNamed)
{
  {
    CTestExplorer ex;
    CNodePort can("CAN1-0"), com("COM1-0");
    can.SetProperty("Interface", "NoSuchLink");
    com.SetProperty("Interface", "NoSuchLink");
    protocol::SNode good{5, 11, "VX5-CO", "1.0", "A", 0}, lss{6, 12, "VX5-CO", "1.0", "A", 0},
      unconfigured{255, 13, "VX5-CO", "1.0", "A", 0}, serial{7, 14, "VX5-CO", "1.0", "A", 0};
    ex.AddDevice(&can, good)->SetDriveName("Gut");
    ex.AddDevice(&can, lss)->SetDriveName("Wie der LSS-Master");
    ex.AddDevice(&can, unconfigured)->SetDriveName("Ohne Nummer");
    ex.AddDevice(&com, serial)->SetDriveName("Seriell");
    for (CDevice* d : ex.GetDevices()) {
      if (d->GetDriveName() == "Wie der LSS-Master")
        d->SetNodeNumber(485);
      if (d->GetDriveName() == "Seriell")
        d->SetNodeNumber(255);
    }
    ASSERT_TRUE(ex.SaveToFile(Projects + "Nummern/DriveList.xml"));
  }
  Win->OpenProject("Nummern");
  EXPECT_EQ(Win->GetProjectPath(), "Nummern");
  std::vector<std::string> names;
  for (CDevice* d : Win->GetDevices())
    names.push_back(d->GetDriveName() + " " + std::to_string(d->GetNodeNumber()));
  EXPECT_EQ(names, (std::vector<std::string>{"Gut 5", "Ohne Nummer 255"}));
  EXPECT_EQ(Win->GetPorts().size(), 1U);  // the serial port had that drive only
  const auto told = std::find_if(Sys.Messages.begin(), Sys.Messages.end(),
                                 [](const auto& m) { return m.Text.find("wird nicht geöffnet") != std::string::npos; });
  ASSERT_NE(told, Sys.Messages.end());
  EXPECT_EQ(told->Text, platform::LoadString(16700, {"Wie der LSS-Master", "485"}) + "\n" +
                          platform::LoadString(16700, {"Seriell", "255"}));
  EXPECT_EQ(told->Type, unsigned(eMsgWarning));
}

// The folder of a drive that a link at "Drives" leads out of the project is neither renamed
// nor removed with the drive: what the link leads to is somebody else's.
TEST_F(ExplorerWin, ADriveFolderOutsideTheProjectIsNeitherRenamedNorRemoved)
{
  const fs::path outside = Projects + "../outside";
  fs::create_directories(outside / "drives" / "Antrieb 1");
  std::ofstream(outside / "drives" / "Antrieb 1" / "DriveSettings.xml") << "<theirs/>";
  fs::create_symlink(outside / "drives", Projects + "P1/Drives");
  Win->OpenProject("P1");
  Sys.Messages.clear();
  CDevice* drive = Win->GetDevices()[0];
  EXPECT_EQ(drive->GetDriveFolder(), "");
  EXPECT_FALSE(Win->RenameDevice(drive, "Achse"));
  EXPECT_EQ(drive->GetDriveName(), "Antrieb 1");
  Win->RemoveDevice(drive);
  EXPECT_EQ(Win->GetDevices().size(), 1U);
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].Text, platform::LoadString(16707, {Projects + "P1/Drives/Antrieb 1"}));
  EXPECT_TRUE(fs::is_regular_file(outside / "drives" / "Antrieb 1" / "DriveSettings.xml"));
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST_F(ExplorerWin, ClosingAProjectKeepsItsDriveFolders)
{
  Win->OpenProject("P1");
  fs::create_directories(Projects + "P1/Drives/Antrieb 1");
  Win->OpenProject("Nope");
  Win->Clear();
  EXPECT_TRUE(fs::is_directory(Projects + "P1/Drives/Antrieb 1"));
}

TEST_F(ExplorerWin, FailedSaveIsShown)
{
  Win->OpenProject("P1");
  Sys.Messages.clear();
  fs::remove(Projects + "P1/DriveList.xml");
  fs::create_directories(Projects + "P1/DriveList.xml/blocked");
  Win->SaveDriveList();
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_NE(Sys.Messages[0].Text.find("DriveList.xml"), std::string::npos);
}

TEST_F(ExplorerWin, ModifiedOfflineDriveIsAskedFor)
{
  Win->OpenProject("P1");
  EXPECT_TRUE(Win->QuerySaveChanges());  // nothing modified: no question
  Win->GetDevices()[0]->SetModified(true);
  ASSERT_FALSE(Win->GetDevices()[0]->IsOnline());
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(Win->QuerySaveChanges());
}

TEST_F(ExplorerWin, NewProjectStartsAnEmptyProject)
{
  Win->OpenProject("P1");
  Answer = "Neu";
  ASSERT_TRUE(Win->NewProject());
  EXPECT_EQ(Asked, std::vector<std::string>{"Neues Projekt: Projekt 1"});
  EXPECT_EQ(Win->GetProjectPath(), "Neu");
  EXPECT_TRUE(Win->GetDevices().empty());
  CTestExplorer reread;
  ASSERT_TRUE(reread.LoadFromFile(Projects + "Neu/DriveList.xml"));
  EXPECT_EQ(reread.GetChildCount(), 0U);
  EXPECT_EQ(Gui.Offset, 3 * ScaleToDpi(48) + ScaleToDpi(7));  // asks for a drive
  EXPECT_TRUE(Gui.Shown);
  EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"Neu", "P1"}));
}

TEST_F(ExplorerWin, NewProjectRefusedChangesNothing)
{
  // Cancel, a taken name, names that cannot name a folder below the projects.
  const std::optional<std::string> answers[] = {std::nullopt, "P1", "../Out", "", "a/b"};
  Win->OpenProject("P1");
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.value_or("<cancel>"));
    Answer = answer;
    EXPECT_FALSE(Win->NewProject());
    EXPECT_EQ(Win->GetProjectPath(), "P1");
    EXPECT_EQ(Win->GetDevices().size(), 2U);
    EXPECT_EQ(ProjectFolders(), std::vector<std::string>{"P1"});
    EXPECT_FALSE(fs::exists(fs::path(Projects).parent_path().parent_path() / "Out"));
  }
}

TEST_F(ExplorerWin, NewProjectCancelledAtTheSaveQuestionAsksNoName)
{
  Win->OpenProject("P1");
  Win->GetDevices()[0]->SetModified(true);
  Answer = "Neu";
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(Win->NewProject());
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Win->GetProjectPath(), "P1");
  EXPECT_EQ(ProjectFolders(), std::vector<std::string>{"P1"});
}

TEST_F(ExplorerWin, RenameProjectMovesEveryDriveToTheNewFolder)
{
  Win->OpenProject("P1");
  fs::create_directories(Projects + "P1/Drives/Antrieb 1");
  Answer = "P2";
  ASSERT_TRUE(Win->RenameProject());
  EXPECT_EQ(Asked, std::vector<std::string>{"Projekt umbenennen: P1"});
  EXPECT_EQ(Win->GetProjectPath(), "P2");
  EXPECT_EQ(ProjectFolders(), std::vector<std::string>{"P2"});
  EXPECT_TRUE(fs::is_directory(Projects + "P2/Drives/Antrieb 1"));
  // The drive that is not active too: none keeps the old folder.
  const auto drives = Win->GetDevices();
  ASSERT_EQ(drives.size(), 2U);
  EXPECT_FALSE(drives[0]->IsActive());
  EXPECT_EQ(drives[0]->GetDriveFolder(), Projects + "P2/Drives/Antrieb 1/");
  EXPECT_EQ(drives[1]->GetDriveFolder(), Projects + "P2/Drives/Antrieb 2/");
  Win->SaveDriveList();
  EXPECT_TRUE(fs::exists(Projects + "P2/DriveList.xml"));
  EXPECT_FALSE(fs::exists(Projects + "P1"));
}

TEST_F(ExplorerWin, RenameProjectRefusedChangesNothing)
{
  ASSERT_NO_FATAL_FAILURE(WriteProject(Projects + "Other"));
  Answer = "P2";
  EXPECT_FALSE(Win->RenameProject());  // no project open
  EXPECT_TRUE(Asked.empty());

  Win->OpenProject("P1");
  const std::optional<std::string> answers[] = {std::nullopt, "Other", "../Out"};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.value_or("<cancel>"));
    Answer = answer;
    EXPECT_FALSE(Win->RenameProject());
    EXPECT_EQ(Win->GetProjectPath(), "P1");
    EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"Other", "P1"}));
    EXPECT_EQ(Win->GetDevices()[0]->GetDriveFolder(), Projects + "P1/Drives/Antrieb 1/");
  }
}

}  // namespace
