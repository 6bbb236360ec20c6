// The project pane against the real node explorer: an emulated drive on a V-USB port found by
// the test's stand-in for the connection wizard, its plug-ins loaded through the real loader,
// shown in the drive list and removed again; projects made, switched, renamed, copied,
// exported, imported and deleted through the pane with real folders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CControlListButtonList.h"
#include "CDevice.h"
#include "E2eVirtualDevice.h"
#include "KnownFolders.h"
#include "PaneFixture.h"
#include "PortHub.h"
#include "ProjectPaneHooks.h"
#include "ISys.h"
#include "ProjectStore.h"
#include "Settings.h"
#include "StringTable.h"
#include "TControlList.h"
#include "TFormMain.h"
#include "TFormNodeExplorer.h"
#include "TFrameDriveGroup.h"
#include "TFrameDriveList.h"
#include "TFrameProjectList.h"
#include "TestSys.h"

namespace {
std::vector<std::string> g_events;
std::function<void(const std::string&)> g_onEvent;  // what the test does at a plug-in's event
}

extern "C" __attribute__((visibility("default"))) void ksTestDriveEvent(const char* event)
{
  g_events.emplace_back(event);
  if (g_onEvent)
    g_onEvent(event);
}

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSerial = 999900291;

bool Has(const std::string& event) { return std::find(g_events.begin(), g_events.end(), event) != g_events.end(); }

class ProjectPane : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_events.clear();
    SetSys(&Sys);
    Projects = hlp::settings::GetPaths()->ProjectPath;
    std::error_code ec;
    fs::remove_all(Projects, ec);
    fs::create_directories(Projects, ec);
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kSerial, 1, "USB,CAN", "VX5-CORS"}));
    hlp::settings::WriteString("Preset", "Project", "");
    hlp::settings::WriteInteger("Preset", "NodeGuarding", 1);
    SetProjectNameDialog([this](const std::string& caption, const std::string&, std::string& name,
                                const TProjectNameValidator& validator) {
      Asked.push_back(caption + ": " + name);
      if (Answers.empty())
        return false;
      name = Answers.front();
      Answers.erase(Answers.begin());
      return validator(name).empty();
    });
    GetProjectPaneHooks().ConnectionWizard = [this](QWidget*, IGUI*, TNodeExplorerWin* explorer, const QList<QIcon>&,
                                                    CDevice* device, std::vector<SWizardNode>& chosen) {
      Wizards.push_back(device);
      if (!WizardFinds)
        return false;
      // What the wizard's search of the emulated drive's V-USB port hands over.
      CNodePort port(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kSerial), 0, "virtual"});
      port.SetProtocol("ProtoUsb");
      int status = -1;
      if (!port.SetupPort(explorer->PortManager, &status) || !port.Open())
        return false;
      protocol::SNode found;
      if (!port.GetProtocol()->ScanNode(1, found))
        return false;
      for (int i = 0; i < WizardCopies; ++i)
        chosen.push_back({port, found});
      return true;
    };
  }
  void TearDown() override
  {
    g_onEvent = nullptr;
    Pane.reset();
    GetProjectPaneHooks() = SProjectPaneHooks();
    SetProjectNameDialog(nullptr);
    SetSys(nullptr);
  }

  void Open()
  {
    Pane = std::make_unique<TFormNodeExplorer>(nullptr, &Gui);
    Pane->resize(340, 600);
    Pane->show();
  }
  // Lets the background presence test finish and applies its results, as the main thread does.
  void Settle()
  {
    Pane->GetNodeExplorer()->WaitForRefresh();
    Sys.RunQueued();
  }
  TFrameDriveList* List(size_t group) const { return Pane->GetDriveGroups().at(group).DriveList; }
  // The row as the user sees it: shown, and not cut away by the panels around it.
  bool RowOnScreen(size_t group, int row) const
  {
    QCoreApplication::processEvents();
    if (Pane->GetDriveGroups().size() <= group)
      return false;
    QWidget* widget = List(group)->GetList()->GetRow(row);
    return widget && widget->isVisible() && widget->visibleRegion().boundingRect().height() == widget->height();
  }
  // Pointer and clicks through the window, as the window system delivers them: the widget
  // under the pointer gets them, or the one a widget on top lets them through to.
  static void PointAt(QWidget* widget)
  {
    QWidget* top = widget->window();
    QTest::mouseMove(top->windowHandle(), widget->mapTo(top, widget->rect().center()));
    QCoreApplication::processEvents();
  }
  static void ClickAsUser(QWidget* widget)
  {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
    QCoreApplication::processEvents();
  }
  // A tile of the pane's project tools ("Neues Projekt", "Meine Projekte"), clicked.
  void ClickTool(const char* group, const QString& caption) const
  {
    auto* tools = Pane->findChild<QWidget*>(QString::fromLatin1(group));
    auto* list = tools ? tools->findChild<QListWidget*>() : nullptr;
    const auto items = list ? list->findItems(caption, Qt::MatchExactly) : QList<QListWidgetItem*>{};
    ASSERT_FALSE(items.isEmpty()) << caption.toStdString();
    QWidget* top = list->window();
    const QPoint at = list->viewport()->mapTo(top, list->visualItemRect(items.front()).center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
  }
  // The row's button with that picture, after the pointer came onto the row.
  TControlListButton* RowButton(int row, const char* picture) const
  {
    PointAt(List(0)->GetList()->GetRow(row));
    for (TControlListButton* button : List(0)->GetShownButtons(row))
      if (button->ImageName == QLatin1String(picture))
        return button;
    return nullptr;
  }
  void ClosePopups() const
  {
    while (QWidget* popup = QApplication::activePopupWidget())
      popup->close();
    // A drive list forgets its menu row, and with it the hot row, a little after its menu
    // closed: only then may the pointer come back onto a row.
    EXPECT_TRUE(QTest::qWaitFor([this] {
      for (const auto& group : Pane->GetDriveGroups())
        if (group.DriveList->GetMenuRow() != -1 || group.DriveList->GetOfflineMenuRow() != -1)
          return false;
      return true;
    }));
  }
  std::string Label(size_t group, int row, const char* name) const
  {
    QLabel* label = List(group)->GetRowLabel(row, name);
    return label ? label->text().toStdString() : "<none>";
  }
  // A new project with the emulated drive, as the user makes one.
  CDevice* NewProjectWithDrive(const std::string& name)
  {
    Answers = {name};
    Pane->ActionProjectNewExecute();
    Settle();
    const auto drives = Pane->GetNodeExplorer()->GetDevices();
    return drives.size() == 1 ? drives[0] : nullptr;
  }

  CTestSys Sys;
  CPaneGui Gui;
  std::string Projects;
  std::unique_ptr<TFormNodeExplorer> Pane;
  std::vector<std::string> Asked;
  std::vector<std::string> Answers;
  std::vector<CDevice*> Wizards;  // the drive of every wizard run (null: add drives)
  bool WizardFinds = true;
  int WizardCopies = 1;
};

