// The cockpit window on the VX5 controller against the scripted drive, under the offscreen
// platform: pages, power stage, a move in profile position, homing, and closing the window
// while the motor moves. And the window's layout on a small screen, with a controller that only
// offers pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "CockpitSession.h"
#include "ControllerFixture.h"
#include "SharedLibrary.h"
#include "TFormCockpit.h"
#include "TFormHomingMethods.h"
#include "TFrameCockpit.h"
#include "TFrameCockpitHoming.h"
#include "TFrameCockpitPP.h"
#include "TNumberBox.h"
#include "VXStub.h"
#include "TNumberBox.h"

namespace ctrltest {
namespace {

class CockpitWindow : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    MakeController();
    SetUpDriveSystem();
    Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
  }
  void TearDown() override
  {
    Form.reset();
    ControllerOnScriptedDrive::TearDown();
  }
  void ShowWindow()
  {
    Form->show();
    Sys.Inner.RunQueued();
    QApplication::processEvents();
  }
  // Power on through the window, profile position active on the drive.
  void PowerOnInProfilePosition()
  {
    ShowWindow();
    Form->ActionEnable->trigger();
    Sys.Inner.RunQueued();
    ASSERT_TRUE(Controller->IsPowerStageEnabled());
    ASSERT_EQ(Form->ToolButtonPower->defaultAction(), Form->ActionDisable);
    ASSERT_TRUE(Form->ButtonOpmode->isHidden() || Form->GetModel().IsOperatingModeActive() == false);
    Form->ButtonOpmodeClick();
    ASSERT_TRUE(Form->GetModel().IsOperatingModeActive());
    ASSERT_TRUE(Form->ButtonOpmode->isHidden());
  }
  TFrameCockpitPP* PPFrame() { return dynamic_cast<TFrameCockpitPP*>(Form->GetShownFrame()); }

  std::unique_ptr<TFormCockpit> Form;
};

TEST_F(CockpitWindow, OffersFourModesWithoutMakerModeAndOpensOnProfilePosition)
{
  QStringList items;
  for (int i = 0; i < Form->ComboBoxOpmode->count(); ++i)
    items << Form->ComboBoxOpmode->itemText(i);
  EXPECT_EQ(items, (QStringList{"Profile Position Mode", "Profile Velocity Mode", "Cyclic Synch Torque Mode", "Homing Mode"}));
  EXPECT_EQ(Form->ComboBoxOpmode->currentIndex(), -1);
  EXPECT_EQ(Form->GetShownFrame(), nullptr);

  // The drive runs voltage mode, which is not offered: profile position is shown.
  ASSERT_TRUE(Controller->ActivateOperatingMode(9));
  ShowWindow();
  EXPECT_EQ(Form->ComboBoxOpmode->currentIndex(), 0);
  ASSERT_NE(PPFrame(), nullptr);
  EXPECT_FALSE(Form->ButtonOpmode->isHidden()) << "the mode is not active on the drive";
  EXPECT_FALSE(PPFrame()->NumberBoxVal1->isEnabled()) << "inputs wait for the active mode";
}

TEST_F(CockpitWindow, PowerOnMoveAndCloseWhileMovingStopsTheDrive)
{
  ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
  Form->OnControllerEvent(Form.get(), eNotifyStateOn);
  TFrameCockpitPP* pp = PPFrame();
  ASSERT_NE(pp, nullptr);
  EXPECT_TRUE(pp->NumberBoxVal1->isEnabled());
  EXPECT_EQ(pp->ComboBoxVal1->currentText(), "absolut");

  Drive().ClearRequests();
  pp->NumberBoxVal1->SetText("1000000");
  QTest::mouseClick(pp->ButtonVal1, Qt::LeftButton);
  const auto writes = Drive().Writes();
  ASSERT_GE(writes.size(), 3u);
  EXPECT_EQ(writes[0], (SWrite{0x607A, 0, 1000000}));
  EXPECT_EQ(writes[2], (SWrite{0x6040, 0, 0x3F})) << "by hand: absolute and at once";
  Drive().Tick(200);
  ASSERT_NE(Drive().Motion().Velocity, 0);

  // Drawn to a picture (KS_SCREENSHOT_DIR names a folder to keep it in).
  QTemporaryDir dir;
  const QString folder = qEnvironmentVariableIsSet("KS_SCREENSHOT_DIR") ? qEnvironmentVariable("KS_SCREENSHOT_DIR") : dir.path();
  EXPECT_TRUE(Form->grab().save(folder + QStringLiteral("/cockpit.png")));

  Drive().ClearRequests();
  Form->close();
  EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
  EXPECT_EQ(Drive().Motion().Velocity, 0);
  const auto cw = Controlwords();
  ASSERT_GE(cw.size(), 2u);
  EXPECT_EQ(cw.front(), 0x10F);
  EXPECT_EQ(cw.back() & 0x82, 0);
}

