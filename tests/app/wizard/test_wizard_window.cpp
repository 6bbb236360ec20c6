// The connection wizard's window under the offscreen platform, end to end: a virtual drive made
// with the emulator's add-virtual-device dialog, the "V-USB" ports searched, the drive taken into
// the project's node explorer. The real port manager, emulator and plug-in folders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CWizConnection.h"
#include "E2eVirtualDevice.h"
#include "IDataExporter.h"
#include "GuiStub.h"
#include "PortHub.h"
#include "Settings.h"
#include "TFormWizConnection.h"
#include "TControlList.h"
#include "TFormNodeExplorer.h"
#include "TFrameDriveList.h"
#include "TNodeExplorerWin.h"
#include "ProjectPaneHooks.h"

namespace {

namespace fs = std::filesystem;

class CTestGui final : public CGuiStub
{
public:
  IDataExporter* GetDataExporter() override { return &Exporter; }
  void ShowHelp(const std::string& topic, bool) override { Help.push_back(topic); }

  CNoExporter Exporter;
  std::vector<std::string> Help;
};

// Pumps events until the condition holds; false after the time-out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is asked before the clock, so one that already holds returns at once and one met
  // during the last wait still counts. qWait runs the event loop in between, which also keeps the
  // timers and the wizard going inside a modal dialog.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    QTest::qWait(10);
  }
  return true;
}

// The wizard runs modally and blocks the call that opens it. A test therefore posts its script
// with a zero timer first; the script runs in the wizard's own event loop, works the widgets and
// closes it, and only then does the opening call return. Messages keeps the texts of the boxes
// answered meanwhile.
class WizardWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    e2e::ClearOfflineFolder();
    hlp::settings::WriteInteger(CWizConnection::kSection, "LastIntfType", portmanager::eIntfVUSB);
    // Message boxes are kept and answered: Yes to deleting a virtual drive, No to the rest (the
    // drive's plug-ins ask about files this installation does not have); file dialogs cancelled.
    Closer = std::make_unique<QTimer>();
    // The timer also fires inside nested modal loops, so it can answer a box that a script's click
    // has opened and is waiting on. The exact text decides the answer.
    QObject::connect(Closer.get(), &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Messages.push_back(box->text().toStdString());
        const bool yes = box->text() == "Virtuelles Gerät löschen?";
        // A box that lacks the wanted button gives null here and is ended through done, so it
        // cannot block the test.
        if (QAbstractButton* answer = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
          answer->click();
        else
          box->done(QMessageBox::Ok);
      } else if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        files->reject();
      }
    });
    Closer->start(20);
  }
  void TearDown() override
  {
    // The timer's handler uses this fixture, so it stops first. The port manager goes last, after
    // the pane and explorer whose devices work on its ports.
    Closer.reset();
    Pane.reset();
    Explorer.reset();
    ksDestroyPortman();
  }

  // The wizard as the project pane opens it, then the pane's taking over: the chosen drives
  // the project does not hold yet.
  bool RunWizard()
  {
    std::vector<SFoundNode> chosen;
    if (!ExecuteConnectionWizard(&Gui.Main, &Gui, Explorer.get(), {}, nullptr, chosen))
      return false;
    // The chosen list can contain drives the project already holds, because those keep their
    // ticks; HasDevice keeps them from being added twice. On cancel the explorer is not touched.
    for (SFoundNode& found : chosen)
      if (!Explorer->HasDevice(found.Node))
        Explorer->AddDevice(&found.Port, found.Node);
    return true;
  }

  static TFormWizConnection* Wizard()
  {
    // Null when no modal dialog is open or another one, such as a message box, is on top.
    return qobject_cast<TFormWizConnection*>(QApplication::activeModalWidget());
  }
  // Tells only that no search is running, so a script that waits for a result asks for the
  // expected number of rows as well.
  static bool Idle(TFormWizConnection* wizard) { return !wizard->GetModel().View().Searching; }

  // Clicks "Hinzufügen" and lets the user pick the type in the emulator's dialog, or cancel it.
  static void AddVirtualDrive(TFormWizConnection* wizard, const QString& type)
  {
    bool reached = false;
    // Posted before the click, because the click blocks until the dialog closes. The references to
    // locals hold for the same reason: the function is still running when the handler runs.
    QTimer::singleShot(0, qApp, [&] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!form || form->objectName() != "FormEmuEditor")
        return;
      reached = true;
      auto* list = form->findChild<QListWidget*>("ControlListDevices");
      const auto found = list ? list->findItems(type, Qt::MatchExactly) : QList<QListWidgetItem*>{};
      // A type that is not in the list ends in Escape; the cancel test passes such a name on
      // purpose.
      if (found.isEmpty()) {
        QTest::keyClick(form, Qt::Key_Escape);
        return;
      }
      list->setCurrentItem(found.front());
      form->findChild<QPushButton*>("ButtonOk")->click();
    });
    ASSERT_EQ(wizard->ButtonSearchDevices->text(), "Hinzufügen");
    wizard->ButtonSearchDevices->click();  // returns when the dialog has closed
    EXPECT_TRUE(reached) << "the emulator's dialog was shown";
  }

  // Declared first and so destroyed last: the pane, the explorer and the wizard work with pointers
  // to it.
  CTestGui Gui;
  std::unique_ptr<TFormNodeExplorer> Pane;
  std::unique_ptr<TNodeExplorerWin> Explorer;
  std::unique_ptr<QTimer> Closer;
  std::vector<std::string> Messages;
};