TEST_F(ProjectPane, WithoutAProjectOnlyTheProjectToolsShow)
{
  Open();
  EXPECT_TRUE(Pane->GetHeader()->isHidden());
  EXPECT_TRUE(Pane->GetDriveToolGroup()->isHidden());
  EXPECT_TRUE(Pane->GetSeparator()->isHidden());
  EXPECT_TRUE(Pane->GetDriveGroups().empty());
  EXPECT_EQ(Pane->GetCards()->currentIndex(), 0);
  // No project: the header's menu does not open.
  EXPECT_FALSE(Pane->PopupMenuActiveProjectPopup(QPoint(0, 0)));
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(ProjectPane, StoredProjectThatIsGoneIsReportedAndNothingIsOpen)
{
  hlp::settings::WriteString("Preset", "Project", "Verschwunden");
  Open();
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].Text,
            "Projekt \"Verschwunden\" konnte nicht geladen werden!\nDie Projektdatei DriveList.xml fehlt.");
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "");
  EXPECT_TRUE(Pane->GetHeader()->isHidden());
}

// The stored project is a setting anyone can edit: a value that leads out of the projects
// folder opens no project, so neither saves nor the drives' folders ever land there.
TEST_F(ProjectPane, StoredProjectOutsideTheProjectsFolderOpensNothing)
{
  const std::string outside = Projects + "../elsewhere/";
  fs::create_directories(outside);
  const std::string file = "<NodeExplorer Name=\"NodeExplorer\" Active=\"0\"/>\n";
  std::ofstream(outside + "DriveList.xml") << file;
  for (const char* stored : {"../elsewhere", "..", "Werk/../../elsewhere"})
  {
    hlp::settings::WriteString("Preset", "Project", stored);
    Open();
    EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "") << stored;
    EXPECT_TRUE(Pane->GetHeader()->isHidden()) << stored;
    EXPECT_TRUE(Sys.Messages.empty()) << stored;
    Pane.reset();
    EXPECT_EQ(hlp::settings::ReadString("Preset", "Project", "?"), "") << stored;
  }
  std::ifstream in(outside + "DriveList.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  fs::remove_all(outside);
}

TEST_F(ProjectPane, EmulatedDriveFoundShownAndRemovedAgain)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr) << (Sys.Messages.empty() ? "" : Sys.Messages[0].Text);
  EXPECT_EQ(Asked, std::vector<std::string>{"Neues Projekt: Projekt 1"});
  EXPECT_EQ(Wizards, std::vector<CDevice*>{nullptr});  // the wizard opened at once, to add drives
  EXPECT_TRUE(fs::is_regular_file(Projects + "Werk/DriveList.xml"));
  EXPECT_TRUE(drive->IsOnline());
  EXPECT_TRUE(drive->IsActive());
  // The plug-ins came through the loader; the status query follows "NodeGuarding".
  EXPECT_TRUE(Has("canopen loaded Antrieb 1"));
  EXPECT_TRUE(Has("controller loaded Antrieb 1"));
  EXPECT_TRUE(Has("status query on Antrieb 1"));
  EXPECT_TRUE(Sys.Messages.empty()) << Sys.Messages[0].Text;

  ASSERT_EQ(Pane->GetDriveGroups().size(), 1U);
  const auto& group = Pane->GetDriveGroups()[0];
  EXPECT_EQ(group.Tile->LabelName->text(), "V-USB");
  EXPECT_EQ(group.Tile->LabelName->toolTip(), "Virtual USB");
  EXPECT_EQ(List(0)->GetDevices(), std::vector<CDevice*>{drive});
  EXPECT_EQ(List(0)->height(), 56);
  EXPECT_EQ(Label(0, 0, "LabelDriveName"), "Antrieb 1");
  EXPECT_EQ(Label(0, 0, "LabelDeviceName"), drive->GetDispName() + " (virtuell)");
  EXPECT_EQ(Label(0, 0, "LabelNodeInfo"), "Node 1");
  EXPECT_EQ(List(0)->GetList()->GetItemIndex(), 0);  // the active drive's row

  // Header: the project's name; every drive online, nothing modified: no save, no refresh.
  EXPECT_FALSE(Pane->GetHeader()->isHidden());
  EXPECT_EQ(Pane->GetProjectLabel()->toolTip().isEmpty() ? Pane->GetProjectLabel()->text() : Pane->GetProjectLabel()->toolTip(),
            "Werk");
  EXPECT_FALSE(Pane->GetHeaderToolBar()->isHidden());
  EXPECT_FALSE(Pane->GetSaveAction()->isVisible());
  EXPECT_FALSE(Pane->GetRefreshAction()->isVisible());
  EXPECT_FALSE(Pane->GetDriveToolGroup()->isHidden());

  // The same drive from the wizard again is not added a second time, without a message.
  WizardCopies = 2;
  Pane->ActionWizConnectionExecute();
  Settle();
  EXPECT_EQ(Pane->GetNodeExplorer()->GetDevices().size(), 1U);
  EXPECT_TRUE(Sys.Messages.empty());

  g_events.clear();
  Pane->GetNodeExplorer()->RemoveDevice(drive);
  EXPECT_TRUE(Pane->GetDriveGroups().empty());
  EXPECT_TRUE(Pane->GetHeaderToolBar()->isHidden());
  EXPECT_EQ(g_events, (std::vector<std::string>{"controller unloaded Antrieb 1", "canopen unloaded Antrieb 1"}));
}

