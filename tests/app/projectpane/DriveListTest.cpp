// The drive list's rows, buttons and menus, the button pool and the group header, over drives
// of a node explorer whose plug-ins are not loaded.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CControlListButtonList.h"
#include "CDevice.h"
#include "DrivePictures.h"
#include "HangGuard.h"
#include "PaneFixture.h"
#include "ISys.h"
#include "ProjectPaneHooks.h"
#include "TControlList.h"
#include "TFrameDriveGroup.h"
#include "TFrameDriveList.h"
#include "TNodeExplorerWin.h"
#include "TestSys.h"

namespace {

TEST(ControlListButtons, PoolTakesInOrderAndNeverMore)
{
  QWidget row;
  CControlListButtonList pool;
  std::vector<TControlListButton*> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(new TControlListButton(&row));
    pool.Add(buttons.back());
  }
  pool.Add(buttons[0]);
  EXPECT_EQ(pool.GetButtons().size(), 5U);
  pool.Reset();
  pool.UpdateVisibility();
  for (auto* b : buttons)
    EXPECT_TRUE(b->isHidden());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(pool.Next(), buttons[size_t(i)]);
  try {
    pool.Next();
    ADD_FAILURE() << "a sixth button";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Number of buttons exceeded");
  }
  pool.Reset();
  pool.Next()->ImageIndex = 3;
  pool.UpdateVisibility();
  EXPECT_FALSE(buttons[0]->isHidden());
  EXPECT_TRUE(buttons[1]->isHidden());
}

TEST(DriveGroupHeader, NamesCountUp)
{
  TFrameDriveGroup a(nullptr, nullptr), b(nullptr, nullptr);
  const int na = a.objectName().mid(15).toInt(), nb = b.objectName().mid(15).toInt();
  EXPECT_TRUE(a.objectName().startsWith("FrameDriveGroup"));
  EXPECT_EQ(nb, na + 1);
}

class DriveList : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetSys(&Sys);
    Explorer = std::make_unique<TNodeExplorerWin>(&Gui);
  }
  void TearDown() override
  {
    List.reset();
    Explorer.reset();
    GetProjectPaneHooks() = SProjectPaneHooks();
    SetSys(nullptr);
  }
  // A drive on a port that is never set up: no plug-ins, offline.
  CDevice* Drive(const char* portName, const char* protocol, uint32_t serial)
  {
    CNodePort port(portName);
    port.SetProperty("Interface", "VUsbLink");
    port.SetProtocol(protocol);
    protocol::SNode node{int32_t(serial % 100), serial, "VX5-CO", "1.0", "A", 0};
    return Explorer->CNodeExplorer::AddDevice(&port, node);
  }
  void Show()
  {
    List = std::make_unique<TFrameDriveList>(nullptr, &Gui, Explorer.get(), &Images);
    List->resize(340, 200);
    List->show();
  }
  std::vector<std::string> Pictures(int row) const
  {
    std::vector<std::string> names;
    for (auto* b : List->GetShownButtons(row))
      names.push_back(b->ImageName.toStdString());
    return names;
  }

  CTestSys Sys;
  CPaneGui Gui;
  QList<QIcon> Images = MakeDrivePictures();
  std::unique_ptr<TNodeExplorerWin> Explorer;
  std::unique_ptr<TFrameDriveList> List;
};