TEST_F(WizardWindow, ANewVirtualDriveIsFoundAndTakenIntoTheProject)
{
  // Through the project pane's "Antrieb hinzufügen", as the program installs the wizard.
  GetProjectPaneHooks().ConnectionWizard = &ExecuteConnectionWizard;
  Pane = std::make_unique<TFormNodeExplorer>(&Gui.Main, &Gui);
  Pane->resize(340, 600);
  Gui.Main.resize(1000, 700);
  Gui.Main.show();
  // A failed assertion in the script ends only the script. The flag, set just before the last
  // click, lets the test body tell a full run from one cut short.
  bool scripted = false;
  QTimer::singleShot(0, qApp, [&] {
    TFormWizConnection* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard); }));
    EXPECT_EQ(wizard->ListViewDevice->topLevelItemCount(), 0) << "no virtual drive yet";
    // Drive names, firmware texts and library reasons are shown as written, never as markup.
    for (const char* name : {"LabelInfo", "LabelPortError", "LabelState"}) {
      auto* label = wizard->findChild<QLabel*>(name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }

    ASSERT_NO_FATAL_FAILURE(AddVirtualDrive(wizard, "VX5-CORS"));
    // Idle alone could hold before the new search has begun, so the row is waited for too.
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard) && wizard->ListViewDevice->topLevelItemCount() == 1; }));
    QTreeWidgetItem* row = wizard->ListViewDevice->topLevelItem(0);
    EXPECT_EQ(row->text(0), "Node 1") << "a new virtual drive has node number 1";
    EXPECT_EQ(row->text(1), "VX5-CORS");
    // The drive the user has just made is the one to take: ticked, ready to take over.
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    ASSERT_TRUE(wizard->ButtonAdd->isEnabled());
    EXPECT_EQ(wizard->ButtonAdd, wizard->findChild<QPushButton*>("ButtonAdd"));
    scripted = true;
    QTest::mouseClick(wizard->ButtonAdd, Qt::LeftButton);
  });
  // Returns after the script's click on the add button has closed the wizard and the pane has
  // taken the drive over.
  Pane->ActionWizConnectionExecute();
  GetProjectPaneHooks().ConnectionWizard = nullptr;
  ASSERT_TRUE(scripted);
  const auto devices = Pane->GetNodeExplorer()->GetDevices();
  ASSERT_EQ(devices.size(), 1U);
  EXPECT_EQ(devices[0]->GetNodeNumber(), 1);
  EXPECT_GT(devices[0]->GetSerialNumber(), 999900000U);
  ASSERT_NE(devices[0]->GetPortNode(), nullptr);
  EXPECT_EQ(devices[0]->GetPortNode()->GetType(), portmanager::eIntfVUSB);
  EXPECT_TRUE(WaitUntil([&] { return devices[0]->IsOnline(); })) << "the drive answers in the project";
  EXPECT_TRUE(fs::exists(e2e::OfflineFolder() / (std::to_string(devices[0]->GetSerialNumber()) + ".xdc")));
  EXPECT_TRUE(WaitUntil([&] { return !Pane->GetDriveGroups().empty(); })) << "the pane lists the drive";
  // And shows it: the row has room on screen.
  ASSERT_FALSE(Pane->GetDriveGroups().empty());
  QWidget* shown = Pane->GetDriveGroups()[0].DriveList->GetList()->GetRow(0);
  ASSERT_NE(shown, nullptr);
  // isVisible stays true for a row that is scrolled or clipped away, so the visible region has to
  // be as high as the row itself.
  EXPECT_TRUE(WaitUntil(
    [&] { return shown->isVisible() && shown->visibleRegion().boundingRect().height() == shown->height(); }));
}