// The pane goes with the program while a drive's page, on its way out, still waits for its
// drive in a nested loop (the cockpit halts a drive it moved): a click on the pane meanwhile
// reaches nothing of it.
TEST_F(ProjectPane, AClickWhileThePaneGoesReachesNothing)
{
  Open();
  ASSERT_NE(NewProjectWithDrive("Werk"), nullptr);
  // The "Antrieb hinzufügen" tile.
  QPointer<QListWidget> tiles = Pane->GetDriveToolGroup()->findChild<QListWidget*>();
  ASSERT_FALSE(tiles.isNull());
  ASSERT_GT(tiles->count(), 0);
  ASSERT_EQ(tiles->item(0)->text(), QStringLiteral("Antrieb hinzufügen"));
  const QPoint at = tiles->visualItemRect(tiles->item(0)).center();
  Wizards.clear();
  bool clicked = false;
  g_onEvent = [&](const std::string& event) {
    if (event.rfind("controller unloaded", 0) != 0 || !tiles || !tiles->isVisible())
      return;
    clicked = true;
    QTimer::singleShot(0, tiles, [tiles, at] { QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, at); });
    QTest::qWait(50);
  };
  Pane.reset();
  g_onEvent = nullptr;
  EXPECT_TRUE(clicked) << "the page went without the pane's tile to click";
  EXPECT_TRUE(Wizards.empty()) << "the click reached the pane that was going";
}

TEST_F(ProjectPane, ClosingStoresTheProjectAndTheNextStartReopensIt)
{
  hlp::settings::WriteInteger("Preset", "NodeGuarding", 0);
  Open();
  ASSERT_NE(NewProjectWithDrive("Werk"), nullptr);
  // Without the automatic status query every drive's query is off and the refresh stays.
  EXPECT_TRUE(Has("status query off Antrieb 1"));
  EXPECT_TRUE(Pane->GetRefreshAction()->isVisible());
  Pane.reset();
  EXPECT_EQ(hlp::settings::ReadString("Preset", "Project", ""), "Werk");
  EXPECT_EQ(hlp::settings::ReadInteger("Preset", "NodeGuarding", 1), 0);

  g_events.clear();
  Open();
  Settle();
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Werk");
  ASSERT_EQ(Pane->GetDriveGroups().size(), 1U);
  ASSERT_EQ(List(0)->GetDevices().size(), 1U);
  EXPECT_TRUE(List(0)->GetDevices()[0]->IsOnline());
  EXPECT_TRUE(Has("canopen loaded Antrieb 1"));
}

TEST_F(ProjectPane, QueryCloseCancelledSwitchesTheEventsOnAgain)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetModified(true);
  Sys.RunQueued();
  EXPECT_TRUE(Pane->GetSaveAction()->isVisible());
  g_events.clear();
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_FALSE(Pane->QueryClose());
  EXPECT_EQ(g_events, (std::vector<std::string>{"paused Antrieb 1", "resumed Antrieb 1"}));

  g_events.clear();
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->button(QMessageBox::No)->click();
  });
  EXPECT_TRUE(Pane->QueryClose());
  EXPECT_EQ(g_events, std::vector<std::string>{"paused Antrieb 1"});  // off until the end
}

TEST_F(ProjectPane, SaveAndCompactHeader)
{
  hlp::settings::WriteInteger("Preset", "NodeGuarding", 0);
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetModified(true);
  Sys.RunQueued();  // the drive list's row update tells the pane
  ASSERT_TRUE(Pane->GetSaveAction()->isVisible());
  ASSERT_TRUE(Pane->GetRefreshAction()->isVisible());
  Pane->SetCompact(true);
  EXPECT_EQ(Pane->GetHeaderToolBar()->width(), 48);
  EXPECT_EQ(Pane->GetHeader()->height(), 96);
  EXPECT_TRUE(Pane->GetProjectLabel()->isHidden());
  EXPECT_TRUE(List(0)->GetShownButtons(0).empty());  // compact rows carry no buttons
  Pane->SetCompact(false);
  EXPECT_EQ(Pane->GetHeader()->height(), 48);
  EXPECT_FALSE(Pane->GetProjectLabel()->isHidden());
  EXPECT_FALSE(Pane->GetMoreOptionsButton()->isHidden());

  g_events.clear();
  Pane->ActionSaveExecute();
  EXPECT_EQ(g_events, std::vector<std::string>{"save Antrieb 1"});
}

