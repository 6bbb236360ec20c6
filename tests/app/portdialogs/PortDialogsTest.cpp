// The port tile and the port settings dialog under the offscreen platform, on V-USB ports of
// emulated drives set up by the node explorer's real port manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <string>

#include "CNodePort.h"
#include "HangGuard.h"
#include "UiTestSys.h"
#include "E2eVirtualDevice.h"
#include "GuiStub.h"
#include "ISys.h"
#include "PortHub.h"
#include "Registry.h"
#include "TComboVector.h"
#include "TFormPortSettings.h"
#include "TFramePort.h"
#include "TNodeExplorerWin.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerialA = 999900301;
constexpr uint32_t kSerialB = 999900302;

class CTestGui final : public CGuiStub
{
};

class PortDialogs : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerialA, 3, "USB", "VX5-CORS"}));
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerialB, 4, "USB", "VX5-CORS"}));
    Explorer = std::make_unique<TNodeExplorerWin>(&Gui);
    ASSERT_NE(Explorer->PortManager, nullptr);
    Port = new CNodePort(portmanager::eIntfVUSB, "VUsbLink", PortInfo{int32_t(kSerialA), 0, "virtual"});
    Port->SetProtocol("ProtoUsb");
    Explorer->AddChild(Port);
    int status = -1;
    ASSERT_TRUE(Port->SetupPort(Explorer->PortManager, &status));
  }
  void TearDown() override
  {
    Explorer.reset();
    ksDestroyPortman();
  }

  // The action the tile's menu offers as its second entry.
  static QString ConnectionEntry(const TFramePort& tile) { return tile.PopupMenu1->actions().value(1)->text(); }

  CUiTestSys Sys;
  CTestGui Gui;
  std::unique_ptr<TNodeExplorerWin> Explorer;
  CNodePort* Port = nullptr;  // Explorer's
};

TEST_F(PortDialogs, TileFollowsConnectAndDisconnect)
{
  TFramePort tile(nullptr, Explorer.get(), Port);
  tile.show();
  EXPECT_EQ(tile.LabelName->text(), "V-USB");
  EXPECT_TRUE(tile.StackPanelDisconnected->isVisible());
  EXPECT_EQ(ConnectionEntry(tile), "Verbindung wiederherstellen");

  tile.ActionConnect->trigger();
  EXPECT_TRUE(Port->IsOnline());
  EXPECT_FALSE(tile.StackPanelDisconnected->isVisible());
  EXPECT_EQ(ConnectionEntry(tile), "Verbindung trennen");

  // Other notifications leave the tile alone.
  Port->SetOnline(false);
  EXPECT_TRUE(tile.StackPanelDisconnected->isVisible());
  Port->SetOnline(true);
  Port->Notify(eNotifyActiveChanged);
  EXPECT_FALSE(tile.StackPanelDisconnected->isVisible());

  tile.ActionDisconnect->trigger();
  EXPECT_FALSE(Port->IsOnline());
  EXPECT_TRUE(tile.StackPanelDisconnected->isVisible());
  EXPECT_EQ(ConnectionEntry(tile), "Verbindung wiederherstellen");
  EXPECT_TRUE(Sys.Messages.empty());
}

// While a wait for a drive runs, the tile's menu offers nothing and its actions do nothing.
TEST_F(PortDialogs, WhileAWaitRunsTheTileStartsNothing)
{
  TFramePort tile(nullptr, Explorer.get(), Port);
  tile.show();
  int dialogs = 0;
  {
    const CWaitScope wait;
    emit tile.PopupMenu1->aboutToShow();
    for (QAction* action : tile.PopupMenu1->actions())
      EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // A settings dialog that opened anyway is counted and closed.
    QTimer::singleShot(0, &tile, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++dialogs;
        modal->close();
      }
    });
    tile.ActionSettingsExecute();
    tile.ActionConnectExecute();
    EXPECT_FALSE(Port->IsOnline());
  }
  EXPECT_EQ(dialogs, 0);
  emit tile.PopupMenu1->aboutToShow();
  for (QAction* action : tile.PopupMenu1->actions())
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
  tile.ActionConnectExecute();
  ASSERT_TRUE(Port->IsOnline());
  {
    const CWaitScope wait;
    tile.ActionDisconnectExecute();
    EXPECT_TRUE(Port->IsOnline());
  }
  tile.ActionDisconnectExecute();
  EXPECT_FALSE(Port->IsOnline());
}