TEST_F(WizardWindow, CancelAtEitherStepLeavesNoHalfAddedDrive)
{
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({999900401, 1, "USB,CAN", "VX5-CORS"}));
  QTimer::singleShot(0, qApp, [&] {
    TFormWizConnection* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard) && wizard->ListViewDevice->topLevelItemCount() == 1; }));
    // The emulator's dialog cancelled: no files, the list as it was.
    ASSERT_NO_FATAL_FAILURE(AddVirtualDrive(wizard, "no such type"));
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard); }));
    EXPECT_EQ(wizard->ListViewDevice->topLevelItemCount(), 1);
    // A ticked drive, then Escape: the wizard closes with nothing taken.
    wizard->ListViewDevice->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::keyClick(wizard, Qt::Key_Escape);
  });
  // The script was posted earlier but needs an event loop to run, so the explorer exists before
  // the wizard asks for it.
  Explorer = std::make_unique<TNodeExplorerWin>(&Gui);
  EXPECT_FALSE(RunWizard());
  EXPECT_TRUE(Explorer->GetDevices().empty());
  EXPECT_TRUE(Explorer->GetPorts().empty());
  size_t files = 0;
  // The comparison adds 1 for each description file. The one expected is the drive made at the
  // start; the cancelled dialog must not have added another.
  for (const auto& entry : fs::directory_iterator(e2e::OfflineFolder()))
    files += entry.path().extension() == ".xdc";
  EXPECT_EQ(files, 1U);
}