TEST_F(ProjectPane, ReconnectTakesTheFirstChosenDriveAndRetestsAll)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  WizardCopies = 2;
  // "Neu verbinden" in the drive's menu: the wizard opens once the menu's handler returned.
  List(0)->ShowDriveMenu(0, QPoint(0, 0));
  List(0)->GetDriveMenu()->hide();
  List(0)->MenuItemReconnectDriveClick();
  EXPECT_EQ(Wizards.size(), 1U);
  QTest::qWait(20);
  Settle();
  ASSERT_EQ(Wizards.size(), 2U);
  EXPECT_EQ(Wizards.back(), drive);
  ASSERT_EQ(Pane->GetNodeExplorer()->GetDevices().size(), 1U);
  EXPECT_TRUE(Pane->GetNodeExplorer()->GetDevices()[0]->IsOnline());
  WizardFinds = false;
  Pane->OnReconnectDrive(Pane->GetNodeExplorer()->GetDevices()[0]);  // cancelled: nothing changes
  Settle();
  EXPECT_EQ(Pane->GetNodeExplorer()->GetDevices().size(), 1U);
}

TEST_F(ProjectPane, NewProjectCancelledOpensNoWizard)
{
  Open();
  Pane->ActionProjectNewExecute();  // the name dialog cancelled
  EXPECT_TRUE(Wizards.empty());
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "");
  EXPECT_TRUE(Pane->GetHeader()->isHidden());
}

TEST_F(ProjectPane, ProjectsMadeSwitchedRenamedCopiedExportedImportedAndDeleted)
{
  WizardFinds = false;
  Open();
  Answers = {"Alpha"};
  Pane->ActionProjectNewExecute();
  Answers = {"Beta"};
  Pane->ActionProjectNewExecute();
  ASSERT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Beta");

  Pane->ActionProjectsAllExecute();
  EXPECT_EQ(Pane->GetCards()->currentIndex(), 1);
  EXPECT_EQ(Gui.PaneCommands.back(), eProjectPaneProjectList);
  TFrameProjectList* list = Pane->GetProjectList();
  ASSERT_EQ(list->GetProjects().size(), 2U);
  const int alpha = list->GetProjects()[0].name == "Alpha" ? 0 : 1;
  EXPECT_EQ(list->GetList()->GetItemIndex(), 1 - alpha);  // the open project's tile

  // A click on another tile opens it and shows the open project's card.
  QTest::mouseClick(list->GetList()->GetRow(alpha), Qt::LeftButton);
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Alpha");
  EXPECT_EQ(Pane->GetCards()->currentIndex(), 0);
  EXPECT_EQ(Gui.PaneCommands.back(), eProjectPaneProjectOpen);

  // The open project is renamed through the node explorer, another one through the store.
  Pane->ActionProjectsAllExecute();
  auto row = [list](const std::string& name) {
    for (size_t i = 0; i < list->GetProjects().size(); ++i)
      if (list->GetProjects()[i].name == name)
        return int(i);
    return -1;
  };
  list->SetMenuRow(row("Alpha"));
  Answers = {"Gamma"};
  list->ActionRename->trigger();
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Gamma");
  list->SetMenuRow(row("Beta"));
  Answers = {"Delta"};
  list->ActionRename->trigger();
  EXPECT_TRUE(fs::is_directory(Projects + "Delta"));
  EXPECT_FALSE(fs::exists(Projects + "Beta"));

  // A copy is proposed as "Kopie von <name>".
  list->SetMenuRow(row("Delta"));
  Answers = {"Kopie von Delta"};
  list->ActionProjectCopy->trigger();
  EXPECT_EQ(Asked.back(), "Projekt kopieren: Kopie von Delta");
  EXPECT_TRUE(fs::is_regular_file(Projects + "Kopie von Delta/DriveList.xml"));

  // Export, then import of the archive under a new name; the import is not opened.
  const std::string archive = Projects + "../Delta.kpr";
  list->AskExportFile = [&](QWidget*, const QString& suggested) {
    // Proposed in the user's documents, not in the program's working folder.
    EXPECT_EQ(suggested, QString::fromStdString(platform::DocumentsPath() + "/Delta.kpr"));
    return QString::fromStdString(archive);
  };
  list->SetMenuRow(row("Delta"));
  Sys.Messages.clear();
  list->ActionProjectSaveAs->trigger();
  ASSERT_TRUE(fs::is_regular_file(archive));
  // And it says that it is done, and where.
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].Text, "Das Projekt „Delta“ wurde exportiert nach:\n" + archive);
  list->AskImportFile = [&](QWidget*) { return QString::fromStdString(archive); };
  Answers = {"Epsilon"};  // "Delta" is taken
  Pane->MenuImportProjectClick();
  EXPECT_TRUE(fs::is_regular_file(Projects + "Epsilon/DriveList.xml"));
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Gamma");
  EXPECT_EQ(list->GetProjects().size(), 4U);

  // Deleting asks first; deleting the open project closes it.
  Sys.MessageAnswer = false;
  list->SetMenuRow(row("Delta"));
  list->ActionProjectDelete->trigger();
  EXPECT_TRUE(fs::exists(Projects + "Delta"));
  EXPECT_EQ(Sys.Messages.back().Text, "Projekt \"Delta\" löschen?");
  Sys.MessageAnswer = true;
  list->SetMenuRow(row("Gamma"));
  list->ActionProjectDelete->trigger();
  EXPECT_FALSE(fs::exists(Projects + "Gamma"));
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "");
  Pane->ToolButtonCloseOtherProjectsClick();
  EXPECT_TRUE(Pane->GetHeader()->isHidden());
  EXPECT_EQ(list->GetProjects().size(), 3U);
  std::error_code ec;
  fs::remove(archive, ec);
}