TEST_F(CockpitWindow, DockPanelClosedOrWindowDestroyedWhileMovingStopsTheDrive)
{
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "panel closed (window hidden)" : "window destroyed (drive removed, program ends)");
    if (!Form)
      Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
    ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
    ASSERT_TRUE(Form->GetModel().SetTargetValue(1000000, true, true));
    Drive().Tick(200);
    ASSERT_NE(Drive().Motion().Velocity, 0);
    Drive().ClearRequests();
    if (way == 0)
      Form->hide();
    else
      Form.reset();
    EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    ASSERT_FALSE(Controlwords().empty());
    EXPECT_EQ(Controlwords().front(), 0x10F);
  }
}

TEST_F(CockpitWindow, PowerOffReportEndsAutomaticSendingAndF5NeedsTheFocus)
{
  ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
  Form->OnControllerEvent(Form.get(), eNotifyStateOn);
  TFrameCockpitPP* pp = PPFrame();
  pp->ComboBoxSeqMode->setCurrentIndex(1);
  pp->ActionSeqStartExecute();
  EXPECT_TRUE(pp->IsSequenceRunning());
  EXPECT_FALSE(pp->NumberBoxVal1->isEnabled());
  EXPECT_FALSE(pp->ComboBoxVal1->isEnabled());
  // The window disables the inputs (mode or set-point source gone): the sending ends, with a
  // halt, and the inputs stay disabled.
  Drive().ClearRequests();
  pp->SetInputEnabled(false);
  EXPECT_FALSE(pp->IsSequenceRunning()) << "a disable request ends the sending";
  EXPECT_FALSE(pp->NumberBoxVal1->isEnabled());
  EXPECT_FALSE(pp->ButtonVal1->isEnabled());
  EXPECT_FALSE(pp->ButtonSeq->isEnabled());
  const auto halts = Controlwords();
  EXPECT_TRUE(std::any_of(halts.begin(), halts.end(), [](int64_t cw) { return (cw & 0x100) != 0; }))
    << "the drive is halted";

  // A power-off report ends it as well.
  pp->SetInputEnabled(true);
  pp->ActionSeqStartExecute();
  ASSERT_TRUE(pp->IsSequenceRunning());

  ASSERT_TRUE(Controller->DisablePowerStage());
  Sys.Inner.RunQueued();
  Form->OnControllerEvent(Form.get(), eNotifyStateOff);
  EXPECT_FALSE(pp->IsSequenceRunning());
  EXPECT_EQ(Form->ToolButtonPower->defaultAction(), Form->ActionEnable);
  EXPECT_FALSE(Form->ActionStop->isEnabled());

  // F5 switches off only while the focus is in the cockpit window.
  ASSERT_TRUE(Form->GetModel().EnablePowerStage());
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  other.setFocus();
  QTest::keyClick(&other, Qt::Key_F5);
  EXPECT_TRUE(Controller->IsPowerStageEnabled());
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  pp->NumberBoxVal1->setEnabled(true);
  pp->NumberBoxVal1->setFocus();
  QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Form.get(), Qt::Key_F5);
  EXPECT_FALSE(Controller->IsPowerStageEnabled());
}

