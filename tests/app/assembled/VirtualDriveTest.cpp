#include "AssembledProgram.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include "CWizConnection.h"
#include "ISys.h"
#include "VirtualDrive.h"

namespace assembled {
namespace {

// A virtual drive keeps and answers its objects but simulates no motion: every action that would
// switch its power stage on or move it says so at once, before anything starts, in the one text
// that the trace window shows as well.
class VirtualDriveRefusals : public AssembledProgram
{
protected:
  void SetUp() override
  {
    AssembledProgram::SetUp();
    StartWithADrive();
  }

  // A click on the control brings the refusal and nothing else (no procedure dialog, no wait).
  void ExpectRefusal(QWidget* control, const char* what)
  {
    SCOPED_TRACE(what);
    ASSERT_NE(control, nullptr) << DescribeTree(WidgetNamed(&Main(), QStringLiteral("PanelContent")));
    ASSERT_TRUE(WaitFor([&] { return control->isEnabled(); })) << "disabled";
    // A page that scrolls its item into view moves the button: the click waits until it stays.
    ASSERT_TRUE(WaitUntilItStays([&] { return control->mapToGlobal(control->rect().center()); }, 10000));
    QString text;
    auto box = AnswerMessageBox(QStringLiteral("OK"), &text);
    Click(control);
    ASSERT_TRUE(WaitFor([&] { return box->Handled(); }))
      << "no message; modal: " << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(text, QString::fromStdString(LoadText(kTextVirtualDriveNoMotion)));
    EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  }

  // Back from a group's page to the overview, with its "Fertig" button.
  void LeaveGroupPage()
  {
    QWidget* done = WidgetNamed(&Main(), QStringLiteral("ButtonDone"));
    ASSERT_NE(done, nullptr) << DescribeTree(WidgetNamed(&Main(), QStringLiteral("FormCfgOverview")));
    Click(done);
    ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("TreeGroups")) != nullptr; }));
  }
};

TEST_F(VirtualDriveRefusals, TheCockpitSwitchesNoPowerStageOn)
{
  QWidget* cockpit = OpenTool(QStringLiteral("Drive Cockpit"), QStringLiteral("FormCockpit"));
  ASSERT_NE(cockpit, nullptr);
  QToolButton* power = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    power = FindVisible<QToolButton>(cockpit, [](QToolButton* b) {
      return b->defaultAction() && b->defaultAction()->text().trimmed() == QStringLiteral("Endstufe einschalten");
    });
    return power != nullptr;
  })) << DescribeTree(cockpit);
  ExpectRefusal(power, "Endstufe einschalten");
  Screenshot(&Main(), QStringLiteral("virtual-drive-cockpit"));
}

TEST_F(VirtualDriveRefusals, NoTuningStepHomingOrIdentificationStarts)
{
  {
    // The fresh drive has no motor yet: the tuning page says that it found no gains.
    auto noGains = AnswerMessageBox(QStringLiteral("OK"));
    OpenItem(QStringLiteral("Regelung"));
    ASSERT_TRUE(WaitFor([&] { return noGains->Handled(); }));
  }
  QAbstractButton* once = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (once = ButtonNamed(&Main(), QStringLiteral("Einmal"))) != nullptr; }))
    << DescribeTree(WidgetNamed(&Main(), QStringLiteral("PanelContent")));
  ExpectRefusal(once, "Einmal");
  Screenshot(&Main(), QStringLiteral("virtual-drive-tuning"));
  LeaveGroupPage();

  OpenItem(QStringLiteral("Grenzwerte"));
  ExpectRefusal(ButtonNamed(&Main(), QStringLiteral("Homing durchführen")), "Homing durchführen");
  LeaveGroupPage();

  OpenItem(QStringLiteral("System"));
  ExpectRefusal(ButtonNamed(&Main(), QStringLiteral("Automatisch identifizieren")), "Automatisch identifizieren");
}