TEST_F(ProjectPane, FailedExportIsShown)
{
  WizardFinds = false;
  Open();
  Answers = {"Alpha"};
  Pane->ActionProjectNewExecute();
  Pane->GetProjectList()->AskExportFile = [this](QWidget*, const QString&) {
    return QString::fromStdString(Projects + "no such folder/Alpha.kpr");
  };
  Pane->ActionProjectExportExecute();
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_NE(Sys.Messages[0].Text.find("Alpha.kpr"), std::string::npos) << Sys.Messages[0].Text;
}

// "Antriebe aktualisieren" with a port whose set-up failed: it has no protocol object to ask.
TEST_F(ProjectPane, RefreshWithAPortWithoutProtocolObject)
{
  Open();
  ASSERT_NE(NewProjectWithDrive("Werk"), nullptr);
  // A second drive on a port whose library does not exist.
  CNodePort missing("V-USB7-0");
  missing.SetProperty("Interface", "NoSuchLink");
  protocol::SNode other{2, 12, "VX5-CO", "1.0", "A", 0};
  Pane->GetNodeExplorer()->AddDevice(&missing, other);
  Settle();
  Sys.Messages.clear();
  auto drives = Pane->GetNodeExplorer()->GetDevices();
  ASSERT_EQ(drives.size(), 2U);
  ASSERT_EQ(drives[1]->GetPortNode()->GetProtocol(), nullptr);
  Pane->ActionRefreshDrivesExecute();
  Settle();
  EXPECT_TRUE(drives[0]->IsOnline());
  EXPECT_FALSE(drives[1]->IsOnline());
  EXPECT_TRUE(Pane->GetRefreshAction()->isVisible());  // a drive is offline
}

// A drive's notification that is still queued when the pane goes is dropped.
TEST_F(ProjectPane, NotificationsAfterTeardownReachNothing)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetModified(true);  // the drive list queues its row update
  drive->SetStateFlag(true);
  ASSERT_GT(Sys.QueuedCount(), 0U);
  Pane.reset();
  Sys.RunQueued();  // AddressSanitizer: no queued row update reaches the freed list
}

// The main window's project split view holds the pane; its device refresh retests the drives
// and writes the project file; closing asks the pane and frees it.
TEST_F(ProjectPane, InstalledInTheMainWindow)
{
  auto main = std::make_unique<TFormMain>(std::vector<std::string>{}, nullptr);
  main->StartUpdater = [](bool) { return true; };
  TFormNodeExplorer* pane = InstallProjectPane(*main);
  auto* host = main->findChild<QWidget*>(QStringLiteral("ProjectPaneHost"));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(pane->parentWidget(), host);
  EXPECT_EQ(main->GetProjectPaneForm(), pane);
  ASSERT_TRUE(bool(main->OnRefreshDevices));
  main->show();
  Answers = {"Werk"};
  pane->ActionProjectNewExecute();
  pane->GetNodeExplorer()->WaitForRefresh();
  Sys.RunQueued();
  ASSERT_EQ(pane->GetNodeExplorer()->GetDevices().size(), 1U);
  fs::remove(Projects + "Werk/DriveList.xml");
  main->OnRefreshDevices();
  pane->GetNodeExplorer()->WaitForRefresh();
  Sys.RunQueued();
  EXPECT_TRUE(fs::is_regular_file(Projects + "Werk/DriveList.xml"));
  EXPECT_TRUE(main->close());
  EXPECT_EQ(main->GetProjectPaneForm(), nullptr);
  EXPECT_EQ(hlp::settings::ReadString("Preset", "Project", ""), "Werk");
  main.reset();
}

}  // namespace

namespace {

// The options dialog moves the projects folder: the open project is closed and the list shows
// the new folder's projects.
TEST_F(ProjectPane, NewProjectsFolderClosesTheProjectAndListsTheNewFolder)
{
  WizardFinds = false;
  Open();
  Answers = {"Alpha"};
  Pane->ActionProjectNewExecute();
  ASSERT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Alpha");
  const std::string other = Projects + "../Andere Projekte/";
  fs::create_directories(other + "Omega");
  std::ofstream(other + "Omega/DriveList.xml") << "<NodeExplorer/>";
  Pane->SetProjectPath(other);
  EXPECT_EQ(hlp::settings::GetPaths()->ProjectPath, other);
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "");
  EXPECT_TRUE(Pane->GetHeader()->isHidden());
  ASSERT_EQ(Pane->GetProjectList()->GetProjects().size(), 1U);
  EXPECT_EQ(Pane->GetProjectList()->GetProjects()[0].name, "Omega");
  Pane->SetProjectPath("");
  std::error_code ec;
  fs::remove_all(other, ec);
}