// Stopping the automatic sending halts the turning motor and waits for it; a second click on
// the button meanwhile must not start the sending again behind a "start" button.
TEST_F(CockpitWindow, ASecondClickDuringTheStopStartsNothing)
{
  ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
  Form->OnControllerEvent(Form.get(), eNotifyStateOn);
  TFrameCockpitPP* pp = PPFrame();
  ASSERT_NE(pp, nullptr);
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Acceleration = 1000;
  Drive().SetMotion(m);
  pp->NumberBoxVal1->SetText("2000000");
  pp->NumberBoxVal2->SetText("-2000000");
  pp->ComboBoxSeqMode->setCurrentIndex(1);
  QTest::mouseClick(pp->ButtonSeq, Qt::LeftButton);
  ASSERT_TRUE(pp->IsSequenceRunning());
  Drive().Tick(300);
  ASSERT_NE(Drive().Motion().Velocity, 0);

  int waits = 0;
  Sys.OnDelay = [&](unsigned) {
    if (++waits == 1)
      pp->ButtonSeq->click();
  };
  Drive().ClearRequests();
  QTest::mouseClick(pp->ButtonSeq, Qt::LeftButton);
  Sys.OnDelay = nullptr;
  EXPECT_GT(waits, 0);
  EXPECT_FALSE(pp->IsSequenceRunning());
  EXPECT_FALSE(pp->TimerSeq->isActive());
  EXPECT_EQ(pp->ButtonSeq->toolTip(), "Automatisches Senden starten");
  EXPECT_TRUE(pp->NumberBoxVal1->isEnabled());
  for (const SWrite& w : Drive().Writes())
    EXPECT_FALSE(std::get<0>(w) == 0x607A && std::llabs(std::get<2>(w)) == 2000000) << "a set-point during the halt";
}

// The window destroyed (its drive removed, the program closed) in each wait of a session in turn:
// power on, profile position activated, a move by hand, the automatic sending started and
// stopped while the motor turns, a halt. Whatever wait it goes in, nothing of it is used after,
// and the motor ends standing with its power stage off.
TEST_F(CockpitWindow, TheWindowMayGoInAnyWaitOfASession)
{
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Acceleration = 1000;
  Drive().SetMotion(m);
  // One session, the window destroyed at the given wait (none: -1); -1 when it had no such wait.
  const auto session = [&](int at) {
    if (!Form)
      Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
    EXPECT_TRUE(Controller->ActivateOperatingMode(3));
    int waits = 0;
    QPointer<TFormCockpit> released;
    Sys.OnDelay = [&](unsigned) {
      if (waits++ != at)
        return;
      // As the host's ksDestroy: the window waiting further up the stack hides and goes later.
      released = Form.get();
      Form.release()->Release();
      EXPECT_TRUE(released.isNull() || released->isHidden());
    };
    ShowWindow();
    cockpittest::WorkASession([&] { return Form.get(); }, Drive());
    if (Form)
      Form->close();
    Sys.OnDelay = nullptr;
    Sys.Inner.RunQueued();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull()) << "the window goes once its wait has ended";
    const bool gone = !Form;
    Form.reset();
    Drive().Tick(3000);
    EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
    return gone || at < 0 ? waits : -1;
  };
  cockpittest::GoInEveryWait(session, "window");
}

// A window released while its power-on waits, under an ancestor already hidden: its own hide
// still brings the hide event, so it stops the drive at once, not only when its deferred
// deletion runs.
TEST_F(CockpitWindow, AWindowReleasedUnderAHiddenAncestorStopsTheDriveAtOnce)
{
  QWidget host;
  Form->setParent(&host, Qt::Widget);
  host.show();
  ShowWindow();
  QPointer<TFormCockpit> released;
  bool stoppedAtOnce = false;
  Sys.OnDelay = [&](unsigned) {
    if (released || !Form)
      return;
    host.hide();
    Drive().ClearRequests();
    released = Form.get();
    Form.release()->Release();
    for (const auto& w : Drive().Writes())
      stoppedAtOnce = stoppedAtOnce || std::get<0>(w) == 0x6040;
  };
  Form->ActionEnable->trigger();
  Sys.OnDelay = nullptr;
  ASSERT_FALSE(released.isNull()) << "the power-on never waited, or the window went at once";
  EXPECT_TRUE(stoppedAtOnce) << "the drive was left to the deferred deletion";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(released.isNull());
  Drive().Tick(1000);
  EXPECT_FALSE(Controller->IsPowerStageEnabled());
  if (Form)
    Form->setParent(nullptr);
}