// The drive menu's sensor optimisations move the motor: on a virtual drive each says so before
// its procedure window opens.
// The drive menu: what would switch the power stage on, and the sensor optimisations. The
// state machine's commands that would switch it on are never offered: the drive has no device
// state and stays "Switch On Disabled".
TEST_F(VirtualDriveRefusals, TheDriveMenuSwitchesNoPowerStageOnAndOptimisesNoSensor)
{
  const auto openDriveMenu = [&] {
    QWidget* row = DriveRow();
    ASSERT_NE(row, nullptr);
    QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
    QAbstractButton* power = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (power = ButtonNamed(row, QStringLiteral("Endstufe und Zustandsmaschinen"))) != nullptr; }))
      << DescribeTree(row);
    Click(power);
    ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; }));
  };
  for (const QString& item : {QStringLiteral("Endstufe einschalten"), QStringLiteral("Sensorsignale optimieren"),
                              QStringLiteral("Encodersignale optimieren")})
  {
    SCOPED_TRACE(item.toStdString());
    ASSERT_NO_FATAL_FAILURE(openDriveMenu());
    QString text;
    auto box = AnswerMessageBox(QStringLiteral("OK"), &text);
    PickMenuItem(item);
    ASSERT_TRUE(WaitFor([&] { return OpenMenu() == nullptr && box->Handled(); }))
      << "modal: " << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(text, QString::fromStdString(LoadText(kTextVirtualDriveNoMotion)));
    EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  }
  ASSERT_NO_FATAL_FAILURE(openDriveMenu());
  QMenu* menu = OpenMenu();
  PickMenuItem(QStringLiteral("Device Control"));
  ASSERT_TRUE(WaitFor([menu] { return OpenMenu() != nullptr && OpenMenu() != menu; })) << "no submenu";
  const QStringList offered = MenuItems(OpenMenu());
  EXPECT_FALSE(offered.contains(QStringLiteral("Switch On"))) << offered.join(", ").toStdString();
  EXPECT_FALSE(offered.contains(QStringLiteral("Enable Operation"))) << offered.join(", ").toStdString();
  while (QMenu* open = OpenMenu())
  {
    open->close();
    QTest::qWait(50);
  }
}

// The trace records nothing on a virtual drive: in the logger mode as in the recorder mode its
// start says so at once, before anything starts, and the window stays stopped.
TEST_F(VirtualDriveRefusals, TheTraceSaysAtItsStartThatItRecordsNothing)
{
  QWidget* trace = OpenTool(QStringLiteral("Grafische Analyse"), QStringLiteral("FormTrace"));
  ASSERT_NE(trace, nullptr);
  // The mode is chosen in the settings panel, folded away at first.
  QComboBox* mode = nullptr;
  if (!(mode = qobject_cast<QComboBox*>(WidgetNamed(trace, QStringLiteral("ComboBoxMode")))))
    Click(WidgetNamed(trace, QStringLiteral("ToolButtonPanel")));
  ASSERT_TRUE(WaitFor([&] { return (mode = qobject_cast<QComboBox*>(WidgetNamed(trace, QStringLiteral("ComboBoxMode")))) != nullptr; }))
    << DescribeTree(trace);
  const auto startButton = [trace] {
    return FindVisible<QToolButton>(
      trace, [](QToolButton* b) { return b->defaultAction() && b->defaultAction()->objectName() == QStringLiteral("ActionStart"); });
  };
  for (const QString& m : {QStringLiteral("Logger"), QStringLiteral("Recorder")})
  {
    SCOPED_TRACE(m.toStdString());
    if (mode->currentText() != m)
      PickComboItem(mode, m);
    ASSERT_TRUE(WaitFor([&] { return mode->currentText() == m; }));
    QToolButton* start = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (start = startButton()) != nullptr; })) << DescribeTree(trace);
    ExpectRefusal(start, "Start");
    EXPECT_FALSE(start->defaultAction()->isChecked()) << "the window shows a recording that does not run";
  }
  Screenshot(&Main(), QStringLiteral("virtual-drive-trace"));
}

// Every new virtual drive has node number 1 on a port of its own, and the project shows all of
// them under one "V-USB" header: the wizard says so when the second one is listed.
TEST_F(AssembledProgram, ASecondVirtualDriveIsAddedWithAWordOnItsOwnPort)
{
  StartWithADrive();
  const QString told = QString::fromStdString(LoadText(CWizConnection::kTextVirtualPortsOwnNodes));
  QString shown;
  AddVirtualDrive(QStringLiteral("VX5-CO"), [&](QWidget* wizard) {
    WaitFor([&] {
      auto* info = qobject_cast<QLabel*>(WidgetNamed(wizard, QStringLiteral("LabelInfo")));
      shown = info ? info->text() : QString();
      return shown == told;
    });
    Screenshot(wizard, QStringLiteral("wizard-second-virtual-drive"));
  });
  EXPECT_EQ(shown, told);
  EXPECT_TRUE(WaitFor([&] { return DriveRow(QStringLiteral("Antrieb 2")) != nullptr; }));
  EXPECT_NE(DriveRow(QStringLiteral("Antrieb 1")), nullptr);
}

}  // namespace
}  // namespace assembled