// While a wait for a drive runs, the projects folder does not change: not the settings, not the
// open project; its next save goes to its own folder, never over the project of its name in
// the other folder. Once the wait has ended the change goes through.
TEST_F(ProjectPane, TheProjectsFolderStaysWhileAWaitRuns)
{
  WizardFinds = false;
  Open();
  Answers = {"Alpha"};
  Pane->ActionProjectNewExecute();
  ASSERT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Alpha");
  const std::string other = Projects + "../Andere Projekte/";
  fs::create_directories(other + "Alpha");
  const std::string theirs = "<NodeExplorer Name=\"NodeExplorer\"><CAN10 Name=\"CAN1-0\"/></NodeExplorer>";
  std::ofstream(other + "Alpha/DriveList.xml") << theirs;
  const auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Sys.Messages.clear();
  {
    const CWaitScope wait;
    try {
      Pane->SetProjectPath(other);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "thrown: " << e.what();
    }
    EXPECT_EQ(hlp::settings::GetPaths()->ProjectPath, Projects);
    EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Alpha");
    ASSERT_EQ(Sys.Messages.size(), 1U);
    EXPECT_EQ(Sys.Messages[0].Text, platform::LoadString(16706));
    Pane->GetNodeExplorer()->SaveDriveList();
  }
  EXPECT_EQ(read(other + "Alpha/DriveList.xml"), theirs);
  EXPECT_TRUE(fs::is_regular_file(Projects + "Alpha/DriveList.xml"));

  Pane->SetProjectPath(other);
  EXPECT_EQ(hlp::settings::GetPaths()->ProjectPath, other);
  EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "");
  Pane->GetNodeExplorer()->SaveDriveList();
  EXPECT_EQ(read(other + "Alpha/DriveList.xml"), theirs);
  Pane->SetProjectPath("");
  std::error_code ec;
  fs::remove_all(other, ec);
}

}  // namespace

namespace {

// With the automatic status query the refresh command shows only while a drive is offline.
TEST_F(ProjectPane, RefreshShownWhileADriveIsOffline)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  EXPECT_FALSE(Pane->GetRefreshAction()->isVisible());
  drive->SetOnline(false);
  EXPECT_TRUE(Pane->GetRefreshAction()->isVisible());
  Sys.RunQueued();
  EXPECT_EQ(List(0)->GetShownButtons(0).front()->ImageName, "daten-in-beide-richtungen-fehler");
  drive->SetOnline(true);
  EXPECT_FALSE(Pane->GetRefreshAction()->isVisible());
}

}  // namespace

namespace {

// Drives that come while the pane is on screen, by either road, get rows the user can see, not
// only entries in the pane's lists.
TEST_F(ProjectPane, DrivesAddedOrOpenedWhileThePaneIsShownGetRowsOnScreen)
{
  Open();
  Answers = {"Werk"};
  ASSERT_NO_FATAL_FAILURE(ClickTool("ToolGroupProject", "Neues Projekt"));
  Settle();
  ASSERT_EQ(Pane->GetNodeExplorer()->GetDevices().size(), 1U);
  EXPECT_TRUE(RowOnScreen(0, 0)) << "after the wizard of a new project";

  WizardFinds = false;
  Answers = {"Leer"};
  ASSERT_NO_FATAL_FAILURE(ClickTool("ToolGroupProject", "Neues Projekt"));
  ASSERT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Leer");
  EXPECT_TRUE(Pane->GetDriveGroups().empty());

  ASSERT_NO_FATAL_FAILURE(ClickTool("ToolGroupProject", "Meine Projekte"));
  ASSERT_EQ(Pane->GetCards()->currentIndex(), 1);
  TFrameProjectList* projects = Pane->GetProjectList();
  int werk = -1;
  for (size_t i = 0; i < projects->GetProjects().size(); ++i)
    if (projects->GetProjects()[i].name == "Werk")
      werk = int(i);
  ASSERT_GE(werk, 0);
  ClickAsUser(projects->GetList()->GetRow(werk));
  Settle();
  ASSERT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Werk");
  EXPECT_TRUE(RowOnScreen(0, 0)) << "after \"Meine Projekte\"";
}

// Each row button answers a click of the mouse: the controller page's menus, the drive's
// menus and the save. A press on a button is no click on the row.
TEST_F(ProjectPane, RowButtonsOpenTheirMenusOnAClick)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetStateValue(1);  // a program runs
  drive->SetFlag(true);     // and the drive has a fault
  Sys.RunQueued();
  const size_t paneCommands = Gui.PaneCommands.size();