// "Endstufe ausschalten" and "Antrieb anhalten" on a moving drive that does not take the
// controlword, or never answers it: the window says that the stop is not confirmed (and keeps
// the power stage shown on); a stop the drive took says nothing. Closing the window afterwards,
// with the drive answering again, leaves it standing and off.
TEST_F(CockpitWindow, AStopTheDriveDoesNotConfirmIsSaid)
{
  using eFault = CScriptedVX5::eFault;
  const std::string offText =
    "Der Antrieb hat das Ausschalten der Endstufe nicht bestätigt; sie kann noch eingeschaltet sein. Bitte die "
    "Verbindung zum Antrieb prüfen und die Endstufe erneut ausschalten.";
  const std::string haltText =
    "Der Antrieb hat das Anhalten nicht bestätigt; er kann sich noch bewegen. Bitte die Verbindung zum Antrieb "
    "prüfen und die Endstufe ausschalten.";
  struct SCase
  {
    const char* Name;
    bool PowerOff;  // else the halt
    eFault Controlword;
    std::string Message;  // empty: none
  };
  const SCase cases[] = {
    {"power off taken", true, eFault::None, ""},
    {"halt taken", false, eFault::None, ""},
    {"power off refused", true, eFault::Refuse, offText},
    {"halt refused", false, eFault::Refuse, haltText},
    {"halt never answered", false, eFault::Silent, haltText},
  };
  // The window's messages go to the test's list.
  struct SRestoreSys
  {
    ISys* Previous = &GetSys();
    ~SRestoreSys() { SetSys(Previous); }
  } restore;
  SetSys(&Sys);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Form)
      Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
    ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
    Form->OnControllerEvent(Form.get(), eNotifyStateOn);
    ASSERT_TRUE(Form->GetModel().SetTargetValue(2000000, true, true));
    Drive().Tick(200);
    ASSERT_NE(Drive().Motion().Velocity, 0);
    Drive().SetFaultHook([&c](bool write, uint16_t index, uint8_t) {
      return write && index == 0x6040 ? c.Controlword : eFault::None;
    });
    Sys.Inner.Messages.clear();
    (c.PowerOff ? Form->ActionDisable : Form->ActionStop)->trigger();
    Drive().SetFaultHook(nullptr);
    if (c.Message.empty()) {
      EXPECT_TRUE(Sys.Inner.Messages.empty());
    } else {
      ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
      EXPECT_EQ(Sys.Inner.Messages[0].Text, c.Message);
      EXPECT_NE(Drive().Motion().Velocity, 0) << "the drive did move on";
      EXPECT_TRUE(Controller->IsPowerStageEnabled()) << "shown as on while unconfirmed";
    }
    Form.reset();
    EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
  }
}

// A mode or a set-point the drive does not take is told with the drive's reason: a refused
// set-point has stopped the drive (halted, power stage off), and the text says so.
TEST_F(CockpitWindow, ARefusedModeOrSetPointIsToldWithTheDrivesReason)
{
  using eFault = CScriptedVX5::eFault;
  struct SCase
  {
    const char* Name;
    uint16_t Object;
    eFault Fault;
    int Text;
  };
  const SCase cases[] = {
    {"mode refused", 0x6060, eFault::Refuse, 17104},
    {"set-point refused", 0x607A, eFault::Refuse, 17102},
    {"set-point never answered", 0x607A, eFault::Silent, 17102},
  };
  struct SRestoreSys
  {
    ISys* Previous = &GetSys();
    ~SRestoreSys() { SetSys(Previous); }
  } restore;
  SetSys(&Sys);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
    ASSERT_TRUE(Controller->ActivateOperatingMode(3));
    ShowWindow();
    Form->ActionEnable->trigger();
    Sys.Inner.RunQueued();
    ASSERT_TRUE(Controller->IsPowerStageEnabled());
    if (c.Object != 0x6060) {
      Form->ButtonOpmodeClick();
      ASSERT_TRUE(Form->GetModel().IsOperatingModeActive());
    }
    Drive().SetFaultHook([&c](bool write, uint16_t index, uint8_t) {
      return write && index == c.Object ? c.Fault : eFault::None;
    });
    Sys.Inner.Messages.clear();
    if (c.Object == 0x6060) {
      Form->ButtonOpmodeClick();
    } else {
      TFrameCockpitPP* frame = PPFrame();
      ASSERT_NE(frame, nullptr);
      frame->NumberBoxVal1->SetText("2000");
      QTest::mouseClick(frame->ButtonVal1, Qt::LeftButton);
    }
    Drive().SetFaultHook(nullptr);
    ASSERT_EQ(Sys.Inner.Messages.size(), 1u) << "refused without a word";
    const std::string& text = Sys.Inner.Messages[0].Text;
    const std::string said = Sys.LoadText(c.Text) + "\n\n";
    EXPECT_EQ(text.substr(0, said.size()), said) << text;
    EXPECT_GT(text.size(), said.size()) << "the drive's reason is missing";
    if (c.Object != 0x6060) {
      EXPECT_FALSE(Controller->IsPowerStageEnabled());
      EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::SwitchOnDisabled);
    }
    Form.reset();
    Drive().Tick(1000);
    EXPECT_EQ(Drive().Motion().Velocity, 0);
  }
}