TEST_F(DriveList, RowsButtonsAndTheirUpdates)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  CDevice* b = Drive("V-USB2-0", "ProtoUsb", 102);
  Show();
  EXPECT_EQ(List->height(), 0);
  List->AddDevice(a);
  List->AddDevice(a);
  List->AddDevice(b);
  EXPECT_EQ(List->GetDevices().size(), 2U);
  EXPECT_EQ(List->height(), 112);
  EXPECT_EQ(List->GetRowLabel(0, "LabelNodeInfo")->text(), "Node 1");
  EXPECT_EQ(List->GetRowLabel(1, "LabelNodeInfo")->text(), "Node 2");
  EXPECT_EQ(List->GetRowLabel(0, "LabelDeviceName")->text(), QString::fromStdString(a->GetDispName()) + " (virtuell)");
  EXPECT_EQ(Pictures(0), std::vector<std::string>{"daten-in-beide-richtungen-fehler"});

  // A notification redraws the row on the main thread; a modified flag also tells the owner.
  int changed = 0;
  List->OnChanged = [&] { ++changed; };
  a->SetModified(true);
  EXPECT_EQ(Pictures(0), std::vector<std::string>{"daten-in-beide-richtungen-fehler"});
  Sys.RunQueued();
  EXPECT_EQ(Pictures(0), (std::vector<std::string>{"daten-in-beide-richtungen-fehler", "speichern-32-orange"}));
  EXPECT_EQ(changed, 1);

  // Online, power stage off, program running, fault: three buttons; under the pointer five.
  b->SetOnline(true);
  b->SetStateValue(1);
  b->SetFlag(true);
  Sys.RunQueued();
  EXPECT_EQ(Pictures(1), (std::vector<std::string>{"herunterfahren-aus", "quellcode-play", "fehler"}));
  List->GetList()->SetHotItemIndex(1);
  EXPECT_EQ(Pictures(1),
            (std::vector<std::string>{"herunterfahren-aus", "quellcode-play", "fehler", "speichern", "mehr"}));
  EXPECT_EQ(List->GetList()->toolTip(), QString::fromStdString(b->GetDriveName()));
  EXPECT_EQ(changed, 1);

  List->SetCompact(true);
  EXPECT_TRUE(Pictures(1).empty());
  List->SetCompact(false);

  // A drive the list does not show changes nothing.
  CDevice* c = Drive("V-USB3-0", "ProtoUsb", 103);
  c->SetModified(true);
  Sys.RunQueued();
  EXPECT_EQ(changed, 1);
}

TEST_F(DriveList, MenusKeepTheirRowUntilShortlyAfterClosing)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  Show();
  List->AddDevice(a);
  List->ShowDriveMenu(-1, QPoint(0, 0));  // no drive under the pointer: no menu
  EXPECT_FALSE(List->GetDriveMenu()->isVisible());

  CDevice* reconnected = nullptr;
  List->OnReconnect = [&](CDevice* d) { reconnected = d; };
  List->ShowDriveMenu(0, QPoint(0, 0));
  EXPECT_TRUE(List->GetDriveMenu()->isVisible());
  // A single-drive port offers connect and disconnect; the drive is offline.
  EXPECT_TRUE(List->GetConnectionStateItem()->isVisible());
  EXPECT_EQ(List->GetConnectionStateItem()->text(), "Verbindung wiederherstellen");
  EXPECT_FALSE(List->GetCopyAction()->isVisible());  // no settings commands are connected
  List->GetDriveMenu()->hide();
  List->MenuItemReconnectDriveClick();  // runs after the menu closed
  EXPECT_EQ(reconnected, a);
  EXPECT_EQ(List->GetMenuRow(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return List->GetMenuRow() == -1; }, ks::test::kHangGuardMs));
  EXPECT_EQ(List->GetList()->GetHotItemIndex(), -1);
}

TEST_F(DriveList, NetworkPortOffersNoConnectionItem)
{
  CDevice* a = Drive("CAN1-0", "ProtoCan", 101);
  Show();
  List->AddDevice(a);
  List->ShowDriveMenu(0, QPoint(0, 0));
  EXPECT_FALSE(List->GetConnectionStateItem()->isVisible());
  List->GetDriveMenu()->hide();
}

// The drive menu offers the program export where the program has one; a drive whose page has
// no compiled programs has none to export.
TEST_F(DriveList, TheProgramExportIsOnTheDriveMenu)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  Show();
  List->AddDevice(a);
  List->ShowDriveMenu(0, QPoint(0, 0));
  EXPECT_TRUE(List->GetDriveMenu()->actions().contains(List->GetExportProgramFilesAction()));
  EXPECT_FALSE(List->GetExportProgramFilesAction()->isVisible()) << "no hook, no item";
  List->GetDriveMenu()->hide();

  GetProjectPaneHooks().ExportProgramFiles = [](TFrameDriveList*, CDevice*) {};
  List->ShowDriveMenu(0, QPoint(0, 0));
  EXPECT_TRUE(List->GetExportProgramFilesAction()->isVisible());
  EXPECT_FALSE(List->GetExportProgramFilesAction()->isEnabled()) << "no controller page with programs";
  List->GetDriveMenu()->hide();
}