  struct SCase
  {
    const char* Picture;
    const char* Popup;  // null: no menu
    const char* Event;  // what choosing the menu's first command, or the click, makes happen
  };
  const SCase cases[] = {
    {"herunterfahren-aus", "DeviceControlMenu", "DeviceControlMenu command Antrieb 1"},
    {"quellcode-play", "ProgSeqMenu", "ProgSeqMenu command Antrieb 1"},
    {"fehler", "ErrorMenu", "ErrorMenu command Antrieb 1"},
    {"mehr", "PopupMenuDrive", nullptr},
    {"speichern", nullptr, "save Antrieb 1"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Picture);
    g_events.clear();
    TControlListButton* button = RowButton(0, c.Picture);
    ASSERT_NE(button, nullptr);
    ClickAsUser(button);
    QWidget* popup = QApplication::activePopupWidget();
    if (!c.Popup) {
      EXPECT_EQ(popup, nullptr);
    } else {
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->objectName(), c.Popup);
      if (c.Event) {
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
      }
    }
    if (c.Event) {
      EXPECT_TRUE(Has(c.Event));
    }
    ClosePopups();
  }
  EXPECT_EQ(Gui.PaneCommands.size(), paneCommands) << "no button click counted as a click on the row";

  // The "more" menu's commands act on the row's drive.
  ClickAsUser(RowButton(0, "mehr"));
  ASSERT_EQ(QApplication::activePopupWidget(), List(0)->GetDriveMenu());
  QAction* reconnect = nullptr;
  for (QAction* item : List(0)->GetDriveMenu()->actions())
    if (item->text() == "Neu verbinden")
      reconnect = item;
  ASSERT_NE(reconnect, nullptr);
  reconnect->trigger();
  ClosePopups();
  Settle();
  ASSERT_FALSE(Wizards.empty());
  EXPECT_EQ(Wizards.back(), Pane->GetNodeExplorer()->GetDevices().front());

  // Offline, the row's first button opens the offline menu.
  drive = Pane->GetNodeExplorer()->GetDevices().front();
  drive->SetOnline(false);
  Sys.RunQueued();
  TControlListButton* offline = RowButton(0, "daten-in-beide-richtungen-fehler");
  ASSERT_NE(offline, nullptr);
  ClickAsUser(offline);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), List(0)->GetOfflineMenu());
  ClosePopups();
}

// Without a mouse: the menu key or Shift+F10 on a row opens the drive's menu, headed by the
// row's buttons, which do what a click on them does.
TEST_F(ProjectPane, TheKeyboardReachesEveryRowButton)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetStateValue(1);
  drive->SetFlag(true);
  Sys.RunQueued();
  TControlList* list = List(0)->GetList();
  QMenu* menu = List(0)->GetDriveMenu();

  const struct
  {
    const char* Item;
    const char* Text;
    const char* Popup;
    const char* Event;
  } cases[] = {
    {"MenuItemRowPower", "Endstufe und Zustandsmaschinen", "DeviceControlMenu", "DeviceControlMenu command Antrieb 1"},
    {"MenuItemRowProgSeq", "Aktives Ablaufprogramm", "ProgSeqMenu", "ProgSeqMenu command Antrieb 1"},
    {"MenuItemRowError", "Optionen zum Beheben des Fehlers", "ErrorMenu", "ErrorMenu command Antrieb 1"},
    {"MenuItemRowSave", "Speichern", nullptr, "save Antrieb 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    g_events.clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->isVisible());
    auto* item = menu->findChild<QAction*>(c.Item);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->text(), c.Text);
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    QTest::qWait(10);  // the button's command runs once the menu has closed
    QWidget* popup = QApplication::activePopupWidget();
    if (c.Popup) {
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->objectName(), c.Popup);
      QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, Qt::Key_Return);
    } else {
      EXPECT_EQ(popup, nullptr);
    }
    EXPECT_TRUE(Has(c.Event));
    ClosePopups();
  }

  // The mouse's context menu stays the drive's own: its buttons are on the row.
  List(0)->ShowDriveMenu(0, QPoint(0, 0));
  EXPECT_FALSE(menu->findChild<QAction*>("MenuItemRowPower")->isVisible());
  ClosePopups();
}

// "Speichern" in the header and the close question reach the controller page's save of every
// modified drive, and write the project file.
TEST_F(ProjectPane, SavingAndTheCloseQuestionSaveTheModifiedDrive)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetModified(true);
  Sys.RunQueued();
  auto* save = Pane->findChild<QWidget*>("ToolButtonSave");
  ASSERT_NE(save, nullptr);
  QCoreApplication::processEvents();  // the tool bar lays its buttons out on its next turn
  ASSERT_TRUE(save->isVisible());
  fs::remove(Projects + "Werk/DriveList.xml");
  g_events.clear();
  ClickAsUser(save);
  EXPECT_EQ(g_events, std::vector<std::string>{"save Antrieb 1"});
  EXPECT_TRUE(fs::is_regular_file(Projects + "Werk/DriveList.xml"));

  // The drive is still marked (the test page does not store); the close question's Yes saves.
  fs::remove(Projects + "Werk/DriveList.xml");
  g_events.clear();
  std::string asked;
  QTimer::singleShot(0, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked = box->text().toStdString();
      box->button(QMessageBox::Yes)->click();
    }
  });
  EXPECT_TRUE(Pane->QueryClose());
  // It names what is unsaved.
  EXPECT_EQ(asked, "Im Projekt „Werk“ sind die Einstellungen von „Antrieb 1“ nicht gespeichert.\n\nÄnderungen speichern?");
  EXPECT_EQ(g_events, (std::vector<std::string>{"paused Antrieb 1", "save Antrieb 1"}));
  EXPECT_TRUE(fs::is_regular_file(Projects + "Werk/DriveList.xml"));
}

}  // namespace