TEST_F(PortDialogs, TileThatCannotConnectKeepsItsMarkAndTellsWhy)
{
  auto* broken = new CNodePort(portmanager::eIntfVUSB, "VUsbLink", PortInfo{12345, 0, "gone"});
  broken->SetProtocol("ProtoUsb");
  Explorer->AddChild(broken);
  int status = -1;
  ASSERT_TRUE(broken->SetupPort(Explorer->PortManager, &status));
  TFramePort tile(nullptr, Explorer.get(), broken);
  tile.ActionConnect->trigger();
  EXPECT_FALSE(broken->IsOnline());
  EXPECT_FALSE(tile.StackPanelDisconnected->isHidden());
  EXPECT_EQ(ConnectionEntry(tile), "Verbindung wiederherstellen");
  EXPECT_TRUE(Sys.Messages.empty());  // a tile shows no message boxes
  // The failure in the user's words, then the interface library's own reason.
  EXPECT_EQ(tile.StackPanelDisconnected->toolTip().toStdString(),
            "Der V-USB-Anschluss meldet beim Öffnen einen Fehler. V-USB 12345: no virtual device with this serial number");
}

TEST_F(PortDialogs, CompactLayoutHidesTheMoreButtonOnly)
{
  TFramePort tile(nullptr, Explorer.get(), Port);
  tile.show();
  tile.SetCompact(true);
  EXPECT_FALSE(tile.ToolBarRight->isVisible());
  tile.SetCompact(false);
  EXPECT_TRUE(tile.ToolBarRight->isVisible());
}

TEST_F(PortDialogs, HighlightEndsShortlyAfterTheMenuCloses)
{
  TFramePort tile(nullptr, Explorer.get(), Port);
  // The pointer is elsewhere: only the test's own entry makes the tile hot, and the window's
  // showing brings none of its own later.
  tile.move(0, 0);
  QCursor::setPos(QPoint(tile.width() + 100, tile.height() + 100));
  tile.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile, ks::test::kHangGuardMs));
  QApplication::processEvents();
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&tile, &enter);
  EXPECT_TRUE(tile.IsHot());
  tile.PopupMenu1Close();
  EXPECT_TRUE(tile.IsHot());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tile.IsHot(); }, ks::test::kHangGuardMs));
}

TEST_F(PortDialogs, SettingsListOtherPortsAndTheOwnPortLast)
{
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  auto* combo = form.ComboBoxPort;
  ASSERT_GE(combo->count(), 2);
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_EQ(combo->currentIndex(), combo->count() - 1);  // the own port is selected, and last
  EXPECT_NE(combo->itemText(0).indexOf(QString::number(kSerialB)), -1) << combo->itemText(0).toStdString();
  // The V-USB protocol offers no rates.
  EXPECT_TRUE(form.StackPanelBaudrate->isHidden());

  // A refresh keeps the user's choice.
  combo->setCurrentIndex(0);
  form.ButtonRefreshPortsClick();
  EXPECT_EQ(combo->currentIndex(), 0);
}