TEST_F(DriveList, SettingsDialogSavesTheProjectAndTheDriveOnANodeChange)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  Show();
  List->AddDevice(a);
  int dialogs = 0;
  GetProjectPaneHooks().ShowDriveSettings = [&](QWidget*, CNodePort* port, CDevice* device, TNodeExplorerWin* explorer) {
    ++dialogs;
    EXPECT_EQ(port, a->GetPortNode());
    EXPECT_EQ(explorer, Explorer.get());
    device->SetNodeNumber(7);
    return true;
  };
  List->ShowDriveMenu(0, QPoint(0, 0));
  List->GetDriveMenu()->hide();
  List->MenuItemSettingsClick();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(List->GetRowLabel(0, "LabelNodeInfo")->text(), "Node 7");
}

// While a wait for a drive runs, nothing in the drive's menus starts, changes or removes
// something: every item is off (those that only open the page's own menus aside) and every
// command refuses, however it is delivered. Once the wait has ended they are back.
TEST_F(DriveList, WhileAWaitRunsTheMenusStartNothing)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  CDevice* b = Drive("V-USB1-0", "ProtoUsb", 102);
  a->SetOnline(true);
  Show();
  List->AddDevice(a);
  List->AddDevice(b);
  std::vector<std::string> ran;
  auto& hooks = GetProjectPaneHooks();
  hooks.ShowDriveSettings = [&](QWidget*, CNodePort*, CDevice*, TNodeExplorerWin*) {
    ran.push_back("Eigenschaften");
    return false;
  };
  hooks.CopySettings = [&](TFrameDriveList*, CDevice*) { ran.push_back("Einstellungen von anderem Antrieb übernehmen"); };
  hooks.ImportSettings = [&](TFrameDriveList*, CDevice*) { ran.push_back("Einstellungen importieren"); };
  hooks.ExportSettings = [&](TFrameDriveList*, CDevice*) { ran.push_back("Einstellungen exportieren"); };
  hooks.ExportProgramFiles = [&](TFrameDriveList*, CDevice*) { ran.push_back("Programmdateien exportieren"); };
  hooks.RemoveDrive = [&](TFrameDriveList*, CDevice*) { ran.push_back("Löschen"); };
  List->OnReconnect = [&](CDevice*) { ran.push_back("Neu verbinden"); };
  const auto enabledItems = [](QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* item : menu->actions())
      if (item->isVisible() && !item->isSeparator() && item->isEnabled())
        texts.push_back(item->text().toStdString());
    return texts;
  };
  {
    const CWaitScope wait;
    List->ShowDriveMenu(0, QPoint(0, 0), true);
    EXPECT_EQ(enabledItems(List->GetDriveMenu()), std::vector<std::string>{}) << "online drive, power stage button";
    List->GetDriveMenu()->hide();
    List->MenuItemSettingsClick();
    List->MenuItemReconnectDriveClick();
    List->MenuItemRemoveDriveClick();
    List->ActionDisconnectExecute();
    List->ActionConnectExecute();
    for (QAction* item : {List->GetCopyAction(), List->GetImportAction(), List->GetExportProgramFilesAction()})
      emit item->triggered();
    List->ShowOfflineMenu(1, QPoint(0, 0));
    EXPECT_EQ(enabledItems(List->GetOfflineMenu()), std::vector<std::string>{});
    List->GetOfflineMenu()->hide();
    List->MenuItemReconnectOfflineDriveClick();
    List->MenuItemRefreshOfflineDriveClick();
    // A removal asked for anyway (from a menu opened before the wait) goes on to the removal,
    // which holds itself until no wait runs any more; nothing else starts.
    EXPECT_EQ(ran, std::vector<std::string>{"Löschen"}) << "started inside a wait";
    EXPECT_TRUE(a->IsOnline());
  }
  List->ShowDriveMenu(0, QPoint(0, 0));
  const auto items = enabledItems(List->GetDriveMenu());
  for (const char* text : {"Eigenschaften", "Verbindung trennen", "Neu verbinden", "Einstellungen von anderem Antrieb übernehmen",
                           "Einstellungen importieren", "Einstellungen exportieren", "Löschen"})
    EXPECT_NE(std::find(items.begin(), items.end(), text), items.end()) << text;
  List->GetDriveMenu()->hide();
  List->MenuItemSettingsClick();
  EXPECT_EQ(ran, (std::vector<std::string>{"Löschen", "Eigenschaften"}));
}