TEST_F(CockpitWindow, HomingPageReadsTheMethodAndStartsHoming)
{
  ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
  Drive().Store(0x6098, 0, CScriptedVX5::Bytes(17, 1));
  Form->ComboBoxOpmode->setCurrentIndex(3);
  Form->ComboBoxOpmodeSelect();
  auto* homing = dynamic_cast<TFrameCockpitHoming*>(Form->GetShownFrame());
  ASSERT_NE(homing, nullptr);
  EXPECT_EQ(homing->EditMethod->text(), "17");
  EXPECT_TRUE(homing->StackPanelTargetValues->isHidden());
  EXPECT_TRUE(homing->StackPanelSeq->isHidden());
  EXPECT_FALSE(Form->ButtonOpmode->isHidden()) << "choosing a page does not change the drive's mode";
  Form->ButtonOpmodeClick();
  Form->OnControllerEvent(Form.get(), eNotifyStateOn);
  EXPECT_TRUE(homing->EditMethod->isEnabled());

  homing->EditMethod->setText("37");
  Drive().ClearRequests();
  QTest::keyClick(homing->EditMethod, Qt::Key_Return);
  const auto writes = Drive().Writes();
  EXPECT_TRUE(std::find(writes.begin(), writes.end(), SWrite{0x6098, 0, 37}) != writes.end());
  Drive().Tick(5000);
  EXPECT_TRUE(Drive().Motion().HomingAttained);

  // A text beyond 32 bits is refused before anything reaches the drive.
  homing->EditMethod->setText("4294967297");
  Drive().ClearRequests();
  homing->ButtonVal1Click();
  EXPECT_TRUE(Drive().Writes().empty());
  QApplication::processEvents();
}

TEST_F(CockpitWindow, HomingMethodDialogKeepsTheDrivesMethods)
{
  int32_t method = -2;
  TFormHomingMethods dialog(nullptr, Controller.get(), &method);
  int leaves = 0;
  int nodes = 0;
  bool has35 = false;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
    ++nodes;
    if (n->childCount() == 0) {
      ++leaves;
      has35 = has35 || n->text(0).startsWith("35:");
    }
    for (int i = 0; i < n->childCount(); ++i)
      walk(n->child(i));
  };
  for (int i = 0; i < dialog.TreeViewMethod->topLevelItemCount(); ++i)
    walk(dialog.TreeViewMethod->topLevelItem(i));
  EXPECT_EQ(nodes, 47);
  EXPECT_EQ(leaves, 35);
  EXPECT_FALSE(has35);
  QTreeWidgetItem* current = dialog.TreeViewMethod->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), "-2: at positive block");
  EXPECT_TRUE(current->parent()->isExpanded());
  EXPECT_TRUE(dialog.TreeViewMethod->topLevelItem(0)->isExpanded());

  // A group selected leaves the number; a leaf writes it.
  dialog.TreeViewMethod->setCurrentItem(dialog.TreeViewMethod->topLevelItem(0));
  EXPECT_EQ(method, -2);
  dialog.TreeViewMethod->setCurrentItem(dialog.TreeViewMethod->topLevelItem(0)->child(0));
  EXPECT_EQ(method, 1);

  int32_t none = 0;
  TFormHomingMethods empty(nullptr, Controller.get(), &none);
  EXPECT_EQ(empty.TreeViewMethod->currentItem(), nullptr);
}

