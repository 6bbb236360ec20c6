// The cockpit window on the VX5 controller against the scripted drive, under the offscreen
// platform: pages, power stage, a move in profile position, homing, and closing the window
// while the motor moves.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "ControllerFixture.h"
#include "TFormCockpit.h"
#include "TFormHomingMethods.h"
#include "TFrameCockpit.h"
#include "TFrameCockpitHoming.h"
#include "TFrameCockpitPP.h"
#include "TNumberBox.h"

namespace ctrltest {
namespace {

std::vector<int64_t> Controlwords(CScriptedVX5& drive)
{
  std::vector<int64_t> out;
  for (const SWrite& w : drive.Writes())
    if (std::get<0>(w) == 0x6040)
      out.push_back(std::get<2>(w));
  return out;
}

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
  const auto cw = Controlwords(Drive());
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
    ASSERT_FALSE(Controlwords(Drive()).empty());
    EXPECT_EQ(Controlwords(Drive()).front(), 0x10F);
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
  pp->SetInputEnabled(false);
  EXPECT_TRUE(pp->IsSequenceRunning()) << "a disable request does not stop the sending";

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

}  // namespace
}  // namespace ctrltest