// A menu closed just before another opens forgets its rows a moment later: the newer menu's
// command still goes to the drive it was opened for.
TEST_F(DriveList, AMenuOpenedRightAfterAnotherKeepsItsDrive)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  CDevice* b = Drive("V-USB1-0", "ProtoUsb", 102);
  a->SetOnline(true);
  b->SetOnline(true);
  Show();
  List->AddDevice(a);
  List->AddDevice(b);
  std::vector<CDevice*> ran;
  List->OnReconnect = [&](CDevice* device) { ran.push_back(device); };

  List->ShowDriveMenu(0, QPoint(0, 0));
  List->GetDriveMenu()->hide();
  QTimer* forget = nullptr;
  for (QTimer* timer : List->findChildren<QTimer*>())
    if (timer->isActive() && timer->isSingleShot() && timer->interval() == 50)
      forget = timer;
  ASSERT_NE(forget, nullptr) << "the closed menu forgets no rows";
  QSignalSpy forgotten(forget, &QTimer::timeout);
  List->ShowDriveMenu(1, QPoint(0, 0));
  ASSERT_TRUE(List->GetDriveMenu()->isVisible());
  ASSERT_TRUE(forgotten.wait(ks::test::kHangGuardMs));

  QAction* reconnect = nullptr;
  for (QAction* item : List->GetDriveMenu()->actions())
    if (item->text() == QStringLiteral("Neu verbinden"))
      reconnect = item;
  ASSERT_NE(reconnect, nullptr);
  reconnect->trigger();
  EXPECT_EQ(ran, std::vector<CDevice*>{b}) << "the command went nowhere";
  List->GetDriveMenu()->hide();
}

TEST_F(DriveList, ClickingTheActiveDriveOpensThePaneAnotherActivatesIt)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  CDevice* b = Drive("V-USB1-0", "ProtoUsb", 102);
  Show();
  List->AddDevice(a);
  List->AddDevice(b);
  QTest::mouseClick(List->GetList()->GetRow(1), Qt::LeftButton);
  EXPECT_TRUE(b->IsActive());
  EXPECT_TRUE(Gui.PaneCommands.empty());
  QTest::mouseClick(List->GetList()->GetRow(1), Qt::LeftButton);
  EXPECT_FALSE(Gui.PaneCommands.empty());
  EXPECT_EQ(Gui.PaneCommands.back(), eProjectPaneOpen);
}

}  // namespace

namespace {

TEST_F(DriveList, KeyboardMovesClicksAndOpensTheMenu)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  CDevice* b = Drive("V-USB1-0", "ProtoUsb", 102);
  Show();
  List->AddDevice(a);
  List->AddDevice(b);
  TControlList* list = List->GetList();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->GetHotItemIndex(), 1);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(b->IsActive());
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Menu);
  EXPECT_EQ(List->GetMenuRow(), 0);
  EXPECT_TRUE(List->GetDriveMenu()->isVisible());
  List->GetDriveMenu()->hide();
}

}  // namespace

namespace {
// A click on another drive's row while a wait for the active drive runs: the active drive, whose
// page waits, stays active, and the other is neither activated nor reconnected.
TEST_F(DriveList, AClickInsideAWaitLeavesTheActiveDrive)
{
  CDevice* a = Drive("V-USB1-0", "ProtoUsb", 101);
  CDevice* b = Drive("V-USB1-0", "ProtoUsb", 102);
  Show();
  List->AddDevice(a);
  List->AddDevice(b);
  QTest::mouseClick(List->GetList()->GetRow(0), Qt::LeftButton);
  ASSERT_TRUE(a->IsActive());
  {
    const CWaitScope wait;
    ASSERT_TRUE(GetSys().IsWaiting());
    QTest::mouseClick(List->GetList()->GetRow(1), Qt::LeftButton);
    EXPECT_TRUE(a->IsActive()) << "the waiting drive was made inactive inside the wait";
    EXPECT_FALSE(b->IsActive());
  }
}
}  // namespace