// A drive that offers none of a group's methods: the emptied group stays as a heading that
// cannot be chosen and never gives method 0.
TEST(HomingMethods, AGroupEmptiedOfItsMethodsCannotBeChosen)
{
  class CNoHomeSwitch final : public CVXStub
  {
  public:
    bool IsHomingMethodSupported(int method) override { return method != 3 && method != 4; }
  } controller;
  int32_t method = 5;
  TFormHomingMethods dialog(nullptr, &controller, &method);
  QTreeWidgetItem* withIndex = dialog.TreeViewMethod->topLevelItem(0);
  ASSERT_NE(withIndex, nullptr);
  QTreeWidgetItem* emptied = withIndex->child(2);
  ASSERT_EQ(emptied->text(0), "3 to 4: at positive home switch");
  EXPECT_EQ(emptied->childCount(), 0);
  EXPECT_FALSE(emptied->flags() & Qt::ItemIsSelectable);
  EXPECT_FALSE(emptied->flags() & Qt::ItemIsEnabled);
  EXPECT_TRUE(TFormHomingMethods::IsGroup(emptied));
  EXPECT_EQ(TFormHomingMethods::MethodOfNode(emptied), 0);
  EXPECT_EQ(dialog.TreeViewMethod->currentItem()->text(0), "5: on falling edge");

  // Neither the mouse nor the program makes it the method.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.TreeViewMethod->scrollToItem(emptied);
  const QRect place = dialog.TreeViewMethod->visualItemRect(emptied);
  QTest::mouseClick(dialog.TreeViewMethod->viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_EQ(method, 5);
  dialog.TreeViewMethod->setCurrentItem(emptied);
  EXPECT_EQ(method, 5);
  // Methods still write their number; the group of two supported ones stays selectable.
  dialog.TreeViewMethod->setCurrentItem(withIndex->child(3)->child(1));
  EXPECT_EQ(method, 6);
  EXPECT_TRUE(withIndex->child(3)->flags() & Qt::ItemIsSelectable);
}

TEST_F(CockpitWindow, ProfilePositionChoicesOutliveTheWindow)
{
  ShowWindow();
  TFrameCockpitPP* pp = PPFrame();
  ASSERT_NE(pp, nullptr);
  pp->ComboBoxVal1->setCurrentIndex(1);
  Form.reset();
  Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
  ShowWindow();
  EXPECT_EQ(PPFrame()->ComboBoxVal1->currentText(), "relativ");
  EXPECT_EQ(PPFrame()->ComboBoxVal2->currentText(), "absolut");
}

// The drive goes offline ("Verbindung trennen"): the window offers nothing that switches the
// power stage, activates a mode or moves the drive, says why, and offers all again once the drive
// is back. A window opened while the drive is offline starts so.
TEST_F(CockpitWindow, WhileTheDriveIsOfflineNothingPowersOrMovesItAndTheWindowSaysWhy)
{
  ASSERT_NO_FATAL_FAILURE(PowerOnInProfilePosition());
  Form->OnControllerEvent(Form.get(), eNotifyStateOn);
  TFrameCockpitPP* pp = PPFrame();
  ASSERT_NE(pp, nullptr);
  auto* note = Form->findChild<QLabel*>(QStringLiteral("LabelNotConnected"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isHidden());
  const auto offered = [&] {
    return std::vector<bool>{Form->ActionEnable->isEnabled(), Form->ActionDisable->isEnabled(),
                             Form->ButtonOpmode->isEnabled(), pp->NumberBoxVal1->isEnabled(),
                             pp->ButtonVal1->isEnabled(),     pp->ButtonSeq->isEnabled()};
  };
  EXPECT_EQ(offered(), std::vector<bool>(6, true));

  Device->SetOnline(false);
  Sys.Inner.RunQueued();
  EXPECT_EQ(offered(), std::vector<bool>(6, false));
  EXPECT_FALSE(note->isHidden()) << "nothing says why";
  EXPECT_FALSE(Controller->IsPowerStageEnabled()) << "the way offline switched the drive off";
  // Nor does a call that comes another way (a queued click) reach the drive.
  Drive().ClearRequests();
  Form->ActionEnableExecute();
  Form->ButtonOpmodeClick();
  EXPECT_TRUE(Drive().Writes().empty());

  Device->SetOnline(true);
  Sys.Inner.RunQueued();
  EXPECT_TRUE(Form->ActionEnable->isEnabled());
  EXPECT_TRUE(Form->ActionDisable->isEnabled());
  EXPECT_TRUE(Form->ButtonOpmode->isEnabled());
  EXPECT_TRUE(note->isHidden());
  Form->ActionEnable->trigger();
  Sys.Inner.RunQueued();
  EXPECT_TRUE(Controller->IsPowerStageEnabled()) << "the power stage is not offered again";

  Form.reset();
  Device->SetOnline(false);
  Form = std::make_unique<TFormCockpit>(nullptr, Controller.get());
  ShowWindow();
  EXPECT_FALSE(Form->ActionEnable->isEnabled());
  EXPECT_FALSE(Form->findChild<QLabel*>(QStringLiteral("LabelNotConnected"))->isHidden());
  Device->SetOnline(true);
}

// Every mode offered, with a long unit: only the window's layout is looked at.
class CLayoutVX final : public CVXStub
{
public:
  bool IsOperatingModeSupported(int) override { return true; }
  std::string GetOperatingModeName(int mode) override { return "Betriebsart " + std::to_string(mode); }
  int GetOperatingMode() override { return 1; }
  std::string GetParameterUnit(int) override { return "Inkremente"; }
};

// A cockpit that cannot be built says why on the screen (the library has no message service of
// its own) and gives the host null.
TEST(CockpitLibrary, AWindowThatFailsToBuildIsReportedWithItsReason)
{
  class CBrokenVX final : public CVXStub
  {
  public:
    bool IsOperatingModeSupported(int) override { throw std::runtime_error("Betriebsarten nicht lesbar"); }
  };
  const platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/Plugin/Cockpit.so");
  using TCreate = void* (*)(QObject*, void*);
  QStringList shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown << box->text();
      box->accept();
    }
  });
  watch.start(20);
  CBrokenVX vx;
  EXPECT_EQ(library.Function<TCreate>("ksCreate3")(nullptr, &vx), nullptr);
  watch.stop();
  EXPECT_EQ(shown, QStringList{QStringLiteral("Das Cockpit konnte nicht geöffnet werden.\n\nBetriebsarten nicht lesbar")});
}