// The USB library cannot list anything while the family's vendor id is not set: the settings say
// so at every listing instead of offering an empty list.
TEST_F(PortDialogs, SettingsThatCannotListThePortsSayWhyAtEveryAttempt)
{
  const std::string key = "\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb";
  {
    platform::CRegistry reg(platform::eRootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("VendorId", "0");
  }
  auto* usb = new CNodePort(portmanager::eIntfUSB, "VX5Usb", PortInfo{0x1234, 0, "usb"});
  Explorer->AddChild(usb);
  {
    TFormPortSettings form(nullptr, Explorer.get(), usb);
    form.ButtonRefreshPortsClick();
    ASSERT_EQ(Sys.Messages.size(), 2u);
    for (const std::string& m : Sys.Messages) {
      EXPECT_EQ(m, "Die Anschlüsse konnten nicht aufgelistet werden:\nDie Schnittstellenbibliothek „VX5Usb.so“ kann die "
                   "USB-Anschlüsse nicht auflisten. Die USB-Herstellerkennung der VX5-Familie ist nicht eingestellt, "
                   "deshalb werden keine USB-Antriebe gefunden: Tragen Sie die Kennung, die der Hersteller Ihrer "
                   "Antriebe angibt, als Wert „VendorId“ im Einstellungsschlüssel "
                   "„Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb“ ein, oder verbinden Sie die Antriebe über "
                   "eine andere Schnittstelle.");
    }
  }
  platform::CRegistry reg(platform::eRootKey::CurrentUser);
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.DeleteValue("VendorId");
}

TEST_F(PortDialogs, SettingsMoveThePortOntoTheChosenPort)
{
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  int other = -1;
  for (int i = 0; i < form.ComboBoxPort->count(); ++i)
    if (form.ComboBoxPort->itemText(i).contains(QString::number(kSerialB)))
      other = i;
  ASSERT_GE(other, 0);
  form.ComboBoxPort->setCurrentIndex(other);
  QTest::keyClick(form.ComboBoxPort, Qt::Key_Return);  // Enter is OK

  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Port->GetPortNo(), int32_t(kSerialB));
  EXPECT_TRUE(Port->IsOnline());
  EXPECT_TRUE(Sys.Messages.empty()) << Sys.Messages.front();
}

TEST_F(PortDialogs, APortThatDoesNotOpenIsNamedWithTheReasonAndTheDialogStaysOpen)
{
  ASSERT_TRUE(Port->Open());
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  int other = -1;
  for (int i = 0; i < form.ComboBoxPort->count(); ++i)
    if (form.ComboBoxPort->itemText(i).contains(QString::number(kSerialB)))
      other = i;
  ASSERT_GE(other, 0);
  form.ComboBoxPort->setCurrentIndex(other);
  // The chosen drive goes away before OK.
  ClearOfflineFolder();
  ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerialA, 3, "USB", "VX5-CORS"}));
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);

  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_NE(Sys.Messages[0].find("konnte nicht geöffnet werden\nDer V-USB-Anschluss meldet beim Öffnen einen Fehler. V-USB " +
                                 std::to_string(kSerialB)),
            std::string::npos)
      << Sys.Messages[0];
  // The project's port was closed for the move and keeps its place.
  EXPECT_FALSE(Port->GetProtocol()->IsOpen());
  EXPECT_FALSE(Port->IsOnline());
  EXPECT_EQ(Port->GetPortNo(), int32_t(kSerialA));
}

TEST_F(PortDialogs, SettingsThatChangeNothingCloseAsCancelled)
{
  // The own port is open, so no listing finds it free: OK has nothing to do.
  ASSERT_TRUE(Port->Open());
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  if (form.IsPortFree())
    GTEST_SKIP() << "the V-USB library reports its open ports as free";
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Port->GetPortNo(), int32_t(kSerialA));
}

TEST_F(PortDialogs, EscapeCancelsTheSettingsAndTheTileChangesNothing)
{
  TFramePort tile(nullptr, Explorer.get(), Port);
  int closed = 0;
  QTimer::singleShot(100, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      QTest::keyClick(modal, Qt::Key_Escape);
      ++closed;
    }
  });
  tile.ActionSettings->trigger();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Port->GetPortNo(), int32_t(kSerialA));
  EXPECT_FALSE(tile.IsHot());
  // No drive list was written: there is no project, and nothing asked for one.
  EXPECT_TRUE(Sys.Messages.empty());
}

}  // namespace