namespace {

std::string ReadAll(const std::string& file)
{
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two drives of one drive name in a DriveList.xml (anyone can edit it): the first keeps the
// name and its folder, the second gets a name and folder of its own and the user is told, so
// that removing the second leaves the first one's files.
TEST_F(ProjectPane, TwoDrivesOfOneNameInTheFileGetFoldersOfTheirOwn)
{
  Open();
  ASSERT_NE(NewProjectWithDrive("Werk"), nullptr);
  Pane.reset();
  const std::string file = Projects + "Werk/DriveList.xml";
  std::string xml = ReadAll(file);
  const std::string first = "<VX5CORS Name=\"VX5-CORS\" Active=\"1\" NodeNumber=\"1\" SerialNumber=\"999900291\"";
  const size_t at = xml.find(first);
  ASSERT_NE(at, std::string::npos) << xml;
  const size_t end = xml.find("/>", at) + 2;
  std::string second = xml.substr(at, end - at);
  second.replace(second.find("Active=\"1\""), 10, "Active=\"0\"");
  second.replace(second.find("NodeNumber=\"1\""), 14, "NodeNumber=\"2\"");
  second.replace(second.find("999900291"), 9, "999900299");
  xml.insert(end, "\n        " + second);
  std::ofstream(file) << xml;
  fs::create_directories(Projects + "Werk/Drives/Antrieb 1");
  std::ofstream(Projects + "Werk/Drives/Antrieb 1/DriveSettings.xml") << "settings of the first drive";

  Open();
  Settle();
  const auto drives = Pane->GetNodeExplorer()->GetDevices();
  ASSERT_EQ(drives.size(), 2U);
  EXPECT_NE(drives[0]->GetDriveFolder(), drives[1]->GetDriveFolder()) << "two drives, one folder";
  CDevice* other = drives[0]->GetSerialNumber() == 999900299 ? drives[0] : drives[1];
  CDevice* kept = other == drives[0] ? drives[1] : drives[0];
  EXPECT_EQ(kept->GetDriveName(), "Antrieb 1");
  EXPECT_EQ(other->GetDriveName(), "Antrieb 2");
  ASSERT_FALSE(Sys.Messages.empty());
  EXPECT_NE(Sys.Messages.back().Text.find("„Antrieb 2“"), std::string::npos) << Sys.Messages.back().Text;
  EXPECT_NE(ReadAll(file).find("DriveName=\"Antrieb 2\""), std::string::npos) << "the new name is saved";
  Pane->GetNodeExplorer()->RemoveDevice(other);
  ASSERT_EQ(Pane->GetNodeExplorer()->GetDevices(), std::vector<CDevice*>{kept});
  EXPECT_TRUE(fs::is_regular_file(Projects + "Werk/Drives/Antrieb 1/DriveSettings.xml"))
    << "the remaining drive's folder went with the other drive";
}

// While a wait for a drive runs (a drive page's nested loop, CWaitScope), the pane's header
// commands start, change and rename nothing, as the drive list's do not; afterwards they do.
TEST_F(ProjectPane, HeaderAndProjectListCommandsWaitForNoDrive)
{
  Open();
  CDevice* drive = NewProjectWithDrive("Werk");
  ASSERT_NE(drive, nullptr);
  drive->SetModified(true);
  Sys.RunQueued();
  Wizards.clear();
  WizardFinds = false;
  {
    const CWaitScope wait;
    ASSERT_TRUE(GetSys().IsWaiting());
    g_events.clear();
    Pane->ActionSaveExecute();
    EXPECT_FALSE(Has("save Antrieb 1")) << "header save started a save inside a wait";
    Pane->ActionWizConnectionExecute();
    EXPECT_TRUE(Wizards.empty()) << "the connection wizard opened inside a wait";
    Answers = {"Umbenannt"};
    Pane->ActionProjectRenameExecute();
    EXPECT_FALSE(fs::is_directory(Projects + "Umbenannt")) << "the open project's folder was renamed inside a wait";
    // The project list's menu: rename, copy and delete of the open project.
    TFrameProjectList* list = Pane->GetProjectList();
    list->Refresh();
    ASSERT_EQ(list->GetProjects().size(), 1U);
    Sys.MessageAnswer = true;
    for (QAction* action : {list->ActionRename, list->ActionProjectCopy, list->ActionProjectDelete}) {
      list->SetMenuRow(0);
      Answers = {"Anders"};
      action->trigger();
      EXPECT_TRUE(fs::is_regular_file(Projects + "Werk/DriveList.xml")) << action->text().toStdString();
      EXPECT_FALSE(fs::exists(Projects + "Anders")) << action->text().toStdString();
    }
    EXPECT_EQ(Pane->GetNodeExplorer()->GetProjectPath(), "Werk");
  }
  g_events.clear();
  Pane->ActionSaveExecute();
  EXPECT_TRUE(Has("save Antrieb 1"));
}

// A copy into a folder of that name that holds something is refused, nothing is merged into
// it, and the user is told that no copy was made.
TEST_F(ProjectPane, ARefusedCopyIsTold)
{
  Open();
  ASSERT_NE(NewProjectWithDrive("Werk"), nullptr);
  fs::create_directories(Projects + "Kopie von Werk");
  std::ofstream(Projects + "Kopie von Werk/notes.txt") << "mine";
  TFrameProjectList* list = Pane->GetProjectList();
  list->Refresh();
  ASSERT_EQ(list->GetProjects().size(), 1U);
  list->SetMenuRow(0);
  Answers = {"Kopie von Werk"};
  Sys.Messages.clear();
  list->ActionProjectCopy->trigger();
  EXPECT_FALSE(fs::exists(Projects + "Kopie von Werk/DriveList.xml"));
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].Text.rfind("Das Projekt „Werk“ wurde nicht nach „Kopie von Werk“ kopiert", 0), 0U)
    << Sys.Messages[0].Text;
}

}  // namespace