TEST_F(WizardWindow, DeleteKeyRemovesOnlyAVirtualDriveTheProjectDoesNotUse)
{
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({999900411, 1, "USB,CAN", "VX5-CORS"}));
  ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({999900412, 1, "USB,CAN", "VX5-CORS"}));
  const auto xdc = [](uint32_t serial) { return e2e::OfflineFolder() / (std::to_string(serial) + ".xdc"); };
  // The first drive is taken into the project first.
  QTimer::singleShot(0, qApp, [&] {
    TFormWizConnection* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard) && wizard->GetModel().GetItems().size() == 2; }));
    // The rows need not follow the order in which the drives were made, so the index comes from
    // the serial number.
    const auto& nodes = wizard->GetModel().GetFoundNodes();
    const int first = nodes[0].Node.serialNumber == 999900411 ? 0 : 1;
    wizard->GetModel().SetChecked(first, true);
    wizard->ButtonAdd->click();
  });
  Explorer = std::make_unique<TNodeExplorerWin>(&Gui);
  ASSERT_TRUE(RunWizard());
  ASSERT_EQ(Explorer->GetDevices().size(), 1U);

  QTimer::singleShot(0, qApp, [&] {
    TFormWizConnection* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard) && wizard->GetModel().GetItems().size() == 2; }));
    // First the drive the project holds, then the free one. The node list is fetched anew in each
    // round, because deleting a drive changes it.
    for (uint32_t serial : {999900411U, 999900412U}) {
      const auto& nodes = wizard->GetModel().GetFoundNodes();
      for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].Node.serialNumber == serial) {
          // Walks the whole tree and not only its top level, so a row below a group header is
          // found as well. It is known by its third column, such as SNR 999900412.
          QTreeWidgetItemIterator it(wizard->ListViewDevice);
          for (; *it; ++it)
            if ((*it)->text(2).toStdString() == "SNR " + std::to_string(serial))
              wizard->ListViewDevice->setCurrentItem(*it);
        }
      wizard->ListViewDevice->setFocus();
      QTest::keyClick(wizard->ListViewDevice, Qt::Key_Delete);  // the question is answered Yes
      ASSERT_TRUE(WaitUntil([&] { return Idle(wizard); }));
    }
    QTest::keyClick(wizard, Qt::Key_Escape);
  });
  EXPECT_FALSE(RunWizard());
  EXPECT_TRUE(fs::exists(xdc(999900411))) << "the project's drive stays";
  EXPECT_FALSE(fs::exists(xdc(999900412)));
  // Messages holds what the timer has answered: 999900411 is refused without a question, so only
  // the deletion of 999900412 asks.
  EXPECT_EQ(std::count(Messages.begin(), Messages.end(), "Virtuelles Gerät löschen?"), 1)
    << "one question, for the drive that may go";
}

TEST_F(WizardWindow, ANetworkConnectionIsAddedSelectedAndDeleted)
{
  const fs::path profiles = hlp::settings::GetPaths()->User.Database + "ConnectionProfiles.xml";
  std::error_code ec;
  fs::remove(profiles, ec);
  hlp::settings::WriteInteger(CWizConnection::kSection, "LastIntfType", portmanager::eIntfNET);
  Explorer = std::make_unique<TNodeExplorerWin>(&Gui);
  QTimer::singleShot(0, qApp, [&] {
    TFormWizConnection* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard); }));
    EXPECT_EQ(wizard->ComboBoxPort->currentText(), "Keine Ports gefunden");
    EXPECT_FALSE(wizard->ToolButtonAddPort->isHidden());
    EXPECT_TRUE(wizard->ToolButtonRefreshPorts->isHidden());
    bool edited = false;
    // Nested in the script: the editor is modal too and needs its own handler posted before the
    // click that opens it.
    QTimer::singleShot(0, qApp, [&] {
      auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!editor || editor->objectName() != "FormNetPortEditor")
        return;
      edited = true;
      // Only the net id is typed in; the rest stays as the editor proposes it, and OK must accept
      // that.
      editor->findChild<QLineEdit*>("EditNetId")->setText("5.80.201.232.1.1");
      editor->findChild<QPushButton*>("ButtonOk")->click();
      if (editor->isVisible()) {
        // Fail, never hang in the editor's loop.
        ADD_FAILURE() << "the editor kept the new connection open";
        editor->reject();
      }
    });
    wizard->ToolButtonAddPort->click();
    ASSERT_TRUE(edited);
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard); }));
    ASSERT_EQ(wizard->GetModel().GetPorts().size(), 1U);
    EXPECT_TRUE(wizard->ComboBoxPort->currentText().endsWith("5.80.201.232.1.1")) << "the new connection is selected";
    EXPECT_TRUE(wizard->ToolButtonDeletePort->isEnabled()) << "it does not open, so it can be removed";

    wizard->ToolButtonDeletePort->click();
    ASSERT_TRUE(WaitUntil([&] { return Idle(wizard); }));
    EXPECT_TRUE(wizard->GetModel().GetPorts().empty());
    EXPECT_EQ(wizard->ComboBoxPort->currentText(), "Keine Ports gefunden");
    QTest::keyClick(wizard, Qt::Key_Escape);
  });
  EXPECT_FALSE(RunWizard());
  fs::remove(profiles, ec);
}

}  // namespace