// The controls of a page as the user sees them: boxes, labels and buttons, not their insides.
std::vector<QWidget*> VisibleControls(QWidget* page)
{
  auto control = [](QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w) ||
           qobject_cast<QLineEdit*>(w) || qobject_cast<TNumberBox*>(w);
  };
  std::vector<QWidget*> out;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!control(w) || !w->isVisibleTo(page))
      continue;
    bool inside = false;
    for (QWidget* p = w->parentWidget(); p != nullptr && p != page && !inside; p = p->parentWidget())
      inside = control(p);
    if (!inside)
      out.push_back(w);
  }
  return out;
}

// However small its panel, the window keeps power and halt in reach and never lays a control
// over another (a unit over its number box): the page scrolls instead. What it needs at the
// least fits beside the other panels of a 1366 x 768 screen.
TEST(CockpitLayout, ControlsNeverOverlapAndTheWindowFitsSmallScreens)
{
  CLayoutVX vx;
  TFormCockpit form(nullptr, &vx);
  EXPECT_LE(form.minimumSizeHint().width(), 1366 / 3);
  EXPECT_LE(form.minimumSizeHint().height(), 768 / 2);
  form.show();
  ASSERT_GE(form.ComboBoxOpmode->count(), 3);
  for (const QSize size : {QSize(200, 260), QSize(420, 800)}) {
    form.resize(size);
    for (int page = 0; page < form.ComboBoxOpmode->count(); ++page) {
      SCOPED_TRACE(std::to_string(size.width()) + " wide, page " + std::to_string(page));
      form.ComboBoxOpmode->setCurrentIndex(page);
      form.ComboBoxOpmodeSelect();
      QApplication::processEvents();
      TFrameCockpit* shown = form.GetShownFrame();
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(form.rect().contains(form.ToolButtonPower->geometry()));
      const std::vector<QWidget*> controls = VisibleControls(shown);
      ASSERT_GE(controls.size(), 3u);
      for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
          const QRect a(controls[i]->mapTo(shown, QPoint(0, 0)), controls[i]->size());
          const QRect b(controls[j]->mapTo(shown, QPoint(0, 0)), controls[j]->size());
          EXPECT_FALSE(a.intersects(b)) << controls[i]->metaObject()->className() << " "
                                        << controls[i]->objectName().toStdString() << " over "
                                        << controls[j]->metaObject()->className() << " "
                                        << controls[j]->objectName().toStdString();
        }
      // A drop-down shows each of its choices whole ("absolut", not "absolu").
      for (QComboBox* combo : form.findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(&form))
          continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int room =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        for (int i = 0; i < combo->count(); ++i)
          EXPECT_GE(room, combo->fontMetrics().horizontalAdvance(combo->itemText(i)))
            << combo->objectName().toStdString() << ": " << combo->itemText(i).toStdString();
      }
    }
  }
  // Narrow, the page scrolls sideways rather than squeezing its rows.
  form.resize(200, 260);
  QApplication::processEvents();
  EXPECT_GT(form.ScrollBoxPage->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace ctrltest
